/*
 * Turns an icon name into filled shapes on a canvas. DrawIcon looks the name up in a table of
 * drawing functions that share one signature, then calls the match with the centre, box size and
 * colour. Those functions build their shapes from fractions of s around (cx, cy), so one
 * description serves the different sizes callers ask for. y grows downwards, so a negative offset
 * from cy lies above the centre. Nothing is kept between calls except the constant table.
 */
#include "Icons.h"
#include <algorithm>
#include <cmath>
#include <map>

namespace skingen {
namespace {

const float kPi = 3.14159265f;

// Half the line width, as Segment and Outline take it. The floor keeps small icons from fading: s
// = 22 gives 1.21, while s = 12 would give 0.66 and gets 0.9.
float Stroke(float s)
{
    return std::max(0.9f, s * 0.055f);
}

void Plus(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    const float h = s * 0.36f, w = Stroke(s) * 1.15f;
    // Joined into one shape and filled once, so the crossing is not composited twice when the
    // colour is translucent.
    c.Fill(Union(Segment(cx - h, cy, cx + h, cy, w), Segment(cx, cy - h, cx, cy + h, w)), k);
}

void Minus(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    c.Fill(Segment(cx - s * 0.36f, cy, cx + s * 0.36f, cy, Stroke(s) * 1.15f), k);
}

void Trash(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    const float w = Stroke(s);
    Sdf lid = Segment(cx - s * 0.40f, cy - s * 0.26f, cx + s * 0.40f, cy - s * 0.26f, w);
    Sdf handle = Outline(RoundRect(cx - s * 0.13f, cy - s * 0.40f, s * 0.26f, s * 0.14f, s * 0.05f), w * 0.9f);
    // The handle's lower edge lies on the lid's centre line, cy - 0.26s. Cutting everything from
    // there down leaves an open bow standing on the lid.
    handle = Subtract(handle, RoundRect(cx - s, cy - s * 0.26f, 2 * s, s, 0));
    Sdf body = Outline(RoundRect(cx - s * 0.29f, cy - s * 0.16f, s * 0.58f, s * 0.58f, s * 0.08f), w);
    // Trims the body's top stroke so that it stays clear of the lid: at s = 22 the lid ends at cy
    // - 4.51 and the body now starts at cy - 4.4 instead of cy - 4.73.
    body = Subtract(body, RoundRect(cx - s, cy - s, 2 * s, s * 0.80f, 0));
    Sdf lines = Union(Segment(cx - s * 0.10f, cy - s * 0.04f, cx - s * 0.10f, cy + s * 0.28f, w * 0.85f),
                      Segment(cx + s * 0.10f, cy - s * 0.04f, cx + s * 0.10f, cy + s * 0.28f, w * 0.85f));
    c.Fill(Union(Union(lid, handle), Union(body, lines)), k);
}

// Puts a triangle on the circle of radius r at the given angle, with its tip along the tangent
// towards growing angles, which is clockwise on screen. The base lies across the circle, 0.15s to
// each side.
void ArrowHead(Canvas& c, float cx, float cy, float r, float angle, float s, const Colour& k)
{
    const float px = cx + r * std::cos(angle), py = cy + r * std::sin(angle);
    const float tx = -std::sin(angle), ty = std::cos(angle);   // direction of growing angle
    const float nx = std::cos(angle), ny = std::sin(angle);
    const float len = s * 0.20f, half = s * 0.15f;
    c.Fill(Inset(Polygon({{px + tx * len, py + ty * len},
                          {px + nx * half - tx * s * 0.02f, py + ny * half - ty * s * 0.02f},
                          {px - nx * half - tx * s * 0.02f, py - ny * half - ty * s * 0.02f}}),
                 -s * 0.015f),
           k);
}

void Encode(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    const float r = s * 0.32f, w = Stroke(s) * 1.1f;
    // The second arc is the first turned by half a circle; each spans 0.70 pi.
    c.Fill(Union(Arc(cx, cy, r, kPi * 1.08f, kPi * 1.78f, w), Arc(cx, cy, r, kPi * 0.08f, kPi * 0.78f, w)), k);
    // The head sits 0.02 pi beyond the arc's end, about 0.02s along the circle at this radius.
    // ArrowHead pulls its base back by the same 0.02s, so base and arc meet. Change the two
    // together.
    ArrowHead(c, cx, cy, r, kPi * 1.80f, s, k);
    ArrowHead(c, cx, cy, r, kPi * 0.80f, s, k);
}

void Pause(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    // gap is half the space between the bars: they cover 0.12s to 0.29s on either side of cx.
    const float bw = s * 0.17f, bh = s * 0.56f, gap = s * 0.12f;
    c.Fill(Union(RoundRect(cx - gap - bw, cy - bh / 2, bw, bh, s * 0.04f), RoundRect(cx + gap, cy - bh / 2, bw, bh, s * 0.04f)), k);
}

void Stop(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    const float e = s * 0.48f;
    c.Fill(RoundRect(cx - e / 2, cy - e / 2, e, e, s * 0.07f), k);
}

void Play(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    // The triangle runs from cx - 0.17s to cx + 0.33s, which puts its centre of gravity almost
    // exactly on cx.
    const float h = s * 0.30f, x0 = cx - s * 0.17f;
    c.Fill(Inset(Polygon({{x0, cy - h}, {x0, cy + h}, {x0 + s * 0.50f, cy}}), -s * 0.03f), k);
}

void Scissors(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    const float w = Stroke(s);
    const float rr = s * 0.12f, ry = cy + s * 0.24f, rx = s * 0.20f;
    Sdf rings = Union(Outline(Circle(cx - rx, ry, rr), w), Outline(Circle(cx + rx, ry, rr), w));
    // The offset (0.6, 0.8) times rr has length rr, so each blade starts on its ring's circle. The
    // blades then lean to opposite sides and cross just above cy.
    Sdf blades = Union(Segment(cx - rx + rr * 0.6f, ry - rr * 0.8f, cx + s * 0.22f, cy - s * 0.40f, w),
                       Segment(cx + rx - rr * 0.6f, ry - rr * 0.8f, cx - s * 0.22f, cy - s * 0.40f, w));
    c.Fill(Union(rings, blades), k);
}

void Log(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    const float w = std::max(0.8f, s * 0.07f);
    Sdf lines = Segment(cx - s * 0.36f, cy - s * 0.26f, cx + s * 0.36f, cy - s * 0.26f, w);
    lines = Union(lines, Segment(cx - s * 0.36f, cy, cx + s * 0.20f, cy, w));
    lines = Union(lines, Segment(cx - s * 0.36f, cy + s * 0.26f, cx + s * 0.30f, cy + s * 0.26f, w));
    c.Fill(lines, k);
}

void Camera(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    const float w = Stroke(s);
    Sdf body = RoundRect(cx - s * 0.42f, cy - s * 0.22f, s * 0.84f, s * 0.58f, s * 0.10f);
    Sdf bump = RoundRect(cx - s * 0.16f, cy - s * 0.34f, s * 0.32f, s * 0.20f, s * 0.05f);
    c.Fill(Outline(Union(body, bump), w), k);
    // The body runs from cy - 0.22s to cy + 0.36s, so cy + 0.07s is its middle.
    c.Fill(Outline(Circle(cx, cy + s * 0.07f, s * 0.15f), w), k);
    c.Fill(Circle(cx + s * 0.28f, cy - s * 0.10f, s * 0.04f), k);
}

void Folder(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    const float w = Stroke(s);
    const float x0 = cx - s * 0.42f, x1 = cx + s * 0.42f, y0 = cy - s * 0.30f, y1 = cy + s * 0.32f;
    const float tab = s * 0.12f;
    Sdf shape = Polygon({{x0, y0}, {x0 + s * 0.30f, y0}, {x0 + s * 0.38f, y0 + tab}, {x1, y0 + tab}, {x1, y1}, {x0, y1}});
    c.Fill(Outline(shape, w), k);
    c.Fill(Segment(x0, y0 + tab * 2.2f, x1, y0 + tab * 2.2f, w * 0.9f), k);
}

void Previous(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    const float h = s * 0.27f;
    c.Fill(RoundRect(cx - s * 0.30f, cy - h, s * 0.10f, 2 * h, s * 0.03f), k);
    c.Fill(Inset(Polygon({{cx + s * 0.28f, cy - h}, {cx + s * 0.28f, cy + h}, {cx - s * 0.15f, cy}}), -s * 0.025f), k);
}

// The mirror image of Previous; change the fractions in both to keep the pair symmetric.
void Next(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    const float h = s * 0.27f;
    c.Fill(RoundRect(cx + s * 0.20f, cy - h, s * 0.10f, 2 * h, s * 0.03f), k);
    c.Fill(Inset(Polygon({{cx - s * 0.28f, cy - h}, {cx - s * 0.28f, cy + h}, {cx + s * 0.15f, cy}}), -s * 0.025f), k);
}

void Gear(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    Sdf gear = Circle(cx, cy, s * 0.28f);
    // Eight teeth at 45 degree steps. Each reaches in to 0.22s from the centre, inside the 0.28s
    // disc, so no gap opens at its foot. The hole is cut after the loop and shows whatever is
    // already on the canvas.
    for (int i = 0; i < 8; ++i)
        gear = Union(gear, Rotate(RoundRect(cx - s * 0.07f, cy - s * 0.42f, s * 0.14f, s * 0.2f, s * 0.03f), cx, cy, i * kPi / 4));
    c.Fill(Subtract(gear, Circle(cx, cy, s * 0.12f)), k);
}

void Sliders(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    const float w = Stroke(s) * 0.9f;
    // Offsets from the centre as fractions of s: rows move down, knobs move right.
    const float rows[] = {-0.28f, 0.0f, 0.28f};
    const float knobs[] = {0.15f, -0.18f, 0.05f};
    for (int i = 0; i < 3; ++i) {
        const float y = cy + rows[i] * s;
        c.Fill(Segment(cx - s * 0.40f, y, cx + s * 0.40f, y, w), k);
        c.Fill(Circle(cx + knobs[i] * s, y, s * 0.09f), k);
    }
}

void Check(Canvas& c, float cx, float cy, float s, const Colour& k)
{
    const float w = std::max(0.9f, s * 0.09f);
    // Both strokes share the corner point (cx - 0.08s, cy + 0.24s), so the tick has no break
    // there.
    c.Fill(Union(Segment(cx - s * 0.30f, cy + s * 0.02f, cx - s * 0.08f, cy + s * 0.24f, w),
                 Segment(cx - s * 0.08f, cy + s * 0.24f, cx + s * 0.32f, cy - s * 0.24f, w)),
           k);
}

using IconFn = void (*)(Canvas&, float, float, float, const Colour&);

} // namespace

bool DrawIcon(Canvas& canvas, const std::string& name, float cx, float cy, float s, const Colour& colour)
{
    // Built on the first call and reused. Names match exactly, including case, and a new icon
    // needs an entry here. "trim" and "scissors" lead to the same drawing.
    static const std::map<std::string, IconFn> icons = {
        {"add", Plus},       {"remove", Minus},   {"clear", Trash},     {"encode", Encode},
        {"pause", Pause},    {"stop", Stop},      {"trim", Scissors},   {"log", Log},
        {"play", Play},      {"snap", Camera},    {"folder", Folder},   {"previous", Previous},
        {"next", Next},      {"gear", Gear},      {"sliders", Sliders}, {"check", Check},
        {"scissors", Scissors},
    };
    const auto found = icons.find(name);
    if (found == icons.end())
        return false;
    found->second(canvas, cx, cy, s, colour);
    return true;
}

} // namespace skingen
