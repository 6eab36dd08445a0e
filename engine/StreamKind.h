#pragma once
// The two kinds of stream a conversion carries, and a container with one value per kind.

#include "media/FFmpeg.h"

#include <array>
#include <cstddef>

namespace tezo {

enum class StreamKind { Video, Audio };

// Both kinds, in the order the engine handles them: the picture first.
constexpr std::array<StreamKind, 2> kStreamKinds { StreamKind::Video, StreamKind::Audio };

// "video" or "audio", as messages name the stream.
constexpr const char* KindName(StreamKind kind) { return kind == StreamKind::Video ? "video" : "audio"; }

constexpr AVMediaType MediaTypeOf(StreamKind kind)
{
    return kind == StreamKind::Video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
}

// One value of T for each kind of stream, each starting value-initialised.
template <typename T>
class PerKind {
public:
    T& operator[](StreamKind kind) { return m_values[Slot(kind)]; }
    const T& operator[](StreamKind kind) const { return m_values[Slot(kind)]; }

private:
    static constexpr std::size_t Slot(StreamKind kind) { return kind == StreamKind::Video ? 0 : 1; }

    std::array<T, 2> m_values {};
};

} // namespace tezo
