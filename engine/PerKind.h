#pragma once
// A container with one value per kind of stream, so that code says "the video's" rather than
// "number 0".

#include "engine/StreamKind.h"

#include <array>
#include <cstddef>

namespace tezo {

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
