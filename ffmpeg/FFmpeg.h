#pragma once
// The one place that includes FFmpeg: C headers inside extern "C", one deleter and one owning
// pointer type per object kind, and the conversion of FFmpeg error codes into our own text.
// Header-only, so the engine executable and the libraries share it.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/parseutils.h>
#include <libavutil/time.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ffmpeg {

struct InputFormatContextDeleter {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct OutputFormatContextDeleter {
    void operator()(AVFormatContext* context) const
    {
        // A context on our own I/O (AVFMT_FLAG_CUSTOM_IO) leaves its pb to the owner of that I/O.
        if (context && context->oformat && !(context->oformat->flags & AVFMT_NOFILE) && context->pb
            && !(context->flags & AVFMT_FLAG_CUSTOM_IO))
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct CodecParametersDeleter {
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct FilterGraphDeleter {
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
struct FilterInOutDeleter {
    void operator()(AVFilterInOut* inOut) const { avfilter_inout_free(&inOut); }
};
struct ScalerDeleter {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct ResamplerDeleter {
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
struct DictionaryDeleter {
    void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};
struct IOContextDeleter {
    // For contexts made with avio_alloc_context: frees the buffer too.
    void operator()(AVIOContext* io) const
    {
        if (io)
            av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct AvFreeDeleter {
    void operator()(void* memory) const { av_free(memory); }
};
struct BufferRefDeleter {
    void operator()(AVBufferRef* buffer) const { av_buffer_unref(&buffer); }
};
struct BufferPoolDeleter {
    // The pool goes once the last of its buffers is back.
    void operator()(AVBufferPool* pool) const { av_buffer_pool_uninit(&pool); }
};

using InputFormatContextPtr = std::unique_ptr<AVFormatContext, InputFormatContextDeleter>;
using OutputFormatContextPtr = std::unique_ptr<AVFormatContext, OutputFormatContextDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using CodecParametersPtr = std::unique_ptr<AVCodecParameters, CodecParametersDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using FilterGraphPtr = std::unique_ptr<AVFilterGraph, FilterGraphDeleter>;
using FilterInOutPtr = std::unique_ptr<AVFilterInOut, FilterInOutDeleter>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerDeleter>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerDeleter>;
using IOContextPtr = std::unique_ptr<AVIOContext, IOContextDeleter>;
using AvBufferPtr = std::unique_ptr<uint8_t, AvFreeDeleter>;
using DictionaryPtr = std::unique_ptr<AVDictionary, DictionaryDeleter>;
using BufferRefPtr = std::unique_ptr<AVBufferRef, BufferRefDeleter>;
using BufferPoolPtr = std::unique_ptr<AVBufferPool, BufferPoolDeleter>;

inline PacketPtr MakePacket() { return PacketPtr(av_packet_alloc()); }
inline FramePtr MakeFrame() { return FramePtr(av_frame_alloc()); }

// Lends an owned object to a library call that takes `T**` and may free, replace or fill it
// (a dictionary of options, a list of filter pads): the owner takes back whatever the call left
// when the full expression ends. Use as `call(..., ffmpeg::InOut(owner))`.
template <typename T, typename Deleter>
class InOutPointer {
public:
    explicit InOutPointer(std::unique_ptr<T, Deleter>& owner) : m_owner(owner), m_raw(owner.release()) {}
    ~InOutPointer() { m_owner.reset(m_raw); }
    InOutPointer(const InOutPointer&) = delete;
    InOutPointer& operator=(const InOutPointer&) = delete;

    operator T**() { return &m_raw; }

private:
    std::unique_ptr<T, Deleter>& m_owner;
    T* m_raw;
};

template <typename T, typename Deleter>
InOutPointer<T, Deleter> InOut(std::unique_ptr<T, Deleter>& owner)
{
    return InOutPointer<T, Deleter>(owner);
}

// A dictionary holding `entries` in their order (a later key replaces an earlier one); empty
// (null) when there are none.
inline DictionaryPtr MakeDictionary(const std::vector<std::pair<std::string, std::string>>& entries)
{
    DictionaryPtr dictionary;
    for (const auto& [key, value] : entries)
        av_dict_set(InOut(dictionary), key.c_str(), value.c_str(), 0);
    return dictionary;
}

// Our own text for an FFmpeg error code.
inline std::string ErrorText(int errorCode)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(errorCode, buffer, sizeof buffer);
    return buffer;
}

} // namespace ffmpeg
