#pragma once
// The skin's icons, drawn as shapes into a square box of size `s` centred at (cx, cy).
#include "Canvas.h"
#include <string>

namespace skingen {

// Draws the icon of that name; returns false for an unknown name.
// Names: add, remove, clear, encode, pause, stop, trim, log, play, snap, folder, previous,
// next, gear, sliders, check, scissors.
bool DrawIcon(Canvas& canvas, const std::string& name, float cx, float cy, float s, const Colour& colour);

} // namespace skingen
