// The big saucer: its spawn at the fixed height in alternate directions, its image loaded when
// one comes and released when one goes, the catch on its exact update, the hold that drags the
// world, and its beam and glows going with it, the held ship freed.
#include "game/enemies/bigsaucer.h"
#include "framework/media/image_loaders.h"
#include "framework/scene/layerline.h"
#include "game/world/resources.h"
#include "platform/files.h"
#include "tests/support/enemy_fixture.h"
#include "tests/support/game_data.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <cmath>
#include <filesystem>

namespace {

using enemytest::SolidImage;

class BigSaucerTest : public enemytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        ParticleImage = SolidImage(16, 16);
    }

    // An arrived big saucer with its beam, crossing rightward.
    std::shared_ptr<TBigSaucer> PlaceSaucer(float x) {
        auto saucer = Place<TBigSaucer>(kBigSaucer, x, 350);
        saucer->SetupTractorBeam();
        saucer->Direction = 4;
        return saucer;
    }
    static bool On(const TBigSaucer& s) {
        return s.LaserBeam->Enabled == 1 && s.Flash->Enabled == 1 && s.TargetFlash->Enabled == 1;
    }
    static bool Off(const TBigSaucer& s) {
        return s.LaserBeam->Enabled == 0 && s.Flash->Enabled == 0 && s.TargetFlash->Enabled == 0;
    }
    // Every sprite of every layer that is one of these.
    int InAnyLayer(const std::vector<mTLayerSpritePtr>& parts) {
        int n = 0;
        for (const auto& layer : SceneLayers)
            for (const auto& s : layer->Spritelist)
                for (const auto& part : parts)
                    if (s == part) ++n;
        return n;
    }
};

TEST_F(BigSaucerTest, ItWarpsInAtTheFixedHeightAndSuccessiveOnesCrossInAlternateDirections) {
    Scroll(11).SpriteRealOffsetX = 800;
    Scroll(11).SpriteRealOffsetY = 40;  // the height does not follow the scroll
    const int gate = StargateOrder[std::size_t(StargateCursor)];
    platform::ResetRandomForTests();
    auto first = Spawn<TBigSaucer>(kBigSaucer);
    ASSERT_TRUE(first);
    platform::ResetRandomForTests();
    const int x = TruncToInt(double(StargateX[std::size_t(gate)]) + 800 + platform::Rnd(-75, 75));
    const float sine = float(platform::Rnd(0, 359));
    const int fireDelay = TruncToInt(platform::Rnd(100, 300));
    EXPECT_NEAR(first->RealX(), float(x), 1e-3);
    EXPECT_NEAR(first->RealY(), 350.0f, 1e-3);
    EXPECT_FLOAT_EQ(first->Sine, sine);
    EXPECT_EQ(first->SineRadius, 16.0f);
    EXPECT_EQ(first->OffsetSine, 1.0f);
    EXPECT_EQ(first->FireDelay, fireDelay);
    EXPECT_EQ(first->Stamina, 500);
    EXPECT_EQ(first->SpriteImage, BigSaucerImage);
    EXPECT_EQ(first->TractorBeamPause, 100);
    EXPECT_FLOAT_EQ(first->TractorBeamOffsetAlpha, 0.1f);

    ASSERT_TRUE(first->LaserBeam && first->Flash && first->TargetFlash);
    EXPECT_EQ(first->LaserBeam->SpriteImage, GameSpriteImage("rla"));
    for (mTLayerSprite* part :
         {static_cast<mTLayerSprite*>(first->LaserBeam.get()), first->Flash.get(), first->TargetFlash.get()}) {
        EXPECT_EQ(part->Tattoo, 1);
        EXPECT_EQ(part->Enabled, 0);
        EXPECT_EQ(part->Alpha, 0.0f);
        EXPECT_EQ(part->Blend, 4);
    }
    EXPECT_EQ(first->Flash->SpriteImage, ParticleImage);
    EXPECT_EQ(first->Flash->Green, 0);
    EXPECT_EQ(first->Flash->Red, 255);
    EXPECT_FLOAT_EQ(first->Flash->ScaleX, 0.1f);
    EXPECT_FLOAT_EQ(first->TargetFlash->ScaleX, 0.25f);
    EXPECT_EQ(first->TargetFlash->Blue, 0);

    auto second = Spawn<TBigSaucer>(kBigSaucer);
    ASSERT_TRUE(second);
    EXPECT_EQ(std::abs(first->Direction), 4);
    EXPECT_EQ(second->Direction, -first->Direction);
    // Once arrived it moves 4 px a step its way (its bob aside).
    Step(125);
    const float before = first->x;
    first->Update();
    EXPECT_EQ(first->x, before + float(first->Direction));
}

TEST_F(BigSaucerTest, ItCatchesTheShipOnThe101stUpdateWithTheShipFreeAndAgainAfterItsPause) {
    // Held in place over the ship (it would cross the whole world in the pauses).
    auto saucer = PlaceSaucer(3100);
    auto update = [&] {
        saucer->x = 3100;
        saucer->Update();
    };
    for (int i = 0; i < 100; ++i) {
        update();
        ASSERT_EQ(ship->Dead, 0) << i;
        ASSERT_TRUE(Off(*saucer));
    }
    EXPECT_EQ(saucer->TractorBeamPause, 0);
    ship->OffsetY = 3;
    ScrollSpeedX = -7;
    ScrollSpeedY = 2;
    platform::ResetRandomForTests();
    update();
    platform::ResetRandomForTests();
    const int pause = TruncToInt(platform::Rnd(100, 400));
    EXPECT_EQ(ship->Dead, 300);
    EXPECT_EQ(ship->OffsetY, 0.0f);
    EXPECT_EQ(ScrollSpeedX, 4.0f);
    EXPECT_EQ(ScrollSpeedY, 0.0f);
    EXPECT_TRUE(On(*saucer));
    EXPECT_EQ(saucer->TractorBeamPause, pause);

    // While it holds the ship the pause stands.
    for (int i = 0; i < 50; ++i) update();
    EXPECT_EQ(saucer->TractorBeamPause, pause);
    // Free again: the beam is off and the pause runs out before the next catch.
    ship->Dead = 0;
    for (int i = 0; i < pause; ++i) {
        update();
        ASSERT_EQ(ship->Dead, 0) << i;
        ASSERT_TRUE(Off(*saucer));
    }
    update();
    EXPECT_EQ(ship->Dead, 300);
    EXPECT_TRUE(On(*saucer));
}

TEST_F(BigSaucerTest, ItCatchesOnlyAShipInPlayWithin640PixelsAndNotInTurbo) {
    struct Case {
        const char* name;
        float dx;  // the saucer's x relative to the ship's
        byte turbo;
        int enabled;
        bool catches;
    } cases[] = {
        {"639 right", 639, 0, 1, true},  {"640 right", 640, 0, 1, false}, {"639 left", -639, 0, 1, true},
        {"640 left", -640, 0, 1, false}, {"turbo", 100, 1, 1, false},     {"ship off", 100, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BigSaucerImage = SolidImage(160, 64, 4);     // the last one released it
        auto saucer = PlaceSaucer(3000 + c.dx - 4);  // it moves 4 px before it looks
        saucer->TractorBeamPause = 0;
        ship->TurboEnabled = c.turbo;
        ship->Enabled = c.enabled;
        saucer->Update();
        EXPECT_EQ(ship->Dead, c.catches ? 300 : 0);
        EXPECT_EQ(On(*saucer), c.catches);
        EXPECT_EQ(saucer->TractorBeamPause == 0, !c.catches);
        saucer->Remove();
        ship->TurboEnabled = 0;
        ship->Enabled = 1;
        ship->Dead = 0;
    }
}

TEST_F(BigSaucerTest, WhileHoldingItDragsTheWorldAndItsBeamPulsesFromAboveItToTheShip) {
    Audible(Charge1Sound);
    auto saucer = PlaceSaucer(3200);
    saucer->Direction = -4;
    saucer->TractorBeamPause = 0;
    std::vector<float> alphas;
    int sounds = 0;
    for (int i = 0; i < 30; ++i) {
        ScrollSpeedX = 9;  // whatever else sets it, the saucer has the last word while it holds
        saucer->Update();
        ASSERT_EQ(ScrollSpeedX, -4.0f);
        alphas.push_back(saucer->Flash->Alpha);
        EXPECT_EQ(saucer->LaserBeam->Alpha, saucer->Flash->Alpha);
        EXPECT_EQ(saucer->TargetFlash->Alpha, saucer->Flash->Alpha);
        sounds = int(Sounds().size());
    }
    // Up by 0.1 past 1, where it turns with the charge sound, down past 0, where it turns again.
    int peak = -1, valley = -1;
    for (int i = 0; i < int(alphas.size()); ++i) {
        if (peak < 0 && alphas[std::size_t(i)] > 1) peak = i;
        if (peak >= 0 && valley < 0 && alphas[std::size_t(i)] < 0) valley = i;
    }
    EXPECT_NEAR(alphas[0], 0.1f, 1e-6);
    ASSERT_GE(peak, 9);  // 1.0 in float sums of 0.1 may already lie a hair above 1
    ASSERT_LE(peak, 10);
    ASSERT_GT(valley, peak);
    for (int i = 1; i < int(alphas.size()); ++i) {
        const float step = i <= peak || i > valley ? 0.1f : -0.1f;
        EXPECT_NEAR(alphas[std::size_t(i)] - alphas[std::size_t(i) - 1], step, 1e-5) << i;
    }
    EXPECT_EQ(sounds, 1);
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_FLOAT_EQ(Sounds()[0].Rate, 0.75f);
    EXPECT_FLOAT_EQ(Sounds()[0].Pan, 1.0f);
    // The saucer was some 160 px right of the ship at the turn: loudest.
    EXPECT_NEAR(Sounds()[0].Volume, 1.0f, 1e-6);

    EXPECT_EQ(saucer->TargetFlash->x, ship->x);
    EXPECT_EQ(saucer->TargetFlash->y, ship->y);
    EXPECT_NEAR(saucer->Flash->x, saucer->RealX(), 1e-3);
    EXPECT_NEAR(saucer->Flash->y, saucer->RealY() - 40, 1e-3);
    EXPECT_NEAR(saucer->LaserBeam->y, saucer->RealY() - 40, 1e-3);
    EXPECT_EQ(saucer->LaserBeam->x1, ship->x);
    EXPECT_EQ(saucer->LaserBeam->y1, ship->y);
}

TEST_F(BigSaucerTest, RemovedWhileHoldingItFreesTheShipAndLeavesNoBeamInAnyLayer) {
    Audible(Explosion1Sound);
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        BigSaucerImage = SolidImage(160, 64, 4);
        auto saucer = PlaceSaucer(3200);
        saucer->TractorBeamPause = 0;
        saucer->Update();
        ASSERT_EQ(ship->Dead, 300);
        const std::vector<mTLayerSpritePtr> parts = {saucer->LaserBeam, saucer->Flash, saucer->TargetFlash};
        ASSERT_EQ(InAnyLayer(parts), 3);
        const int counted = engine->SpriteCountdown;
        if (how == 0) saucer->FakeCollision(ship.get(), 500);    // shot down
        if (how == 1) saucer->Remove();                          // nuked
        if (how == 2) ClearSprites(0, &Layer(kActorsLayer), 1);  // the scene cleared, tattooed kept
        EXPECT_TRUE(saucer->Gone());
        EXPECT_EQ(ship->Dead, 0);
        EXPECT_EQ(InAnyLayer(parts), 0);
        for (const auto& part : parts) {
            EXPECT_EQ(part->Enabled, 0);
        }
        EXPECT_FALSE(saucer->LaserBeam || saucer->Flash || saucer->TargetFlash);
        EXPECT_EQ(engine->SpriteCountdown, counted - 1);
        // The game lets go of the image; the saucer's own sprite still shows it.
        EXPECT_FALSE(BigSaucerImage);
        EXPECT_TRUE(saucer->SpriteImage);
        if (how == 2) {
            ship->AddLast(&Layer(kActorsLayer));
            ship->Enabled = 1;
        }
    }
}

TEST_F(BigSaucerTest, ItsImageIsLoadedWhenOneComesAndAMissingFileIsAClearError) {
    testsupport::TempDir folder;
    const std::string previous = platform::CurrentFolder();
    std::filesystem::create_directories(folder.Path() / "gfx");
    for (int frame = 0; frame < 3; ++frame)
        testsupport::WritePng(folder / ("gfx/bsaucer000" + std::to_string(frame) + ".png"),
                              testsupport::PixmapOf(120, 50, [](int, int) { return 0xff4080c0u; }));
    ASSERT_TRUE(platform::ChangeFolder(folder.Path().string()));
    BigSaucerImage.reset();
    auto saucer = Spawn<TBigSaucer>(kBigSaucer);
    ASSERT_TRUE(saucer);
    ASSERT_TRUE(BigSaucerImage);
    EXPECT_EQ(saucer->SpriteImage, BigSaucerImage);
    EXPECT_EQ(saucer->TotalFrames(), 3);
    EXPECT_EQ(saucer->GetWidth(), 120);
    // A second one shares it.
    auto second = Spawn<TBigSaucer>(kBigSaucer);
    EXPECT_EQ(second->SpriteImage, saucer->SpriteImage);
    saucer->Remove();
    EXPECT_FALSE(BigSaucerImage);

    std::filesystem::remove_all(folder.Path() / "gfx");
    try {
        Spawn<TBigSaucer>(kBigSaucer);
        ADD_FAILURE() << "no error for a missing image";
    } catch (const mTRuntimeError& error) {
        EXPECT_NE(std::string(error.what()).find("bsaucer"), std::string::npos) << error.what();
    }
    platform::ChangeFolder(previous);
}

TEST_F(BigSaucerTest, TheInstallationsBigSaucerLoadsAsAFrameSequence) {
    testsupport::GameDataFolder data;
    BigSaucerImage.reset();
    auto saucer = Spawn<TBigSaucer>(kBigSaucer);
    ASSERT_TRUE(saucer);
    ASSERT_TRUE(BigSaucerImage);
    EXPECT_GT(saucer->TotalFrames(), 1);
    EXPECT_GT(saucer->GetWidth(), 0);
    // It animates through every frame, one a step.
    saucer->Enabled = 1;
    saucer->Update();
    EXPECT_EQ(saucer->FramePointer, 1);
}

}  // namespace
