// Recorded sprite sequences: a recording made by the recorder and played back by the player, the
// packet streaming, bad and missing files, drawing a frame, and the installation's sequences.
#include "game/play/recording.h"

#include "framework/media/images.h"
#include "framework/media/spriteimage.h"
#include "framework/system/input.h"
#include "game/play/playership.h"
#include "platform/codecs/png.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "tests/support/game_data.h"
#include "tests/support/game_harness.h"
#include "tests/support/game_pictures.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>

namespace {

using worldtest::SolidImage;

// A recording's bytes written by hand from the documented layout, independent of the recorder.
struct Bytes {
    // The bytes built so far; every helper appends to it and returns the builder, so a whole
    // record is written as one chain of calls.
    std::string data;
    // Appends the four bytes of the value exactly as they sit in memory, in the host's byte order;
    // F32, U16 and U8 do the same at their own widths, matching how the scroll values are read
    // back with memcpy below.
    Bytes& I32(std::int32_t v) { return Raw(&v, 4); }
    Bytes& F32(float v) { return Raw(&v, 4); }
    Bytes& U16(std::uint16_t v) { return Raw(&v, 2); }
    Bytes& U8(std::uint8_t v) { return Raw(&v, 1); }
    // A text field ends in carriage return and line feed, so the name "sau" takes five bytes; the
    // case cut inside the name relies on this, keeping six bytes, which is the four of the frame
    // number plus "sa".
    Bytes& Line(const std::string& text) {
        data += text + "\r\n";
        return *this;
    }
    Bytes& Raw(const void* p, std::size_t n) {
        data.append(static_cast<const char*>(p), n);
        return *this;
    }
    // One record with recognisable values: x carries the frame, y the caller's tag.
    Bytes& Record(std::int32_t frame, const std::string& name, float y = 0) {
        // Frame number, name, then fixed values that are the same in every record; only the frame,
        // the name and the y tag differ. With the name "sau" this part is 26 bytes.
        I32(frame).Line(name).F32(0.75f).U8(3).U8(30).I32(106).U8(20).I32(1).U8(0).U8(10);
        // The last 22 bytes end with x and y; x repeats the frame number, so a reader that loses
        // its place shows up as x differing from Frame. The 45 comes back as Rotation. A "sau"
        // record is 48 bytes in all.
        return F32(45).F32(1).F32(1).U16(0).F32(float(frame)).F32(y);
    }
};

// Each test starts with WorldTest's world, sprite images set up, no recorded dialogs, a video
// player installed into the playfield, a fresh recorder and its own temporary folder.
class RecordingTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        InitSpriteImages();
        platform::headless::ClearDialogs();
        // CameraX becomes 2424, so world x 3000 lies 576 pixels right of the camera; the sprites
        // below sit around 3000, and one sits 10 pixels left of the camera.
        playfield->CameraX = 3000 - 1152 / 2;
        // Cleared so the value checked after the recorder is switched on can only come from that
        // test.
        RecordingStartX = 0;
        player = InstallVideoPlayer(playfield.get());
    }
    void TearDown() override {
        // Only a test that changed into the temporary folder fills folderBefore; the others leave
        // it empty and skip the change back.
        if (!folderBefore.empty()) platform::ChangeFolder(folderBefore);
        // The fixture's hold on the player is dropped before the world is torn down.
        player.reset();
        WorldTest::TearDown();
    }

    // The folder is made first, so a new per-case subfolder such as n1000 can be written into.
    void Write(const std::string& path, const std::string& bytes) {
        platform::MakeFolders(platform::ExtractFolder(path));
        testsupport::WriteText(path, bytes);
    }
    // Streams the recording to the end; the number of Streamer calls it took.
    int Stream(const std::string& dir, int budget = 1000) {
        int calls = 0;
        while (!player->Loaded() && calls < budget) {
            player->Streamer(dir);
            ++calls;
        }
        EXPECT_TRUE(player->Loaded()) << dir;
        return calls;
    }
    // Frames that are null are skipped, whether they never held records or were let go by Play.
    int RecordCount() const {
        int n = 0;
        for (const auto& frame : player->FramesList) n += frame ? int(frame->size()) : 0;
        return n;
    }
    // Only dialogs carrying the stream notice text are counted, so any other dialog leaves the
    // count alone.
    int Notices() const {
        int n = 0;
        for (const auto& d : platform::headless::RecordedDialogs()) n += d.Text == kVideoStreamNotice ? 1 : 0;
        return n;
    }
    // The key is down for exactly one recorder Update and then up, with its hit cleared, so the
    // next Update does not act on the same press again.
    void PressKey(int key) {
        platform::headless::SetKey(key, true);
        recorder->Update();
        platform::headless::SetKey(key, false);
        KeyDownClearHit(key);  // a later update sees it up
    }

    // Paths inside it are built with /, as in temp / "bad".
    testsupport::TempDir temp;
    std::string folderBefore;
    std::shared_ptr<TVideoPlayer> player;
    // Separate from the installed player; tests that need a clean recording of their own make
    // another with New.
    std::shared_ptr<TVideoRecorder> recorder = New<TVideoRecorder>();
};

TEST_F(RecordingTest, ThePlayerJoinsThePlayfieldBeforeTheActorsDisabledAndLeavesTheCurrentLayer) {
    const auto& layers = playfield->Layerlist;
    // Gives a layer's place in the playfield's list, or -1 when the layer is not in it.
    auto at = [&](const mTLayerPtr& layer) {
        int i = 0;
        for (const auto& l : layers) {
            if (l == layer) return i;
            ++i;
        }
        return -1;
    };
    EXPECT_EQ(at(player), at(SceneLayers[11]) - 1);
    EXPECT_EQ(player->z, 10.0f);
    EXPECT_EQ(player->Enabled, 0);
    EXPECT_EQ(engine->LayerPointer, SceneLayers[11]);
    // Before anything is streamed, the player is both not loaded and finished.
    EXPECT_TRUE(player->Loaded() == false && player->Finished());
}

TEST_F(RecordingTest, ARecordingMadeByTheRecorderPlaysBackAsRecorded) {
    auto saucer = SolidImage(20, 10, 4);
    auto laser = SolidImage(100, 4);
    // Only sprites whose image has a short name are recorded, which the unnamed image further on
    // shows.
    SpriteImageNames["sau"] = saucer;
    SpriteImageNames["gla"] = laser;
    auto unnamed = SolidImage(8, 8);

    // Records come back in layer order: gate, actors, ground, beam, which is the order of indices
    // 0 to 3 checked after streaming.
    auto gate = Add<mTLayerSprite>(2500, 200, &Layer(kGatesLayer));
    gate->SpriteImage = saucer;
    auto enemy = Add<mTLayerSprite>(3100, 300);
    enemy->SpriteImage = saucer;
    enemy->FramePointer = 2;
    enemy->Red = 200.7f;
    enemy->Green = 100;
    enemy->Blue = 300;  // only its low 8 bits are kept
    enemy->Alpha = 0.5f;
    enemy->Blend = 4;
    enemy->Ghost = 1;
    enemy->Rotation = 30;
    enemy->ScaleX = -1;
    enemy->ScaleY = 2;
    enemy->ClipBottomOffset = 106;
    auto ground = Add<mTLayerSprite>(3000, 700, &Layer(kGroundLayer));
    ground->SpriteImage = saucer;
    auto beam = Add<mTLayerSprite>(3050, 400, &Layer(kBeamLayer));
    beam->SpriteImage = laser;
    // Not recorded: just off the left edge, disabled, an image without a short name.
    Add<mTLayerSprite>(playfield->CameraX - 10, 300)->SpriteImage = saucer;
    auto off = Add<mTLayerSprite>(3000, 300);
    off->SpriteImage = saucer;
    off->Enabled = 0;
    Add<mTLayerSprite>(3000, 300)->SpriteImage = unnamed;

    // Layer 11's offset is what switching the recorder on copies into RecordingStartX, as the next
    // check shows.
    Scroll(11).SpriteRealOffsetX = 1234.5f;
    // One scroll speed for each recorded slot; the third belongs to slot 2, which the second run
    // fills.
    const float speeds[] = {1.0f, 3.5f, -2.0f};
    ScrollSpeedX = speeds[0];
    PressKey(123);  // on: records frame 0
    EXPECT_EQ(RecordingStartX, 1234.5f);
    // Moving the enemy by the speed makes its x in frame 1 equal 3100 - 1.0, checked after
    // streaming.
    enemy->x -= speeds[0];
    ScrollSpeedX = speeds[1];
    recorder->Update();  // frame 1
    PressKey(123);       // off: frame slot 2 stays open
    // An Update while the recorder is off records nothing and does not advance the slot.
    recorder->Update();
    enemy->x -= speeds[1];
    ScrollSpeedX = speeds[2];
    PressKey(123);  // on again: records into slot 2
    PressKey(123);
    // Slots 0 and 1 come from the first run and slot 2 from the second; the counter points past
    // all three.
    ASSERT_EQ(recorder->RecordFrame, 3);

    // F11 saves into recorder/temp/<level>/ below the current folder.
    folderBefore = platform::CurrentFolder();
    ASSERT_TRUE(platform::MakeFolders(temp / "recorder/temp"));
    ASSERT_TRUE(platform::ChangeFolder(temp.Path().string()));
    PlayerProfiles[0]->Level = 7;
    // Level 7 gives the subfolder name read on the next line.
    PressKey(122);
    const std::string dir = "recorder/temp/7";
    const auto scrolling = testsupport::ReadBytes(dir + "/scrolling.dat");
    ASSERT_EQ(scrolling.size(), 4u * 4);  // one value per slot, the open one last
    float stored[4];
    // The four floats are copied out of the raw bytes in host order, the same way they were
    // written.
    std::memcpy(stored, scrolling.data(), sizeof stored);
    EXPECT_EQ(std::vector<float>(stored, stored + 4), (std::vector<float>{1.0f, 3.5f, -2.0f, 0.0f}));

    // None of the recorded speeds is 99, so each speed seen during playback has to come from the
    // recording.
    ScrollSpeedX = 99;
    EXPECT_EQ(Stream(dir), 2);  // the sprites in one packet, the scroll values in the next
    ASSERT_EQ(player->FramesList.size(), 3u);
    for (std::size_t f = 0; f < 3; ++f) {
        ASSERT_TRUE(player->FramesList[f]) << f;
        const TRecorderFrame& got = *player->FramesList[f];
        // Compared with the recorder's frames still in memory, so every field has to survive the
        // trip through the file.
        const TRecorderFrame& made = *recorder->ObjectList[f];
        ASSERT_EQ(got.size(), 4u) << "layers 9, 11, 10, 12 of frame " << f;
        ASSERT_EQ(made.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const TRecorderSprite &a = got[i], &b = made[i];
            // On loading, the player turns each name into an image through the same lookup as
            // GameSpriteImage.
            EXPECT_EQ(a.SpriteImage, GameSpriteImage(b.Name)) << f << "/" << i;
            EXPECT_EQ(a.Name, "");  // the player names nothing: it holds the image
            EXPECT_EQ(std::tie(a.Frame, a.FramePointer, a.ClipBottomOffset, a.Width),
                      std::tie(b.Frame, b.FramePointer, b.ClipBottomOffset, b.Width));
            EXPECT_EQ(std::tie(a.Blend, a.Red, a.Green, a.Blue, a.Ghost),
                      std::tie(b.Blend, b.Red, b.Green, b.Blue, b.Ghost));
            EXPECT_EQ(std::tie(a.Alpha, a.Rotation, a.ScaleX, a.ScaleY, a.x, a.y),
                      std::tie(b.Alpha, b.Rotation, b.ScaleX, b.ScaleY, b.x, b.y));
        }
        EXPECT_EQ(got[0].y, 200);      // the gate
        EXPECT_EQ(got[2].y, 700);      // the ground
        EXPECT_EQ(got[3].Width, 100);  // the laser keeps its length
    }
    // Frame 1, record 1: the enemy on the actors layer, after its first move.
    const TRecorderSprite& e = (*player->FramesList[1])[1];
    EXPECT_EQ(e.Frame, 1);
    EXPECT_EQ(e.x, 3100 - speeds[0]);
    EXPECT_EQ(e.y, 300);
    // Red 200.7 is kept as 200 and Blue 300 as 44, that is 300 - 256.
    EXPECT_EQ(std::tie(e.Red, e.Green, e.Blue, e.Blend, e.Ghost),
              std::make_tuple(byte(200), byte(100), byte(44), byte(4), byte(1)));
    // A sprite that is not a beam has a width of 0.
    EXPECT_EQ(std::tie(e.FramePointer, e.ClipBottomOffset, e.Width), std::make_tuple(2, 106, std::uint16_t(0)));
    EXPECT_EQ(std::tie(e.Alpha, e.Rotation, e.ScaleX, e.ScaleY), std::make_tuple(0.5f, 30.0f, -1.0f, 2.0f));
    // All four scroll values are loaded, including the 0 of the slot left open.
    EXPECT_EQ(player->OffsetX, (std::vector<float>{1.0f, 3.5f, -2.0f, 0.0f}));

    // Playback: the world stands where it stood, then each Play applies a frame's scroll speed
    // and lets go of the frame shown before.
    ResetWorldScroll();
    // Puts layer 11's offset back to the value saved with the recording, 1234.5, after
    // ResetWorldScroll moved it.
    player->LoadStart(dir + "/startx.dat");
    EXPECT_FLOAT_EQ(Scroll(11).SpriteRealOffsetX, 1234.5f);
    // Each Play sets the frame's scroll speed, moves FramePointer to 1, 2, then 3, and nulls the
    // frame shown before.
    for (int f = 0; f < 3; ++f) {
        EXPECT_FALSE(player->Finished());
        player->Play();
        EXPECT_EQ(ScrollSpeedX, speeds[f]);
        EXPECT_EQ(player->FramePointer, f + 1);
        if (f > 0) {
            EXPECT_FALSE(player->FramesList[std::size_t(f - 1)]) << "frame " << f - 1 << " released";
        }
    }
    // The player is finished after three frames even though OffsetX holds four values; the frame
    // count decides.
    EXPECT_TRUE(player->Finished());
    ScrollSpeedX = 5;
    // A Play on a finished player changes neither the frame pointer nor the scroll speed.
    player->Play();
    EXPECT_EQ(player->FramePointer, 3);
    EXPECT_EQ(ScrollSpeedX, 5);
}

TEST_F(RecordingTest, TheShipsFlameIsRecordedRightAfterItsSmokeOneRecordPerPuff) {
    auto flame = SolidImage(40, 16, 3);
    // The flame and the ship get the short names "bo1" and "plr"; the puffs are recorded under
    // "lp" without a name of their own being registered.
    SpriteImageNames["bo1"] = flame;
    SpriteImageNames["plr"] = SolidImage(64, 32);
    ship->SpriteImage = SpriteImageNames["plr"];
    TPlayerShipBooster& booster = *ship->Booster;
    booster.SpriteImage = flame;
    booster.FramePointer = 2;
    // Put on the actors layer so that recording that layer meets the flame after the ship.
    booster.AddLast(&Layer(kActorsLayer));
    ScrollSpeedX = 3;

    // Both facings: the flame sits 38 pixels behind the ship's x with nose 1 and 37 ahead of it
    // with nose -1.
    for (int nose : {1, -1}) {
        SCOPED_TRACE("nose " + std::to_string(nose));
        ship->Nose = nose;
        booster.ClearSmoke();
        booster.SetPosition(nose == 1 ? -38.0f : 37.0f, 0, ship.get());
        booster.Alpha = 0.8f;
        // Five rounds of Smoke and Update leave five puffs, as asserted next.
        for (int i = 0; i < 5; ++i) {
            booster.Smoke(2.0f);
            booster.Update();
        }
        ASSERT_EQ(booster.Partslist.Count(), 5);

        // A fresh recorder for each facing, so its frame 0 holds only this pass.
        auto recorder = New<TVideoRecorder>();
        recorder->Record(&Layer(kActorsLayer));
        ASSERT_TRUE(recorder->ObjectList[0]);
        // The scroll speed of 3 goes into slot 0 together with the sprites.
        EXPECT_EQ(recorder->OffsetX[0], 3.0f);
        const TRecorderFrame& frame = *recorder->ObjectList[0];
        ASSERT_EQ(frame.size(), 1u + 5 + 1) << "the ship, five puffs, the flame";
        EXPECT_EQ(frame[0].Name, "plr");
        std::size_t i = 1;
        for (const auto& part : booster.Partslist) {
            SCOPED_TRACE("puff " + std::to_string(i));
            const TRecorderSprite& r = frame[i++];
            EXPECT_EQ(r.Frame, 0);
            EXPECT_EQ(r.Name, "lp");
            EXPECT_EQ(r.Alpha, part->Alpha);
            EXPECT_EQ(std::tie(r.Blend, r.Red, r.Green, r.Blue, r.Ghost),
                      std::make_tuple(byte(4), byte(180), byte(180), byte(255), byte(0)));
            EXPECT_EQ(r.ClipBottomOffset, 106);  // the flame's
            EXPECT_EQ(std::tie(r.FramePointer, r.Width), std::make_tuple(0, std::uint16_t(0)));
            EXPECT_EQ(std::tie(r.Rotation, r.ScaleX, r.ScaleY), std::make_tuple(0.0f, part->ScaleX, part->ScaleY));
            // Placed from the flame's place against the nose, as the flame draws its smoke.
            EXPECT_FLOAT_EQ(r.x, booster.TweenX() - float(nose) * part->x);
            // y adds the puff's y as it is; only x is turned by the nose.
            EXPECT_FLOAT_EQ(r.y, booster.TweenY() + part->y);
        }
        const TRecorderSprite& own = frame.back();
        EXPECT_EQ(own.Name, "bo1");
        EXPECT_EQ(own.FramePointer, 2);
        EXPECT_EQ(own.Alpha, 0.8f);
        EXPECT_EQ(own.x, booster.RealX());
        // With nose 1 this is ship x - 38, with nose -1 ship x + 37.
        EXPECT_EQ(own.x, ship->x + (nose == 1 ? -38 : 37));
    }

    // A flame that is off records neither itself nor its smoke.
    booster.Enabled = 0;
    auto recorder = New<TVideoRecorder>();
    recorder->Record(&Layer(kActorsLayer));
    ASSERT_TRUE(recorder->ObjectList[0]);
    // Only the ship is left in the frame.
    ASSERT_EQ(recorder->ObjectList[0]->size(), 1u);
    EXPECT_EQ((*recorder->ObjectList[0])[0].Name, "plr");
    // The booster is left with no puffs when the test ends.
    booster.ClearSmoke();
}

TEST_F(RecordingTest, StreamingReadsAtMost501RecordsPerCallAndNeverAcrossTheStepChange) {
    // Each vector holds the record count after each call made while StreamStep is still 0; its
    // length is the number of such calls. 1000 records: 501, then the last 499 and the step
    // changes in that same call. 1002 records: 501, then 501 more to reach 1002, and a third call
    // that finds the end and changes the step without reading. 0 records: one call, nothing read.
    struct Case {
        int Records;
        std::vector<int> CountAfterEachCall;  // records read after each call while streaming sprites
    } cases[] = {
        {1000, {501, 1000}},
        {1002, {501, 1002, 1002}},
        {0, {0}},
    };
    for (const auto& c : cases) {
        const std::string dir = temp / ("n" + std::to_string(c.Records));
        Bytes sprites;
        // i / 10 puts ten records in each frame, so 1000 records fill frames 0 to 99.
        for (int i = 0; i < c.Records; ++i) sprites.Record(i / 10, "x");
        Write(dir + "/sprites.dat", sprites.data);
        Write(dir + "/scrolling.dat", Bytes().F32(1).F32(2).data);
        // Erase resets the player for each case; StreamStep starts again at 0, as the first check
        // in the loop shows.
        player->Erase();
        for (std::size_t call = 0; call < c.CountAfterEachCall.size(); ++call) {
            EXPECT_EQ(player->StreamStep, 0) << c.Records << " call " << call;
            player->Streamer(dir);
            EXPECT_EQ(RecordCount(), c.CountAfterEachCall[call]) << c.Records << " call " << call;
            EXPECT_TRUE(player->OffsetX.empty()) << "the scroll file waits for the next call";
        }
        // After the listed calls the step is 1; one more call reads the scroll file and reaches
        // step 2.
        EXPECT_EQ(player->StreamStep, 1) << c.Records;
        player->Streamer(dir);
        EXPECT_EQ(player->StreamStep, 2);
        EXPECT_EQ(player->OffsetX, (std::vector<float>{1, 2}));
    }
    // The empty recording ends playback at once.
    EXPECT_TRUE(player->FramesList.empty());
    EXPECT_TRUE(player->Finished());
    ScrollSpeedX = 7;
    player->Play();
    EXPECT_EQ(ScrollSpeedX, 7);
    // Nothing was played, so the pointer stays at 0.
    EXPECT_EQ(player->FramePointer, 0);
}

TEST_F(RecordingTest, BadRecordingsLoadWhatIsWholeAndPlayWithoutReadingPastTheirEnd) {
    SpriteImageNames["sau"] = SolidImage(4, 4);
    // Two whole records for frames 0 and 1 tagged 1 and 2, and a third for frame 2 tagged 3; each
    // is 48 bytes with the name "sau".
    const std::string whole = Bytes().Record(0, "sau", 1).Record(1, "sau", 2).data;
    const std::string third = Bytes().Record(2, "sau", 3).data;
    // Cutting the last 5 of the third's 48 bytes stops inside its x; 6 bytes stop inside the name;
    // 3 bytes stop inside the frame number. In each case only the two whole records load. Frames
    // that are negative, the int32 maximum or kMaxRecordedFrames are skipped, and the records
    // after them still load.
    struct Case {
        const char* Name;
        std::string Sprites;
        std::vector<float> ExpectYs;  // the tags of the records loaded, in file order
        // The expected size of FramesList: a lone record at frame 3 gives four slots, of which
        // frames 0 to 2 hold no records.
        std::size_t Frames;
    } cases[] = {
        {"cut inside a record", whole + third.substr(0, third.size() - 5), {1, 2}, 2},
        {"cut inside the name", whole + third.substr(0, 6), {1, 2}, 2},
        {"cut inside the frame number", whole + third.substr(0, 3), {1, 2}, 2},
        {"first record at frame 3", Bytes().Record(3, "sau", 9).data, {9}, 4},
        {"negative and absurd frames skipped",
         Bytes()
             .Record(0, "sau", 1)
             .Record(-1, "sau", 5)
             .Record(std::numeric_limits<std::int32_t>::max(), "sau", 6)
             .Record(kMaxRecordedFrames, "sau", 7)
             .Record(1, "sau", 2)
             .data,
         {1, 2},
         2},
    };
    for (const auto& c : cases) {
        const std::string dir = temp / "bad";
        Write(dir + "/sprites.dat", c.Sprites);
        Write(dir + "/scrolling.dat", Bytes().F32(4).data);
        player->Erase();
        Stream(dir);
        EXPECT_EQ(player->FramesList.size(), c.Frames) << c.Name;
        std::vector<float> ys;
        for (const auto& frame : player->FramesList)
            if (frame)
                for (const auto& r : *frame) {
                    ys.push_back(r.y);
                    // A record read whole keeps x equal to its frame number; a shifted read would
                    // break this.
                    EXPECT_EQ(r.x, float(r.Frame)) << c.Name << ": the record is read whole";
                    EXPECT_EQ(r.Rotation, 45) << c.Name;
                }
        EXPECT_EQ(ys, c.ExpectYs) << c.Name;
    }
    // The last case also played: frames without records draw nothing.
    player->Enabled = 1;
    // Render needs graphics to be open; the loop plays the last case's four frames.
    ASSERT_TRUE(platform::OpenGraphics(64, 64));
    while (!player->Finished()) {
        player->Play();
        player->Render(playfield.get());
    }
    platform::CloseGraphics();
    // The bad files raise no notice.
    EXPECT_EQ(Notices(), 0);

    // A scroll file shorter than the frames, ending in a stray half value: the missing frames
    // stand still. A value that is not a number stands still as well.
    const std::string dir = temp / "short";
    Bytes five;
    for (int f = 0; f < 5; ++f) five.Record(f, "sau");
    Write(dir + "/sprites.dat", five.data);
    // 2.5, then a NaN, then two stray bytes: OffsetX gets the two whole values. Playback gives
    // 2.5, then 0 for the NaN and 0 for frames 2 to 4, which have no value.
    Write(dir + "/scrolling.dat", Bytes().F32(2.5f).F32(std::nanf("")).U8(1).U8(2).data);
    player->Erase();
    Stream(dir);
    ASSERT_EQ(player->OffsetX.size(), 2u);
    std::vector<float> applied;
    while (!player->Finished()) {
        // Set to -1 before each Play, so a 0 afterwards shows that Play wrote it.
        ScrollSpeedX = -1;
        player->Play();
        applied.push_back(ScrollSpeedX);
    }
    EXPECT_EQ(applied, (std::vector<float>{2.5f, 0, 0, 0, 0}));
}

TEST_F(RecordingTest, AMissingRecordingPlaysAsEmptyAndIsNoticedOnlyOnce) {
    const std::string dir = temp / "missing";
    // Three tries in a row: each takes two Streamer calls and ends empty and finished, while the
    // notice is shown only once over all of them.
    for (int attempt = 0; attempt < 3; ++attempt) {
        player->Erase();
        EXPECT_EQ(Stream(dir), 2);
        EXPECT_TRUE(player->FramesList.empty());
        EXPECT_TRUE(player->OffsetX.empty());
        EXPECT_TRUE(player->Finished());
    }
    EXPECT_EQ(Notices(), 1);
    ASSERT_EQ(platform::headless::RecordedDialogs().size(), 1u);
    // The notice is a plain message and does not ask a question.
    EXPECT_FALSE(platform::headless::RecordedDialogs()[0].Question);

    // A recording whose scroll file alone is missing keeps its sprites.
    Write(dir + "/sprites.dat", Bytes().Record(0, "x").Record(1, "x").data);
    player->Erase();
    Stream(dir);
    EXPECT_EQ(player->FramesList.size(), 2u);
    player->Play();
    // With no scroll values, the first frame's speed is 0.
    EXPECT_EQ(ScrollSpeedX, 0);

    // Without "startx.dat" the scenery stays where it is.
    Scroll(11).SpriteRealOffsetX = 77;
    player->LoadStart(dir + "/startx.dat");
    // Two bytes, fewer than the four a float needs, so this second LoadStart also leaves the
    // offset alone.
    Write(dir + "/startx.dat", "ab");  // too short for a value
    player->LoadStart(dir + "/startx.dat");
    EXPECT_EQ(Scroll(11).SpriteRealOffsetX, 77);
}

TEST_F(RecordingTest, NamesResolveExactlyOrToTheDefaultImage) {
    auto saucer = SolidImage(4, 4);
    SpriteImageNames["sau"] = saucer;
    EXPECT_EQ(player->Property("sau"), saucer);
    // The match is exact: case and a trailing space both count, and an empty name gives the
    // default image.
    EXPECT_EQ(player->Property("SAU"), DefaultSpriteImage);
    EXPECT_EQ(player->Property("sau "), DefaultSpriteImage);
    EXPECT_EQ(player->Property(""), DefaultSpriteImage);
    ASSERT_TRUE(DefaultSpriteImage);

    const std::string dir = temp / "names";
    // Names read from the file go through the same lookup: "Sau" and a file name both get the
    // default image.
    Write(dir + "/sprites.dat", Bytes().Record(0, "sau").Record(0, "Sau").Record(0, "grnd2.png").data);
    // An empty scroll file still lets streaming finish.
    Write(dir + "/scrolling.dat", "");
    Stream(dir);
    ASSERT_TRUE(player->FramesList.at(0));
    const auto& frame = *player->FramesList[0];
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[0].SpriteImage, saucer);
    EXPECT_EQ(frame[1].SpriteImage, DefaultSpriteImage);
    EXPECT_EQ(frame[2].SpriteImage, DefaultSpriteImage);
}

TEST_F(RecordingTest, AFrameDrawsItsRecordsInsideThePlayfieldAboveTheirClipOffset) {
    // With the camera at 0 and a 200 by 200 playfield, world coordinates are screen pixels.
    playfield->CameraX = 0;
    playfield->Width = 200;
    playfield->Height = 200;
    ASSERT_TRUE(platform::OpenGraphics(200, 200));
    auto blue = SolidImage(8, 8, 1, platform::Argb(255, 0, 0, 255));
    // A white mask of the same size, centred like the image; the ghost record at 80,20 is expected
    // to draw white.
    blue->MaskPointer = platform::CreateImage(platform::Pixmap(8, 8, platform::Argb(255, 255, 255, 255)), 0);
    platform::MidHandleImage(blue->MaskPointer);
    auto beam = SolidImage(4, 4);
    // With the handle at the left end, a beam recorded at x 20 with width 60 runs to x 80, so x 60
    // lies inside it; the 4-pixel image alone covers only 20 to 23.
    platform::SetImageHandle(beam->ImagePointer, 0, 2);  // beams start at their left end

    // A plain record with full alpha, blend 3, a white tint and scale 1; each use changes one
    // field.
    auto record = [](float x, float y, const mTSpriteImagePtr& image) {
        TRecorderSprite r;
        r.x = x;
        r.y = y;
        r.SpriteImage = image;
        r.Alpha = 1;
        r.Blend = 3;
        r.Red = r.Green = r.Blue = 255;
        r.ScaleX = r.ScaleY = 1;
        return r;
    };
    auto frame0 = std::make_shared<TRecorderFrame>();
    frame0->push_back(record(20, 20, blue));
    auto frame1 = std::make_shared<TRecorderFrame>();
    frame1->push_back(record(50, 20, blue));  // plain
    frame1->push_back(record(80, 20, blue));  // flashing: the white copy
    frame1->back().Ghost = 1;
    frame1->push_back(record(110, 20, blue));  // tinted red: blue x red gives black
    frame1->back().Blue = 0;
    frame1->push_back(record(50, 180, blue));  // under the dashboard's clip offset
    frame1->back().ClipBottomOffset = 106;
    frame1->push_back(record(20, 120, beam));  // a laser of 60 pixels
    frame1->back().Width = 60;
    frame1->push_back(record(20, 150, beam));  // the same image without a width
    // Frames are set directly, without streaming, so no frame has been let go before the first
    // Play.
    player->FramesList = {frame0, frame1};

    // Clears to black and resets origin and viewport before each Render, so a pixel of 0 means
    // nothing was drawn there.
    auto draw = [&] {
        platform::SetClsColor(0, 0, 0);
        platform::SetOrigin(0, 0);
        platform::SetViewport(0, 0, 200, 200);
        platform::Cls();
        player->Render(playfield.get());
        return platform::GrabPixmap(0, 0, 200, 200);
    };
    // Drops the alpha byte, so only colour is compared.
    auto rgb = [](const platform::Pixmap& p, int x, int y) { return p.Read(x, y) & 0xFFFFFF; };
    platform::Pixmap shot = draw();
    // At FramePointer 0 the player draws frame 0.
    EXPECT_EQ(rgb(shot, 20, 20), 0x0000FFu) << "frame 0 before the first Play";
    player->Play();
    shot = draw();
    // After one Play only frame 1 is drawn.
    EXPECT_EQ(rgb(shot, 20, 20), 0u) << "frame 0 is gone";
    EXPECT_EQ(rgb(shot, 50, 20), 0x0000FFu);
    EXPECT_EQ(rgb(shot, 80, 20), 0xFFFFFFu);
    EXPECT_EQ(rgb(shot, 110, 20), 0u);
    // The clip offset of 106 is expected to stop drawing 106 pixels above the playfield's bottom
    // at 200, well above y 180.
    EXPECT_EQ(rgb(shot, 50, 180), 0u);
    EXPECT_NE(rgb(shot, 20 + 40, 120), 0u) << "the beam is drawn at its recorded width";
    EXPECT_EQ(rgb(shot, 20 + 40, 150), 0u);
    EXPECT_EQ(beam->GetWidth(), 4) << "the shared image is left as it was";
    int vx, vy, vw, vh;
    platform::GetViewport(vx, vy, vw, vh);
    EXPECT_EQ(std::tie(vx, vy, vw, vh), std::make_tuple(0, 0, 200, 200)) << "the viewport is put back";
    platform::CloseGraphics();
}

// The 62 short names the installation's recordings may use.
const char* const kShortNames[] = {
    "lp",  "blw", "gla", "pla", "rla", "bo1", "bo2", "bo3", "aex", "sta", "bh",  "plr", "pll", "shl", "las", "spa",
    "spp", "spb", "suc", "pod", "pos", "pho", "pb",  "blb", "crg", "ic",  "cig", "crl", "crh", "crv", "crk", "crs",
    "crt", "crr", "sau", "saw", "spk", "min", "tnk", "top", "mus", "mro", "lwt", "lwb", "lwm", "rl",  "rls", "rad",
    "rck", "hoo", "hop", "pyr", "jel", "bal", "her", "dts", "cub", "cnr", "prp", "rob", "rov", "spi"};

TEST_F(RecordingTest, EveryInstalledSequenceStreamsInPacketsAndPlaysToItsEnd) {
    testsupport::GameDataFolder data;
    // Stand-in pictures, one colour each, with frames enough for every animation.
    for (const char* name : kShortNames) SpriteImageNames[name] = SolidImage(8, 8, 400);
    // Checks that the list has no duplicate and that the map held no other names.
    ASSERT_EQ(SpriteImageNames.size(), 62u);
    ASSERT_TRUE(platform::OpenGraphics(1152, 768));
    playfield->ClearScreenEnabled = 1;

    // The installed sequence folders checked, by number.
    for (int n : {4, 6, 9, 19, 21, 23, 46, 48}) {
        const std::string dir = "video/" + std::to_string(n);
        player->Erase();
        int calls = 0, before = 0;
        // The first loop runs only while sprites are streaming and checks that no call adds more
        // than 501 records; the second finishes the scroll step.
        while (player->StreamStep == 0 && calls < 1000) {
            player->Streamer(dir);
            ++calls;
            EXPECT_LE(RecordCount() - before, 501) << dir;
            before = RecordCount();
        }
        while (!player->Loaded() && calls < 2000) {
            player->Streamer(dir);
            ++calls;
        }
        ASSERT_TRUE(player->Loaded()) << dir;
        const std::size_t frames = player->FramesList.size();
        EXPECT_GT(frames, 60u) << dir;
        // At least one scroll speed for every frame.
        EXPECT_GE(player->OffsetX.size(), frames) << dir << ": a scroll speed for every frame";
        EXPECT_GT(RecordCount(), 0) << dir;
        for (const auto& frame : player->FramesList)
            if (frame)
                for (const auto& r : *frame) {
                    // The default image means a name in the file that none of the 62 short names
                    // matches.
                    ASSERT_NE(r.SpriteImage, DefaultSpriteImage) << dir << " frame " << r.Frame << ": an unknown name";
                    ASSERT_TRUE(std::isfinite(r.x) && std::isfinite(r.y)) << dir;
                }

        // The scenery is put where the recording began.
        ResetWorldScroll();
        player->LoadStart(dir + "/startx.dat");
        const float s = Scroll(11).SpriteRealOffsetX;
        // The offset has to land inside the range the scenery is taken to span, 0 to under 6000.
        EXPECT_TRUE(s >= 0 && s < 6000) << dir << ": " << s;

        // Played to the end, one frame per update, drawing something on the way.
        player->Enabled = 1;
        int plays = 0, litFrames = 0;
        // The 100000 cap stops a player that never finishes; every 110th Play the playfield is
        // drawn and a shot with any non-black pixel counts as lit.
        while (!player->Finished() && plays < 100000) {
            player->Play();
            ++plays;
            if (plays % 110 == 0 && !player->Finished()) {
                playfield->Render(true);
                const platform::Pixmap shot = platform::GrabPixmap(0, 0, 1152, 768);
                int lit = 0;
                for (std::uint32_t p : shot.Pixels) lit += (p & 0xFFFFFF) != 0;
                litFrames += lit > 0;
            }
        }
        // One Play for each frame.
        EXPECT_EQ(std::size_t(plays), frames) << dir;
        EXPECT_GT(litFrames, 0) << dir;
        player->Enabled = 0;
    }
    platform::CloseGraphics();
    EXPECT_EQ(Notices(), 0);
}

// A puff of the ship flame's smoke, as the player holds it.
bool IsFlameSmoke(const TRecorderSprite& r) {
    // Puffs are told apart by the particle image and the 180, 180, 255 tint the recorder gives
    // them, as the flame test checks.
    return r.SpriteImage == ParticleImage && r.Red == 180 && r.Green == 180 && r.Blue == 255;
}

// The game's screen with the frame as it is, saved as the picture, and the screen without its smoke.
std::pair<platform::Pixmap, platform::Pixmap> ShotsWithAndWithoutSmoke(TRecorderFrame& frame,
                                                                       const std::filesystem::path& picture) {
    // Draws with the frame as it is and saves that shot, then removes the smoke records in place,
    // draws again, and puts the full frame back from the copy, so the caller's frame ends
    // unchanged and the two shots differ only by the smoke.
    EngineRender();
    platform::Pixmap with = GrabScreen();
    std::filesystem::create_directories(picture.parent_path());
    EXPECT_TRUE(platform::SavePng(with, picture.string()));
    const TRecorderFrame all = frame;
    std::erase_if(frame, IsFlameSmoke);
    EngineRender();
    platform::Pixmap without = GrabScreen();
    frame = all;
    return {std::move(with), std::move(without)};
}

// The real game recorded in flight and played back by the title's player: the flame's smoke is in
// the recording and shows behind the recorded ship (build/screenshots/recorded-flight.png).
TEST(RecordedPlay, TheShipsSmokeShowsBehindItInAPlayedBackRecording) {
    const std::filesystem::path buildFolder = std::filesystem::current_path();
    gametest::GameHarness game;
    game.Boot();
    ASSERT_GE(game.StartGameAndPlay(), 0);
    FxLevel = 2;  // the flame smokes only at the higher effects level
    TPlayerShip& flying = game.Ship();
    // True once the ship is enabled, under control and has no arrival size left.
    auto steering = [&] { return flying.Enabled == 1 && flying.ControlsEnabled == 1 && flying.ArrivalSize == 0; };
    // Up to 600 steps for the ship to become steerable.
    ASSERT_GE(game.StepUntil(steering, 600), 0);
    const int right = game.Profile().ControlRight->Key;
    platform::headless::SetKey(right, true);
    // Sixty steps with right held give both a scroll speed and more than five puffs, checked next.
    game.Step(60);
    ASSERT_GT(std::fabs(ScrollSpeedX), 1.0f);
    ASSERT_GT(game.Ship().Booster->Partslist.Count(), 5);

    auto recorder = New<TVideoRecorder>();
    const int frames = 30;
    for (int i = 0; i < frames; ++i) {
        game.Step();
        // Layers are recorded in the order 9, 11, 10, 12, and NewFrame closes each frame.
        for (int n : {9, 11, 10, 12}) recorder->Record(SceneLayer(n).get());
        recorder->NewFrame();
    }
    platform::headless::SetKey(right, false);
    // The puff count after the last step, which the last frame's smoke must match.
    const int puffs = int(game.Ship().Booster->Partslist.Count());
    testsupport::TempDir temp;
    // The three files that Streamer and LoadStart read; each save returns 1 on success.
    ASSERT_EQ(recorder->SaveStart(temp / "startx.dat"), 1);
    ASSERT_EQ(recorder->Save(temp / "sprites.dat"), 1);
    ASSERT_EQ(recorder->SaveScrollData(temp / "scrolling.dat"), 1);

    // Played back over the scenery, with the live actors out of sight.
    TVideoPlayer& player = *VideoPlayer;
    player.Erase();
    for (int calls = 0; !player.Loaded() && calls < 100; ++calls) player.Streamer(temp.Path().string());
    ASSERT_TRUE(player.Loaded());
    ASSERT_EQ(int(player.FramesList.size()), frames);
    // Layers 9, 11 and 12 are hidden so only the playback shows; layer 10 stays on.
    for (int n : {9, 11, 12}) SceneLayer(n)->Enabled = 0;
    player.Enabled = 1;
    while (player.FramePointer < frames - 1) player.Play();
    TRecorderFrame& shown = *player.FramesList[std::size_t(player.FramePointer)];
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), IsFlameSmoke), puffs) << "every puff of the last frame";

    // What the smoke adds to the picture is at the flame, none of it ahead of the ship.
    const auto [withSmoke, without] =
        ShotsWithAndWithoutSmoke(shown, buildFolder / "screenshots" / "recorded-flight.png");

    const gametest::OnScreen ship = gametest::ScreenPlace(game.Ship());
    // The flame sits 38 pixels behind the ship, as in the flame test with nose 1.
    const int flameX = ship.X - 38;
    EXPECT_GT(gametest::ChangedShare(withSmoke, without, {flameX - 30, ship.Y}, 30), 0.02) << "no smoke at the flame";
    // Nothing may change 60 pixels ahead of the ship.
    EXPECT_EQ(gametest::ChangedShare(withSmoke, without, {ship.X + 60, ship.Y}, 30), 0) << "smoke ahead of the ship";
    player.Enabled = 0;
    // The live layers are turned back on.
    for (int n : {9, 11, 12}) SceneLayer(n)->Enabled = 1;
}

// The title's first attract sequence as the player sees it (build/screenshots/attract.png): the
// installed recording carries the flame's smoke as the recorder writes it, and it shows.
TEST(RecordedPlay, TheTitlesAttractSequenceShowsTheFlamesSmoke) {
    const std::filesystem::path buildFolder = std::filesystem::current_path();
    gametest::GameHarness game;
    game.Boot();
    // Up to 3000 steps for the director to reach the attract mode.
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == TDirectorMode::kAttract; }, 3000), 0)
        << "an attract sequence starts";
    game.Step(200);  // well into the flight
    ASSERT_EQ(game.Mode(), TDirectorMode::kAttract);
    TVideoPlayer& player = *VideoPlayer;
    // The pointer has to index a frame that is still loaded.
    ASSERT_LT(std::size_t(player.FramePointer), player.FramesList.size());
    ASSERT_TRUE(player.FramesList[std::size_t(player.FramePointer)]);
    TRecorderFrame& shown = *player.FramesList[std::size_t(player.FramePointer)];
    // The smoke comes right before the flame, and stands within reach of it.
    const auto flame = std::find_if(shown.begin(), shown.end(),
                                    [](const TRecorderSprite& r) { return r.SpriteImage == GameSpriteImage("bo1"); });
    ASSERT_NE(flame, shown.end());
    const auto smoke = std::count_if(shown.begin(), shown.end(), IsFlameSmoke);
    EXPECT_GE(smoke, 5);
    // There have to be enough records before the flame to hold the whole run of smoke.
    ASSERT_GE(flame - shown.begin(), smoke);
    // The smoke records directly before the flame must all be puffs, within 200 pixels in x and 30
    // in y of it.
    for (auto r = flame - smoke; r != flame; ++r) {
        EXPECT_TRUE(IsFlameSmoke(*r));
        EXPECT_LT(std::abs(r->x - flame->x), 200.0f);
        EXPECT_LT(std::abs(r->y - flame->y), 30.0f);
    }

    // The flame's screen place is its world place minus the camera.
    const float flameX = flame->x - GamePlayfield->CameraX, flameY = flame->y - GamePlayfield->CameraY;
    const auto [withSmoke, without] = ShotsWithAndWithoutSmoke(shown, buildFolder / "screenshots" / "attract.png");
    // At least half a percent of a 60-pixel area at the flame must change when the smoke is drawn.
    EXPECT_GT(gametest::ChangedShare(withSmoke, without, {TruncToInt(flameX), TruncToInt(flameY)}, 60), 0.005)
        << "no smoke at the flame";
}

}  // namespace
