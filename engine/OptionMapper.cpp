/*
 * Turns one command-line option at a time into entries of EngineOptions, driven by a table that
 * gives each option's value type and destination. Apply looks up the rule, cleans the text, checks
 * and converts it to the unit the libraries use, then appends it to an encoder, decoder or
 * metadata list, warns that it is ignored, or passes it to ApplySpecial. No codec or file is
 * opened here: the results pile up in the shared m_options over successive calls. ApplyTarget
 * fills in a complete disc or tape format at once and writes library units directly, without the
 * table's conversions. Failures go through the reporter and come back as false.
 */
#include "engine/OptionMapper.h"

#include "ffmpeg/FFmpeg.h"
#include "engine/FailureText.h"
#include "engine/OptionValues.h"
#include "engine/ProgressReporter.h"
#include "engine/TextFormat.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace tezo {

namespace {

// How an option's value is read.
enum class Value {
    None,      // a switch: no value
    // Checked to be a whole number, then written out afresh from the parsed number.
    Integer,
    // Checked to be a number, but passed on in the text it was written in, so no digits are lost
    // to reformatting.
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
    // Takes the cleaned text rather than the converted one; an empty text adds no tag.
    Metadata,     // a metadata tag of the target
    Special,      // handled by OptionMapper::ApplySpecial
};

// One row of the option table. Rows whose action is not Special must set `modern`, because Apply
// uses it without a null check, either as the target name or as the text of a warning. Special
// rows leave it null.
struct Rule {
    const char* name;
    Value value;
    Action action;
    // Alternative names are separated by '|', as in "nr|noise_reduction"; Apply hands the string
    // on unsplit.
    const char* modern = nullptr; // option or tag name(s); for Ignore the reason
    // Read only for Value::None. A switch that leaves it null sets "1".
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

// The row for `name`, or null when there is none. The pointer refers to the constant table, so it
// stays valid for the whole run.
const Rule* FindRule(const std::string& name)
{
    // A linear scan with an exact, case-sensitive comparison. The first match wins, so a second
    // row with the same name would never be reached.
    for (const Rule& rule : kRules)
        if (name == rule.name)
            return &rule;
    return nullptr;
}

} // namespace

// Both arguments are kept as references and must outlive the mapper.
OptionMapper::OptionMapper(EngineOptions& options, ProgressReporter& reporter)
    : m_options(options)
    , m_reporter(reporter)
{
}

bool OptionMapper::IsKnown(const std::string& name) { return FindRule(name) != nullptr; }

// False for an unknown name as well as for a switch; a caller that must tell the two apart also
// needs IsKnown.
bool OptionMapper::TakesValue(const std::string& name)
{
    const Rule* rule = FindRule(name);
    return rule && rule->value != Value::None;
}

std::string OptionMapper::CleanValue(const std::string& raw, bool keepTail)
{
    std::string value = raw;
    // Done before trimming: 0x0B is the vertical tab, a white-space character, but at either end
    // of a value it stands for a quote that has to survive.
    std::replace(value.begin(), value.end(), '\x0b', '"');
    value = OptionValues::Trim(value);
    if (!keepTail) {
        // "352x288 (cif)", "2 (stereo)": the first word is the value.
        const size_t blank = value.find_first_of(" \t");
        // A tail goes only when the text after the first blank opens with a bracket. "352x288
        // (cif)" has its first blank at 7 and becomes "352x288"; "a b (c)" leaves "b (c)" after
        // the blank and is kept whole, as is "2(stereo)", which has no blank.
        if (blank != std::string::npos) {
            const std::string tail = OptionValues::Trim(value.substr(blank));
            if (!tail.empty() && tail.front() == '(')
                value = value.substr(0, blank);
        }
    }
    return value;
}

// Always returns false, so a caller can report the bad value and leave in one statement.
bool OptionMapper::Fail(const std::string& name, const std::string& value, const std::string& why)
{
    m_reporter.Error(FailureText::Option(name, value, why));
    return false;
}

// Works in two stages: the first switch checks the value and builds `converted`, the second sends
// it where the rule says. Since checking comes first, a malformed number fails even for an option
// that would otherwise only be ignored with a warning.
bool OptionMapper::Apply(const std::string& name, const std::string& rawValue)
{
    const Rule* rule = FindRule(name);
    if (!rule) {
        m_reporter.Error("unknown option -" + name);
        return false;
    }
    // A path skips the cleaning, because blanks, brackets and trailing words can all be part of a
    // file name.
    const std::string value = rule->value == Value::Path ? rawValue : CleanValue(rawValue, rule->value == Value::FreeText);
    // "Auto" (and an empty value) leaves the choice to the engine.
    const bool plainWord = rule->value != Value::None && rule->value != Value::FreeText && rule->value != Value::Path;
    // Returns before anything is stored, so "auto" does not undo a setting made by an earlier
    // option, and an ignored option given as "auto" prints no warning. Free text and paths are
    // exempt: a title may really be "Auto", and an empty one is dealt with further down.
    if (plainWord && (value.empty() || OptionValues::Lower(value) == "auto"))
        return true;

    // Starts as the cleaned text, which is what the cases that do not assign it pass on.
    std::string converted = value;
    switch (rule->value) {
    case Value::None:
        // The raw value of a switch plays no part; the table alone decides what is set.
        converted = rule->fixed ? rule->fixed : "1";
        break;
    case Value::Integer: {
        long long number = 0;
        if (!OptionValues::Integer(value, number))
            return Fail(name, value, "a whole number is expected");
        converted = TextFormat::Integer(number);
        break;
    }
    case Value::Real: {
        double number = 0;
        // `number` serves only as the check; `converted` keeps the original spelling.
        if (!OptionValues::Real(value, number))
            return Fail(name, value, "a number is expected");
        break;
    }
    case Value::KiloBits: {
        double kbits = 0;
        if (!OptionValues::KiloBits(value, kbits))
            return Fail(name, value, "a rate in kbit/s is expected");
        // Here a kilobit is 1000 bits: 1150 becomes "1150000". Rounding to the nearest whole bit
        // keeps fractional rates usable, since the result is written as an integer.
        converted = TextFormat::Integer(std::llround(kbits * 1000.0));
        break;
    }
    case Value::KiloBytes: {
        double kbytes = 0;
        // A negative size is refused here, before it can reach the encoder as a buffer size.
        if (!OptionValues::Real(value, kbytes) || kbytes < 0)
            return Fail(name, value, "a size in kByte is expected");
        // A kByte is 1024 bytes of 8 bits, unlike the factor of 1000 used for rates: 40 becomes 40
        // * 8 * 1024 = "327680".
        converted = TextFormat::Integer(std::llround(kbytes * 8.0 * 1024.0));
        break;
    }
    case Value::Lambda: {
        double quantizer = 0;
        if (!OptionValues::Real(value, quantizer) || quantizer < 0)
            return Fail(name, value, "a quantizer is expected");
        // FF_QP2LAMBDA is FFmpeg's scale between quantizers and lambdas, 118, so a quantizer of 2
        // becomes "236". The scaling comes before the rounding, which lets fractions such as 2.5
        // count (295).
        converted = TextFormat::Integer(std::llround(quantizer * FF_QP2LAMBDA));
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
        // The option's own name travels with the library's name for it, so an entry still shows
        // which option it came from. Entries are appended; an earlier one for the same setting
        // stays in the list.
        m_options.videoEncoder.push_back({ name, rule->modern, converted });
        return true;
    case Action::AudioEncoder:
        m_options.audioEncoder.push_back({ name, rule->modern, converted });
        return true;
    case Action::Decoder:
        m_options.decoder.push_back({ name, rule->modern, converted });
        return true;
    case Action::Metadata:
        // Free text can arrive here empty, because the "auto" test lets it through; no tag is
        // written then.
        if (!value.empty())
            m_options.metadata.emplace_back(rule->modern, value);
        return true;
    case Action::Special:
        // A special option gets the cleaned text, not `converted`: a numeric one has passed the
        // check above, but its handler must parse the text again. A switch gets an empty string.
        return ApplySpecial(name, rule->value == Value::None ? std::string() : value);
    }
    return true;
}

// Sets codecs, size, rates and container together from one word. Plain fields such as width
// replace what an earlier option put there, while encoder settings are appended to the lists.
// Rates are given in bit/s and buffer sizes in bits, because these entries bypass the conversions
// in Apply.
bool OptionMapper::ApplyTarget(const std::string& name, const std::string& value)
{
    // "vcd", "pal-dvd", "ntsc-svcd", "film-dv"...: a format with its codecs, size and rates.
    std::string kind = OptionValues::Lower(value);
    std::string standard;
    for (const char* prefix : { "pal-", "ntsc-", "film-" })
        if (kind.compare(0, std::char_traits<char>::length(prefix), prefix) == 0) {
            // The standard is kept without its hyphen, which is why the next line skips one
            // character more: "ntsc-dvd" gives "ntsc" and, from position 5, "dvd".
            standard = std::string(prefix, std::char_traits<char>::length(prefix) - 1);
            kind = kind.substr(standard.size() + 1);
        }
    // Film shares the NTSC picture heights and differs in its frame rate. Without a prefix
    // `standard` stays empty and the PAL values apply: 25 frames per second and the taller
    // pictures.
    const bool ntsc = standard == "ntsc" || standard == "film";
    EngineOptions& o = m_options;
    // Rates are kept as fractions because 30000/1001 and 24000/1001 have no exact decimal form.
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
        // With minimum, maximum and average all equal, the video is held to a constant rate.
        o.videoEncoder.push_back({ "target", "minrate", "1150000" });
        o.videoEncoder.push_back({ "target", "bufsize", "327680" });
        o.audioEncoder.push_back({ "target", "b", "224000" });
        o.sampleRate = 44100;
        o.channels = 2;
    } else if (kind == "svcd") {
        // No minimum rate is set, so the video rate may fall below the average and rise up to
        // maxrate. The channel count is left as it was, unlike for vcd.
        o.formatName = "svcd";
        o.videoCodec = "mpeg2video";
        o.audioCodec = "mp2";
        o.width = 480;
        o.height = ntsc ? 480 : 576;
        o.videoEncoder.push_back({ "target", "b", "2040000" });
        o.videoEncoder.push_back({ "target", "maxrate", "2516000" });
        // 224 kByte in bits: 224 * 8 * 1024 = 1835008.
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
        // Both lengths keep key frames about 0.6 seconds apart: 18 pictures at 29.97 per second,
        // 15 at 25. Film also takes 18, which lasts about 0.75 seconds at its lower rate.
        o.videoEncoder.push_back({ "target", "g", ntsc ? "18" : "15" });
        o.audioEncoder.push_back({ "target", "b", "448000" });
        o.sampleRate = 48000;
    } else if (kind == "dv" || kind == "dv50") {
        // No bit rate is set, as DV's follows from the picture format. The pixel format is all
        // that separates the two kinds here: dv50 takes 4:2:2 under either standard, while plain
        // dv takes 4:1:1 for NTSC and 4:2:0 for PAL.
        o.formatName = "dv";
        o.videoCodec = "dvvideo";
        o.audioCodec = "pcm_s16le";
        o.width = 720;
        o.height = ntsc ? 480 : 576;
        o.pixelFormat = kind == "dv50" ? "yuv422p" : ntsc ? "yuv411p" : "yuv420p";
        o.sampleRate = 48000;
        o.channels = 2;
    } else {
        // Reports `value` as it was given, not the lower-cased `kind` whose prefix may be gone.
        return Fail(name, value, "vcd, svcd, dvd, dv or dv50 (with pal-, ntsc- or film- before it) is expected");
    }
    return true;
}

} // namespace tezo
