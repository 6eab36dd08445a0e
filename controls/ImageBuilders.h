#pragma once
#include <wx/colour.h>
#include <wx/image.h>

// Free functions that build and recolour RGB images for the slider and the status bar. Each
// returns a new image of its own (the arguments are never changed). An image argument without
// pixel data gives an empty (not IsOk) result, or a plain copy where noted.

// The background with the foreground blended in at (x, y) through the mask: each byte becomes
// (background * (255 - m) + foreground * m) / 255, m being the mask's red byte. Only the part of
// the foreground that lies on the background (and within the mask) is blended; offsets may be
// negative or beyond the background. An empty foreground or mask gives a copy of the background.
wxImage OverlayImage(const wxImage& background, const wxImage& foreground, const wxImage& mask,
                     int x, int y);

// A width x height image of one colour; empty when either size is below 1.
wxImage CreateBackground(int width, int height, const wxColour& colour);

// Horizontal grey stripes repeating every four rows (levels 231, 239, 255, 239); row r takes the
// level at (offset + r) mod 4, so another offset shifts the pattern (a negative one too).
// Empty when either size is below 1.
wxImage CreateAquaBackground(int width, int height, int offset);

// The system-look background: CreateAquaBackground of the first three arguments; the colour
// is not used.
wxImage CreateSysBackground(int width, int height, int offset, const wxColour& colour);

// The image recoloured channel by channel so that `from` becomes `to`, 0 stays 0 and 255 stays
// 255, linear in between on each side. Alpha and mask are kept.
wxImage ChangeImageColour(const wxImage& image, const wxColour& from, const wxColour& to);
// The same with `from` taken from the image's top-left pixel.
wxImage ChangeImageColour(const wxImage& image, const wxColour& to);

// One byte of ChangeImageColour: `value` of a channel whose `from` level becomes `to`.
unsigned char ChangeChannel(unsigned char value, unsigned char from, unsigned char to);
