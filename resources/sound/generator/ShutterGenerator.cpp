// Writes the snapshot's shutter sound: two short clicks of shaped noise, the second softer,
// about a fifth of a second in all, as a 16-bit mono AIFF file at 44.1 kHz.
//   sound_generator <output file>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 44100;

void PutBig16(std::vector<uint8_t>& out, unsigned int value)
{
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
    out.push_back(static_cast<uint8_t>(value & 0xff));
}

void PutBig32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>((value >> shift) & 0xff));
}

// AIFF's 80-bit extended float of a whole positive number.
void PutExtended(std::vector<uint8_t>& out, uint32_t value)
{
    int exponent = 31;
    while (exponent > 0 && !(value & (1u << exponent)))
        --exponent;
    PutBig16(out, static_cast<unsigned int>(16383 + exponent));
    const uint64_t mantissa = static_cast<uint64_t>(value) << (63 - exponent);
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>((mantissa >> shift) & 0xff));
}

// A click: noise that starts at once and dies away, brightened by a first difference.
void AddClick(std::vector<double>& sound, double startSeconds, double loudness, double decaySeconds, std::mt19937& random)
{
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    const size_t start = static_cast<size_t>(startSeconds * kRate);
    double previous = 0;
    for (size_t i = start; i < sound.size(); ++i) {
        const double t = static_cast<double>(i - start) / kRate;
        const double value = noise(random);
        sound[i] += loudness * std::exp(-t / decaySeconds) * (value - 0.6 * previous);
        previous = value;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_generator <output file>\n");
        return 2;
    }
    std::mt19937 random(1973);
    std::vector<double> sound(static_cast<size_t>(0.2 * kRate), 0.0);
    AddClick(sound, 0.0, 0.55, 0.004, random);
    AddClick(sound, 0.012, 0.15, 0.030, random);
    AddClick(sound, 0.085, 0.40, 0.005, random);
    AddClick(sound, 0.095, 0.10, 0.025, random);

    std::vector<uint8_t> samples;
    for (double value : sound) {
        const double clipped = std::fmax(-1.0, std::fmin(1.0, value));
        PutBig16(samples, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32000))));
    }
    const uint32_t frames = static_cast<uint32_t>(sound.size());

    std::vector<uint8_t> file;
    const uint32_t commSize = 18;
    const uint32_t ssndSize = 8 + static_cast<uint32_t>(samples.size());
    file.insert(file.end(), {'F', 'O', 'R', 'M'});
    PutBig32(file, 4 + (8 + commSize) + (8 + ssndSize));
    file.insert(file.end(), {'A', 'I', 'F', 'F', 'C', 'O', 'M', 'M'});
    PutBig32(file, commSize);
    PutBig16(file, 1);    // channels
    PutBig32(file, frames);
    PutBig16(file, 16);   // bits per sample
    PutExtended(file, kRate);
    file.insert(file.end(), {'S', 'S', 'N', 'D'});
    PutBig32(file, ssndSize);
    PutBig32(file, 0);    // offset
    PutBig32(file, 0);    // block size
    file.insert(file.end(), samples.begin(), samples.end());

    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "sound_generator: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
