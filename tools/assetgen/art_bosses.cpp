// The bosses and their parts: mini boss 1 and its cannons, mini boss 2 with its two swivelling guns,
// the big boss station, the big saucer, and the end boss machine (dishes, guns, plates, heat pipes).
// Boss armour is dark red and gold with hot orange lights.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/art_common.h"
#include "tools/assetgen/art_parts.h"

namespace assetgen::art {

namespace {

// Boss palette: the dark red base and gold edge shared by every boss part in this file.
const Color Armour = Hex(0x8a2a32);
const Color Trim = Hex(0xffc24a);

// Maps x linearly from [a, b] onto [0, 1] and clamps outside it; for example Ramp(16, 12, 20) =
// 0.5 and Ramp(25, 12, 20) = 1.
double Ramp(double x, double a, double b) { return std::clamp((x - a) / (b - a), 0.0, 1.0); }

// An armoured disc of `segments` plates turned by `angle`, with a glowing core.
void ArmourDisc(cairo_t* cr, double r, int segments, double angle, double pulse) {
    // Draws the disc base, then the plates, their lights and the core on top; each Hull consumes
    // the path built just before it.
    Circle(cr, 0, 0, r);
    Hull(cr, Armour.Scaled(0.7), Trim, 2.0);
    // Each plate is a ring sector between radii 0.92r and 0.55r spanning 2*pi/segments, inset by
    // 0.06 and 0.08 radians at its ends to leave gaps; even plates are drawn whiter than odd ones.
    for (int i = 0; i < segments; ++i) {
        const double a = angle + i * 2 * kPi / segments;
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r * 0.92, a + 0.06, a + 2 * kPi / segments - 0.06);
        cairo_arc_negative(cr, 0, 0, r * 0.55, a + 2 * kPi / segments - 0.08, a + 0.08);
        cairo_close_path(cr);
        Hull(cr, Armour.Whiter(i % 2 ? 0.05 : 0.15), Trim.Scaled(0.8), 1.0);
        // The plate's light sits at its middle angle on radius 0.74r; odd plates brighten with
        // pulse and even plates with 1 - pulse, so neighbouring lights blink against each other.
        const double la = a + kPi / segments;
        Circle(cr, r * 0.74 * std::cos(la), r * 0.74 * std::sin(la), r * 0.045);
        Source(cr, pal::Orange.Whiter(0.3 + 0.5 * ((i % 2) ? pulse : 1 - pulse)));
        cairo_fill(cr);
    }
    Circle(cr, 0, 0, r * 0.48);
    Hull(cr, pal::Gunmetal, Trim, 1.5);
    Circle(cr, 0, 0, r * 0.3);
    // The core's outer red grows from 0.55 to 1.0 of full strength as pulse goes from 0 to 1.
    RadialFill(cr, -r * 0.05, -r * 0.08, r * 0.32, pal::White, pal::Red.Scaled(0.55 + 0.45 * pulse));
    SoftDot(cr, 0, 0, r * 0.12, pal::Amber.Whiter(0.6), 0.5);
}

void BossGunArt(Writer& out) {
    // Frame = angle in degrees, 0 right, 90 down. Bullets leave 40 px out.
    Sequence(out, "gfx/bossgun.png", 360, 72, 72, kHitCut, [](cairo_t* cr, int f, double) {
        cairo_save(cr);
        cairo_rotate(cr, f * kDeg);
        RoundRect(cr, 6, -4.5, 30, 9, 2);
        Hull(cr, pal::Steel.Scaled(0.85), Trim, 1.0);
        RoundRect(cr, 30, -5.5, 7, 11, 2);
        Hull(cr, pal::Gunmetal, pal::Orange, 1.0);
        // Restoring the rotation before the housing keeps the housing and its centre light
        // unturned in every frame.
        cairo_restore(cr);
        Circle(cr, 0, 0, 13);
        Hull(cr, Armour, Trim, 1.6);
        Circle(cr, 0, 0, 5);
        RadialFill(cr, -1, -1, 6, pal::Amber.Whiter(0.6), pal::Red);
    });
}

void MiniBoss1(Writer& out) {
    Sequence(out, "gfx/mbss1body.png", 32, 172, 172, kHitCut, [](cairo_t* cr, int, double t) {
        // Over the 32-frame cycle the disc turns by t*pi/4, which for 8 plates is exactly one
        // plate width, so the last frame leads back into the first; the pulse runs two full sine
        // periods per cycle.
        ArmourDisc(cr, 66, 8, t * kPi / 4, 0.5 + 0.5 * std::sin(t * 2 * kPi * 2));
        // The ring the cannons sit on (radius 73).
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 73, 0, 2 * kPi);
        cairo_set_line_width(cr, 6);
        Source(cr, pal::Gunmetal.Scaled(0.8));
        cairo_stroke(cr);
        for (int i = 0; i < 24; ++i) {
            // The 24 studs are pi/12 apart and move backwards by 2*pi/3 (eight stud spacings) per
            // cycle; every third stud is drawn amber.
            const double a = -t * 2 * kPi / 3 + i * kPi / 12;
            Circle(cr, 73 * std::cos(a), 73 * std::sin(a), 1.5);
            Source(cr, i % 3 == 0 ? pal::Amber.Whiter(0.4) : pal::Orange.Scaled(0.5));
            cairo_fill(cr);
        }
    });
}

// A swivelling gun: frame 0 faces left, 24 right; the barrel tip sits at (+/-88, barrelY).
void SwivelGun(cairo_t* cr, int f, double barrelY, bool hanging) {
    // The gun has 25 frames, 0 to 24, so both end facings are drawn: f = 0 gives dx = -1 (left), f
    // = 12 gives dx = 0 (straight at the viewer), f = 24 gives dx = +1 (right); depth = sin(turn)
    // peaks at f = 12.
    const double turn = f / 24.0 * kPi;  // 0 left, pi right
    const double dx = -std::cos(turn), depth = std::sin(turn);
    // Barrel, foreshortened as it turns through the front.
    const double tip = 88 * dx;
    // The barrel is drawn as a side view only while its tip is more than 10 px from the centre; at
    // f = 12 the tip is 0 and the muzzle is drawn as a glowing disc instead.
    if (std::fabs(tip) > 10) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, barrelY);
        // The barrel stops 6 px short of the tip so the 8-px muzzle block, which ends exactly at
        // the tip on either side, covers its end.
        cairo_line_to(cr, tip - (dx > 0 ? 6 : -6), barrelY);
        cairo_set_line_width(cr, 10);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        Source(cr, pal::Steel.Scaled(0.8));
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, barrelY - 2);
        cairo_line_to(cr, tip - (dx > 0 ? 6 : -6), barrelY - 2);
        cairo_set_line_width(cr, 2);
        Source(cr, pal::Steel.Whiter(0.5));
        cairo_stroke(cr);
        RoundRect(cr, std::min(tip, tip - (dx > 0 ? 8 : -8)), barrelY - 6, 8, 12, 2);
        Hull(cr, pal::Gunmetal, pal::Orange, 1.0);
    } else {
        Circle(cr, tip, barrelY, 6);
        RadialFill(cr, tip, barrelY, 6, pal::Amber.Whiter(0.5), pal::Red.Scaled(0.5));
    }
    // Housing: an ellipse whose lit side follows the gun's turn.
    const double hy = hanging ? barrelY + 16 : barrelY + 4;
    cairo_save(cr);
    cairo_translate(cr, 0, hy);
    // The circle is squashed vertically while the scale is in force, and the restore comes before
    // Hull so the edge line is not squashed too.
    cairo_scale(cr, 1.0, 0.55);
    Circle(cr, 0, 0, 36);
    cairo_restore(cr);
    Hull(cr, Armour.Whiter(0.1 * depth), Trim, 1.6);
    if (hanging) {
        cairo_rectangle(cr, -6, barrelY, 12, 16);
        Source(cr, pal::Gunmetal);
        cairo_fill(cr);
    }
    // The housing light moves 14 px toward the side the barrel faces.
    Circle(cr, 14 * dx, hy - 2, 4);
    RadialFill(cr, 14 * dx, hy - 3, 5, pal::White, pal::Orange);
}

void MiniBoss2(Writer& out) {
    // Body: a tall armoured hull; the top gun mounts at (0, +3), the bottom one at (0, +61).
    Sequence(out, "gfx/mb2body.png", 16, 150, 210, kHitCut, [](cairo_t* cr, int, double t) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -100);
        cairo_curve_to(cr, 50, -96, 70, -40, 64, 20);
        cairo_curve_to(cr, 60, 70, 40, 100, 0, 102);
        cairo_curve_to(cr, -40, 100, -60, 70, -64, 20);
        cairo_curve_to(cr, -70, -40, -50, -96, 0, -100);
        cairo_close_path(cr);
        Hull(cr, Armour.Scaled(0.8), Trim, 2.0);
        // Cockpit eye at the top and the two gun bays.
        cairo_save(cr);
        cairo_translate(cr, 0, -58);
        cairo_scale(cr, 1.0, 0.6);
        Circle(cr, 0, 0, 24);
        cairo_restore(cr);
        // The cockpit's outer red breathes between 0.1 and 0.7 of full strength once per cycle.
        RadialFill(cr, -6, -64, 26, pal::Amber.Whiter(0.5), pal::Red.Scaled(0.4 + 0.3 * std::sin(t * 2 * kPi)));
        // The two gun bays are centred on y = 3 and y = 61, the mount points named above.
        for (double y : {3.0, 61.0}) {
            RoundRect(cr, -44, y - 14, 88, 28, 10);
            Hull(cr, pal::Gunmetal.Scaled(0.7), Trim.Scaled(0.7), 1.2);
        }
        // Vents that glow in turn.
        for (int i = 0; i < 6; ++i) {
            const double y = -28 + i * 6.0;
            // Each vent's phase lags the one above it by 0.8 radians, so the glow travels
            // downward.
            const double k = 0.5 + 0.5 * std::sin(t * 2 * kPi - i * 0.8);
            cairo_rectangle(cr, -30, y, 60, 2.5);
            Source(cr, pal::Orange.Scaled(0.35 + 0.65 * k));
            cairo_fill(cr);
        }
        for (int side = -1; side <= 1; side += 2) {
            Circle(cr, side * 50.0, -20, 4);
            // With 16 frames, int(t*16) is the frame number: the left light is lit in frames where
            // f % 4 is 0 or 1, and the right light in the others, swapping every two frames.
            Source(cr, (int(t * 16) % 4 < 2) == (side < 0) ? pal::Red.Whiter(0.5) : pal::Red.Scaled(0.35));
            cairo_fill(cr);
        }
    });
    // The top gun's barrel is at y = -2 with its housing just below; the bottom gun hangs, so its
    // barrel is at y = -26 and its taller canvas holds the housing 16 px lower.
    Sequence(out, "gfx/mb2topgun.png", 25, 196, 44, kHitCut,
             [](cairo_t* cr, int f, double) { SwivelGun(cr, f, -2, false); });
    Sequence(out, "gfx/mb2bottomgun.png", 25, 196, 70, kHitCut, [](cairo_t* cr, int f, double) {
        cairo_translate(cr, 0, 0);
        SwivelGun(cr, f, -26, true);
    });
}

void BigBoss(Writer& out) {
    // A station 400 px across; its eight cannons sit on a ring of radius 172.
    Sequence(out, "gfx/bbss1body.png", 30, 400, 400, kHitCut, [](cairo_t* cr, int, double t) {
        const double pulse = 0.5 + 0.5 * std::sin(t * 2 * kPi);
        // Outer ring with eight cannon mounts.
        cairo_new_path(cr);
        // The outer ring is the band between radii 178 and 150; the inner circle is traced in the
        // opposite direction so the fill leaves the middle open.
        cairo_arc(cr, 0, 0, 178, 0, 2 * kPi);
        cairo_arc_negative(cr, 0, 0, 150, 2 * kPi, 0);
        cairo_close_path(cr);
        Hull(cr, Armour.Scaled(0.75), Trim, 2.0);
        for (int i = 0; i < 8; ++i) {
            // Mounts are pi/4 apart on radius 172; the spokes are turned a further pi/8 so each
            // falls between two mounts.
            const double a = i * kPi / 4;
            Circle(cr, 172 * std::cos(a), 172 * std::sin(a), 18);
            Hull(cr, pal::Gunmetal, Trim, 1.6);
            // Spokes to the core.
            cairo_save(cr);
            cairo_rotate(cr, a + kPi / 8);
            RoundRect(cr, 60, -7, 92, 14, 4);
            Hull(cr, pal::Gunmetal.Scaled(0.9), Trim.Scaled(0.7), 1.2);
            cairo_restore(cr);
        }
        // Running lights around the ring.
        for (int i = 0; i < 48; ++i) {
            const double a = i * kPi / 24;
            // lit is the fractional part of i/48 - t; adding 1.0 keeps the value non-negative
            // since t < 1. The light with lit = 0 (at i = 48t) is whitest and brightest, so the
            // bright spot runs around the ring; at t = 0 light 24 has lit = 0.5 and brightness 0.3
            // + 0.7*0.25 = 0.475.
            const double lit = std::fmod(i / 48.0 - t + 1.0, 1.0);
            Circle(cr, 164 * std::cos(a), 164 * std::sin(a), 2.2);
            Source(cr, pal::Amber.Mix(pal::White, 1 - lit).Scaled(0.3 + 0.7 * (1 - lit) * (1 - lit)));
            cairo_fill(cr);
        }
        // The turning core.
        ArmourDisc(cr, 96, 12, t * kPi / 6, pulse);
    });
}

void BigSaucer(Writer& out) {
    // Each elliptical part is built under a vertical scale that is restored before filling or
    // stroking, so line widths stay even.
    Sequence(out, "gfx/bsaucer.png", 16, 200, 84, kHitCut, [](cairo_t* cr, int, double t) {
        // Underside emitter.
        cairo_save(cr);
        cairo_translate(cr, 0, 14);
        cairo_scale(cr, 1.0, 0.45);
        Circle(cr, 0, 0, 34);
        cairo_restore(cr);
        Hull(cr, pal::Gunmetal, pal::Red, 1.4);
        cairo_save(cr);
        cairo_translate(cr, 0, 18);
        cairo_scale(cr, 1.0, 0.4);
        Circle(cr, 0, 0, 20);
        cairo_restore(cr);
        RadialFill(cr, 0, 18, 20, pal::White, pal::Red.Scaled(0.5 + 0.5 * std::sin(t * 2 * kPi)));
        // Disc.
        cairo_save(cr);
        cairo_scale(cr, 1.0, 0.28);
        Circle(cr, 0, 0, 98);
        cairo_restore(cr);
        Hull(cr, pal::Red.Scaled(0.55), Trim, 1.8);
        cairo_save(cr);
        cairo_scale(cr, 1.0, 0.2);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 80, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_line_width(cr, 1.2);
        Source(cr, Trim.Scaled(0.7));
        cairo_stroke(cr);
        // Dome.
        cairo_save(cr);
        cairo_translate(cr, 0, -10);
        cairo_scale(cr, 1.0, 0.75);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 40, kPi, 2 * kPi);
        cairo_close_path(cr);
        cairo_restore(cr);
        // The dome keeps its path through the fill so the following stroke can outline it.
        RadialFill(cr, -12, -36, 46, pal::Ice, pal::Violet.Scaled(0.5), true);
        cairo_set_line_width(cr, 1.4);
        Source(cr, pal::Ice);
        cairo_stroke(cr);
        // Rim lights chasing around the front.
        for (int i = 0; i < 16; ++i) {
            // Lights sit at angles from pi/32 to 31*pi/32, so x = -84*cos(a) runs from left to
            // right along the lower front of the rim; the brightest light is at i = 16t, moving
            // rightward as t grows.
            const double a = (i + 0.5) * kPi / 16;
            const double lit = std::fmod(i / 16.0 - t + 1.0, 1.0);
            Circle(cr, -84 * std::cos(a), 16 * std::sin(a) + 2, 2.6);
            Source(cr, pal::Amber.Mix(pal::White, 1 - lit).Scaled(0.35 + 0.65 * (1 - lit)));
            cairo_fill(cr);
        }
    });
}

// An end boss dish: a bowl opening down (top dish) or up (bottom dish), with a band of lights.
void Dish(cairo_t* cr, double t, double dir) {
    // dir flips every y coordinate, so one outline gives both the top dish (dir = 1) and the
    // bottom dish (dir = -1).
    cairo_new_path(cr);
    cairo_move_to(cr, -112, dir * 18);
    cairo_curve_to(cr, -104, -dir * 44, 104, -dir * 44, 112, dir * 18);
    cairo_curve_to(cr, 60, dir * 6, -60, dir * 6, -112, dir * 18);
    cairo_close_path(cr);
    Hull(cr, Armour.Scaled(0.8), Trim, 2.0);
    cairo_save(cr);
    cairo_translate(cr, 0, -dir * 30);
    cairo_scale(cr, 1.0, 0.5);
    Circle(cr, 0, 0, 34);
    cairo_restore(cr);
    Hull(cr, pal::Gunmetal, Trim, 1.4);
    for (int i = 0; i < 14; ++i) {
        // The 14 lights are 14 px apart from x = -91 to 91; their y works out to dir*(3 +
        // 6*(x/112)^2), which is 3 at the centre and about 7 at the ends, following the bowl's
        // curve.
        const double x = -91 + i * 14.0;
        const double lit = std::fmod(i / 14.0 - t + 1.0, 1.0);
        Circle(cr, x, dir * (7 - std::pow(std::fabs(x) / 112, 2) * -6) - dir * 4, 2.4);
        Source(cr, pal::Magenta.Mix(pal::White, 1 - lit).Scaled(0.35 + 0.65 * (1 - lit)));
        cairo_fill(cr);
    }
    // The emitter facing the black hole.
    cairo_save(cr);
    cairo_translate(cr, 0, dir * 8);
    cairo_scale(cr, 1.0, 0.3);
    Circle(cr, 0, 0, 22);
    cairo_restore(cr);
    RadialFill(cr, 0, dir * 8, 22, pal::White, pal::Violet.Scaled(0.6 + 0.4 * std::sin(t * 2 * kPi)));
}

// End boss gun: 0 closed; 1-11 opening; 12-37 open to the left (fires at 24); 38-60 open to the right
// (fires at 50). The barrel tip reaches (+/-88, barrelY).
void EndGun(cairo_t* cr, int f, double barrelY, double dir) {
    // ext is the barrel's reach as a fraction of 88 px, side is -1 for left and +1 for right, and
    // hatch is 0 when closed and 1 when open; frame 0 leaves all three at their closed values.
    double ext = 0, side = -1, hatch = 0;
    if (f >= 1 && f <= 11) {
        hatch = f / 11.0;
    } else if (f >= 12 && f <= 37) {
        hatch = 1;
        // For example, f = 16 gives ext = 0.35 + 0.65*0.5 = 0.675, a tip at -59.4; from f = 30 to
        // 37 the barrel pulls back to 0.3.
        ext = f <= 24 ? 0.35 + 0.65 * Ramp(f, 12, 20) : 1.0 - 0.7 * Ramp(f, 30, 37);
    } else if (f >= 38) {
        side = 1;
        // On the right-hand side the hatch closes over frames 57 to 60 and the barrel shrinks to
        // 0.1 of its reach by frame 60.
        hatch = f >= 57 ? 1.0 - Ramp(f, 57, 60) : 1.0;
        ext = f <= 50 ? 0.35 + 0.65 * Ramp(f, 38, 45) : 1.0 - 0.9 * Ramp(f, 53, 60);
    }
    const bool firing = f == 24 || f == 50;
    if (ext > 0) {
        const double tip = side * 88 * ext;
        // x0 and x1 order the centre and the tip, so the barrel rectangle has a non-negative width
        // on either side.
        const double x0 = std::min(0.0, tip), x1 = std::max(0.0, tip);
        RoundRect(cr, x0, barrelY - 5, x1 - x0, 10, 3);
        Hull(cr, pal::Steel.Scaled(0.85), pal::Orange, 1.2);
        RoundRect(cr, tip - (side > 0 ? 10 : 0), barrelY - 7, 10, 14, 3);
        Hull(cr, pal::Gunmetal, pal::Amber, 1.0);
        if (firing) SoftDot(cr, tip, barrelY, 9, pal::Amber.Whiter(0.6), 0.4);
    }
    // Housing with a hatch that slides open toward the firing side.
    cairo_new_path(cr);
    cairo_move_to(cr, -44, dir * 14);
    cairo_curve_to(cr, -40, -dir * 22, 40, -dir * 22, 44, dir * 14);
    cairo_close_path(cr);
    Hull(cr, Armour.Scaled(0.9), Trim, 1.8);
    // When fully open the hatch plate is 46 px wide and shifted 14 px toward the firing side, from
    // 60 px and centred when closed.
    RoundRect(cr, -30 + side * hatch * 14, barrelY - 6, 60 - hatch * 14, 12, 4);
    Hull(cr, pal::Gunmetal.Scaled(0.8), Trim.Scaled(0.8), 1.0);
    Circle(cr, 0, -dir * 8, 4);
    RadialFill(cr, 0, -dir * 8, 5, pal::White, (hatch > 0 ? pal::Red : pal::Orange.Scaled(0.5)));
    // The charge gauge along the housing runs through the whole cycle.
    RoundRect(cr, -30, -dir * 14 - 2, 60, 4, 2);
    Source(cr, pal::Gunmetal.Scaled(0.6));
    cairo_fill(cr);
    // The gauge fills from 2 px at frame 0 to 60 px at frame 60 while its colour moves from
    // magenta toward amber.
    RoundRect(cr, -30, -dir * 14 - 2, 2 + 58 * f / 60.0, 4, 2);
    Source(cr, pal::Magenta.Mix(pal::Amber, f / 60.0).Whiter(0.3));
    cairo_fill(cr);
}

void EndBoss(Writer& out) {
    // Both dishes ignore the frame number and use only t, with dir = 1 for the top and -1 for the
    // bottom.
    Sequence(out, "gfx/endbosstopdish.png", 8, 232, 96, kHitCut, [](cairo_t* cr, int, double t) { Dish(cr, t, 1); });
    Sequence(out, "gfx/endbossbottomdish.png", 8, 232, 96, kHitCut,
             [](cairo_t* cr, int, double t) { Dish(cr, t, -1); });
    Sequence(out, "gfx/endbosstopgun.png", 61, 200, 60, kHitCut,
             [](cairo_t* cr, int f, double) { EndGun(cr, f, 6, 1); });
    Sequence(out, "gfx/endbossbottomgun.png", 61, 200, 60, kHitCut,
             [](cairo_t* cr, int f, double) { EndGun(cr, f, -8, -1); });
    // Plates: 0 folded, last frame unfolded into a fan of blades.
    for (int which = 0; which < 2; ++which) {
        const double dir = which == 0 ? 1 : -1;
        Sequence(out, which == 0 ? "gfx/endbosstopbhg.png" : "gfx/endbossbottombhg.png", 6, 180, 48, kHitCut,
                 [dir](cairo_t* cr, int f, double) {
                     // With 6 frames, open runs 0, 0.2, ... 1.0, so frame 0 is folded and frame 5
                     // fully open.
                     const double open = f / 5.0;
                     for (int i = 0; i < 7; ++i) {
                         // k runs -1 to 1 across the seven blades, so the outer blades swing up to
                         // 70 degrees each way and every blade grows from 14 to 32 px long as the
                         // fan opens; the edge colour moves from gold to magenta.
                         const double k = (i - 3) / 3.0;
                         cairo_save(cr);
                         cairo_translate(cr, 0, -dir * 14);
                         cairo_rotate(cr, dir * k * open * 70 * kDeg);
                         Poly(cr, {-8, 0, 8, 0, 5, dir * (14 + 18 * open), -5, dir * (14 + 18 * open)});
                         cairo_restore(cr);
                         Hull(cr, Armour.Whiter(0.1 + 0.05 * (i % 2)), pal::Magenta.Mix(Trim, 1 - open), 1.2);
                     }
                     Circle(cr, 0, -dir * 14, 8);
                     RadialFill(cr, 0, -dir * 14, 8, pal::White, pal::Magenta.Scaled(0.4 + 0.6 * open));
                 });
    }
    // Heat pipe (the left-hand one): folded against the machine at 0, swung out and glowing when open.
    Sequence(out, "gfx/endbosshp.png", 6, 56, 72, kHitCut, [](cairo_t* cr, int f, double) {
        const double open = f / 5.0;
        // The pipe turns from -60 degrees when folded to 0 when fully open.
        cairo_rotate(cr, (-60 + 60 * open) * kDeg);
        RoundRect(cr, -7, -30, 14, 60, 6);
        LinearFill(cr, -7, 0, 7, 0, pal::Gunmetal.Whiter(0.2), pal::Orange.Mix(pal::Red, 0.3).Scaled(0.4 + 0.6 * open));
        for (int i = 0; i < 7; ++i) {
            const double y = -24 + i * 8.0;
            RoundRect(cr, -11, y - 1.5, 22, 3, 1.5);
            // The fins take on more orange the further open the pipe is, and lower fins (larger i)
            // more than upper ones.
            Source(cr, pal::Steel.Mix(pal::Orange.Whiter(0.4), open * (0.3 + 0.1 * i)));
            cairo_fill(cr);
        }
        // The outline is rebuilt after the fins so the trim is drawn over them.
        RoundRect(cr, -7, -30, 14, 60, 6);
        cairo_set_line_width(cr, 1.2);
        Source(cr, Trim);
        cairo_stroke(cr);
    });
}

}  // namespace

// Each call writes its pictures through out, in this order.
void BossArt(Writer& out) {
    BossGunArt(out);
    MiniBoss1(out);
    MiniBoss2(out);
    BigBoss(out);
    BigSaucer(out);
    EndBoss(out);
}

}  // namespace assetgen::art
