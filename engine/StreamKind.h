#pragma once
// The two kinds of stream a conversion carries.

#include <array>

namespace tezo {

enum class StreamKind { Video, Audio };

// Both kinds, in the order the engine handles them: the picture first.
constexpr std::array<StreamKind, 2> kStreamKinds { StreamKind::Video, StreamKind::Audio };

// "video" or "audio", as messages name the stream.
constexpr const char* KindName(StreamKind kind) { return kind == StreamKind::Video ? "video" : "audio"; }

} // namespace tezo
