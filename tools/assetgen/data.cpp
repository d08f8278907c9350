#include "tools/assetgen/data.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tools/assetgen/art.h"
#include "tools/assetgen/data_common.h"
#include "tools/assetgen/manifest.h"
#include "tools/assetgen/scene_images.h"

namespace assetgen {

// Parallax rises with the layer number, so the draw order (back to front) agrees with depth. Layers
// 9-12 carry gates, ground, actors and beams in the actors' own coordinates and must stay at 1.
// A layer shows the stretch of its turn (6000 x mulu) from mulu x CameraX on; with CameraX =
// 3000 - W / 2 that stretch ends inside the turn only while mulu >= W / (3000 + W / 2), 0.33 for a
// playfield 1152 wide; 0.40 leaves room. Beyond that (a wider playfield, or a slower layer) the game
// draws the next turn of the layer beside its own (TurnsBeside in game/world/scrolling.h).
const LayerSetting LayerSettings[14] = {
    {0.40, 0, "stars"},          {0.42, 0, "sky"},        {0.45, 0, "planets"},   {0.50, 0, "far mountains"},
    {0.56, 0, "near mountains"}, {0.65, 1, "haze"},       {0.75, 1, "far props"}, {0.85, 1, "props"},
    {0.95, 0, "near props"},     {1.00, 0, "gates"},      {1.00, 0, "ground"},    {1.00, 0, "actors"},
    {1.00, 0, "beams"},          {1.30, 2, "foreground"},
};

namespace {

// Where the fonts come from: the DejaVu fonts of Debian's fonts-dejavu-core (Bitstream Vera licence
// and its DejaVu extension, public domain changes): free to copy, embed and redistribute.
const char* const kFontFolder = "/usr/share/fonts/truetype/dejavu/";

std::vector<std::uint8_t> ReadWhole(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file + " (install fonts-dejavu-core)");
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> TextFile(const std::vector<std::string>& lines) {
    ByteBuilder b;
    for (const std::string& line : lines) b.Line(line);
    return b.Take();
}

std::string Decimal(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

const SceneImage& Image(const char* name) {
    for (const SceneImage& image : kSceneImages)
        if (std::string(image.Name) == name) return image;
    throw std::logic_error(std::string("scene image not listed: ") + name);
}

struct Tint {
    float R, G, B;
};

// A theme is a place: its colours and the things that stand in it.
struct Theme {
    const char* Name;
    Tint Stars, Nebula1, Nebula2, Far, Near, Ground, Props, Haze;
    const char* Planet;
    const char* Props1;
    const char* Props2;
};

const Theme kThemes[] = {
    // clang-format off
    {"moon", {220, 230, 255}, {70, 110, 255}, {150, 80, 255}, {95, 110, 150}, {130, 140, 175}, {175, 182, 200},
     {185, 190, 210}, {120, 140, 200}, "earth.png", "rock.png", "habitat.png"},
    {"desert", {255, 235, 215}, {255, 120, 50}, {255, 60, 90}, {150, 80, 70}, {195, 115, 80}, {225, 150, 100},
     {230, 170, 130}, {230, 140, 100}, "prplplanet.png", "rock.png", "tower.png"},
    {"ice", {220, 245, 255}, {60, 200, 255}, {120, 140, 255}, {120, 160, 215}, {165, 200, 240}, {205, 230, 250},
     {200, 235, 255}, {170, 210, 255}, "moon.png", "crystal.png", "rock.png"},
    {"jungle", {230, 255, 230}, {60, 230, 150}, {40, 160, 255}, {60, 110, 95}, {80, 150, 100}, {120, 190, 115},
     {160, 230, 150}, {110, 200, 160}, "greenplanet.png", "plant.png", "rock.png"},
    {"fortress", {235, 225, 255}, {230, 60, 255}, {80, 90, 255}, {90, 80, 125}, {125, 105, 155}, {170, 160, 195},
     {200, 190, 230}, {170, 120, 220}, "earth.png", "tower.png", "habitat.png"},
    // clang-format on
};

const Theme& ThemeOf(int level) {
    if (level <= 10) return kThemes[0];
    if (level <= 20) return kThemes[1];
    if (level <= 30) return kThemes[2];
    if (level <= 40) return kThemes[3];
    return kThemes[4];
}

SceneRecord Piece(const char* name, double x, double y, Tint t, int blend = 3, double alpha = 1.0, int detail = 0) {
    SceneRecord r;
    r.Detail = detail;
    r.Name = name;
    r.Blend = blend;
    r.Alpha = float(alpha);
    r.Red = t.R;
    r.Green = t.G;
    r.Blue = t.B;
    r.X = float(std::trunc(x));
    r.Y = float(std::trunc(y));
    return r;
}

int Wrap(int layer) { return int(std::lround(6000.0 * LayerSettings[layer].Mulu)); }

// Fills a layer's width with a horizontally seamless strip, stretched a little so the pieces meet.
void Strip(std::vector<SceneRecord>& out, int layer, const char* name, double bottom, Tint t, Random& rnd,
           double heightVariation) {
    const SceneImage& image = Image(name);
    const int wrap = Wrap(layer);
    const int n = std::max(1, int(std::ceil(double(wrap) / image.Width)));
    const double pieceWidth = double(wrap) / n;
    const float scaleX = float((pieceWidth + 2.0) / image.Width);
    const double shift = rnd.Range(0.0, pieceWidth);
    for (int i = 0; i < n; ++i) {
        double sy = 1.0 + rnd.Range(-heightVariation, heightVariation);
        double x = std::fmod(shift + (i + 0.5) * pieceWidth, double(wrap));
        SceneRecord r = Piece(name, x, bottom - image.Height * sy / 2.0, t);
        r.ScaleX = scaleX;
        r.ScaleY = float(sy);
        out.push_back(r);
    }
}

// Scatters pieces over the parts of the vertical wrap outside the play band, seen while the world
// scrolls down into a level.
void Filler(std::vector<SceneRecord>& out, int layer, const char* name, int count, Tint t, int blend, double alpha,
            double scaleLow, double scaleHigh, Random& rnd, int detail) {
    const int wrap = Wrap(layer);
    const int half = wrap / 2;
    for (int i = 0; i < count; ++i) {
        double y = rnd.Range(-half, half - 1);
        // Keep the band the player sees at the start of the level clear.
        if (y > -250 && y < 1000) y = y < 375 ? -250 - rnd.Range(0, half - 250) : 1000 + rnd.Range(0, half - 1001);
        SceneRecord r = Piece(name, rnd.Range(0, wrap - 1), y, t, blend, alpha, detail);
        double s = rnd.Range(scaleLow, scaleHigh);
        r.ScaleX = r.ScaleY = float(s);
        r.Rotation = float(std::trunc(rnd.Range(0, 360)));
        out.push_back(r);
    }
}

// Things standing on the ground of a parallax layer: foot at `foot`, scaled for depth.
void Props(std::vector<SceneRecord>& out, int layer, const char* name, int count, double scale, double foot, Tint t,
           Random& rnd, int detail) {
    const SceneImage& image = Image(name);
    const int wrap = Wrap(layer);
    const double spacing = double(wrap) / count;
    for (int i = 0; i < count; ++i) {
        double s = scale * rnd.Range(0.8, 1.15);
        double x = std::fmod((i + rnd.Range(0.1, 0.9)) * spacing, double(wrap));
        SceneRecord r = Piece(name, x, foot - image.Height * s / 2.0, t, 3, 1.0, detail);
        r.ScaleX = float(rnd.Chance(0.5) ? s : -s);  // mirrored half of the time
        r.ScaleY = float(s);
        out.push_back(r);
    }
}

Tint Dim(Tint t, double k) { return {float(t.R * k), float(t.G * k), float(t.B * k)}; }

// Where the first view of a level shows its pieces: the camera starts with the ship, at world x
// 3000, in the middle of a view 1152 wide.
constexpr double kViewWidth = 1152;
constexpr double kViewStartX = 3000 - kViewWidth / 2;

double ViewX(const SceneRecord& r, int layer) { return r.X - LayerSettings[layer].Mulu * kViewStartX; }
double DiscRadius(const SceneRecord& r) { return Image(r.Name.c_str()).Width * std::abs(r.ScaleX) / 2; }

// The play sky's planet (layer 1) and the title backdrop's planet and moon (layer 2) are on screen
// together while the ship goes down into the level and while it flies to the next one: the title
// layers stay until play begins. Two such discs over one another read as one planet drawn twice.
// Their parallax differs little (the way down moves them some 60 pixels against each other), so
// discs that start apart stay apart: the sky's planet takes the place nearest its own, in the first
// view, whose disc clears the title's planet, and the moon too where there is room, by kDiscGap.
constexpr double kDiscGap = 64;

void KeepSkyPlanetApart(SceneRecord& planet, const std::vector<const SceneRecord*>& titlePieces) {
    const double r = DiscRadius(planet);
    const double shift = LayerSettings[1].Mulu * kViewStartX;  // world x = view x + shift
    auto clears = [&](double x, const SceneRecord& other) {
        const double dx = x - shift - ViewX(other, 2), dy = planet.Y - other.Y;
        return std::hypot(dx, dy) >= r + DiscRadius(other) + kDiscGap;
    };
    // Whole world positions from the one that shows half the disc at the left to the right's.
    const double first = std::ceil(shift + r / 2), last = std::floor(shift + kViewWidth - r / 2);
    for (const std::size_t considered : {titlePieces.size(), std::size_t(1)}) {
        double best = 0;
        bool found = false;
        for (double x = first; x <= last; x += 1) {
            bool ok = true;
            for (std::size_t i = 0; i < considered && ok; ++i) ok = clears(x, *titlePieces[i]);
            if (ok && (!found || std::abs(x - planet.X) < std::abs(best - planet.X))) best = x, found = true;
        }
        if (found) {
            planet.X = float(best);
            return;
        }
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeScene(const std::vector<SceneRecord>& records) {
    ByteBuilder b;
    for (const SceneRecord& r : records) {
        b.U8(std::uint8_t(r.Detail));
        b.Line(r.Name);
        b.I32(r.Blend);
        b.F32(r.Alpha);
        b.F32(r.Red);
        b.F32(r.Green);
        b.F32(r.Blue);
        b.F32(r.Rotation);
        b.F32(r.ScaleX);
        b.F32(r.ScaleY);
        b.F32(r.X);
        b.F32(r.Y);
    }
    return b.Take();
}

std::vector<std::vector<SceneRecord>> BuildScene(int level) {
    const Theme& theme = ThemeOf(level);
    Random rnd(std::uint64_t(level) * 7919u + 17u);
    std::vector<std::vector<SceneRecord>> layers(14);

    // 0: the star field, tiled over the whole turn.
    {
        const SceneImage& stars = Image("stars.png");
        const int wrap = Wrap(0);
        for (int ty = 0; ty * stars.Height < wrap; ++ty)
            for (int tx = 0; tx * stars.Width < wrap; ++tx)
                layers[0].push_back(Piece("stars.png", stars.Width * (tx + 0.5), -wrap / 2 + stars.Height * (ty + 0.5),
                                          theme.Stars, 4));
    }
    // 1: the sky during play (layers 0 and 2 show only at the title): stars, the theme's planet and
    // nebulae of the theme's two colours, all over the wrap.
    {
        const SceneImage& stars = Image("stars.png");
        const int wrap = Wrap(1);
        const int n = int(std::ceil(double(wrap) / stars.Width));
        const double tile = double(wrap) / n;
        for (int ty = 0; ty < n; ++ty)
            for (int tx = 0; tx < n; ++tx) {
                SceneRecord r = Piece("stars.png", tile * (tx + 0.5), -wrap / 2 + tile * (ty + 0.5), theme.Stars, 4);
                r.ScaleX = r.ScaleY = float((tile + 1) / stars.Width);
                layers[1].push_back(r);
            }
        const double cameraShift = LayerSettings[1].Mulu * (3000 - 1152 / 2);
        SceneRecord planet =
            Piece(theme.Planet, cameraShift + rnd.Range(100, 1000), rnd.Range(110, 220), {255, 255, 255});
        const double size = std::string(theme.Planet) == "moon.png" ? 1.5 : rnd.Range(0.6, 0.85);
        planet.ScaleX = planet.ScaleY = float(size);
        for (int i = 0; i < 9; ++i) {
            SceneRecord r = Piece("nebula.png", rnd.Range(0, wrap - 1), rnd.Range(-wrap / 2, wrap / 2 - 1),
                                  i % 2 ? theme.Nebula1 : theme.Nebula2, 4, rnd.Range(0.35, 0.6), i < 5 ? 0 : 1);
            double s = rnd.Range(1.2, 2.2);
            r.ScaleX = r.ScaleY = float(s);
            r.Rotation = float(std::trunc(rnd.Range(0, 360)));
            layers[1].push_back(r);
        }
        layers[1].push_back(planet);  // in front of the nebulae
    }
    // 2: the title's near backdrop: a planet high in the sky, a moon, more planets above and below
    // for the way down. Its planet is never the sky's own: both show on the way down, and the same
    // planet twice in one sky reads as a fault.
    {
        const Tint white{255, 255, 255};
        const double cameraShift = LayerSettings[2].Mulu * (3000 - 1152 / 2);
        const char* nearPlanets[] = {"earth.png", "prplplanet.png", "greenplanet.png"};
        const char* nearPlanet = nearPlanets[level % 3];
        if (std::string(nearPlanet) == theme.Planet) nearPlanet = nearPlanets[(level + 1) % 3];
        SceneRecord planet = Piece(nearPlanet, cameraShift + rnd.Range(250, 900), rnd.Range(150, 260), white);
        double s = rnd.Range(0.8, 1.1);
        planet.ScaleX = planet.ScaleY = float(s);
        layers[2].push_back(planet);
        SceneRecord moon = Piece("moon.png", planet.X + float(rnd.Range(-420, -260)), rnd.Range(90, 140), white);
        moon.ScaleX = moon.ScaleY = float(rnd.Range(0.45, 0.7));
        layers[2].push_back(moon);
        const char* far[] = {"earth.png", "prplplanet.png", "greenplanet.png", "moon.png"};
        Filler(layers[2], 2, far[level % 4], 2, white, 3, 1.0, 0.3, 0.5, rnd, 0);
        Filler(layers[2], 2, far[(level + 1) % 4], 2, white, 3, 1.0, 0.25, 0.4, rnd, 0);
        KeepSkyPlanetApart(layers[1].back(), {&layers[2][0], &layers[2][1]});
    }
    // 3, 4: mountain ranges whose feet go behind the ground.
    Strip(layers[3], 3, "mountainsfar.png", 700, theme.Far, rnd, 0.15);
    Filler(layers[3], 3, "cloud.png", 8, theme.Haze, 3, 0.35, 0.8, 1.6, rnd, 1);
    Strip(layers[4], 4, "mountainsnear.png", 710, theme.Near, rnd, 0.2);
    Filler(layers[4], 4, "asteroid.png", 10, Dim(theme.Props, 0.8), 3, 1.0, 0.6, 1.2, rnd, 1);
    // 5: haze and far things on the horizon.
    Props(layers[5], 5, theme.Props2, 5, 0.45, 676, Dim(theme.Props, 0.7), rnd, 1);
    Filler(layers[5], 5, "cloud.png", 10, theme.Haze, 3, 0.3, 1.0, 2.0, rnd, 1);
    // 6-8: the theme's things, larger and brighter the nearer they stand.
    Props(layers[6], 6, theme.Props1, 6, 0.6, 678, Dim(theme.Props, 0.8), rnd, 1);
    Filler(layers[6], 6, "asteroid.png", 10, Dim(theme.Props, 0.9), 3, 1.0, 0.8, 1.5, rnd, 2);
    Props(layers[7], 7, theme.Props2, 4, 0.8, 682, Dim(theme.Props, 0.9), rnd, 1);
    Props(layers[7], 7, "rock.png", 5, 0.7, 676, Dim(theme.Props, 0.85), rnd, 2);
    Props(layers[8], 8, theme.Props1, 5, 1.0, 686, theme.Props, rnd, 0);
    Filler(layers[8], 8, "cloud.png", 12, theme.Haze, 3, 0.4, 1.2, 2.4, rnd, 1);
    // 10: the ground, its surface on the ground line.
    {
        const SceneImage& ground = Image("grnd2.png");
        const int n = 6000 / ground.Width;
        for (int i = 0; i < n; ++i)
            layers[10].push_back(
                Piece("grnd2.png", ground.Width * (i + 0.5), 661 - 8 + ground.Height / 2, theme.Ground));
    }
    // 13: foreground rocks rushing past on the way down, and a thin drifting haze.
    Filler(layers[13], 13, "fgrock.png", 6, Dim(theme.Ground, 0.5), 3, 1.0, 1.0, 1.6, rnd, 2);
    Filler(layers[13], 13, "cloud.png", 6, theme.Haze, 3, 0.25, 2.0, 3.0, rnd, 2);
    return layers;
}

void GenerateData(Writer& out) {
    // Fonts: the menus' regular and bold faces, and the update manager's built-in font.
    const std::vector<std::uint8_t> regular = ReadWhole(std::string(kFontFolder) + "DejaVuSans.ttf");
    const std::vector<std::uint8_t> bold = ReadWhole(std::string(kFontFolder) + "DejaVuSans-Bold.ttf");
    out.Bytes("fonts/md.ttf", regular, Kind::Ttf);
    out.Bytes("fonts/bd.ttf", bold, Kind::Ttf);
    out.BuiltinBytes("launcher", "../../shared/fonts/vera.ttf", regular, Kind::Ttf);

    for (int n = 0; n < 14; ++n) {
        const LayerSetting& s = LayerSettings[n];
        out.Bytes("data/config/" + std::to_string(n) + ".ini",
                  TextFile({"detail = " + std::to_string(s.Detail), "mulu = " + Decimal(s.Mulu),
                            std::string("name = ") + s.Name}),
                  Kind::Ini);
    }

    for (int level = 0; level < kLevelCount; ++level) {
        std::vector<std::vector<SceneRecord>> scene = BuildScene(level);
        for (int layer : kSceneLayerNumbers)
            out.Bytes("data/scenes/" + std::to_string(level) + "/" + std::to_string(layer) + ".dat",
                      EncodeScene(scene[std::size_t(layer)]), Kind::Dat);
    }

    GenerateRecordings(out);

    out.Bytes("video.ini",
              TextFile({"Screen Mode = WINDOWED", "AutoScale = ON", "Delta = OFF", "Detail = HIGH", "FX = ALL",
                        "Particles = 200"}),
              Kind::Ini);

    // The icon: one entry holding a PNG.
    const int size = 48;
    const std::vector<std::uint8_t> png = EncodePng(IconPicture(size));
    ByteBuilder ico;
    ico.U16(0);
    ico.U16(1);
    ico.U16(1);
    ico.U8(std::uint8_t(size));
    ico.U8(std::uint8_t(size));
    ico.U8(0);
    ico.U8(0);
    ico.U16(1);
    ico.U16(32);
    ico.U32(std::uint32_t(png.size()));
    ico.U32(6 + 16);
    ico.Append(png);
    out.Bytes("quellar.ico", ico.Take(), Kind::Ico);
}

}  // namespace assetgen
