#pragma once
// What a media file holds, read with libavformat, for checking the engine's output.

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fwtest {

struct ProbedStream {
    std::string kind;  // "video" or "audio"
    std::string codec;
    int width = 0;
    int height = 0;
    double frameRate = 0.0;
    int sampleRate = 0;
    int channels = 0;
    double duration = 0.0; // seconds; the container's when the stream does not say
    long long frames = 0;  // counted by reading every packet
    double firstTime = 0.0; // earliest packet timestamp, seconds
    double endTime = 0.0;   // latest packet timestamp plus its duration, seconds
    double pixelAspect = 1.0; // width of a pixel over its height (1 when the file does not say)
};

struct ProbedMedia {
    bool opened = false;
    std::string format;
    double duration = 0.0;
    std::vector<ProbedStream> streams;
    std::string Tag(const std::string& key) const;
    std::vector<std::pair<std::string, std::string>> tags;
    const ProbedStream* Find(const std::string& kind) const;
};

ProbedMedia ProbeMedia(const std::string& path);

// What decoding every picture and sound of a file gave, as a player would.
struct DecodedMedia {
    bool opened = false;
    // Library error messages, refused packets and frames marked damaged: a file that plays
    // cleanly has none (as "ffmpeg -v error -i file -f null -" prints nothing).
    std::vector<std::string> errors;
    long long pictures = 0;
    long long soundFrames = 0;
    std::set<std::pair<int, int>> pictureSizes; // width and height of every picture
    std::set<std::pair<int, int>> soundShapes;  // sample rate and channels of every sound frame
    double videoEnd = 0.0; // where the last picture ends, seconds
    double audioEnd = 0.0; // where the last sound ends, seconds
    // The loudness of each tenth of a second from time 0 on: the mean absolute sample value,
    // 0 to 1, of all channels (0 where there is no sound).
    std::vector<double> soundLevels;
};

DecodedMedia DecodeMedia(const std::string& path);

} // namespace fwtest
