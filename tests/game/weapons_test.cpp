// The ship's weapons: the guns' stages, rates and spending, the shots' flight, misses and hits,
// the muzzle flash, the laser beam and its target search, ammunition caps, the tracker missile
// and the nuke.
#include "game/play/weapons.h"
#include "framework/files/playerprofile.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/system/input.h"
#include "game/play/gameplayfield.h"
#include "game/play/playership.h"
#include "game/world/globals.h"
#include "game/world/photon.h"
#include "platform/input.h"
#include "tests/support/ship_fixture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

using shiptest::kKeyGuns;
using shiptest::kKeyLaser;
using shiptest::kKeyNuke;
using shiptest::SolidImage;

// Starts every test with the nose to the right and every magazine empty, except that the red gun
// is set above all of its stages.
class WeaponsTest : public shiptest::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        ship->Nose = 1;
        ship->Weapons1 = ship->Weapons2 = ship->Weapons3 = ship->Weapons4 = 0;
        ship->Weapons1 = 751;  // above every stage: the red gun stays silent unless a test sets it
    }

    // The shots that one call of the ship's weapons adds.
    std::vector<std::shared_ptr<TPlayerShipBullet>> Volley() {
        // The shots added by one call are those missing from the list taken before it, kept in the
        // order the list gives them.
        const auto before = All<TPlayerShipBullet>();
        ship->Weapons();
        std::vector<std::shared_ptr<TPlayerShipBullet>> added;
        for (const auto& b : All<TPlayerShipBullet>())
            if (std::find(before.begin(), before.end(), b) == before.end()) added.push_back(b);
        return added;
    }

    // Shots fired over n calls with fire held.
    int ShotsOver(int n) {
        // Fire stays held for all n calls, so each call adds whatever the gun's counters allow.
        Hold(kKeyGuns);
        int shots = 0;
        for (int i = 0; i < n; ++i) shots += int(Volley().size());
        return shots;
    }

    // Each rotation is rounded to the nearest whole degree, so the spreads can be compared as
    // integers.
    static std::vector<int> Angles(const std::vector<std::shared_ptr<TPlayerShipBullet>>& shots) {
        std::vector<int> angles;
        for (const auto& s : shots) angles.push_back(int(std::lround(s->Rotation)));
        return angles;
    }
};

TEST_F(WeaponsTest, EachGunStageFiresItsOwnPattern) {
    struct Case {
        int gun, ammunition;
        std::vector<int> angles;  // one per shot, in firing order
        float scaleX, scaleY;
        int stamina;
        int left;   // ammunition after the volley
        int delay;  // the gun's counter after the call
    };
    // Red: empty fires one shot at delay 14 and never spends, 1 to 375 fires one at delay 4, 376
    // to 750 fires two at delay 3, and 751 is silent. Purple changes stage above 150 and is silent
    // above 300. Blue changes stage above 125 and is silent above 250. Each shot spends one round.
    const Case cases[] = {
        {1, 0, {0}, 1, 1, 3, 0, 14},
        {1, 1, {0}, 1, 1, 3, 0, 4},
        {1, 375, {0}, 1, 1, 3, 374, 4},
        {1, 376, {0, 0}, 1, 1, 3, 375, 3},
        {1, 750, {0, 0}, 1, 1, 3, 749, 3},
        {1, 751, {}, 0, 0, 0, 751, 0},
        {2, 1, {-2, 2}, 1.4f, 1.5f, 8, 0, 30},
        {2, 150, {-2, 2}, 1.4f, 1.5f, 8, 149, 30},
        {2, 151, {-2, 2}, 1.8f, 1.8f, 10, 150, 11},
        {2, 300, {-2, 2}, 1.8f, 1.8f, 10, 299, 11},
        {2, 301, {}, 0, 0, 0, 301, 0},
        {3, 125, {-6, 6}, 2, 2, 12, 124, 24},
        {3, 126, {-5, 5}, 2.5f, 2.5f, 14, 125, 9},
        {3, 250, {-5, 5}, 2.5f, 2.5f, 14, 249, 9},
        {3, 251, {}, 0, 0, 0, 251, 0},
    };
    Hold(kKeyGuns);
    for (const Case& c : cases) {
        // Every gun is made silent or empty and every counter made ready, so only the case's gun
        // fires. Angles of 1 start the spreads at their narrow phase.
        ship->Weapons1 = 751;
        ship->Weapons2 = ship->Weapons3 = 0;
        ship->Autofire1DelayCounter = ship->Autofire2DelayCounter = ship->Autofire3DelayCounter = 0;
        ship->Weapons2Angle = ship->Weapons3Angle = 1;
        // A reference to the case's magazine, so setting it and reading back what is left touch
        // the ship's own field.
        int& ammunition = c.gun == 1 ? ship->Weapons1 : c.gun == 2 ? ship->Weapons2 : ship->Weapons3;
        const int& delay = c.gun == 1   ? ship->Autofire1DelayCounter
                           : c.gun == 2 ? ship->Autofire2DelayCounter
                                        : ship->Autofire3DelayCounter;
        ammunition = c.ammunition;
        const auto shots = Volley();
        SCOPED_TRACE(testing::Message() << "gun " << c.gun << " ammunition " << c.ammunition);
        EXPECT_EQ(Angles(shots), c.angles);
        EXPECT_EQ(ammunition, c.left);
        EXPECT_EQ(delay, c.delay);
        for (const auto& s : shots) {
            EXPECT_FLOAT_EQ(s->ScaleX, c.scaleX);
            EXPECT_FLOAT_EQ(s->ScaleY, c.scaleY);
            EXPECT_EQ(s->Stamina, c.stamina);
            EXPECT_EQ(s->Timer, 14);
            // Every shot moves 25 per update, whatever its angle.
            EXPECT_NEAR(std::hypot(s->OffsetX, s->OffsetY), 25.0, 1e-4);
            EXPECT_EQ(s->SpriteImage, c.gun == 1 ? RedBulletImage : c.gun == 2 ? PurpleBulletImage : BlueBulletImage);
        }
        for (const auto& s : All<TPlayerShipBullet>()) s->Remove();
    }
}

TEST_F(WeaponsTest, TheWideStagesAlternateTheirSpread) {
    Hold(kKeyGuns);
    ship->Weapons2 = 300;
    ship->Weapons3 = 250;
    std::vector<std::vector<int>> spreads;
    for (int i = 0; i < 3; ++i) {
        // The counters are cleared so that each call fires both wide guns and only the spread
        // changes.
        ship->Autofire2DelayCounter = ship->Autofire3DelayCounter = 0;
        spreads.push_back(Angles(Volley()));
    }
    // The spread doubles on every other volley: purple goes from 2 to 4 degrees and blue from 5 to
    // 10, then back.
    const std::vector<std::vector<int>> expected = {{-2, 2, -5, 5}, {-4, 4, -10, 10}, {-2, 2, -5, 5}};
    EXPECT_EQ(spreads, expected);
}

TEST_F(WeaponsTest, GunsFireAtTheirStageRate) {
    struct Case {
        int gun, ammunition, calls, shots;
    };
    // The red gun at 100 waits 4 calls between shots, so it fires on calls 1, 6, 11 and on to 56:
    // 12 shots in 60 calls. Purple at 150 waits 30, firing pairs on calls 1 and 32: 4 shots.
    for (const Case c : {Case{1, 0, 60, 4}, Case{1, 100, 60, 12}, Case{1, 500, 60, 30}, Case{2, 150, 62, 4},
                         Case{2, 200, 60, 10}, Case{3, 100, 50, 4}, Case{3, 200, 60, 12}}) {
        ship->Weapons1 = c.gun == 1 ? c.ammunition : 751;
        ship->Weapons2 = c.gun == 2 ? c.ammunition : 0;
        ship->Weapons3 = c.gun == 3 ? c.ammunition : 0;
        ship->Autofire1DelayCounter = ship->Autofire2DelayCounter = ship->Autofire3DelayCounter = 0;
        EXPECT_EQ(ShotsOver(c.calls), c.shots) << "gun " << c.gun << " ammunition " << c.ammunition;
        for (const auto& s : All<TPlayerShipBullet>()) s->Remove();
    }
    // The empty red gun never runs out.
    ship->Weapons1 = 0;
    ShotsOver(100);
    EXPECT_EQ(ship->Weapons1, 0);
}

TEST_F(WeaponsTest, AllThreeGunsFireTogetherAndTheFlashShowsTheLastOne) {
    ship->Weapons1 = 10;
    ship->Weapons2 = 10;
    ship->Weapons3 = 10;
    Hold(kKeyGuns);
    // Five shots: one red and two each from purple and blue.
    EXPECT_EQ(Volley().size(), 5u);
    EXPECT_EQ(ship->FiredCounter, 5);
    EXPECT_EQ(ship->Spark->Enabled, 1);
    // With all three firing, the flash takes the image of the last gun to fire, which is blue.
    EXPECT_EQ(ship->Spark->SpriteImage, SparkImages[2]);
    EXPECT_FLOAT_EQ(ship->Spark->x, ship->x + 16);
    EXPECT_FLOAT_EQ(ship->Spark->PreviousX, ship->Spark->x);
    // Only the red gun ready: its flash.
    ship->Autofire1DelayCounter = 0;
    Volley();
    EXPECT_EQ(ship->Spark->SpriteImage, SparkImages[0]);
    // No shot: the next flight update puts the flash out.
    Release(kKeyGuns);
    Fly();
    EXPECT_EQ(ship->Spark->Enabled, 0);
}

TEST_F(WeaponsTest, NoShotDuringTurboOrWithoutControls) {
    ship->Weapons1 = 100;
    Hold(kKeyGuns);
    ship->TurboEnabled = 1;
    EXPECT_TRUE(Volley().empty());
    ship->TurboEnabled = 0;
    ship->ControlsEnabled = 0;
    EXPECT_TRUE(Volley().empty());
    ship->ControlsEnabled = 1;
    EXPECT_EQ(Volley().size(), 1u);
    // Holding fire uses up the press: a wait for the fire control does not see it as new.
    EXPECT_EQ(KeyHitOnce(kKeyGuns), 0);
}

TEST_F(WeaponsTest, ShotsFaceTheNoseAndStartBesideTheShip) {
    ship->Weapons1 = 100;
    Hold(kKeyGuns);
    auto right = Volley();
    ASSERT_EQ(right.size(), 1u);
    // Shots start 40 along the nose and 3 below the ship's centre.
    EXPECT_FLOAT_EQ(right[0]->x, ship->x + 40);
    EXPECT_FLOAT_EQ(right[0]->y, ship->y + 3);
    EXPECT_GT(right[0]->OffsetX, 24.9f);
    ship->Nose = -1;
    ship->Weapons2 = 10;
    ship->Autofire1DelayCounter = 0;
    auto left = Volley();
    // Three shots: red, then the purple pair.
    ASSERT_EQ(left.size(), 3u);
    EXPECT_FLOAT_EQ(left[0]->x, ship->x - 40);
    EXPECT_LT(left[0]->OffsetX, -24.9f);
    // The purple pair spreads the same way, mirrored: the upper shot climbs.
    EXPECT_EQ(Angles({left[1], left[2]}), (std::vector<int>{182, 178}));
    EXPECT_LT(left[1]->OffsetY, 0);
    EXPECT_GT(left[2]->OffsetY, 0);
    // A hit's score goes to the ship through this link.
    EXPECT_EQ(left[1]->ScoreCollector, ship);
    EXPECT_TRUE(engine->Collisionlist.Contains(left[1]));
}

// The shot is left to fly with nothing in its way, and the ship stands still so it cannot catch up
// with it.
TEST_F(WeaponsTest, AShotThatHitsNothingCountsOnceAsAMissAfterItsFade) {
    ship->Weapons1 = 100;
    Hold(kKeyGuns);
    auto shot = Volley().at(0);
    Release(kKeyGuns);
    ship->UpdateEnabled = 0;
    std::vector<float> alphas;
    int updates = 0;
    while (Layer(kActorsLayer).Spritelist.Contains(shot) && updates < 100) {
        Step();
        ++updates;
        alphas.push_back(shot->Alpha);
    }
    EXPECT_EQ(updates, 25);  // 24 in flight, removed in the next
    // The alpha holds at 1 for the first 15 updates, then falls by 0.1 per update to 0.1 on the
    // 24th.
    EXPECT_FLOAT_EQ(alphas[14], 1.0f);
    EXPECT_FLOAT_EQ(alphas[15], 0.9f);
    EXPECT_FLOAT_EQ(alphas[23], 0.1f);
    EXPECT_EQ(ship->MissedCounter, 1);
    EXPECT_FALSE(engine->Collisionlist.Contains(shot));
    // Five more updates add no second miss: each shot counts as a miss only once.
    Step(5);
    EXPECT_EQ(ship->MissedCounter, 1);
    EXPECT_EQ(ship->FiredCounter, 1);
}

TEST_F(WeaponsTest, AnEnemyShotThatExpiresIsNoMissOfThePlayers) {
    ship->UpdateEnabled = 0;
    auto enemy = Enemy(3000, 100, 1000);
    auto photon = TPhoton::Setup(enemy.get(), ship.get(), 0, 0, 4);
    ASSERT_TRUE(photon);
    photon->OffsetX = -4;  // away from the ship: it can only expire
    photon->OffsetY = 0;
    // A bound of 600 updates ends the wait even if the photon never expires.
    for (int i = 0; i < 600 && Layer(kActorsLayer).Spritelist.Contains(photon); ++i) Step();
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(photon));
    EXPECT_EQ(ship->MissedCounter, 0);
    EXPECT_EQ(ship->FiredCounter, 0);
}

TEST_F(WeaponsTest, HoldingFireOnAJoystickUsesUpItsPressToo) {
    // One headless joystick is added and the count refreshed, so the profile's port 0 is a real
    // device.
    const int port = platform::headless::AddJoystick();
    platform::ResetJoysticks();
    JoystickCount = platform::JoystickCount();
    ASSERT_EQ(port, 0);
    PlayerProfiles[0]->JoyPort = port;
    ship->Weapons1 = 100;
    platform::headless::SetJoyButton(port, 0, true);
    EXPECT_EQ(Volley().size(), 1u);
    // Holding the button used up its press, just as holding a key does.
    EXPECT_EQ(JoyHitOnce(0, port), 0);
}

TEST_F(WeaponsTest, AShotThatHitsAnEnemyDamagesItAndIsNoMiss) {
    ship->Weapons1 = 100;
    auto enemy = Enemy(3100, 403, 10);
    Hold(kKeyGuns);
    auto shot = Volley().at(0);
    Release(kKeyGuns);
    ship->UpdateEnabled = 0;
    Step(3);
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(shot));
    // One red shot takes 3 stamina, so 10 becomes 7.
    EXPECT_EQ(enemy->Stamina, 7);
    EXPECT_GT(engine->ParticleCounter, 0);  // the impact's sparks
    Step(30);
    EXPECT_EQ(ship->MissedCounter, 0);
    // Points of the enemy go to the ship, not to the shot.
    enemy->Points = 7;
    for (int i = 0; i < 3; ++i) {
        Hold(kKeyGuns);
        ship->Autofire1DelayCounter = 0;
        Volley();
        Release(kKeyGuns);
        Step(4);
    }
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(enemy));
    EXPECT_EQ(ship->ScoreBoard, 21);
}

TEST_F(WeaponsTest, AmmunitionStopsAtItsCap) {
    struct Case {
        int weapon, start, amount, result;
    };
    // Every add is clipped to its magazine's cap: red 750, purple 300, blue 250, laser 200.
    for (const Case c : {Case{1, 500, 375, 750}, Case{1, 100, 375, 475}, Case{2, 200, 150, 300}, Case{3, 200, 125, 250},
                         Case{4, 150, 100, 200}, Case{4, 200, 100, 200}}) {
        int* field[] = {&ship->Weapons1, &ship->Weapons2, &ship->Weapons3, &ship->Weapons4};
        *field[c.weapon - 1] = c.start;
        EXPECT_EQ(ship->AddAmmunition(c.weapon, c.amount), c.result);
        EXPECT_EQ(*field[c.weapon - 1], c.result);
    }
    // Weapon 5 takes no ammunition here and returns 0.
    EXPECT_EQ(ship->AddAmmunition(5, 10), 0);
    ship->Weapons1 = 700;
    ship->Weapons2 = 10;
    ship->Weapons5 = ship->Weapons6 = 1;
    // The default loadout sets red to 375 and empties every other magazine, the nuke included.
    ship->WeaponsDefault();
    EXPECT_EQ(ship->Weapons1, 375);
    EXPECT_EQ(ship->Weapons2 + ship->Weapons3 + ship->Weapons4 + ship->Weapons5 + ship->Weapons6, 0);
}

TEST_F(WeaponsTest, TheLaserLocksOnTheNearestEnemyAndStrikesAfterNineUpdates) {
    ship->Weapons4 = 2;
    auto far = Enemy(3000 + 640, 400, 100);  // just out of reach
    Hold(kKeyLaser);
    // With nothing in reach, no lock is made and no charge is spent.
    ship->LaserbeamUpdate();
    EXPECT_FALSE(ship->LaserBeamTarget);
    EXPECT_EQ(ship->Weapons4, 2);

    auto near = Enemy(3300, 380, 30);
    near->Points = 4;
    // The lock spends one charge and aims the beam and the target flash at the enemy.
    ship->LaserbeamUpdate();
    EXPECT_TRUE(ship->LaserBeamTarget.Is(near.get()));
    EXPECT_EQ(ship->Weapons4, 1);
    EXPECT_EQ(ship->LaserBeam->Enabled, 1);
    EXPECT_FLOAT_EQ(ship->LaserBeam->x1, near->x);
    EXPECT_FLOAT_EQ(ship->TargetFlash->y, near->y);
    Release(kKeyLaser);
    // Seven more updates with the lock held do no harm; the eighth strikes for 25, and the enemy's
    // 4 points reach the ship.
    for (int i = 0; i < 7; ++i) ship->LaserbeamUpdate();
    EXPECT_EQ(near->Stamina, 30);
    EXPECT_FLOAT_EQ(ship->Flash->Alpha, 0);
    ship->LaserbeamUpdate();
    EXPECT_EQ(near->Stamina, 5);
    EXPECT_EQ(ship->ScoreBoard, 4);
    EXPECT_FALSE(ship->LaserBeamTarget);
    // Held again: the next shot, which finishes it off and scores.
    Hold(kKeyLaser);
    // Nine updates with the key held make a new lock and its strike: the last charge is spent, 5
    // stamina is not enough, and another 4 points are scored.
    for (int i = 0; i < 9; ++i) ship->LaserbeamUpdate();
    EXPECT_EQ(ship->Weapons4, 0);
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(near));
    EXPECT_EQ(ship->ScoreBoard, 8);
    EXPECT_EQ(far->Stamina, 100);
}

TEST_F(WeaponsTest, ABeamWhoseTargetGoesIsDroppedWithoutDamage) {
    ship->Weapons4 = 1;
    auto enemy = Enemy(3200, 400, 30);
    Hold(kKeyLaser);
    ship->LaserbeamUpdate();
    ASSERT_TRUE(ship->LaserBeamTarget);
    enemy->Remove();
    ship->LaserbeamUpdate();
    EXPECT_FALSE(ship->LaserBeamTarget.Raw());
    EXPECT_EQ(ship->LaserBeam->Enabled, 0);
    EXPECT_EQ(ship->Flash->Enabled, 0);
    EXPECT_EQ(enemy->Stamina, 30);
}

TEST_F(WeaponsTest, TheLaserNeedsAnActiveShipInNormalFlight) {
    ship->Weapons4 = 5;
    Enemy(3200, 400, 30);
    Hold(kKeyLaser);
    // Each setup breaks one condition at a time, and any one of them keeps the laser from locking
    // and spending.
    for (auto setup : {+[](TPlayerShip& s) { s.TurboEnabled = 1; }, +[](TPlayerShip& s) { s.ControlsEnabled = 0; },
                       +[](TPlayerShip& s) { s.Enabled = 125; }}) {
        ship->TurboEnabled = 0;
        ship->ControlsEnabled = 1;
        ship->Enabled = 1;
        setup(*ship);
        ship->LaserbeamUpdate();
        EXPECT_FALSE(ship->LaserBeamTarget);
        EXPECT_EQ(ship->Weapons4, 5);
    }
}

TEST_F(WeaponsTest, TheTargetSearchMustBeatTheBestSoFarOnBothAxes) {
    // In list order: a is nearer in x, b much nearer in y but farther in x: a stays the choice.
    auto a = Enemy(3100, 700, 1);
    auto b = Enemy(3200, 410, 1);
    EXPECT_EQ(TPlayerShip::Closest(ship.get(), "Attacker", 640), a);
    // Untrackable, disabled, or of another name: never chosen.
    a->Trackable = 0;
    EXPECT_EQ(TPlayerShip::Closest(ship.get(), "Attacker", 640), b);
    b->Enabled = 5;
    EXPECT_EQ(TPlayerShip::Closest(ship.get(), "Attacker", 640), nullptr);
    b->Enabled = 1;
    EXPECT_EQ(TPlayerShip::Closest(ship.get(), "Pod", 640), nullptr);
    // A reach of 100 is shorter than both enemies' distance, so neither can be chosen.
    EXPECT_EQ(TPlayerShip::Closest(ship.get(), "Attacker", 100), nullptr);
}

TEST_F(WeaponsTest, TheTrackerTakesItsEdgeFromTheTargetAndFollowsItAcrossTheWrap) {
    struct Case {
        float x;
        int mode;
    };
    // Launch positions below 1500 give mode -1, from 1500 through 4500 give 0, and above 4500 give
    // 1.
    for (const Case c : {Case{1499, -1}, Case{1500, 0}, Case{4500, 0}, Case{4501, 1}}) {
        auto target = Enemy(c.x, 300, 1);
        auto tracker = TTracker::Setup(target.get());
        ASSERT_TRUE(tracker);
        EXPECT_EQ(tracker->Mode, c.mode) << c.x;
        tracker->Remove();
        target->Remove();
    }
    auto target = Enemy(4600, 300, 1);
    auto tracker = TTracker::Setup(target.get());
    target->x = 100;  // the world wrapped under it
    EXPECT_FLOAT_EQ(tracker->FakeX(), 6100);
    target->x = 3100;
    EXPECT_FLOAT_EQ(tracker->FakeX(), 3100);
    // The mode is forced to -1 to check the other edge's rule on the same tracker.
    tracker->Mode = -1;
    target->x = 5900;
    EXPECT_FLOAT_EQ(tracker->FakeX(), -100);
    EXPECT_EQ(TTracker::Setup(nullptr), nullptr);
}

TEST_F(WeaponsTest, TheTrackerHuntsOnlyItsTargetAndBothExplode) {
    ship->UpdateEnabled = 0;
    auto target = Enemy(3400, 300, 50);
    target->Countdown = 1;
    auto bystander = Enemy(3200, 350, 1);  // on the way, but never touched
    // The target's count of one; the tracker raises it to two, and both deaths bring it back to
    // zero.
    engine->SpriteCountdown = 1;
    auto tracker = TTracker::Setup(target.get());
    ASSERT_TRUE(tracker);
    EXPECT_EQ(engine->SpriteCountdown, 2);
    EXPECT_EQ(tracker->WriteMask, 0);
    // The tracker starts at the ship, 8 pixels lower.
    EXPECT_FLOAT_EQ(tracker->x, ship->x);
    EXPECT_FLOAT_EQ(tracker->y, ship->y + 8);
    Step();
    EXPECT_FLOAT_EQ(tracker->x, ship->x);  // it waits one update
    int updates = 0;
    while (Layer(kActorsLayer).Spritelist.Contains(tracker) && updates < 200) {
        Step();
        ++updates;
    }
    // It must catch its target well within 100 updates.
    EXPECT_LT(updates, 100);
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(target));
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(bystander));
    EXPECT_EQ(bystander->Stamina, 1);
    EXPECT_EQ(engine->SpriteCountdown, 0);
}

TEST_F(WeaponsTest, ATrackerWhoseTargetIsGoneExplodesAlone) {
    SpriteImageNames["aex"] = SolidImage(16, 16, 16);
    auto target = Enemy(3400, 300, 50);
    engine->SpriteCountdown = 0;
    auto tracker = TTracker::Setup(target.get());
    target->Remove();
    Step(2);
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(tracker));
    EXPECT_FALSE(tracker->Target.Raw());
    EXPECT_EQ(engine->SpriteCountdown, 0);
    int explosions = 0;
    for (const auto& s : Layer(kActorsLayer).Spritelist) explosions += dynamic_cast<TExplosion*>(s.get()) != nullptr;
    EXPECT_EQ(explosions, 1);
}

TEST_F(WeaponsTest, TheNukeFiresOnceInPlayAndClearsTheEnemies) {
    auto enemy = Enemy(3300, 300, 1000);
    ship->Weapons6 = 1;
    playfield->Mode = TDirectorMode::kLifeLost;
    Hold(kKeyNuke);
    // Outside play the nuke keeps its charge even with the key held.
    NukeCheck();
    EXPECT_EQ(ship->Weapons6, 1);  // not outside play
    // The key is released and its press used up, so the hold during play counts as a new press.
    Release(kKeyNuke);
    KeyHitOnce(kKeyNuke);
    playfield->Mode = TDirectorMode::kPlay;
    Hold(kKeyNuke);
    NukeCheck();
    EXPECT_EQ(ship->Weapons6, 0);
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(enemy));
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(ship));
}

}  // namespace
