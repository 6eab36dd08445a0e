#pragma once

namespace tezo {

// Which pass of a run a conversion pass is. A two-pass run measures the video in its first pass,
// which writes nothing, and encodes with what it learnt in the second.
enum class PassRole {
    Single, // the only pass: reads, converts and writes
    First,  // the first of two: encodes the video only, to gather its encoder's statistics
    Second, // the second of two: encodes everything with the first pass's statistics and writes
};

} // namespace tezo
