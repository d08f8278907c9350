// The cargo ship and its pick-ups: the timetable and its send conditions, the ship's warp-in,
// drift and rocking, the pick-up it leaves, and what each pick-up gives with its sounds; the
// level is not cleared while a cargo ship or pick-up is in play.
#include "game/play/cargo.h"
#include "platform/bank.h"
#include "platform/clock.h"
#include "tests/support/ship_fixture.h"

#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

namespace {

using worldtest::SolidImage;

// Builds a sound from a fresh bank on each call; the tests compare sounds only by identity, so
// their content does not matter.
SoundPtr TestSound() {
    auto bank = std::make_shared<platform::Bank>(std::size_t(4000), std::uint8_t(0x10));
    return LoadSound(platform::CreateStaticAudioSample(bank, 0, 2000, platform::kMixRate, platform::AudioMono16LE), 0);
}

class CargoTest : public shiptest::ShipTest {
protected:
    // The gate at (300, 182) is the only place a warp-in can use. Stamina 400 is above the 150 at
    // which stamina ships are sent. The emptied pick-up sounds keep a pick-up silent unless a test
    // fills its slot.
    void SetUp() override {
        ShipTest::SetUp();
        // The cargo image is 90 wide, which gives the gate its 90/112 scale checked later.
        SpriteImageNames["crg"] = SolidImage(90, 40, 17);
        SpriteImageNames["cig"] = SolidImage(64, 64);
        for (const char* name : {"ic", "crl", "crt", "crk", "crs", "crv", "crh"})
            SpriteImageNames[name] = SolidImage(32, 32, 4);
        ship->Stamina = 400;
        StargateX = {300};
        StargateY = {182};
        StargateOrder = {0};
        PickupSounds = {};
        StopSfxChannels();
        RegisterCargo();
    }

    void TearDown() override {
        StopSfxChannels();
        PickupSounds = {};
        ShipTest::TearDown();
    }

    std::vector<std::shared_ptr<TCargoShip>> CargoShips() {
        std::vector<std::shared_ptr<TCargoShip>> found;
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (auto c = std::dynamic_pointer_cast<TCargoShip>(s)) found.push_back(c);
        return found;
    }
    std::shared_ptr<TCargoIcon> Icon() {
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (auto c = std::dynamic_pointer_cast<TCargoIcon>(s)) return c;
        return nullptr;
    }

    // A cargo ship of the kind shot down away from the ship: its pick-up lies there.
    std::shared_ptr<TCargoIcon> ShootDown(int kind) {
        TCargoShip::Setup(byte(kind));
        auto cargo = CargoShips().back();
        cargo->SetPosition(1200, 300);
        cargo->Enabled = 1;
        cargo->FakeCollision(ship.get(), 15);
        return Icon();
    }

    // The ship flies into the pick-up.
    void Collect(const std::shared_ptr<TCargoIcon>& icon) {
        ship->SetPosition(icon->x, icon->y);
        Step();
    }

    TCargoEntry& Entry(int kind) { return *CargoEntry(kind); }
};

TEST_F(CargoTest, TheTimetableSendsAShipWhenTheCountdownRunsOutAndWaitsWhileItIsInFlight) {
    // Braced values go in the order countdown, count, in flight, then a fourth value. Worked:
    // countdown 2 reaches 0 after two ticks, and the third tick sends the ship, marks it in flight
    // and restarts the countdown at 750.
    Entry(6) = {2, 1, 0, 0};
    for (int i = 0; i < 2; ++i) SpawnTick();
    EXPECT_TRUE(CargoShips().empty());
    EXPECT_EQ(Entry(6).CargoCountdown, 0);
    SpawnTick();
    ASSERT_EQ(CargoShips().size(), 1u);
    EXPECT_EQ(Entry(6).CargoInFlight, 1);
    EXPECT_EQ(Entry(6).CargoCountdown, 750);
    EXPECT_EQ(engine->SpriteCountdown, 1);
    // In flight: the countdown stands still.
    for (int i = 0; i < 100; ++i) SpawnTick();
    EXPECT_EQ(Entry(6).CargoCountdown, 750);
    EXPECT_EQ(CargoShips().size(), 1u);
}

TEST_F(CargoTest, AmmunitionAndStaminaShipsComeOnlyWhileTheShipRunsLow) {
    struct Case {
        int kind;
        int TPlayerShip::*field;  // null: the ship's stamina
        int atLimit, aboveLimit;
    };
    // The limits are 600, 240, 200 and 160 for kinds 1 to 4, and 150 stamina for kind 9. The
    // countdown moves only at or under the limit, so 601 leaves it at 10 and 600 takes it to 9.
    for (const Case c : {Case{1, &TPlayerShip::Weapons1, 600, 601}, Case{2, &TPlayerShip::Weapons2, 240, 241},
                         Case{3, &TPlayerShip::Weapons3, 200, 201}, Case{4, &TPlayerShip::Weapons4, 160, 161},
                         Case{9, nullptr, 150, 151}}) {
        SCOPED_TRACE(c.kind);
        int& value = c.field ? ship.get()->*c.field : ship->Stamina;
        Entry(c.kind) = {10, 1, 0, 100};
        value = c.aboveLimit;
        TCargoShip::Timing();
        EXPECT_EQ(Entry(c.kind).CargoCountdown, 10);
        value = c.atLimit;
        TCargoShip::Timing();
        EXPECT_EQ(Entry(c.kind).CargoCountdown, 9);
        // The entry is emptied so it cannot tick during the next kind's Timing calls.
        Entry(c.kind) = {};
    }
    // The shield, life, tracker and nuke kinds come whatever the ship holds.
    ship->Weapons5 = ship->Weapons6 = 1;
    for (int kind : {5, 6, 7, 8}) Entry(kind) = {10, 1, 0, 0};
    TCargoShip::Timing();
    for (int kind : {5, 6, 7, 8}) EXPECT_EQ(Entry(kind).CargoCountdown, 9) << kind;
}

TEST_F(CargoTest, ACargoShipWarpsInAtTheNextGateAndTwoInARowHeadOppositeWays) {
    // Worked: the gate's 300 plus the scroll's 2995 is 3295. The ships land from 3220 to 3369 in
    // x, and within 75 of y 182, from 107 to 256.
    Scroll(11).SpriteRealOffsetX = 2995;
    TCargoShip::Setup(3);
    TCargoShip::Setup(3);
    auto ships = CargoShips();
    ASSERT_EQ(ships.size(), 2u);
    for (const auto& cargo : ships) {
        EXPECT_GE(cargo->x, 3220);
        EXPECT_LE(cargo->x, 3369);
        EXPECT_GE(cargo->y, 107);
        EXPECT_LE(cargo->y, 256);
        EXPECT_EQ(cargo->Weapon, 3);
        EXPECT_EQ(cargo->Stamina, 15);
        EXPECT_EQ(cargo->Points, 1);
        EXPECT_EQ(cargo->CollisionName, "Attacker");
        EXPECT_TRUE(engine->Collisionlist.Contains(cargo));
        EXPECT_EQ(cargo->Enabled, 125);
        EXPECT_EQ(cargo->Countdown, 1);
        EXPECT_EQ(cargo->ScaleX, 0);
        EXPECT_EQ(cargo->ArrivalSize, 1);
        EXPECT_GE(cargo->RotationOffset, 0.1f);
        EXPECT_LT(cargo->RotationOffset, 0.4f);
        EXPECT_GE(std::abs(cargo->Direction), 1);
        EXPECT_LT(std::abs(cargo->Direction), 2);
    }
    // Opposite signs of Direction show the second ship heads the other way.
    EXPECT_LT(ships[0]->Direction * ships[1]->Direction, 0);
    EXPECT_EQ(engine->SpriteCountdown, 2);
    // Each opened a gate on layer 9, sized to the cargo image.
    int gates = 0;
    for (const auto& s : Layer(kGatesLayer).Spritelist)
        if (auto gate = std::dynamic_pointer_cast<mTStargate>(s)) {
            ++gates;
            EXPECT_FLOAT_EQ(gate->ScaleX, 90.0f / 112);
        }
    EXPECT_EQ(gates, 2);

    // No gate at all: nothing is sent and the kind is not held in flight.
    StargateOrder.clear();
    Entry(2) = {0, 1, 0, 150};
    TCargoShip::Timing();
    EXPECT_EQ(Entry(2).CargoInFlight, 0);
    EXPECT_EQ(CargoShips().size(), 2u);
}

TEST_F(CargoTest, TheShipGrowsInThenDriftsRockingAndNeverLeavesOnItsOwn) {
    TCargoShip::Setup(1);
    auto cargo = CargoShips().front();
    // After 124 steps the ship is still at scale 0; by the end of the 3000 it is full size.
    Step(124);
    EXPECT_EQ(cargo->ScaleX, 0);
    float lowest = 0, highest = 0;
    for (int i = 0; i < 3000; ++i) {
        Step();
        lowest = std::min(lowest, cargo->Rotation);
        highest = std::max(highest, cargo->Rotation);
        if (cargo->ArrivalSize == 0) {
            // Once arrived, the sideways drift is Direction plus the rocking: at a tilt of 15
            // degrees, 4*sin(15) adds about 1.04. OffsetY staying 0 keeps the drift level.
            ASSERT_NEAR(cargo->OffsetX, cargo->Direction + 4 * std::sin(cargo->Rotation * 3.14159265f / 180), 1e-3);
        }
        ASSERT_EQ(cargo->OffsetY, 0);
    }
    EXPECT_EQ(cargo->ScaleX, 1);
    EXPECT_LT(lowest, -15);
    EXPECT_GT(lowest, -15.5f);
    EXPECT_GT(highest, 15);
    EXPECT_LT(highest, 15.5f);
    EXPECT_FALSE(cargo->Gone());
    EXPECT_EQ(engine->SpriteCountdown, 1);
}

TEST_F(CargoTest, AShotDownShipLeavesItsPickUpWithAPulsingGlow) {
    // Kinds 1 to 3 share the image ic and differ only in the glow's colour.
    const std::vector<std::tuple<int, std::string, int, int, int>> looks = {
        {1, "ic", 255, 0, 0},    {2, "ic", 255, 0, 255},  {3, "ic", 0, 0, 255},
        {4, "crl", 0, 128, 0},   {5, "crt", 64, 64, 0},   {6, "crk", 128, 128, 0},
        {7, "crs", 96, 96, 128}, {8, "crv", 96, 96, 128}, {9, "crh", 96, 96, 96}};
    for (const auto& [kind, image, red, green, blue] : looks) {
        SCOPED_TRACE(kind);
        // Clearing the layer and zeroing the count each round makes the count of 1 this pick-up's
        // alone.
        ClearSprites(0, &Layer(kActorsLayer), 1);
        engine->SpriteCountdown = 0;
        auto icon = ShootDown(kind);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->Weapon, kind);
        EXPECT_EQ(icon->x, 1200);
        EXPECT_EQ(icon->SpriteImage, GameSpriteImage(image));
        EXPECT_EQ(engine->SpriteCountdown, 1);  // the ship went, its pick-up counts instead
        EXPECT_TRUE(CargoShips().empty());
        // The pick-up has no collision name and a write mask of 0, yet stays in the collision
        // list.
        EXPECT_TRUE(icon->CollisionName.empty());
        EXPECT_EQ(icon->WriteMask, 0);
        EXPECT_TRUE(engine->Collisionlist.Contains(icon));
        auto glow = icon->PartnerAt(0);
        ASSERT_TRUE(glow);
        EXPECT_EQ(glow->SpriteImage, GameSpriteImage("cig"));
        EXPECT_EQ(glow->Red, red);
        EXPECT_EQ(glow->Green, green);
        EXPECT_EQ(glow->Blue, blue);
        EXPECT_EQ(glow->ScaleX, 2);
        EXPECT_EQ(glow->Alpha, 0);
        EXPECT_EQ(glow->Blend, 4);
    }

    // The glow sits on the pick-up and pulses between 0.5 and 1 by 0.025.
    auto icon = Icon();
    auto glow = icon->PartnerAt(0);
    std::vector<float> alphas;
    // Going from 0.5 to 1 by 0.025 takes 20 updates, so 80 updates cover both ends of the swing.
    for (int i = 0; i < 80; ++i) {
        icon->Update();
        alphas.push_back(glow->Alpha);
    }
    EXPECT_EQ(alphas[0], 0.5f);
    EXPECT_NEAR(*std::max_element(alphas.begin(), alphas.end()), 1.0f, 1e-5);
    EXPECT_NEAR(*std::min_element(alphas.begin(), alphas.end()), 0.5f, 1e-5);
    EXPECT_NEAR(alphas[10], 0.725f, 1e-4);
    EXPECT_EQ(glow->x, icon->x);
}

TEST_F(CargoTest, EachPickUpGivesItsEffectAndPlaysItsSoundThenItsVoice) {
    struct Case {
        int kind;
        std::function<void()> before;
        std::function<void()> check;
        int voiceDelay;
    };
    auto lives = [] { return PlayerProfiles[0]->Lives; };
    // Kind 1 adds 375 to Weapons1, so 100 becomes 475, and kind 3 adds 125. Kind 7 refills the
    // shield to 400 and enables it, kind 9 restores stamina to 400, and kind 8 adds a life.
    const std::vector<Case> cases = {
        {1, [&] { ship->Weapons1 = 500; }, [&] { EXPECT_EQ(ship->Weapons1, 750); }, 100},  // 875 capped
        {1, [&] { ship->Weapons1 = 100; }, [&] { EXPECT_EQ(ship->Weapons1, 475); }, 100},
        {2, [&] { ship->Weapons2 = 200; }, [&] { EXPECT_EQ(ship->Weapons2, 300); }, 100},
        {3, [&] { ship->Weapons3 = 0; }, [&] { EXPECT_EQ(ship->Weapons3, 125); }, 100},
        {4, [&] { ship->Weapons4 = 150; }, [&] { EXPECT_EQ(ship->Weapons4, 200); }, 400},
        {5, [&] { ship->Weapons5 = 1; }, [&] { EXPECT_EQ(ship->Weapons5, 1); }, 600},
        {6, [&] { ship->Weapons6 = 0; }, [&] { EXPECT_EQ(ship->Weapons6, 1); }, 700},
        {7,
         [&] {
             ship->Shield->Stamina = 120;
             ship->Shield->Enabled = 0;
         },
         [&] {
             EXPECT_EQ(ship->Shield->Stamina, 400);
             EXPECT_EQ(ship->Shield->Enabled, 1);
         },
         400},
        {8, [&] { PlayerProfiles[0]->Lives = 9; }, [&] { EXPECT_EQ(lives(), 10); }, 400},
        {9, [&] { ship->Stamina = 20; }, [&] { EXPECT_EQ(ship->Stamina, 400); }, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearSprites(0, &Layer(kActorsLayer), 1);
        StopSfxChannels();
        SfxQueue.Clear();
        PickupSounds = {};
        // Only this kind's two sounds exist, so a started channel is its pick-up sound.
        PickupSounds[std::size_t(c.kind - 1)] = {TestSound(), TestSound()};
        // Emptying the whole schedule keeps any other kind from ticking during the Step.
        CargoSchedule.fill({});
        engine->SpriteCountdown = 0;
        constexpr int amounts[] = {375, 150, 125, 100};
        // The fourth value is the kind's amount for kinds 1 to 4 (375, 150, 125, 100) and 0
        // otherwise. The count starts at 2, with one ship in flight.
        Entry(c.kind) = {0, 2, 1, c.kind <= 4 ? amounts[c.kind - 1] : 0};
        c.before();
        auto icon = ShootDown(c.kind);
        ASSERT_TRUE(icon);
        Collect(icon);
        c.check();
        EXPECT_TRUE(icon->Gone());
        EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(icon));
        EXPECT_EQ(engine->SpriteCountdown, 0);
        EXPECT_EQ(Entry(c.kind).CargoInFlight, 0);
        // Collecting clears the in-flight mark. Kinds 4 and up also use one of their count, 2
        // becoming 1, while kinds 1 to 3 keep theirs.
        EXPECT_EQ(Entry(c.kind).CargoCount, c.kind >= 4 ? 1 : 2);
        // One channel plays the first sound at once. The second waits in the queue to play
        // voiceDelay milliseconds from now: 100 for kinds 1 to 3, and 400 to 700 for the rest.
        EXPECT_EQ(SfxChannels.Count(), 1);
        ASSERT_EQ(SfxQueue.Count(), 1);
        EXPECT_EQ(SfxQueue.First()->Sound, PickupSounds[std::size_t(c.kind - 1)][1]);
        EXPECT_EQ(SfxQueue.First()->Time - int(platform::Millisecs()), c.voiceDelay);
        // Its glow went with it.
        int glows = 0;
        for (const auto& s : Layer(kActorsLayer).Spritelist)
            if (s && s->SpriteImage == GameSpriteImage("cig")) ++glows;
        EXPECT_EQ(glows, 0);
    }
}

TEST_F(CargoTest, AmmunitionShipsKeepComingWhileALaserShipComesOnce) {
    CargoSchedule.fill({});
    // Both countdowns are 0, so one tick sends a kind 1 ship (count 2) and a kind 4 ship (count 1)
    // together.
    Entry(1) = {0, 2, 0, 375};
    Entry(4) = {0, 1, 0, 100};
    ship->Weapons1 = 100;
    ship->Weapons4 = 0;
    SpawnTick();
    ASSERT_EQ(CargoShips().size(), 2u);
    for (const auto& cargo : CargoShips()) {
        cargo->Enabled = 1;
        cargo->SetPosition(1000, 300);
        cargo->FakeCollision(ship.get(), 15);
        Collect(Icon());
    }
    EXPECT_FALSE(Icon());
    // Weapons1 gets 375 once and Weapons4 gets 100 once. Collecting leaves the kind 1 count at 2
    // but spends kind 4's only one.
    EXPECT_EQ(ship->Weapons1, 475);
    EXPECT_EQ(ship->Weapons4, 100);
    EXPECT_EQ(Entry(1).CargoCount, 2);
    EXPECT_EQ(Entry(4).CargoCount, 0);

    // Above the send level the countdown waits; 750 updates at or below it bring the next one.
    ship->Weapons1 = 601;
    for (int i = 0; i < 1000; ++i) TCargoShip::Timing();
    EXPECT_TRUE(CargoShips().empty());
    ship->Weapons1 = 600;
    // Worked: the countdown set at the send is 750, so 750 calls at 600 bring it to 0 and the
    // 751st sends the ship.
    for (int i = 0; i < 750; ++i) TCargoShip::Timing();
    EXPECT_TRUE(CargoShips().empty());
    TCargoShip::Timing();
    ASSERT_EQ(CargoShips().size(), 1u);
    EXPECT_EQ(CargoShips().front()->Weapon, 1);
    // With kind 4's count at 0 no laser ship comes, and the kind 1 ship in flight holds its own
    // countdown still.
    for (int i = 0; i < 2000; ++i) TCargoShip::Timing();
    EXPECT_EQ(CargoShips().size(), 1u);  // no laser ship again
}

TEST_F(CargoTest, TheLevelWaitsForTheCargoShipAndItsPickUp) {
    ship->Weapons1 = 0;
    Entry(1) = {0, 1, 0, 375};
    TCargoShip::Timing();
    auto cargo = CargoShips().front();
    EXPECT_EQ(ReadyForNextPhase(0), 0);
    // The 2000 and 500 steps show that neither the flight nor the waiting pick-up runs out on its
    // own.
    Step(2000);
    EXPECT_EQ(ReadyForNextPhase(0), 0);  // it flies on
    cargo->SetPosition(1000, 300);
    cargo->FakeCollision(ship.get(), 15);
    EXPECT_EQ(ReadyForNextPhase(0), 0);  // the pick-up lies there
    Step(500);
    EXPECT_EQ(ReadyForNextPhase(0), 0);  // with no time limit
    Collect(Icon());
    EXPECT_EQ(ReadyForNextPhase(0), 1);
}

}  // namespace
