// The eight help pages and the page-turn arrows. Each page is 524 x 224 (the HELP box is 524 wide and
// about 224 high with the menu fonts); the arrows sit at y 198 in the bottom corners, so the pages keep
// their bottom corners free.
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/art_common.h"
#include "tools/assetgen/art_parts.h"

namespace assetgen::art {

namespace {

constexpr int kPageW = 524, kPageH = 224;
const Color Neon = Hex(0x40a0ff);
const Color Body = Hex(0xc8dcff);

// Draws the bold heading centred at y 22, then a 1.2 px underline 240 wide at y 30. On the
// 524-wide page that underline runs from x 142 to x 382 (262 ± 120). The line is filled in Neon at
// 60% alpha.
void Title(cairo_t* cr, const std::string& text) {
    Font(cr, 17, true);
    Text(cr, text, kPageW / 2.0, 22, Neon.Whiter(0.3), Align::Centre, 1.5);
    cairo_rectangle(cr, kPageW / 2.0 - 120, 30, 240, 1.2);
    Source(cr, Neon.WithAlpha(0.6));
    cairo_fill(cr);
}

// Lines of text starting at (x, y), `step` apart.
void Lines(cairo_t* cr, double x, double y, const std::vector<std::string>& lines, double size = 12.5,
           const Color& c = Body, Align align = Align::Left, double step = 16) {
    // The font is set once, so every line shares one size. Only y moves: with the default step of
    // 16, three lines land at y, y + 16 and y + 32.
    Font(cr, size, false);
    for (const std::string& line : lines) {
        Text(cr, line, x, y, c, align);
        y += step;
    }
}

// Draws a keycap 24 px high and w wide with its top-left at (x, y). The gradient runs top to
// bottom over the cap's 24 px. The label is centred across the cap with its baseline 16.5 px below
// the top.
void Key(cairo_t* cr, double x, double y, double w, const std::string& label) {
    RoundRect(cr, x, y, w, 24, 5);
    LinearFill(cr, 0, y, 0, y + 24, Hex(0x3a4c80), Hex(0x121a3a), true);
    cairo_set_line_width(cr, 1.2);
    // The outline is stroked after the gradient fill, on the same rounded path.
    Source(cr, Neon);
    cairo_stroke(cr);
    Font(cr, 12, true);
    Text(cr, label, x + w / 2, y + 16.5, pal::White, Align::Centre);
}

// A small caption with an arrow from (x0, y0) to (x1, y1).
void Pointer(cairo_t* cr, double x0, double y0, double x1, double y1) {
    // Starting a new path keeps the shaft from joining any path left open by earlier drawing.
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, 1.2);
    Source(cr, pal::Amber.WithAlpha(0.9));
    cairo_stroke(cr);
    // a is the shaft's direction. The head is a triangle with its tip at (x1, y1) and two corners
    // 6 px back along the shaft, 0.4 rad to either side. For (50, 130) to (50, 100), a is -π/2, so
    // the corners fall at about (52.3, 105.5) and (47.7, 105.5), below a tip that points up.
    const double a = std::atan2(y1 - y0, x1 - x0);
    Poly(cr, {x1, y1, x1 - 6 * std::cos(a - 0.4), y1 - 6 * std::sin(a - 0.4), x1 - 6 * std::cos(a + 0.4),
              y1 - 6 * std::sin(a + 0.4)});
    // The fill reuses the amber source set for the shaft.
    cairo_fill(cr);
}

// Runs draw with the origin moved to (x, y) and scaled evenly. The Draw* parts are centred on the
// origin, so (x, y) becomes their centre on the page. Save and restore keep the transform from
// reaching later drawing.
void At(cairo_t* cr, double x, double y, double scale, const std::function<void(cairo_t*)>& draw) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    draw(cr);
    cairo_restore(cr);
}

void Controls(cairo_t* cr) {
    Title(cr, "CONTROLS");
    // Arrow keys.
    Key(cr, 70, 48, 30, "\xe2\x86\x91");
    Key(cr, 36, 76, 30, "\xe2\x86\x90");
    Key(cr, 70, 76, 30, "\xe2\x86\x93");
    Key(cr, 104, 76, 30, "\xe2\x86\x92");
    Lines(cr, 85, 122, {"UP / DOWN: climb and dive", "LEFT / RIGHT: fly and turn"}, 12, Body, Align::Centre);
    const struct {
        const char* key;
        const char* what;
    } keys[] = {{"M", "GUNS: fire every loaded gun"},
                {",", "LASER: beam onto the nearest foe"},
                {".", "BOOST: turbo while the gauge is full"},
                {"/", "NUKE: clear the screen (once)"}};
    // The four rows sit 32 apart at y 46, 78, 110 and 142. Each description's baseline is 16 px
    // below its key's top, level with the key label.
    double y = 46;
    for (const auto& k : keys) {
        Key(cr, 210, y, 30, k.key);
        Lines(cr, 250, y + 16, {k.what}, 12.5);
        y += 32;
    }
    // Two centred footnote lines at y 186 and 201 (step 15). They stay above the page number that
    // HelpArt writes at y 218.
    Lines(cr, kPageW / 2.0, 186, {"Joystick: buttons 1-4 are GUNS, LASER, BOOST, NUKE.", "Change the keys in OPTIONS."},
          11.5, Body.WithAlpha(0.85), Align::Centre, 15);
}

void Mission(cairo_t* cr) {
    Title(cr, "YOUR MISSION: SAVE THE PODS");
    // Left to right: a lone pod, the ship with a pod under it, then the transporter. The two
    // pointers below link them in that order.
    At(cr, 70, 112, 1.6, [](cairo_t* c) { DrawPod(c, 0.2); });
    At(cr, 200, 80, 0.9, [](cairo_t* c) { DrawPlayerShip(c, 6); });
    At(cr, 200, 112, 1.0, [](cairo_t* c) { DrawPod(c, 0.0); });
    // At scale 0.8 the transporter's 128 x 96 shrinks to about 102 x 77. Behind it sits a faint
    // column 44 wide and 80 tall, from -70 to 10 in local units, plus a soft glow. The gradient's
    // two stops are equal, which gives a flat tint.
    At(cr, 420, 86, 0.8, [](cairo_t* c) {
        cairo_rectangle(c, -22, -70, 44, 80);
        LinearFill(c, -22, 0, 22, 0, pal::Cyan.WithAlpha(0.05), pal::Cyan.WithAlpha(0.05));
        SoftDot(c, 0, -40, 30, pal::Ice.WithAlpha(0.45));
        DrawTransporter(c, 3);
    });
    Pointer(cr, 95, 112, 160, 100);
    Pointer(cr, 250, 96, 370, 100);
    Lines(cr, 20, 160,
          {"Pods walk the ground. Touch one with your ship to pick it up,",
           "then fly it into the transporter's beam to send it home.",
           "Shooting a pod kills it, and more enemies come for it!"},
          12.5);
}

void Dangers(cairo_t* cr) {
    Title(cr, "POD SUCKERS AND WARP GATES");
    At(cr, 90, 74, 0.9, [](cairo_t* c) { DrawPodSucker(c, 0.3); });
    At(cr, 88, 130, 1.0, [](cairo_t* c) { DrawPod(c, 0.5); });
    // Points from the text column down-left to the pod drawn under the sucker.
    Pointer(cr, 150, 90, 120, 118);
    Lines(cr, 170, 76,
          {"A pod sucker dives, grabs a pod and lifts it.", "Shoot it down and the pod drops back safely.",
           "Carried too high, the pod is lost and turns hostile."},
          12.5);
    // The gate is 12 arcs, each π/9 (20°) long, starting every π/6 (30°) on radius 55. At scale
    // 0.5 the ring is 27.5 px across on the page, centred at (440, 150).
    At(cr, 440, 150, 0.5, [](cairo_t* c) {
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6;
            cairo_new_path(c);
            cairo_arc(c, 0, 0, 55, a, a + kPi / 9);
            GlowStroke(c, pal::Ice, 4, 4);
        }
        SoftDot(c, 0, 0, 30, pal::White, 0.3);
    });
    Lines(cr, 24, 170, {"Enemies warp in through glowing gates: when a gate", "opens, something is coming through it."},
          12.5);
}

void Guns(cairo_t* cr) {
    Title(cr, "GUNS");
    const struct {
        Color c;
        const char* name;
        const char* text;
    } guns[] = {{pal::Red, "GUN 1", "rapid red bolts"},
                {pal::Magenta, "GUN 2", "heavy plasma shots"},
                {pal::Blue, "GUN 3", "piercing blue bolts"}};
    // Rows at y 58, 92 and 126. Each row has a ship at scale 0.55, three shots in the gun's colour
    // 22 px apart, the name and its description.
    double y = 58;
    for (const auto& g : guns) {
        At(cr, 60, y, 0.55, [](cairo_t* c) { DrawPlayerShip(c, 0); });
        for (int i = 0; i < 3; ++i) {
            // Save and restore around each shot stop the translations from adding up. Each shot is
            // a 16 x 6 pill fading left to right from faint colour to a whitened tint.
            cairo_save(cr);
            cairo_translate(cr, 100 + i * 22.0, y + 2);
            cairo_new_path(cr);
            RoundRect(cr, -8, -3, 16, 6, 3);
            LinearFill(cr, -8, 0, 8, 0, g.c.WithAlpha(0.3), g.c.Whiter(0.5));
            cairo_restore(cr);
        }
        Font(cr, 13, true);
        Text(cr, g.name, 180, y + 6, g.c.Whiter(0.3));
        Lines(cr, 240, y + 6, {g.text}, 12.5);
        y += 34;
    }
    Lines(cr, kPageW / 2.0, 170,
          {"GUNS fires every gun that has ammunition.", "Two lamps per gun: more ammunition, stronger fire."}, 12.5,
          Body, Align::Centre);
}

void Specials(cairo_t* cr) {
    Title(cr, "LASER, TRACKER AND NUKE");
    // The laser beam is a 120 x 6 bar starting right of the ship at x 40. Its gradient spans only
    // the bar's 6 px height.
    cairo_rectangle(cr, 60, 52, 120, 6);
    LinearFill(cr, 0, 52, 0, 58, pal::Green.Whiter(0.5), pal::Green);
    At(cr, 40, 55, 0.45, [](cairo_t* c) { DrawPlayerShip(c, 0); });
    Lines(cr, 200, 60, {"LASER: a beam that locks onto a foe."}, 12.5);
    // Kinds 5 and 6 are the tracker and nuke badges in DrawPickup's numbering.
    At(cr, 48, 100, 0.8, [](cairo_t* c) { DrawPickup(c, 5, 0.1); });
    Lines(cr, 80, 98, {"TRACKER: homing missiles that hunt foes down by themselves."}, 12.5);
    At(cr, 48, 140, 0.8, [](cairo_t* c) { DrawPickup(c, 6, 0.1); });
    Lines(cr, 80, 138, {"NUKE: one flash destroys everything on screen."}, 12.5);
    Lines(cr, kPageW / 2.0, 180, {"The dashboard lamps show which of them you carry."}, 12, Body.WithAlpha(0.85),
          Align::Centre);
}

void Pickups(cairo_t* cr, bool second) {
    Title(cr, second ? "PICK-UPS (2)" : "PICK-UPS (1)");
    // Only the first page has the intro line at y 52. Its rows start lower to clear it.
    if (!second) {
        Lines(cr, 20, 52, {"Shoot the cargo ship: it drops pick-ups. Fly through them."}, 12.5);
    }
    struct Item {
        int kind;
        Color glow;
        const char* text;
    };
    const std::vector<Item> items = second ? std::vector<Item>{{6, pal::Amber, "NUKE: one screen-clearing blast"},
                                                               {7, pal::Cyan, "SHIELD: a bubble that takes the hits"},
                                                               {8, pal::Blue, "EXTRA LIFE"},
                                                               {9, pal::Red, "FULL STAMINA: repairs your ship"}}
                                           : std::vector<Item>{{1, pal::Red, "AMMUNITION for gun 1 (red glow)"},
                                                               {2, pal::Magenta, "AMMUNITION for gun 2 (magenta glow)"},
                                                               {3, pal::Blue, "AMMUNITION for gun 3 (blue glow)"},
                                                               {4, pal::Green, "LASER CHARGE"},
                                                               {5, pal::Orange, "TRACKER missiles"}};
    // Page 1 has five rows at y 80, 105, 130, 155 and 180, with badges at scale 0.55 and x 110.
    // Page 2 has four rows at y 62, 96, 130 and 164, with larger badges at 0.75 and x 90.
    double y = second ? 62 : 80;
    const double step = second ? 34 : 25;
    for (const Item& it : items) {
        const double x = second ? 90 : 110;
        SoftDot(cr, x, y, 22, it.glow.WithAlpha(0.95), 0.3);
        // The lambda holds `it` by reference. At calls it straight away, inside the loop body.
        At(cr, x, y, second ? 0.75 : 0.55, [&](cairo_t* c) { DrawPickup(c, it.kind, 0.1); });
        Lines(cr, x + 30, y + 5, {it.text}, 12.5);
        y += step;
    }
}

void DashboardPage(cairo_t* cr) {
    Title(cr, "THE DASHBOARD");
    // A miniature of the HUD strip.
    RoundRect(cr, 16, 50, 492, 56, 8);
    Source(cr, Hex(0x0a1434, 0.9));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    Source(cr, Neon);
    cairo_stroke(cr);
    At(cr, 40, 78, 0.8, [](cairo_t* c) { DrawPod(c, 0.0); });
    Font(cr, 16, true);
    Text(cr, "3", 58, 84, pal::Ice);
    RoundRect(cr, 150, 60, 224, 36, 4);
    Source(cr, Hex(0x02040c, 0.9));
    cairo_fill(cr);
    // The fixed seed gives the same radar dots on every run. Dots fall in x 156 to 368 and y 66 to
    // 90, a 6 px margin inside the 224 x 36 screen at (150, 60). The first dot is cyan and the
    // other 13 are red.
    Rng rng(3);
    for (int i = 0; i < 14; ++i) {
        Circle(cr, rng.Uniform(156, 368), rng.Uniform(66, 90), 1.6);
        Source(cr, i == 0 ? pal::Cyan : pal::Red);
        cairo_fill(cr);
    }
    // Six amber lamps: the first four are lit and the last two are dimmed to 30%.
    for (int i = 0; i < 6; ++i) {
        Circle(cr, 398 + i * 9.0, 92, 3);
        Source(cr, i < 4 ? pal::Amber : pal::Amber.Scaled(0.3));
        cairo_fill(cr);
    }
    // Eight bars blend from cyan to amber. i / 7 runs 0 to 1, so bar 0 is pure cyan and bar 7 is
    // pure amber.
    for (int i = 0; i < 8; ++i) {
        cairo_rectangle(cr, 394 + i * 7.0, 62, 5, 8);
        Source(cr, pal::Cyan.Mix(pal::Amber, i / 7.0));
        cairo_fill(cr);
    }
    At(cr, 470, 80, 0.3, [](cairo_t* c) { DrawPlayerShip(c, 0); });
    Text(cr, "2", 490, 86, pal::Ice);
    // Each pointer rises from the caption row toward its part of the strip above.
    Pointer(cr, 50, 130, 50, 100);
    Pointer(cr, 262, 130, 262, 100);
    Pointer(cr, 420, 130, 410, 98);
    Pointer(cr, 470, 130, 470, 96);
    Lines(cr, 20, 146, {"PODS OUT"}, 11);
    Lines(cr, 215, 146, {"RADAR: the whole world"}, 11);
    Lines(cr, 380, 146, {"AMMO, TURBO"}, 11);
    Lines(cr, 440, 160, {"SHIP, LIVES"}, 11);
    Lines(cr, kPageW / 2.0, 184, {"The ship icon fades as your stamina runs low."}, 12, Body.WithAlpha(0.85),
          Align::Centre);
}

Rgba Arrow(bool forward, bool highlighted) {
    // Builds a 40 x 28 image with the origin moved to its centre (20, 14). The backward arrow is
    // the same polygon mirrored by the x scale of -1. Highlighting changes only the glow and the
    // fill colours.
    return DrawTopLeft(40, 28, 0, [&](cairo_t* cr) {
        cairo_translate(cr, 20, 14);
        if (!forward) cairo_scale(cr, -1, 1);
        Poly(cr, {-14, -5, 2, -5, 2, -11, 16, 0, 2, 11, 2, 5, -14, 5});
        GlowStroke(cr, highlighted ? pal::White : Neon, 1.6, highlighted ? 4 : 2.5, true);
        Source(cr, (highlighted ? pal::Ice : Neon).WithAlpha(highlighted ? 0.9 : 0.5));
        cairo_fill(cr);
    });
}

}  // namespace

void HelpArt(Writer& out) {
    // The order of this array fixes the page numbers: index i is written as i.png and labelled
    // "i+1 / 8".
    const std::function<void(cairo_t*)> pages[8] = {Controls,
                                                    Mission,
                                                    Dangers,
                                                    Guns,
                                                    Specials,
                                                    [](cairo_t* cr) { Pickups(cr, false); },
                                                    [](cairo_t* cr) { Pickups(cr, true); },
                                                    [](cairo_t* cr) { DashboardPage(cr); }};
    for (int i = 0; i < 8; ++i) {
        // Each page gets a translucent rounded backdrop inset 1 px, then its content, then the
        // footer at y 218 (kPageH - 6). The lambda holds i and pages by reference and runs during
        // this call.
        out.Png("gfx/help/" + std::to_string(i) + ".png", DrawTopLeft(kPageW, kPageH, 0, [&](cairo_t* cr) {
                    RoundRect(cr, 1, 1, kPageW - 2, kPageH - 2, 10);
                    Source(cr, Hex(0x060c26, 0.55));
                    cairo_fill(cr);
                    pages[i](cr);
                    Font(cr, 10, false);
                    Text(cr, std::to_string(i + 1) + " / 8", kPageW / 2.0, kPageH - 6, Body.WithAlpha(0.6),
                         Align::Centre);
                }));
    }
    // Four arrow images: back and forward, each plain and highlighted.
    out.Png("gfx/help/abck.png", Arrow(false, false));
    out.Png("gfx/help/abckovr.png", Arrow(false, true));
    out.Png("gfx/help/afwr.png", Arrow(true, false));
    out.Png("gfx/help/afwrovr.png", Arrow(true, true));
}

}  // namespace assetgen::art
