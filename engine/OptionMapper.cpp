#include "engine/OptionMapper.h"

#include "convert/FFmpeg.h"
#include "engine/CodecNames.h"
#include "engine/ProgressReporter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tezo {

namespace {

// How an option's value is read.
enum class Value {
    None,      // a switch: no value
    Integer,
    Real,
    KiloBits,  // kbit/s (the 2005 unit of every bit rate), passed on in bit/s
    KiloBytes, // buffer sizes were given in kByte, passed on in bits
    Lambda,    // a quantizer, passed on as a rate-control lambda
    Text,      // a word; a descriptive tail such as "(cif)" is dropped
    FreeText,  // kept as written, tail included
    Path,      // a file path: exactly as given
};

// What the option becomes today.
enum class Action {
    Ignore,       // nothing equivalent exists: a warning
    VideoEncoder, // a video encoder option (av_opt_set, private options included)
    AudioEncoder,
    Decoder,
    Metadata,     // a metadata tag of the target
    Special,      // handled by OptionMapper::ApplySpecial
};

struct Rule {
    const char* name;
    Value value;
    Action action;
    const char* modern = nullptr; // option or tag name(s); for Ignore the reason
    const char* fixed = nullptr;  // the value a switch sets
};

// Every option the application can write (its option table, in the same order), then the
// options the application adds itself.
const Rule kRules[] = {
    { "t", Value::Text, Action::Special },
    { "ss", Value::Text, Action::Special },
    { "copyts", Value::None, Action::Special },
    { "v", Value::Integer, Action::Special },
    { "target", Value::Text, Action::Special },
    { "hq", Value::None, Action::VideoEncoder, "mbd", "rd" },
    { "bitexact", Value::None, Action::Special },
    { "title", Value::FreeText, Action::Metadata, "title" },
    { "author", Value::FreeText, Action::Metadata, "artist" },
    { "copyright", Value::FreeText, Action::Metadata, "copyright" },
    { "comment", Value::FreeText, Action::Metadata, "comment" },
    { "timestamp", Value::FreeText, Action::Special },
    { "album", Value::FreeText, Action::Metadata, "album" },
    { "genre", Value::FreeText, Action::Metadata, "genre" },
    { "composer", Value::FreeText, Action::Metadata, "composer" },
    { "origaritist", Value::FreeText, Action::Metadata, "original_artist" },
    { "url", Value::FreeText, Action::Metadata, "url" },
    { "encodedby", Value::FreeText, Action::Metadata, "encoded_by" },
    { "year", Value::Integer, Action::Metadata, "date" },
    { "id3v1", Value::None, Action::Special },
    { "id3v2", Value::None, Action::Special },
    { "itsoffset", Value::Text, Action::Special },
    { "vismv", Value::Integer, Action::Ignore, "the motion-vector display was a debugging aid and is not offered" },
    { "benchmark", Value::None, Action::Special },
    { "dump", Value::None, Action::Ignore, "packet dumps are not offered" },
    { "hex", Value::None, Action::Ignore, "packet dumps are not offered" },
    { "re", Value::None, Action::Special },
    { "loop", Value::None, Action::Special },
    { "threads", Value::Integer, Action::Special },
    { "vsync", Value::Integer, Action::Special },
    { "async", Value::Integer, Action::Special },
    { "vcodec", Value::Text, Action::Special },
    { "standard", Value::Text, Action::Special },
    { "s", Value::Text, Action::Special },
    { "b", Value::KiloBits, Action::VideoEncoder, "b" },
    { "maxrate", Value::KiloBits, Action::VideoEncoder, "maxrate" },
    { "minrate", Value::KiloBits, Action::VideoEncoder, "minrate" },
    { "bufsize", Value::KiloBytes, Action::VideoEncoder, "bufsize" },
    { "r", Value::Text, Action::Special },
    { "aspect", Value::Text, Action::Special },
    { "pix_fmt", Value::Text, Action::Special },
    { "croptop", Value::Integer, Action::Special },
    { "cropbottom", Value::Integer, Action::Special },
    { "cropleft", Value::Integer, Action::Special },
    { "cropright", Value::Integer, Action::Special },
    { "padtop", Value::Integer, Action::Special },
    { "padbottom", Value::Integer, Action::Special },
    { "padleft", Value::Integer, Action::Special },
    { "padright", Value::Integer, Action::Special },
    { "padcolor", Value::Text, Action::Special },
    { "bt", Value::KiloBits, Action::VideoEncoder, "bt" },
    { "sameq", Value::None, Action::Ignore, "\"same quality as the source\" no longer exists; the bit rate or quantizer settings apply" },
    { "pass", Value::Integer, Action::Special },
    { "passlogfile", Value::FreeText, Action::Special },
    { "deinterlace", Value::None, Action::Special },
    { "acodec", Value::Text, Action::Special },
    { "ab", Value::KiloBits, Action::AudioEncoder, "b" },
    { "ar", Value::Integer, Action::Special },
    { "ac", Value::Integer, Action::Special },
    { "an", Value::None, Action::Special },
    { "g", Value::Integer, Action::VideoEncoder, "g" },
    { "intra", Value::None, Action::VideoEncoder, "g", "1" },
    { "vn", Value::None, Action::Special },
    { "qscale", Value::Real, Action::Special },
    { "qmin", Value::Integer, Action::VideoEncoder, "qmin" },
    { "qmax", Value::Integer, Action::VideoEncoder, "qmax" },
    { "lmin", Value::Lambda, Action::VideoEncoder, "lmin" },
    { "lmax", Value::Lambda, Action::VideoEncoder, "lmax" },
    { "mbqmin", Value::Integer, Action::Ignore, "the macroblock quantizer limits no longer exist" },
    { "mbqmax", Value::Integer, Action::Ignore, "the macroblock quantizer limits no longer exist" },
    { "qdiff", Value::Integer, Action::VideoEncoder, "qdiff" },
    { "qblur", Value::Real, Action::VideoEncoder, "qblur" },
    { "qcomp", Value::Real, Action::VideoEncoder, "qcomp" },
    { "rc_init_cplx", Value::Real, Action::VideoEncoder, "rc_init_cplx" },
    { "b_qfactor", Value::Real, Action::VideoEncoder, "b_qfactor" },
    { "i_qfactor", Value::Real, Action::VideoEncoder, "i_qfactor" },
    { "b_qoffset", Value::Real, Action::VideoEncoder, "b_qoffset" },
    { "i_qoffset", Value::Real, Action::VideoEncoder, "i_qoffset" },
    { "ibias", Value::Integer, Action::VideoEncoder, "ibias" },
    { "pbias", Value::Integer, Action::VideoEncoder, "pbias" },
    { "rc_eq", Value::FreeText, Action::Special },
    { "rc_override", Value::Text, Action::Special },
    { "me", Value::Text, Action::Special },
    { "dct_algo", Value::Integer, Action::VideoEncoder, "dct" },
    { "idct_algo", Value::Integer, Action::Special },
    { "me_threshold", Value::Integer, Action::Ignore, "the motion-estimation threshold no longer exists" },
    { "mb_threshold", Value::Integer, Action::Ignore, "the macroblock threshold no longer exists" },
    { "er", Value::Integer, Action::Special },
    { "ec", Value::Integer, Action::Decoder, "ec" },
    { "bf", Value::Integer, Action::VideoEncoder, "bf" },
    { "mbd", Value::Integer, Action::VideoEncoder, "mbd" },
    { "mbcmp", Value::Integer, Action::VideoEncoder, "mbcmp" },
    { "ildctcmp", Value::Integer, Action::VideoEncoder, "ildctcmp" },
    { "subcmp", Value::Integer, Action::VideoEncoder, "subcmp" },
    { "cmp", Value::Integer, Action::VideoEncoder, "cmp" },
    { "precmp", Value::Integer, Action::VideoEncoder, "precmp" },
    { "preme", Value::Integer, Action::VideoEncoder, "preme" },
    { "lumi_mask", Value::Real, Action::VideoEncoder, "lumi_mask" },
    { "dark_mask", Value::Real, Action::VideoEncoder, "dark_mask" },
    { "scplx_mask", Value::Real, Action::VideoEncoder, "scplx_mask" },
    { "tcplx_mask", Value::Real, Action::VideoEncoder, "tcplx_mask" },
    { "p_mask", Value::Real, Action::VideoEncoder, "p_mask" },
    { "4mv", Value::None, Action::VideoEncoder, "flags", "+mv4" },
    { "obmc", Value::None, Action::VideoEncoder, "obmc", "1" },
    { "lf", Value::None, Action::VideoEncoder, "flags", "+loop" },
    { "part", Value::None, Action::VideoEncoder, "data_partitioning", "1" },
    { "bug", Value::Integer, Action::Decoder, "bug" },
    { "ps", Value::Integer, Action::VideoEncoder, "ps" },
    { "error", Value::Integer, Action::VideoEncoder, "error_rate" },
    { "strict", Value::Integer, Action::Special },
    { "ildct", Value::None, Action::VideoEncoder, "flags", "+ildct" },
    { "ilme", Value::None, Action::VideoEncoder, "flags", "+ilme" },
    { "psnr", Value::None, Action::VideoEncoder, "flags", "+psnr" },
    { "vstats", Value::None, Action::Ignore, "video statistics files are no longer written" },
    { "vhook", Value::FreeText, Action::Ignore, "video hooks no longer exist; crop, pad and deinterlace are options of their own" },
    { "aic", Value::None, Action::VideoEncoder, "flags", "+aic" },
    { "aiv", Value::None, Action::VideoEncoder, "aiv", "1" },
    { "umv", Value::None, Action::VideoEncoder, "umv", "1" },
    { "ssm", Value::None, Action::VideoEncoder, "structured_slices", "1" },
    { "alt", Value::None, Action::VideoEncoder, "alternate_scan", "1" },
    { "qprd", Value::None, Action::VideoEncoder, "mpv_flags", "+qp_rd" },
    { "cbp", Value::None, Action::VideoEncoder, "mpv_flags", "+cbp_rd" },
    { "trell", Value::None, Action::VideoEncoder, "trellis", "1" },
    { "cgop", Value::None, Action::VideoEncoder, "flags", "+cgop" },
    { "scan_offset", Value::None, Action::VideoEncoder, "scan_offset", "1" },
    { "qpel", Value::None, Action::VideoEncoder, "flags", "+qpel" },
    { "intra_matrix", Value::Text, Action::Special },
    { "inter_matrix", Value::Text, Action::Special },
    { "top", Value::Integer, Action::Special },
    { "nr", Value::Integer, Action::VideoEncoder, "nr|noise_reduction" },
    { "qns", Value::Integer, Action::VideoEncoder, "qns|quantizer_noise_shaping" },
    { "sc_threshold", Value::Integer, Action::VideoEncoder, "sc_threshold" },
    { "me_range", Value::Integer, Action::VideoEncoder, "me_range" },
    { "dc", Value::Integer, Action::Special },
    { "coder", Value::Integer, Action::VideoEncoder, "coder" },
    { "context", Value::Integer, Action::VideoEncoder, "context" },
    { "pred", Value::Integer, Action::VideoEncoder, "pred" },
    // Added by the application around the profile's options.
    { "@", Value::None, Action::Special },
    { "y", Value::None, Action::Special },
    { "ifo", Value::None, Action::Special },
    { "i", Value::Path, Action::Special },
    { "f", Value::Text, Action::Special },
    { "vframes", Value::Integer, Action::Special },
};

const Rule* FindRule(const std::string& name)
{
    for (const Rule& rule : kRules)
        if (name == rule.name)
            return &rule;
    return nullptr;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool ParseInteger(const std::string& text, long long& result)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    result = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// strtod reads with the C locale's decimal point, which the engine never changes.
bool ParseReal(const std::string& text, double& result)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    result = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(result);
}

// A bit rate in kbit/s; a trailing k or m (as later tools wrote) is accepted too.
bool ParseKiloBits(const std::string& text, double& kbits)
{
    std::string number = text;
    double scale = 1.0;
    if (!number.empty() && (number.back() == 'k' || number.back() == 'K'))
        number.pop_back();
    else if (!number.empty() && (number.back() == 'm' || number.back() == 'M')) {
        number.pop_back();
        scale = 1000.0;
    }
    if (!ParseReal(number, kbits) || kbits < 0)
        return false;
    kbits *= scale;
    return true;
}

// Seconds, either as a plain number or as [HH:]MM:SS[.frac].
bool ParseSeconds(const std::string& text, double& seconds)
{
    int64_t micro = 0;
    if (av_parse_time(&micro, text.c_str(), 1) < 0)
        return false;
    seconds = micro / 1e6;
    return true;
}

std::string FormatInteger(long long value) { return std::to_string(value); }

// The rate-control expression's names were written in mixed case; the application lower-cases
// option values, so the names are given their case back.
std::string RestoreRateControlNames(std::string expression)
{
    static const char* const kNames[] = { "iTex", "pTex", "tex", "mv", "fCode", "iCount", "mcVar", "var", "isI",
        "isP", "isB", "avgQP", "qComp", "avgIITex", "avgPITex", "avgPPTex", "avgBPTex", "avgTex" };
    std::string result;
    size_t i = 0;
    while (i < expression.size()) {
        if (std::isalpha(static_cast<unsigned char>(expression[i]))) {
            size_t j = i;
            while (j < expression.size() && (std::isalnum(static_cast<unsigned char>(expression[j])) || expression[j] == '_'))
                ++j;
            std::string word = expression.substr(i, j - i);
            for (const char* name : kNames)
                if (Lower(word) == Lower(name))
                    word = name;
            result += word;
            i = j;
        } else {
            result += expression[i++];
        }
    }
    return result;
}

bool ParseMatrix(const std::string& text, std::vector<int>& matrix)
{
    matrix.clear();
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        long long value = 0;
        if (!ParseInteger(CleanSpaces(item), value) || value < 1 || value > 255)
            return false;
        matrix.push_back(static_cast<int>(value));
    }
    return matrix.size() == 64;
}

} // namespace

std::string CleanSpaces(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

OptionMapper::OptionMapper(EngineOptions& options, ProgressReporter& reporter)
    : m_options(options)
    , m_reporter(reporter)
{
}

bool OptionMapper::IsKnown(const std::string& name) { return FindRule(name) != nullptr; }

bool OptionMapper::TakesValue(const std::string& name)
{
    const Rule* rule = FindRule(name);
    return rule && rule->value != Value::None;
}

std::string OptionMapper::CleanValue(const std::string& raw, bool keepTail)
{
    std::string value = raw;
    std::replace(value.begin(), value.end(), '\x0b', '"');
    value = CleanSpaces(value);
    if (!keepTail) {
        // "352x288 (cif)", "2 (stereo)": the first word is the value.
        const size_t blank = value.find_first_of(" \t");
        if (blank != std::string::npos) {
            const std::string tail = CleanSpaces(value.substr(blank));
            if (!tail.empty() && tail.front() == '(')
                value = value.substr(0, blank);
        }
    }
    return value;
}

bool OptionMapper::Fail(const std::string& name, const std::string& value, const std::string& why)
{
    m_reporter.Error("option -" + name + " \"" + value + "\": " + why);
    return false;
}

bool OptionMapper::Apply(const std::string& name, const std::string& rawValue)
{
    const Rule* rule = FindRule(name);
    if (!rule) {
        m_reporter.Error("unknown option -" + name);
        return false;
    }
    const std::string value = rule->value == Value::Path ? rawValue : CleanValue(rawValue, rule->value == Value::FreeText);
    // "Auto" (and an empty value) leaves the choice to the engine.
    const bool plainWord = rule->value != Value::None && rule->value != Value::FreeText && rule->value != Value::Path;
    if (plainWord && (value.empty() || Lower(value) == "auto"))
        return true;

    std::string converted = value;
    switch (rule->value) {
    case Value::None:
        converted = rule->fixed ? rule->fixed : "1";
        break;
    case Value::Integer: {
        long long number = 0;
        if (!ParseInteger(value, number))
            return Fail(name, value, "a whole number is expected");
        converted = FormatInteger(number);
        break;
    }
    case Value::Real: {
        double number = 0;
        if (!ParseReal(value, number))
            return Fail(name, value, "a number is expected");
        break;
    }
    case Value::KiloBits: {
        double kbits = 0;
        if (!ParseKiloBits(value, kbits))
            return Fail(name, value, "a rate in kbit/s is expected");
        converted = FormatInteger(std::llround(kbits * 1000.0));
        break;
    }
    case Value::KiloBytes: {
        double kbytes = 0;
        if (!ParseReal(value, kbytes) || kbytes < 0)
            return Fail(name, value, "a size in kByte is expected");
        converted = FormatInteger(std::llround(kbytes * 8.0 * 1024.0));
        break;
    }
    case Value::Lambda: {
        double quantizer = 0;
        if (!ParseReal(value, quantizer) || quantizer < 0)
            return Fail(name, value, "a quantizer is expected");
        converted = FormatInteger(std::llround(quantizer * FF_QP2LAMBDA));
        break;
    }
    case Value::Text:
    case Value::FreeText:
    case Value::Path:
        break;
    }

    switch (rule->action) {
    case Action::Ignore:
        m_reporter.Warning("option -" + name + " ignored: " + rule->modern);
        return true;
    case Action::VideoEncoder:
        m_options.videoEncoder.push_back({ name, rule->modern, converted });
        return true;
    case Action::AudioEncoder:
        m_options.audioEncoder.push_back({ name, rule->modern, converted });
        return true;
    case Action::Decoder:
        m_options.decoder.push_back({ name, rule->modern, converted });
        return true;
    case Action::Metadata:
        if (!value.empty())
            m_options.metadata.emplace_back(rule->modern, value);
        return true;
    case Action::Special:
        return ApplySpecial(name, rule->value == Value::None ? std::string() : value);
    }
    return true;
}

bool OptionMapper::ApplySpecial(const std::string& name, const std::string& value)
{
    EngineOptions& o = m_options;
    long long number = 0;
    const bool isNumber = ParseInteger(value, number);
    auto needsNumber = [&](long long low, long long high) {
        return isNumber && number >= low && number <= high;
    };

    if (name == "@" || name == "ifo") {
        // "-@": the caller reads our marked lines; "-ifo": the source may be a DVD title. Both
        // are what this engine does anyway.
        return true;
    }
    if (name == "y") {
        o.overwrite = true;
        return true;
    }
    if (name == "i") {
        o.sourcePath = value;
        return true;
    }
    if (name == "f") {
        o.formatName = Lower(value);
        return true;
    }
    if (name == "ss" || name == "t" || name == "itsoffset") {
        double seconds = 0;
        if (name == "t" && Lower(value) == "full")
            seconds = 0;
        else if (!ParseSeconds(value, seconds) || (name != "itsoffset" && seconds < 0))
            return Fail(name, value, "a time in seconds or as HH:MM:SS is expected");
        (name == "ss" ? o.startSeconds : name == "t" ? o.durationSeconds : o.outputOffsetSeconds) = seconds;
        if (name == "itsoffset" && seconds < 0) {
            m_reporter.Warning("option -itsoffset: a negative offset is not supported and is ignored");
            o.outputOffsetSeconds = 0;
        }
        return true;
    }
    if (name == "copyts") {
        o.copyTimestamps = true;
        return true;
    }
    if (name == "v") {
        if (!isNumber)
            return Fail(name, value, "a log level is expected");
        // The 2005 levels: 0 quiet ... 2 and more verbose.
        o.logLevel = number <= 0 ? AV_LOG_ERROR : number == 1 ? AV_LOG_INFO : AV_LOG_VERBOSE;
        return true;
    }
    if (name == "target")
        return ApplyTarget(value);
    if (name == "bitexact") {
        o.bitexact = true;
        o.videoEncoder.push_back({ name, "flags", "+bitexact" });
        o.audioEncoder.push_back({ name, "flags", "+bitexact" });
        return true;
    }
    if (name == "timestamp") {
        o.metadata.emplace_back("creation_time", Lower(value) == "now" ? "now" : value);
        return true;
    }
    if (name == "id3v1") {
        o.muxerOptions.emplace_back("write_id3v1", "1");
        return true;
    }
    if (name == "id3v2") {
        o.muxerOptions.emplace_back("id3v2_version", "4");
        return true;
    }
    if (name == "benchmark") {
        o.reportCpuTime = true;
        return true;
    }
    if (name == "re") {
        o.realTime = true;
        return true;
    }
    if (name == "loop") {
        o.inputOptions.emplace_back("loop", "1");
        return true;
    }
    if (name == "threads") {
        if (!needsNumber(0, 64))
            return Fail(name, value, "a thread count from 0 to 64 is expected");
        o.threads = static_cast<int>(number);
        return true;
    }
    if (name == "vsync") {
        if (!needsNumber(-1, 2))
            return Fail(name, value, "-1, 0, 1 or 2 is expected");
        o.videoSync = number == 2 ? 0 : static_cast<int>(number);
        return true;
    }
    if (name == "async") {
        if (!needsNumber(0, 1000000))
            return Fail(name, value, "a number of samples per second is expected");
        o.audioSyncSamples = static_cast<int>(number);
        return true;
    }
    if (name == "vcodec" || name == "acodec") {
        const bool video = name == "vcodec";
        std::string encoder;
        std::string why;
        if (!CodecNames::EncoderFor(value, video, encoder, why))
            return Fail(name, value, why);
        if (!why.empty())
            m_reporter.Warning("option -" + name + " \"" + value + "\": " + why);
        (video ? o.videoCodec : o.audioCodec) = encoder;
        return true;
    }
    if (name == "standard") {
        const std::string standard = Lower(value);
        if (standard != "ntsc" && standard != "pal")
            return Fail(name, value, "NTSC or PAL is expected");
        return true; // only the target presets depend on it, and they read it from their own name
    }
    if (name == "s") {
        int width = 0;
        int height = 0;
        if (av_parse_video_size(&width, &height, value.c_str()) < 0 || width < 2 || height < 2)
            return Fail(name, value, "a frame size such as 320x240 is expected");
        o.width = width;
        o.height = height;
        return true;
    }
    if (name == "r") {
        AVRational rate {};
        double plain = 0;
        if (ParseReal(value, plain) && plain > 0) {
            // "29.97" stands for the NTSC rate 30000/1001, and so on.
            rate = av_d2q(plain, 1001000);
            for (AVRational common : { AVRational { 24000, 1001 }, AVRational { 30000, 1001 }, AVRational { 60000, 1001 } })
                if (std::fabs(av_q2d(common) - plain) < 0.006)
                    rate = common;
        } else if (av_parse_video_rate(&rate, value.c_str()) < 0) {
            rate = AVRational { 0, 1 };
        }
        if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 1000)
            return Fail(name, value, "a frame rate such as 25 or 29.97 is expected");
        o.frameRateNum = rate.num;
        o.frameRateDen = rate.den;
        return true;
    }
    if (name == "aspect") {
        AVRational aspect {};
        double plain = 0;
        if (value.find(':') != std::string::npos || value.find('/') != std::string::npos) {
            if (av_parse_ratio(&aspect, value.c_str(), 1000, 0, nullptr) < 0)
                aspect = AVRational { 0, 1 };
        } else if (ParseReal(value, plain) && plain > 0) {
            aspect = av_d2q(plain, 10000);
        }
        if (aspect.num <= 0 || aspect.den <= 0)
            return Fail(name, value, "an aspect ratio such as 4:3 or 1.7777 is expected");
        o.aspectNum = aspect.num;
        o.aspectDen = aspect.den;
        return true;
    }
    if (name == "pix_fmt") {
        if (av_get_pix_fmt(value.c_str()) == AV_PIX_FMT_NONE)
            return Fail(name, value, "no such pixel format");
        o.pixelFormat = value;
        return true;
    }
    if (name.compare(0, 4, "crop") == 0 || (name.compare(0, 3, "pad") == 0 && name != "padcolor")) {
        if (!needsNumber(0, 8192))
            return Fail(name, value, "a number of pixels is expected");
        const bool crop = name.compare(0, 4, "crop") == 0;
        Edges& edges = crop ? o.crop : o.pad;
        const std::string edge = name.substr(crop ? 4 : 3);
        int& field = edge == "top" ? edges.top : edge == "bottom" ? edges.bottom : edge == "left" ? edges.left : edges.right;
        field = static_cast<int>(number);
        return true;
    }
    if (name == "padcolor") {
        std::string hex = value;
        if (!hex.empty() && hex.front() == '#')
            hex.erase(0, 1);
        if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return Fail(name, value, "a colour as six hexadecimal digits (RRGGBB) is expected");
        o.padColor = hex;
        return true;
    }
    if (name == "pass") {
        if (!needsNumber(1, 2))
            return Fail(name, value, "1 or 2 is expected");
        // The application runs one process per item: a second pass needs the first, so the
        // engine runs both itself.
        o.pass = number == 2 ? 2 : 0;
        return true;
    }
    if (name == "passlogfile") {
        o.passLogFile = value;
        return true;
    }
    if (name == "deinterlace") {
        o.deinterlace = true;
        return true;
    }
    if (name == "ar") {
        if (!needsNumber(1000, 384000))
            return Fail(name, value, "a sample rate in Hz is expected");
        o.sampleRate = static_cast<int>(number);
        return true;
    }
    if (name == "ac") {
        if (!needsNumber(1, 8))
            return Fail(name, value, "a channel count from 1 to 8 is expected");
        o.channels = static_cast<int>(number);
        return true;
    }
    if (name == "an") {
        o.noAudio = true;
        return true;
    }
    if (name == "vn") {
        o.noVideo = true;
        return true;
    }
    if (name == "qscale") {
        double quantizer = 0;
        if (!ParseReal(value, quantizer) || quantizer < 0.01 || quantizer > 255)
            return Fail(name, value, "a quantizer from 1 to 31 is expected");
        o.videoEncoder.push_back({ name, "flags", "+qscale" });
        o.videoEncoder.push_back({ name, "global_quality", FormatInteger(std::llround(quantizer * FF_QP2LAMBDA)) });
        return true;
    }
    if (name == "rc_eq") {
        o.videoEncoder.push_back({ name, "rc_eq", RestoreRateControlNames(value) });
        return true;
    }
    if (name == "rc_override") {
        o.rcOverride = value;
        return true;
    }
    if (name == "me") {
        // The 2005 methods; today's encoders know zero, epzs and xone.
        const std::string method = Lower(value);
        std::string modern = method == "zero" ? "zero" : method == "x1" || method == "xone" ? "xone" : "epzs";
        if (method != "zero" && method != "x1" && method != "xone" && method != "epzs") {
            if (method != "full" && method != "log" && method != "phods" && method != "umh" && method != "hex" && method != "esa")
                return Fail(name, value, "zero, phods, log, x1, epzs or full is expected");
            m_reporter.Warning("option -me \"" + value + "\": this method no longer exists; epzs is used");
        }
        o.videoEncoder.push_back({ name, "motion_est", modern });
        return true;
    }
    if (name == "idct_algo") {
        o.decoder.push_back({ name, "idct", value });
        o.videoEncoder.push_back({ name, "idct", value });
        return true;
    }
    if (name == "er") {
        if (!needsNumber(0, 4))
            return Fail(name, value, "0 to 4 is expected");
        static const char* const kDetect[] = { "0", "careful", "careful", "compliant", "aggressive" };
        o.decoder.push_back({ name, "err_detect", kDetect[number] });
        return true;
    }
    if (name == "strict") {
        if (!needsNumber(-2, 2))
            return Fail(name, value, "-2 to 2 is expected");
        o.videoEncoder.push_back({ name, "strict", value });
        o.audioEncoder.push_back({ name, "strict", value });
        return true;
    }
    if (name == "intra_matrix" || name == "inter_matrix") {
        std::vector<int>& matrix = name == "intra_matrix" ? o.intraMatrix : o.interMatrix;
        if (!ParseMatrix(value, matrix))
            return Fail(name, value, "64 comma-separated numbers from 1 to 255 are expected");
        return true;
    }
    if (name == "top") {
        if (!needsNumber(-1, 1))
            return Fail(name, value, "-1, 0 or 1 is expected");
        o.topFieldFirst = static_cast<int>(number);
        return true;
    }
    if (name == "dc") {
        // The 2005 value was the precision in bits (8 to 11); today's option counts from 8.
        if (!needsNumber(0, 11))
            return Fail(name, value, "a precision from 8 to 11 bits is expected");
        o.videoEncoder.push_back({ name, "dc", FormatInteger(number >= 8 ? number - 8 : number) });
        return true;
    }
    if (name == "vframes") {
        if (!needsNumber(0, INT64_MAX))
            return Fail(name, value, "a number of frames is expected");
        o.maxVideoFrames = number;
        return true;
    }
    m_reporter.Error("option -" + name + " is not handled");
    return false;
}

bool OptionMapper::ApplyTarget(const std::string& value)
{
    // "vcd", "pal-dvd", "ntsc-svcd", "film-dv"...: a format with its codecs, size and rates.
    std::string kind = Lower(value);
    std::string standard;
    for (const char* prefix : { "pal-", "ntsc-", "film-" })
        if (kind.compare(0, std::char_traits<char>::length(prefix), prefix) == 0) {
            standard = std::string(prefix, std::char_traits<char>::length(prefix) - 1);
            kind = kind.substr(standard.size() + 1);
        }
    const bool ntsc = standard == "ntsc" || standard == "film";
    EngineOptions& o = m_options;
    auto rate = [&](int num, int den) {
        o.frameRateNum = num;
        o.frameRateDen = den;
    };
    if (standard == "film")
        rate(24000, 1001);
    else if (ntsc)
        rate(30000, 1001);
    else
        rate(25, 1);

    if (kind == "vcd") {
        o.formatName = "vcd";
        o.videoCodec = "mpeg1video";
        o.audioCodec = "mp2";
        o.width = 352;
        o.height = ntsc ? 240 : 288;
        o.videoEncoder.push_back({ "target", "b", "1150000" });
        o.videoEncoder.push_back({ "target", "maxrate", "1150000" });
        o.videoEncoder.push_back({ "target", "minrate", "1150000" });
        o.videoEncoder.push_back({ "target", "bufsize", "327680" });
        o.audioEncoder.push_back({ "target", "b", "224000" });
        o.sampleRate = 44100;
        o.channels = 2;
    } else if (kind == "svcd") {
        o.formatName = "svcd";
        o.videoCodec = "mpeg2video";
        o.audioCodec = "mp2";
        o.width = 480;
        o.height = ntsc ? 480 : 576;
        o.videoEncoder.push_back({ "target", "b", "2040000" });
        o.videoEncoder.push_back({ "target", "maxrate", "2516000" });
        o.videoEncoder.push_back({ "target", "bufsize", "1835008" });
        o.audioEncoder.push_back({ "target", "b", "224000" });
        o.sampleRate = 44100;
    } else if (kind == "dvd") {
        o.formatName = "dvd";
        o.videoCodec = "mpeg2video";
        o.audioCodec = "ac3";
        o.width = 720;
        o.height = ntsc ? 480 : 576;
        o.videoEncoder.push_back({ "target", "b", "6000000" });
        o.videoEncoder.push_back({ "target", "maxrate", "9000000" });
        o.videoEncoder.push_back({ "target", "bufsize", "1835008" });
        o.videoEncoder.push_back({ "target", "g", ntsc ? "18" : "15" });
        o.audioEncoder.push_back({ "target", "b", "448000" });
        o.sampleRate = 48000;
    } else if (kind == "dv" || kind == "dv50") {
        o.formatName = "dv";
        o.videoCodec = "dvvideo";
        o.audioCodec = "pcm_s16le";
        o.width = 720;
        o.height = ntsc ? 480 : 576;
        o.pixelFormat = kind == "dv50" ? "yuv422p" : ntsc ? "yuv411p" : "yuv420p";
        o.sampleRate = 48000;
        o.channels = 2;
    } else {
        return Fail("target", value, "vcd, svcd, dvd, dv or dv50 (with pal-, ntsc- or film- before it) is expected");
    }
    return true;
}

} // namespace tezo
