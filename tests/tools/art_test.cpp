// The generated pictures: every picture the programs load is there with its frame count and the sizes
// the code relies on, and none of them looks like a placeholder: each has real opaque coverage and more
// than one colour, the frames of an animation all differ, no two files are silent copies of each other,
// and no visible pixel is the mask colour (exact black). A few geometry checks tie the drawings to the
// offsets the game uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "tests/support/temp_dir.h"
#include "tests/tools/generated_files.h"
#include "tools/assetgen/art.h"
#include "tools/assetgen/contact_sheet.h"

namespace {

using assetgen::Kind;
using assetgen::ManifestEntry;

// What one picture looks like, gathered once for all tests.
struct Stats {
    // Kept whole so failures can name the file as Program:Path and the geometry checks can reload
    // it through Load.
    ManifestEntry Entry;
    int Width = 0, Height = 0;
    std::size_t PixelHash = 0;  // hash of the decoded pixels
    std::size_t FileHash = 0;   // hash of the file's bytes
    int Opaque = 0;             // pixels with alpha >= 128
    int Visible = 0;            // pixels with alpha > 0
    int Colours = 0;            // distinct RGB values among pixels with alpha >= 16 (counted up to 2)
    int Black = 0;              // visible pixels that are exactly (0, 0, 0)
};

// Stats keeps only hashes and counts, so the checks that look at single pixels decode the file
// again from the folder EntryFile picks for the entry; an undecodable file gives an empty
// optional.
std::optional<gentest::PngInfo> Load(const ManifestEntry& e) {
    return gentest::DecodePng(gentest::ReadFile(assetgen::EntryFile(e, gentest::Dist(), gentest::Builtin())));
}

// One pass over the RGBA bytes, four per pixel: a fully transparent pixel is skipped at once, so
// it counts toward none of Visible, Opaque, Black or Colours. A pixel (0, 0, 0, 10) is visible and
// black, yet too faint (alpha under 16) to count as a colour.
Stats Measure(const ManifestEntry& e, const gentest::PngInfo& png, const std::vector<std::uint8_t>& bytes) {
    Stats s;
    s.Entry = e;
    s.Width = png.Width;
    s.Height = png.Height;
    // Viewing the decoded bytes as a string_view lets std::hash hash them without a copy;
    // identical pixel buffers always give identical hashes, which the frame comparison relies on.
    const std::string_view pixels(reinterpret_cast<const char*>(png.Rgba.data()), png.Rgba.size());
    s.PixelHash = std::hash<std::string_view>()(pixels);
    // Hashes the encoded file rather than the pixels, so two files holding the same picture in
    // different encodings hash differently here; the copy check uses this one.
    s.FileHash =
        std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // RGB of the first pixel with alpha >= 16; Colours only has to tell one colour from more, so
    // it stops at 2 as soon as any later such pixel differs from this one.
    std::uint32_t first = 0;
    // The i + 3 bound keeps a trailing partial pixel from being read.
    for (std::size_t i = 0; i + 3 < png.Rgba.size(); i += 4) {
        const int r = png.Rgba[i], g = png.Rgba[i + 1], b = png.Rgba[i + 2], a = png.Rgba[i + 3];
        if (a == 0) continue;
        ++s.Visible;
        if (a >= 128) ++s.Opaque;
        if (r == 0 && g == 0 && b == 0) ++s.Black;
        if (a >= 16 && s.Colours < 2) {
            // Packs the three 8-bit channels as 0xRRGGBB: (0x20, 0x40, 0x60) becomes 0x204060.
            const std::uint32_t rgb = std::uint32_t(r << 16 | g << 8 | b);
            if (s.Colours == 0) {
                first = rgb;
                s.Colours = 1;
            } else if (rgb != first) {
                s.Colours = 2;
            }
        }
    }
    return s;
}

// The sequence a frame file belongs to ("gfx/x0007.png" -> "gfx/x.png"), or "" for other files.
std::string SequenceOf(const std::string& path) {
    // Nine characters is the least that can hold one name character, four digits and ".png".
    if (path.size() < 9 || path.compare(path.size() - 4, 4, ".png") != 0) return "";
    // Checks the four characters just before ".png": for "gfx/x0007.png" (13 characters) that is
    // indexes 5 to 8.
    for (std::size_t i = path.size() - 8; i < path.size() - 4; ++i)
        if (path[i] < '0' || path[i] > '9') return "";
    // Drops the digits and the extension and puts ".png" back: "gfx/x0007.png" gives "gfx/x" +
    // ".png".
    return path.substr(0, path.size() - 8) + ".png";
}

// All decoding happens once for the whole suite in SetUpTestSuite; every test below reads the same
// static pictures_, byPath_ and broken_ and never changes them.
class GeneratedArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const ManifestEntry& e : gentest::Manifest()) {
            // Only pictures are measured here; sound entries belong to the audio tests.
            if (e.FileKind != Kind::Png) continue;
            const auto bytes = gentest::ReadFile(assetgen::EntryFile(e, gentest::Dist(), gentest::Builtin()));
            const auto png = gentest::DecodePng(bytes);
            // An undecodable file is recorded and skipped instead of stopping the setup, so
            // EveryPictureDecodes can name each one while the other tests simply do not see it.
            if (!png) {
                broken_.push_back(e.Program + ":" + e.Path);
                continue;
            }
            pictures_.push_back(Measure(e, *png, bytes));
            // Keyed "Program:Path"; the game's own files have an empty Program, so their key
            // starts with ":" and matches Find's default program "".
            byPath_[e.Program + ":" + e.Path] = pictures_.size() - 1;
        }
    }
    // The returned pointer points into pictures_, which stays put because nothing is added after
    // SetUpTestSuite; null means no decoded picture has that program and path.
    static const Stats* Find(const std::string& path, const std::string& program = "") {
        auto it = byPath_.find(program + ":" + path);
        return it == byPath_.end() ? nullptr : &pictures_[it->second];
    }
    // Counts frames from 0000 upward and stops at the first one missing: for "gfx/pod.png" it
    // probes gfx/pod0000.png, gfx/pod0001.png and so on, so a gap ends the count even if later
    // frames exist. Only the game's own files (program "") are searched, and the path must end in
    // ".png".
    static int Frames(const std::string& path) {
        int n = 0;
        char digits[16];
        for (;; ++n) {
            // Four zero-padded digits plus ".png"; the 16-byte buffer holds that with room to
            // spare.
            std::snprintf(digits, sizeof digits, "%04d.png", n);
            if (!Find(path.substr(0, path.size() - 4) + digits)) return n;
        }
    }
    static std::vector<Stats> pictures_;
    static std::map<std::string, std::size_t> byPath_;
    static std::vector<std::string> broken_;
};
std::vector<Stats> GeneratedArt::pictures_;
std::map<std::string, std::size_t> GeneratedArt::byPath_;
std::vector<std::string> GeneratedArt::broken_;

TEST_F(GeneratedArt, EveryPictureDecodes) {
    // A floor on the count catches a manifest that has lost most of its pictures while every
    // remaining one still passes the checks.
    EXPECT_GT(pictures_.size(), 1300u);
    for (const std::string& path : broken_) ADD_FAILURE() << path << " does not decode";
}

// Every picture the programs open, with the frame counts the code indexes and the sizes it states
// (0 = free).
TEST_F(GeneratedArt, EveryPictureTheProgramsLoadIsThere) {
    // A zero width or height means that side is not checked.
    struct Single {
        const char* Path;
        int W, H;
    };
    const Single singles[] = {
        // clang-format off
        {"gfx/greenlaser.png", 0, 0}, {"gfx/purplelaser.png", 0, 0}, {"gfx/redlaser.png", 0, 0},
        {"gfx/playershipboost1.png", 0, 0}, {"gfx/playershipboost2.png", 0, 0}, {"gfx/playershipboost3.png", 0, 0},
        {"gfx/hole.png", 0, 0}, {"gfx/trnsprtrbm.png", 0, 0}, {"gfx/trnsprtrglw.png", 0, 0}, {"gfx/shield.png", 0, 0},
        {"gfx/redbullet.png", 0, 0}, {"gfx/sparkr.png", 0, 0}, {"gfx/sparkp.png", 0, 0}, {"gfx/sparkb.png", 0, 0},
        {"gfx/podlght.png", 0, 0}, {"gfx/purplebullet.png", 0, 0}, {"gfx/bluebullet.png", 0, 0},
        {"gfx/lwbeam.png", 0, 0}, {"gfx/foot.png", 0, 0}, {"gfx/bullet.png", 0, 0}, {"gfx/ebbhglow.png", 0, 0},
        {"gfx/ebbhwglow.png", 0, 0}, {"gfx/ebbhwdot.png", 0, 0}, {"gfx/photon.png", 256, 7},
        {"gfx/quellarlogo.png", 0, 0}, {"gfx/radarglow.png", 624, 91}, {"gfx/gui/background.png", 0, 0},
        {"gfx/gui/separator.png", 0, 0}, {"gfx/gui/separatorb.png", 524, 0}, {"gfx/gui/slidersurfacesmall.png", 0, 0},
        {"gfx/gui/slidersurfacebig.png", 0, 0}, {"gfx/gui/slidersmall.png", 0, 0},
        {"gfx/gui/slidersmallmouseover.png", 0, 0}, {"gfx/gui/sliderbig.png", 0, 0},
        {"gfx/gui/sliderbigmouseover.png", 0, 0}, {"gfx/gui/buttonstart.png", 0, 0},
        {"gfx/gui/buttonstartmouseover.png", 0, 0}, {"gfx/gui/glowboxleftpart.png", 0, 0},
        {"gfx/gui/glowboxcenterpart.png", 0, 0}, {"gfx/gui/glowboxrightpart.png", 0, 0}, {"gfx/gui/loader.png", 0, 0},
        {"gfx/gui/loaderbar.png", 320, 16}, {"gfx/db/podsurface.png", 0, 0}, {"gfx/db/pod.png", 0, 0},
        {"gfx/db/sb.png", 0, 0}, {"gfx/db/shipsurface.png", 0, 0}, {"gfx/db/ship.png", 0, 0},
        {"gfx/db/shipshield.png", 0, 0}, {"gfx/db/booston.png", 97, 0}, {"gfx/db/ledoff.png", 0, 0},
        {"gfx/db/ledon.png", 0, 0}, {"gfx/db/laseron.png", 0, 0}, {"gfx/db/trackeron.png", 0, 0},
        {"gfx/db/nukeon.png", 0, 0}, {"gfx/help/abck.png", 0, 0}, {"gfx/help/abckovr.png", 0, 0},
        {"gfx/help/afwr.png", 0, 0}, {"gfx/help/afwrovr.png", 0, 0}, {"gfx/scene/grnd2.png", 0, 0},
        // clang-format on
    };
    // A missing picture is reported and skipped, so the size checks never dereference null.
    for (const Single& s : singles) {
        const Stats* p = Find(s.Path);
        if (!p) {
            ADD_FAILURE() << s.Path << " is missing";
            continue;
        }
        // Only the sides the table states are compared; "gfx/gui/separatorb.png" is checked for
        // width 524 alone.
        if (s.W) {
            EXPECT_EQ(p->Width, s.W) << s.Path;
        }
        if (s.H) {
            EXPECT_EQ(p->Height, s.H) << s.Path;
        }
    }
    // The numbered pictures are checked for presence only: 0 to 9 under gfx/db and 0 to 7 under
    // gfx/help.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Find("gfx/db/" + std::to_string(i) + ".png")) << i;
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(Find("gfx/help/" + std::to_string(i) + ".png")) << i;
    // Each font folder with its glyph count: "gr" needs gfx/font/gr/0.png through
    // gfx/font/gr/15.png.
    const std::pair<const char*, int> fonts[] = {{"gr", 16}, {"lc", 14}, {"fa", 13}, {"go", 8}, {"te", 6}};
    for (const auto& [folder, count] : fonts)
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(Find(std::string("gfx/font/") + folder + "/" + std::to_string(i) + ".png")) << folder << i;
    // The number font holds 0 to 10 and then the tens 20 to 50, each as its own file.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50})
        EXPECT_TRUE(Find("gfx/font/grnum/" + std::to_string(i) + ".png")) << i;
    // These are looked up under their program, so they must exist as that program's entries, not
    // as the game's own files.
    EXPECT_TRUE(Find("gfx/lp.png", "quellar"));
    EXPECT_TRUE(Find("gfx/bw.png", "quellar"));
    // The launcher's names are matched exactly as the manifest stores them, including the leading
    // "../../_quellar/".
    for (const char* name :
         {"bg.png", "../../_quellar/gfx/gui/glowboxleftpart.png", "../../_quellar/gfx/gui/glowboxcenterpart.png",
          "../../_quellar/gfx/gui/glowboxrightpart.png"})
        EXPECT_TRUE(Find(name, "launcher")) << name;

    // The least frame count for each animation; 1 marks a count the data leaves free.
    const std::pair<const char*, int> sequences[] = {
        // clang-format off
        {"gfx/explosion.png", 1},     {"gfx/stargate.png", 249},        {"gfx/trnsprtr.png", 15},
        {"gfx/playershipright.png", 17}, {"gfx/playershipleft.png", 17}, {"gfx/scollector.png", 24},
        {"gfx/pod.png", 9},           {"gfx/cargo.png", 17},            {"gfx/pickup.png", 1},
        {"gfx/laser.png", 1},         {"gfx/health.png", 1},            {"gfx/life.png", 1},
        {"gfx/nuke.png", 1},          {"gfx/shield.png", 1},            {"gfx/tracker.png", 1},
        {"gfx/rocketde.png", 1},      {"gfx/saucer.png", 24},           {"gfx/saw.png", 24},
        {"gfx/spk.png", 1},           {"gfx/mine.png", 14},             {"gfx/tankwheels.png", 24},
        {"gfx/tankgun.png", 36},      {"gfx/mshrm.png", 20},            {"gfx/mshrmengine.png", 1},
        {"gfx/lwllclsd.png", 1},      {"gfx/lwtop.png", 1},             {"gfx/lwbottom.png", 1},
        {"gfx/dome.png", 13},         {"gfx/radar.png", 24},            {"gfx/rocket.png", 12},
        {"gfx/spherebody.png", 1},    {"gfx/sphereparts.png", 1},       {"gfx/pyra.png", 1},
        {"gfx/jellyfish.png", 1},     {"gfx/hunter.png", 1},            {"gfx/crusher.png", 1},
        {"gfx/star.png", 16},         {"gfx/cube.png", 24},             {"gfx/rcntnr.png", 1},
        {"gfx/bluesaucer.png", 16},   {"gfx/spdr.png", 17},             {"gfx/spdrturning.png", 17},
        {"gfx/spdrspinning.png", 16}, {"gfx/mbss1body.png", 1},         {"gfx/bossgun.png", 360},
        {"gfx/mb2body.png", 1},       {"gfx/mb2topgun.png", 25},        {"gfx/mb2bottomgun.png", 25},
        {"gfx/bbss1body.png", 30},    {"gfx/bsaucer.png", 1},           {"gfx/endbosstopdish.png", 1},
        {"gfx/endbossbottomdish.png", 1}, {"gfx/endbosstopgun.png", 61}, {"gfx/endbossbottomgun.png", 61},
        {"gfx/endbosstopbhg.png", 2}, {"gfx/endbossbottombhg.png", 2},  {"gfx/endbosshp.png", 2},
        // clang-format on
    };
    // Frames only counts consecutive frames from 0000, so a missing frame in the middle lowers the
    // result and fails this check.
    for (const auto& [path, minimum] : sequences) {
        const int frames = Frames(path);
        // Animations whose frame count the data list leaves free still animate.
        EXPECT_GE(frames, std::max(minimum, 2)) << path;
    }
}

// Both coverage thresholds scale with the picture's area, so small sprites and large backgrounds
// face the same proportions.
TEST_F(GeneratedArt, EveryPictureHasRealCoverageAndMoreThanOneColour) {
    for (const Stats& s : pictures_) {
        SCOPED_TRACE(s.Entry.Program + ":" + s.Entry.Path);
        const int area = s.Width * s.Height;
        // A 64 x 64 picture needs 16 opaque pixels, while a 4 x 4 one (area 16) needs only area /
        // 4 = 4.
        EXPECT_GE(s.Opaque, std::min(16, area / 4)) << "hardly anything opaque";
        // Multiplying instead of dividing keeps the check in integers: the 256 x 7 photon strip
        // (area 1792) needs at least 5 visible pixels, since 4 * 400 = 1600 falls short.
        EXPECT_GE(s.Visible * 400, area) << "less than a quarter per cent of the picture drawn";
        // Colours is capped at 2, so this asks for at least two distinct RGB values among pixels
        // with alpha >= 16.
        EXPECT_GE(s.Colours, 2) << "a single flat colour";
    }
}

// Black counts only pixels with nonzero alpha, so fully transparent black pixels pass.
TEST_F(GeneratedArt, NoVisiblePixelIsTheMaskColour) {
    for (const Stats& s : pictures_) EXPECT_EQ(s.Black, 0) << s.Entry.Program << ":" << s.Entry.Path;
}

// Groups the game's frame files by their sequence name and requires, within each sequence, one
// size and no two identical pixel buffers.
TEST_F(GeneratedArt, FramesOfEveryAnimationDiffer) {
    std::map<std::string, std::vector<const Stats*>> sequences;
    for (const Stats& s : pictures_) {
        const std::string base = SequenceOf(s.Entry.Path);
        // Only the game's own files are grouped; frame files that belong to a program are left
        // out.
        if (!base.empty() && s.Entry.Program.empty()) sequences[base].push_back(&s);
    }
    // The sequences table in the previous test has 57 entries; a smaller count here means frames
    // were lost or no longer parse as frames.
    EXPECT_GE(sequences.size(), 57u);
    for (const auto& [base, frames] : sequences) {
        SCOPED_TRACE(base);
        std::map<std::size_t, std::string> seen;
        for (const Stats* f : frames) {
            // Each frame is compared with the first frame collected for its sequence, which
            // follows manifest order.
            EXPECT_EQ(f->Width, frames.front()->Width) << f->Entry.Path << ": every frame has the size of frame 0";
            EXPECT_EQ(f->Height, frames.front()->Height) << f->Entry.Path;
            // A repeated pixel hash makes emplace fail and leaves the iterator on the earlier
            // frame, so the message names both files.
            auto [it, fresh] = seen.emplace(f->PixelHash, f->Entry.Path);
            EXPECT_TRUE(fresh) << f->Entry.Path << " repeats " << it->second;
        }
    }
    // The photon strip's sixteen cells are sixteen different frames too.
    const Stats* photon = Find("gfx/photon.png");
    // ASSERT ends the test here when the strip is missing, since the cell slicing below reads
    // fixed offsets.
    ASSERT_TRUE(photon);
    const auto png = Load(photon->Entry);
    ASSERT_TRUE(png);
    std::set<std::string> cells;
    // The strip is cut into sixteen cells 16 pixels wide and 7 rows high, matching the 256 x 7
    // size checked earlier. Cell c of row y starts at byte (y * 256 + c * 16) * 4: cell 3, row 2
    // starts at (512 + 48) * 4 = 2240.
    for (int c = 0; c < 16; ++c) {
        std::string cell;
        for (int y = 0; y < 7; ++y)
            cell.append(reinterpret_cast<const char*>(&png->Rgba[std::size_t((y * 256 + c * 16) * 4)]), 16 * 4);
        // Each cell's seven 64-byte rows are joined into one string; the set drops duplicates, so
        // 16 entries means all sixteen cells differ.
        cells.insert(cell);
    }
    EXPECT_EQ(cells.size(), 16u);
}

// The first file seen with each byte hash is kept; every later file with the same bytes must be
// explained as a declared copy or an embedded one.
TEST_F(GeneratedArt, NoTwoFilesAreSilentCopies) {
    std::map<std::size_t, const Stats*> byHash;
    for (const Stats& s : pictures_) {
        auto [it, fresh] = byHash.emplace(s.FileHash, &s);
        if (fresh) continue;
        const ManifestEntry &a = it->second->Entry, &b = s.Entry;
        // A copy is declared when either entry's SameAs names the other's path, or both name the
        // same nonempty third path.
        const bool declared = b.SameAs == a.Path || a.SameAs == b.Path || (!a.SameAs.empty() && a.SameAs == b.SameAs);
        // The update manager embeds the glow box pictures that the game installs under gfx/gui/.
        const std::string suffix = a.Path;
        const bool embeddedCopy = !b.Program.empty() && b.Path.size() > suffix.size() &&
                                  b.Path.compare(b.Path.size() - suffix.size(), suffix.size(), suffix) == 0;
        EXPECT_TRUE(declared || embeddedCopy)
            << b.Program << ":" << b.Path << " is the same file as " << a.Program << ":" << a.Path;
    }
}

// The drawings agree with the offsets the code uses.
TEST_F(GeneratedArt, GeometryMatchesTheGame) {
    // Tank gun: the barrel reaches each frame's muzzle tip, and ends there.
    const int tips[36][2] = {
        {44, 2},    {43, 0},    {41, -3},   {39, -6},   {36, -8},   {33, -10},  {30, -12},  {27, -13},  {24, -14},
        {21, -15},  {18, -16},  {15, -17},  {13, -18},  {10, -19},  {7, -20},   {5, -21},   {2, -22},   {0, -23},
        {-3, -21},  {-5, -20},  {-8, -18},  {-10, -17}, {-13, -17}, {-15, -16}, {-18, -15}, {-20, -14}, {-23, -13},
        {-26, -12}, {-29, -11}, {-32, -10}, {-35, -8},  {-38, -6},  {-41, -3},  {-43, 0},   {-44, 2},   {-45, 5}};
    // Each entry in tips is the muzzle's offset in pixels from the centre of that frame's picture.
    for (int f = 0; f < 36; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "gfx/tankgun%04d.png", f);
        const Stats* s = Find(name);
        ASSERT_TRUE(s) << name;
        const auto png = Load(s->Entry);
        ASSERT_TRUE(png);
        // Samples alpha at an offset from the picture's centre, truncating to whole pixels; a
        // point outside the picture reads as 0, so a tip past the edge counts as transparent.
        auto alpha = [&](double x, double y) {
            const int px = int(png->Width / 2 + x), py = int(png->Height / 2 + y);
            if (px < 0 || py < 0 || px >= png->Width || py >= png->Height) return 0;
            return int(png->Rgba[std::size_t((py * png->Width + px) * 4 + 3)]);
        };
        // A unit vector along the barrel. For frame 0, tip (44, 2) has length about 44.05: the
        // point 2 px inward, about (42.0, 1.9), must have alpha >= 128, and the point 5 px
        // outward, about (49.0, 2.2), must be fully transparent.
        const double len = std::hypot(tips[f][0], tips[f][1]);
        const double ux = tips[f][0] / len, uy = tips[f][1] / len;
        EXPECT_GE(alpha(tips[f][0] - 2 * ux, tips[f][1] - 2 * uy), 128) << name << ": barrel short of the muzzle";
        EXPECT_EQ(alpha(tips[f][0] + 5 * ux, tips[f][1] + 5 * uy), 0) << name << ": barrel beyond the muzzle";
    }
    // The ground's surface lies 8 px below its top edge: solid under it, open sky above.
    const Stats* ground = Find("gfx/scene/grnd2.png");
    ASSERT_TRUE(ground);
    const auto g = Load(ground->Entry);
    ASSERT_TRUE(g);
    // Row 16 must be fully opaque in every column and the bottom row too, while more than three
    // quarters of row 2 must be fully transparent: on a 1024-pixel-wide ground that is more than
    // 768 columns.
    int solid = 0, sky = 0;
    for (int x = 0; x < g->Width; ++x) {
        solid += g->Rgba[std::size_t((16 * g->Width + x) * 4 + 3)] == 255;
        sky += g->Rgba[std::size_t((2 * g->Width + x) * 4 + 3)] == 0;
        EXPECT_EQ(g->Rgba[std::size_t(((g->Height - 1) * g->Width + x) * 4 + 3)], 255) << "bottom edge must be solid";
    }
    EXPECT_EQ(solid, g->Width);
    EXPECT_GT(sky, g->Width * 3 / 4);
    // The radar frame keeps the 600 x 67 radar window at (12, 12) dark (it is drawn additively).
    const Stats* radar = Find("gfx/radarglow.png");
    ASSERT_TRUE(radar);
    const auto r = Load(radar->Entry);
    ASSERT_TRUE(r);
    int lit = 0;
    // Scans the window inset by 4 px on each side: rows 16 to 74 and columns 16 to 607 of the 600
    // x 67 window at (12, 12).
    for (int y = 16; y < 12 + 67 - 4; ++y)
        for (int x = 16; x < 12 + 600 - 4; ++x) {
            const std::uint8_t* p = &r->Rgba[std::size_t((y * r->Width + x) * 4)];
            // Brightness is the strongest channel scaled by alpha; a pixel counts as lit above 48.
            lit += std::max({p[0], p[1], p[2]}) * p[3] / 255 > 48;
        }
    // 600 * 67 / 50 = 804, so under 2% of the window's 40200 pixels may be lit.
    EXPECT_LT(lit, 600 * 67 / 50) << "the radar window is covered";
    // Letters settle with their top at StartY - 66.65; the first tally line is at y 283, so a letter
    // (top at 197) must be under 86 px high. Digits sit 18 px higher.
    for (const Stats& s : pictures_) {
        // rfind(prefix, 0) == 0 tests whether the path starts with the prefix.
        if (s.Entry.Path.rfind("gfx/font/", 0) != 0) continue;
        const bool digit = s.Entry.Path.rfind("gfx/font/grnum/", 0) == 0;
        // Letters may be at most 86 px high; number-font pictures, sitting 18 px higher, may reach
        // 104.
        EXPECT_LE(s.Height, digit ? 86 + 18 : 86) << s.Entry.Path;
    }
    // The logo stays clear of the menu windows below it.
    const Stats* logo = Find("gfx/quellarlogo.png");
    ASSERT_TRUE(logo);
    // The logo may be at most 200 px high.
    EXPECT_LE(logo->Height, 200);
}

// The contact sheet lays out pictures and frame strips from the manifest; a missing file is reported
// and skipped, an unwritable sheet is an error.
TEST(ContactSheet, DrawsThePicturesItIsGiven) {
    testsupport::TempDir dir;
    assetgen::Writer out(dir.Path() / "dist", dir.Path() / "builtin");
    // Three 20 x 10 frames gfx/x0000.png to gfx/x0002.png, each a flat colour 0x101010 apart:
    // 0xff204060, 0xff305070 and 0xff406080.
    for (int f = 0; f < 3; ++f) {
        assetgen::Rgba frame(20, 10);
        frame.Pixels.assign(frame.Pixels.size(), 0xff204060u + std::uint32_t(f) * 0x101010u);
        char name[32];
        std::snprintf(name, sizeof name, "gfx/x%04d.png", f);
        out.Png(name, frame);
    }
    // A builtin picture under the "quellar" program, so the sheet must also find files in the
    // builtin folder.
    out.BuiltinPng("quellar", "gfx/lp.png", assetgen::IconPicture(32));
    std::vector<ManifestEntry> manifest = out.Manifest();
    // An entry whose file was never written; the sheet must still be produced with a zero result.
    manifest.push_back({"gfx/missing.png", Kind::Png, "", 4, 4, ""});
    const auto sheet = dir.Path() / "sheet.png";
    // Zero means the sheet was written.
    ASSERT_EQ(assetgen::WriteContactSheet(manifest, dir.Path() / "dist", dir.Path() / "builtin", sheet.string()), 0);
    const auto png = gentest::DecodePng(gentest::ReadFile(sheet));
    ASSERT_TRUE(png);
    // Only lower bounds on the size: the sheet has room for at least the pictures it was given.
    EXPECT_GT(png->Width, 100);
    EXPECT_GT(png->Height, 40);
    // A destination folder that does not exist must give a nonzero result.
    EXPECT_NE(assetgen::WriteContactSheet(manifest, dir.Path() / "dist", dir.Path() / "builtin",
                                          (dir.Path() / "no" / "such" / "folder" / "sheet.png").string()),
              0);
}

// The window icon: the requested size, drawn, with more than one colour.
TEST(IconPicture, IsDrawnAtTheAskedSize) {
    // Checked at three sizes, so the drawing must scale rather than suit one size.
    for (int size : {16, 32, 48}) {
        const assetgen::Rgba icon = assetgen::IconPicture(size);
        ASSERT_EQ(icon.Width, size);
        ASSERT_EQ(icon.Height, size);
        int opaque = 0;
        std::set<std::uint32_t> colours;
        for (std::uint32_t p : icon.Pixels) {
            // The top byte is taken as alpha and the low 24 bits as colour, the same layout as the
            // 0xff-topped frames in the contact sheet test.
            opaque += (p >> 24) == 255;
            colours.insert(p & 0xffffffu);
        }
        // More than half the icon must be fully opaque and it must hold more than ten distinct
        // colours: at size 16 that is more than 128 opaque pixels.
        EXPECT_GT(opaque, size * size / 2) << size;
        EXPECT_GT(colours.size(), 10u) << size;
    }
}

}  // namespace
