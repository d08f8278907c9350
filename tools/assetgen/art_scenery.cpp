// Scenery pictures (gfx/scene/), exactly the set the scene writer names in scene_images.h. Pieces the
// scenes tint per theme are drawn light and fairly neutral; tiling pieces repeat seamlessly left to
// right (their outlines are sums of whole-period waves over the picture's width).
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/art_common.h"
#include "tools/assetgen/art_parts.h"
#include "tools/assetgen/scene_images.h"

namespace assetgen::art {

namespace {

// A seamless outline over width w: a sum of sine waves with whole periods, 0 ... about +-1.
class Ridge {
public:
    // Wave i gets a whole-number period of firstPeriod + i(i+1)/2 + i. With firstPeriod 2 and six
    // waves that gives 2, 4, 7, 11, 16 and 22. Phases are seeded, so a given seed always yields
    // the same outline. Amplitudes fall by 0.6 per wave and are then scaled to sum to 1, which
    // keeps the result within ±1. For three waves, 1, 0.6 and 0.36 (total 1.96) become about 0.51,
    // 0.31 and 0.18.
    Ridge(std::uint32_t seed, int waves, double w, int firstPeriod = 1) : width_(w) {
        Rng rng(seed);
        double amp = 1.0;
        for (int i = 0; i < waves; ++i) {
            waves_.push_back({double(firstPeriod + i * (i + 1) / 2 + i), rng.Uniform(0, 2 * kPi), amp});
            amp *= 0.6;
        }
        double total = 0;
        for (const Wave& w2 : waves_) total += w2.Amp;
        for (Wave& w2 : waves_) w2.Amp /= total;
    }
    // Every period is a whole number of cycles over width_, so x = 0 and x = width_ give the same
    // value and the outline tiles.
    double operator()(double x) const {
        double v = 0;
        for (const Wave& w : waves_) v += w.Amp * std::sin(2 * kPi * w.Period * x / width_ + w.Phase);
        return v;
    }

private:
    struct Wave {
        double Period, Phase, Amp;
    };
    // Length of one tile in pixels, the span over which each wave completes its whole periods.
    double width_;
    std::vector<Wave> waves_;
};

// The blue channel is raised 3% and capped at 1, so v = 0.85 gives blue 0.8755.
void Grey(cairo_t* cr, double v, double a = 1.0) { cairo_set_source_rgba(cr, v, v, v * 1.03 > 1 ? 1 : v * 1.03, a); }

void Ground(cairo_t* cr, double w, double h) {
    // The surface line lies 4.5 to 11.5 px from the top (8 ± 3.5). Its shape is copied because the
    // fill below consumes the current path, and the copy is needed later as a clip.
    const Ridge surface(21, 5, w, 2);
    auto top = [&](double x) { return 8 + 3.5 * surface(x); };
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= int(w); x += 2) cairo_line_to(cr, x, top(x));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_path_t* shape = cairo_copy_path(cr);
    LinearFill(cr, 0, 0, 0, h, Hex(0xd8dde6), Hex(0x4a505c));
    // Strata and pebbles, wrapped so the tile has no seam.
    cairo_save(cr);
    cairo_append_path(cr, shape);
    cairo_clip(cr);
    for (int band = 0; band < 6; ++band) {
        // Band b centres near y = 24 + 17b (24 to 109) with a ±5 px wave of its own seed. Lower
        // bands are stroked thicker. The first cairo_line_to on an empty path acts as a move.
        const Ridge strata(40 + band, 3, w, 1);
        cairo_new_path(cr);
        for (int x = 0; x <= int(w); x += 4) cairo_line_to(cr, x, 24 + band * 17 + 5 * strata(x));
        cairo_set_line_width(cr, 1.5 + band * 0.3);
        Grey(cr, 0.25, 0.25);
        cairo_stroke(cr);
    }
    // Seed 77 fixes the pebbles. Each is drawn at x - w, x and x + w, so a pebble cut by one edge
    // reappears at the other. The ellipse is squashed to 0.6 height, then restored before the
    // fill, so the gradient is set in unscaled page coordinates.
    Rng rng(77);
    for (int i = 0; i < 45; ++i) {
        const double x = rng.Uniform(0, w), y = rng.Uniform(18, h), r = rng.Uniform(1.5, 6.5);
        for (double dx : {-w, 0.0, w}) {
            cairo_save(cr);
            cairo_translate(cr, x + dx, y);
            cairo_scale(cr, 1.0, 0.6);
            Circle(cr, 0, 0, r);
            cairo_restore(cr);
            RadialFill(cr, x + dx - r * 0.3, y - r * 0.3, r * 1.2, Hex(0xf0f2f6), Hex(0x707680));
        }
    }
    // Restoring removes the clip before the rim is drawn.
    cairo_restore(cr);
    // The lit rim along the surface.
    cairo_new_path(cr);
    // The rim follows the same surface line, 0.8 px lower.
    for (int x = 0; x <= int(w); x += 2) cairo_line_to(cr, x, top(x) + 0.8);
    cairo_set_line_width(cr, 2.2);
    Source(cr, pal::White);
    cairo_stroke(cr);
    cairo_path_destroy(shape);
}

void Stars(cairo_t* cr, double w, double h) {
    Rng rng(5);
    // Seed 5 fixes the star field. The draw order (size, boost, x, y, colour pick, alpha) is part
    // of that, so reordering the calls changes every star.
    for (int i = 0; i < 260; ++i) {
        // About 6% of stars are boosted 2.2 times, so radii run from 0.5 to about 3.5. Only
        // boosted stars can pass the r > 2.5 test below.
        const double r = rng.Uniform(0.5, 1.6) * (rng.Uniform() < 0.06 ? 2.2 : 1.0);
        // Margins of 3r keep both the glow and the spikes inside the picture.
        const double x = rng.Uniform(r * 3, w - r * 3), y = rng.Uniform(r * 3, h - r * 3);
        const double pick = rng.Uniform();
        // Colour shares: white 70%, ice 15%, amber 10%, magenta 5%.
        const Color c = pick < 0.7 ? pal::White : (pick < 0.85 ? pal::Ice : (pick < 0.95 ? pal::Amber : pal::Magenta));
        SoftDot(cr, x, y, r * 2.6, c.WithAlpha(rng.Uniform(0.5, 1.0)), 0.35);
        if (r > 2.5) {
            cairo_rectangle(cr, x - r * 3 + 0.5, y - 0.4, r * 6 - 1, 0.8);
            cairo_rectangle(cr, x - 0.4, y - r * 3 + 0.5, 0.8, r * 6 - 1);
            Source(cr, c.WithAlpha(0.5));
            cairo_fill(cr);
        }
    }
}

void Nebula(cairo_t* cr, double w, double h) {
    Rng rng(9);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // The centred space is squashed vertically by h / w × 1.3, so the round cloud fits a
    // wider-than-tall picture. For w 400 and h 200 that factor is 0.65.
    cairo_scale(cr, 1.0, h / w * 1.3);
    for (int i = 0; i < 70; ++i) {
        // Multiplying two uniforms pulls puffs toward the centre, up to 0.32w away. Radius shrinks
        // with distance: at d = 0.32w the factor is 0.2, so 30 to 90 becomes 6 to 18.
        const double a = rng.Uniform(0, 2 * kPi), d = rng.Uniform(0, 1) * rng.Uniform(0.3, 1.0) * w * 0.32;
        const double r = rng.Uniform(30, 90) * (1 - d / (w * 0.4));
        SoftDot(cr, d * std::cos(a), d * std::sin(a), r, pal::White.Mix(pal::Ice, rng.Uniform()).WithAlpha(0.12), 0.1);
    }
    cairo_restore(cr);
    // A second generator, drawn after the restore, scatters 40 unsquashed stars over the middle
    // half of each axis.
    Rng stars(10);
    for (int i = 0; i < 40; ++i)
        SoftDot(cr, stars.Uniform(w * 0.25, w * 0.75), stars.Uniform(h * 0.25, h * 0.75), stars.Uniform(1.5, 3),
                pal::White.WithAlpha(0.8), 0.3);
}

// Callers translate the origin to the planet's centre first. The drawing order is halo, base disc,
// surface detail and shading clipped to the disc, then the lit rim arc.
void PlanetBody(cairo_t* cr, double r, const Color& base, const std::function<void(cairo_t*)>& surface,
                const Color& rim) {
    SoftDot(cr, 0, 0, r * 1.16, rim.WithAlpha(0.5), 0.82);
    Circle(cr, 0, 0, r);
    Source(cr, base);
    cairo_fill(cr);
    cairo_save(cr);
    Circle(cr, 0, 0, r);
    cairo_clip(cr);
    surface(cr);
    // Night side shading: light from the upper left.
    cairo_pattern_t* p = cairo_pattern_create_radial(-r * 0.45, -r * 0.45, r * 0.2, -r * 0.2, -r * 0.2, r * 1.45);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.18);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 0.02, 0.02, 0.06, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.02, 0.06, 0.85);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    cairo_new_path(cr);
    // In cairo's y-down angles, 0.75π to 1.75π runs from lower left through left and top to upper
    // right. That is the disc's upper-left half.
    cairo_arc(cr, 0, 0, r - 1, kPi * 0.75, kPi * 1.75);
    cairo_set_line_width(cr, 2.0);
    Source(cr, rim.Whiter(0.5).WithAlpha(0.8));
    cairo_stroke(cr);
}

void Blobs(cairo_t* cr, std::uint32_t seed, int n, double r, double size, const Color& c) {
    Rng rng(seed);
    for (int i = 0; i < n; ++i) {
        // Centres fill the square ±r. Parts beyond the disc are cut by PlanetBody's clip.
        const double x = rng.Uniform(-r, r), y = rng.Uniform(-r, r), s = rng.Uniform(0.3, 1.0) * size;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.Uniform(0, kPi));
        // Each blob is rotated and flattened to 35 to 80% height. Restoring before the fill leaves
        // the source and fill unaffected by that transform.
        cairo_scale(cr, 1.0, rng.Uniform(0.35, 0.8));
        Circle(cr, 0, 0, s);
        cairo_restore(cr);
        Source(cr, c);
        cairo_fill(cr);
    }
}

void Craters(cairo_t* cr, std::uint32_t seed, int n, double r) {
    Rng rng(seed);
    for (int i = 0; i < n; ++i) {
        // Crater radii are 5 to 18% of r. The dark centre of each gradient is offset toward the
        // lower right.
        const double x = rng.Uniform(-r, r), y = rng.Uniform(-r, r), s = rng.Uniform(0.05, 0.18) * r;
        Circle(cr, x, y, s);
        RadialFill(cr, x + s * 0.3, y + s * 0.3, s, Hex(0x6a6e78), Hex(0xb8bcc6));
        cairo_new_path(cr);
        // 0.1π to 1.1π covers the lower half of the crater's rim, which gets the white highlight.
        cairo_arc(cr, x, y, s, kPi * 0.1, kPi * 1.1);
        cairo_set_line_width(cr, 1.0);
        Source(cr, pal::White.WithAlpha(0.5));
        cairo_stroke(cr);
    }
}

// A mountain range across the width, seamless, solid to the bottom edge, with haze at its foot.
void Range(cairo_t* cr, double w, double h, std::uint32_t seed, double peak, bool detail) {
    const Ridge ridge(seed, 6, w, 2);
    const Ridge fine(seed + 1, 5, w, 9);
    // Crest height = mean h × peak, plus a broad ridge of ±0.22h, plus fine detail of ±0.05h
    // starting at period 9. For h = 200 and peak 0.38 the crest stays between y 22 and 130.
    auto top = [&](double x) { return h * peak + h * 0.22 * ridge(x) + h * 0.05 * fine(x); };
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= int(w); x += 2) cairo_line_to(cr, x, top(x));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_path_t* shape = cairo_copy_path(cr);
    // The gradient begins 0.25h above the mean crest, so the highest peaks start at its light end.
    LinearFill(cr, 0, h * (peak - 0.25), 0, h, Hex(detail ? 0xc4cad6 : 0xdde2ea), Hex(detail ? 0x5a6070 : 0x9aa2b2));
    cairo_save(cr);
    cairo_append_path(cr, shape);
    cairo_clip(cr);
    // Lit slopes: facing left is lighter.
    for (int x = 0; x < int(w); x += 2) {
        // Each 2 px column is shaded by its slope. Where the crest drops to the right (slope > 0)
        // it gets white up to 0.4 alpha, and where it rises it gets dark up to 0.3. A 2 px drop
        // over 2 px (slope 1) gives white at 0.25, fading out over 0.3h below the crest.
        const double slope = (top(x + 2) - top(x)) / 2;
        const double y0 = top(x), depth = h * 0.3;
        cairo_rectangle(cr, x, y0, 2, depth);
        const Color shade = slope > 0 ? pal::White.WithAlpha(std::min(0.4, slope * 0.25))
                                      : Hex(0x202430).WithAlpha(std::min(0.3, -slope * 0.2));
        LinearFill(cr, 0, y0, 0, y0 + depth, shade, shade.WithAlpha(0.0));
    }
    // Only the near range gets the 60 seeded cracks, each starting 6 to 40 px below the crest.
    if (detail) {
        Rng rng(seed + 7);
        for (int i = 0; i < 60; ++i) {
            const double x = rng.Uniform(0, w), y0 = top(x) + rng.Uniform(6, 40);
            for (double dx : {-w, 0.0, w}) {
                cairo_new_path(cr);
                cairo_move_to(cr, x + dx, y0);
                cairo_line_to(cr, x + dx + rng.Uniform(-14, 14), y0 + rng.Uniform(12, 40));
                cairo_set_line_width(cr, 1.2);
                Grey(cr, 0.3, 0.35);
                cairo_stroke(cr);
            }
        }
    }
    // Haze: white rising from clear at 0.6h to 0.45 alpha at the bottom, still inside the clip.
    LinearFill(cr, 0, h * 0.6, 0, h, pal::White.WithAlpha(0.0), pal::White.WithAlpha(0.45));
    cairo_restore(cr);
    cairo_new_path(cr);
    for (int x = 0; x <= int(w); x += 2) cairo_line_to(cr, x, top(x) + 0.6);
    cairo_set_line_width(cr, 1.4);
    Source(cr, pal::White.WithAlpha(0.8));
    cairo_stroke(cr);
    cairo_path_destroy(shape);
}

void Rock(cairo_t* cr, double w, double h, std::uint32_t seed, const Color& light, const Color& dark, bool rimOnly) {
    Rng rng(seed);
    cairo_new_path(cr);
    // The outline has n + 1 points across w - 4. sin(uπ) is 0 at both ends, so the outline starts
    // and ends on the bottom edge. At u = 0.5 the top is at most 4 px from the picture's top. The
    // rim-only rock uses more points, a sharper exponent and a wider jitter (0.55 to 1) for a
    // rougher crest.
    const int n = rimOnly ? 30 : 14;
    cairo_move_to(cr, 2, h);
    for (int i = 0; i <= n; ++i) {
        const double u = double(i) / n;
        const double bump = std::pow(std::sin(u * kPi), rimOnly ? 0.6 : 0.35);
        cairo_line_to(cr, 2 + u * (w - 4), h - (h - 4) * bump * rng.Uniform(rimOnly ? 0.55 : 0.9, 1.0));
    }
    cairo_line_to(cr, w - 2, h);
    cairo_close_path(cr);
    // The foreground rock is a dark fill with a light outline. A 3 px dark strip then hides the
    // outline along the bottom edge. It returns without cracks.
    if (rimOnly) {
        Source(cr, dark);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        Source(cr, light.WithAlpha(0.8));
        cairo_stroke(cr);
        cairo_rectangle(cr, 0, h - 3, w, 3);
        Source(cr, dark);
        cairo_fill(cr);
        return;
    }
    LinearFill(cr, 0, 0, w * 0.4, h, light, dark, true);
    cairo_set_line_width(cr, 1.4);
    Source(cr, pal::White.WithAlpha(0.7));
    cairo_stroke(cr);
    // Crack positions come from the same generator after the outline's draws, so changing n moves
    // the cracks too.
    for (int i = 0; i < 5; ++i) {
        cairo_new_path(cr);
        const double x = rng.Uniform(w * 0.2, w * 0.8), y = rng.Uniform(h * 0.3, h * 0.8);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.Uniform(-12, 12), y + rng.Uniform(6, 16));
        cairo_set_line_width(cr, 1.2);
        Grey(cr, 0.3, 0.5);
        cairo_stroke(cr);
    }
}

void Crystal(cairo_t* cr, double w, double h) {
    // Each shard's x is a fraction of w, its length a fraction of h - 8, its angle in degrees and
    // its width in pixels.
    const struct {
        double x, len, angle, width;
    } shards[] = {
        {0.5, 0.95, 0, 18}, {0.32, 0.6, -18, 13}, {0.68, 0.7, 15, 14}, {0.2, 0.38, -32, 10}, {0.82, 0.42, 30, 10}};
    for (const auto& s : shards) {
        cairo_save(cr);
        cairo_translate(cr, s.x * w, h - 4);
        cairo_rotate(cr, s.angle * kDeg);
        const double len = s.len * (h - 8), hw = s.width / 2;
        // A five-sided blade rooted at (x × w, h - 4). Its shoulders sit hw × 1.6 below the tip,
        // so the central shard (hw 9) has a point 14.4 px long.
        Poly(cr, {-hw, 0, -hw, -len + hw * 1.6, 0, -len, hw, -len + hw * 1.6, hw, 0});
        LinearFill(cr, -hw, 0, hw, 0, Hex(0xeaf8ff), Hex(0x8ab8e0), true);
        GlowStroke(cr, pal::Ice, 1.2, 2);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -len);
        cairo_set_line_width(cr, 1.0);
        Source(cr, pal::White.WithAlpha(0.7));
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    SoftDot(cr, w / 2, h - 10, w * 0.45, pal::Ice.WithAlpha(0.4));
}

void Plant(cairo_t* cr, double w, double h) {
    const struct {
        double x, tipX, tipY;
    } stalks[] = {{0.5, 0.55, 0.06}, {0.45, 0.18, 0.28}, {0.55, 0.85, 0.22}, {0.48, 0.3, 0.55}, {0.52, 0.75, 0.5}};
    for (const auto& s : stalks) {
        cairo_new_path(cr);
        cairo_move_to(cr, s.x * w, h);
        // Each stalk rises from the bottom near mid-width and curves to end 10 px below (tipX × w,
        // tipY × h). A bulb 6 px in radius sits 2 px above that end.
        cairo_curve_to(cr, s.x * w, h * 0.6, s.tipX * w, s.tipY * h + h * 0.25, s.tipX * w, s.tipY * h + 10);
        cairo_set_line_width(cr, 4.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Source(cr, Hex(0xc8e8c0));
        // The same curve is stroked twice: a 4 px pale green body, then a 1.2 px white core.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.2);
        Source(cr, pal::White);
        cairo_stroke(cr);
        SoftDot(cr, s.tipX * w, s.tipY * h + 8, 12, pal::White.WithAlpha(0.5), 0.2);
        Circle(cr, s.tipX * w, s.tipY * h + 8, 6);
        RadialFill(cr, s.tipX * w - 2, s.tipY * h + 6, 7, pal::White, Hex(0xd0f0a0));
    }
    // side -1 and +1 give a pair of mirrored leaves at the stem's base.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2, h - 2);
        cairo_curve_to(cr, w / 2 + side * 20, h - 30, w / 2 + side * 45, h - 26, w / 2 + side * 55, h - 8);
        cairo_curve_to(cr, w / 2 + side * 35, h - 12, w / 2 + side * 20, h - 6, w / 2, h - 2);
        cairo_close_path(cr);
        LinearFill(cr, 0, h - 30, 0, h, Hex(0xd8f0d0), Hex(0x80a078));
    }
}

void Tower(cairo_t* cr, double w, double h) {
    const double top = 40, baseW = w * 0.8, topW = w * 0.3;
    // The legs taper evenly from topW at y = top to baseW at y = h. For w 100 and h 240, y 140
    // gives u 0.5 and a span of 55, so the legs sit at 22.5 and 77.5.
    auto xAt = [&](double y, double side) {
        const double u = (y - top) / (h - top);
        return w / 2 + side * (topW + (baseW - topW) * u) / 2;
    };
    // Girders: two legs and cross bracing.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, xAt(top, side), top);
        cairo_line_to(cr, xAt(h, side), h);
        cairo_set_line_width(cr, 4);
        Grey(cr, 0.85);
        cairo_stroke(cr);
    }
    // Nine equal bays between top and h, each with an X brace and a crossbar along its lower edge.
    for (int i = 0; i < 9; ++i) {
        const double y0 = top + i * (h - top) / 9, y1 = top + (i + 1) * (h - top) / 9;
        cairo_new_path(cr);
        cairo_move_to(cr, xAt(y0, -1), y0);
        cairo_line_to(cr, xAt(y1, 1), y1);
        cairo_move_to(cr, xAt(y0, 1), y0);
        cairo_line_to(cr, xAt(y1, -1), y1);
        cairo_move_to(cr, xAt(y1, -1), y1);
        cairo_line_to(cr, xAt(y1, 1), y1);
        cairo_set_line_width(cr, 1.6);
        Grey(cr, 0.7);
        cairo_stroke(cr);
    }
    // A cabin with lit windows and the antenna with its lamp.
    RoundRect(cr, w / 2 - 22, top + 40, 44, 26, 4);
    LinearFill(cr, 0, top + 40, 0, top + 66, Hex(0xe0e4ec), Hex(0x80889a));
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, w / 2 - 17 + i * 9.0, top + 48, 6, 8);
        Source(cr, pal::Amber.Whiter(0.4));
        cairo_fill(cr);
    }
    // The antenna runs from y 10 down to top + 2. Its red lamp is at y 10.
    cairo_rectangle(cr, w / 2 - 1.5, 10, 3, top - 8);
    Grey(cr, 0.9);
    cairo_fill(cr);
    SoftDot(cr, w / 2, 10, 9, pal::Red.Whiter(0.3), 0.3);
}

void Habitat(cairo_t* cr, double w, double h) {
    RoundRect(cr, 10, h - 36, w - 20, 34, 6);
    LinearFill(cr, 0, h - 36, 0, h, Hex(0xd8dce6), Hex(0x707888));
    cairo_save(cr);
    // The dome is a half circle of radius 0.36w, squashed to 0.85 height, resting on the top of
    // the base slab. Restoring before the fill keeps the gradient and stroke in unscaled
    // coordinates.
    cairo_translate(cr, w / 2, h - 34);
    cairo_scale(cr, 1.0, 0.85);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, w * 0.36, kPi, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
    RadialFill(cr, w / 2 - 30, h - 100, w * 0.4, pal::White, Hex(0x8aa0c0), true);
    cairo_set_line_width(cr, 1.6);
    Source(cr, pal::White);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h - 34);
        // Five spokes at π + (i+1)π/6, from 210° to 330° in 30° steps, fan across the upper side
        // from the dome's base centre.
        cairo_rotate(cr, kPi + (i + 1) * kPi / 6);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w * 0.36, 0);
        cairo_restore(cr);
        cairo_set_line_width(cr, 1.0);
        Grey(cr, 0.5, 0.5);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 9; ++i) {
        // Nine windows share the slab's inner width w - 44. Those with i % 3 == 1 (i = 1, 4, 7)
        // are cyan.
        cairo_rectangle(cr, 22 + i * (w - 44) / 9.0, h - 26, (w - 44) / 9.0 - 8, 10);
        Source(cr, i % 3 == 1 ? pal::Cyan.Whiter(0.5) : pal::Amber.Whiter(0.4));
        cairo_fill(cr);
    }
}

void Cloud(cairo_t* cr, double w, double h) {
    Rng rng(31);
    for (int i = 0; i < 40; ++i) {
        const double u = rng.Uniform(0.1, 0.9);
        const double x = u * w, y = h * 0.55 + rng.Uniform(-0.18, 0.12) * h;
        // Puffs are largest mid-width. At u = 0.5 the base radius is 0.32h, and at u = 0.1 it is
        // about 0.18h, each then scaled by 0.7 to 1.2.
        const double r = (0.12 + 0.2 * std::sin(u * kPi)) * h * rng.Uniform(0.7, 1.2);
        SoftDot(cr, x, y, r, pal::White.Mix(Hex(0xc8d2e0), rng.Uniform()).WithAlpha(0.22), 0.2);
    }
}

void Asteroid(cairo_t* cr, double w, double h) {
    Rng rng(12);
    cairo_new_path(cr);
    for (int i = 0; i < 14; ++i) {
        // 14 vertices lie on an ellipse inset 3 px from the edges, each at 78 to 100% of its
        // radius. The first cairo_line_to on the empty path acts as a move.
        const double a = i * 2 * kPi / 14, r = rng.Uniform(0.78, 1.0);
        cairo_line_to(cr, w / 2 + std::cos(a) * (w / 2 - 3) * r, h / 2 + std::sin(a) * (h / 2 - 3) * r);
    }
    cairo_close_path(cr);
    cairo_path_t* shape = cairo_copy_path(cr);
    RadialFill(cr, w * 0.35, h * 0.3, w * 0.75, Hex(0xe4e6ec), Hex(0x4a4e58));
    cairo_save(cr);
    cairo_append_path(cr, shape);
    cairo_clip(cr);
    // Craters are centred on the rock and clipped to its outline.
    cairo_translate(cr, w / 2, h / 2);
    Craters(cr, 13, 6, w * 0.35);
    cairo_restore(cr);
    cairo_path_destroy(shape);
}

}  // namespace

void SceneryArt(Writer& out) {
    using Painter = std::function<void(cairo_t*, double, double)>;
    // Each painter draws with the origin at the picture's top-left, given that picture's width and
    // height. Names listed here but absent from kSceneImages are never drawn.
    const std::map<std::string, Painter> painters = {
        {"grnd2.png", Ground},
        {"stars.png", Stars},
        {"nebula.png", Nebula},
        {"earth.png",
         [](cairo_t* cr, double w, double h) {
             cairo_translate(cr, w / 2, h / 2);
             const double r = w * 0.42;
             PlanetBody(
                 cr, r, Hex(0x2a64c8),
                 [r](cairo_t* c) {
                     Blobs(c, 3, 14, r, r * 0.35, Hex(0x4aa050));
                     Blobs(c, 4, 18, r, r * 0.25, pal::White.WithAlpha(0.55));
                 },
                 pal::Cyan);
         }},
        {"prplplanet.png",
         [](cairo_t* cr, double w, double h) {
             cairo_translate(cr, w / 2, h / 2);
             // This planet is smaller than the others (0.29w) so the ring, 0.46w in radius, still
             // fits.
             const double r = w * 0.29;
             cairo_rotate(cr, -18 * kDeg);
             // The ring is split in two halves. The back half (π to 2π, the upper half in cairo)
             // is drawn before the body and the front half after, so the planet hides the ring's
             // back. Restoring before the stroke keeps the 9 px width unsquashed.
             auto ring = [&](bool back) {
                 cairo_save(cr);
                 cairo_scale(cr, 1.0, 0.28);
                 cairo_new_path(cr);
                 cairo_arc(cr, 0, 0, w * 0.46, back ? kPi : 0, back ? 2 * kPi : kPi);
                 cairo_restore(cr);
                 cairo_set_line_width(cr, 9);
                 Source(cr, Hex(0xe0c8ff, 0.75));
                 cairo_stroke(cr);
             };
             ring(true);
             PlanetBody(
                 cr, r, Hex(0x8a4ad0),
                 [r](cairo_t* c) {
                     // 13 stripes r / 6.5 apart alternate light and dark. i % 2 is nonzero for odd
                     // negative i as well, so the pattern holds across zero.
                     for (int i = -6; i <= 6; ++i) {
                         cairo_rectangle(c, -r, i * r / 6.5, 2 * r, r / 14.0);
                         Source(c, (i % 2 ? Hex(0xc890ff) : Hex(0x5a2a9a)).WithAlpha(0.5));
                         cairo_fill(c);
                     }
                 },
                 pal::Magenta);
             ring(false);
         }},
        {"greenplanet.png",
         [](cairo_t* cr, double w, double h) {
             cairo_translate(cr, w / 2, h / 2);
             const double r = w * 0.42;
             PlanetBody(
                 cr, r, Hex(0x3aa050), [r](cairo_t* c) { Blobs(c, 8, 16, r, r * 0.3, Hex(0x9ad870, 0.6)); }, pal::Lime);
         }},
        {"moon.png",
         [](cairo_t* cr, double w, double h) {
             cairo_translate(cr, w / 2, h / 2);
             const double r = w * 0.44;
             PlanetBody(
                 cr, r, Hex(0xb8bcc6), [r](cairo_t* c) { Craters(c, 6, 14, r); }, pal::White);
         }},
        {"mountainsfar.png", [](cairo_t* cr, double w, double h) { Range(cr, w, h, 51, 0.38, false); }},
        {"mountainsnear.png", [](cairo_t* cr, double w, double h) { Range(cr, w, h, 61, 0.45, true); }},
        {"rock.png", [](cairo_t* cr, double w, double h) { Rock(cr, w, h, 4, Hex(0xe0e4ea), Hex(0x5a606c), false); }},
        {"crystal.png", Crystal},
        {"plant.png", Plant},
        {"tower.png", Tower},
        {"habitat.png", Habitat},
        {"cloud.png", Cloud},
        {"asteroid.png", Asteroid},
        {"fgrock.png", [](cairo_t* cr, double w, double h) { Rock(cr, w, h, 17, pal::Ice, Hex(0x161a26), true); }},
    };
    for (const SceneImage& image : kSceneImages) {
        const auto it = painters.find(image.Name);
        // Every entry in kSceneImages needs a painter. A missing one stops the run with an error
        // that names it.
        if (it == painters.end()) throw std::runtime_error(std::string("no drawing for scenery ") + image.Name);
        const Painter& paint = it->second;
        // The painter and the sizes are held by reference. The lambda runs inside DrawTopLeft
        // during this iteration.
        const double w = image.Width, h = image.Height;
        out.Png(std::string("gfx/scene/") + image.Name,
                DrawTopLeft(image.Width, image.Height, 0, [&](cairo_t* cr) { paint(cr, w, h); }));
    }
}

}  // namespace assetgen::art
