/*
 * Provides the drawing toolkit the art files share: a Color type and palette, a Canvas that owns a
 * cairo ARGB32 image surface, helpers that build paths (Circle, RoundRect, Poly) and helpers that
 * fill or stroke the current path (Hull, RadialFill, LinearFill, GlowStroke, Text). Single and
 * Sequence drive a picture through Draw, which makes a canvas with its origin at the centre, calls
 * the frame drawer, and converts the surface with FromSurface into straight-alpha 0xAARRGGBB
 * pixels before Writer::Png stores them. Path builders only add to the current path; the fill
 * helpers consume it unless asked to keep it. Rng is a small seeded generator.
 */
#include "tools/assetgen/art_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace assetgen::art {

namespace {

// Clamps to [0, 1]; Scaled uses it so a brightening factor above 1 cannot push a channel past
// full.
double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

// Multiplies red, green and blue by k, clamped to [0, 1], and leaves alpha unchanged; for example
// 0.5 scaled by 3 gives 1.
Color Color::Scaled(double k) const { return {Clamp01(R * k), Clamp01(G * k), Clamp01(B * k), A}; }

// Linear blend of all four channels: t = 0 gives this colour, t = 1 gives o, and t = 0.3 moves 30
// percent of the way toward o.
Color Color::Mix(const Color& o, double t) const {
    return {R + (o.R - R) * t, G + (o.G - G) * t, B + (o.B - B) * t, A + (o.A - A) * t};
}

// Splits 0xRRGGBB into channels in [0, 1]; for example Hex(0xff8000) gives R = 1, G = 128/255
// (about 0.502), B = 0, with alpha a.
Color Hex(std::uint32_t rgb, double a) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}

namespace pal {
const Color Cyan = Hex(0x2ee6ff);
const Color Ice = Hex(0xbff6ff);
const Color Magenta = Hex(0xff3cd2);
const Color Violet = Hex(0x9a5cff);
const Color Orange = Hex(0xff8a1e);
const Color Amber = Hex(0xffc53a);
const Color Red = Hex(0xff3a3a);
const Color Green = Hex(0x3dff7a);
const Color Lime = Hex(0xb6ff3a);
const Color Blue = Hex(0x3a7bff);
const Color Gold = Hex(0xffd76a);
const Color White = Hex(0xffffff);
const Color Steel = Hex(0x8fa6c8);
const Color Gunmetal = Hex(0x46526a);
const Color Night = Hex(0x070b1c);
}  // namespace pal

// The canvas owns both the surface and the context made on it; the destructor frees them, context
// first.
Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo: cannot make a canvas");
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Flushes cairo's pending drawing and converts the surface; pixels with alpha below alphaCut are
// dropped.
Rgba Canvas::Take(int alphaCut) const {
    cairo_surface_flush(surface_);
    return FromSurface(surface_, alphaCut);
}

// cairo stores each ARGB32 pixel as a native 32-bit word with premultiplied colour; rows are
// stride bytes apart, which can exceed 4*w, so each row is addressed separately.
Rgba FromSurface(cairo_surface_t* surface, int alphaCut) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Rgba out(w, h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const int a = int(p >> 24);
            // Fully transparent pixels and those below alphaCut are skipped and left as Rgba(w, h)
            // made them.
            if (a == 0 || a < alphaCut) continue;
            int r = int((p >> 16) & 255), g = int((p >> 8) & 255), b = int(p & 255);
            if (a < 255) {
                // Undoes premultiplication with rounding: a = 128 and r = 64 give (64*255 +
                // 64)/128 = 128; min keeps a value that rounds past full at 255.
                r = std::min(255, (r * 255 + a / 2) / a);
                g = std::min(255, (g * 255 + a / 2) / a);
                b = std::min(255, (b * 255 + a / 2) / a);
            }
            // A visible pixel with all-zero colour is raised to (1, 1, 1), so no kept pixel has
            // red, green and blue all zero.
            if (r == 0 && g == 0 && b == 0) r = g = b = 1;
            out.Pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
        }
    }
    return out;
}

// Flips left to right: output column x takes source column Width-1-x, so in a 3-wide picture
// columns 0 and 2 swap.
Rgba Mirrored(const Rgba& picture) {
    Rgba out(picture.Width, picture.Height);
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            out.Pixels[std::size_t(y) * std::size_t(picture.Width) + std::size_t(x)] =
                picture.Pixels[std::size_t(y) * std::size_t(picture.Width) + std::size_t(picture.Width - 1 - x)];
    return out;
}

void Source(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.R, c.G, c.B, c.A); }

void GlowStroke(cairo_t* cr, const Color& c, double width, double halo, bool keepPath) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The path is copied because every stroke consumes it; each pass re-appends the copy.
    cairo_path_t* path = cairo_copy_path(cr);
    const int steps = 4;
    // Four halo passes run from widest to narrowest: i = 4 gives width + 2*halo at alpha 0.032*A,
    // i = 1 gives width + 0.5*halo at 0.152*A; the solid line and a thinner whitened line go on
    // top.
    for (int i = steps; i >= 1; --i) {
        const double k = double(i) / steps;
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_set_line_width(cr, width + halo * k * 2.0);
        Source(cr, c.WithAlpha(c.A * 0.16 * (1.2 - k)));
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, width);
    Source(cr, c);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, std::max(0.6, width * 0.4));
    Source(cr, c.Whiter(0.6));
    cairo_stroke(cr);
    cairo_restore(cr);
    // The path is cleared after the restore and put back only if keepPath is set; the copy is then
    // freed.
    cairo_new_path(cr);
    if (keepPath) cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

void RadialFill(cairo_t* cr, double cx, double cy, double r, const Color& inner, const Color& outer, bool keepPath) {
    // The outer radius is held above zero so the gradient is always defined, even for a zero or
    // negative r.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(r, 0.01));
    cairo_pattern_add_color_stop_rgba(p, 0, inner.R, inner.G, inner.B, inner.A);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.R, outer.G, outer.B, outer.A);
    cairo_set_source(cr, p);
    if (keepPath)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void LinearFill(cairo_t* cr, double x0, double y0, double x1, double y1, const Color& a, const Color& b,
                bool keepPath) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.R, a.G, a.B, a.A);
    cairo_pattern_add_color_stop_rgba(p, 1, b.R, b.G, b.B, b.A);
    cairo_set_source(cr, p);
    if (keepPath)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Stops for, say, core = 0.5: full alpha at 0, 0.85 at 0.5, 0.3 at 0.725 and 0 at the rim; with
// core = 0 the middle stop falls at 0.45. The arc is added to whatever path is pending, so callers
// start it with no path left over.
void SoftDot(cairo_t* cr, double cx, double cy, double r, const Color& c, double core) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(r, 0.01));
    cairo_pattern_add_color_stop_rgba(p, 0, c.R, c.G, c.B, c.A);
    if (core > 0) cairo_pattern_add_color_stop_rgba(p, core, c.R, c.G, c.B, c.A * 0.85);
    cairo_pattern_add_color_stop_rgba(p, std::min(0.99, core + (1 - core) * 0.45), c.R, c.G, c.B, c.A * 0.3);
    cairo_pattern_add_color_stop_rgba(p, 1, c.R, c.G, c.B, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Hull(cairo_t* cr, const Color& base, const Color& edge, double edgeWidth) {
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    // The gradient runs from the bounding box's top-left corner toward its bottom edge at 35
    // percent of the width, lightening the upper left and darkening the lower right; every stop
    // keeps base's alpha.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x0 + (x1 - x0) * 0.35, y1);
    const Color hi = base.Whiter(0.45), lo = base.Scaled(0.35);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.R, hi.G, hi.B, base.A);
    cairo_pattern_add_color_stop_rgba(p, 0.45, base.R, base.G, base.B, base.A);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.R, lo.G, lo.B, base.A);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // The round join and edge width stay set on cr after return; the stroke consumes the path.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, edgeWidth);
    Source(cr, edge);
    cairo_stroke(cr);
}

// Starts a new sub-path, so several circles can be collected into one path and filled together.
void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The corner radius is limited to half the width and half the height; w = 8, h = 4, r = 3
    // draws with r = 2.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Poly(cairo_t* cr, std::initializer_list<double> xy) {
    bool first = true;
    // Reads the list as x, y pairs; the first pair moves to its point and the rest draw lines, a
    // trailing odd value is ignored, and the shape is always closed.
    for (auto it = xy.begin(); it != xy.end() && it + 1 != xy.end(); it += 2) {
        if (first)
            cairo_move_to(cr, it[0], it[1]);
        else
            cairo_line_to(cr, it[0], it[1]);
        first = false;
    }
    cairo_close_path(cr);
}

void Font(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The advance width, which the alignment in Text relies on, not the inked extent.
    return e.x_advance;
}

void Text(cairo_t* cr, const std::string& text, double x, double y, const Color& c, Align align, double glow) {
    const double w = TextWidth(cr, text);
    // y is the text baseline; Centre shifts left by half the advance and Right by all of it.
    if (align == Align::Centre) x -= w / 2;
    if (align == Align::Right) x -= w;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (glow > 0) {
        cairo_save(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Three strokes at 3, 2 and 1 times glow, each at 0.12 of c's alpha, stack into a halo
        // that is densest nearest the letters; stroke_preserve keeps the path for the fill.
        for (int i = 3; i >= 1; --i) {
            cairo_set_line_width(cr, glow * i);
            Source(cr, c.WithAlpha(c.A * 0.12));
            cairo_stroke_preserve(cr);
        }
        cairo_restore(cr);
    }
    Source(cr, c);
    cairo_fill(cr);
}

// The origin is moved to the canvas centre, so frame drawers work in coordinates centred on the
// picture.
Rgba Draw(int width, int height, int alphaCut, const FrameDraw& draw, int frame, double t) {
    Canvas canvas(width, height);
    cairo_translate(canvas.Cr(), width / 2.0, height / 2.0);
    draw(canvas.Cr(), frame, t);
    return canvas.Take(alphaCut);
}

// Unlike Draw, the origin stays at the top-left corner.
Rgba DrawTopLeft(int width, int height, int alphaCut, const std::function<void(cairo_t*)>& draw) {
    Canvas canvas(width, height);
    draw(canvas.Cr());
    return canvas.Take(alphaCut);
}

// Draws one picture, with Draw's default frame and time.
void Single(Writer& out, const std::string& path, int width, int height, int alphaCut, const FrameDraw& draw) {
    out.Png(path, Draw(width, height, alphaCut, draw));
}

// Swaps the last four characters (the ".png" extension) for a four-digit frame number:
// "gfx/bossgun.png" with frame 7 becomes "gfx/bossgun0007.png".
std::string FramePath(const std::string& path, int frame) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", frame);
    return path.substr(0, path.size() - 4) + digits + ".png";
}

// Frame f is drawn at t = f/frames, so t runs from 0 up to just below 1 and the frame after the
// last would match frame 0; with 32 frames, frame 8 has t = 0.25.
void Sequence(Writer& out, const std::string& path, int frames, int width, int height, int alphaCut,
              const FrameDraw& draw) {
    for (int f = 0; f < frames; ++f)
        out.Png(FramePath(path, f), Draw(width, height, alphaCut, draw, f, double(f) / frames));
}

// Three shift-and-xor steps (13 left, 17 right, 5 left) advance the 32-bit state; the new state is
// also the result.
std::uint32_t Rng::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Next() divided by 2^32 lies in [0, 1), so the result lies in [lo, hi).
double Rng::Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() / 4294967296.0); }

}  // namespace assetgen::art
