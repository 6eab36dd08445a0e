#include "Wordmark.h"
#include <vector>

namespace skingen {

namespace {

constexpr float kPi = 3.14159265f;

// A letter: its strokes as one shape, and how wide it is (in x-heights, strokes' ends not counted).
struct Glyph {
    Sdf shape;
    float width;
};

// Draws strokes given in units of the x-height from the letter's left edge (u to the right; v
// upwards, 0 = baseline, 1 = x-height) as pixel shapes of an even stroke width.
struct Pen {
    float left, baseline, unit, half;
    float X(float u) const { return left + u * unit; }
    float Y(float v) const { return baseline - v * unit; }
    Sdf Line(float u0, float v0, float u1, float v1) const { return Segment(X(u0), Y(v0), X(u1), Y(v1), half); }
    // An arc of a circle around (u, v), from `from` to `to` degrees, counted clockwise from
    // the right as the screen shows it.
    Sdf Curve(float u, float v, float radius, float from, float to) const
    {
        return Arc(X(u), Y(v), radius * unit, from * kPi / 180, to * kPi / 180, half);
    }
};

Sdf All(std::vector<Sdf> parts)
{
    Sdf shape = parts.front();
    for (size_t i = 1; i < parts.size(); ++i)
        shape = Union(shape, parts[i]);
    return shape;
}

constexpr float kCap = 1.45f;   // capitals and ascenders, in x-heights
constexpr float kBowl = 0.5f;   // radius of the round letters' bowls

Glyph F(const Pen& p)
{
    return {All({p.Line(0, 0, 0, kCap), p.Line(0, kCap, 0.72f, kCap), p.Line(0, 0.72f, 0.6f, 0.72f)}), 0.72f};
}

Glyph R(const Pen& p)
{
    return {All({p.Line(0, 0, 0, 1), p.Curve(0.5f, 0.5f, 0.5f, 180, 290)}), 0.62f};
}

Glyph A(const Pen& p)
{
    return {All({p.Curve(kBowl, kBowl, kBowl, 0, 360), p.Line(2 * kBowl, 0, 2 * kBowl, 1)}), 2 * kBowl};
}

Glyph M(const Pen& p)
{
    const float r = 0.36f;
    return {All({p.Line(0, 0, 0, 1), p.Curve(r, 1 - r, r, 180, 360), p.Line(2 * r, 0, 2 * r, 1 - r),
                 p.Curve(3 * r, 1 - r, r, 180, 360), p.Line(4 * r, 0, 4 * r, 1 - r)}),
            4 * r};
}

Glyph E(const Pen& p)
{
    return {All({p.Curve(kBowl, kBowl, kBowl, 35, 360), p.Line(0, kBowl, 2 * kBowl, kBowl)}), 2 * kBowl};
}

Glyph W(const Pen& p)
{
    return {All({p.Line(0, 1, 0.3f, 0), p.Line(0.3f, 0, 0.6f, 0.8f), p.Line(0.6f, 0.8f, 0.9f, 0),
                 p.Line(0.9f, 0, 1.2f, 1)}),
            1.2f};
}

Glyph L(const Pen& p)
{
    return {p.Line(0, 0, 0, kCap), 0.0f};
}

} // namespace

float DrawWordmark(Canvas& canvas, float left, float baseline, float xHeight, const Colour& colour)
{
    const float half = xHeight * 0.12f;   // half the stroke width
    const float gap = xHeight * 0.26f;    // between letters
    float x = left + half;
    using Maker = Glyph (*)(const Pen&);
    const Maker letters[] = {F, R, A, M, E, W, E, L, L};
    for (Maker make : letters) {
        const Pen pen{x, baseline, xHeight, half};
        const Glyph glyph = make(pen);
        canvas.Fill(glyph.shape, colour);
        x += glyph.width * xHeight + 2 * half + gap;
    }
    return x - gap - half;
}

} // namespace skingen
