/*
 * Draws antialiased shapes into a float RGBA pixel array and saves it as BMP, PNG or GIF. A shape
 * is a function giving the signed distance from a point to its edge, negative inside, and a paint
 * is a function giving the colour at a point. Shapes are built and combined as closures, and
 * nothing is computed until Fill or Shadow asks for the distance at each pixel centre. Coordinates
 * are in pixels with y growing downwards, and later drawing lies over earlier drawing.
 */
#include "Canvas.h"
#include <wx/image.h>
#include <wx/log.h>
#include <wx/palette.h>
#include <wx/quantize.h>
#include <algorithm>
#include <cmath>

namespace skingen {

Colour Rgb(int r, int g, int b, float a)
{
    return Colour{r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// t is not clamped here: values outside 0 to 1 run past the two colours.
Colour Mix(const Colour& from, const Colour& to, float t)
{
    return Colour{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                  from.a + (to.a - from.a) * t};
}

Colour WithAlpha(const Colour& colour, float alpha)
{
    return Colour{colour.r, colour.g, colour.b, alpha};
}

Paint Solid(const Colour& colour)
{
    return [colour](float, float) { return colour; };
}

Paint VerticalGradient(float top, float bottom, const Colour& from, const Colour& to)
{
    return [=](float, float y) {
        // From top 10 to bottom 20, y = 12.5 gives 0.25. An empty or reversed range gives the
        // first colour everywhere, which also avoids dividing by zero.
        const float t = bottom > top ? std::clamp((y - top) / (bottom - top), 0.0f, 1.0f) : 0.0f;
        return Mix(from, to, t);
    };
}

Sdf RoundRect(float left, float top, float width, float height, float radius)
{
    const float cx = left + width / 2, cy = top + height / 2;
    const float hw = width / 2, hh = height / 2;
    // A radius above half the shorter side is cut to that half, which gives a pill or a circle.
    const float r = std::min({radius, hw, hh});
    return [=](float x, float y) {
        // Distances are taken from an inner box shrunk by r, and r is subtracted at the end, which
        // rounds the corners. For a 10 x 10 box at (0, 0) with radius 2, the centre gives -3 - 2 =
        // -5 and the point (12, 5) gives 4 - 2 = 2.
        const float qx = std::fabs(x - cx) - (hw - r);
        const float qy = std::fabs(y - cy) - (hh - r);
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Sdf Circle(float cx, float cy, float radius)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

static float SegmentDistance(float x, float y, float x0, float y0, float x1, float y1)
{
    const float dx = x1 - x0, dy = y1 - y0;
    const float length2 = dx * dx + dy * dy;
    // The nearest point is held between the two ends, so a Segment has round caps; one of zero
    // length becomes a dot.
    const float t = length2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

Sdf Segment(float x0, float y0, float x1, float y1, float halfWidth)
{
    return [=](float x, float y) { return SegmentDistance(x, y, x0, y0, x1, y1) - halfWidth; };
}

Sdf Polygon(std::vector<std::pair<float, float>> points)
{
    return [points](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        const size_t n = points.size();
        // j trails i and starts at the last point, which closes the outline. Without points the
        // loop does not run and the distance stays huge, so nothing is drawn.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const auto& a = points[i];
            const auto& b = points[j];
            best = std::min(best, SegmentDistance(x, y, a.first, a.second, b.first, b.second));
            // Each edge crossed to the right of the point flips inside. The uneven comparison
            // counts a shared corner once and skips horizontal edges, whose height of 0 would
            // otherwise divide below.
            if ((a.second > y) != (b.second > y) &&
                x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

Sdf Arc(float cx, float cy, float radius, float a0, float a1, float halfWidth)
{
    return [=](float x, float y) {
        float angle = std::atan2(y - cy, x - cx);
        const float twoPi = 6.2831853f;
        float from = a0, to = a1;
        // Both angles are raised by whole turns until they follow the start. With a0 = 3 and a1 =
        // -3 the end becomes 3.28, and a point at angle -3.1 becomes 3.18 and lies on the arc.
        // With y downwards the arc runs clockwise.
        while (to < from)
            to += twoPi;
        while (angle < from)
            angle += twoPi;
        if (angle <= to)
            return std::fabs(std::hypot(x - cx, y - cy) - radius) - halfWidth;
        // Beyond the ends the distance to the nearer end point counts, which gives round caps.
        const float e0 = std::hypot(x - (cx + radius * std::cos(from)), y - (cy + radius * std::sin(from)));
        const float e1 = std::hypot(x - (cx + radius * std::cos(to)), y - (cy + radius * std::sin(to)));
        return std::min(e0, e1) - halfWidth;
    };
}

Sdf Outline(Sdf shape, float halfWidth)
{
    return [=](float x, float y) { return std::fabs(shape(x, y)) - halfWidth; };
}

Sdf Inset(Sdf shape, float amount)
{
    // Raising the distance moves the edge inwards by that amount; a negative amount grows the
    // shape.
    return [=](float x, float y) { return shape(x, y) + amount; };
}

Sdf Union(Sdf a, Sdf b)
{
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Sdf Subtract(Sdf a, Sdf b)
{
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Sdf Rotate(Sdf shape, float cx, float cy, float radians)
{
    // The point is turned backwards before the shape is asked, so the shape itself turns forwards,
    // clockwise on the canvas.
    const float c = std::cos(-radians), s = std::sin(-radians);
    return [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        return shape(cx + dx * c - dy * s, cy + dx * s + dy * c);
    };
}

Canvas::Canvas(int width, int height, const Colour& background)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, background)
{
}

void Canvas::Blend(int x, int y, const Colour& colour, float coverage)
{
    const float sa = colour.a * coverage;
    if (sa <= 0)
        return;
    // There is no bounds check, so x and y must lie on the canvas.
    Colour& d = m_pixels[y * m_width + x];
    const float outA = sa + d.a * (1 - sa);
    if (outA <= 0) {
        d = Colour{0, 0, 0, 0};
        return;
    }
    // Colours are stored without being multiplied by alpha, hence the division. Half-transparent
    // white over opaque black gives 0.5, but over an empty pixel it stays pure white with alpha
    // 0.5.
    d.r = (colour.r * sa + d.r * d.a * (1 - sa)) / outA;
    d.g = (colour.g * sa + d.g * d.a * (1 - sa)) / outA;
    d.b = (colour.b * sa + d.b * d.a * (1 - sa)) / outA;
    d.a = outA;
}

void Canvas::Fill(const Sdf& shape, const Paint& paint)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // The edge fades over one pixel: a centre on the edge is covered by half, one 0.2
            // outside by 0.3, and one 0.5 or more outside not at all.
            const float coverage = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
            if (coverage > 0)
                Blend(x, y, paint(px, py), coverage);
        }
}

void Canvas::Shadow(const Sdf& shape, const Colour& colour, float blur)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const float d = shape(x + 0.5f, y + 0.5f);
            // Coverage falls smoothly from 1 at blur inside the edge through 0.5 on it to 0 at
            // blur outside. blur must be above 0, since it divides.
            const float t = std::clamp((d + blur) / (2 * blur), 0.0f, 1.0f);
            const float coverage = 1 - t * t * (3 - 2 * t);
            if (coverage > 0)
                Blend(x, y, colour, coverage);
        }
}

void Canvas::Clear(const Paint& paint)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            m_pixels[y * m_width + x] = paint(x + 0.5f, y + 0.5f);
}

void Canvas::Paste(const Canvas& other, int x0, int y0)
{
    for (int y = 0; y < other.m_height; ++y)
        for (int x = 0; x < other.m_width; ++x)
            if (x0 + x >= 0 && x0 + x < m_width && y0 + y >= 0 && y0 + y < m_height)
                m_pixels[(y0 + y) * m_width + x0 + x] = other.m_pixels[y * other.m_width + x];
}

static unsigned char Byte(float v)
{
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

static wxImage ToImage(const std::vector<Colour>& pixels, int width, int height, bool alpha)
{
    // The memory is left uncleared because the loop sets each pixel. Without alpha a transparent
    // pixel keeps its stored colour; it is not blended with a background.
    wxImage image(width, height, false);
    if (alpha)
        image.SetAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Colour& c = pixels[y * width + x];
            image.SetRGB(x, y, Byte(c.r), Byte(c.g), Byte(c.b));
            if (alpha)
                image.SetAlpha(x, y, Byte(c.a));
        }
    return image;
}

bool Canvas::SaveBmp(const std::string& path) const
{
    wxLogNull quiet;
    return ToImage(m_pixels, m_width, m_height, false).SaveFile(path, wxBITMAP_TYPE_BMP);
}

bool Canvas::SavePng(const std::string& path) const
{
    // Log messages are silenced, so the return value is the only sign of failure. The PNG handler,
    // like the GIF one, must have been registered with wxImage beforehand.
    wxLogNull quiet;
    return ToImage(m_pixels, m_width, m_height, true).SaveFile(path, wxBITMAP_TYPE_PNG);
}

bool Canvas::SaveGif(const std::string& path) const
{
    wxLogNull quiet;
    // GIF needs a palette of at most 256 colours. (The quantiser's default of mixing in the
    // Windows system colours only allows 236 colours of our own.)
    wxImage reduced;
    wxPalette* palette = nullptr;
    if (!wxQuantize::Quantize(ToImage(m_pixels, m_width, m_height, false), reduced, &palette, 256, nullptr,
                              wxQUANTIZE_FILL_DESTINATION_IMAGE))
        return false;
    // The image keeps its own reference to the palette data, so the palette object can be deleted
    // at once.
    reduced.SetPalette(*palette);
    delete palette;
    return reduced.SaveFile(path, wxBITMAP_TYPE_GIF);
}

} // namespace skingen
