// The HUD: dashboard panels, icons, lamps and digits, the radar frame, and the banner letters.
#include <cmath>
#include <map>
#include <vector>

#include "tools/assetgen/art_common.h"
#include "tools/assetgen/art_parts.h"

namespace assetgen::art {

namespace {

// Outline colour shared by the glass panels, the radar bezel and the halo strokes of the banner
// letters, so changing it restyles all three.
const Color Neon = Hex(0x40a0ff);

// Draws a panel centred on the origin: a rounded body inset 1 px, so its 1.5 px neon stroke (which
// reaches 0.75 px outside the path) stays inside a w by h picture, then a faint sheen over the
// upper half.
void GlassPanel(cairo_t* cr, double w, double h) {
    RoundRect(cr, -w / 2 + 1, -h / 2 + 1, w - 2, h - 2, 8);
    // keepPath is set so the same rounded rectangle is still there for the neon stroke below;
    // without it cairo_stroke would find an empty path.
    LinearFill(cr, 0, -h / 2, 0, h / 2, Hex(0x1a2a5e, 0.85), Hex(0x060b22, 0.9), true);
    cairo_set_line_width(cr, 1.5);
    Source(cr, Neon);
    cairo_stroke(cr);
    // The sheen starts 4 px in and is h/2 - 6 tall; for the 46 px pod panel it runs from y -19 to
    // -2, stopping just above the centre line.
    RoundRect(cr, -w / 2 + 4, -h / 2 + 4, w - 8, h / 2 - 6, 5);
    Source(cr, pal::White.WithAlpha(0.06));
    cairo_fill(cr);
}

// Round lamp of radius r at the origin. The gradient centre sits 0.3r up and to the left with
// radius 1.2r, which puts a highlight in the upper left. Unlit lamps use the same geometry with c
// dimmed to 0.35 and 0.12.
void Lamp(cairo_t* cr, double r, const Color& c, bool on) {
    Circle(cr, 0, 0, r);
    if (on)
        RadialFill(cr, -r * 0.3, -r * 0.3, r * 1.2, pal::White, c);
    else
        RadialFill(cr, -r * 0.3, -r * 0.3, r * 1.2, c.Scaled(0.35), c.Scaled(0.12));
    // The circle is traced again because RadialFill was called without keepPath, so the rim stroke
    // needs a fresh path.
    Circle(cr, 0, 0, r);
    cairo_set_line_width(cr, 1.0);
    Source(cr, on ? c.Whiter(0.5) : c.Scaled(0.5));
    cairo_stroke(cr);
}

// Centres one glyph on the origin by its ink box rather than its advance. x = -width/2 - x_bearing
// moves the ink's left edge to -width/2. The ink top lies at baseline + y_bearing, so y =
// -height/2 - y_bearing puts it at -height/2. The font is set before measuring so the extents
// match what Text draws.
void Digit(cairo_t* cr, char d) {
    Font(cr, 19, true);
    const std::string s(1, d);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    Text(cr, s, -e.width / 2 - e.x_bearing, -e.height / 2 - e.y_bearing, pal::Ice, Align::Left, 1.5);
}

void Dashboard(Writer& out) {
    // Each panel is drawn at the size of its own picture, so the body fills the image edge to
    // edge.
    Single(out, "gfx/db/podsurface.png", 84, 46, 0, [](cairo_t* cr, int, double) { GlassPanel(cr, 84, 46); });
    Single(out, "gfx/db/shipsurface.png", 216, 54, 0, [](cairo_t* cr, int, double) {
        GlassPanel(cr, 216, 54);
        // Sockets for the six ammunition lamps (at -88 ... -20, 18 below the centre).
        const double xs[6] = {-88, -76, -60, -48, -32, -20};
        // cs[i / 2] gives each colour to a pair of sockets: 0-1 red, 2-3 magenta, 4-5 blue. Scaled
        // to 0.4, they read as empty.
        const Color cs[3] = {pal::Red, pal::Magenta, pal::Blue};
        for (int i = 0; i < 6; ++i) {
            Circle(cr, xs[i], 18, 6.5);
            Source(cr, cs[i / 2].Scaled(0.4));
            cairo_fill(cr);
        }
    });
    Single(out, "gfx/db/pod.png", 22, 24, 0, [](cairo_t* cr, int, double) {
        // The shared pod drawing is shrunk to 72 % to fit the 22 by 24 icon; the scale stays in
        // place because nothing is drawn after it.
        cairo_scale(cr, 0.72, 0.72);
        DrawPod(cr, 0.0);
    });
    Single(out, "gfx/db/sb.png", 44, 10, 0, [](cairo_t* cr, int, double) {
        RoundRect(cr, -21, -4, 42, 8, 3);
        LinearFill(cr, -21, 0, 21, 0, pal::Cyan, pal::Blue);
    });
    Single(out, "gfx/db/ship.png", 44, 24, 0, [](cairo_t* cr, int, double) {
        // Same approach for the ship: 46 % fits it into the 44 by 24 icon.
        cairo_scale(cr, 0.46, 0.46);
        DrawPlayerShip(cr, 0);
    });
    Single(out, "gfx/db/shipshield.png", 52, 32, 0, [](cairo_t* cr, int, double) {
        // The save, scale and restore turn the circle path into an ellipse 48 wide and about 28
        // tall, while the gradient below stays circular in unscaled space. Offset is (d - 8) / 17,
        // so the ellipse's sides reach the bright outer stops (x 24 gives 0.94) but its top and
        // bottom stay faint (y 13.9 gives 0.35).
        cairo_save(cr);
        cairo_scale(cr, 1.0, 0.58);
        Circle(cr, 0, 0, 24);
        cairo_restore(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 8, 0, 0, 25);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.2, 0.8, 1, 0.05);
        cairo_pattern_add_color_stop_rgba(p, 0.8, 0.3, 0.9, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.8, 1, 1, 0.9);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // cairo_set_source takes its own reference, so the pattern can be destroyed once the fill
        // is done.
        cairo_pattern_destroy(p);
    });
    // The turbo gauge: 97 px, its charge running from x 0 (empty end) to 97 (full end); drawn
    // mirrored by the game, so it fills from right to left on screen, toward the ship icon.
    out.Png("gfx/db/booston.png", DrawTopLeft(97, 12, 0, [](cairo_t* cr) {
                // Twelve slanted cells on an 8 px pitch from x 1, with the top edge 2 px right of
                // the bottom. The last cell starts at 89 and ends at 97, the picture's right edge.
                for (int i = 0; i < 12; ++i) {
                    const double x = 1 + i * 8.0;
                    Poly(cr, {x + 2, 1, x + 8, 1, x + 6, 11, x, 11});
                    // Colour runs from cyan to amber across the cells by i / 11, then toward red
                    // only past cell 8. The max clamps cells 0-8 to 0, and cells 9, 10 and 11 get
                    // 0.25, 0.5 and 0.75.
                    Source(cr, pal::Cyan.Mix(pal::Amber, i / 11.0).Mix(pal::Red, std::max(0.0, (i - 8) / 4.0)));
                    cairo_fill(cr);
                }
            }));
    // Radius 4.4 plus the 1 px rim stroke fits the 10 px picture with a margin.
    Single(out, "gfx/db/ledoff.png", 10, 10, 0, [](cairo_t* cr, int, double) { Lamp(cr, 4.4, pal::Amber, false); });
    Single(out, "gfx/db/ledon.png", 10, 10, 0, [](cairo_t* cr, int, double) { Lamp(cr, 4.4, pal::Amber, true); });
    Single(out, "gfx/db/laseron.png", 22, 22, 0, [](cairo_t* cr, int, double) {
        Lamp(cr, 10, pal::Green, true);
        // A dark zigzag shape filled over the lit green lamp.
        Poly(cr, {2, -8, -4, 1, 0, 1, -2, 8, 5, -2, 1, -2});
        Source(cr, Hex(0x0a3a14));
        cairo_fill(cr);
    });
    Single(out, "gfx/db/trackeron.png", 22, 22, 0, [](cairo_t* cr, int, double) {
        Lamp(cr, 10, pal::Orange, true);
        // The ring and the four bars share the dark source set here. Each bar is drawn between
        // save and restore so every rotation starts from the unrotated frame, giving bars from
        // radius 3 to 8 at quarter turns.
        Circle(cr, 0, 0, 5);
        cairo_set_line_width(cr, 1.6);
        Source(cr, Hex(0x3a1804));
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            cairo_rotate(cr, i * kPi / 2);
            cairo_rectangle(cr, 3, -0.8, 5, 1.6);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    });
    Single(out, "gfx/db/nukeon.png", 22, 22, 0, [](cairo_t* cr, int, double) {
        Lamp(cr, 10, pal::Amber, true);
        for (int i = 0; i < 3; ++i) {
            // Three ring sectors 120 degrees apart, the first pointing straight up, each 1 radian
            // wide between radii 2.5 and 7.5. cairo_new_path clears any current point so the arc
            // adds no joining line, and arc_negative traces the inner edge back.
            const double a = -kPi / 2 + i * 2 * kPi / 3;
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0, 7.5, a - 0.5, a + 0.5);
            cairo_arc_negative(cr, 0, 0, 2.5, a + 0.5, a - 0.5);
            cairo_close_path(cr);
            Source(cr, Hex(0x2a1c04));
            cairo_fill(cr);
        }
    });
    // Writes gfx/db/0.png to 9.png; d is captured by value, so each lambda keeps its own digit.
    for (char d = '0'; d <= '9'; ++d)
        Single(out, std::string("gfx/db/") + d + ".png", 16, 22, 0, [d](cairo_t* cr, int, double) { Digit(cr, d); });
    // The radar frame: a glowing bezel around the dark 600 x 67 window at (12, 12).
    out.Png("gfx/radarglow.png", DrawTopLeft(624, 91, 0, [](cairo_t* cr) {
                // The outer bezel glows around a 612 by 79 rectangle inset 6 px. The inner 1 px
                // line sits on half-pixel coordinates so it covers whole pixels 10 to 11, just
                // outside the window that starts at 12.
                RoundRect(cr, 6, 6, 612, 79, 10);
                GlowStroke(cr, Neon, 2.0, 4);
                RoundRect(cr, 10.5, 10.5, 603, 70, 4);
                cairo_set_line_width(cr, 1.0);
                Source(cr, Neon.WithAlpha(0.6));
                cairo_stroke(cr);
                // Three small squares on each side, at x 4 and 614, stepping 12 px down from y 30
                // with alpha 0.8, 0.6 and 0.4.
                for (int side = 0; side < 2; ++side) {
                    const double x = side == 0 ? 2 : 612;
                    for (int i = 0; i < 3; ++i) {
                        cairo_rectangle(cr, x + 2, 30 + i * 12.0, 6, 6);
                        Source(cr, pal::Cyan.WithAlpha(0.8 - i * 0.2));
                        cairo_fill(cr);
                    }
                }
                // Two highlights on the top edge at x 160 and 464. The 0.15 vertical scale
                // flattens a 120 px dot into an ellipse 240 wide and 36 tall, and save/restore
                // keeps the scale from reaching the next one.
                for (int i = 0; i < 2; ++i) {
                    cairo_save(cr);
                    cairo_translate(cr, i == 0 ? 160 : 464, 6);
                    cairo_scale(cr, 1.0, 0.15);
                    SoftDot(cr, 0, 0, 120, pal::Ice.WithAlpha(0.6));
                    cairo_restore(cr);
                }
            }));
}

// Banner letters: chrome capitals with a neon outline, all of one height. Each letter is squeezed to
// fit the gap the banner leaves it, so that no letter overlaps its neighbour.
class Letters {
public:
    // Keeps a reference to the writer, which must outlive this object. seen_ persists across all
    // calls, so duplicates are found across every banner, not only within one word.
    explicit Letters(Writer& out) : out_(out) {}

    // Writes picture i of a word as folder + i + ".png" from text[i]; widths needs at least one
    // entry per character.
    void Write(const std::string& folder, const std::string& text, const std::vector<int>& widths, double height) {
        for (std::size_t i = 0; i < text.size(); ++i)
            Letter(folder + std::to_string(i) + ".png", std::string(1, text[i]), widths[i], height);
    }

    // Sizes the picture from the glyph's ink width at this font size. The width is measured on a
    // throwaway 4 by 4 canvas, since extents depend on the font and size, not on the surface.
    void Letter(const std::string& path, const std::string& glyph, int maxWidth, double height) {
        const double size = height * 1.12;
        double natural = 0;
        {
            Canvas probe(4, 4);
            Font(probe.Cr(), size, true);
            cairo_text_extents_t e;
            cairo_text_extents(probe.Cr(), glyph.c_str(), &e);
            natural = e.width;
        }
        const double pad = 5;
        // The glyph is narrowed only when its ink plus 5 px of padding on each side exceeds
        // maxWidth. With maxWidth 44 and natural 40, squeeze is 34 / 40 = 0.85 and w = 44. With
        // natural 30, squeeze stays 1 and w = 40.
        const double squeeze = std::min(1.0, (maxWidth - 2 * pad) / natural);
        const int w = int(std::ceil(natural * squeeze + 2 * pad));
        // Height is the cap height plus both pads: 58 gives 68.
        const int h = int(std::ceil(height + 2 * pad));
        const Rgba picture = DrawTopLeft(w, h, 0, [&](cairo_t* cr) {
            Font(cr, size, true);
            cairo_text_extents_t e;
            cairo_text_extents(cr, glyph.c_str(), &e);
            // The baseline goes at pad + height. The vertical scale height / -y_bearing stretches
            // the ink top to exactly height: an ink top 52 px high at height 58 scales by about
            // 1.12. move_to(-x_bearing) puts the ink's left edge at x 0, that is at pad.
            cairo_translate(cr, pad, pad + height);
            cairo_scale(cr, squeeze, height / -e.y_bearing);
            cairo_new_path(cr);
            cairo_move_to(cr, -e.x_bearing, 0);
            cairo_text_path(cr, glyph.c_str());
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // Three halo strokes, 7.8, 5.2 and 2.6 wide, each at alpha 0.14, so alpha builds up
            // toward the outline. stroke_preserve keeps the path for the fill, and the widths are
            // squeezed by the same transform as the letter.
            for (int i = 3; i >= 1; --i) {
                cairo_set_line_width(cr, 2.6 * i);
                Source(cr, Neon.WithAlpha(0.14));
                cairo_stroke_preserve(cr);
            }
            // The gradient runs in the letter's scaled space from the ink top (-height) to the
            // baseline (0), so every letter gets the same bands whatever its squeeze: bright
            // above, a sharp dark band between 0.48 and 0.52, warm below.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, -height, 0, 0);
            cairo_pattern_add_color_stop_rgb(p, 0.0, 1.0, 1.0, 1.0);
            cairo_pattern_add_color_stop_rgb(p, 0.48, 0.5, 0.78, 1.0);
            cairo_pattern_add_color_stop_rgb(p, 0.52, 0.12, 0.25, 0.6);
            cairo_pattern_add_color_stop_rgb(p, 0.6, 1.0, 0.6, 0.25);
            cairo_pattern_add_color_stop_rgb(p, 1.0, 1.0, 0.92, 0.55);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            cairo_set_line_width(cr, 1.6);
            Source(cr, pal::Ice);
            cairo_stroke(cr);
        });
        // Repeated letters of one size come out identical; say so rather than write a silent copy.
        auto it = seen_.find(picture.Pixels);
        if (it != seen_.end() && picture.Width == it->second.first) {
            out_.Png(path, picture, it->second.second);
            return;
        }
        seen_.emplace(picture.Pixels, std::make_pair(picture.Width, path));
        out_.Png(path, picture);
    }

private:
    Writer& out_;
    std::map<std::vector<std::uint32_t>, std::pair<int, std::string>> seen_;
};

// The widths each letter may take: the distance to the next letter of its word, or `last` for the
// last letter of a word.
std::vector<int> Gaps(const std::vector<int>& dx, const std::vector<int>& wordEnds, int last) {
    // widths[i] is the step to the next letter's position, except at a word end, which gets last.
    // The final index must be in wordEnds, or dx[i + 1] reads past the end. For GAME OVER, dx {0,
    // 51, 102, 167, 263, 308, 353, 398} with ends {3, 7} and last 60 gives 51, 51, 65, 60, 45, 45,
    // 45, 60.
    std::vector<int> widths(dx.size());
    for (std::size_t i = 0; i < dx.size(); ++i) {
        bool end = false;
        for (int e : wordEnds) end = end || int(i) == e;
        widths[i] = end ? last : dx[i + 1] - dx[i];
    }
    return widths;
}

void BannerLetters(Writer& out) {
    Letters letters(out);
    // Cap height shared by every banner word.
    const double h = 58;
    // GET READY FOR LEVEL
    letters.Write(
        "gfx/font/gr/", "GETREADYFORLEVEL",
        Gaps({0, 40, 80, 140, 181, 220, 260, 300, 367, 409, 449, 502, 537, 574, 611, 648}, {2, 7, 10, 15}, 44), h);
    // LEVEL COMPLETED; the first word's images run right to left (4 is its first letter).
    {
        // Image i takes width wl[i] and the letter first[4 - i], so image 0 holds the word's last
        // letter.
        const std::vector<int> wl = {44, 44, 46, 46, 42};  // images 0-4: L E V E L read backwards
        const std::string first = "LEVEL";
        for (int i = 0; i < 5; ++i)
            letters.Letter("gfx/font/lc/" + std::to_string(i) + ".png", std::string(1, first[std::size_t(4 - i)]),
                           wl[std::size_t(i)], h);
        const std::string second = "COMPLETED";
        const std::vector<int> dx = {255, 296, 336, 386, 425, 463, 501, 539, 577};
        // Gaps over the second word, with its only end at 8, gives 41, 40, 50, 39, 38, 38, 38, 38,
        // and 48 for the last letter.
        const std::vector<int> widths = Gaps(dx, {8}, 48);
        for (int i = 0; i < 9; ++i)
            letters.Letter("gfx/font/lc/" + std::to_string(5 + i) + ".png", std::string(1, second[std::size_t(i)]),
                           widths[std::size_t(i)], h);
    }
    // CRASH AND BURN! (a life lost)
    letters.Write("gfx/font/fa/", "CRASHANDBURN!",
                  Gaps({0, 42, 84, 116, 157, 217, 258, 298, 368, 407, 445, 481, 509}, {4, 7, 12}, 44), h);
    // GAME OVER
    letters.Write("gfx/font/go/", "GAMEOVER", Gaps({0, 51, 102, 167, 263, 308, 353, 398}, {3, 7}, 60), h);
    // THE END
    letters.Write("gfx/font/te/", "THEEND", Gaps({0, 66, 133, 237, 297, 357}, {2, 5}, 60), h);
    // The level number: digits 0-9 (units, about 56 wide), and the tens pictures 10 ("1", narrow) and
    // 20-50 ("2"-"5"); 18 px taller than the letters so they share the letters' baseline.
    const double dh = h + 18;
    // Units digits get up to 60 px, so a digit is narrowed only when its ink exceeds 50 px.
    for (int d = 0; d <= 9; ++d)
        letters.Letter("gfx/font/grnum/" + std::to_string(d) + ".png", std::to_string(d), 60, dh);
    // The tens "1" gets 40 px instead of 60, so it is narrowed whenever its ink exceeds 30 px.
    letters.Letter("gfx/font/grnum/10.png", "1", 40, dh);
    for (int d = 2; d <= 5; ++d)
        letters.Letter("gfx/font/grnum/" + std::to_string(d * 10) + ".png", std::to_string(d), 54, dh);
}

}  // namespace

// Writes the HUD pictures and then the banner letters; the two share only the writer.
void DashboardArt(Writer& out) {
    Dashboard(out);
    BannerLetters(out);
}

}  // namespace assetgen::art
