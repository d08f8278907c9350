// The game engine: world scrolling and wrapping (however large the step), scenery placement and
// its reset, and what an engine update does while the game is paused or the window inactive.
#include "platform/bank.h"
#include "platform/headless.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

class GameEngineTest : public worldtest::WorldTest {};

TEST_F(GameEngineTest, WrapTable) {
    struct Case {
        float value, low, mulu, wrapped;
    } cases[] = {
        {-5, 0, 0.5f, 2995},  // offset 0 scrolled by 10 at half speed
        {-3, 0, 0.5f, 2997},
        {0, 0, 1, 0},  // the bounds themselves stay
        {5999, 0, 1, 5999},
        {6000, 0, 1, 0},
        {-1, 0, 1, 5999},
        {2999.5f, 0, 0.5f, 2999.5f},
        {-3001, -3000, 1, 2999},  // vertically: below the bottom comes back at the top
        {3000, -3000, 1, -3000},
        {-3000, -3000, 1, -3000},
        {2999, -3000, 1, 2999},
        {-1501, -3000, 0.5f, 1499},
        {7, 0, 0, 7},  // a layer that never moves never wraps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at Mulu " + std::to_string(c.mulu));
        EXPECT_FLOAT_EQ(WrapWorld(c.value, c.low, c.mulu), c.wrapped);
    }
}

// The turns of a layer beside its own that a view reaches into (layer units, left to right). From
// the title's camera (3000 - W / 2) a playfield W wide sees mulu x (3000 - W / 2) to that plus W.
TEST(TurnsBeside, AreTheWholeTurnsTheViewReachesBesideTheLayersOwn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* What;
        float Mulu;
        double Left, Right;
        std::vector<int> Turns;
    };
    const Case cases[] = {
        {"the stars before a playfield 1152 wide", 0.4f, 969.6, 2121.6, {}},
        {"the stars before a playfield 1440 wide", 0.4f, 912, 2352, {}},
        {"the stars before a playfield 1920 wide", 0.4f, 816, 2736, {1}},
        {"the actors before a playfield 1920 wide", 1.0f, 2040, 3960, {}},
        {"a view that ends on the turn's end", 0.5f, 1000, 3000, {}},
        {"a view left of the turn", 0.5f, -100, 800, {-1}},
        {"a view across several turns", 0.5f, -4000, 7000, {-2, -1, 1, 2}},
        {"a layer reversed", -0.4f, 816, 2736, {1}},
        {"a layer that never moves", 0.0f, 0, 10000, {}},
        {"a parallax that is no number", nan, 0, 10000, {}},
        {"a view that is no number", 0.4f, nan, 10000, {}},
        {"an empty view", 0.4f, 2000, 2000, {}},
        {"a view of a million turns", 0.001f, -6e6, 6e6, {-8, -7, -6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(TurnsBeside(c.Mulu, c.Left, c.Right), c.Turns);
    }
}

TEST_F(GameEngineTest, AScrollStepMovesLayersAndScrollingSpritesByTheirParallax) {
    Layer(4).Mulu = 0.5f;
    Layer(6).Mulu = 0;
    auto scenery = Add<mTLayerSprite>(2, 100, &Layer(4));
    auto still = Add<mTLayerSprite>(50, 60, &Layer(6));
    auto enemy = Add<mTLayerSprite>(3000, 300, &Layer(kActorsLayer));
    ScrollWorld(10, 0);
    EXPECT_EQ(Scroll(4).SpriteRealOffsetX, 2995);
    EXPECT_EQ(scenery->x, 2997);
    EXPECT_EQ(scenery->PreviousX, 2997);  // no slide across the world
    EXPECT_EQ(Scroll(6).SpriteRealOffsetX, 0);
    EXPECT_EQ(still->x, 50);
    EXPECT_EQ(enemy->x, 2990);
    EXPECT_EQ(enemy->PreviousX, 3000);  // not wrapped: tweens as usual
    // The ship keeps its place on screen while the world moves.
    EXPECT_EQ(ship->x, 3000);
    EXPECT_EQ(Scroll(11).SpriteRealOffsetX, 5990);

    ScrollWorld(0, -3001);
    EXPECT_EQ(enemy->y, 3301 - 6000);
    EXPECT_EQ(enemy->PreviousY, enemy->y);
}

TEST_F(GameEngineTest, HugeOrBrokenStepsKeepTheWorldFiniteAndInRange) {
    auto enemy = Add<mTLayerSprite>(3000, 300, &Layer(kActorsLayer));
    for (float step : {1e7f, -123456.5f, 3e38f, -3e38f}) {
        SCOPED_TRACE(step);
        ScrollWorld(step, step);
        for (float v : {enemy->x, Scroll(11).SpriteRealOffsetX}) {
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_GT(v, -1);
            EXPECT_LE(v, 5999);
        }
        for (float v : {enemy->y, Scroll(11).SpriteRealOffsetY}) {
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_GT(v, -3001);
            EXPECT_LE(v, 2999);
        }
    }
    const float x = enemy->x, y = enemy->y;
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        ScrollWorld(bad, 0);
        ScrollWorld(0, bad);
    }
    EXPECT_EQ(enemy->x, x);
    EXPECT_EQ(enemy->y, y);
    // A layer whose settings gave it no usable parallax stays where it is.
    Layer(5).Mulu = std::numeric_limits<float>::quiet_NaN();
    auto odd = Add<mTLayerSprite>(10, 10, &Layer(5));
    ScrollWorld(5, 5);
    EXPECT_EQ(odd->x, 10);
    EXPECT_FALSE(std::isnan(Scroll(5).SpriteRealOffsetX));
}

// Writes a scene folder with one sprite on layer 4, and a second sprite file for later.
void WriteScene(const std::string& dir, float x, float y) {
    std::filesystem::create_directories(dir);
    std::string record;
    record += char(0);  // detail
    record += "rock.png\r\n";
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) record += char((v >> (8 * i)) & 0xff);
    };
    put32(3);  // blend
    for (float f : {1.0f, 255.0f, 255.0f, 255.0f, 0.0f, 1.0f, 1.0f, x, y}) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        put32(bits);
    }
    std::ofstream(dir + "/4.dat", std::ios::binary) << record;
}

TEST_F(GameEngineTest, ScenerySitsAtTheScrollOffsetUntilTheWorldIsReset) {
    testsupport::TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    WriteScene("data/scenes/7", 500, 300);
    std::ofstream("data/scenes/7/5.dat", std::ios::binary) << std::string("\0rock.png\r\n\3\0", 14);  // cut short
    Scroll(4).SpriteRealOffsetX = 100;
    Scroll(4).SpriteRealOffsetY = -20;
    LoadLevelScene(7);
    ASSERT_EQ(Layer(4).Spritelist.Count(), 1);
    EXPECT_TRUE(Layer(5).Spritelist.IsEmpty());
    auto rock = Layer(4).Spritelist.First();
    EXPECT_EQ(rock->x, 600);
    EXPECT_EQ(rock->y, 280);
    EXPECT_EQ(rock->ClippingMode, 1);  // a scene without ground is clipped off the dashboard
    OffsetLayerSprites(&Layer(4));     // placed sprites are not placed twice
    EXPECT_EQ(rock->x, 600);
    ResetWorldScroll();
    EXPECT_EQ(rock->x, 500);
    EXPECT_EQ(rock->y, 300);
    EXPECT_EQ(Scroll(4).SpriteRealOffsetX, 0);
    // A level without scenery files loads nothing and does not fail.
    Layer(4).Spritelist.Clear();
    LoadLevelScene(99);
    EXPECT_TRUE(Layer(4).Spritelist.IsEmpty());
    std::filesystem::current_path(previous);
}

TEST_F(GameEngineTest, SceneryWithoutGroundIsClippedOffTheDashboard) {
    auto sky = Add<mTLayerSprite>(0, 0, &Layer(5));
    auto far = Add<mTLayerSprite>(0, 0, &Layer(7));
    playfield->SmartClipping();
    EXPECT_EQ(sky->ClippingMode, 1);
    EXPECT_EQ(sky->ClipBottomOffset, 106);
    EXPECT_EQ(far->ClippingMode, 0);
    auto ground = Add<mTLayerSprite>(0, 0, &Layer(kGroundLayer));
    ground->Name = "grnd2.png";
    auto sky2 = Add<mTLayerSprite>(0, 0, &Layer(5));
    playfield->SmartClipping();
    EXPECT_EQ(sky2->ClippingMode, 0);
}

// What the scene tests see: one sprite at a time, in a layer, with a name and a height.
TEST_F(GameEngineTest, TheSceneryTestsLookForTheirSpritesInTheirLayer) {
    struct Case {
        int layer;
        const char* name;
        float y;
        bool ground, planet, bricks;
    } cases[] = {
        {10, "grnd2.png", 700, true, false, false},
        {10, "grnd1.png", 700, false, false, false},
        {9, "grnd2.png", 700, false, false, false},  // the ground counts only in layer 10
        {5, "earth.png", 385, false, true, false},
        {5, "prplplanet.png", 600, false, true, false},
        {5, "greenplanet.png", 2000, false, true, false},
        {5, "earth.png", 384, false, false, false},  // greater than 384, not equal
        {5, "greenplanet.png", 100, false, false, false},
        {5, "moon.png", 600, false, false, false},   // not one of the planets
        {5, "Earth.png", 600, false, false, false},  // names match exactly
        {4, "earth.png", 600, false, false, false},  // planets count only in layer 5
        {5, "brck1lft.png", 0, false, false, true},
        {5, "brck1rght.png", 700, false, false, true},
        {5, "brck2lft.png", -50, false, false, true},
        {5, "brck2rght.png", 384, false, false, true},
        {5, "brck3lft.png", 0, false, false, false},
        {6, "brck1lft.png", 0, false, false, false},  // bricks count only in layer 5
    };
    auto clear = [&] {
        for (int n : {4, 5, 6, 9, 10}) Layer(n).Spritelist.Clear();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in layer " + std::to_string(c.layer) + " at y " + std::to_string(c.y));
        clear();
        auto sprite = Add<mTLayerSprite>(0, c.y, &Layer(c.layer));
        sprite->Name = c.name;
        EXPECT_EQ(SceneHasGround(), c.ground);
        EXPECT_EQ(SceneHasPlanet(), c.planet);
        EXPECT_EQ(SceneHasBricks(), c.bricks);
    }

    // Any one sprite of the layer is enough, wherever it stands in the list.
    clear();
    EXPECT_FALSE(SceneHasPlanet());
    EXPECT_FALSE(SceneHasBricks());
    Add<mTLayerSprite>(0, 500, &Layer(5))->Name = "cloud.png";
    Add<mTLayerSprite>(0, 200, &Layer(5))->Name = "earth.png";
    EXPECT_FALSE(SceneHasPlanet());
    Add<mTLayerSprite>(0, 500, &Layer(5))->Name = "greenplanet.png";
    Add<mTLayerSprite>(0, 500, &Layer(5))->Name = "brck2rght.png";
    Add<mTLayerSprite>(0, 500, &Layer(5))->Name = "rock.png";
    EXPECT_TRUE(SceneHasPlanet());
    EXPECT_TRUE(SceneHasBricks());
    EXPECT_FALSE(SceneHasGround());
}

TEST_F(GameEngineTest, AnUpdateScrollsOnlyWhileTheGameRuns) {
    ScrollSpeedX = 4;
    auto enemy = Add<mTLayerSprite>(3000, 300, &Layer(kActorsLayer));
    QueueSfx(0, nullptr);
    Step();
    EXPECT_EQ(enemy->x, 2996);
    EXPECT_EQ(SfxQueue.Count(), 0);

    QueueSfx(0, nullptr);
    engine->Paused = 1;
    Step();
    engine->Paused = 0;
    platform::headless::SetSuspended(true);
    Step();
    platform::headless::SetSuspended(false);
    EXPECT_EQ(enemy->x, 2996);       // neither paused nor inactive moves the world
    EXPECT_EQ(SfxQueue.Count(), 0);  // but the sound queue still runs
}

TEST_F(GameEngineTest, TheThrusterEasesTowardItsTarget) {
    ship->UpdateEnabled = 0;  // the ship's own flight sets the target too
    ship->ThrusterVolume = 0.3f;
    std::vector<float> volumes;
    for (int i = 0; i < 5; ++i) {
        Step();
        volumes.push_back(ship->ThrusterRealVolume);
    }
    EXPECT_NEAR(volumes[0], 0.1f, 1e-6);
    EXPECT_NEAR(volumes[2], 0.3f, 1e-6);
    EXPECT_NEAR(volumes[4], 0.3f, 1e-6);
    ship->ThrusterVolume = 0;
    Step(3);
    EXPECT_NEAR(ship->ThrusterRealVolume, 0, 1e-6);
}

}  // namespace
