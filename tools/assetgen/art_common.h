// Drawing helpers shared by the art part of the generator: a cairo canvas that hands back straight
// alpha pictures, neon strokes with soft halos, gradient bodies, text, and frame loops that write
// single pictures and numbered frame sequences.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tools/assetgen/writer.h"

namespace assetgen::art {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

struct Color {
    double R = 1, G = 1, B = 1, A = 1;
    Color WithAlpha(double a) const { return {R, G, B, a}; }
    Color Scaled(double k) const;               // darker (k < 1) or lighter (k > 1), clamped
    Color Mix(const Color& o, double t) const;  // t = 0 gives this, 1 gives o
    Color Whiter(double t) const { return Mix({1, 1, 1, A}, t); }
};
// 0xRRGGBB.
Color Hex(std::uint32_t rgb, double a = 1.0);

// The palette of the look (see the README's Look section).
namespace pal {
extern const Color Cyan, Ice, Magenta, Violet, Orange, Amber, Red, Green, Lime, Blue, Gold, White, Steel, Gunmetal,
    Night;
}

// Alpha below this is cleared to 0 in sprites that collide, so faint halo pixels never count as hits.
constexpr int kHitCut = 40;

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() const { return cr_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The picture in straight alpha. Pixels whose alpha is below alphaCut become fully transparent;
    // visible pixels that would be exactly black become (1, 1, 1), since black is the mask colour.
    Rgba Take(int alphaCut = 0) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Unpremultiplies an ARGB32 cairo surface into a picture (same rules as Canvas::Take).
Rgba FromSurface(cairo_surface_t* surface, int alphaCut = 0);
// Flips a picture left to right.
Rgba Mirrored(const Rgba& picture);

void Source(cairo_t* cr, const Color& c);
// Strokes the current path with a soft halo (several widening strokes of falling alpha) and a bright
// core line; keeps the path when keepPath is set.
void GlowStroke(cairo_t* cr, const Color& c, double width, double halo, bool keepPath = false);
// Fills the current path with a radial gradient from `inner` at (cx, cy) to `outer` at radius r.
void RadialFill(cairo_t* cr, double cx, double cy, double r, const Color& inner, const Color& outer,
                bool keepPath = false);
// Fills the current path with a linear gradient from a at (x0, y0) to b at (x1, y1).
void LinearFill(cairo_t* cr, double x0, double y0, double x1, double y1, const Color& a, const Color& b,
                bool keepPath = false);
// A soft round light: colour c at the centre fading to nothing at radius r.
void SoftDot(cairo_t* cr, double cx, double cy, double r, const Color& c, double core = 0.0);
// A hull: fills the current path with a lit metal gradient of `base` (light from the top left), then
// outlines it with a thin neon edge of `edge`.
void Hull(cairo_t* cr, const Color& base, const Color& edge, double edgeWidth = 1.5);
void Circle(cairo_t* cr, double cx, double cy, double r);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A polygon path from x, y pairs.
void Poly(cairo_t* cr, std::initializer_list<double> xy);

enum class Align { Left, Centre, Right };
void Font(cairo_t* cr, double size, bool bold = true);
double TextWidth(cairo_t* cr, const std::string& text);
// Draws text with its baseline at y; glow > 0 adds a soft halo of the same colour.
void Text(cairo_t* cr, const std::string& text, double x, double y, const Color& c, Align align = Align::Left,
          double glow = 0.0);

// One frame of a drawing: cairo context (origin at the picture's centre unless said otherwise), frame
// number and its phase t = frame / frames (0 <= t < 1).
using FrameDraw = std::function<void(cairo_t* cr, int frame, double t)>;

// Draws one picture with the origin at its centre.
Rgba Draw(int width, int height, int alphaCut, const FrameDraw& draw, int frame = 0, double t = 0.0);
// Draws one picture with the origin at its top-left corner.
Rgba DrawTopLeft(int width, int height, int alphaCut, const std::function<void(cairo_t*)>& draw);
// Writes `path` (e.g. "gfx/foot.png") as one centred picture.
void Single(Writer& out, const std::string& path, int width, int height, int alphaCut, const FrameDraw& draw);
// Writes the sequence of `path` ("gfx/x.png" gives gfx/x0000.png ...), `frames` frames.
void Sequence(Writer& out, const std::string& path, int frames, int width, int height, int alphaCut,
              const FrameDraw& draw);
// The file name of frame n of a sequence.
std::string FramePath(const std::string& path, int frame);

// A deterministic pseudo-random source for texture detail (stars, rocks).
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    std::uint32_t Next();
    double Uniform(double lo = 0.0, double hi = 1.0);

private:
    std::uint32_t state_;
};

}  // namespace assetgen::art
