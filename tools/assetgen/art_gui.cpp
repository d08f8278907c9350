// Menu and window pictures: the video settings window (background, separators, slider tracks and
// knobs, START button), the menu separator, the glow box of the update manager, the loader, the
// update manager's background and the logo.
#include <cmath>

#include "tools/assetgen/art_common.h"
#include "tools/assetgen/art_parts.h"

namespace assetgen::art {

namespace {

const Color Panel = Hex(0x0b1230);
const Color Neon = Hex(0x40a0ff);  // the menus' highlight colour (64, 160, 255)

// A field of small stars, deterministic, inside (0, 0, w, h).
void Starfield(cairo_t* cr, double w, double h, int count, std::uint32_t seed, double alpha = 1.0) {
    // The fixed seed makes the same count and seed give the same stars on every run. Each star
    // takes five draws in a fixed order (x, y, radius, brightness, tint), so adding or reordering
    // a Uniform call moves every later star.
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rng.Uniform(0, w), y = rng.Uniform(0, h), r = rng.Uniform(0.4, 1.4);
        const double b = rng.Uniform(0.3, 1.0);
        Circle(cr, x, y, r);
        // Brightness b multiplies the caller's alpha. With alpha 0.6, star opacities therefore
        // fall between 0.18 and 0.6.
        Source(cr, pal::Ice.Mix(pal::Amber, rng.Uniform(0, 0.3)).WithAlpha(b * alpha));
        cairo_fill(cr);
    }
}

// A panel filling (x, y, w, h): deep blue gradient, stars, a neon frame with glowing corners.
void WindowPanel(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // The clip below reuses this rounded path after LinearFill. That is why LinearFill gets the
    // trailing true here.
    RoundRect(cr, x, y, w, h, radius);
    LinearFill(cr, x, y, x, y + h, Hex(0x121c46), Hex(0x04071a), true);
    cairo_save(cr);
    cairo_clip(cr);
    // Stars are spread over (0, 0, x + w, y + h) and the clip keeps only those inside the panel.
    // Density is one star per 1800 square pixels: 560 x 620 gives int(192.9) = 192 stars.
    Starfield(cr, x + w, y + h, int(w * h / 1800), 11, 0.6);
    cairo_restore(cr);
    cairo_new_path(cr);
    // The frame is inset 3 px on every side, so the neon stroke and its glow sit inside the panel
    // instead of on its edge.
    RoundRect(cr, x + 3, y + 3, w - 6, h - 6, radius);
    GlowStroke(cr, Neon, 1.6, 2.5);
}

// Draws a 2 px line across the vertical middle. It is transparent at both ends, at 0.8 alpha at a
// fifth of the way in, and brightest at the centre. A flattened glow is laid over it.
void Separator(cairo_t* cr, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.0, Neon.R, Neon.G, Neon.B, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.2, Neon.R, Neon.G, Neon.B, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.75, 0.9, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.8, Neon.R, Neon.G, Neon.B, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1.0, Neon.R, Neon.G, Neon.B, 0.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, h / 2 - 1, w, 2);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    // Squashing y by 0.12 turns the round SoftDot into a flat ellipse. The centre's y is divided
    // by 0.12 so it still lands at h/2: for h = 8, 4 / 0.12 ≈ 33.3 in scaled space maps back to 4.
    // For w = 496 the glow is about 149 px across and 18 px tall.
    cairo_scale(cr, 1.0, 0.12);
    SoftDot(cr, w / 2, h / 2 / 0.12, w * 0.3, Neon.WithAlpha(0.5));
    cairo_restore(cr);
}

// A slider track of w x 12 at (30, 30) inside its picture, with a soft glow around it.
void Track(cairo_t* cr, double w) {
    // The halo is 4 px larger than the track on each side. A radius of 10 on a 20 px height keeps
    // its ends fully round.
    RoundRect(cr, 26, 26, w + 8, 20, 10);
    Source(cr, Neon.WithAlpha(0.12));
    cairo_fill(cr);
    RoundRect(cr, 30, 30, w, 12, 6);
    // The gradient spans only the track's 12 px, y 30 to 42. The preserved path is then stroked as
    // the outline.
    LinearFill(cr, 0, 30, 0, 42, Hex(0x050a1e), Hex(0x1a2a5c), true);
    cairo_set_line_width(cr, 1.4);
    Source(cr, Neon);
    cairo_stroke(cr);
    // Seven ticks sit at i/8 of the width, leaving out both ends. For w = 77 the first tick is
    // centred at 30 + 9.625 ≈ 39.6. Each tick runs from y 34 to 38, the middle third of the track.
    for (int i = 1; i < 8; ++i) {
        const double x = 30 + w * i / 8.0;
        cairo_rectangle(cr, x - 0.5, 34, 1, 4);
        Source(cr, Neon.WithAlpha(0.4));
        cairo_fill(cr);
    }
}

// A knob of grab width w x 12 at (14, 14) inside its picture.
void Knob(cairo_t* cr, double w, bool hover) {
    // The halo box (10, 10, w + 8, 20) surrounds the face (14, 13, w, 14). A 66 x 40 picture with
    // w = 38 leaves 14 px at each side and 13 px above and below the face.
    RoundRect(cr, 10, 10, w + 8, 20, 8);
    Source(cr, (hover ? pal::White : Neon).WithAlpha(hover ? 0.35 : 0.18));
    cairo_fill(cr);
    RoundRect(cr, 14, 13, w, 14, 6);
    if (hover)
        LinearFill(cr, 0, 13, 0, 27, pal::White, Hex(0xa8d8ff), true);
    else
        LinearFill(cr, 0, 13, 0, 27, Hex(0x9fd0ff), Hex(0x2a68c8), true);
    cairo_set_line_width(cr, 1.2);
    Source(cr, hover ? pal::White : pal::Ice);
    cairo_stroke(cr);
    // Three grip lines are centred on the face at 14 + w/2 and spaced 4 px apart. For w = 38 they
    // sit at x 29, 33 and 37.
    for (int i = -1; i <= 1; ++i) {
        cairo_rectangle(cr, 14 + w / 2 + i * 4 - 0.6, 16, 1.2, 8);
        Source(cr, hover ? Hex(0x5a8ad0) : Hex(0x0a2050));
        cairo_fill(cr);
    }
}

void Button(cairo_t* cr, double w, double h, const std::string& label, bool hover) {
    // Every side keeps a 28 px margin around the face for two halos, which reach 10 and 5 px
    // beyond it. For 196 x 96 the face is 140 x 40 at (28, 28) and the outer halo is 160 x 60 at
    // (18, 18).
    const double m = 28;
    RoundRect(cr, m - 10, m - 10, w - 2 * m + 20, h - 2 * m + 20, 16);
    Source(cr, (hover ? pal::White : Neon).WithAlpha(0.12));
    cairo_fill(cr);
    RoundRect(cr, m - 5, m - 5, w - 2 * m + 10, h - 2 * m + 10, 13);
    Source(cr, (hover ? pal::White : Neon).WithAlpha(0.2));
    cairo_fill(cr);
    RoundRect(cr, m, m, w - 2 * m, h - 2 * m, 9);
    if (hover)
        LinearFill(cr, 0, m, 0, h - m, pal::White, Hex(0xb0dcff), true);
    else
        LinearFill(cr, 0, m, 0, h - m, Hex(0x2c5ab8), Hex(0x0c1c4a), true);
    cairo_set_line_width(cr, 1.6);
    Source(cr, hover ? pal::White : Neon.Whiter(0.3));
    cairo_stroke(cr);
    Font(cr, 18, true);
    // The baseline is set 7 px below the centre, so the 18 px bold caps sit near the face's
    // vertical middle.
    Text(cr, label, w / 2, h / 2 + 7, hover ? Hex(0x1a3a78) : pal::Ice, Align::Centre, hover ? 0 : 2);
}

// The glow box around the update manager's download bar: the bar (208 x 23) sits 24 px inside the
// box's top-left; the pieces are cut from one drawing of the whole box.
Rgba GlowBoxPart(int part) {
    const int boxW = 256, boxH = 71;
    Canvas whole(boxW, boxH);
    cairo_t* cr = whole.Cr();
    // The frame is inset 16 px so its 6 px glow stays inside the 256 x 71 canvas. The thin inner
    // line follows 5 px further in.
    RoundRect(cr, 16, 16, boxW - 32, boxH - 32, 10);
    GlowStroke(cr, Neon, 2.0, 6);
    RoundRect(cr, 21, 21, boxW - 42, boxH - 42, 6);
    cairo_set_line_width(cr, 1.0);
    Source(cr, Neon.WithAlpha(0.5));
    cairo_stroke(cr);
    const Rgba all = whole.Take();
    // Part 0 takes columns 0 to 31, part 1 takes 16 columns from 120 to 135, and any other value
    // takes the last 32 columns, 224 to 255. The middle strip lies clear of the corners, which
    // span x 16 to 26 and 230 to 240. It therefore holds only the straight top and bottom lines.
    const int x0 = part == 0 ? 0 : (part == 1 ? 120 : boxW - 32);
    const int w = part == 1 ? 16 : 32;
    Rgba out(w, boxH);
    // Rows are copied one by one at the source column offset x0. For part 2, out pixel (0, y)
    // reads all.Pixels[y * 256 + 224].
    for (int y = 0; y < boxH; ++y)
        for (int x = 0; x < w; ++x)
            out.Pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                all.Pixels[std::size_t(y) * std::size_t(boxW) + std::size_t(x0 + x)];
    return out;
}

// A planet lit from the upper left, for backdrops.
void Planet(cairo_t* cr, double cx, double cy, double r, const Color& c) {
    // The halo reaches 1.25 r. The radial fill starts from a highlight 0.4 r up and left of the
    // centre, keeps the base colour at 0.6 and darkens to the colour scaled by 0.12 at the rim.
    SoftDot(cr, cx, cy, r * 1.25, c.WithAlpha(0.35), 0.75);
    Circle(cr, cx, cy, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.4, r * 0.1, cx, cy, r);
    const Color hi = c.Whiter(0.5), lo = c.Scaled(0.12);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.R, hi.G, hi.B, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.6, c.R, c.G, c.B, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.R, lo.G, lo.B, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

// Subtracting the bearings centres the title's ink box on the origin. Callers translate to the
// spot where the logo's centre should go.
void DrawLogoText(cairo_t* cr, double height) {
    const std::string title = "QUELLAR";
    Font(cr, height, true);
    cairo_text_extents_t e;
    cairo_text_extents(cr, title.c_str(), &e);
    const double x = -e.width / 2 - e.x_bearing, y = -e.height / 2 - e.y_bearing;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, title.c_str());
    cairo_path_t* path = cairo_copy_path(cr);
    // Outer glow.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Four strokes are drawn widest first, each at 0.1 alpha, so the glow builds up nearest the
    // letters. At height 64 the widths are 12.8, 9.6, 6.4 and 3.2. stroke_preserve keeps the path
    // for the fill.
    for (int i = 4; i >= 1; --i) {
        cairo_set_line_width(cr, height * 0.05 * i);
        Source(cr, Neon.WithAlpha(0.1));
        cairo_stroke_preserve(cr);
    }
    // Chrome fill: sky above the horizon line, warm below.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -height / 2, 0, height / 2);
    cairo_pattern_add_color_stop_rgb(p, 0.0, 1.0, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 0.45, 0.75, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.1, 0.2, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 0.56, 1.0, 0.55, 0.2);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 1.0, 0.9, 0.5);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // The outline never goes below 1 px. At height 32, for example, 0.8 is raised to 1.
    cairo_set_line_width(cr, std::max(1.0, height * 0.025));
    Source(cr, pal::Ice);
    cairo_stroke(cr);
    cairo_path_destroy(path);
}

void GuiArt(Writer& out) {
    // Video settings window: 560 x 620 (title at 128, sliders from 200, START 16 px above the bottom).
    out.Png("gfx/gui/background.png", DrawTopLeft(560, 620, 0, [](cairo_t* cr) {
                Source(cr, Hex(0x04071a));
                cairo_paint(cr);
                // The backdrop is painted first, so the corners outside the rounded panel come out
                // opaque rather than transparent.
                WindowPanel(cr, 0, 0, 560, 620, 18);
                cairo_save(cr);
                cairo_translate(cr, 280, 62);
                DrawLogoText(cr, 64);
                cairo_restore(cr);
                // Seven stripes are drawn 40 px apart from y 186, alternating 0.09 and 0.05 alpha.
                // The last one ends at 186 + 240 + 30 = 456.
                for (int row = 0; row < 7; ++row) {
                    RoundRect(cr, 24, 186 + row * 40.0, 512, 30, 8);
                    Source(cr, Neon.WithAlpha(row % 2 ? 0.05 : 0.09));
                    cairo_fill(cr);
                }
            }));
    out.Png("gfx/gui/separator.png", DrawTopLeft(496, 8, 0, [](cairo_t* cr) { Separator(cr, 496, 8); }));
    out.Png("gfx/gui/separatorb.png", DrawTopLeft(524, 10, 0, [](cairo_t* cr) { Separator(cr, 524, 10); }));
    // Each track picture is the track width plus 60 and is 72 tall, giving a 30 px border on every
    // side: 77 + 60 = 137.
    out.Png("gfx/gui/slidersurfacesmall.png", DrawTopLeft(137, 72, 0, [](cairo_t* cr) { Track(cr, 77); }));
    out.Png("gfx/gui/slidersurfacebig.png", DrawTopLeft(219, 72, 0, [](cairo_t* cr) { Track(cr, 159); }));
    out.Png("gfx/gui/slidersmall.png", DrawTopLeft(66, 40, 0, [](cairo_t* cr) { Knob(cr, 38, false); }));
    out.Png("gfx/gui/slidersmallmouseover.png", DrawTopLeft(66, 40, 0, [](cairo_t* cr) { Knob(cr, 38, true); }));
    out.Png("gfx/gui/sliderbig.png", DrawTopLeft(78, 40, 0, [](cairo_t* cr) { Knob(cr, 50, false); }));
    out.Png("gfx/gui/sliderbigmouseover.png", DrawTopLeft(78, 40, 0, [](cairo_t* cr) { Knob(cr, 50, true); }));
    out.Png("gfx/gui/buttonstart.png",
            DrawTopLeft(196, 96, 0, [](cairo_t* cr) { Button(cr, 196, 96, "START", false); }));
    out.Png("gfx/gui/buttonstartmouseover.png",
            DrawTopLeft(196, 96, 0, [](cairo_t* cr) { Button(cr, 196, 96, "START", true); }));
    const char* glowNames[3] = {"glowboxleftpart.png", "glowboxcenterpart.png", "glowboxrightpart.png"};
    // Each glow piece is written twice from the same pixels: once under gfx/gui and once as a
    // launcher built-in.
    for (int i = 0; i < 3; ++i) {
        const Rgba part = GlowBoxPart(i);
        out.Png(std::string("gfx/gui/") + glowNames[i], part);
        out.BuiltinPng("launcher", std::string("../../_quellar/gfx/gui/") + glowNames[i], part);
    }
    // The loader: 640 x 480, the bar slot at (152, 373), 320 x 16.
    out.Png("gfx/gui/loader.png", DrawTopLeft(640, 480, 0, [](cairo_t* cr) {
                Source(cr, Hex(0x03051a));
                cairo_paint(cr);
                Starfield(cr, 640, 480, 260, 5);
                // The centre at y 500 lies below the 480 px picture, so only the top of this
                // planet shows.
                Planet(cr, 520, 500, 190, Hex(0x3a6ad8));
                Planet(cr, 110, 90, 40, Hex(0xb050e0));
                cairo_save(cr);
                cairo_translate(cr, 320, 200);
                DrawLogoText(cr, 96);
                cairo_restore(cr);
                cairo_save(cr);
                cairo_translate(cr, 320, 286);
                cairo_rotate(cr, -8 * kDeg);
                cairo_scale(cr, 0.9, 0.9);
                DrawPlayerShip(cr, 0);
                cairo_restore(cr);
                // The frame is 6 px larger on every side than the 320 x 16 bar slot at (152, 373):
                // 146 + 6 = 152 and 332 - 12 = 320.
                RoundRect(cr, 146, 367, 332, 28, 8);
                Source(cr, Hex(0x050a22));
                cairo_fill_preserve(cr);
                GlowStroke(cr, Neon, 1.6, 3);
                Font(cr, 14, true);
                Text(cr, "LOADING", 320, 418, Neon.Whiter(0.2), Align::Centre, 1.5);
            }));
    out.Png("gfx/gui/loaderbar.png", DrawTopLeft(320, 16, 0, [](cairo_t* cr) {
                cairo_rectangle(cr, 0, 0, 320, 16);
                LinearFill(cr, 0, 0, 0, 16, Hex(0xbfe6ff), Hex(0x1f5fd0));
                // A 3 px stripe at 60% white runs from y 3 to 6 across the whole bar.
                cairo_rectangle(cr, 0, 3, 320, 3);
                Source(cr, pal::White.WithAlpha(0.6));
                cairo_fill(cr);
            }));
    // The update manager's window: "UPDATING" at the top, the bar at (136, 138).
    out.BuiltinPng("launcher", "bg.png", DrawTopLeft(480, 192, 0, [](cairo_t* cr) {
                       Source(cr, Hex(0x03051a));
                       cairo_paint(cr);
                       Starfield(cr, 480, 192, 120, 9);
                       // This centre at y 200 is also below the 192 px bottom edge.
                       Planet(cr, 430, 200, 90, Hex(0x3a6ad8));
                       cairo_save(cr);
                       cairo_translate(cr, 240, 74);
                       DrawLogoText(cr, 54);
                       cairo_restore(cr);
                       // A 2 px line centred 1 px in covers exactly the outermost two pixels of
                       // the window.
                       RoundRect(cr, 1, 1, 478, 190, 8);
                       cairo_set_line_width(cr, 2);
                       Source(cr, Neon.WithAlpha(0.8));
                       cairo_stroke(cr);
                   }));
    // The logo shown on every menu page.
    out.Png("gfx/quellarlogo.png", DrawTopLeft(640, 180, 0, [](cairo_t* cr) {
                cairo_save(cr);
                cairo_translate(cr, 320, 86);
                DrawLogoText(cr, 116);
                cairo_restore(cr);
                cairo_new_path(cr);
                // The curve runs from (70, 160) up to (560, 128), and the ship is placed just past
                // its end, turned 10 degrees upward.
                cairo_move_to(cr, 70, 160);
                cairo_curve_to(cr, 220, 140, 420, 150, 560, 128);
                GlowStroke(cr, pal::Cyan, 2.0, 4);
                cairo_save(cr);
                cairo_translate(cr, 566, 126);
                cairo_rotate(cr, -10 * kDeg);
                cairo_scale(cr, 0.7, 0.7);
                DrawPlayerShip(cr, 0);
                cairo_restore(cr);
            }));
}

}  // namespace assetgen::art
