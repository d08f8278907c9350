// The common enemies. Each has its own shape and colour so it reads at a glance: saucers magenta,
// ground weapons olive and amber, the robo orange, living things pink and violet.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetgen/art_common.h"
#include "tools/assetgen/art_parts.h"

namespace assetgen::art {

namespace {

// A row of rim lights along an ellipse, one lit brightest and the rest fading behind it.
void RimLights(cairo_t* cr, double rx, double ry, double y, int n, double phase, const Color& c) {
    // Places n lamps on the lower half of an ellipse centred at (0, y). Angle (i + 0.5)π / n keeps
    // them off the ends (for n = 9, 10 to 170 degrees), -cos runs them left to right, and the
    // vertical radius is 0.6 ry.
    for (int i = 0; i < n; ++i) {
        const double a = (i + 0.5) * kPi / n;  // lower (front) half only
        // lit is how far lamp i trails phase, wrapped into [0, 1); the +2 keeps fmod's argument
        // positive. For n = 9 and phase 0.25, lamp 3 gives 0.083 (near white, near full
        // brightness), and lamp 2 gives 0.972 (c at about 0.47 brightness).
        const double lit = std::fmod(double(i) / n - phase + 2.0, 1.0);
        Circle(cr, -rx * std::cos(a), y + ry * std::sin(a) * 0.6, 1.8);
        Source(cr, c.Mix(pal::White, 1 - lit).Scaled(0.45 + 0.55 * (1 - lit)));
        cairo_fill(cr);
    }
}

// The body is a circle of radius w/2 - 1 squashed by h/w into an ellipse; the scale is restored
// before Hull so its gradient and edge stroke are not squashed. The dome is the upper half (π to
// 2π, negative y) of a circle of radius 0.22w, raised 0.18h and flattened to 0.8. It is filled
// with keepPath so the same outline is then stroked.
void Saucer(cairo_t* cr, double w, double h, const Color& body, const Color& dome, double phase) {
    cairo_save(cr);
    cairo_scale(cr, 1.0, h / w);
    Circle(cr, 0, 0, w / 2 - 1);
    cairo_restore(cr);
    Hull(cr, body, body.Whiter(0.5), 1.3);
    cairo_save(cr);
    cairo_translate(cr, 0, -h * 0.18);
    cairo_scale(cr, 1.0, 0.8);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, w * 0.22, kPi, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
    RadialFill(cr, -w * 0.06, -h * 0.4, w * 0.25, dome.Whiter(0.7), dome.Scaled(0.5), true);
    cairo_set_line_width(cr, 1.0);
    Source(cr, dome.Whiter(0.3));
    cairo_stroke(cr);
    // The rim lights sit just below the centre line. Passing a loop phase as phase moves the lit
    // lamp across the front once per loop.
    RimLights(cr, w * 0.4, h * 0.3, h * 0.02, 9, phase, pal::Amber);
}

// Everything is drawn between save, rotate(angle) and restore, so the caller's frame is left as it
// was.
void SawBlade(cairo_t* cr, double r, double angle) {
    cairo_save(cr);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    const int teeth = 12;
    // Each of the twelve teeth adds three points: the root at 0.78r, the tip at r 0.12 rad later,
    // and the back at 0.82r at 0.8 of the 30 degree pitch. The first line_to, with no current
    // point, acts as a move_to.
    for (int i = 0; i < teeth; ++i) {
        const double a = i * 2 * kPi / teeth;
        cairo_line_to(cr, r * 0.78 * std::cos(a), r * 0.78 * std::sin(a));
        cairo_line_to(cr, r * std::cos(a + 0.12), r * std::sin(a + 0.12));
        cairo_line_to(cr, r * 0.82 * std::cos(a + 2 * kPi / teeth * 0.8),
                      r * 0.82 * std::sin(a + 2 * kPi / teeth * 0.8));
    }
    cairo_close_path(cr);
    Hull(cr, pal::Steel.Whiter(0.3), pal::Ice, 1.0);
    // Three gunmetal arcs at 0.55r, 120 degrees apart, give the blade threefold symmetry.
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r * 0.55, i * 2 * kPi / 3, i * 2 * kPi / 3 + 1.2);
        cairo_set_line_width(cr, 1.4);
        Source(cr, pal::Gunmetal);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The outline alternates an inner valley at 0.55r, half a pitch before each spike, with the tip at
// r. The core disc of radius 0.5r is drawn inside the same rotation, and save/restore leaves the
// caller's frame as it was.
void SpikeBall(cairo_t* cr, double r, int spikes, double angle, const Color& c, const Color& core) {
    cairo_save(cr);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    for (int i = 0; i < spikes; ++i) {
        const double a = i * 2 * kPi / spikes, s = kPi / spikes;
        cairo_line_to(cr, r * 0.55 * std::cos(a - s), r * 0.55 * std::sin(a - s));
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    Hull(cr, c, c.Whiter(0.6), 1.0);
    Circle(cr, 0, 0, r * 0.5);
    RadialFill(cr, -r * 0.15, -r * 0.2, r * 0.55, core.Whiter(0.5), core.Scaled(0.4));
    cairo_restore(cr);
}

// Tank gun and cannon muzzle tips, by frame (the game fires from these points).
constexpr std::array<std::array<int, 2>, 36> kMuzzleTips = {{
    {44, 2},    {43, 0},    {41, -3},   {39, -6},   {36, -8},   {33, -10},  {30, -12},  {27, -13},  {24, -14},
    {21, -15},  {18, -16},  {15, -17},  {13, -18},  {10, -19},  {7, -20},   {5, -21},   {2, -22},   {0, -23},
    {-3, -21},  {-5, -20},  {-8, -18},  {-10, -17}, {-13, -17}, {-15, -16}, {-18, -15}, {-20, -14}, {-23, -13},
    {-26, -12}, {-29, -11}, {-32, -10}, {-35, -8},  {-38, -6},  {-41, -3},  {-43, 0},   {-44, 2},   {-45, 5},
}};

void TankArt(Writer& out) {
    // Body and tracks; the centre is the turret hub, the tracks reach down 46 px to the ground.
    Sequence(out, "gfx/tankwheels.png", 24, 96, 100, kHitCut, [](cairo_t* cr, int f, double t) {
        // Track belt.
        RoundRect(cr, -40, 26, 80, 20, 10);
        // The belt is drawn first so the wheels and hull overlap it.
        Hull(cr, pal::Gunmetal.Scaled(0.7), pal::Amber.Scaled(0.8), 1.2);
        // Treads moving along the belt.
        cairo_save(cr);
        // The belt outline is traced again and used as the clip, so treads running past the
        // rounded ends are cut off; save/restore removes the clip before the wheels.
        RoundRect(cr, -40, 26, 80, 20, 10);
        cairo_clip(cr);
        // Treads on a 7.5 px pitch shift by 2t pitches, so across the 24 frames they move 15 px,
        // exactly two pitches, and the last frame leads back into the first. The bottom row at -2
        // - x mirrors the top one and moves the other way. At t = 0, tread 0 sits at x -42 on top
        // and 40 below.
        for (int i = -1; i < 12; ++i) {
            const double x = -42 + (i + t * 2.0) * 7.5;
            cairo_rectangle(cr, x, 26, 2.4, 3);
            cairo_rectangle(cr, 82 - x - 84, 43, 2.4, 3);
            Source(cr, pal::Amber.Scaled(0.6));
            cairo_fill(cr);
        }
        cairo_restore(cr);
        // Wheels with turning spokes.
        for (int i = 0; i < 5; ++i) {
            const double x = -28 + i * 14.0;
            Circle(cr, x, 36, 6);
            RadialFill(cr, x - 1.5, 34.5, 7, pal::Steel.Whiter(0.2), pal::Gunmetal.Scaled(0.6));
            cairo_save(cr);
            cairo_translate(cr, x, 36);
            // The hub turns f·π/6, two full turns over the 24 frames. The three bars at 60 degree
            // steps look the same every 60 degrees, so the turn loops cleanly.
            cairo_rotate(cr, f * kPi / 12 * 2);
            for (int k = 0; k < 3; ++k) {
                cairo_rotate(cr, kPi / 3);
                cairo_rectangle(cr, -5, -0.8, 10, 1.6);
                Source(cr, pal::Gunmetal.Scaled(0.5));
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
        // Hull with sloped armour and a warning light.
        Poly(cr, {-44, 26, -34, 6, 34, 6, 44, 26});
        // The sloped hull spans y 6 to 26 and meets the top of the belt.
        Hull(cr, Hex(0x7c8a3a), pal::Lime.Scaled(0.8), 1.4);
        // The turret dome is the upper half of a circle at (0, 10) with radius 18. Flattened to
        // 0.6, its centre lands at y 6 on the hull's top edge and it rises 10.8 px.
        cairo_save(cr);
        cairo_scale(cr, 1.0, 0.6);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 10, 18, kPi, 2 * kPi);
        cairo_close_path(cr);
        cairo_restore(cr);
        Hull(cr, Hex(0x8d9c44), pal::Lime, 1.2);
        Circle(cr, 30, 12, 2.2);
        // (f / 4) % 2 lights the lamp for frames 4-7, 12-15 and 20-23 and dims it in the other
        // blocks of four.
        Source(cr, (f / 4) % 2 ? pal::Red.Whiter(0.4) : pal::Red.Scaled(0.4));
        cairo_fill(cr);
    });
    // The barrel turns over the upper half; its tip follows the game's muzzle table.
    Sequence(out, "gfx/tankgun.png", 36, 100, 60, kHitCut, [](cairo_t* cr, int f, double) {
        // Frame f picks its row of kMuzzleTips (36 rows for 36 frames). The barrel is laid along
        // atan2 to that point with length hypot, so its end lands on the tip. For example, frame 0
        // (44, 2) gives a barrel 44.05 long, tipped 2.6 degrees below the horizontal.
        const double tx = kMuzzleTips[std::size_t(f)][0], ty = kMuzzleTips[std::size_t(f)][1];
        const double len = std::hypot(tx, ty), a = std::atan2(ty, tx);
        cairo_save(cr);
        cairo_rotate(cr, a);
        // The barrel starts 4 px out; the hub drawn last covers its root.
        RoundRect(cr, 4, -3.4, len - 4, 6.8, 2);
        Hull(cr, pal::Steel, pal::Lime.Scaled(0.9), 1.0);
        // The muzzle cap covers the last 7 px of the barrel and is slightly wider than it.
        RoundRect(cr, len - 7, -3.6, 7, 7.2, 1.5);
        Hull(cr, pal::Gunmetal.Whiter(0.2), pal::Amber, 1.0);
        cairo_restore(cr);
        Circle(cr, 0, 0, 9);
        Hull(cr, Hex(0x8d9c44), pal::Lime, 1.2);
        Circle(cr, 0, 0, 3);
        Source(cr, pal::Amber.Whiter(0.3));
        cairo_fill(cr);
    });
    // The foot of the ground cannon and the rocket launcher: an armoured mount whose post reaches up
    // to the gun hub and the dome, 37 px above the foot's centre.
    Single(out, "gfx/foot.png", 56, 64, kHitCut, [](cairo_t* cr, int, double) {
        // Drawn back to front: the post, from y -30 to -4, comes first so the base trapezoid and
        // the collar overlap its foot. Then three amber wedges at x -12, 0 and 12 sit on the base.
        cairo_rectangle(cr, -6, -30, 12, 26);
        Hull(cr, pal::Steel.Scaled(0.7), pal::Amber.Scaled(0.8), 1.0);
        Poly(cr, {-26, 16, -18, -4, 18, -4, 26, 16});
        Hull(cr, pal::Gunmetal.Whiter(0.15), pal::Amber.Scaled(0.9), 1.4);
        cairo_rectangle(cr, -14, -10, 28, 7);
        Hull(cr, pal::Steel.Scaled(0.8), pal::Amber, 1.0);
        for (int i = -1; i <= 1; ++i) {
            Poly(cr, {i * 12.0 - 4, 14, i * 12.0, 3, i * 12.0 + 4, 14});
            Source(cr, pal::Amber.Scaled(0.75));
            cairo_fill(cr);
        }
    });
}

void LauncherArt(Writer& out) {
    // The dome opens like a clam: frame 0 closed, 1-12 the two halves swing apart.
    Sequence(out, "gfx/dome.png", 13, 64, 44, kHitCut, [](cairo_t* cr, int f, double) {
        // open runs from 0 (frame 0, closed) to 1 (frame 12).
        const double open = f / 12.0;
        // Silo ring.
        RoundRect(cr, -26, 8, 52, 12, 3);
        Hull(cr, pal::Gunmetal, pal::Amber.Scaled(0.8), 1.2);
        // The inner glow shows only once the dome is open. A circle at (0, 22) with radius 18,
        // flattened to 0.4, lands centred at y 8.8, 36 wide and 14.4 tall; its inner alpha climbs
        // from 0.3 to 1 with open.
        if (f > 0) {
            cairo_save(cr);
            cairo_scale(cr, 1.0, 0.4);
            Circle(cr, 0, 22, 18);
            cairo_restore(cr);
            RadialFill(cr, 0, 9, 16, pal::Orange.Whiter(0.2).WithAlpha(0.3 + 0.7 * open), Hex(0x301006));
        }
        // Each half is a quarter disc of radius 24 whose corner is the dome's centre (0, 9), drawn
        // in a frame moved to its outer hinge at (±24, 9). The left half spans π to 1.5π and the
        // right 1.5π to 2π. The halves turn in opposite senses, by up to 75 degrees, about their
        // hinges.
        for (int side = -1; side <= 1; side += 2) {
            cairo_save(cr);
            cairo_translate(cr, side * 24.0, 9);
            cairo_rotate(cr, side * open * 75 * kDeg);
            cairo_new_path(cr);
            cairo_arc(cr, -side * 24.0, 0, 24, side < 0 ? kPi : 1.5 * kPi, side < 0 ? 1.5 * kPi : 2 * kPi);
            cairo_line_to(cr, -side * 24.0, 0);
            cairo_close_path(cr);
            Hull(cr, Hex(0x8d9c44), pal::Lime, 1.3);
            cairo_restore(cr);
        }
        // The lamp is dim while closed (frame 0) and bright on every opening frame.
        Circle(cr, 0, 14, 2);
        Source(cr, f == 0 ? pal::Red.Scaled(0.5) : pal::Red.Whiter(0.5));
        cairo_fill(cr);
    });
    // The radar dish turning on its mast above the dome: seen face-on it is a full bowl, edge-on a
    // sliver with the feed horn sticking out sideways.
    Sequence(out, "gfx/radar.png", 24, 60, 84, kHitCut, [](cairo_t* cr, int, double t) {
        // a is the dish's turn. Its face is the circle scaled horizontally by |cos a|, floored at
        // 0.12, so edge-on it stays a 3.4 px sliver rather than vanishing.
        const double a = t * 2 * kPi;
        const double c = std::cos(a), s = std::sin(a);
        cairo_rectangle(cr, -2, -22, 4, 16);
        Source(cr, pal::Steel);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, 0, -24);
        cairo_scale(cr, std::max(0.12, std::fabs(c)), 1.0);
        Circle(cr, 0, 0, 14);
        cairo_restore(cr);
        // cos ≥ 0 is drawn as the face: a steel hull plus an inner bowl. Otherwise the dark back
        // is drawn with a dimmer edge and no bowl.
        if (c >= 0)
            Hull(cr, pal::Steel.Whiter(0.3), pal::Cyan, 1.2);
        else
            Hull(cr, pal::Gunmetal, pal::Cyan.Scaled(0.6), 1.2);
        if (c >= 0) {
            cairo_save(cr);
            cairo_translate(cr, 0, -24);
            cairo_scale(cr, std::max(0.12, std::fabs(c)), 1.0);
            Circle(cr, 0, 0, 8);
            cairo_restore(cr);
            Source(cr, pal::Gunmetal.Whiter(0.4));
            cairo_fill(cr);
        }
        // The feed horn on its arm.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -24);
        // The horn arm reaches 12 sin a sideways, so it is longest edge-on and zero face-on or
        // back-on.
        cairo_line_to(cr, 12 * s, -24);
        cairo_set_line_width(cr, 1.6);
        Source(cr, pal::Steel.Whiter(0.4));
        cairo_stroke(cr);
        Circle(cr, 12 * s, -24, 2.6);
        Source(cr, pal::Red.Whiter(0.3));
        cairo_fill(cr);
        // A lamp on the mast that brightens over each turn.
        Circle(cr, 0, -8, 2.2);
        // Brightness is 0.3 at frame 0 and rises to about 0.97 at frame 23 (t = 23/24).
        Source(cr, pal::Amber.Scaled(0.3 + 0.7 * t));
        cairo_fill(cr);
    });
}

void SaucerArt(Writer& out) {
    // A 64 by 26 saucer in a 66 by 34 picture; t is passed as the rim-light phase.
    Sequence(out, "gfx/saucer.png", 24, 66, 34, kHitCut,
             [](cairo_t* cr, int, double t) { Saucer(cr, 64, 26, pal::Magenta.Scaled(0.8), pal::Cyan, t); });
    Sequence(out, "gfx/saw.png", 24, 58, 58, kHitCut, [](cairo_t* cr, int, double t) {
        // A third of a turn per loop. With twelve teeth (30 degrees each) and threefold arcs, 120
        // degrees brings the blade back to its first pose, so the 24 frames loop.
        SawBlade(cr, 27, t * 2 * kPi / 3);
        Circle(cr, 0, 0, 11);
        Hull(cr, pal::Orange, pal::Amber.Whiter(0.4), 1.2);
        Circle(cr, 0, 0, 4.5);
        RadialFill(cr, -1, -1, 5, pal::White, pal::Red);
    });
    // The pooper: a blue saucer whose hatch opens underneath around frame 3 to drop its bomb.
    Sequence(out, "gfx/bluesaucer.png", 16, 76, 44, kHitCut, [](cairo_t* cr, int f, double t) {
        // The hatch follows half a sine over frames 1-5: 0, 0.71, 1, 0.71, 0, widest at frame 3.
        // It is 0 on every other frame, leaving a radius-1 dot before flattening.
        const double hatch = f >= 1 && f <= 5 ? std::sin((f - 1) / 4.0 * kPi) : 0.0;
        // The belly and hatch are drawn before the saucer so the saucer overlaps their top.
        cairo_save(cr);
        cairo_translate(cr, 0, 9);
        cairo_scale(cr, 1.0, 0.5);
        Circle(cr, 0, 0, 18);
        cairo_restore(cr);
        Hull(cr, pal::Blue.Scaled(0.6), pal::Cyan, 1.0);
        cairo_save(cr);
        cairo_translate(cr, 0, 14);
        cairo_scale(cr, 1.0, 0.45);
        Circle(cr, 0, 0, 8 * hatch + 1);
        cairo_restore(cr);
        RadialFill(cr, 0, 14, 9, pal::Amber.Whiter(0.5), pal::Orange.Scaled(0.6));
        // The saucer is shifted up 3 px and not restored, since it is the last thing drawn.
        cairo_translate(cr, 0, -3);
        Saucer(cr, 72, 28, pal::Blue.Scaled(0.9), pal::Ice, t);
    });
    Sequence(out, "gfx/mshrm.png", 20, 66, 52, kHitCut, [](cairo_t* cr, int, double t) {
        // glow rises and falls between 0 and 1 once per loop.
        const double glow = 0.5 + 0.5 * std::sin(t * 2 * kPi);
        // Stem with a pulsing glow.
        Poly(cr, {-8, 2, 8, 2, 6, 22, -6, 22});
        // The stem's gradient ends in a violet that whitens by up to 0.3 with the glow, and the
        // lime dot at its foot swells from radius 6 to 9.
        LinearFill(cr, 0, 2, 0, 22, pal::Ice, pal::Violet.Mix(pal::White, 0.3 * glow));
        SoftDot(cr, 0, 22, 6 + 3 * glow, pal::Lime.WithAlpha(0.9), 0.3);
        // Cap.
        cairo_new_path(cr);
        // Cap outline: a high Bézier dome from x -31 to 31, then a shallow curve back along the
        // underside.
        cairo_move_to(cr, -31, 4);
        cairo_curve_to(cr, -30, -22, 30, -22, 31, 4);
        cairo_curve_to(cr, 15, 0, -15, 0, -31, 4);
        cairo_close_path(cr);
        Hull(cr, pal::Red.Scaled(0.85), pal::Orange.Whiter(0.3), 1.3);
        // Each spot is {x, y, radius}. The i++ offsets each spot's shimmer by 1.3 rad, so they
        // pulse out of step.
        const double spots[][3] = {{-16, -6, 4.5}, {0, -12, 5}, {16, -6, 4.5}, {-7, -1, 3}, {8, -1, 3}};
        int i = 0;
        for (const auto& s : spots) {
            const double k = 0.5 + 0.5 * std::sin(t * 2 * kPi + i++ * 1.3);
            Circle(cr, s[0], s[1], s[2]);
            Source(cr, pal::White.Mix(pal::Amber, 0.5 * k));
            cairo_fill(cr);
        }
    });
}

void GroundHazards(Writer& out) {
    // Eight spikes turning π/4 per loop, one spike pitch, so the last frame leads back into the
    // first.
    Sequence(out, "gfx/spk.png", 8, 32, 32, kHitCut,
             [](cairo_t* cr, int, double t) { SpikeBall(cr, 13, 8, t * kPi / 4, pal::Steel, pal::Red); });
    // Mine: 0-11 the countdown once activated (a ring of twelve lamps fills and the core heats to
    // red), 12-13 the idle blink.
    Sequence(out, "gfx/mine.png", 14, 34, 34, kHitCut, [](cairo_t* cr, int f, double) {
        // Frames 12-13 switch the core to green and show only a blink, frame 12 bright and 13
        // dark. They then return before the countdown ring is drawn.
        SpikeBall(cr, 16, 6, 0.0, pal::Gunmetal.Whiter(0.2), f >= 12 ? pal::Green : pal::Red);
        if (f >= 12) {
            Circle(cr, 0, 0, 3.5);
            Source(cr, f == 12 ? pal::Lime.Whiter(0.6) : pal::Green.Scaled(0.35));
            cairo_fill(cr);
            return;
        }
        // heat grows from 0 at frame 0 to 1 at frame 11. Lamps start at the top and step 30
        // degrees; lamp i is lit when i ≤ f, so frame 0 shows one lamp and frame 11 all twelve.
        const double heat = f / 11.0;
        for (int i = 0; i < 12; ++i) {
            const double a = -kPi / 2 + i * kPi / 6;
            Circle(cr, 6 * std::cos(a), 6 * std::sin(a), 1.1);
            // Lit lamps all share one tint, moved from amber toward red by heat, so the whole ring
            // reddens as the count advances.
            Source(cr, i <= f ? pal::Amber.Mix(pal::Red, heat).Whiter(0.3) : pal::Gunmetal.Scaled(0.5));
            cairo_fill(cr);
        }
        Circle(cr, 0, 0, 2.8);
        Source(cr, pal::Amber.Mix(pal::White, heat));
        cairo_fill(cr);
    });
    // Crusher block: heavy armour with hazard stripes crawling along it.
    Sequence(out, "gfx/crusher.png", 8, 64, 64, 0, [](cairo_t* cr, int, double t) {
        RoundRect(cr, -31, -31, 62, 62, 5);
        Hull(cr, pal::Gunmetal, pal::Amber, 2.0);
        cairo_save(cr);
        // The band is clipped so the slanted stripes cannot spill onto the armour, then painted
        // dark as the stripes' background.
        cairo_rectangle(cr, -27, -9, 54, 18);
        cairo_clip(cr);
        Source(cr, Hex(0x151515));
        cairo_paint(cr);
        // Stripes on a 12 px pitch shift one pitch per loop, so frame 8 matches frame 0. i from -4
        // to 7 keeps the 54 px band covered at every t.
        for (int i = -4; i < 8; ++i) {
            const double x = -40 + (i + t) * 12.0;
            Poly(cr, {x, 9, x + 6, 9, x + 18, -9, x + 12, -9});
            Source(cr, pal::Amber);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        for (int i = 0; i < 4; ++i) {
            // i % 2 picks x ±22 and i / 2 picks y ±21, placing one rivet per corner.
            const double x = i % 2 ? 22 : -22, y = i / 2 ? 21 : -21;
            Circle(cr, x, y, 3);
            RadialFill(cr, x - 1, y - 1, 3.5, pal::White, pal::Steel.Scaled(0.6));
        }
    });
}

void FlyerArt(Writer& out) {
    // Hoops: a core sphere inside three tilted rings that turn.
    Sequence(out, "gfx/spherebody.png", 16, 60, 60, kHitCut, [](cairo_t* cr, int, double t) {
        // The rings are drawn fully over the sphere. Each is turned i·60 degrees plus 60 per loop
        // and flattened to between 0.3 and 0.55. The scale is restored before the stroke so the
        // 3.2 px line width is not flattened along with the path.
        Circle(cr, 0, 0, 13);
        RadialFill(cr, -4, -5, 16, pal::Ice, pal::Violet.Scaled(0.6));
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            cairo_rotate(cr, i * kPi / 3 + t * kPi / 3);
            cairo_scale(cr, 1.0, 0.3 + 0.25 * std::fabs(std::sin(t * 2 * kPi + i)));
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0, 26, 0, 2 * kPi);
            cairo_restore(cr);
            cairo_set_line_width(cr, 3.2);
            Source(cr, (i == 0 ? pal::Cyan : (i == 1 ? pal::Magenta : pal::Amber)).Whiter(0.2));
            cairo_stroke(cr);
        }
    });
    Sequence(out, "gfx/sphereparts.png", 8, 32, 32, kHitCut, [](cairo_t* cr, int, double t) {
        // A full turn per loop. The part is a 1.2π ring sector between radii 7 and 12, traced out
        // along the outer arc and back along the inner one.
        cairo_rotate(cr, t * 2 * kPi);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 12, 0, kPi * 1.2);
        cairo_arc_negative(cr, 0, 0, 7, kPi * 1.2, 0);
        cairo_close_path(cr);
        Hull(cr, pal::Violet, pal::Cyan, 1.2);
        SoftDot(cr, 0, 0, 4, pal::White.WithAlpha(0.9), 0.4);
    });
    // Pyramid: a four-sided pyramid turning about its vertical axis; light and grey-friendly.
    Sequence(out, "gfx/pyra.png", 16, 58, 50, kHitCut, [](cairo_t* cr, int, double t) {
        // Each face spans a quarter turn of a 26 px circle and is drawn only when the sine of its
        // middle angle is ≥ 0. At t = 0, faces 0 and 1 (middles 45 and 135 degrees) are drawn and
        // 2 and 3 skipped. The loop turns a quarter, one face pitch.
        const double apexY = -22, baseY = 18;
        struct Face {
            double x0, x1, depth, shade;
        };
        std::vector<Face> faces;
        for (int i = 0; i < 4; ++i) {
            const double a0 = t * kPi / 2 + i * kPi / 2, a1 = a0 + kPi / 2;
            const double z = std::sin((a0 + a1) / 2);
            if (z < 0) continue;  // only faces turned toward the viewer
            faces.push_back({26 * std::cos(a0), 26 * std::cos(a1), z, 0.45 + 0.55 * std::cos((a0 + a1) / 2 - 0.6)});
        }
        for (const Face& fc : faces) {
            // Base corners drop by 4 sin(acos(x/26)), so a corner in the middle sits 4 px lower
            // than one at either edge, bending the base line into half an ellipse. The clamp keeps
            // acos's argument in range.
            Poly(cr, {0, apexY, fc.x0, baseY + 4 * std::sin(std::acos(std::clamp(fc.x0 / 26, -1.0, 1.0))), fc.x1,
                      baseY + 4 * std::sin(std::acos(std::clamp(fc.x1 / 26, -1.0, 1.0)))});
            // Shade is the cosine of the face's middle angle against 0.6 rad. Floored at 0, it
            // scales brightness between 0.4 and 1.
            Source(cr, pal::Gold.Whiter(0.3).Scaled(0.4 + 0.6 * std::max(0.0, fc.shade)));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1.2);
            Source(cr, pal::Gold.Whiter(0.5));
            cairo_stroke(cr);
        }
        SoftDot(cr, 0, apexY + 4, 5, pal::White, 0.5);
    });
    Sequence(out, "gfx/jellyfish.png", 12, 44, 52, kHitCut, [](cairo_t* cr, int, double t) {
        // The bell is wider when flatter: width runs 14 to 20 while height runs 16 to 12.
        const double pulse = std::sin(t * 2 * kPi);
        const double bw = 17 + 3 * pulse, bh = 14 - 2 * pulse;
        // Tentacles come first so the bell covers their tops. Each steps six 4.6 px segments down
        // from y -4, draws 6 % toward the centre per step, and sways 3 px with a phase that shifts
        // by segment and by tentacle.
        for (int i = 0; i < 5; ++i) {
            const double x0 = -10 + i * 5.0;
            cairo_new_path(cr);
            cairo_move_to(cr, x0, -4);
            for (int s = 1; s <= 6; ++s) {
                const double y = -4 + s * 4.6;
                cairo_line_to(cr, x0 * (1 - s * 0.06) + 3 * std::sin(t * 2 * kPi + s * 0.9 + i), y);
            }
            cairo_set_line_width(cr, 2.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            Source(cr, pal::Magenta.Whiter(0.3).WithAlpha(0.85));
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, -bw, -2);
        // The bell's top curve uses control points 1.6 bh above, and a shallow curve closes the
        // underside. RadialFill keeps the path for the magenta outline.
        cairo_curve_to(cr, -bw, -4 - bh * 1.6, bw, -4 - bh * 1.6, bw, -2);
        cairo_curve_to(cr, bw * 0.5, 1, -bw * 0.5, 1, -bw, -2);
        cairo_close_path(cr);
        RadialFill(cr, -4, -12, bw + 4, pal::Ice.WithAlpha(0.95), pal::Violet.WithAlpha(0.85), true);
        cairo_set_line_width(cr, 1.2);
        Source(cr, pal::Magenta.Whiter(0.4));
        cairo_stroke(cr);
        SoftDot(cr, 0, -10, 5 + 2 * pulse, pal::White, 0.4);
    });
    // Ball (hunter): an armoured sphere with an eye that glows and sparks that circle it.
    Sequence(out, "gfx/hunter.png", 16, 42, 42, kHitCut, [](cairo_t* cr, int, double t) {
        // Three 0.7 rad arcs, 120 degrees apart, orbit just outside the 16 px shell, a full turn
        // per loop.
        Circle(cr, 0, 0, 16);
        Hull(cr, pal::Violet.Scaled(0.6), pal::Magenta, 1.4);
        for (int i = 0; i < 3; ++i) {
            const double a = t * 2 * kPi + i * 2 * kPi / 3;
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0, 18, a, a + 0.7);
            cairo_set_line_width(cr, 2.0);
            Source(cr, pal::Magenta.Whiter(0.5));
            cairo_stroke(cr);
        }
        Circle(cr, 0, 0, 7);
        // The eye's red swings between 0.2 and 1 brightness, and its dark pupil circles 1.5 px
        // from the centre once per loop.
        RadialFill(cr, 0, 0, 7, pal::White, pal::Red.Scaled(0.6 + 0.4 * std::sin(t * 2 * kPi)));
        Circle(cr, 1.5 * std::cos(t * 2 * kPi), 1.5 * std::sin(t * 2 * kPi), 2.4);
        Source(cr, Hex(0x200010));
        cairo_fill(cr);
    });
    // Death star: a five-pointed blade star that turns one point per 16 frames.
    Sequence(out, "gfx/star.png", 16, 50, 50, kHitCut, [](cairo_t* cr, int, double t) {
        // Turns 72 degrees per loop, one point pitch. The outline alternates radius-23 points and
        // radius-10 notches, starting at the top.
        cairo_rotate(cr, t * 2 * kPi / 5);
        cairo_new_path(cr);
        for (int i = 0; i < 10; ++i) {
            const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 10 : 23;
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
        }
        cairo_close_path(cr);
        Hull(cr, pal::Red.Scaled(0.8), pal::Amber, 1.4);
        Circle(cr, 0, 0, 6);
        RadialFill(cr, -1, -1, 7, pal::White, pal::Orange);
    });
    // Cube: a wire-edged cube turning about a tilted axis, a quarter turn per 24 frames.
    Sequence(out, "gfx/cube.png", 24, 44, 44, kHitCut, [](cairo_t* cr, int, double t) {
        // Corners come from the bits of i (bit 0 x, bit 1 y, bit 2 z, each ±1). They are turned
        // about the vertical axis by a, tilted 0.45 rad about the horizontal, and scaled to 11 px.
        // A quarter turn per loop matches the cube's symmetry; the π/8 offset keeps frame 0 off
        // square-on.
        const double a = t * kPi / 2 + kPi / 8, tilt = 0.45;
        double px[8], py[8], pz[8];
        for (int i = 0; i < 8; ++i) {
            const double x = i & 1 ? 1 : -1, y = i & 2 ? 1 : -1, z = i & 4 ? 1 : -1;
            const double x1 = x * std::cos(a) + z * std::sin(a), z1 = -x * std::sin(a) + z * std::cos(a);
            const double y1 = y * std::cos(tilt) - z1 * std::sin(tilt), z2 = y * std::sin(tilt) + z1 * std::cos(tilt);
            px[i] = x1 * 11;
            py[i] = y1 * 11;
            pz[i] = z2;
        }
        // Quads of corner indices in the same order as normals below: z -1, z +1, y -1, y +1, x
        // -1, x +1.
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        std::vector<std::pair<double, int>> order;
        for (int i = 0; i < 6; ++i)
            order.push_back({pz[faces[i][0]] + pz[faces[i][1]] + pz[faces[i][2]] + pz[faces[i][3]], i});
        // Painter's order: ascending sum of corner depths, so the face with the highest depth is
        // drawn last. Fills are opaque, so faces drawn earlier are covered where they overlap.
        std::sort(order.begin(), order.end());
        // Face normals turned like the corners, lit from the upper left front.
        const double normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
        for (auto [z, i] : order) {
            const double* n = normals[i];
            // Normals go through the same two turns as the corners, so the lighting follows the
            // cube. The light vector (-0.45, -0.55, 0.7) favours faces turned up, left and toward
            // positive depth; faces turned away drop to the 0.3 floor.
            const double x1 = n[0] * std::cos(a) + n[2] * std::sin(a), z1 = -n[0] * std::sin(a) + n[2] * std::cos(a);
            const double y1 = n[1] * std::cos(tilt) - z1 * std::sin(tilt),
                         z2 = n[1] * std::sin(tilt) + z1 * std::cos(tilt);
            const double light = std::max(0.0, -0.45 * x1 - 0.55 * y1 + 0.7 * z2);
            cairo_new_path(cr);
            for (int k = 0; k < 4; ++k) cairo_line_to(cr, px[faces[i][k]], py[faces[i][k]]);
            cairo_close_path(cr);
            Source(cr, pal::Cyan.Scaled(0.3 + 0.7 * light).WithAlpha(1.0));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1.6);
            Source(cr, pal::Cyan.Whiter(0.4));
            cairo_stroke(cr);
        }
    });
    // Rocket container: an armoured hub the eight rockets ride around.
    Sequence(out, "gfx/rcntnr.png", 12, 48, 48, kHitCut, [](cairo_t* cr, int, double t) {
        cairo_new_path(cr);
        // The octagon of radius 19 turns π/4 per loop, one side pitch. The four red lights at
        // radius 5 counter-turn by π, two of their 90 degree pitches, so both loop over the 12
        // frames.
        for (int i = 0; i < 8; ++i) {
            const double a = t * kPi / 4 + i * kPi / 4;
            cairo_line_to(cr, 19 * std::cos(a), 19 * std::sin(a));
        }
        cairo_close_path(cr);
        Hull(cr, pal::Gunmetal.Whiter(0.2), pal::Red, 1.4);
        Circle(cr, 0, 0, 10);
        Hull(cr, pal::Steel, pal::Amber, 1.0);
        for (int i = 0; i < 4; ++i) {
            const double a = -t * kPi + i * kPi / 2;
            Circle(cr, 5 * std::cos(a), 5 * std::sin(a), 1.8);
            Source(cr, pal::Red.Whiter(0.4));
            cairo_fill(cr);
        }
    });
    // Pod sucker: a hovering grabber with a pulsing intake ring and claws that flex.
    Sequence(out, "gfx/scollector.png", 24, 84, 66, kHitCut, [](cairo_t* cr, int, double t) { DrawPodSucker(cr, t); });
    // Cargo ship: a slow freighter with containers, blinking lights and a glowing engine.
    Sequence(out, "gfx/cargo.png", 17, 100, 50, kHitCut, [](cairo_t* cr, int f, double t) {
        // The engine glow at the stern (x -44) pulses twice per loop.
        SoftDot(cr, -44, 2, 8 + 2 * std::sin(t * 2 * kPi * 2), pal::Cyan.WithAlpha(0.9), 0.3);
        cairo_new_path(cr);
        cairo_move_to(cr, 46, 4);
        cairo_curve_to(cr, 44, -12, 30, -14, 20, -14);
        cairo_line_to(cr, -40, -12);
        cairo_line_to(cr, -44, -6);
        cairo_line_to(cr, -44, 12);
        cairo_line_to(cr, -36, 16);
        cairo_line_to(cr, 30, 16);
        cairo_close_path(cr);
        Hull(cr, pal::Steel.Scaled(0.85), pal::Ice, 1.3);
        // Four crates 13 px apart sit above the deck, each hull edged in a lighter shade of its
        // own colour.
        const Color crates[] = {pal::Orange, pal::Green, pal::Blue, pal::Amber};
        for (int i = 0; i < 4; ++i) {
            RoundRect(cr, -36 + i * 13.0, -22, 11, 12, 1.5);
            Hull(cr, crates[i].Scaled(0.8), crates[i].Whiter(0.4), 1.0);
        }
        cairo_save(cr);
        cairo_translate(cr, 32, -4);
        cairo_scale(cr, 1.0, 0.5);
        Circle(cr, 0, 0, 8);
        cairo_restore(cr);
        RadialFill(cr, 34, -6, 9, pal::Ice, pal::Blue.Scaled(0.5));
        // The white lamp steps one place per frame as f % 6.
        for (int i = 0; i < 6; ++i) {
            Circle(cr, -30 + i * 10.0, 6, 1.6);
            Source(cr, (i == f % 6) ? pal::White : pal::Amber.Scaled(0.55));
            cairo_fill(cr);
        }
        Circle(cr, -42, -10, 2.0);
        // The beacon is lit for two frames out of every four.
        Source(cr, f % 4 < 2 ? pal::Red.Whiter(0.5) : pal::Red.Scaled(0.4));
        cairo_fill(cr);
    });
}

}  // namespace

// Draws the two claws first (side -1 and 1 mirror every x), then the 80 by 36 body ellipse over
// their roots, the upper-half dome, the intake ellipse below and the rim lights with phase t. flex
// = sin(2πt) swings the claw tips by 2 to 3 px and the intake radius between 10 and 14, so t from
// 0 to 1 gives one flex cycle.
void DrawPodSucker(cairo_t* cr, double t) {
    const double flex = std::sin(t * 2 * kPi);
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, side * 10.0, 6);
        cairo_curve_to(cr, side * 22.0, 14, side * (20.0 + 3 * flex), 24, side * (12.0 + 2 * flex), 30);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Source(cr, pal::Green.Scaled(0.7));
        cairo_stroke(cr);
        Poly(cr, {side * (12.0 + 2 * flex), 30, side * (6.0 + 2 * flex), 31, side * (11.0 + 2 * flex), 25});
        Source(cr, pal::Lime);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.45);
    Circle(cr, 0, 0, 40);
    cairo_restore(cr);
    Hull(cr, Hex(0x3a6e35), pal::Lime, 1.4);
    cairo_save(cr);
    cairo_translate(cr, 0, -6);
    cairo_scale(cr, 1.0, 0.7);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 17, kPi, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
    RadialFill(cr, -4, -16, 18, pal::Magenta.Whiter(0.6), pal::Violet.Scaled(0.5));
    cairo_save(cr);
    cairo_translate(cr, 0, 10);
    cairo_scale(cr, 1.0, 0.35);
    Circle(cr, 0, 0, 12 + 2 * flex);
    cairo_restore(cr);
    RadialFill(cr, 0, 10, 12, pal::Lime.Whiter(0.5), pal::Green.Scaled(0.5));
    RimLights(cr, 34, 14, 0, 10, t, pal::Lime);
}

namespace {

// The robo: a four-legged walker with a gun turret; its walk, its turn to face the player, its spin.
void RoboBody(cairo_t* cr, double squash, double turretAngle, double glow) {
    // squash narrows only the body outline, restored before Hull so the edge stroke keeps its
    // width, and the barrel length, 16·squash. The barrel turns about (0, -6) by turretAngle, with
    // 0 pointing right. glow from 0 to 1 scales the eye's red from 0.5 to 1.
    cairo_save(cr);
    cairo_scale(cr, squash, 1.0);
    cairo_new_path(cr);
    cairo_move_to(cr, -20, -2);
    cairo_curve_to(cr, -20, -22, 20, -22, 20, -2);
    cairo_line_to(cr, 14, 6);
    cairo_line_to(cr, -14, 6);
    cairo_close_path(cr);
    cairo_restore(cr);
    Hull(cr, pal::Orange.Scaled(0.85), pal::Amber.Whiter(0.3), 1.4);
    cairo_save(cr);
    cairo_translate(cr, 0, -6);
    cairo_rotate(cr, turretAngle);
    cairo_rectangle(cr, 4, -2, 16 * squash, 4);
    Source(cr, pal::Steel);
    cairo_fill(cr);
    cairo_restore(cr);
    Circle(cr, 0, -7, 5);
    RadialFill(cr, -1, -8, 6, pal::White, pal::Red.Scaled(0.5 + 0.5 * glow));
}

// Every hip sits at y 2, under the body. Round caps and joins smooth the bend, and an amber dot
// marks the knee.
void RoboLeg(cairo_t* cr, double hipX, double kneeX, double kneeY, double footX, double footY) {
    cairo_new_path(cr);
    cairo_move_to(cr, hipX, 2);
    cairo_line_to(cr, kneeX, kneeY);
    cairo_line_to(cr, footX, footY);
    cairo_set_line_width(cr, 3.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Source(cr, pal::Steel.Scaled(0.9));
    cairo_stroke(cr);
    Circle(cr, kneeX, kneeY, 2.2);
    Source(cr, pal::Amber);
    cairo_fill(cr);
}

void RoboArt(Writer& out) {
    // Legs 0-1 are on the left and 2-3 on the right, with hips at ±8 and ±14 times 0.6. Phase
    // offsets 0, 1.5π, π and 2.5π set the legs a quarter cycle apart. A leg lifts up to 5 px only
    // while its sine is positive, and swings 7 px either way.
    Sequence(out, "gfx/spdr.png", 17, 88, 68, kHitCut, [](cairo_t* cr, int, double t) {
        for (int i = 0; i < 4; ++i) {
            const double phase = t * 2 * kPi + i * kPi / 2 + (i % 2) * kPi;
            const double side = i < 2 ? -1 : 1, base = side * (8 + (i % 2) * 6);
            const double lift = std::max(0.0, std::sin(phase)) * 5;
            const double stride = std::cos(phase) * 7;
            RoboLeg(cr, base * 0.6, base * 1.9, -6 - lift * 0.5, base * 2.1 + stride, 28 - lift);
        }
        RoboBody(cr, 1.0, 0.0, 0.5 + 0.5 * std::sin(t * 2 * kPi));
    });
    Sequence(out, "gfx/spdrturning.png", 17, 88, 68, kHitCut, [](cairo_t* cr, int f, double) {
        // With 17 frames divided by 16, k reaches exactly 1 on the last frame.
        const double k = f / 16.0;  // 0 walking side view, 1 braced to spin
        for (int i = 0; i < 4; ++i) {
            const double side = i < 2 ? -1 : 1, base = side * (8 + (i % 2) * 6);
            // Bracing spreads knees and feet out by up to 1.35, raises the knees 6 px and the feet
            // 3.
            const double spread = 1.0 + 0.35 * k;
            RoboLeg(cr, base * 0.6, base * 1.9 * spread, -6 - 6 * k, base * 2.1 * spread, 28 - 3 * k);
        }
        // The body narrows to 0.75 halfway and widens back. The turret swings from 0 to -π/2,
        // straight up, which is the angle the spinning sequence starts from.
        RoboBody(cr, 1.0 - 0.25 * std::sin(k * kPi), -k * kPi / 2, k);
    });
    Sequence(out, "gfx/spdrspinning.png", 16, 88, 68, kHitCut, [](cairo_t* cr, int, double t) {
        for (int i = 0; i < 4; ++i) {
            const double side = i < 2 ? -1 : 1, base = side * (8 + (i % 2) * 6);
            RoboLeg(cr, base * 0.6, base * 2.3, -12, base * 2.6, 25);
        }
        // Body width follows cos between 0.4 and 1.0. The turret starts at -π/2 and turns a full
        // circle per loop, while four sparks orbit on an ellipse 17 wide and 9 tall around y -7.
        RoboBody(cr, std::cos(t * 2 * kPi) * 0.3 + 0.7, -kPi / 2 + t * 2 * kPi, 1.0);
        for (int i = 0; i < 4; ++i) {
            const double a = t * 2 * kPi + i * kPi / 2;
            SoftDot(cr, 17 * std::cos(a), -7 + 9 * std::sin(a), 3.5, pal::Amber.Whiter(0.5), 0.4);
        }
    });
}

void LaserWallArt(Writer& out) {
    // One of the four bars is lit per frame, moving from top to bottom.
    Sequence(out, "gfx/lwllclsd.png", 4, 26, 44, kHitCut, [](cairo_t* cr, int f, double) {
        RoundRect(cr, -10, -20, 20, 40, 3);
        Hull(cr, pal::Gunmetal.Whiter(0.2), pal::Magenta, 1.4);
        for (int i = 0; i < 4; ++i) {
            cairo_rectangle(cr, -6, -15 + i * 8.0, 12, 3);
            Source(cr, i == f ? pal::Magenta.Whiter(0.6) : pal::Magenta.Scaled(0.4));
            cairo_fill(cr);
        }
    });
    for (int which = 0; which < 2; ++which) {
        // dir mirrors every y, so the bottom emitter is the top one flipped; it is captured by
        // value into each lambda.
        const double dir = which == 0 ? 1 : -1;  // the top emitter points down, the bottom one up
        Sequence(out, which == 0 ? "gfx/lwtop.png" : "gfx/lwbottom.png", 4, 32, 20, kHitCut,
                 [dir](cairo_t* cr, int, double t) {
                     Poly(cr, {-14, -dir * 8, 14, -dir * 8, 9, dir * 2, -9, dir * 2});
                     Hull(cr, pal::Gunmetal.Whiter(0.2), pal::Magenta, 1.3);
                     Poly(cr, {-5, dir * 2, 5, dir * 2, 2, dir * 7, -2, dir * 7});
                     Source(cr, pal::Steel);
                     cairo_fill(cr);
                     SoftDot(cr, 0, dir * 6, 4 + 1.5 * std::sin(t * 2 * kPi + 0.6), pal::Magenta.Whiter(0.5), 0.4);
                 });
    }
}

}  // namespace

// Runs each enemy group in turn; each group writes its own files through out.
void EnemyArt(Writer& out) {
    TankArt(out);
    LauncherArt(out);
    SaucerArt(out);
    GroundHazards(out);
    FlyerArt(out);
    RoboArt(out);
    LaserWallArt(out);
}

}  // namespace assetgen::art
