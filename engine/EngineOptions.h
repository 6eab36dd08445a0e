#pragma once
// What one engine run is asked to do, after the command line's 2005-era option names and units
// have been mapped to today's meaning. Plain data: filled by OptionMapper, read by the
// input, output, filter and transcode steps.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tezo {

// One setting for a codec context, applied with av_opt_set (searching the codec's private
// options too). `optionName` is the command-line option it came from, for messages;
// `avNames` holds one or more '|'-separated names tried in order (names moved between releases).
struct CodecSetting {
    std::string optionName;
    std::string avNames;
    std::string value;
};

// A rectangle edge set in pixels: top, bottom, left, right.
struct Edges {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    bool Any() const { return top || bottom || left || right; }
};

struct EngineOptions {
    // Files and container.
    std::string sourcePath;
    std::string targetPath;
    std::string formatName;      // empty: chosen from the target's extension
    bool overwrite = false;      // -y
    std::vector<std::pair<std::string, std::string>> metadata;
    std::vector<std::pair<std::string, std::string>> muxerOptions;
    std::vector<std::pair<std::string, std::string>> inputOptions;
    bool bitexact = false;

    // Time range, in seconds of the source (relative to its first timestamp).
    double startSeconds = 0.0;
    double durationSeconds = 0.0; // 0: to the end
    double outputOffsetSeconds = 0.0;
    bool copyTimestamps = false;
    bool realTime = false;        // read at the source's own pace
    int logLevel = -1;            // -1: the engine's default
    int threads = 0;              // 0: as many as the codec can use
    bool reportCpuTime = false;

    // Video.
    bool noVideo = false;
    std::string videoCodec;       // today's encoder name; empty: the format's default
    int width = 0;                // 0: the source's
    int height = 0;
    int frameRateNum = 0;         // 0: the source's
    int frameRateDen = 1;
    int aspectNum = 0;            // display aspect ratio, 0: the source's
    int aspectDen = 1;
    std::string pixelFormat;
    Edges crop;
    Edges pad;
    std::string padColor = "000000";
    bool deinterlace = false;
    int topFieldFirst = -1;       // -1: as the source
    int videoSync = -1;           // -1 auto, 0 pass timestamps through, 1 constant rate
    int64_t maxVideoFrames = -1;  // -1: no limit
    int pass = 0;                 // 0: one pass; 2: two passes in this run
    std::string passLogFile;
    std::vector<CodecSetting> videoEncoder;
    std::vector<int> intraMatrix; // 64 values or empty
    std::vector<int> interMatrix;
    std::string rcOverride;       // "start,end,q/start,end,q..."

    // Audio.
    bool noAudio = false;
    std::string audioCodec;
    int sampleRate = 0;           // 0: the source's (or the nearest the encoder takes)
    int channels = 0;             // 0: the source's
    int audioSyncSamples = 0;     // 0: no stretching
    std::vector<CodecSetting> audioEncoder;

    // Decoders.
    std::vector<CodecSetting> decoder;
};

} // namespace tezo
