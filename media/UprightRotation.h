#pragma once
// The turn that shows a stream's pictures upright, as the converter engine and the player both
// apply it (phone videos are stored sideways with a display matrix that says how to turn them).

struct AVStream;

namespace fw {

// The clockwise turn in degrees, 0, 90, 180 or 270, that shows `stream`'s pictures upright: its
// display matrix's rotation rounded to the nearest whole quarter turn. 0 when the stream has no
// display matrix or one without a rotation (a degenerate matrix).
int UprightRotation(const AVStream* stream);

} // namespace fw
