// The player's ship: its companions and their places, steering and the world's scroll speed, the
// vertical band, sinking, tilt, turbo charge and run, the thruster's volume, the warp-in, death
// and lives, collisions only in play, and the shield.
#include "game/play/playership.h"
#include "framework/files/playerprofile.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/settings.h"
#include "game/play/gameplayfield.h"
#include "game/world/globals.h"
#include "game/world/stargates.h"
#include "platform/codecs/png.h"
#include "platform/graphics.h"
#include "tests/support/ship_fixture.h"

#include <cmath>
#include <filesystem>

namespace {

using shiptest::kKeyBoost;
using shiptest::kKeyDown;
using shiptest::kKeyGuns;
using shiptest::kKeyLeft;
using shiptest::kKeyRight;
using shiptest::kKeyUp;
using shiptest::SolidImage;

// Adds nothing to the ship fixture. Every test below relies on its ship, playfield, engine and key
// helpers, and the assertions show the ship starting at (3000, 400) in play mode.
class PlayerShipTest : public shiptest::ShipTest {};

TEST_F(PlayerShipTest, CompanionsLiveInTheirLayersAndTheShipAndShieldInTheCollisionList) {
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(ship));
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(ship->Spark));
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(ship->Booster));
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(ship->Shield));
    EXPECT_TRUE(Layer(kBeamLayer).Spritelist.Contains(ship->LaserBeam));
    EXPECT_TRUE(Layer(kBeamLayer).Spritelist.Contains(ship->Flash));
    EXPECT_TRUE(Layer(kBeamLayer).Spritelist.Contains(ship->TargetFlash));
    // Only the ship and its shield take part in collisions. The count of 2 below makes sure no
    // other companion was added to the list.
    EXPECT_TRUE(engine->Collisionlist.Contains(ship));
    EXPECT_TRUE(engine->Collisionlist.Contains(ship->Shield));
    EXPECT_EQ(engine->Collisionlist.Count(), 2);
    // Clearing the layers leaves every companion in place, only disabled.
    ClearSprites(0, &Layer(kActorsLayer), 1);
    ClearSprites(0, &Layer(kBeamLayer), 1);
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(ship->Shield));
    EXPECT_TRUE(Layer(kBeamLayer).Spritelist.Contains(ship->LaserBeam));
    // The clear leaves these values alone: the shield keeps its full 400 stamina and the first
    // weapon its 500.
    EXPECT_EQ(ship->Shield->Stamina, 400);
    EXPECT_EQ(ship->Weapons1, 500);
}

TEST_F(PlayerShipTest, SteeringTurnsTheNoseAndDrivesTheWorldToAboutSixteenPixels) {
    Hold(kKeyLeft);
    Fly(200);
    EXPECT_EQ(ship->SpriteImage, ShipLeftImage);
    EXPECT_EQ(ship->Nose, -1);
    // After 200 updates the scroll speed has levelled out near 15.67. Its sign follows the nose:
    // negative while turned left, positive while turned right.
    EXPECT_NEAR(ScrollSpeedX, -15.67f, 0.05f);
    EXPECT_FLOAT_EQ(ship->x, 3000);  // the ship never moves horizontally
    Release(kKeyLeft);
    Hold(kKeyRight);
    Fly(200);
    EXPECT_EQ(ship->Nose, 1);
    EXPECT_NEAR(ScrollSpeedX, 15.67f, 0.05f);
    // Let go: the world slows down and stops exactly.
    Release(kKeyRight);
    // The exact comparison with 0 means the slowdown must land on zero, not only creep toward it.
    Fly(100);
    EXPECT_EQ(ScrollSpeedX, 0.0f);
}

TEST_F(PlayerShipTest, TheShipStaysWithinItsBandWhateverItsSpeed) {
    // The band runs from y = 16 at the top to the playfield's height minus 135 at the bottom.
    const float bottom = float(playfield->Height - 135);
    Hold(kKeyDown);
    Fly(300);
    EXPECT_FLOAT_EQ(ship->y, bottom);
    // An absurd vertical speed checks that the clamp acts on the position itself, so even one
    // update at any speed cannot leave the band.
    ship->OffsetY = 1e6f;
    Fly();
    EXPECT_FLOAT_EQ(ship->y, bottom);
    Release(kKeyDown);
    Hold(kKeyUp);
    Fly(300);
    EXPECT_FLOAT_EQ(ship->y, 16);
    ship->OffsetY = -1e6f;
    Fly();
    EXPECT_FLOAT_EQ(ship->y, 16);
}

TEST_F(PlayerShipTest, WithoutInputTheShipSinksSlowlyAndPushingUpAtTheTopHoldsIt) {
    ship->OffsetY = 0;
    Fly();
    // From rest, one update adds 0.01 to the speed and already moves the ship by it, from 400 to
    // 400.01. So the drift is added before the position moves.
    EXPECT_FLOAT_EQ(ship->OffsetY, 0.01f);
    EXPECT_FLOAT_EQ(ship->y, 400.01f);
    Fly(199);
    // The drift settles toward 0.01 / 0.06 per update.
    EXPECT_NEAR(ship->OffsetY, 0.01f / 0.06f, 0.001f);
    // Settling near 0.167 px per update, 200 updates carry the ship more than 20 px below where it
    // started.
    EXPECT_GT(ship->y, 420.0f);

    // At the top edge, pushing up stops the drift for that update.
    ship->SetPosition(3000, 16);
    ship->OffsetY = 0;
    Hold(kKeyUp);
    Fly();
    EXPECT_FLOAT_EQ(ship->y, 16);
    EXPECT_FLOAT_EQ(ship->OffsetY, 0);
    Release(kKeyUp);
    Fly();
    EXPECT_FLOAT_EQ(ship->OffsetY, 0.01f);
}

TEST_F(PlayerShipTest, ADeadShipNeitherSteersNorMovesUntilItsCountRunsOut) {
    ship->Dead = 3;
    ship->OffsetY = 5;
    Hold(kKeyLeft);
    // Dead counts down by one per update. During those three updates the held key and the speed of
    // 5 do nothing: y stays at 400 and the world stays still.
    Fly(3);
    EXPECT_FLOAT_EQ(ship->y, 400);
    EXPECT_EQ(ScrollSpeedX, 0.0f);
    EXPECT_EQ(ship->Dead, 0);
    Fly();
    // On the first update after the count reaches zero, the held left key drives the world again.
    EXPECT_LT(ScrollSpeedX, 0.0f);
}

TEST_F(PlayerShipTest, TiltMovesAtMostOneFrameEveryThirdUpdateAndSettlesAtLevelFlight) {
    // Frame 8 is level flight. Holding up lowers the frame toward 0 and holding down raises it
    // toward 16. With the skip counter at 0, 9 updates move it three frames (8 to 5) and 15 more
    // move it five (to 0).
    ship->FramePointer = 8;
    ship->FrameSkip = 0;
    Hold(kKeyUp);
    Fly(9);
    EXPECT_EQ(ship->FramePointer, 5);
    Fly(15);
    EXPECT_EQ(ship->FramePointer, 0);
    // At the top edge the nose comes back down, even with up held.
    Fly(60);
    EXPECT_FLOAT_EQ(ship->y, 16);
    EXPECT_EQ(ship->FramePointer, 8);
    Release(kKeyUp);
    Fly(30);
    EXPECT_EQ(ship->FramePointer, 8);
    Hold(kKeyDown);
    Fly(60);
    EXPECT_EQ(ship->FramePointer, 16);
    // The director's steps each advance the skip counter themselves.
    ship->FrameSkip = 0;
    // Six direct calls from frame 16 move it back by two, to 14. This is one frame per three
    // calls, the same pace as in flight.
    for (int i = 0; i < 6; ++i) ship->AnimGoingStable();
    EXPECT_EQ(ship->FramePointer, 14);
    ship->FramePointer = 8;
    // At level flight the step changes nothing.
    ship->AnimGoingStable();
    EXPECT_EQ(ship->FramePointer, 8);
}

TEST_F(PlayerShipTest, TurboNeedsAFullChargeOfSixHundredUpdates) {
    ship->Turbo = 0;
    Fly(598);
    Hold(kKeyBoost);
    Fly();
    // The charge grows by 0.25 per update: 599 × 0.25 = 149.75, one short of the full 150, so the
    // held key cannot start turbo yet.
    EXPECT_EQ(ship->Turbo, 149.75f);
    EXPECT_EQ(ship->TurboEnabled, 0);
    // Still held when the charge completes: not a new press.
    Fly();
    EXPECT_EQ(ship->Turbo, 150.0f);
    EXPECT_EQ(ship->TurboEnabled, 0);
    Release(kKeyBoost);
    Fly(5);
    EXPECT_EQ(ship->Turbo, 150.0f);
    // A full charge, but the ship is stunned.
    ship->Dead = 2;
    Hold(kKeyBoost);
    Fly();
    EXPECT_EQ(ship->TurboEnabled, 0);
    Release(kKeyBoost);
    Fly(2);
    Hold(kKeyBoost);
    Fly();
    EXPECT_EQ(ship->TurboEnabled, 1);
    // On the first turbo update the flame is at 0.75 size and the charge is still full, so the
    // charge is spent during the run rather than at its start.
    EXPECT_FLOAT_EQ(ship->BoosterSize, 0.75f);
    EXPECT_FLOAT_EQ(ship->Turbo, 150.0f);
}

TEST_F(PlayerShipTest, TurboRunsOneHundredFiftyUpdatesUpToFiftyPixelsAndBlocksSteering) {
    ship->Turbo = 150;
    Hold(kKeyBoost);
    Fly();
    Release(kKeyBoost);
    ASSERT_EQ(ship->TurboEnabled, 1);
    Hold(kKeyLeft);  // ignored during turbo
    Fly(60);
    EXPECT_EQ(ship->Nose, 1);
    // 60 updates into the run the world moves at exactly 50 px per update to the right, whatever
    // the steering key says.
    EXPECT_EQ(ScrollSpeedX, 50.0f);
    EXPECT_FLOAT_EQ(ship->BoosterSize, 1.0f);
    Fly(89);
    EXPECT_EQ(ship->TurboEnabled, 1);  // 149 updates after the start
    Fly();
    EXPECT_EQ(ship->TurboEnabled, 0);
    // The run empties the charge completely and puts the booster back on its first image.
    EXPECT_EQ(ship->Turbo, 0.0f);
    EXPECT_EQ(ship->Booster->SpriteImage, BoostImages[0]);
    // The charge starts again from nothing.
    Release(kKeyLeft);
    Fly(4);
    // Four updates after the run add 4 × 0.25 = 1.0, the same charge rate as before.
    EXPECT_FLOAT_EQ(ship->Turbo, 1.0f);
}

TEST_F(PlayerShipTest, TheThrusterIsHeardOutsideTurboOnlyWithTheMusicOff) {
    SfxVolume = 0.8f;
    MusicVolume = 0.5f;
    Fly();
    // With music playing and no turbo the thruster is silent. With the music off its target volume
    // is the effects volume, 0.8.
    EXPECT_EQ(ship->ThrusterVolume, 0.0f);
    MusicVolume = 0;
    Fly();
    EXPECT_FLOAT_EQ(ship->ThrusterVolume, 0.8f);
    MusicVolume = 0.5f;
    ship->Turbo = 150;
    Hold(kKeyBoost);
    Fly(2);
    EXPECT_EQ(ship->TurboEnabled, 1);
    // During turbo the thruster is heard at the effects volume even with the music on.
    EXPECT_FLOAT_EQ(ship->ThrusterVolume, 0.8f);
    // The engine eases the real volume toward it by 0.1 per update.
    ship->ThrusterRealVolume = 0;
    Step();
    EXPECT_NEAR(ship->ThrusterRealVolume, 0.1f, 1e-6f);
}

TEST_F(PlayerShipTest, IntroWarpsTheShipInThroughARedGateAfterItsStartDelay) {
    ship->Turbo = 150;
    ship->TurboEnabled = 1;
    ship->Dead = 5;
    ship->Stamina = 3;
    ship->Shield->Enabled = 1;
    ship->ControlsEnabled = 0;
    ship->TakeOverEnabled = 1;
    // Every value set above is a leftover from a previous life, and the checks below show that
    // Intro resets each of them.
    ScrollSpeedX = 12;
    ship->Intro();
    EXPECT_FLOAT_EQ(ship->x, 3000);
    EXPECT_FLOAT_EQ(ship->y, 112);
    // Enabled works as the start-delay counter, and the ship starts at zero scale.
    EXPECT_EQ(ship->Enabled, 125);
    EXPECT_EQ(ship->Stamina, 400);
    EXPECT_EQ(ship->Turbo, 0.0f);
    EXPECT_EQ(ship->TurboEnabled, 0);
    EXPECT_EQ(ship->Dead, 0);
    EXPECT_EQ(ship->Shield->Enabled, 0);
    EXPECT_EQ(ship->ControlsEnabled, 1);
    EXPECT_EQ(ship->TakeOverEnabled, 0);
    EXPECT_EQ(ScrollSpeedX, 0.0f);
    EXPECT_EQ(ship->ScaleX, 0.0f);
    // Exactly one pure-red gate must stand at the ship's warp-in point; any other gates in the
    // layer are ignored.
    int red = 0;
    for (const auto& sprite : Layer(kGatesLayer).Spritelist)
        if (auto gate = std::dynamic_pointer_cast<mTStargate>(sprite))
            red += gate->Red == 255 && gate->Green == 0 && gate->Blue == 0 && gate->x == 3000 && gate->y == 112;
    EXPECT_EQ(red, 1);
    // 124 steps of start delay, then it grows in over 20 updates and flies.
    Step(124);
    EXPECT_EQ(ship->Enabled, 1);
    EXPECT_EQ(ship->ScaleX, 0.0f);
    Step(22);
    EXPECT_FLOAT_EQ(ship->ScaleX, 1.0f);
    EXPECT_EQ(ship->ArrivalSize, 0.0f);
    // The booster is switched on only one step after the ship has grown to full size.
    Step();
    EXPECT_EQ(ship->Booster->Enabled, 1);
}

TEST_F(PlayerShipTest, OutroTakesALifeAndChoosesLifeLostOrGameOver) {
    struct Case {
        int lives;
        TDirectorMode mode;
    };
    using enum TDirectorMode;
    // Lives are counted down before the choice: 3 or 2 leave lives over, so a life is lost, while
    // 1 or 0 end the game.
    for (const Case c : {Case{3, kLifeLost}, Case{2, kLifeLost}, Case{1, kGameOver}, Case{0, kGameOver}}) {
        PlayerProfiles[0]->Lives = c.lives;
        playfield->Mode = TDirectorMode::kPlay;
        ship->Enabled = 1;
        // The shot and miss counters and the pod flag are set so the checks below can see Outro
        // clear them.
        ship->FiredCounter = 7;
        ship->MissedCounter = 3;
        ship->Weapons2 = 100;
        PodIn = 1;
        ship->Outro();
        EXPECT_EQ(PlayerProfiles[0]->Lives, c.lives - 1);
        EXPECT_EQ(playfield->Mode, c.mode) << c.lives;
        EXPECT_EQ(ship->Enabled, 0);
        EXPECT_EQ(ship->FiredCounter, 0);
        EXPECT_EQ(ship->MissedCounter, 0);
        EXPECT_EQ(ship->Weapons2, 100);  // weapons survive
        EXPECT_EQ(PodIn, 0);
    }
    // A disabled ship cannot die again.
    ship->Outro();
    // The last case left the lives at -1, and they stay there, so the second Outro took nothing.
    EXPECT_EQ(PlayerProfiles[0]->Lives, -1);
}

TEST_F(PlayerShipTest, TheShipIsHitOnlyInPlayAndNeverDuringTurbo) {
    struct Case {
        TDirectorMode mode;
        byte turbo;
        bool hit;
    };
    using enum TDirectorMode;
    for (const Case c : {Case{kPlay, 0, true}, Case{kPlay, 1, false}, Case{kTitle, 0, false}, Case{kLifeLost, 0, false},
                         Case{kLevelCleared, 0, false}}) {
        playfield->Mode = c.mode;
        ship->TurboEnabled = c.turbo;
        // The charge and stamina are reset for each case so that only the mode and the turbo flag
        // differ.
        ship->Turbo = 100;
        ship->Enabled = 1;
        ship->Stamina = 400;
        // The enemy is placed right on the ship, and it is removed after each case so that no case
        // sees another case's enemy.
        auto enemy = Enemy(3000, 400, 10);
        Step();
        EXPECT_EQ(ship->Stamina < 400, c.hit) << c.mode << " " << int(c.turbo);
        enemy->Remove();
    }
}

TEST_F(PlayerShipTest, ADeadlyHitEndsTheLifeThroughTheCollisionPass) {
    PlayerProfiles[0]->Lives = 2;
    // Stamina 5 against this enemy's 10 makes the hit deadly, and the loss of a life then follows
    // from the collision pass alone.
    ship->Stamina = 5;
    Enemy(3000, 400, 10);
    Step();
    EXPECT_EQ(ship->Enabled, 0);
    EXPECT_EQ(PlayerProfiles[0]->Lives, 1);
    EXPECT_EQ(playfield->Mode, TDirectorMode::kLifeLost);
    EXPECT_EQ(ScrollSpeedX, 0.0f);
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(ship));  // it stays for the next life
    EXPECT_TRUE(engine->Collisionlist.Contains(ship));
}

TEST_F(PlayerShipTest, TheShieldTakesTheHitsInsteadOfTheShip) {
    ship->Shield->Enabled = 1;
    ship->Shield->Stamina = 30;
    // The shield loses 10 of its 30 stamina while the ship's stamina and collision monitor stay
    // untouched. The shield sits 2 px above the ship, and the enemy is taken out of the layer.
    auto enemy = Enemy(3000, 440, 10);  // within the shield's reach, below the ship itself
    Step();
    EXPECT_EQ(ship->CollisionMonitor, 0);
    EXPECT_EQ(ship->Stamina, 400);
    EXPECT_EQ(ship->Shield->Stamina, 20);
    EXPECT_FLOAT_EQ(ship->Shield->y, ship->y - 2);
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(enemy));
    // Once its stamina is spent it is only switched off.
    Enemy(3000, 440, 50);
    Step();
    EXPECT_EQ(ship->Shield->Enabled, 0);
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(ship->Shield));
    // Resetting the shield restores its full 400 stamina.
    ship->ResetShield();
    EXPECT_EQ(ship->Shield->Stamina, 400);
}

TEST_F(PlayerShipTest, AFadedShieldFlashesBackWhenHit) {
    ship->Shield->Alpha = 1;
    for (int i = 0; i < 10; ++i) ship->Shield->Update();
    // Ten updates fade the alpha from 1 to between 0.05 and 0.2.
    EXPECT_LE(ship->Shield->Alpha, 0.2f + 1e-6f);
    EXPECT_GT(ship->Shield->Alpha, 0.05f);
    ship->Shield->Alpha = 0.2f;
    // A collision with no other sprite is enough to restore full alpha.
    ship->Shield->OnCollision(nullptr);
    EXPECT_EQ(ship->Shield->Alpha, 1.0f);
}

TEST_F(PlayerShipTest, RemoveStopsTheWorldAndKeepsTheShipInItsLists) {
    ScrollSpeedX = 10;
    ScrollSpeedY = 3;
    ship->Shield->Enabled = 1;
    ship->Remove();
    // Remove stops both scroll directions, disables the ship and its shield, and leaves the ship
    // in its layer.
    EXPECT_EQ(ScrollSpeedX, 0.0f);
    EXPECT_EQ(ScrollSpeedY, 0.0f);
    EXPECT_EQ(ship->Enabled, 0);
    EXPECT_EQ(ship->Shield->Enabled, 0);
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(ship));
    // While the director flies the ship, the shield stays up.
    ship->Enabled = 1;
    ship->Shield->Enabled = 1;
    ship->ControlsEnabled = 0;
    ship->Remove();
    EXPECT_EQ(ship->Shield->Enabled, 1);
}

TEST_F(PlayerShipTest, SmokeStaysUnderTheParticleLimitAndIntroGivesItBack) {
    // With a limit of 5, the booster's smoke never holds more than 5 parts, and the engine's
    // particle counter matches it. Intro empties the smoke and gives the whole count back.
    ParticleLimit = 5;
    Hold(kKeyRight);
    Fly(50);
    EXPECT_EQ(ship->Booster->Partslist.Count(), 5);
    EXPECT_EQ(engine->ParticleCounter, 5);
    ship->Intro();
    EXPECT_EQ(ship->Booster->Partslist.Count(), 0);
    EXPECT_EQ(engine->ParticleCounter, 0);
    // The limit is global state, so it is set back to 100 for the tests that follow.
    ParticleLimit = 100;
}

TEST_F(PlayerShipTest, DuringTheLevelEndFlightOnlyTheChargeAndTheFlameRun) {
    ship->TakeOverEnabled = 1;
    ship->ControlsEnabled = 0;
    ship->Turbo = 10;
    Hold(kKeyUp);
    Hold(kKeyGuns);
    Fly(4);
    // In four updates the charge still grows by 1 (4 × 0.25). Meanwhile the held up key moves
    // nothing and the held guns key fires nothing.
    EXPECT_FLOAT_EQ(ship->Turbo, 11);
    EXPECT_FLOAT_EQ(ship->y, 400);
    EXPECT_EQ(ship->FiredCounter, 0);
}

TEST_F(PlayerShipTest, TheFlameTrailsItsSmokeBehindTheShip) {
    // This test opens a real 640 × 480 window and closes it again at the end.
    ASSERT_TRUE(platform::OpenGraphics(640, 480));
    // A large solid particle image makes every smoke part show up as lit pixels.
    ParticleImage = SolidImage(128, 128);
    ship->SetPosition(400, 240);
    Hold(kKeyRight);
    Step(40);  // the engine moves the smoke along
    ASSERT_GT(ship->Booster->Partslist.Count(), 5);
    platform::SetViewport(0, 0, 640, 480);
    platform::SetClsColor(0, 0, 0);
    platform::Cls();
    ship->Render(nullptr);
    ship->Booster->Render(nullptr);
    const platform::Pixmap shot = platform::GrabPixmap(0, 0, 640, 480);
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(platform::SavePng(shot, "screenshots/ship-flame.png"));
    // The flame sits 38 pixels behind the ship's centre (its left end at 354); the smoke drifts
    // on behind it, and nothing of it is drawn ahead of the ship.
    int behind = 0, ahead = 0;
    for (int y = 180; y < 300; ++y) {
        // Masking out the top byte counts only pixels with colour. Columns 300 to 351 lie just
        // behind the flame's left end at 354, and columns 440 to 599 lie ahead of the ship.
        for (int x = 300; x < 352; ++x) behind += (shot.Read(x, y) & 0xffffff) != 0;
        for (int x = 440; x < 600; ++x) ahead += (shot.Read(x, y) & 0xffffff) != 0;
    }
    EXPECT_GT(behind, 20);
    EXPECT_EQ(ahead, 0);
    platform::CloseGraphics();
}

}  // namespace
