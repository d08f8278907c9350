// The contact sheet: one PNG with every generated picture, each labelled by its path. Frame sequences
// show a strip of evenly spaced frames; strips are shown whole. Pictures sit on a dark checkerboard
// so that both their transparency and their glows can be judged.
#include "tools/assetgen/contact_sheet.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "tools/assetgen/art_common.h"
#include "tools/assetgen/manifest.h"

namespace assetgen {

namespace {

// One cell of the sheet: its label and the pictures behind it, where a frame sequence collects
// every one of its frames in manifest order.
struct Group {
    std::string Label;
    std::vector<std::filesystem::path> Files;  // all frames, in order
};

// Accepts paths ending in four digits and ".png" with at least one character before them, e.g.
// "fx/boom0003.png" gives base "fx/boom.png" and number 3; a shorter or non-digit tail returns
// false and leaves base and number untouched.
bool IsFrameName(const std::string& path, std::string& base, int& number) {
    if (path.size() < 9 || path.compare(path.size() - 4, 4, ".png") != 0) return false;
    const std::string digits = path.substr(path.size() - 8, 4);
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    base = path.substr(0, path.size() - 8) + ".png";
    number = std::stoi(digits);
    return true;
}

// Frame 0 opens a sequence keyed by program and base, so equal names in two programs stay apart;
// later frames with that key join it, while a numbered frame seen before its frame 0 becomes a
// cell of its own.
std::vector<Group> Groups(const std::vector<ManifestEntry>& manifest, const std::filesystem::path& dist,
                          const std::filesystem::path& builtin) {
    std::vector<Group> groups;
    std::map<std::string, std::size_t> sequences;
    for (const ManifestEntry& e : manifest) {
        if (e.FileKind != Kind::Png) continue;
        const std::filesystem::path file = EntryFile(e, dist, builtin);
        std::string base;
        int number = 0;
        const std::string key = e.Program + ":" + e.Path;
        if (IsFrameName(e.Path, base, number)) {
            const std::string seqKey = e.Program + ":" + base;
            auto it = sequences.find(seqKey);
            if (it != sequences.end()) {
                groups[it->second].Files.push_back(file);
                continue;
            }
            if (number == 0) {
                sequences[seqKey] = groups.size();
                groups.push_back({base, {file}});
                continue;
            }
        }
        groups.push_back({(e.Program.empty() ? "" : "[" + e.Program + "] ") + e.Path, {file}});
    }
    // The frame count is appended only after the whole manifest is read, because frames keep
    // joining a group until then.
    for (Group& g : groups)
        if (g.Files.size() > 1) g.Label += "  (" + std::to_string(g.Files.size()) + " frames)";
    return groups;
}

// Owns a surface loaded from a PNG until the drawing loop destroys it.
struct Thumb {
    cairo_surface_t* Surface = nullptr;
    double Scale = 1;
};

// Cells flow left to right and wrap to a new row past kSheetW.
constexpr double kPad = 8, kLabelH = 16, kSheetW = 2400;

}  // namespace

int WriteContactSheet(const std::vector<ManifestEntry>& manifest, const std::filesystem::path& dist,
                      const std::filesystem::path& builtin, const std::string& file) {
    const std::vector<Group> groups = Groups(manifest, dist, builtin);

    // Lay out cells in rows: each cell shows up to 8 frames, scaled to fit 180 x 140 each (smaller
    // sprites are enlarged up to 2x so their detail can be seen).
    struct Cell {
        const Group* G;
        std::vector<Thumb> Thumbs;
        double W = 0, H = 0, X = 0, Y = 0;
    };
    std::vector<Cell> cells;
    // A throwaway 4x4 surface gives a cairo context for measuring label widths before the sheet's
    // height, and so the real canvas, is known.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* measure = cairo_create(probe);
    art::Font(measure, 11, false);
    for (const Group& g : groups) {
        Cell cell{&g, {}, 0, 0, 0, 0};
        const std::size_t n = g.Files.size();
        const std::size_t shown = std::min<std::size_t>(n, 8);
        const double boxW = n > 1 ? 140 : 300, boxH = n > 1 ? 120 : 200;
        double rowW = 0, rowH = 0;
        for (std::size_t i = 0; i < shown; ++i) {
            // Spreads the shown frames evenly and always includes the first and last: for n = 20
            // and shown = 8, i * 19 / 7 picks 0, 2, 5, 8, 10, 13, 16, 19.
            const std::size_t index = shown == 1 ? 0 : i * (n - 1) / (shown - 1);
            cairo_surface_t* s = cairo_image_surface_create_from_png(g.Files[index].c_str());
            // An unreadable file is skipped, so a cell can end up with fewer thumbnails, or none,
            // yet still keeps its label.
            if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
                std::fprintf(stderr, "contact sheet: cannot read %s\n", g.Files[index].c_str());
                cairo_surface_destroy(s);
                continue;
            }
            const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
            // The smallest factor wins: a 64x64 frame in a 140x120 box is capped at 2, while a
            // 600x400 single picture in 300x200 gets 0.5.
            const double scale = std::min({2.0, boxW / w, boxH / h});
            cell.Thumbs.push_back({s, scale});
            rowW += w * scale + kPad;
            rowH = std::max(rowH, h * scale);
        }
        cell.W = std::max(rowW, art::TextWidth(measure, g.Label) + 4) + kPad;
        cell.H = rowH + kLabelH + kPad * 2;
        cells.push_back(std::move(cell));
    }
    cairo_destroy(measure);
    cairo_surface_destroy(probe);

    double x = kPad, y = kPad, rowH = 0;
    for (Cell& c : cells) {
        // A cell moves to a new row only if it would cross the sheet's width and is not already
        // first in its row, so an over-wide cell still gets a row to itself.
        if (x + c.W > kSheetW && x > kPad) {
            x = kPad;
            y += rowH + kPad;
            rowH = 0;
        }
        c.X = x;
        c.Y = y;
        x += c.W + kPad;
        rowH = std::max(rowH, c.H);
    }
    const int height = int(y + rowH + kPad);

    art::Canvas canvas(int(kSheetW), height);
    cairo_t* cr = canvas.Cr();
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_paint(cr);
    art::Font(cr, 11, false);
    for (Cell& c : cells) {
        // Checkerboard behind the pictures.
        cairo_save(cr);
        cairo_rectangle(cr, c.X, c.Y, c.W, c.H);
        cairo_clip(cr);
        for (double cy = c.Y; cy < c.Y + c.H; cy += 8)
            for (double cx = c.X; cx < c.X + c.W; cx += 8) {
                // Parity is taken from the cell's own corner, so every cell's checkerboard starts
                // with the same shade.
                const bool odd = (int((cx - c.X) / 8) + int((cy - c.Y) / 8)) % 2;
                cairo_set_source_rgb(cr, odd ? 0.16 : 0.2, odd ? 0.16 : 0.2, odd ? 0.18 : 0.22);
                cairo_rectangle(cr, cx, cy, 8, 8);
                cairo_fill(cr);
            }
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.85, 0.88, 0.92);
        cairo_move_to(cr, c.X + 4, c.Y + 12);
        cairo_show_text(cr, c.G->Label.c_str());
        double tx = c.X + kPad;
        for (const Thumb& t : c.Thumbs) {
            const double w = cairo_image_surface_get_width(t.Surface) * t.Scale;
            cairo_save(cr);
            cairo_translate(cr, tx, c.Y + kLabelH + kPad);
            cairo_scale(cr, t.Scale, t.Scale);
            cairo_set_source_surface(cr, t.Surface, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            tx += w + kPad;
            // Each thumbnail is drawn exactly once, so its surface is released right after
            // painting.
            cairo_surface_destroy(t.Surface);
        }
    }
    const std::vector<std::uint8_t> png = EncodePng(canvas.Take());
    std::ofstream outFile(file, std::ios::binary);
    outFile.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Checked after the write, so both a failure to open and a failure to write end up here.
    if (!outFile) {
        std::fprintf(stderr, "contact sheet: cannot write %s\n", file.c_str());
        return 1;
    }
    // The count is of cells, so a frame sequence counts as one picture.
    std::printf("contact sheet: %zu pictures on %s\n", cells.size(), file.c_str());
    return 0;
}

}  // namespace assetgen
