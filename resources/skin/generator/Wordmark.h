#pragma once
// The product name as a drawn word: "Framewell" in round, even strokes of our own design, so
// that the about box's picture needs no font at build time.
#include "Canvas.h"

namespace skingen {

// Draws the word with its baseline at y = `baseline`, starting at x = `left`; `xHeight` is the
// height of the small letters (capitals and ascenders rise 1.45 times as high). Returns the
// x just after the last letter.
float DrawWordmark(Canvas& canvas, float left, float baseline, float xHeight, const Colour& colour);

} // namespace skingen
