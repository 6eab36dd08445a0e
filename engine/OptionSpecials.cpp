// The options whose 2005 meaning needs more than one encoder setting or tag: times, sizes,
// rates, codec choices, filters and the like. One handler per group of related options.

#include "engine/OptionMapper.h"

#include "ffmpeg/FFmpeg.h"
#include "engine/CodecNames.h"
#include "engine/FailureText.h"
#include "engine/OptionValues.h"
#include "engine/ProgressReporter.h"
#include "engine/TextFormat.h"

#include <cmath>
#include <cstdint>
#include <map>

namespace tezo {

namespace {
// Both ends of the range count as valid. The number is written before the range is checked, so
// callers use it only after a true result. The handlers lean on these limits when they narrow the
// number to int or use it as an index.
bool IntegerIn(const std::string& value, long long low, long long high, long long& number)
{
    return OptionValues::Integer(value, number) && number >= low && number <= high;
}
} // namespace

// Returns a member function pointer, or null for a name outside the table, which ApplySpecial
// tests before calling through it.
OptionMapper::Handler OptionMapper::SpecialHandler(const std::string& name)
{
    // Built once, on the first call. Several names share one handler, so the handler is given the
    // name again and branches on it. Many handlers end in a plain else that takes whichever name
    // is left: a name added here for such a handler needs its own branch there, or it is treated
    // as that last one.
    static const std::map<std::string, Handler> kHandlers = {
        { "@", &OptionMapper::ApplyEngineSwitch }, { "ifo", &OptionMapper::ApplyEngineSwitch },
        { "y", &OptionMapper::ApplyEngineSwitch }, { "copyts", &OptionMapper::ApplyEngineSwitch },
        { "benchmark", &OptionMapper::ApplyEngineSwitch }, { "re", &OptionMapper::ApplyEngineSwitch },
        { "loop", &OptionMapper::ApplyEngineSwitch }, { "bitexact", &OptionMapper::ApplyEngineSwitch },
        { "deinterlace", &OptionMapper::ApplyEngineSwitch }, { "an", &OptionMapper::ApplyEngineSwitch },
        { "vn", &OptionMapper::ApplyEngineSwitch },
        { "i", &OptionMapper::ApplyFileOrFormat }, { "f", &OptionMapper::ApplyFileOrFormat },
        { "passlogfile", &OptionMapper::ApplyFileOrFormat },
        { "ss", &OptionMapper::ApplyTime }, { "t", &OptionMapper::ApplyTime }, { "itsoffset", &OptionMapper::ApplyTime },
        { "v", &OptionMapper::ApplyLogLevel },
        { "threads", &OptionMapper::ApplyProcessing }, { "vsync", &OptionMapper::ApplyProcessing },
        { "async", &OptionMapper::ApplyProcessing }, { "vframes", &OptionMapper::ApplyProcessing },
        { "pass", &OptionMapper::ApplyProcessing },
        { "target", &OptionMapper::ApplyTarget },
        { "timestamp", &OptionMapper::ApplyTag }, { "id3v1", &OptionMapper::ApplyTag }, { "id3v2", &OptionMapper::ApplyTag },
        { "vcodec", &OptionMapper::ApplyCodecChoice }, { "acodec", &OptionMapper::ApplyCodecChoice },
        { "standard", &OptionMapper::ApplyStandard },
        { "s", &OptionMapper::ApplySize }, { "r", &OptionMapper::ApplyRate }, { "aspect", &OptionMapper::ApplyAspect },
        { "pix_fmt", &OptionMapper::ApplyPixelFormat }, { "top", &OptionMapper::ApplyTopField },
        { "croptop", &OptionMapper::ApplyEdge }, { "cropbottom", &OptionMapper::ApplyEdge },
        { "cropleft", &OptionMapper::ApplyEdge }, { "cropright", &OptionMapper::ApplyEdge },
        { "padtop", &OptionMapper::ApplyEdge }, { "padbottom", &OptionMapper::ApplyEdge },
        { "padleft", &OptionMapper::ApplyEdge }, { "padright", &OptionMapper::ApplyEdge },
        { "padcolor", &OptionMapper::ApplyPadColor },
        { "ar", &OptionMapper::ApplyAudioFormat }, { "ac", &OptionMapper::ApplyAudioFormat },
        { "qscale", &OptionMapper::ApplyRateControl }, { "rc_eq", &OptionMapper::ApplyRateControl },
        { "rc_override", &OptionMapper::ApplyRateControl },
        { "intra_matrix", &OptionMapper::ApplyRateControl }, { "inter_matrix", &OptionMapper::ApplyRateControl },
        { "me", &OptionMapper::ApplyMotionMethod },
        { "idct_algo", &OptionMapper::ApplyCodecDetail }, { "er", &OptionMapper::ApplyCodecDetail },
        { "strict", &OptionMapper::ApplyCodecDetail }, { "dc", &OptionMapper::ApplyCodecDetail },
    };
    const auto found = kHandlers.find(name);
    return found == kHandlers.end() ? nullptr : found->second;
}

bool OptionMapper::ApplySpecial(const std::string& name, const std::string& value)
{
    // The null test has to come before the call below, since calling through a null member pointer
    // is undefined.
    const Handler handler = SpecialHandler(name);
    if (!handler) {
        m_reporter.Error("option -" + name + " is not handled");
        return false;
    }
    return (this->*handler)(name, value);
}

// These options are plain switches, so the value is ignored. "@" and "ifo" match no branch and
// simply succeed.
bool OptionMapper::ApplyEngineSwitch(const std::string& name, const std::string&)
{
    EngineOptions& o = m_options;
    // "-@": the caller reads our marked lines; "-ifo": the source may be a DVD title. Both are
    // what this engine does anyway.
    if (name == "y")
        o.overwrite = true;
    else if (name == "copyts")
        o.copyTimestamps = true;
    else if (name == "benchmark")
        o.reportCpuTime = true;
    else if (name == "re")
        o.realTime = true;
    else if (name == "loop")
        o.inputOptions.emplace_back("loop", "1");
    else if (name == "deinterlace")
        o.deinterlace = true;
    else if (name == "an")
        o.noAudio = true;
    else if (name == "vn")
        o.noVideo = true;
    else if (name == "bitexact") {
        // Three places need this: the flag on the options, which OutputMedia::Open turns into the
        // container's own bitexact flag, and one setting for each encoder. The plus sign adds the
        // flag to those already set instead of replacing them.
        o.bitexact = true;
        o.videoEncoder.push_back({ name, "flags", "+bitexact" });
        o.audioEncoder.push_back({ name, "flags", "+bitexact" });
    }
    return true;
}

bool OptionMapper::ApplyFileOrFormat(const std::string& name, const std::string& value)
{
    // The format name is lower-cased because it is looked up by name later. The two paths keep
    // their case, since it can matter to the file system.
    if (name == "i")
        m_options.sourcePath = value;
    else if (name == "f")
        m_options.formatName = OptionValues::Lower(value);
    else
        m_options.passLogFile = value;
    return true;
}

bool OptionMapper::ApplyTime(const std::string& name, const std::string& value)
{
    double seconds = 0;
    // "-t full" is stored as a duration of 0. Other values must parse, so "1:30" gives 90 seconds.
    // Negative times fail here except for itsoffset, which is let through so that it can be
    // answered with a warning below.
    if (name == "t" && OptionValues::Lower(value) == "full")
        seconds = 0;
    else if (!OptionValues::Seconds(value, seconds) || (name != "itsoffset" && seconds < 0))
        return Fail(name, value, "a time in seconds or as HH:MM:SS is expected");
    if (name == "ss") {
        m_options.startSeconds = seconds;
    } else if (name == "t") {
        m_options.durationSeconds = seconds;
    } else if (seconds < 0) {
        // Unlike a value that does not parse, a negative offset does not fail the option: it
        // leaves the stored offset as it was and the handler still succeeds.
        m_reporter.Warning("option -itsoffset: a negative offset is not supported and is ignored");
    } else {
        m_options.outputOffsetSeconds = seconds;
    }
    return true;
}

bool OptionMapper::ApplyLogLevel(const std::string& name, const std::string& value)
{
    long long level = 0;
    // Only text that is not an integer is refused. There is no range check, because the mapping
    // below covers each number: -3 counts as quiet like 0, and 7 is as verbose as 2.
    if (!OptionValues::Integer(value, level))
        return Fail(name, value, "a log level is expected");
    // The 2005 levels: 0 quiet, 1 informative, 2 and more verbose.
    m_options.logLevel = level <= 0 ? AV_LOG_ERROR : level == 1 ? AV_LOG_INFO : AV_LOG_VERBOSE;
    return true;
}

bool OptionMapper::ApplyProcessing(const std::string& name, const std::string& value)
{
    long long number = 0;
    EngineOptions& o = m_options;
    if (name == "threads") {
        // The limits in this method also make the casts to int harmless, as the largest number
        // cast, 1000000 for async, fits easily.
        if (!IntegerIn(value, 0, 64, number))
            return Fail(name, value, "a thread count from 0 to 64 is expected");
        o.threads = static_cast<int>(number);
    } else if (name == "vsync") {
        if (!IntegerIn(value, -1, 2, number))
            return Fail(name, value, "-1, 0, 1 or 2 is expected");
        // 2 is accepted but stored as 0, while -1, 0 and 1 are kept as they are.
        o.videoSync = number == 2 ? 0 : static_cast<int>(number);
    } else if (name == "async") {
        if (!IntegerIn(value, 0, 1000000, number))
            return Fail(name, value, "a number of samples per second is expected");
        o.audioSyncSamples = static_cast<int>(number);
    } else if (name == "vframes") {
        // The upper limit is the type's own maximum, so in effect this refuses negative numbers
        // and text that is not a number. One too large for the type already fails in
        // OptionValues::Integer. The count is stored without narrowing.
        if (!IntegerIn(value, 0, INT64_MAX, number))
            return Fail(name, value, "a number of frames is expected");
        o.maxVideoFrames = number;
    } else {
        if (!IntegerIn(value, 1, 2, number))
            return Fail(name, value, "1 or 2 is expected");
        // The application runs one process per item: a second pass needs the first, so the
        // engine runs both itself.
        o.pass = number == 2 ? 2 : 0;
    }
    return true;
}

bool OptionMapper::ApplyTag(const std::string& name, const std::string& value)
{
    // "NOW" in any case becomes "now"; another time is passed on as written. OutputMedia::Open
    // sets these tags after copying the source's, so this one replaces a creation time that came
    // with the source. The two id3 options ignore their value and become muxer settings, which
    // WriteHeader reports if the chosen format does not use them.
    if (name == "timestamp")
        m_options.metadata.emplace_back("creation_time", OptionValues::Lower(value) == "now" ? "now" : value);
    else if (name == "id3v1")
        m_options.muxerOptions.emplace_back("write_id3v1", "1");
    else
        m_options.muxerOptions.emplace_back("id3v2_version", "4");
    return true;
}

bool OptionMapper::ApplyCodecChoice(const std::string& name, const std::string& value)
{
    // One handler serves both codec options; this flag picks the kind of encoder to look up and,
    // at the end, the field that receives its name.
    const bool video = name == "vcodec";
    std::string encoder;
    std::string why;
    if (!CodecNames::EncoderFor(value, video, encoder, why))
        return Fail(name, value, why);
    // The text in "why" has two uses: after a failed lookup it is the reason for the error, and
    // after a successful one it is a remark worth a warning, with the encoder still taken.
    if (!why.empty())
        m_reporter.Warning(FailureText::Option(name, value, why));
    (video ? m_options.videoCodec : m_options.audioCodec) = encoder;
    return true;
}

// Checks the value and stores nothing, so a misspelt standard is still refused although a right
// one changes no setting.
bool OptionMapper::ApplyStandard(const std::string& name, const std::string& value)
{
    const std::string standard = OptionValues::Lower(value);
    if (standard != "ntsc" && standard != "pal")
        return Fail(name, value, "NTSC or PAL is expected");
    return true; // only the target presets depend on it, and they take it from their own name
}

bool OptionMapper::ApplySize(const std::string& name, const std::string& value)
{
    int width = 0;
    int height = 0;
    // FFmpeg's parser also takes its size abbreviations, so "cif" gives 352x288. Sizes under 2
    // pixels either way are refused. Width and height are stored only after both have passed, so a
    // bad value leaves an earlier size alone.
    if (av_parse_video_size(&width, &height, value.c_str()) < 0 || width < 2 || height < 2)
        return Fail(name, value, "a frame size such as 320x240 is expected");
    m_options.width = width;
    m_options.height = height;
    return true;
}

bool OptionMapper::ApplyRate(const std::string& name, const std::string& value)
{
    AVRational rate {};
    double plain = 0;
    // Plain positive numbers are handled first so that rounded NTSC rates can be recognised. Text
    // such as "30000/1001" is not a plain number and goes to FFmpeg's parser, which also knows
    // names like "pal".
    if (OptionValues::Real(value, plain) && plain > 0) {
        // "29.97" stands for the NTSC rate 30000/1001, and so on.
        rate = av_d2q(plain, 1001000);
        // The tolerance of 0.006 takes in the usual roundings but not the whole rates beside them.
        // 23.98 lies about 0.004 from 24000/1001 and becomes that fraction, while 24 lies about
        // 0.024 away and stays 24/1.
        for (AVRational common : { AVRational { 24000, 1001 }, AVRational { 30000, 1001 }, AVRational { 60000, 1001 } })
            if (std::fabs(av_q2d(common) - plain) < 0.006)
                rate = common;
    } else if (av_parse_video_rate(&rate, value.c_str()) < 0) {
        // A failed parse is turned into a zero rate, so the one check below refuses it together
        // with zero, negative and over-1000 rates.
        rate = AVRational { 0, 1 };
    }
    if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 1000)
        return Fail(name, value, "a frame rate such as 25 or 29.97 is expected");
    m_options.frameRateNum = rate.num;
    m_options.frameRateDen = rate.den;
    return true;
}

bool OptionMapper::ApplyAspect(const std::string& name, const std::string& value)
{
    AVRational aspect {};
    double plain = 0;
    // A colon or slash marks a ratio such as 16:9; without either the value has to be a positive
    // decimal number. Text that is neither leaves the aspect at its initial zero, which the check
    // below refuses.
    if (value.find(':') != std::string::npos || value.find('/') != std::string::npos) {
        if (av_parse_ratio(&aspect, value.c_str(), 1000, 0, nullptr) < 0)
            aspect = AVRational { 0, 1 };
    } else if (OptionValues::Real(value, plain) && plain > 0) {
        aspect = av_d2q(plain, 10000);
    }
    if (aspect.num <= 0 || aspect.den <= 0)
        return Fail(name, value, "an aspect ratio such as 4:3 or 1.7777 is expected");
    m_options.aspectNum = aspect.num;
    m_options.aspectDen = aspect.den;
    return true;
}

bool OptionMapper::ApplyPixelFormat(const std::string& name, const std::string& value)
{
    // The lookup only proves that the name exists. The name itself is stored, not the format's
    // number.
    if (av_get_pix_fmt(value.c_str()) == AV_PIX_FMT_NONE)
        return Fail(name, value, "no such pixel format");
    m_options.pixelFormat = value;
    return true;
}

bool OptionMapper::ApplyTopField(const std::string& name, const std::string& value)
{
    long long number = 0;
    // The range check comes before the store, so a refused value leaves the earlier setting
    // unchanged.
    if (!IntegerIn(value, -1, 1, number))
        return Fail(name, value, "-1, 0 or 1 is expected");
    m_options.topFieldFirst = static_cast<int>(number);
    return true;
}

bool OptionMapper::ApplyEdge(const std::string& name, const std::string& value)
{
    long long number = 0;
    if (!IntegerIn(value, 0, 8192, number))
        return Fail(name, value, "a number of pixels is expected");
    // The name carries both choices: its prefix selects the crop or the pad edges and the rest
    // selects the side. "padleft" is not a crop, so 3 letters are dropped and "left" remains. The
    // side "right" is whatever matches none of the others, which holds because the handler table
    // sends only the eight edge names here.
    const bool crop = name.compare(0, 4, "crop") == 0;
    Edges& edges = crop ? m_options.crop : m_options.pad;
    const std::string edge = name.substr(crop ? 4 : 3);
    int& field = edge == "top" ? edges.top : edge == "bottom" ? edges.bottom : edge == "left" ? edges.left : edges.right;
    field = static_cast<int>(number);
    return true;
}

bool OptionMapper::ApplyPadColor(const std::string& name, const std::string& value)
{
    // One leading "#" is optional and not stored, so "#00ff00" and "00ff00" give the same colour.
    // The length is checked after it is removed, which also refuses an empty value.
    std::string hex = value;
    if (!hex.empty() && hex.front() == '#')
        hex.erase(0, 1);
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return Fail(name, value, "a colour as six hexadecimal digits (RRGGBB) is expected");
    m_options.padColor = hex;
    return true;
}

bool OptionMapper::ApplyAudioFormat(const std::string& name, const std::string& value)
{
    long long number = 0;
    // The names "ar" and "ac" are told apart by this test alone; the else branch takes the channel
    // count.
    if (name == "ar") {
        if (!IntegerIn(value, 1000, 384000, number))
            return Fail(name, value, "a sample rate in Hz is expected");
        m_options.sampleRate = static_cast<int>(number);
    } else {
        if (!IntegerIn(value, 1, 8, number))
            return Fail(name, value, "a channel count from 1 to 8 is expected");
        m_options.channels = static_cast<int>(number);
    }
    return true;
}

bool OptionMapper::ApplyRateControl(const std::string& name, const std::string& value)
{
    EngineOptions& o = m_options;
    if (name == "qscale") {
        double quantizer = 0;
        // The lower limit keeps the rounded result above zero: 0.01 times FF_QP2LAMBDA, which is
        // 118, is 1.18 and rounds to 1.
        if (!OptionValues::Real(value, quantizer) || quantizer < 0.01 || quantizer > 255)
            return Fail(name, value, "a quantizer from 1 to 31 is expected");
        // Both settings belong together: the flag tells the encoder to work at a fixed quantizer,
        // and global_quality holds that quantizer in lambda units. A quantizer of 2.5 becomes 2.5
        // * 118 = 295.
        o.videoEncoder.push_back({ name, "flags", "+qscale" });
        o.videoEncoder.push_back({ name, "global_quality", TextFormat::Integer(std::llround(quantizer * FF_QP2LAMBDA)) });
    } else if (name == "rc_eq") {
        // Option values arrive in lower case, but the names inside the expression are
        // case-sensitive to the encoder, so they are restored first.
        o.videoEncoder.push_back({ name, "rc_eq", OptionValues::RestoreRateControlNames(value) });
    } else if (name == "rc_override") {
        // Kept as raw text; nothing is checked at this point.
        o.rcOverride = value;
    } else {
        // A reference, so Matrix fills the chosen option directly. It clears the vector first, so
        // a repeated option replaces the earlier numbers instead of adding to them.
        std::vector<int>& matrix = name == "intra_matrix" ? o.intraMatrix : o.interMatrix;
        if (!OptionValues::Matrix(value, matrix))
            return Fail(name, value, "64 comma-separated numbers from 1 to 255 are expected");
    }
    return true;
}

bool OptionMapper::ApplyMotionMethod(const std::string& name, const std::string& value)
{
    // The 2005 methods; today's encoders know zero, epzs and xone.
    const std::string method = OptionValues::Lower(value);
    // Both spellings of the last method are accepted and become "xone" below.
    const bool current = method == "zero" || method == "epzs" || method == "x1" || method == "xone";
    const bool vanished = method == "full" || method == "log" || method == "phods" || method == "umh" || method == "hex" ||
        method == "esa";
    if (!current && !vanished)
        return Fail(name, value, "zero, phods, log, x1, epzs or full is expected");
    // A vanished method is no error: "full" gives a warning and then falls through to "epzs" in
    // the choice below.
    if (vanished)
        m_reporter.Warning(FailureText::Option(name, value, "this method no longer exists; epzs is used"));
    const std::string modern = method == "zero" ? "zero" : method == "x1" || method == "xone" ? "xone" : "epzs";
    m_options.videoEncoder.push_back({ name, "motion_est", modern });
    return true;
}

bool OptionMapper::ApplyCodecDetail(const std::string& name, const std::string& value)
{
    EngineOptions& o = m_options;
    long long number = 0;
    if (name == "idct_algo") {
        // The same algorithm name goes to the decoder and the video encoder, unchecked here.
        o.decoder.push_back({ name, "idct", value });
        o.videoEncoder.push_back({ name, "idct", value });
    } else if (name == "er") {
        if (!IntegerIn(value, 0, 4, number))
            return Fail(name, value, "0 to 4 is expected");
        // Indexed by the number just checked, so the table needs one entry for each value from 0
        // to 4. Levels 1 and 2 share "careful"; 3 gives "compliant".
        static const char* const kDetect[] = { "0", "careful", "careful", "compliant", "aggressive" };
        o.decoder.push_back({ name, "err_detect", kDetect[number] });
    } else if (name == "strict") {
        if (!IntegerIn(value, -2, 2, number))
            return Fail(name, value, "-2 to 2 is expected");
        // The checked text itself is passed on, to both encoders.
        o.videoEncoder.push_back({ name, "strict", value });
        o.audioEncoder.push_back({ name, "strict", value });
    } else {
        // The 2005 value was the precision in bits (8 to 11); today's option counts from 8.
        if (!IntegerIn(value, 0, 11, number))
            return Fail(name, value, "a precision from 8 to 11 bits is expected");
        // 10 bits become 2 and 8 bits become 0; numbers below 8 are passed on unchanged.
        o.videoEncoder.push_back({ name, "dc", TextFormat::Integer(number >= 8 ? number - 8 : number) });
    }
    return true;
}

} // namespace tezo
