// Scene files and level progress: layer settings, the layer sprite file's bytes, the detail
// filter, records cut short, image linking; the level file's bytes and validity rules; damaged
// and oversized files, and saves that fail.
#include "framework/files/scenefiles.h"

#include "framework/files/container.h"
#include "framework/runtime_error.h"
#include "framework/settings.h"
#include "framework/system/environment.h"
#include "platform/bank.h"
#include "tests/support/full_disk.h"
#include "tests/support/pictures.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::FullDisk;
using testsupport::ReadRaw;

// Used to scramble and unscramble every level file in these tests.
const std::string Key = "Hq3vRk9W";

// Writes two lower-case hex digits per byte, so byte layouts compare as readable strings.
std::string Hex(const platform::Bank& bank) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (std::uint8_t b : bank) s += {digits[b >> 4], digits[b & 15]};
    return s;
}

// DataFolder points at a private temporary folder, so level.dat is written there. The
// LevelProgress global is set to 1 before and after each test.
class LevelProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDataFolder = DataFolder;
        DataFolder = dir.Path().string();
        LevelProgress = 1;
    }
    void TearDown() override {
        DataFolder = savedDataFolder;
        LevelProgress = 1;
    }
    // Plain block of the given size with the three ints, scrambled and written as the level file.
    void WriteLevelFile(std::size_t size, int at0, int at24, int at80, const std::string& key = Key) {
        // The block is zero-filled, so only the three ints differ from zero before scrambling.
        platform::Bank block(size, 0);
        platform::PokeInt(block, 0, at0);
        platform::PokeInt(block, 24, at24);
        platform::PokeInt(block, 80, at80);
        ScrambleBank(block, key);
        ASSERT_TRUE(platform::SaveBank(block, path));
    }
    testsupport::TempDir dir;
    std::string path = dir / "level.dat";
    std::string savedDataFolder;
};

}  // namespace

TEST_F(LevelProgressTest, FileBytesForALevel) {
    EXPECT_EQ(LevelProgressPath(), path);
    ASSERT_EQ(SaveLevelProgress(Key, 6), 0);
    EXPECT_EQ(LevelProgress, 6);
    // 128 bytes: 6 at offsets 0, 24 and 80, zeros elsewhere, the key's bytes added cyclically.
    const std::string keyBytes = Hex(platform::Bank(Key.begin(), Key.end()));
    // The key's 8 bytes repeated 16 times give 128 bytes: each zero byte plus its key byte is just
    // the key byte.
    std::string expected;
    for (int i = 0; i < 16; ++i) expected += keyBytes;
    for (std::size_t offset : {0, 24, 80}) expected.replace(offset * 2, 2, "4e");  // 'H' + 6
    // The file on disk and LevelProgressBytes must agree byte for byte.
    EXPECT_EQ(Hex(*platform::LoadBank(path)), expected);
    EXPECT_EQ(Hex(LevelProgressBytes(6, Key)), expected);
    EXPECT_EQ(LoadLevelProgress(Key), 6);
}

TEST_F(LevelProgressTest, OnlyAHigherLevelIsWritten) {
    // A valid file whose meaningless bytes differ from what the writer puts there shows whether
    // the file was rewritten.
    platform::Bank block(128, 0xAA);
    for (std::size_t offset : kLevelProgressOffsets) platform::PokeInt(block, offset, 6);
    ScrambleBank(block, Key);
    ASSERT_TRUE(platform::SaveBank(block, path));
    const std::string before = ReadRaw(path);
    // None of 6, 5, 0 or −3 is above the stored 6. Each save still returns 0, but the file is not
    // touched and LevelProgress is not raised.
    for (int level : {6, 5, 0, -3}) {
        EXPECT_EQ(SaveLevelProgress(Key, level), 0);
        EXPECT_EQ(ReadRaw(path), before) << level;
        EXPECT_EQ(LevelProgress, 1) << level;
    }
    ASSERT_EQ(SaveLevelProgress(Key, 7), 0);
    EXPECT_EQ(LoadLevelProgress(Key), 7);
    EXPECT_EQ(LevelProgress, 7);
}

TEST_F(LevelProgressTest, ValidityRules) {
    // A file is valid when it has at least 84 bytes (offset 80 plus four), a nonzero int at 0, and
    // equal copies at 24 and 80. The start itself is not compared with the copies.
    // InitLevelProgress takes the loaded value, or 1 when the load gives 0.
    const struct Case {
        const char* What;
        std::size_t Size;
        int At0, At24, At80;
        int Expected;
    } cases[] = {
        {"valid", 128, 6, 6, 6, 6},
        {"84 bytes are enough", 84, 9, 9, 9, 9},
        {"83 bytes are too short", 83, 9, 9, 9, 0},
        {"empty", 0, 0, 0, 0, 0},
        {"copies that differ", 128, 6, 6, 7, 0},
        {"0 at the start", 128, 0, 6, 6, 0},
        {"the start is not compared with the copies", 128, 9, 6, 6, 9},
        {"the copies may both be 0", 128, 4, 0, 0, 4},
        {"a negative level is stored as it is", 128, -3, -3, -3, -3},
        {"bytes beyond 128 are ignored", 4096, 12, 12, 12, 12},
    };
    for (const Case& c : cases) {
        WriteLevelFile(c.Size, c.At0, c.At24, c.At80);
        EXPECT_EQ(LoadLevelProgress(Key), c.Expected) << c.What;
        LevelProgress = 1;
        InitLevelProgress(Key);
        EXPECT_EQ(LevelProgress, c.Expected != 0 ? c.Expected : 1) << c.What;
    }
}

TEST_F(LevelProgressTest, MissingHugeOrOddFiles) {
    EXPECT_EQ(LoadLevelProgress(Key), 0);
    InitLevelProgress(Key);
    EXPECT_EQ(LevelProgress, 1);

    // Only the first 128 bytes are read, however large the file claims to be.
    WriteLevelFile(128, 5, 5, 5);
    // The file is grown to 4 GiB; only its first 128 bytes are read.
    std::filesystem::resize_file(std::filesystem::path(path), std::uintmax_t(4) << 30);
    EXPECT_EQ(LoadLevelProgress(Key), 5);

    std::filesystem::remove(path);
    // A folder takes the file's place: the load gives 0.
    std::filesystem::create_directory(path);
    EXPECT_EQ(LoadLevelProgress(Key), 0);
    EXPECT_EQ(SaveLevelProgress(Key, 3), -1);  // a folder in its place: nothing written, no crash
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(LevelProgressTest, TamperedFileIsReplacedByTheNextSave) {
    // The copies 40 and 41 differ, so the file counts as no level. A save of 2 then writes, even
    // though 2 is below the stored 40.
    WriteLevelFile(128, 40, 40, 41);
    EXPECT_EQ(LoadLevelProgress(Key), 0);
    ASSERT_EQ(SaveLevelProgress(Key, 2), 0);
    EXPECT_EQ(LoadLevelProgress(Key), 2);
}

TEST_F(LevelProgressTest, FailedSaveKeepsThePreviousFile) {
    ASSERT_EQ(SaveLevelProgress(Key, 4), 0);
    const std::string old = ReadRaw(path);
    {
        // While FullDisk is in scope writes fail. The save returns −1, and the old bytes and level
        // remain.
        FullDisk full;
        EXPECT_EQ(SaveLevelProgress(Key, 9), -1);
    }
    EXPECT_EQ(ReadRaw(path), old);
    EXPECT_EQ(LoadLevelProgress(Key), 4);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1);  // no temporary file left behind
}

// ---- Scene files ------------------------------------------------------------------------------

namespace {

// One layer sprite record's fields, in file order.
struct Record {
    byte Detail;
    std::string Name;
    int Blend;
    float Alpha, Red, Green, Blue, Rotation, ScaleX, ScaleY, X, Y;
};

// Builds a detail byte, the name, CR LF, then 40 bytes: Blend at 0 and the nine floats at 4
// through 36, since at is increased before each write.
std::string RecordBytes(const Record& r) {
    platform::Bank numbers(40);
    platform::PokeInt(numbers, 0, r.Blend);
    std::size_t at = 0;
    for (float v : {r.Alpha, r.Red, r.Green, r.Blue, r.Rotation, r.ScaleX, r.ScaleY, r.X, r.Y})
        platform::PokeFloat(numbers, at += 4, v);
    return std::string(1, char(r.Detail)) + r.Name + "\r\n" + std::string(numbers.begin(), numbers.end());
}

// All nine floats are compared exactly, x and y included.
void ExpectSprite(const mTLayerSprite& s, const Record& r) {
    EXPECT_EQ(s.Detail, r.Detail);
    EXPECT_EQ(s.Name, r.Name);
    EXPECT_EQ(s.Blend, r.Blend);
    const float got[] = {s.Alpha, s.Red, s.Green, s.Blue, s.Rotation, s.ScaleX, s.ScaleY, s.x, s.y};
    const float want[] = {r.Alpha, r.Red, r.Green, r.Blue, r.Rotation, r.ScaleX, r.ScaleY, r.X, r.Y};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], want[i]) << r.Name << " field " << i;
}

std::vector<std::shared_ptr<mTLayerSprite>> Sprites(const mTLayer& layer) {
    return {layer.Spritelist.begin(), layer.Spritelist.end()};
}

// Ground has a name and detail 0. Nameless has an empty name and detail 2, the highest DetailLevel
// the fixture allows.
const Record Ground = {0, "grnd2.png", 3, 1.0f, 255, 128, 0, 90, 1.5f, -2, 10, -3};
const Record Nameless = {2, "", 5, 0.25f, 1, 2, 3, -45, 1, 1, 0, 0};

// Relative paths inside a private folder: the image loaders lower-case their paths.
class SceneFilesTest : public scenetest::SceneTest {
protected:
    // Runs each test inside the temporary folder with DetailLevel 2 and no scene layers. TearDown
    // undoes these in reverse order.
    void SetUp() override {
        SceneTest::SetUp();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        savedDetail = DetailLevel;
        DetailLevel = 2;
        SceneLayers.clear();
    }
    void TearDown() override {
        SceneLayers.clear();
        DetailLevel = savedDetail;
        std::filesystem::current_path(previous);
        SceneTest::TearDown();
    }
    static void Write(const std::string& path, const std::string& bytes) { testsupport::WriteText(path, bytes); }
    template <class Call>
    static void ExpectRuntimeError(Call call, const std::string& text) {
        // Passes only if the call throws mTRuntimeError with exactly this message. Any other
        // exception type leaves the function.
        try {
            call();
            ADD_FAILURE() << "no run-time error; expected: " << text;
        } catch (const mTRuntimeError& error) {
            EXPECT_EQ(std::string(error.what()), text);
        }
    }
    testsupport::TempDir dir;
    std::filesystem::path previous;
    byte savedDetail = 0;
};

}  // namespace

TEST_F(SceneFilesTest, LayerSpriteFileBytes) {
    auto scene = New<mTLayer>();
    SceneLayers = {scene};
    for (const Record& r : {Ground, Nameless}) {
        // Sprites are built field by field from the records. Their positions are offset by
        // fractions: 10.7 is written as 10 and −3.9 as −3, matching Ground again.
        auto s = New<mTLayerSprite>();
        s->Detail = r.Detail;
        s->Name = r.Name;
        s->Blend = r.Blend;
        s->Alpha = r.Alpha, s->Red = r.Red, s->Green = r.Green, s->Blue = r.Blue;
        s->Rotation = r.Rotation, s->ScaleX = r.ScaleX, s->ScaleY = r.ScaleY;
        s->x = r.X + 0.7f;  // positions are written truncated toward zero
        s->y = r.Y - 0.9f;
        s->AddLast(scene.get());
    }
    std::filesystem::create_directory("out");
    // Layer 0's sprites are written to out/0.dat.
    ASSERT_EQ(SaveSceneSprites("out"), 0);
    EXPECT_EQ(Hex(testsupport::ReadBytes("out/0.dat")),
              "0067726e64322e706e670d0a030000000000803f00007f4300000043000000000000b4420000c03f000000c000002041"
              "000040c0"
              "020d0a050000000000803e0000803f0000004000004040000034c20000803f0000803f0000000000000000");

    // Read back with every detail allowed: the same sprites.
    DetailLevel = 3;
    auto again = New<mTLayer>();
    LoadLayerSprites("out/0.dat", again.get());
    const auto sprites = Sprites(*again);
    ASSERT_EQ(sprites.size(), 2u);
    ExpectSprite(*sprites[0], Ground);
    ExpectSprite(*sprites[1], Nameless);
    // Each loaded sprite points back at the layer it was loaded into.
    EXPECT_EQ(sprites[0]->Layer.lock(), again);
}

TEST_F(SceneFilesTest, TheImageNameIsWrittenOnceLinked) {
    auto scene = New<mTLayer>();
    // Once the sprite has an image, the image's Name "rock.png" is written, not the sprite's own
    // Name. Bytes 1..10 follow the detail byte: eight name characters, then CR LF.
    auto s = New<mTLayerSprite>();
    s->Name = "old.png";
    s->SpriteImage = scenetest::SolidImage(2, 2);
    s->SpriteImage->Name = "rock.png";
    s->AddLast(scene.get());
    const platform::Bank bytes = LayerSpriteBytes(*scene);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 11), "rock.png\r\n");
}

TEST_F(SceneFilesTest, HigherDetailRecordIsDroppedAndTheNextStillParses) {
    const Record high = {3, "high.png", 4, 0.5f, 9, 9, 9, 9, 9, 9, 9, 9};
    // Detail 3 is above DetailLevel 2, so those records are skipped. Their bytes are still
    // consumed, so the records after them parse.
    Write("0.dat", RecordBytes(high) + RecordBytes(Ground) + RecordBytes(high) + RecordBytes(Nameless));
    LoadLayerSprites("0.dat", layer.get());
    const auto sprites = Sprites(*layer);
    ASSERT_EQ(sprites.size(), 2u);
    ExpectSprite(*sprites[0], Ground);
    ExpectSprite(*sprites[1], Nameless);
}

TEST_F(SceneFilesTest, RecordCutShortEndsTheFile) {
    const std::string first = RecordBytes(Ground), whole = first + RecordBytes(Nameless);
    // At every cut length from 0 to the whole file, a partial record is dropped and the complete
    // records before it are kept.
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        auto target = New<mTLayer>();
        Write("0.dat", whole.substr(0, size));
        LoadLayerSprites("0.dat", target.get());
        const std::size_t expected = size == whole.size() ? 2 : size >= first.size() ? 1 : 0;
        ASSERT_EQ(std::size_t(target->Spritelist.Count()), expected) << size;
        if (expected > 0) ExpectSprite(*target->Spritelist.First(), Ground);
    }
    // A name line that never ends.
    auto target = New<mTLayer>();
    // After one complete record, a detail byte and 100 name characters with no CR LF: the
    // unfinished record is dropped.
    Write("0.dat", first + std::string(1, '\0') + std::string(100, 'n'));
    LoadLayerSprites("0.dat", target.get());
    EXPECT_EQ(target->Spritelist.Count(), 1);
}

TEST_F(SceneFilesTest, MissingEmptyAndHugeSpriteFiles) {
    // An empty file loads no sprites without an error. A missing file and a 4 GiB file both throw
    // the same message.
    Write("empty.dat", "");
    LoadLayerSprites("empty.dat", layer.get());
    EXPECT_TRUE(layer->Spritelist.IsEmpty());
    ExpectRuntimeError([&] { LoadLayerSprites("gone.dat", layer.get()); }, "gone.dat could not be opened!");
    Write("huge.dat", RecordBytes(Ground));
    std::filesystem::resize_file("huge.dat", std::uintmax_t(4) << 30);  // sparse: refused before reading
    ExpectRuntimeError([&] { LoadLayerSprites("huge.dat", layer.get()); }, "huge.dat could not be opened!");
    EXPECT_TRUE(layer->Spritelist.IsEmpty());
}

TEST_F(SceneFilesTest, LoadSceneSpritesFillsOnlyEmptyLayersOfAllowedDetail) {
    // busy already has a sprite, so its file is not read. tooDetailed has detail 3, above
    // DetailLevel 2. noFile's index 3 is a folder. The null entry at index 4 is skipped, although
    // 4.dat exists.
    auto busy = New<mTLayer>(), tooDetailed = New<mTLayer>(), empty = New<mTLayer>(), noFile = New<mTLayer>();
    tooDetailed->Detail = 3;
    auto kept = New<mTLayerSprite>();
    kept->AddLast(busy.get());
    SceneLayers = {busy, tooDetailed, empty, noFile, nullptr};
    std::filesystem::create_directories("scenes/5");
    for (int n : {0, 1, 2, 4}) Write("scenes/5/" + std::to_string(n) + ".dat", RecordBytes(Ground));
    std::filesystem::create_directory("scenes/5/3.dat");  // not a file: skipped like a missing one
    ASSERT_EQ(LoadSceneSprites("scenes/5"), 0);
    EXPECT_EQ(Sprites(*busy), std::vector<std::shared_ptr<mTLayerSprite>>{kept});
    EXPECT_TRUE(tooDetailed->Spritelist.IsEmpty());
    ASSERT_EQ(empty->Spritelist.Count(), 1);
    ExpectSprite(*empty->Spritelist.First(), Ground);
    EXPECT_TRUE(noFile->Spritelist.IsEmpty());
    EXPECT_EQ(LoadSceneSprites("scenes/51"), 0);  // a missing scene leaves the layers as they are
}

TEST_F(SceneFilesTest, LayerSettingsFiles) {
    std::filesystem::create_directories("data/config");
    // The files 0..13 exist and 15 comes after a gap, so the count stops at the first missing
    // number: 14.
    for (int n = 0; n < 14; ++n) Write("data/config/" + std::to_string(n) + ".ini", "");
    Write("data/config/0.ini", "detail = 1\r\nmulu = 0.5\r\nname = far\r\n");
    // Keys are matched regardless of case and lines may end in LF alone. A detail of 257 is stored
    // as 1.
    Write("data/config/1.ini", "Name = actors\nDETAIL=257\n");  // detail keeps the low 8 bits
    Write("data/config/2.ini", "; nothing\r\n");
    Write("data/config/3.ini", std::string(kMaxLayerSettingsFileSize + 1, '\n'));  // oversized: no keys
    Write("data/config/15.ini", "name = beyond a gap");
    auto kept = New<mTLayer>();
    kept->Name = "old";
    // The 20 slots are cut down to the 14 counted layers. The layer object in slot 2 is kept, but
    // its name "old" becomes empty because its file sets no name.
    SceneLayers.assign(20, nullptr);
    SceneLayers[2] = kept;

    EXPECT_EQ(CountSceneLayerFiles("data/config"), 14);
    ASSERT_EQ(LoadSceneLayers("data/config"), 0);
    ASSERT_EQ(SceneLayers.size(), 14u);
    const struct {
        int N;
        byte Detail;
        float Mulu;
        const char* Name;
    } cases[] = {{0, 1, 0.5f, "far"}, {1, 1, 0.0f, "actors"}, {2, 0, 0.0f, ""}, {3, 0, 0.0f, ""}, {13, 0, 0.0f, ""}};
    for (const auto& c : cases) {
        const auto l = SceneLayer(c.N);
        ASSERT_NE(l, nullptr) << c.N;
        EXPECT_EQ(l->Detail, c.Detail) << c.N;
        EXPECT_EQ(l->Mulu, c.Mulu) << c.N;
        EXPECT_EQ(l->Name, c.Name) << c.N;
    }
    EXPECT_EQ(SceneLayer(2), kept);  // an existing layer is kept and reads its file again
    for (int n = 0; n < 14; ++n) EXPECT_NE(SceneLayer(n), nullptr);
    EXPECT_EQ(SceneLayer(-1), nullptr);
    EXPECT_EQ(SceneLayer(14), nullptr);

    // A missing folder counts 0 and leaves SceneLayers empty.
    EXPECT_EQ(CountSceneLayerFiles("no/such/folder"), 0);
    LoadSceneLayers("no/such/folder");
    EXPECT_TRUE(SceneLayers.empty());
}

TEST_F(SceneFilesTest, AddSceneLayersInOrder) {
    auto a = New<mTLayer>(), b = New<mTLayer>();
    // The null entry is skipped; a and b are appended after the layers already there, in order.
    SceneLayers = {a, nullptr, b};
    const int before = playfield->Layerlist.Count();
    AddSceneLayers(nullptr);  // the current playfield
    ASSERT_EQ(playfield->Layerlist.Count(), before + 2);
    EXPECT_EQ(ListObjectAt(&playfield->Layerlist, before), a);
    EXPECT_EQ(playfield->Layerlist.Last(), b);
}

TEST_F(SceneFilesTest, LinkingFindsImagesByFileName) {
    // rock.png is loaded once and shared by both sprites that name it, so SpriteImagelist grows by
    // one. gone.png and the empty name keep the image the sprite had from creation.
    std::filesystem::create_directories("gfx/scene");
    testsupport::WritePng("gfx/scene/rock.png", testsupport::PixmapOf(4, 2, [](int, int) { return 0xFFFFFFFFu; }));
    const auto before = engine->SpriteImagelist.Count();
    std::vector<std::shared_ptr<mTLayerSprite>> sprites;
    for (const char* name : {"rock.png", "gone.png", "rock.png", ""}) {
        auto s = New<mTLayerSprite>();
        s->Name = name;
        s->AddLast(layer.get());
        sprites.push_back(s);
    }
    const mTSpriteImagePtr original = sprites[1]->SpriteImage;
    SceneLayers = {layer};
    LinkSceneSpriteImages("gfx/scene");
    ASSERT_EQ(engine->SpriteImagelist.Count(), before + 1);  // loaded once, shared
    const mTSpriteImagePtr rock = sprites[0]->SpriteImage;
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->Name, "rock.png");
    EXPECT_EQ(rock->GetWidth(), 4);
    EXPECT_EQ(sprites[2]->SpriteImage, rock);
    EXPECT_EQ(sprites[1]->SpriteImage, original);  // a missing image file keeps the default image
    EXPECT_EQ(sprites[3]->SpriteImage, original);
}

TEST_F(SceneFilesTest, FailedSceneSaveKeepsThePreviousFile) {
    auto scene = New<mTLayer>();
    SceneLayers = {scene};
    New<mTLayerSprite>()->AddLast(scene.get());
    // The message shows the path without the file's extension.
    ExpectRuntimeError([] { SaveSceneSprites("no/such/folder"); }, "no/such/folder/0 could not be saved!");

    // A full disk during the save throws, and the earlier 0.dat must remain byte for byte.
    Write("0.dat", RecordBytes(Ground));
    {
        FullDisk full;
        ExpectRuntimeError([] { SaveSceneSprites("."); }, "./0 could not be saved!");
    }
    EXPECT_EQ(Hex(testsupport::ReadBytes("0.dat")), Hex([] {
                  const std::string s = RecordBytes(Ground);
                  return platform::Bank(s.begin(), s.end());
              }()));
}
