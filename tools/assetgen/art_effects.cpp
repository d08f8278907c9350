// Light effects: the explosion, the warp gate, the hole, the particle dot and explosion ring built
// into the game, and the end boss's glows.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/art_common.h"
#include "tools/assetgen/art_parts.h"

namespace assetgen::art {

namespace {

double Smooth(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

void Explosion(Writer& out) {
    // A fireball that flashes white, swells through yellow and orange to red, and leaves a fading
    // ring of smoke and a spray of sparks.
    const int frames = 16;
    Sequence(out, "gfx/explosion.png", frames, 96, 96, 0, [](cairo_t* cr, int, double t) {
        const double rise = std::min(1.0, t * 2.0);
        const double grow = 1 - (1 - rise) * (1 - rise);  // fast at first, like a blast
        const double fade = 1.0 - Smooth((t - 0.35) / 0.65);
        Rng rng(7);
        // Sparks flying out along fixed directions.
        for (int i = 0; i < 14; ++i) {
            const double a = rng.Uniform(0, 2 * kPi), speed = rng.Uniform(0.6, 1.0);
            const double d = 8 + 38 * speed * Smooth(t * 1.3);
            const double x = std::cos(a) * d, y = std::sin(a) * d;
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - std::cos(a) * 6 * speed, y - std::sin(a) * 6 * speed);
            cairo_set_line_width(cr, 1.8);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            Source(cr, pal::Amber.Whiter(0.4).WithAlpha(std::max(0.7, 1.0 - t)));
            cairo_stroke(cr);
        }
        // Lumpy fireball made of overlapping puffs.
        const Color hot = pal::White.Mix(pal::Amber, Smooth(t * 3));
        const Color mid = pal::Amber.Mix(pal::Orange, Smooth(t * 2)).Mix(pal::Red, Smooth(t * 1.4 - 0.4));
        for (int i = 0; i < 9; ++i) {
            const double a = rng.Uniform(0, 2 * kPi), d = rng.Uniform(0, 14) * grow;
            const double r = (10 + rng.Uniform(4, 12)) * (0.5 + grow * 0.75);
            SoftDot(cr, std::cos(a) * d, std::sin(a) * d, r, mid.WithAlpha(0.85 * fade + 0.08), 0.2);
        }
        SoftDot(cr, 0, 0, 30 * (0.5 + grow) * (1 - 0.6 * t), hot.WithAlpha(0.95 * fade + 0.05), 0.35);
        // Shock ring.
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 6 + 38 * Smooth(t * 1.4), 0, 2 * kPi);
        GlowStroke(cr, pal::Orange.Whiter(0.3).WithAlpha(0.7 * (1 - t) + 0.05), 1.5, 3);
    });
}

void Stargate(Writer& out) {
    // 249 frames: the gate opens over frames 0-98, holds, and closes over 150-248. It is drawn light so
    // that the game's red tint for the ship still shows.
    Sequence(out, "gfx/stargate.png", 249, 128, 128, 0, [](cairo_t* cr, int f, double) {
        double g = f < 99 ? f / 98.0 : (f < 150 ? 1.0 : (248 - f) / 98.0);
        g = 0.06 + 0.94 * (1 - (1 - g) * (1 - g));
        const double spin = f * 5.0 * kDeg;
        SoftDot(cr, 0, 0, 60 * g, pal::Ice.WithAlpha(0.55), 0.1);
        // Spiral arms turning inwards.
        for (int arm = 0; arm < 5; ++arm) {
            cairo_new_path(cr);
            for (int s = 0; s <= 24; ++s) {
                const double u = s / 24.0;
                const double a = spin + arm * 2 * kPi / 5 + u * 2.4;
                const double r = 56 * g * (1 - u * 0.85);
                if (s == 0)
                    cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
                else
                    cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
            }
            GlowStroke(cr, pal::Ice.Mix(pal::Violet, 0.25).WithAlpha(0.8), 1.6 + 1.6 * g, 3 * g);
        }
        // The gate's rim: a ring of segments turning the other way.
        for (int i = 0; i < 12; ++i) {
            const double a = -spin * 0.7 + i * kPi / 6;
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0, 55 * g, a, a + kPi / 9);
            GlowStroke(cr, pal::White.Mix(pal::Cyan, 0.2), 2.5 * g + 0.5, 3 * g);
        }
        SoftDot(cr, 0, 0, 16 * g + 4, pal::White, 0.4);
    });
}

void Hole(Writer& out) {
    // Drawn with alpha: a dark swirl with a bright violet rim, the warp gate's throat and the end
    // boss's black hole.
    Single(out, "gfx/hole.png", 128, 128, 0, [](cairo_t* cr, int, double) {
        SoftDot(cr, 0, 0, 63, pal::Violet.WithAlpha(0.8), 0.55);
        Circle(cr, 0, 0, 46);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 46);
        cairo_pattern_add_color_stop_rgba(p, 0.0, 0.02, 0.01, 0.05, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.7, 0.06, 0.02, 0.14, 1);
        cairo_pattern_add_color_stop_rgba(p, 1.0, 0.45, 0.2, 0.9, 1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        for (int arm = 0; arm < 6; ++arm) {
            cairo_new_path(cr);
            for (int s = 0; s <= 20; ++s) {
                const double u = s / 20.0, a = arm * kPi / 3 + u * 2.2, r = 46 * (1 - u * 0.8);
                if (s == 0)
                    cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
                else
                    cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
            }
            cairo_set_line_width(cr, 2.0);
            Source(cr, pal::Magenta.WithAlpha(0.35));
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 46, 0, 2 * kPi);
        GlowStroke(cr, pal::Violet.Whiter(0.4), 2.0, 4);
    });
}

void Lights(Writer& out) {
    out.BuiltinPng("quellar", "gfx/lp.png", Draw(256, 256, 0, [](cairo_t* cr, int, double) {
                       // White at the heart, a touch of blue toward the rim, so tints stay true.
                       SoftDot(cr, 0, 0, 127, Hex(0xe8f2ff), 0.08);
                       SoftDot(cr, 0, 0, 40, pal::White, 0.3);
                   }));
    out.BuiltinPng("quellar", "gfx/bw.png", Draw(256, 256, 0, [](cairo_t* cr, int, double) {
                       cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 80, 0, 0, 127);
                       cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0);
                       cairo_pattern_add_color_stop_rgba(p, 0.55, 0.85, 0.95, 1, 0.35);
                       cairo_pattern_add_color_stop_rgba(p, 0.8, 1, 1, 1, 1);
                       cairo_pattern_add_color_stop_rgba(p, 0.9, 0.8, 0.9, 1, 0.5);
                       cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0);
                       cairo_set_source(cr, p);
                       Circle(cr, 0, 0, 127);
                       cairo_fill(cr);
                       cairo_pattern_destroy(p);
                   }));
    Single(out, "gfx/ebbhglow.png", 128, 128, 0, [](cairo_t* cr, int, double) {
        SoftDot(cr, 0, 0, 63, pal::Magenta.Mix(pal::Violet, 0.5), 0.15);
        SoftDot(cr, 0, 0, 24, pal::Magenta.Whiter(0.5), 0.2);
    });
    Single(out, "gfx/ebbhwglow.png", 128, 128, 0, [](cairo_t* cr, int, double) {
        SoftDot(cr, 0, 0, 63, Hex(0xe6f0ff, 0.9), 0.25);
        SoftDot(cr, 0, 0, 20, pal::White, 0.4);
    });
    Single(out, "gfx/ebbhwdot.png", 32, 32, 0, [](cairo_t* cr, int, double) {
        SoftDot(cr, 0, 0, 15.5, Hex(0xdceaff), 0.5);
        SoftDot(cr, 0, 0, 5, pal::White, 0.5);
        for (int i = 0; i < 4; ++i) {
            cairo_rotate(cr, kPi / 4);
            cairo_rectangle(cr, -15, -0.7, 30, 1.4);
            Source(cr, pal::White.WithAlpha(i % 2 ? 0.5 : 0.9));
            cairo_fill(cr);
        }
    });
}

}  // namespace

void EffectArt(Writer& out) {
    Explosion(out);
    Stargate(out);
    Hole(out);
    Lights(out);
}

}  // namespace assetgen::art
