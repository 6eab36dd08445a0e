/*
 * Builds each test input the first time it is asked for and finds it on disk afterwards. A request
 * goes through Fixture, which looks in the scratch folder and, if the name is not there, runs the
 * entry for it in a table of recipes. Recipes either hand arguments to the media tool or patch,
 * cut and join the bytes of other fixtures, and may call Fixture again for their source. The
 * folder is the only record of what is made, so a recipe must leave its result under exactly the
 * name it was given.
 */
#include "ProbeFixtures.h"

#include "support/TestEnv.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace probetest {

namespace {

// Both generators run without end, so each recipe that uses them needs its own -t. The trailing
// blank lets the strings be joined. Where both are used the video comes first and is input 0.
const std::string kLavfiVideo = "-f lavfi -i testsrc=size=320x240:rate=25 ";
const std::string kLavfiSine = "-f lavfi -i sine=frequency=440:sample_rate=44100 ";

std::string Make(const std::string& fileName, const std::string& arguments)
{
    return fwtest::MakeMedia(FixtureDir(), fileName, arguments);
}

std::string PathOf(const std::string& fileName) { return FixtureDir() + "/" + fileName; }

// Uses lstat so that a link counts by itself, whatever it points to. With stat, the dangling link
// would look absent, and a second request would try to create it again and throw.
bool Exists(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Appends the lowest `size` bytes of the value, least significant first: 8000 (0x1f40) in four
// bytes becomes 40 1f 00 00.
void PutLittleEndian(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A complete 8 kHz mono 8-bit WAV file of exactly `totalSize` bytes (silence).
std::string SilentWav(size_t totalSize)
{
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk, 8 for the data
    // chunk's head. `totalSize` must be at least that, or the subtraction wraps. For 70628 bytes,
    // 70584 are samples, which at 8000 bytes per second last 8.823 seconds.
    const uint32_t dataSize = static_cast<uint32_t>(totalSize - 44);
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first eight bytes, so it is the total size less 8.
    PutLittleEndian(wav, 36 + dataSize, 4);
    wav += "WAVEfmt ";
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2);     // PCM
    PutLittleEndian(wav, 1, 2);     // channels
    PutLittleEndian(wav, 8000, 4);  // sample rate
    PutLittleEndian(wav, 8000, 4);  // bytes per second
    PutLittleEndian(wav, 1, 2);     // block align
    PutLittleEndian(wav, 8, 2);     // bits per sample
    wav += "data";
    PutLittleEndian(wav, dataSize, 4);
    // Unsigned 8-bit samples have their midpoint at 0x80, so this value is silence and zero would
    // not be.
    wav.append(dataSize, static_cast<char>(0x80));
    return wav;
}

// A video CD style track: a RIFF wrapper whose first 70628 bytes are a WAV file of their own,
// followed by an MPEG-1 program stream. Detected from byte 0 it is a WAV file; detected from the
// video CD offset it is the program stream.
std::string MakeVideoCdTrack(const std::string& fileName)
{
    const std::string programStream = Make("program.mpg",
        kLavfiVideo + kLavfiSine + "-t 2 -c:v mpeg1video -c:a mp2 -ac 2 -f mpeg");
    // The WAV part's sizes end exactly where the program stream begins, so neither half depends on
    // the other.
    WriteBytes(PathOf(fileName), SilentWav(70628) + ReadBytes(programStream));
    return PathOf(fileName);
}

// An FLV file whose metadata claims a duration of 10^12 seconds.
std::string MakeHugeDurationFlv(const std::string& fileName)
{
    std::string bytes = ReadBytes(Make("plain.flv", kLavfiVideo + "-t 1 -c:v flv1"));
    // The name's 8 letters are followed by a type byte and an 8-byte number, hence the check for
    // 17 bytes from here.
    const size_t key = bytes.find("duration");
    if (key == std::string::npos || key + 8 + 9 > bytes.size())
        throw std::runtime_error("no duration in the FLV metadata");
    const double huge = 1e12;
    uint64_t raw = 0;
    // Copies the bit pattern of the double, where a cast would convert its value.
    std::memcpy(&raw, &huge, sizeof raw);
    // The first byte written, at key + 9, is the highest: 10^12 is 0x426D1A94A2000000, so it is
    // 0x42, then 0x6D.
    for (int i = 0; i < 8; ++i) // AMF numbers are big-endian doubles after a type byte 0
        bytes[key + 9 + i] = static_cast<char>((raw >> (56 - 8 * i)) & 0xff);
    WriteBytes(PathOf(fileName), bytes);
    return PathOf(fileName);
}

// An AVI file whose video fourcc ("ZZZZ") and audio format tag (0x1234) name no known codec.
std::string MakeUnknownTagsAvi(const std::string& fileName)
{
    // The forced XVID tag gives the search below a known text to find.
    std::string bytes = ReadBytes(Make("known-tags.avi",
        kLavfiVideo + kLavfiSine + "-t 1 -c:v mpeg4 -vtag XVID -c:a pcm_s16le -ac 1"));
    // The new tag has the same length, so the sizes and offsets stored in the file stay true. It
    // also no longer matches, which lets the search move on and end.
    for (size_t at = bytes.find("XVID"); at != std::string::npos; at = bytes.find("XVID", at))
        bytes.replace(at, 4, "ZZZZ");
    const size_t audioHeader = bytes.find("auds");
    // Searching from the audio header skips the video stream's own strf chunk. A missing header is
    // passed on as npos, so one check covers both.
    const size_t audioFormat = audioHeader == std::string::npos ? audioHeader : bytes.find("strf", audioHeader);
    if (audioFormat == std::string::npos)
        throw std::runtime_error("no audio stream format in the AVI file");
    // The chunk's name and size take 8 bytes before the format tag.
    bytes[audioFormat + 8] = 0x34; // wFormatTag, little-endian
    bytes[audioFormat + 9] = 0x12;
    WriteBytes(PathOf(fileName), bytes);
    return PathOf(fileName);
}

// Keeps the leading part of the source, rounded down to whole bytes; `fraction` runs from 0 to 1.
std::string MakeTruncated(const std::string& fileName, const std::string& source, double fraction)
{
    const std::string bytes = ReadBytes(source);
    WriteBytes(PathOf(fileName), bytes.substr(0, static_cast<size_t>(bytes.size() * fraction)));
    return PathOf(fileName);
}

// Each recipe is called with its own key, so one function can serve several names, as
// MakeVideoCdTrack does.
const std::map<std::string, std::function<std::string(const std::string&)>>& Recipes()
{
    static const std::map<std::string, std::function<std::string(const std::string&)>> recipes = {
        {"av.mp4", [](const std::string& name) {
             return Make(name, kLavfiVideo + kLavfiSine + "-t 3 -c:v mpeg4 -c:a aac -ac 2");
         }},
        {"audio.mp3", [](const std::string& name) {
             return Make(name, kLavfiSine + "-t 2 -c:a libmp3lame -b:a 32k -ac 1");
         }},
        {"long.wav", [](const std::string& name) {
             return Make(name, kLavfiSine + "-t 90.5 -c:a pcm_u8 -ac 1 -ar 8000");
         }},
        {"layer2.mp2", [](const std::string& name) {
             return Make(name, kLavfiSine + "-t 2 -c:a mp2 -b:a 128k -ac 2");
         }},
        {"video.mkv", [](const std::string& name) {
             return Make(name, "-f lavfi -i testsrc=size=640x360:rate=30 -t 2 -c:v libx264 -preset ultrafast");
         }},
        {"video.h264", [](const std::string& name) {
             // A bare H.264 stream has no container to state a duration.
             return Make(name, "-f lavfi -i testsrc=size=176x144:rate=25 -t 1 -c:v libx264 -preset ultrafast -f h264");
         }},
        {"multi-audio.mkv", [](const std::string& name) {
             // Without the explicit maps ffmpeg would pick just one of the two audio inputs.
             return Make(name, kLavfiVideo + kLavfiSine +
                 "-f lavfi -i sine=frequency=880:sample_rate=48000 -t 2 -map 0:v -map 1:a -map 2:a "
                 "-c:v mpeg4 -c:a:0 aac -ac:a:0 2 -c:a:1 ac3 -ac:a:1 1");
         }},
        {"pcm16.wav", [](const std::string& name) {
             return Make(name, kLavfiSine + "-t 2 -c:a pcm_s16le -ac 2");
         }},
        {"alaw.wav", [](const std::string& name) {
             return Make(name, kLavfiSine + "-t 2 -c:a pcm_alaw -ac 1 -ar 8000");
         }},
        {"pcm24.wav", [](const std::string& name) {
             return Make(name, kLavfiSine + "-t 2 -c:a pcm_s24le -ac 2");
         }},
        {"raw.avi", [](const std::string& name) {
             return Make(name, "-f lavfi -i testsrc=size=64x48:rate=10 -t 1 -c:v rawvideo -pix_fmt yuv420p");
         }},
        {"unknown-tags.avi", MakeUnknownTagsAvi},
        {"subtitles.mkv", [](const std::string& name) {
             const std::string srt = PathOf("subtitles.srt");
             WriteBytes(srt, "1\n00:00:01,000 --> 00:00:04,000\nHello\n\n2\n00:00:05,000 --> 00:00:09,000\nBye\n");
             // Subtitles are the sole input, so the result has neither picture nor sound.
             return Make(name, "-i '" + srt + "' -c:s srt");
         }},
        {"CLIP.DAT", MakeVideoCdTrack},
        {"clip.dat.mpg", MakeVideoCdTrack},
        {"short.dat", [](const std::string& name) {
             // The extension .dat does not tell ffmpeg to write MP4, so -f does.
             return Make(name, kLavfiVideo + "-t 1 -s 64x48 -c:v mpeg4 -f mp4");
         }},
        {"title.IFO", [](const std::string& name) {
             WriteBytes(PathOf(name), ReadBytes(Fixture("av.mp4")));
             return PathOf(name);
         }},
        {"huge-duration.flv", MakeHugeDurationFlv},
        {"VIDEO_TS.IFO", [](const std::string& name) {
             WriteBytes(PathOf(name), std::string(4096, '\x5a'));
             return PathOf(name);
         }},
        {"garbage/VTS_01_0.IFO", [](const std::string& name) {
             ::mkdir(PathOf("garbage").c_str(), 0755);
             // Writing creates no folders, so the mkdir has to come first.
             WriteBytes(PathOf(name), std::string(4096, '\x5a'));
             return PathOf(name);
         }},
        {"zero-bytes.mp4", [](const std::string& name) {
             WriteBytes(PathOf(name), "");
             return PathOf(name);
         }},
        {"notes.txt", [](const std::string& name) {
             WriteBytes(PathOf(name), "Shopping list\n- milk\n- bread\n");
             return PathOf(name);
         }},
        {"truncated.mp4", [](const std::string& name) {
             // ffmpeg puts an MP4 file's index at the end by default, so the first half lacks it.
             return MakeTruncated(name, Fixture("av.mp4"), 0.5);
         }},
        {"truncated-header.mkv", [](const std::string& name) {
             return MakeTruncated(name, Fixture("video.mkv"), 0.002);
         }},
        {"folder.mp4", [](const std::string& name) {
             ::mkdir(PathOf(name).c_str(), 0755);
             return PathOf(name);
         }},
        {"unreadable.mp4", [](const std::string& name) {
             // The bytes must be written before the permissions go.
             WriteBytes(PathOf(name), ReadBytes(Fixture("av.mp4")));
             ::chmod(PathOf(name).c_str(), 0);
             return PathOf(name);
         }},
        {"fifo.mp4", [](const std::string& name) {
             ::mkfifo(PathOf(name).c_str(), 0644);
             return PathOf(name);
         }},
        {"does-not-exist.mp4", [](const std::string& name) { return PathOf(name); }},
        {"dangling.mp4", [](const std::string& name) {
             if (::symlink((FixtureDir() + "/nothing-here.mp4").c_str(), PathOf(name).c_str()) != 0)
                 throw std::runtime_error("cannot make a symbolic link");
             return PathOf(name);
         }},
    };
    return recipes;
}

} // namespace

const std::string& FixtureDir()
{
    static const std::string dir = fwtest::ScratchDir("probe-fixtures");
    return dir;
}

// A name already on disk is returned without a look at the table. The recipe for
// does-not-exist.mp4 makes nothing, so it runs on every request.
std::string Fixture(const std::string& fileName)
{
    const std::string path = PathOf(fileName);
    if (Exists(path))
        return path;
    const auto recipe = Recipes().find(fileName);
    if (recipe == Recipes().end())
        throw std::runtime_error("no recipe for fixture " + fileName);
    return recipe->second(fileName);
}

// An empty file, or one that cannot be opened, gives an empty string.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces any earlier content; the stream closes on return, so the file can be read at once.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace probetest
