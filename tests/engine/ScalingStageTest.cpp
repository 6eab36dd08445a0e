// The picture's scaling on several threads: every picture comes out once, scaled, in the order it
// was decoded, also pictures of another shape in between; and the end of the stream ends it.

#include "engine/PipelineAbort.h"
#include "engine/ProgressReporter.h"
#include "engine/ScalingStage.h"
#include "engine/StageThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

using tezo::ScalingStage;

namespace {

ffmpeg::FramePtr Picture(int width, int height, int64_t pts)
{
    ffmpeg::FramePtr frame = ffmpeg::MakeFrame();
    frame->width = width;
    frame->height = height;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->pts = pts;
    frame->pkt_duration = 1;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    // Each picture its own grey, so that a picture that went astray would show.
    for (int plane = 0; plane < 3; ++plane)
        for (int row = 0; row < (plane ? height / 2 : height); ++row)
            std::fill_n(frame->data[plane] + row * frame->linesize[plane], plane ? width / 2 : width,
                static_cast<uint8_t>(plane ? 128 : 16 + pts % 200));
    return frame;
}

} // namespace

TEST(ScalingStage, EveryPictureComesOutScaledInItsOrder)
{
    ffmpeg::CodecContextPtr decoder(avcodec_alloc_context3(nullptr));
    decoder->codec_type = AVMEDIA_TYPE_VIDEO;
    decoder->width = 640;
    decoder->height = 480;
    decoder->pix_fmt = AV_PIX_FMT_YUV420P;
    decoder->framerate = AVRational { 25, 1 };
    tezo::ProgressReporter reporter;
    ScalingStage scaling;
    ASSERT_TRUE(scaling.Build(decoder.get(), AVRational { 1, 25 }, "scale=160:120,format=pix_fmts=yuv420p", 3,
        tezo::QueueWake::InBunches, reporter));

    ScalingStage::FrameQueue decoded(6);
    std::atomic<bool> done { false };
    tezo::PipelineAbort abort([&] {
        decoded.Abort();
        scaling.Abort();
    });
    constexpr int kPictures = 100;
    std::vector<int64_t> taken;
    std::vector<int> luma;
    {
        tezo::StageThreads steps;
        steps.Start("decode", [&] {
            // A stretch of smaller pictures in the middle, as in a recording with an SD break.
            for (int64_t pts = 0; pts < kPictures; ++pts) {
                const bool other = pts >= 40 && pts < 47;
                if (!decoded.Push(Picture(other ? 320 : 640, other ? 240 : 480, pts)))
                    break;
            }
            decoded.Close();
        });
        steps.Start("dispatch", [&] {
            if (!scaling.Dispatch(decoded, done, abort))
                abort.Abort(true);
        });
        for (int worker = 0; worker < scaling.Workers(); ++worker)
            steps.Start("worker", [&, worker] {
                if (!scaling.Scale(worker, abort, reporter))
                    abort.Abort(true);
            });
        steps.Start("filter", [&] {
            ffmpeg::FramePtr frame;
            while (scaling.Pop(frame)) {
                EXPECT_EQ(160, frame->width);
                EXPECT_EQ(120, frame->height);
                taken.push_back(frame->pts);
                luma.push_back(frame->data[0][60 * frame->linesize[0] + 80]);
            }
        });
        steps.Wait(std::chrono::milliseconds(50), [] {});
    }
    EXPECT_FALSE(abort.Aborted());
    ASSERT_EQ(static_cast<size_t>(kPictures), taken.size());
    for (int64_t pts = 0; pts < kPictures; ++pts) {
        EXPECT_EQ(pts, taken[pts]);
        EXPECT_NEAR(16 + pts % 200, luma[pts], 2) << "picture " << pts;
    }
}
