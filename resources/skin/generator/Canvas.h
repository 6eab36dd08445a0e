#pragma once
// A small antialiased rasteriser for the skin's pictures: shapes are signed distance functions
// (negative inside), painted with a colour or a vertical gradient, composited with alpha.
#include <functional>
#include <string>
#include <vector>

namespace skingen {

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};
Colour Rgb(int r, int g, int b, float a = 1.0f);
Colour Mix(const Colour& from, const Colour& to, float t);
Colour WithAlpha(const Colour& colour, float alpha);

using Sdf = std::function<float(float x, float y)>;
// Paint at a point (for gradients); the colour's alpha multiplies the coverage.
using Paint = std::function<Colour(float x, float y)>;

Paint Solid(const Colour& colour);
Paint VerticalGradient(float top, float bottom, const Colour& from, const Colour& to);

// Shapes, in pixel coordinates (a pixel's centre is at +0.5).
Sdf RoundRect(float left, float top, float width, float height, float radius);
Sdf Circle(float cx, float cy, float radius);
Sdf Segment(float x0, float y0, float x1, float y1, float halfWidth);
Sdf Polygon(std::vector<std::pair<float, float>> points);
// Arc of a circle from angle a0 to a1 (radians, counter-clockwise from +x, y downwards).
Sdf Arc(float cx, float cy, float radius, float a0, float a1, float halfWidth);
Sdf Outline(Sdf shape, float halfWidth);   // a stroke along the shape's edge
Sdf Inset(Sdf shape, float amount);        // grows (negative) or shrinks (positive) a shape
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Rotate(Sdf shape, float cx, float cy, float radians);

class Canvas {
public:
    Canvas(int width, int height, const Colour& background);
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void Fill(const Sdf& shape, const Paint& paint);
    void Fill(const Sdf& shape, const Colour& colour) { Fill(shape, Solid(colour)); }
    // A soft shadow of the shape, blurred over `blur` pixels.
    void Shadow(const Sdf& shape, const Colour& colour, float blur);
    // Fills the whole canvas.
    void Clear(const Paint& paint);
    // Copies another canvas at (x, y) (straight copy, no blending).
    void Paste(const Canvas& other, int x, int y);
    Colour Pixel(int x, int y) const { return m_pixels[y * m_width + x]; }
    void SetPixel(int x, int y, const Colour& c) { m_pixels[y * m_width + x] = c; }

    // Writes the picture; false when it could not be written. BMP and GIF drop the alpha
    // channel (GIF keeps a transparent colour for fully transparent pixels); PNG keeps it.
    bool SaveBmp(const std::string& path) const;
    bool SavePng(const std::string& path) const;
    bool SaveGif(const std::string& path) const;

private:
    void Blend(int x, int y, const Colour& colour, float coverage);

    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
};

} // namespace skingen
