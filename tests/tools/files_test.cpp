// The generated installation: every file the manifest lists exists and decodes as its kind, and the
// data files (layer settings, scenes, recordings, video.ini, icon) follow their record layouts and
// the scene geometry the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "tests/tools/generated_files.h"
#include "tools/assetgen/data.h"

namespace {

using assetgen::Kind;
using assetgen::ManifestEntry;

// Fixture that reads the build's manifest once for the whole suite and indexes it by
// "program:path" for the lookups of every test.
class GeneratedFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        manifest_ = gentest::Manifest();
        // When two entries share a key, the later one replaces the earlier in byPath_;
        // EveryListedFileExistsAndDecodes checks manifest_ itself for duplicates.
        for (const ManifestEntry& e : manifest_) byPath_[e.Program + ":" + e.Path] = e;
    }
    // With the default empty program the key is ":path", so an entry listed under a program is
    // found only when that program is passed.
    static const ManifestEntry* Find(const std::string& path, const std::string& program = "") {
        auto it = byPath_.find(program + ":" + path);
        return it == byPath_.end() ? nullptr : &it->second;
    }
    static std::vector<std::uint8_t> Read(const std::string& path) { return gentest::ReadFile(gentest::Dist() / path); }
    // Frames of a sequence (base path without ".png"), from the manifest.
    static int SequenceFrames(const std::string& base) {
        // Counts base0000.png, base0001.png, and so on up to the first number missing from the
        // manifest: with frames 0000 to 0002 listed it returns 3, with none it returns 0, and
        // frames after a gap are never counted.
        int n = 0;
        char suffix[16];
        for (;; ++n) {
            std::snprintf(suffix, sizeof suffix, "%04d.png", n);
            if (!Find(base + suffix)) return n;
        }
    }
    static std::vector<ManifestEntry> manifest_;
    static std::map<std::string, ManifestEntry> byPath_;
};
// Definitions of the static members, which SetUpTestSuite fills.
std::vector<ManifestEntry> GeneratedFiles::manifest_;
std::map<std::string, ManifestEntry> GeneratedFiles::byPath_;

TEST_F(GeneratedFiles, ManifestListsTheSoundFontAndDataFiles) {
    std::vector<std::pair<std::string, std::string>> expected;  // program, path
    // Sounds listed under the "quellar" program.
    for (const char* name : {"glaspoof.wav", "peeeooop_x.wav", "laserblast.wav", "laservr.wav",    "bounce.wav",
                             "shoot.wav",    "impact.wav",     "explosion1.wav", "explosion2.wav", "whoosh.wav",
                             "warning1.wav", "warning2.wav",   "merge.wav",      "swoof.wav",      "spark.wav",
                             "charge1.wav",  "pwrup.wav",      "burnout.wav",    "timert.wav",     "pooghrr.wav"})
        expected.push_back({"quellar", name});
    // The launcher's font is listed by a path that climbs out of its own directory.
    expected.push_back({"launcher", "../../shared/fonts/vera.ttf"});
    for (const char* name : {"move",  "click", "s4",     "s5",     "s6",  "s8",       "s9",  "v1",       "v2",
                             "v3",    "v4",    "v5",     "v6",     "v7",  "v8",       "v9",  "podalarm", "portal",
                             "trail", "arm",   "extend", "psaved", "nop", "thruster", "mine"})
        expected.push_back({"", std::string("sfx/") + name + ".wav"});
    for (const char* name : {"title", "ingame", "bosstheme", "descent1", "gameover"})
        expected.push_back({"", std::string("Music/") + name + ".ogg"});
    for (const char* name : {"fonts/md.ttf", "fonts/bd.ttf", "video.ini", "quellar.ico"})
        expected.push_back({"", name});
    // Fourteen layer files, numbered 0 to 13.
    for (int n = 0; n < 14; ++n) expected.push_back({"", "data/config/" + std::to_string(n) + ".ini"});
    // Levels 0 to 50 inclusive, that is 51 levels, each with a file for every number in
    // kSceneLayerNumbers.
    for (int level = 0; level <= 50; ++level)
        for (int layer : assetgen::kSceneLayerNumbers)
            expected.push_back({"", "data/scenes/" + std::to_string(level) + "/" + std::to_string(layer) + ".dat"});
    for (int level : assetgen::kAttractLevels)
        for (const char* name : {"startx.dat", "scrolling.dat", "sprites.dat"})
            expected.push_back({"", "video/" + std::to_string(level) + "/" + name});
    for (const auto& [program, path] : expected) EXPECT_NE(Find(path, program), nullptr) << program << ":" << path;
    // A 15th file must be absent both from the manifest and from the dist directory on disk.
    EXPECT_EQ(Find("data/config/14.ini"), nullptr) << "a 15th layer would never scroll";
    EXPECT_FALSE(std::filesystem::exists(gentest::Dist() / "data/config/14.ini"));
}

TEST_F(GeneratedFiles, EveryListedFileExistsAndDecodes) {
    // A floor on the entry count, so a nearly empty manifest cannot pass the loop below by having
    // few entries to check.
    ASSERT_GT(manifest_.size(), 700u);
    std::set<std::string> seen;
    for (const ManifestEntry& e : manifest_) {
        SCOPED_TRACE(e.Program + ":" + e.Path);
        // insert reports false for its second member when the key is already in the set.
        EXPECT_TRUE(seen.insert(e.Program + ":" + e.Path).second) << "listed twice";
        const auto bytes = gentest::ReadFile(assetgen::EntryFile(e, gentest::Dist(), gentest::Builtin()));
        // ReadFile returns no bytes for a file it cannot open, so a missing file and an empty one
        // both stop the test here.
        ASSERT_FALSE(bytes.empty()) << "missing or empty";
        std::string why;
        switch (e.FileKind) {
            case Kind::Png: {
                auto png = gentest::DecodePng(bytes);
                ASSERT_TRUE(png.has_value());
                EXPECT_EQ(png->Width, e.Width);
                EXPECT_EQ(png->Height, e.Height);
                break;
            }
            case Kind::Wav: EXPECT_TRUE(gentest::DecodeWav(bytes, why).has_value()) << why; break;
            case Kind::Ogg: EXPECT_TRUE(gentest::DecodeOgg(bytes, why).has_value()) << why; break;
            case Kind::Ttf: {
                FT_Library lib;
                ASSERT_EQ(FT_Init_FreeType(&lib), 0);
                FT_Face face;
                // The face reads from bytes, which lives until after the face is freed below.
                ASSERT_EQ(FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), 0, &face), 0);
                EXPECT_TRUE(FT_IS_SCALABLE(face));
                // Printable ASCII and the Latin-1 letters typed into high-score names.
                for (FT_ULong c = 32; c <= 255; ++c)
                    if (c <= 126 || c >= 161) {
                        EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << "character " << c;
                    }
                FT_Done_Face(face);
                FT_Done_FreeType(lib);
                break;
            }
            case Kind::Ini: {
                std::string text(bytes.begin(), bytes.end());
                // The file must end in CRLF, so no text is left after the last line.
                EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
                // Every CRLF-ended line must hold " = "; a line without a closing CRLF stops the
                // test at the ASSERT.
                for (std::size_t at = 0; at < text.size();) {
                    std::size_t end = text.find("\r\n", at);
                    ASSERT_NE(end, std::string::npos);
                    EXPECT_NE(text.substr(at, end - at).find(" = "), std::string::npos) << text.substr(at, end - at);
                    at = end + 2;
                }
                break;
            }
            case Kind::Dat:
                // rfind with position 0 tests for the prefix. Dat files that are neither scenes
                // nor sprite recordings must be a whole number of 4-byte values, as ParseFloats
                // reads them.
                if (e.Path.rfind("data/scenes/", 0) == 0)
                    EXPECT_TRUE(gentest::ParseScene(bytes).has_value());
                else if (e.Path.ends_with("sprites.dat"))
                    EXPECT_TRUE(gentest::ParseSprites(bytes).has_value());
                else
                    EXPECT_EQ(bytes.size() % 4, 0u);
                break;
            // The icon has its own test below; Other files are checked only for being present and
            // non-empty.
            case Kind::Ico:
            case Kind::Other: break;
        }
    }
}

// Walks the icon header: reserved 0, type 1, one image, then that image's directory entry.
TEST_F(GeneratedFiles, IconHoldsOnePngEntry) {
    const auto bytes = Read("quellar.ico");
    gentest::Reader r{bytes};
    EXPECT_EQ(r.U16(), 0);
    EXPECT_EQ(r.U16(), 1);
    ASSERT_EQ(r.U16(), 1);
    // Width and height are single bytes, where 0 stands for 256.
    const int width = r.U8(), height = r.U8();
    EXPECT_EQ(r.U8(), 0);   // palette size
    EXPECT_EQ(r.U8(), 0);   // reserved
    EXPECT_EQ(r.U16(), 1);  // planes
    // Bits per pixel.
    EXPECT_EQ(r.U16(), 32);
    // Byte length of the image, then its offset from the start of the file.
    const std::uint32_t length = r.Bytes(4), offset = r.Bytes(4);
    ASSERT_TRUE(r.Ok);
    // The one image must run from its offset to exactly the end of the file.
    ASSERT_EQ(std::size_t(offset) + length, bytes.size());
    auto png = gentest::DecodePng(std::vector<std::uint8_t>(bytes.begin() + offset, bytes.end()));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->Width, width == 0 ? 256 : width);
    EXPECT_EQ(png->Height, height == 0 ? 256 : height);
}

// Compares every byte, so key order, spacing and the CRLF line ends all count.
TEST_F(GeneratedFiles, VideoIniHoldsTheFactoryDefaults) {
    const auto bytes = Read("video.ini");
    EXPECT_EQ(
        std::string(bytes.begin(), bytes.end()),
        "Screen Mode = WINDOWED\r\nAutoScale = ON\r\nDelta = OFF\r\nDetail = HIGH\r\nFX = ALL\r\nParticles = 200\r\n");
}

// Reads "key = value" lines of a layer file.
std::map<std::string, std::string> ReadIni(const std::vector<std::uint8_t>& bytes) {
    std::map<std::string, std::string> keys;
    std::string text(bytes.begin(), bytes.end());
    // Value is everything after the first " = "; lines without it are skipped, text after the last
    // CRLF is dropped, and a repeated key keeps its last value.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) break;
        std::string line = text.substr(at, end - at);
        std::size_t eq = line.find(" = ");
        if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 3);
        at = end + 2;
    }
    return keys;
}

TEST_F(GeneratedFiles, LayerSettingsGiveDepthAndKeepTheActorsLayersAtOne) {
    std::vector<double> mulu;
    for (int n = 0; n < 14; ++n) {
        auto keys = ReadIni(Read("data/config/" + std::to_string(n) + ".ini"));
        ASSERT_TRUE(keys.count("mulu")) << n << ": a missing mulu means a layer that never scrolls";
        ASSERT_TRUE(keys.count("detail") && keys.count("name")) << n;
        // stod throws when the value is not a number, which fails the test.
        mulu.push_back(std::stod(keys["mulu"]));
        // Layers 0, 2 and 9 to 12 must have detail "0".
        if (n == 0 || n == 2 || (n >= 9 && n <= 12)) {
            EXPECT_EQ(keys["detail"], "0") << n;
        }
    }
    // Layers 9 to 12 scroll at exactly the world's speed.
    for (int n = 9; n <= 12; ++n) EXPECT_DOUBLE_EQ(mulu[std::size_t(n)], 1.0) << n;
    // Drawn back to front by number: the farther layers move slower, the foreground faster.
    for (int n = 1; n <= 8; ++n) EXPECT_GT(mulu[std::size_t(n)], mulu[std::size_t(n - 1)]) << n;
    EXPECT_GE(mulu[0], 0.25) << "narrower wraps leave gaps in the widest view";
    // Layer 13 must move faster than the world.
    EXPECT_GT(mulu[13], 1.0);
}

TEST_F(GeneratedFiles, ScenesStandOnTheGroundAndUseDrawnPictures) {
    const ManifestEntry* ground = Find("gfx/scene/grnd2.png");
    ASSERT_NE(ground, nullptr) << "the ground picture is not drawn";
    std::set<std::pair<std::string, float>> looks;
    for (int level = 0; level <= 50; ++level) {
        for (int layer : assetgen::kSceneLayerNumbers) {
            const std::string path = "data/scenes/" + std::to_string(level) + "/" + std::to_string(layer) + ".dat";
            SCOPED_TRACE(path);
            auto records = gentest::ParseScene(Read(path));
            ASSERT_TRUE(records.has_value());
            // LayerSettings is indexed by layer number; the mulu factor scales the bounds below.
            const double m = assetgen::LayerSettings[layer].Mulu;
            for (const auto& r : *records) {
                EXPECT_NE(Find("gfx/scene/" + r.Name), nullptr) << r.Name << " is not drawn";
                EXPECT_TRUE(std::none_of(r.Name.begin(), r.Name.end(), [](char c) { return std::isupper(c); }));
                for (float v : {r.Alpha, r.Red, r.Green, r.Blue, r.Rotation, r.ScaleX, r.ScaleY})
                    EXPECT_TRUE(std::isfinite(v)) << r.Name;
                EXPECT_GT(r.Alpha, 0.0f);
                EXPECT_LE(r.Alpha, 1.0f);
                // Positions must be whole numbers.
                EXPECT_EQ(r.X, std::trunc(r.X));
                EXPECT_EQ(r.Y, std::trunc(r.Y));
                EXPECT_GE(r.X, 0.0);
                // The allowed area shrinks with mulu: at mulu 0.5 X must lie in [0, 3000) and Y in
                // [-1500, 1500).
                EXPECT_LT(r.X, 6000.0 * m);
                EXPECT_GE(r.Y, -3000.0 * m);
                EXPECT_LT(r.Y, 3000.0 * m);
                EXPECT_GE(r.Blend, 1);
                EXPECT_LE(r.Blend, 5);
                EXPECT_LE(r.Detail, 3);
                if (layer == 0 || layer == 2) {
                    EXPECT_EQ(r.Detail, 0) << "the title must show at LOW detail";
                }
                // Distinct pairs of picture name and red tint over all levels and layers; the end
                // of the test needs at least 20.
                looks.insert({r.Name, r.Red});
            }
            // The ground checks apply to layer 10 only.
            if (layer != 10) continue;
            // The ground covers the whole width with its surface on the ground line.
            std::vector<std::pair<double, double>> spans;
            for (const auto& r : *records) {
                if (r.Name != "grnd2.png") continue;
                // Y is the picture's centre, so Y minus half the scaled height is its top edge,
                // and 8 below that must sit within 1 of 661: a 64-high picture at scale 1 needs Y
                // near 685.
                EXPECT_NEAR(r.Y - ground->Height * r.ScaleY / 2 + 8, 661, 1.0);
                // abs keeps mirrored pieces (negative ScaleX) at their true width.
                const double half = ground->Width * std::abs(r.ScaleX) / 2;
                spans.push_back({r.X - half, r.X + half});
            }
            ASSERT_FALSE(spans.empty()) << "no ground";
            // Sweep over the pieces sorted by left edge: covered is the farthest right edge
            // reached so far. With covered at 500, a piece starting at 500.4 passes, one starting
            // at 501 is a gap.
            std::sort(spans.begin(), spans.end());
            double covered = spans.front().first;
            EXPECT_LE(covered, 0.0);
            for (auto [from, to] : spans) {
                EXPECT_LE(from, covered + 0.5) << "gap in the ground at " << covered;
                covered = std::max(covered, to);
            }
            EXPECT_GE(covered, 6000.0);
        }
    }
    EXPECT_GE(looks.size(), 20u) << "the levels should not all look the same";
}

// While the ship goes down into a level (and flies to the next) the play sky (layer 1) and the
// title backdrop (layer 2) show together. No planet or moon of the one may stand over one of the
// other in the first view of the level, nor come within the 60-odd pixels the way down moves the
// two layers against each other: two discs over one another look like one planet drawn twice. Nor
// may the two show the same planet (the ice levels' moon excepted: the title has its moon too).
TEST_F(GeneratedFiles, TheSkysPlanetStandsClearOfTheTitlesPlanetsInTheFirstView) {
    // The first view is 1152 by 768 and centred on world X 3000, so it starts at 3000 - 576 =
    // 2424.
    const double viewStart = 3000 - 1152 / 2, margin = 64;
    const std::set<std::string> discs = {"earth.png", "prplplanet.png", "greenplanet.png", "moon.png"};
    struct Disc {
        std::string Name;
        double X, Y, R;
    };
    auto inView = [&](int level, int layer) {
        std::vector<Disc> out;
        const auto records =
            gentest::ParseScene(Read("data/scenes/" + std::to_string(level) + "/" + std::to_string(layer) + ".dat"));
        EXPECT_TRUE(records.has_value());
        if (!records) return out;
        for (const auto& r : *records) {
            if (!discs.count(r.Name)) continue;
            const ManifestEntry* image = Find("gfx/scene/" + r.Name);
            if (!image) continue;
            // Moves the disc into screen coordinates by the layer's share of the view start: at
            // mulu 0.5 a record at X 1500 lands at 1500 - 1212 = 288. The radius is half the
            // scaled picture width.
            const Disc d{r.Name, r.X - assetgen::LayerSettings[layer].Mulu * viewStart, r.Y,
                         image->Width * std::abs(r.ScaleX) / 2.0};
            // Keeps discs whose bounding square overlaps the view.
            if (d.X + d.R > 0 && d.X - d.R < 1152 && d.Y + d.R > 0 && d.Y - d.R < 768) out.push_back(d);
        }
        return out;
    };
    int skyPlanets = 0;
    for (int level = 0; level <= 50; ++level) {
        SCOPED_TRACE(level);
        const auto sky = inView(level, 1), title = inView(level, 2);
        EXPECT_FALSE(title.empty()) << "the title's planet is not in the first view";
        skyPlanets += int(sky.size());
        for (const Disc& a : sky)
            for (const Disc& b : title) {
                if (a.Name != "moon.png") {
                    EXPECT_NE(a.Name, b.Name) << "the same planet twice in one sky";
                }
                // Centres must be farther apart than the two radii plus the margin, so the discs
                // stay 64 pixels clear of each other.
                EXPECT_GE(std::hypot(a.X - b.X, a.Y - b.Y), a.R + b.R + margin)
                    << a.Name << " at " << a.X << "," << a.Y << " and " << b.Name << " at " << b.X << "," << b.Y;
            }
    }
    // Sums the sky's discs in view over the 51 levels, so a level with none must be made up by
    // another with two.
    EXPECT_EQ(skyPlanets, 51) << "every level's play sky shows its planet";
}

TEST_F(GeneratedFiles, RecordingsFollowTheRecorderFormat) {
    std::map<std::string, int> frames;
    // Frame counts per short name: a sequence counts its frames in the manifest, a strip has 16,
    // anything else 1.
    for (const auto& s : assetgen::ShortNames) {
        // Drops the last four characters of the path, the ".png", to get the sequence base.
        std::string base = std::string(s.Path).substr(0, std::string(s.Path).size() - 4);
        frames[s.Name] = s.Kind == assetgen::ShortName::Sequence ? SequenceFrames(base)
                         : s.Kind == assetgen::ShortName::Strip  ? 16
                                                                 : 1;
    }
    // "lp" and "blw" are held to one frame, whatever their kind gave.
    frames["lp"] = frames["blw"] = 1;
    for (int level : assetgen::kAttractLevels) {
        const std::string dir = "video/" + std::to_string(level) + "/";
        SCOPED_TRACE(dir);
        auto start = gentest::ParseFloats(Read(dir + "startx.dat"));
        ASSERT_EQ(start.size(), 1u);
        EXPECT_GE(start[0], 0.0f);
        EXPECT_LT(start[0], 6000.0f);
        auto sprites = gentest::ParseSprites(Read(dir + "sprites.dat"));
        ASSERT_TRUE(sprites.has_value());
        ASSERT_FALSE(sprites->empty());
        auto scrolling = gentest::ParseFloats(Read(dir + "scrolling.dat"));
        // The frame count is the last record's frame plus one, which holds because frames are
        // checked below never to go down.
        const int count = sprites->back().Frame + 1;
        // scrolling has one value per frame plus one more, and that last value is zero.
        ASSERT_EQ(int(scrolling.size()), count + 1);
        EXPECT_EQ(scrolling.back(), 0.0f);
        EXPECT_GT(*std::max_element(scrolling.begin(), scrolling.end()), 5.0f) << "the world should fly past";
        std::vector<int> ships(std::size_t(count), 0);
        std::set<std::string> names;
        int last = 0;
        for (const auto& r : *sprites) {
            EXPECT_GE(r.Frame, last) << "frames out of order";
            last = r.Frame;
            ASSERT_TRUE(frames.count(r.Name)) << r.Name << " is not one of the 62 short names";
            EXPECT_GE(r.FramePointer, 0);
            EXPECT_LT(r.FramePointer, frames[r.Name]) << r.Name << " has no such frame";
            EXPECT_GE(r.Blend, 1);
            EXPECT_LE(r.Blend, 5);
            for (float v : {r.Rotation, r.ScaleX, r.ScaleY}) EXPECT_TRUE(std::isfinite(v)) << r.Name;
            EXPECT_GE(r.Alpha, 0.0f) << r.Name;
            EXPECT_LE(r.Alpha, 1.0f) << r.Name;
            // Clip may only be 0 or 106.
            EXPECT_TRUE(r.Clip == 0 || r.Clip == 106) << r.Name;
            const bool beam = r.Name == "gla" || r.Name == "pla" || r.Name == "rla";
            EXPECT_EQ(r.Width > 0, beam) << r.Name << ": only the beams carry a length";
            // Every sprite stays within 800 of world X 3000.
            EXPECT_GE(r.X, 3000.0f - 800) << r.Name;
            EXPECT_LE(r.X, 3000.0f + 800) << r.Name;
            if (r.Name == "plr" || r.Name == "pll") ++ships[std::size_t(r.Frame)];
            names.insert(r.Name);
        }
        // From frame 1 on each frame has exactly one "plr" or "pll" record; frame 0 is not
        // checked.
        for (int f = 1; f < count; ++f) EXPECT_EQ(ships[std::size_t(f)], 1) << "frame " << f;
        EXPECT_TRUE(names.count("aex")) << "nothing is shot down";
        EXPECT_TRUE(names.count("sta")) << "no enemy warps in";
        EXPECT_TRUE(names.count("pod"));
        EXPECT_TRUE(names.count("gla")) << "the laser never fires";
        EXPECT_GE(names.size(), 12u);
    }
}

// The ship's flame comes with its smoke as the recorder writes it: the puffs ("lp" tinted 180, 180,
// 255, small) right before the flame's own record, in its frame and near it.
TEST_F(GeneratedFiles, RecordedFlamesCarryTheirSmokeRightBeforeThem) {
    for (int level : assetgen::kAttractLevels) {
        const std::string dir = "video/" + std::to_string(level) + "/";
        SCOPED_TRACE(dir);
        auto sprites = gentest::ParseSprites(Read(dir + "sprites.dat"));
        ASSERT_TRUE(sprites.has_value());
        auto isSmoke = [](const gentest::SpriteRecord& r) {
            return r.Name == "lp" && r.Red == 180 && r.Green == 180 && r.Blue == 255;
        };
        // run counts the smoke records just before the current one; any record that is not smoke
        // ends it.
        int run = 0, longest = 0, flames = 0;
        for (std::size_t i = 0; i < sprites->size(); ++i) {
            const auto& r = (*sprites)[i];
            if (isSmoke(r)) {
                ++run;
                // A smoke record can never be the last, since a flame must follow.
                ASSERT_LT(i + 1, sprites->size());
                const auto& next = (*sprites)[i + 1];
                EXPECT_TRUE(isSmoke(next) || next.Name == "bo1")
                    << "a puff of frame " << r.Frame << " before " << next.Name;
                EXPECT_EQ(next.Frame, r.Frame);
                // Smoke records use blend 4 and a scale no larger than 0.048.
                EXPECT_EQ(r.Blend, 4);
                EXPECT_GT(r.ScaleX, 0.0f);
                EXPECT_LE(r.ScaleX, 0.048f);
                continue;
            }
            if (r.Name == "bo1") {
                ++flames;
                // Each puff of the run stands within the smoke's reach of this flame.
                for (std::size_t k = i - std::size_t(run); k < i; ++k) {
                    EXPECT_LT(std::abs((*sprites)[k].X - r.X), 200.0f) << "frame " << r.Frame;
                    EXPECT_LT(std::abs((*sprites)[k].Y - r.Y), 30.0f) << "frame " << r.Frame;
                }
            }
            // longest is updated on every non-smoke record, so it ends as the longest run before
            // any record.
            longest = std::max(longest, run);
            run = 0;
        }
        // Each level must hold more than 600 flame records.
        EXPECT_GT(flames, 600);
        EXPECT_GT(longest, 20) << "the flame never trails its smoke";
    }
}

// Things that stay in the world (pods) move by minus the scroll speed between frames.
TEST_F(GeneratedFiles, RecordedPodsMoveWithTheWorld) {
    for (int level : assetgen::kAttractLevels) {
        const std::string dir = "video/" + std::to_string(level) + "/";
        auto sprites = gentest::ParseSprites(Read(dir + "sprites.dat"));
        auto scrolling = gentest::ParseFloats(Read(dir + "scrolling.dat"));
        ASSERT_TRUE(sprites.has_value());
        std::map<int, std::vector<float>> pods;
        for (const auto& r : *sprites)
            if (r.Name == "pod" && r.Y == 645.0f) pods[r.Frame].push_back(r.X);
        int checked = 0;
        for (const auto& [frame, xs] : pods) {
            // Only pairs of back-to-back frames that both have pods are compared.
            auto next = pods.find(frame + 1);
            if (next == pods.end()) continue;
            for (float x : next->second) {
                // The pod it was: the nearest one, moved by the scroll. Pods stand 750 apart, so a
                // pod further off than 50 px has just walked into view.
                float best = 1e9f;
                // scrolling[frame] is the shift from this frame to the next: a pod at 3200 with a
                // scroll of 12 is expected at 3188.
                for (float before : xs) best = std::min(best, std::abs(x - (before - scrolling[std::size_t(frame)])));
                if (best > 50) continue;
                // A walking pod adds at most half a pixel of its own.
                EXPECT_LE(best, 0.5f) << dir << " frame " << frame;
                ++checked;
            }
        }
        // At least one pod must have been matched across frames, so a level without tracked pods
        // fails.
        EXPECT_GT(checked, 0) << dir;
    }
}

}  // namespace
