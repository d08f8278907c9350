// The player's side: the ship and its flames, shield, shots, beams and muzzle flashes, the pick-ups,
// the pods with their beacon, and the transporter that takes them home.
#include <cmath>

#include "tools/assetgen/art_common.h"
#include "tools/assetgen/art_parts.h"

namespace assetgen::art {

namespace {

// A shot: a bright head at the right end with a tapering tail to the left, pointing right.
void Bolt(cairo_t* cr, double len, double thick, const Color& c) {
    // head is the centre of the round cap, so the cap ends exactly at the right end: for len 24
    // and thick 7, head is 12 - 3.5 = 8.5, and the cap of radius 3.5 reaches x = 12.
    const double head = len / 2 - thick / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, -len / 2, 0);
    // The upper edge swells from the pointed tail at x = -len/2 to the top of the cap. The lower
    // edge on the curve back to the tail mirrors it.
    cairo_curve_to(cr, -len / 4, -thick * 0.45, head - thick * 0.3, -thick / 2, head, -thick / 2);
    // In cairo's y-down space, going from -π/2 to π/2 sweeps clockwise through angle 0. This
    // traces the right-hand half circle from the top of the cap to its bottom.
    cairo_arc(cr, head, 0, thick / 2, -kPi / 2, kPi / 2);
    cairo_curve_to(cr, head - thick * 0.3, thick / 2, -len / 4, thick * 0.45, -len / 2, 0);
    cairo_close_path(cr);
    // The gradient runs along the length, from a half-transparent tail to a whitened head.
    LinearFill(cr, -len / 2, 0, len / 2, 0, c.WithAlpha(0.5), c.Whiter(0.2), true);
    cairo_set_line_width(cr, 1.0);
    Source(cr, c.Whiter(0.3));
    cairo_stroke(cr);
    // A white highlight sits on the head, slightly smaller than the cap.
    SoftDot(cr, head, 0, thick * 0.45, pal::White, 0.4);
}

// A horizontal beam that the game stretches along x: a bright core in a coloured sheath.
void Beam(cairo_t* cr, double w, double h, const Color& c) {
    // The gradient runs across the thickness only, top to bottom, so stretching the picture along
    // x never distorts it.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -h / 2, 0, h / 2);
    // The stops are symmetric about 0.5: transparent at both edges, half alpha at a quarter in, a
    // whitened band, then pure white at the centre line.
    cairo_pattern_add_color_stop_rgba(p, 0.0, c.R, c.G, c.B, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.25, c.R, c.G, c.B, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0.42, c.Whiter(0.5).R, c.Whiter(0.5).G, c.Whiter(0.5).B, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.58, c.Whiter(0.5).R, c.Whiter(0.5).G, c.Whiter(0.5).B, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.75, c.R, c.G, c.B, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1.0, c.R, c.G, c.B, 0.0);
    cairo_set_source(cr, p);
    // The rectangle covers the whole w × h area centred on the origin, so the beam fills its
    // picture edge to edge.
    cairo_rectangle(cr, -w / 2, -h / 2, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A faint ripple so the stretched beam shimmers rather than looking like a flat bar.
    for (int i = 0; i < 8; ++i) {
        // Each dot sits at the centre of one of eight equal slices; for w = 64 that is x = -28,
        // -20, …, 28.
        const double x = -w / 2 + (i + 0.5) * w / 8;
        // sin(i·1.7) scatters the dots up and down by at most 0.12·h, which is ±1.92 px for h =
        // 16.
        SoftDot(cr, x, std::sin(i * 1.7) * h * 0.12, h * 0.28, c.Whiter(0.7).WithAlpha(0.35));
    }
}

// A flame pointing left with its root at the right edge.
void Flame(cairo_t* cr, double len, double thick, const Color& outer, const Color& inner, double wobble) {
    // Three layers are drawn from outer to inner, each 30% smaller: k is 1.0, 0.7 and 0.4. Later
    // layers cover the middle of earlier ones.
    for (int layer = 0; layer < 3; ++layer) {
        const double k = 1.0 - layer * 0.3;
        const double l = len * k, t = thick * k;
        // root is the same for every layer, so all layers share their base and shrink towards it.
        // For len 42, root is 19 and the tips fall at x = -23, -10.4 and 2.2.
        const double root = len / 2 - 2;
        cairo_new_path(cr);
        cairo_move_to(cr, root, -t / 2);
        // wobble bulges the upper side outward and the lower side inward (or the reverse when
        // negative). It also lifts the tip by wobble·0.3, which makes the flame asymmetric.
        cairo_curve_to(cr, root - l * 0.4, -t / 2 - wobble, root - l * 0.8, -t * 0.15, root - l, wobble * 0.3);
        cairo_curve_to(cr, root - l * 0.8, t * 0.15, root - l * 0.4, t / 2 + wobble, root, t / 2);
        cairo_close_path(cr);
        // The colours are the outer colour, then a blend towards the inner colour, then a core
        // close to white.
        const Color c = layer == 0 ? outer : (layer == 1 ? outer.Mix(inner, 0.6) : pal::White.Mix(inner, 0.2));
        // Each layer fades from transparent at its tip to 0.95 alpha at the root.
        LinearFill(cr, root - l, 0, root, 0, c.WithAlpha(0.0), c.WithAlpha(0.95));
    }
}

// A flame flicker, different for every frame number (0.3 to 1.0).
double Flicker(int frame) {
    // Twenty values, all between 0.3 and 1.0.
    const double table[] = {0.62, 0.95, 0.41, 0.83, 0.3,  0.74, 1.0,  0.52, 0.88, 0.36,
                            0.69, 0.47, 0.97, 0.58, 0.79, 0.33, 0.91, 0.44, 0.66, 0.85};
    // The table repeats every 20 frames, so frame 25 gives table[5] = 0.74.
    return table[frame % 20];
}

// Draws a star centred on the origin: a soft glow, rays, and a white core on top.
void Spark(cairo_t* cr, double r, const Color& c, int rays) {
    SoftDot(cr, 0, 0, r, c.WithAlpha(0.8), 0.1);
    for (int i = 0; i < rays; ++i) {
        // Odd rays are turned 0.2 rad from their even spacing and are shorter, so the star looks
        // irregular.
        const double a = i * 2 * kPi / rays + (i % 2) * 0.2;
        // For r = 23, even rays reach 23 px and odd rays 13.8 px.
        const double len = (i % 2 == 0) ? r : r * 0.6;
        cairo_new_path(cr);
        cairo_move_to(cr, std::cos(a) * len, std::sin(a) * len);
        // Each ray is a thin triangle from its tip to two base points at 0.15·r (3.45 px for r =
        // 23), ±0.25 rad either side of the ray.
        cairo_line_to(cr, std::cos(a + 0.25) * r * 0.15, std::sin(a + 0.25) * r * 0.15);
        cairo_line_to(cr, std::cos(a - 0.25) * r * 0.15, std::sin(a - 0.25) * r * 0.15);
        cairo_close_path(cr);
        Source(cr, c.Whiter(0.4));
        cairo_fill(cr);
    }
    SoftDot(cr, 0, 0, r * 0.35, pal::White, 0.4);
}

void ShipFrames(Writer& out) {
    // Seventeen frames with pitch (f - 8)·2.4 degrees, from -19.2 to +19.2. Frame 8 is level.
    for (int f = 0; f < 17; ++f) {
        const double pitch = (f - 8) * 2.4;
        const Rgba right = Draw(96, 64, kHitCut, [&](cairo_t* cr, int, double) { DrawPlayerShip(cr, pitch); });
        out.Png(FramePath("gfx/playershipright.png", f), right);
        // The left-facing frames are mirror images of the right-facing ones, so both sheets share
        // frame numbering.
        out.Png(FramePath("gfx/playershipleft.png", f), Mirrored(right));
    }
}

// The game puts a flame's centre 38 px behind the ship's centre, about where the nozzle is, so each
// flame starts at its picture's centre and reaches left from there.
void Flames(Writer& out) {
    // Each entry gives an output path, the flame's size, its wobble and its two colours.
    const struct {
        const char* path;
        double len, thick, wobble;
        Color outer, inner;
    } flames[] = {{"gfx/playershipboost1.png", 42, 14, 0.0, pal::Orange, pal::Amber},
                  {"gfx/playershipboost2.png", 66, 20, 1.5, pal::Blue, pal::Cyan},
                  {"gfx/playershipboost3.png", 58, 22, -1.5, pal::Violet, pal::Ice}};
    // The picture is 2·len + 8 wide and thick + 4 tall, leaving room for the flame to reach left
    // from the centre.
    for (const auto& f : flames)
        Single(out, f.path, int(2 * f.len + 8), int(f.thick + 4), 0, [&](cairo_t* cr, int, double) {
            // Flame puts its root at len/2 - 2. This shift moves the root to x = 2, just right of
            // the centre, and the tip to 2 - len. For len 42 that is -40, inside the 92 px wide
            // picture.
            cairo_translate(cr, -f.len / 2 + 4, 0);
            Flame(cr, f.len, f.thick, f.outer, f.inner, f.wobble);
        });
}

void Shots(Writer& out) {
    // Each canvas is 2 px larger than its bolt in length and a little taller, so the cap and its
    // outline fit.
    Single(out, "gfx/redbullet.png", 26, 10, kHitCut, [](cairo_t* cr, int, double) { Bolt(cr, 24, 7, pal::Red); });
    Single(out, "gfx/purplebullet.png", 22, 12, kHitCut,
           [](cairo_t* cr, int, double) { Bolt(cr, 20, 9, pal::Magenta); });
    Single(out, "gfx/bluebullet.png", 18, 10, kHitCut, [](cairo_t* cr, int, double) { Bolt(cr, 16, 7, pal::Blue); });
    // The plain bullet is an amber bolt with a white-to-orange ball drawn over its head at x = 5.
    Single(out, "gfx/bullet.png", 22, 14, kHitCut, [](cairo_t* cr, int, double) {
        Bolt(cr, 20, 10, pal::Amber);
        Circle(cr, 5, 0, 4.5);
        RadialFill(cr, 4, -1, 5, pal::White, pal::Orange);
    });
    // The common enemy shot: a pink ball of light whose rays turn and pulse over its 16 cells.
    Rgba strip(256, 7);
    for (int f = 0; f < 16; ++f) {
        const Rgba cell = Draw(16, 7, kHitCut, [&](cairo_t* cr, int, double) {
            // pulse runs one full sine cycle over the 16 cells, offset by 0.4 rad.
            const double pulse = 0.5 + 0.5 * std::sin(f * 2 * kPi / 16 + 0.4);
            cairo_save(cr);
            // The y-squash is applied before the rotation, so the turning rays stay inside a flat
            // ellipse that fits the 7 px height.
            cairo_scale(cr, 1.0, 0.55);
            // The four bars through the centre form eight spokes that repeat every π/4. Turning
            // π/16 per cell adds up to π over 16 cells, four whole repeats, so cell 16 would equal
            // cell 0 and the loop is seamless.
            cairo_rotate(cr, f * kPi / 16);
            for (int i = 0; i < 4; ++i) {
                // The rotations add up, so the bars end up π/4 apart.
                cairo_rotate(cr, kPi / 4);
                cairo_rectangle(cr, -7.5, -0.8, 15, 1.6);
                Source(cr, pal::Magenta.Whiter(0.3).WithAlpha(0.6 + 0.3 * pulse));
                cairo_fill(cr);
            }
            cairo_restore(cr);
            cairo_save(cr);
            // Widening x by 1.6 makes the core an ellipse that suits the flat cell.
            cairo_scale(cr, 1.6, 1.0);
            Circle(cr, 0, 0, 2.6 + pulse * 0.6);
            RadialFill(cr, 0, 0, 3.4, pal::White, pal::Magenta);
            cairo_restore(cr);
        });
        // Copies the cell into columns f·16 to f·16 + 15 of the strip. For f = 3, y = 2, x = 5 the
        // strip index is 2·256 + 53 = 565.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 16; ++x)
                strip.Pixels[std::size_t(y) * 256 + std::size_t(f * 16 + x)] =
                    cell.Pixels[std::size_t(y) * 16 + std::size_t(x)];
    }
    out.Png("gfx/photon.png", strip);
}

void Beams(Writer& out) {
    // Each canvas matches its beam's size, so the beam fills the picture.
    Single(out, "gfx/greenlaser.png", 64, 16, 0, [](cairo_t* cr, int, double) { Beam(cr, 64, 16, pal::Green); });
    Single(out, "gfx/purplelaser.png", 64, 16, 0, [](cairo_t* cr, int, double) { Beam(cr, 64, 16, pal::Violet); });
    Single(out, "gfx/redlaser.png", 64, 28, 0, [](cairo_t* cr, int, double) { Beam(cr, 64, 28, pal::Red); });
    // The laser wall beam, vertical and stretched in y by the game.
    Single(out, "gfx/lwbeam.png", 16, 32, 8, [](cairo_t* cr, int, double) {
        // A quarter turn makes the horizontal beam vertical. Beam(32, 16) then spans 16 wide by 32
        // tall, matching the 16 × 32 picture.
        cairo_rotate(cr, kPi / 2);
        Beam(cr, 32, 16, pal::Magenta);
    });
    // The transporter beam: a column of light from the emitter down to the platform.
    Single(out, "gfx/trnsprtrbm.png", 64, 372, 24, [](cairo_t* cr, int, double) {
        // The gradient runs across x only: transparent edges, a pale centre. The column can
        // therefore be stretched in y without changing its look.
        cairo_pattern_t* p = cairo_pattern_create_linear(-32, 0, 32, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.0, 0.2, 0.9, 1.0, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.2, 0.2, 0.9, 1.0, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0.8, 1.0, 1.0, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 0.8, 0.2, 0.9, 1.0, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1.0, 0.2, 0.9, 1.0, 0.0);
        cairo_set_source(cr, p);
        // The rectangle matches the 64 × 372 picture exactly, centred on the origin.
        cairo_rectangle(cr, -32, -186, 64, 372);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        for (int i = 0; i < 12; ++i) {
            // Twelve rings, 31 px apart, from y = -180 down to y = 161.
            const double y = -180 + i * 31.0;
            cairo_save(cr);
            cairo_scale(cr, 1.0, 0.25);
            // Multiplying y by 4 cancels the 0.25 y-scale, so each ring lands at its intended y
            // but is squashed into a flat ellipse. Lower rings are smaller and stronger: radius 26
            // falls to 19.4 and alpha 0.35 rises to 0.68 at i = 11.
            SoftDot(cr, 0, y * 4, 26 - i * 0.6, pal::Ice.WithAlpha(0.35 + i * 0.03));
            cairo_restore(cr);
        }
    });
}

void Sparks(Writer& out) {
    // The three sparks share a size and radius and differ only in colour and ray count.
    Single(out, "gfx/sparkr.png", 48, 48, 0, [](cairo_t* cr, int, double) { Spark(cr, 23, pal::Orange, 8); });
    Single(out, "gfx/sparkp.png", 48, 48, 0, [](cairo_t* cr, int, double) { Spark(cr, 23, pal::Magenta, 6); });
    Single(out, "gfx/sparkb.png", 48, 48, 0, [](cairo_t* cr, int, double) { Spark(cr, 23, pal::Cyan, 10); });
}

void Shield(Writer& out) {
    Single(out, "gfx/shield.png", 136, 136, 0, [](cairo_t* cr, int, double) {
        // A radius-66 disc inside the 136 px picture leaves a few pixels for the rim glow.
        Circle(cr, 0, 0, 66);
        // The inner circle is offset up and left, which places the highlight there. The stops keep
        // the middle faint and make the rim bright and nearly opaque.
        cairo_pattern_t* p = cairo_pattern_create_radial(-14, -16, 4, 0, 0, 66);
        cairo_pattern_add_color_stop_rgba(p, 0.0, 0.75, 0.95, 1.0, 0.25);
        cairo_pattern_add_color_stop_rgba(p, 0.6, 0.15, 0.6, 1.0, 0.08);
        cairo_pattern_add_color_stop_rgba(p, 0.9, 0.2, 0.8, 1.0, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1.0, 0.6, 1.0, 1.0, 0.9);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // A hexagon lattice, brighter towards the rim, gives it the look of a force field.
        for (int row = -5; row <= 5; ++row)
            for (int col = -5; col <= 5; ++col) {
                // Odd rows shift half a cell (7 px) so the hexagons interlock. row % 2 is -1 for
                // negative odd rows, which is also nonzero, so those rows shift too.
                const double x = col * 14.0 + (row % 2 ? 7.0 : 0.0), y = row * 12.0;
                const double d = std::hypot(x, y);
                // Cells whose centres lie beyond 58 are skipped. The outermost hexagon edge then
                // reaches at most 58 + 6.5 = 64.5, inside the radius-66 disc.
                if (d > 58) continue;
                cairo_new_path(cr);
                for (int k = 0; k < 6; ++k) {
                    const double a = k * kPi / 3 + kPi / 6;
                    // On a fresh path cairo treats the first line_to as a move_to. The π/6 offset
                    // gives pointy-topped hexagons.
                    cairo_line_to(cr, x + 6.5 * std::cos(a), y + 6.5 * std::sin(a));
                }
                cairo_close_path(cr);
                cairo_set_line_width(cr, 1.0);
                // Alpha grows with the square of the distance: 0.08 at the centre, about 0.17 at d
                // = 29, and 0.43 at d = 58.
                Source(cr, pal::Cyan.WithAlpha(0.08 + 0.35 * (d / 58) * (d / 58)));
                cairo_stroke(cr);
            }
        cairo_new_path(cr);
        // The arc from 1.05π to 1.45π lies on the upper left, on the same side as the gradient's
        // highlight.
        cairo_arc(cr, 0, 0, 62, kPi * 1.05, kPi * 1.45);
        GlowStroke(cr, pal::Ice.WithAlpha(0.8), 2.5, 3);
    });
}

void PodArt(Writer& out) {
    // Nine frames, each passing its t to DrawPod as the walk phase.
    Sequence(out, "gfx/pod.png", 9, 32, 32, kHitCut, [](cairo_t* cr, int, double t) { DrawPod(cr, t); });
    // The beacon on top of a pod: a lamp with one long and one short beam, so its turning shows.
    Single(out, "gfx/podlght.png", 32, 32, 0, [](cairo_t* cr, int, double) {
        for (int i = 0; i < 2; ++i) {
            const double len = i == 0 ? 15.5 : 9.0;
            cairo_save(cr);
            // Rotating by i·π points the long beam right and the short beam left.
            cairo_rotate(cr, i * kPi);
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, len, -4);
            cairo_line_to(cr, len, 4);
            cairo_close_path(cr);
            // Each beam fades from a pale amber at the lamp to a nearly transparent orange at its
            // tip.
            LinearFill(cr, 0, 0, len, 0, pal::Amber.Whiter(0.5), pal::Orange.WithAlpha(0.05));
            cairo_restore(cr);
        }
        SoftDot(cr, 0, 0, 6, pal::White, 0.3);
    });
}

void TransporterArt(Writer& out) {
    // Fifteen frames. DrawTransporter divides the frame by 15, so its animations complete one loop
    // across the sequence.
    Sequence(out, "gfx/trnsprtr.png", 15, 128, 96, kHitCut, [](cairo_t* cr, int f, double) { DrawTransporter(cr, f); });
    Single(out, "gfx/trnsprtrglw.png", 128, 128, 0, [](cairo_t* cr, int, double) {
        // A wide, faint halo with a smaller white core on top.
        SoftDot(cr, 0, 0, 63, pal::Ice.WithAlpha(0.8), 0.05);
        SoftDot(cr, 0, 0, 26, pal::White, 0.3);
    });
}

// The rim of a pick-up badge: a metal ring with eight studs that turn with the phase.
void BadgeRim(cairo_t* cr, const Color& c, double phase) {
    // The rings are layered: an outer ring of radius 18.5, an inner face of radius 14, and studs
    // at 16.3 in the band between them.
    Circle(cr, 0, 0, 18.5);
    Hull(cr, pal::Steel.Scaled(0.8), c, 1.5);
    Circle(cr, 0, 0, 14);
    RadialFill(cr, -4, -5, 16, c.Scaled(0.55).Whiter(0.15), c.Scaled(0.18));
    for (int i = 0; i < 8; ++i) {
        // Over a phase from 0 to 1 the studs turn π/2, exactly two stud spacings, so the ring ends
        // where it began.
        const double a = phase * 2 * kPi / 4 + i * kPi / 4;
        // glow reduces to cos(i·π/2 - π·phase). At phase 0, studs 0 and 4 are full, studs 2 and 6
        // are dark, and odd studs are at half. At phase 1 the same pattern lands two positions on,
        // which is the same picture.
        const double glow = 0.5 + 0.5 * std::cos(a * 2 - phase * 2 * kPi);
        Circle(cr, 16.3 * std::cos(a), 16.3 * std::sin(a), 1.4);
        Source(cr, c.Whiter(0.3 + 0.5 * glow));
        cairo_fill(cr);
    }
}

void PickupArt(Writer& out) {
    struct P {
        const char* path;
        int kind;
    };
    // kind selects the colour and symbol in DrawPickup.
    const P pickups[] = {{"gfx/pickup.png", 1}, {"gfx/laser.png", 4}, {"gfx/tracker.png", 5}, {"gfx/nuke.png", 6},
                         {"gfx/shield.png", 7}, {"gfx/life.png", 8},  {"gfx/health.png", 9}};
    // The badge spins about its upright axis like a tossed coin while its rim lights chase round.
    for (const P& p : pickups)
        Sequence(out, p.path, 16, 42, 42, kHitCut, [&](cairo_t* cr, int, double t) {
            // The horizontal scale is 1.0 at t = 0 and narrows to 0.3 at t = 0.5. The 0.3 floor
            // keeps the edge-on badge from vanishing.
            cairo_scale(cr, 0.3 + 0.7 * std::fabs(std::cos(t * kPi)), 1.0);
            DrawPickup(cr, p.kind, t);
        });
}

void MissileArt(Writer& out) {
    // A rocket body pointing right, its nozzle at the left; `fire` adds a flickering exhaust.
    auto missile = [](cairo_t* cr, double len, double r, const Color& body, const Color& tip, double fire, int f) {
        // back is the nozzle end, 4 px in from the left. Exhaust, fins and body all hang from it.
        const double back = -len / 2 + 4;
        // The exhaust is drawn only when fire > 0, with a radius of 4 + 2.5·fire px. It goes first
        // so the body covers its right half.
        if (fire > 0) {
            cairo_save(cr);
            cairo_translate(cr, back - 4, 0);
            SoftDot(cr, 0, 0, 4 + fire * 2.5, pal::Amber.WithAlpha(0.9), 0.3);
            cairo_restore(cr);
        }
        // The body is a pentagon whose nose point sits at len/2 - 1.
        Poly(cr, {back, -r, len / 2 - 6, -r, len / 2 - 1, 0, len / 2 - 6, r, back, r});
        Hull(cr, body, tip.Whiter(0.3), 1.0);
        // The upper and lower fins are swept-back triangles at the nozzle end, mirrored in y.
        Poly(cr, {back, -r, back - 3, -r - 3, back + 5, -r});
        Source(cr, tip);
        cairo_fill(cr);
        Poly(cr, {back, r, back - 3, r + 3, back + 5, r});
        Source(cr, tip);
        cairo_fill(cr);
        Circle(cr, len / 2 - 6, 0, 1.6);
        // The nose light alternates between white and the tip colour on even and odd frames.
        Source(cr, (f % 2 == 0) ? pal::White : tip.Whiter(0.2));
        cairo_fill(cr);
    };
    Sequence(out, "gfx/rocketde.png", 8, 32, 14, kHitCut,
             [&](cairo_t* cr, int f, double) { missile(cr, 26, 3.2, pal::Steel, pal::Orange, Flicker(f), f); });
    Sequence(out, "gfx/rocket.png", 12, 34, 14, kHitCut, [&](cairo_t* cr, int f, double) {
        // The last frame, 11, has no exhaust and uses odd parity, so its nose light is not white.
        // The other frames read Flicker(11) to Flicker(21), which wraps round: f = 10 reads
        // table[1].
        const double fire = f == 11 ? 0.0 : Flicker(f + 11);
        missile(cr, 28, 3.6, pal::Gunmetal.Whiter(0.3), pal::Red, fire, f == 11 ? 1 : f);
    });
    Sequence(out, "gfx/mshrmengine.png", 8, 26, 12, kHitCut, [&](cairo_t* cr, int f, double) {
        // The offset of 5 puts this engine out of step with rocketde, which reads Flicker(0) to
        // Flicker(7).
        missile(cr, 20, 3.0, pal::Violet.Scaled(0.7), pal::Lime, Flicker(f + 5), f);
    });
}

}  // namespace

void DrawTransporter(cairo_t* cr, int f) {
    // t runs from 0 to 14/15 over the 15 frames, so frame 15 would equal frame 0.
    const double t = f / 15.0;
    // Platform resting on the ground line (48 px below the centre).
    Poly(cr, {-60, 47, -50, 30, 50, 30, 60, 47});
    Hull(cr, pal::Gunmetal, pal::Cyan.WithAlpha(0.9));
    // Two pylons holding the emitter ring.
    for (int side = -1; side <= 1; side += 2) {
        // side = -1 and +1 mirror each pylon about x = 0. Each pylon leans outward to its top near
        // y = -30.
        Poly(cr, {side * 40.0, 30, side * 46.0, -18, side * 36.0, -30, side * 30.0, 30});
        Hull(cr, pal::Steel, pal::Cyan.WithAlpha(0.7));
    }
    // The emitter: an open ring whose inside glows.
    cairo_save(cr);
    // Under the 0.32 y-scale, circles become flat ellipses. Centre y = -105 lands at -33.6, just
    // above the pylon tops. The outer ring's half-height is 12.8.
    cairo_scale(cr, 1.0, 0.32);
    Circle(cr, 0, -105, 40);
    Hull(cr, pal::Gunmetal.Scaled(0.8), pal::Cyan, 2.0);
    Circle(cr, 0, -105, 26);
    RadialFill(cr, 0, -105, 26, pal::Ice, pal::Cyan.WithAlpha(0.6));
    cairo_restore(cr);
    // Chasing lights along the platform edge and up the pylons.
    for (int i = 0; i < 10; ++i) {
        const double x = -45 + i * 10.0;
        // on is how far behind the moving bright spot a light is, kept in [0, 1) by adding 1
        // before fmod. At t = 0.3, light 3 has on = 0 and is brightest, light 4 has 0.1, and light
        // 2 has 0.9 and is dimmest.
        const double on = std::fmod(i / 10.0 - t + 1.0, 1.0);
        Circle(cr, x, 38.5, 2.4);
        // As on falls to 0 the colour moves towards white and its brightness scale rises from 0.35
        // to 1.0.
        Source(cr, pal::Cyan.Mix(pal::White, 1 - on).Scaled(0.35 + 0.65 * (1 - on)));
        cairo_fill(cr);
    }
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 4; ++k) {
            // This is true exactly when k + f is even. Alternate lights on each pylon swap every
            // frame: at f = 0 lights 0 and 2 are lit, at f = 1 lights 1 and 3.
            const bool lit = (k + f) % 4 == 0 || (k + f + 2) % 4 == 0;
            // The lights climb the pylon at y = 20, 9, -2 and -13, stepping 0.8 px outward with
            // the pylon's lean.
            Circle(cr, side * (38.5 + k * 0.8), 20 - k * 11.0, 2.2);
            Source(cr, lit ? pal::Amber.Whiter(0.3) : pal::Orange.Scaled(0.35));
            cairo_fill(cr);
        }
    // The pad's glowing landing mark.
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.2);
    // With the 0.2 y-scale, y = 150 lands at 30, the platform's top edge. The ring's radius swings
    // between 26 and 34 once per loop.
    Circle(cr, 0, 150, 30 + 4 * std::sin(t * 2 * kPi));
    GlowStroke(cr, pal::Cyan.WithAlpha(0.9), 4, 4);
    cairo_restore(cr);
}

void DrawPlayerShip(cairo_t* cr, double pitch, double glow) {
    // The save and restore keep the pitch rotation from leaking into the caller. DrawPickup draws
    // the ship inside its own transforms.
    cairo_save(cr);
    // pitch is in degrees, so multiplying by kDeg converts it for cairo.
    cairo_rotate(cr, pitch * kDeg);
    // Engine glow at the nozzle.
    SoftDot(cr, -37, 2, 7, pal::Amber.WithAlpha(0.9 * glow), 0.3);
    // Upper tail fin.
    Poly(cr, {-14, -8, -30, -20, -38, -20, -32, -7});
    Hull(cr, pal::Steel.Scaled(0.85), pal::Cyan);
    // Main hull.
    cairo_new_path(cr);
    // The nose point is at (44, 3) and the flat tail at x = -37.
    cairo_move_to(cr, 44, 3);
    cairo_curve_to(cr, 32, -4, 20, -9, 4, -10);
    cairo_line_to(cr, -30, -9);
    cairo_line_to(cr, -37, -5);
    cairo_line_to(cr, -37, 10);
    cairo_line_to(cr, -22, 13);
    cairo_curve_to(cr, 6, 13, 30, 9, 44, 3);
    cairo_close_path(cr);
    Hull(cr, pal::Steel, pal::Cyan, 1.6);
    // Lower wing.
    Poly(cr, {-2, 8, -22, 21, -34, 21, -26, 9});
    Hull(cr, pal::Steel.Scaled(0.7), pal::Cyan);
    // Canopy.
    cairo_save(cr);
    cairo_translate(cr, 10, -6.5);
    cairo_scale(cr, 1.0, 0.42);
    // The circle is built under the y-scale, which makes it a 12 × 5.04 ellipse at (10, -6.5).
    // cairo keeps the path in device space, so the restore keeps its shape while the fill and the
    // 1 px outline are not squashed.
    Circle(cr, 0, 0, 12);
    cairo_restore(cr);
    RadialFill(cr, 14, -9, 14, pal::Ice, pal::Blue.Scaled(0.5), true);
    cairo_set_line_width(cr, 1.0);
    Source(cr, pal::Ice);
    cairo_stroke(cr);
    // Neon flank stripe and the nozzle.
    cairo_new_path(cr);
    cairo_move_to(cr, -30, 2.5);
    cairo_line_to(cr, 26, 2.5);
    cairo_set_line_width(cr, 1.6);
    Source(cr, pal::Cyan.Whiter(0.3));
    cairo_stroke(cr);
    // The nozzle block spans x = -40 to -36, straddling the hull's tail at -37.
    cairo_rectangle(cr, -40, -3, 4, 11);
    Source(cr, pal::Orange.Whiter(0.2));
    cairo_fill(cr);
    // Gun tip at the nose.
    Circle(cr, 42, 3, 1.8);
    Source(cr, pal::Red.Whiter(0.4));
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawPod(cairo_t* cr, double phase) {
    // s drives the leg swing. bob = |cos|·1.2 peaks twice per cycle, at phase 0 and 0.5, so the
    // body dips once per step.
    const double s = std::sin(phase * 2 * kPi);
    const double bob = std::fabs(std::cos(phase * 2 * kPi)) * 1.2;
    // Legs swing in opposite phase.
    for (int leg = 0; leg < 2; ++leg) {
        // The two legs swing ±4.5 px in opposite directions.
        const double swing = (leg == 0 ? s : -s) * 4.5;
        cairo_new_path(cr);
        // Each hip is raised by bob while the foot stays at y = 13, so the leg stretches as the
        // body bounces.
        cairo_move_to(cr, (leg == 0 ? -3.5 : 3.5), 6 - bob);
        cairo_line_to(cr, (leg == 0 ? -3.5 : 3.5) + swing, 13);
        cairo_set_line_width(cr, 3.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The leg with index 0 is darker (0.7 against 0.95).
        Source(cr, pal::Orange.Scaled(leg == 0 ? 0.7 : 0.95));
        cairo_stroke(cr);
        RoundRect(cr, (leg == 0 ? -3.5 : 3.5) + swing - 3, 12.5, 6, 3, 1.2);
        Source(cr, pal::Gunmetal.Whiter(0.2));
        cairo_fill(cr);
    }
    // The body moves up by bob only after the legs are drawn, so the legs are not shifted a second
    // time.
    cairo_translate(cr, 0, -bob);
    // Body.
    RoundRect(cr, -8, -2, 16, 10, 4);
    Hull(cr, pal::Orange, pal::Amber.Whiter(0.3), 1.0);
    // Glass dome with the little passenger inside.
    Circle(cr, 0, -5, 9);
    RadialFill(cr, -3, -8, 11, pal::Ice.WithAlpha(0.95), pal::Cyan.Scaled(0.45).WithAlpha(0.9));
    // The passenger is a lime head with two dark eyes at y = -5.
    Circle(cr, 0, -4, 4);
    Source(cr, pal::Lime.Scaled(0.8));
    cairo_fill(cr);
    Circle(cr, -1.5, -5, 1.0);
    Circle(cr, 1.8, -5, 1.0);
    Source(cr, pal::Night.Whiter(0.05));
    cairo_fill(cr);
    cairo_new_path(cr);
    // A highlight arc from 1.1π to 1.6π on the dome's upper left.
    cairo_arc(cr, 0, -5, 9, kPi * 1.1, kPi * 1.6);
    cairo_set_line_width(cr, 1.4);
    Source(cr, pal::White.WithAlpha(0.9));
    cairo_stroke(cr);
    // The circle is added again because the stroke above used up the highlight's path.
    Circle(cr, 0, -5, 9);
    cairo_set_line_width(cr, 1.0);
    Source(cr, pal::Cyan);
    cairo_stroke(cr);
}

void DrawPickup(cairo_t* cr, int kind, double phase) {
    // pulse runs from 0 to 1 and back once per phase cycle.
    const double pulse = 0.5 + 0.5 * std::sin(phase * 2 * kPi);
    Color c = pal::Steel;
    // Kinds 1 to 3 and any kind not listed fall to the default Ice. The Steel starting value is
    // always replaced.
    switch (kind) {
        case 4: c = pal::Green; break;
        case 5: c = pal::Orange; break;
        case 6: c = pal::Amber; break;
        case 7: c = pal::Cyan; break;
        case 8: c = pal::Blue; break;
        case 9: c = pal::Red; break;
        default: c = pal::Ice; break;
    }
    BadgeRim(cr, c, phase);
    // The mix amount runs from 0.25 at pulse 0 to 0.05 at pulse 1, so the symbol's tint breathes
    // in step with pulse.
    const Color sym = pal::White.Mix(c, 0.25 - 0.2 * pulse);
    // The save limits the round caps and joins to the symbols; it is restored once the switch
    // ends.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (kind) {
        case 1:
        case 2:
        case 3:  // three cartridges
            // The three cartridges are centred at x = -6, 0 and 6, each 4.4 px wide with a rounded
            // top.
            for (int i = -1; i <= 1; ++i) {
                cairo_new_path(cr);
                cairo_move_to(cr, i * 6.0 - 2.2, 7);
                cairo_line_to(cr, i * 6.0 - 2.2, -3);
                cairo_curve_to(cr, i * 6.0 - 2.2, -8, i * 6.0 + 2.2, -8, i * 6.0 + 2.2, -3);
                cairo_line_to(cr, i * 6.0 + 2.2, 7);
                cairo_close_path(cr);
                LinearFill(cr, i * 6.0 - 2, 0, i * 6.0 + 2, 0, sym, pal::Amber.Scaled(0.8));
                // A gold band across each cartridge's base.
                cairo_rectangle(cr, i * 6.0 - 2.6, 5, 5.2, 2.5);
                Source(cr, pal::Gold);
                cairo_fill(cr);
            }
            break;
        case 4:  // lightning beam
            Poly(cr, {3, -11, -6, 1, -0.5, 1, -3, 11, 7, -2, 1.5, -2});
            Source(cr, sym);
            cairo_fill(cr);
            break;
        case 5:  // homing missile inside a target reticle
            // The reticle ring of radius 8.5 has four ticks from 6 to 11 that cross it.
            Circle(cr, 0, 0, 8.5);
            cairo_set_line_width(cr, 1.4);
            Source(cr, sym);
            cairo_stroke(cr);
            for (int i = 0; i < 4; ++i) {
                cairo_save(cr);
                cairo_rotate(cr, i * kPi / 2);
                cairo_move_to(cr, 6, 0);
                cairo_line_to(cr, 11, 0);
                cairo_stroke(cr);
                cairo_restore(cr);
            }
            cairo_save(cr);
            // Turning by -π/4 in cairo's y-down space points the missile up and to the right.
            cairo_rotate(cr, -kPi / 4);
            Poly(cr, {-7, -2, 4, -2, 8, 0, 4, 2, -7, 2});
            Source(cr, pal::Orange.Whiter(0.5));
            cairo_fill(cr);
            cairo_restore(cr);
            break;
        case 6:  // radiation trefoil
            Circle(cr, 0, 0, 11);
            // The amber disc brightens with pulse, from 0.2 to 0.5 whitening.
            Source(cr, pal::Amber.Whiter(0.2 + 0.3 * pulse));
            cairo_fill(cr);
            for (int i = 0; i < 3; ++i) {
                // The first blade points straight up and the others follow 2π/3 apart. Each spans
                // ±0.52 rad between radius 3.2 and 9.5.
                const double a = -kPi / 2 + i * 2 * kPi / 3;
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, 9.5, a - 0.52, a + 0.52);
                // arc_negative runs back along the inner radius, closing each blade as a ring
                // segment.
                cairo_arc_negative(cr, 0, 0, 3.2, a + 0.52, a - 0.52);
                cairo_close_path(cr);
                // The same dark colour is used for the blades and the centre dot.
                Source(cr, Hex(0x1a1408));
                cairo_fill(cr);
            }
            Circle(cr, 0, 0, 2.0);
            Source(cr, Hex(0x1a1408));
            cairo_fill(cr);
            break;
        case 7:  // shield emblem
            cairo_new_path(cr);
            // The crest is closed from four curves, running clockwise from the top point to the
            // bottom point at y = 11.
            cairo_move_to(cr, 0, -10);
            cairo_curve_to(cr, 4, -8, 7, -8, 9, -8);
            cairo_curve_to(cr, 9, 2, 6, 7, 0, 11);
            cairo_curve_to(cr, -6, 7, -9, 2, -9, -8);
            cairo_curve_to(cr, -7, -8, -4, -8, 0, -10);
            cairo_close_path(cr);
            LinearFill(cr, -9, -10, 9, 10, sym, pal::Cyan.Scaled(0.8), true);
            cairo_set_line_width(cr, 1.2);
            Source(cr, pal::White);
            cairo_stroke(cr);
            break;
        case 8:  // a small ship and a plus: one more life
            cairo_save(cr);
            cairo_translate(cr, -1, 3);
            // The ship spans about x = -40 to 44, so at 0.26 scale it is about 22 px long. It is
            // drawn with pitch 0 and glow 0.
            cairo_scale(cr, 0.26, 0.26);
            DrawPlayerShip(cr, 0, 0.0);
            cairo_restore(cr);
            // The two bars form a plus centred at (5.5, -6.5).
            cairo_rectangle(cr, 4, -11, 3, 9);
            cairo_rectangle(cr, 1, -8, 9, 3);
            Source(cr, sym);
            cairo_fill(cr);
            break;
        // Besides 9, this branch also draws any kind not handled above.
        default:  // 9: a heart, full stamina
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 10);
            cairo_curve_to(cr, -13, 1, -8, -11, 0, -4);
            cairo_curve_to(cr, 8, -11, 13, 1, 0, 10);
            cairo_close_path(cr);
            RadialFill(cr, -3, -4, 12, pal::White, pal::Red.Scaled(0.9 + 0.1 * pulse));
            break;
    }
    cairo_restore(cr);
    // A glint crossing the glass.
    cairo_save(cr);
    // Clipping to the radius-14 face keeps the glint off the rim. The clip ends with the restore.
    Circle(cr, 0, 0, 14);
    cairo_clip(cr);
    // gx sweeps from -20 to 20 as phase goes from 0 to 1. At phase 0 the slanted band lies wholly
    // outside the clip circle.
    const double gx = -20 + 40 * phase;
    cairo_new_path(cr);
    cairo_move_to(cr, gx - 4, -16);
    cairo_line_to(cr, gx + 1, -16);
    cairo_line_to(cr, gx - 7, 16);
    cairo_line_to(cr, gx - 12, 16);
    cairo_close_path(cr);
    Source(cr, pal::White.WithAlpha(0.25));
    cairo_fill(cr);
    cairo_restore(cr);
}

void ShipArt(Writer& out) {
    // Writes every sheet this file makes, one group after another, through the same Writer.
    ShipFrames(out);
    Flames(out);
    Shots(out);
    Beams(out);
    Sparks(out);
    Shield(out);
    PodArt(out);
    TransporterArt(out);
    PickupArt(out);
    MissileArt(out);
}

}  // namespace assetgen::art
