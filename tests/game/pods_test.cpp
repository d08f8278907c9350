// Pods, pod suckers and the transporter: the row of pods a level starts with, walking, falling and
// bouncing; the ship picking a pod up and delivering it; a pod sucker lifting a pod until it is
// lost; the pod count, the balls a lost or destroyed pod summons, the last pod's sounds; the
// transporter's place, pulse and its reachability by the director's one-pixel scroll steps.
#include "game/play/pods.h"
#include "game/play/weapons.h"
#include "platform/bank.h"
#include "platform/clock.h"
#include "tests/support/ship_fixture.h"

#include <cmath>
#include <vector>

namespace {

using worldtest::SolidImage;

SoundPtr TestSound() {
    auto bank = std::make_shared<platform::Bank>(std::size_t(4000), std::uint8_t(0x10));
    return LoadSound(platform::CreateStaticAudioSample(bank, 0, 2000, platform::kMixRate, platform::AudioMono16LE), 0);
}

class PodTest : public shiptest::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        SpriteImageNames["pod"] = SolidImage(24, 32, 9);
        SpriteImageNames["pos"] = SolidImage(8, 8);
        SpriteImageNames["suc"] = SolidImage(48, 48, 24);
        ParticleImage = SolidImage(16, 16);
        TransporterImage = SolidImage(120, 60, 15);
        TransporterBeamImage = SolidImage(40, 300);
        TransporterGlowImage = SolidImage(64, 64);
        PodList.Clear();
        PodsTransported = 0;
        GameRound = 1;
        StopSfxChannels();
        RegisterPods();
        // Out of the way of the ship unless a test brings them together.
        transporter()->Position(1000);
    }

    void TearDown() override {
        StopSfxChannels();
        PodList.Clear();
        Transporter.reset();
        TransporterImage.reset();
        TransporterBeamImage.reset();
        TransporterGlowImage.reset();
        SwoofSound = GlaspoofSound = PodAlarmSound = PortalSound = PodSavedSound = NopSound = nullptr;
        GameRound = 1;
        PodsTransported = 0;
        ShipTest::TearDown();
    }

    TTransporter* transporter() { return static_cast<TTransporter*>(Transporter.get()); }
    float Ground() const { return float(playfield->Height - 123); }

    // One pod on the ground at x, walking in the given direction.
    std::shared_ptr<TPod> OnePod(float x, int direction = 1) {
        SpawnDirectionSign = direction;
        LevelObjects.Pods(1);
        auto pod = PodList.Last();
        pod->SetPosition(x, Ground());
        return pod;
    }

    // A pod sucker that has arrived, in the given state.
    std::shared_ptr<TPodSucker> Sucker(float x, float y, int flags) {
        auto sucker = EnemySpawners[kPodSucker].Create();
        auto result = std::static_pointer_cast<TPodSucker>(sucker);
        result->AddLast();
        result->SetCollisionName("Attacker");
        result->SetPosition(x, y);
        result->ArrivalSize = 0;
        result->Countdown = 1;
        result->Flags = flags;
        return result;
    }

    // The pod sucker grabs the pod below it.
    std::shared_ptr<TPodSucker> Grab(const std::shared_ptr<TPod>& pod) {
        auto sucker = Sucker(pod->x, 580, TPodSucker::kDiving);
        Step();
        return sucker;
    }

    int Channels() { return SfxChannels.Count(); }
};

TEST_F(PodTest, ALevelsPodsStandOnTheGroundEvery750PixelsFromTheLayerOffsetAndWalkBothWays) {
    Scroll(11).SpriteRealOffsetX = 100;
    Scroll(11).SpriteRealOffsetY = -20;
    SetupLevel(3);  // five pods
    ASSERT_EQ(PodList.Count(), 5);
    EXPECT_EQ(PodsOut, 5);
    int i = 0;
    for (const auto& pod : PodList) {
        EXPECT_EQ(pod->x, 100 + 750 * i);
        EXPECT_EQ(pod->y, -20 + Ground());
        EXPECT_EQ(pod->FrameOffset, i % 2 == 0 ? 1 : -1);
        EXPECT_EQ(pod->CollisionName, "Pod");
        EXPECT_EQ(pod->Stamina, 12);
        EXPECT_EQ(pod->VisibleOnRadar, 1);
        EXPECT_GE(pod->FramePointer, 0);
        EXPECT_LE(pod->FramePointer, 8);
        EXPECT_TRUE(engine->Collisionlist.Contains(pod));
        EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(pod->Sirene));
        ASSERT_TRUE(pod->Glow);
        EXPECT_EQ(pod->Glow->Enabled, 0);
        EXPECT_EQ(pod->Glow->Red, 255);
        EXPECT_EQ(pod->Glow->Green, 0);
        EXPECT_FLOAT_EQ(pod->Glow->ScaleX, 0.15f);
        ++i;
    }
    EXPECT_EQ(SpawnDirectionSign, -1);  // flipped once per pod

    // They walk a pixel per update, the sirene turning with them and following.
    auto first = PodList.First();
    auto second = PodList.ValueAtIndex(1);
    Step(3);
    EXPECT_EQ(first->x, 97);
    EXPECT_EQ(second->x, 853);
    EXPECT_EQ(first->Sirene->x, first->x);
    EXPECT_FLOAT_EQ(first->Sirene->Rotation, 324);
    EXPECT_FLOAT_EQ(second->Sirene->Rotation, 36);
}

TEST_F(PodTest, TheShipPicksUpOnePodAndDeliversItAtTheBeam) {
    SwoofSound = TestSound();
    ship->SetPosition(3000, Ground());
    auto pod = OnePod(ship->x);
    auto other = OnePod(ship->x + 10);
    ASSERT_EQ(PodsOut, 2);
    Step();
    EXPECT_EQ(PodIn, 1);
    EXPECT_EQ(PodsOut, 1);
    EXPECT_EQ(Channels(), 1);  // the swoof
    // Exactly one of the two went: a second pod cannot be carried.
    const bool firstWent = pod->Gone();
    EXPECT_NE(firstWent, other->Gone());
    auto taken = firstWent ? pod : other;
    EXPECT_FALSE(PodList.Contains(taken));
    EXPECT_FALSE(Layer(kActorsLayer).Spritelist.Contains(taken));
    EXPECT_FALSE(taken->Sirene);
    Step(5);
    EXPECT_EQ(PodIn, 1);
    EXPECT_EQ(PodsOut, 1);

    // Into the beam: saved, one pod still out, so the portal sound at half volume.
    StopSfxChannels();
    SwoofSound = nullptr;
    PortalSound = TestSound();
    transporter()->Position(3000);
    ship->SetPosition(3000, float(playfield->Height - 340));
    for (auto& each : {pod, other})
        if (!each->Gone()) each->SetPosition(100, Ground());
    Step();
    EXPECT_EQ(PodIn, 0);
    EXPECT_EQ(PodsTransported, 1);
    EXPECT_EQ(PodsSaved, 1);
    ASSERT_EQ(Channels(), 1);
    EXPECT_FLOAT_EQ(platform::ChannelVolume(SfxChannels.First()), 0.5f);
    // The flash goes first in the layer, over the transporter's glow.
    auto flash = std::dynamic_pointer_cast<mTParticle>(Layer(kActorsLayer).Spritelist.First());
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->x, transporter()->Glow->x);
    EXPECT_FLOAT_EQ(flash->ScaleX, 2);
    EXPECT_FLOAT_EQ(flash->OffsetAlpha, -0.05f);
    // Nothing more to deliver while the ship stays in the beam.
    Step(3);
    EXPECT_EQ(PodsTransported, 1);
}

TEST_F(PodTest, TheLastPodSavedPlaysThePodSavedSoundAndTheSecondOne900MsLater) {
    PodSavedSound = TestSound();
    NopSound = TestSound();
    ship->SetPosition(3000, Ground());
    OnePod(ship->x);
    Step();
    ASSERT_EQ(PodIn, 1);
    ASSERT_EQ(PodsOut, 0);
    EXPECT_EQ(Channels(), 0);  // picking up is not saving
    transporter()->Position(3000);
    ship->SetPosition(3000, float(playfield->Height - 340));
    Step();
    EXPECT_EQ(PodIn, 0);
    EXPECT_EQ(Channels(), 1);
    ASSERT_EQ(SfxQueue.Count(), 1);
    EXPECT_EQ(SfxQueue.First()->Sound, NopSound);
    EXPECT_EQ(SfxQueue.First()->Time - int(platform::Millisecs()), 900);
    EXPECT_EQ(ReadyForNextPhase(0), 1);
}

TEST_F(PodTest, APodSuckerGrabsAWalkingPodAndLosesItAboveTheTopZone) {
    PodAlarmSound = TestSound();
    GameRound = 2;
    auto pod = OnePod(1500);
    OnePod(2500);                 // still to be saved: the lost pod is not the last
    engine->SpriteCountdown = 1;  // the sucker
    auto sucker = Grab(pod);
    EXPECT_EQ(sucker->Flags, TPodSucker::kLifting);
    EXPECT_EQ(pod->Flags, TPod::kCarried);
    EXPECT_EQ(Channels(), 1);  // the alarm

    // Carried 65 pixels below the sucker as it rises.
    std::vector<float> heights;
    int updates = 0;
    while (!pod->Lost() && updates < 2000) {
        Step();
        ++updates;
        if (!pod->Lost()) {
            EXPECT_EQ(pod->x, sucker->x - 2);
            EXPECT_EQ(pod->y, sucker->y + 65);
        }
    }
    ASSERT_TRUE(pod->Lost());
    EXPECT_LT(sucker->RealY(), 192);
    EXPECT_EQ(PodsOut, 1);
    EXPECT_EQ(LevelParameters->BallMax, 2);
    EXPECT_EQ(engine->SpriteCountdown, 1 + 2 + 1);  // the sucker, two balls, the red pod
    EXPECT_EQ(pod->Glow->Enabled, 1);
    EXPECT_EQ(pod->Countdown, 1);
    EXPECT_EQ(pod->CollisionName, "Attacker");
    EXPECT_EQ(pod->Flags, TPod::kFalling);
    EXPECT_EQ(sucker->Flags & TPodSucker::kLifting, 0);
    EXPECT_FALSE(sucker->Pod);

    // A red pod cannot be picked up, and a sucker will not go for it again.
    sucker->Remove();
    Step(1500);
    ASSERT_EQ(pod->Flags, 0);
    auto second = Sucker(pod->x, 580, TPodSucker::kDiving);
    EXPECT_NE(second->PodCollision(), pod);
    second->Countdown = 0;
    second->Remove();
    ship->SetPosition(pod->x, pod->y);
    Step();
    EXPECT_EQ(PodIn, 0);

    // Shot down (or rammed by the ship just now), it counts down as an enemy but not again as a
    // pod, and summons nothing.
    if (!pod->Gone()) pod->FakeCollision(pod.get(), 12);
    EXPECT_TRUE(pod->Gone());
    EXPECT_EQ(PodsOut, 1);
    EXPECT_EQ(LevelParameters->BallMax, 2);
    EXPECT_EQ(engine->SpriteCountdown, 2);  // the sucker and the red pod have gone
}

TEST_F(PodTest, LosingTheLastPodPlaysTheLastPodSounds) {
    PodSavedSound = TestSound();
    NopSound = TestSound();
    auto pod = OnePod(1500);
    auto sucker = Grab(pod);
    for (int i = 0; i < 2000 && !pod->Lost(); ++i) Step();
    ASSERT_TRUE(pod->Lost());
    EXPECT_EQ(PodsOut, 0);
    EXPECT_EQ(Channels(), 1);
    ASSERT_EQ(SfxQueue.Count(), 1);
    EXPECT_EQ(SfxQueue.First()->Sound, NopSound);
}

TEST_F(PodTest, DestroyingAPodStillToBeSavedSummonsGameRoundBalls) {
    struct Case {
        int round, pods;
        bool lastSounds;
    };
    for (const Case c : {Case{1, 1, true}, Case{3, 2, false}}) {
        SCOPED_TRACE(c.round);
        PodList.Clear();
        PodsOut = 0;
        SfxQueue.Clear();
        LevelParameters->BallMax = 0;
        engine->SpriteCountdown = 0;
        GameRound = c.round;
        NopSound = TestSound();
        std::shared_ptr<TPod> pod;
        for (int i = 0; i < c.pods; ++i) pod = OnePod(500 + 750 * i);
        // A shot takes its stamina: the collision system runs the outro, then removes it.
        pod->FakeCollision(pod.get(), 12);
        EXPECT_TRUE(pod->Gone());
        EXPECT_EQ(PodsOut, c.pods - 1);
        EXPECT_EQ(LevelParameters->BallMax, c.round);
        EXPECT_EQ(engine->SpriteCountdown, c.round);
        EXPECT_EQ(SfxQueue.Count(), c.lastSounds ? 1 : 0);
        pod->Remove();  // again: nothing more
        EXPECT_EQ(PodsOut, c.pods - 1);
    }
}

TEST_F(PodTest, ARedPodShotWhileAnotherIsStillOutIsNotTheLastPod) {
    NopSound = TestSound();
    auto red = OnePod(1500);
    OnePod(2500);
    red->Lose();
    ASSERT_EQ(PodsOut, 1);
    red->FakeCollision(red.get(), 12);
    EXPECT_EQ(SfxQueue.Count(), 0);
    EXPECT_EQ(PodsOut, 1);
}

TEST_F(PodTest, APodDroppedByAKilledSuckerFallsBouncesAtHalfSpeedAndWalksAgain) {
    auto pod = OnePod(1500, -1);
    auto sucker = Grab(pod);
    for (int i = 0; i < 300; ++i) Step();
    ASSERT_EQ(pod->Flags, TPod::kCarried);
    sucker->OffsetX = 2;
    sucker->FakeCollision(sucker.get(), 96);  // shot down: it bursts once and goes
    EXPECT_TRUE(sucker->Dead());
    sucker->Outro();
    EXPECT_EQ(All<TExplosion>().size(), 1u);
    EXPECT_EQ(pod->Flags, TPod::kFalling);
    EXPECT_EQ(pod->OffsetX, 2);
    EXPECT_EQ(PodsOut, 1);

    // Each landing turns the speed round at half of it and puffs dust.
    std::vector<float> impacts, rebounds;
    int updates = 0;
    float before = 0;
    while (pod->Flags != 0 && updates < 5000) {
        before = pod->OffsetY;
        Step();
        ++updates;
        if (before > 0 && pod->OffsetY <= 0) {
            impacts.push_back(before);
            rebounds.push_back(pod->OffsetY);
        }
    }
    ASSERT_EQ(pod->Flags, 0) << "still bouncing after " << updates << " updates";
    ASSERT_GE(impacts.size(), 3u);
    for (std::size_t i = 0; i + 1 < impacts.size(); ++i)
        EXPECT_NEAR(rebounds[i], -impacts[i] * 0.5f, impacts[i] * 0.025f) << i;
    EXPECT_EQ(pod->y, Ground());
    EXPECT_EQ(pod->OffsetY, 0);
    const float x = pod->x, drift = pod->OffsetX;
    Step();
    EXPECT_NEAR(pod->x, x + drift + 1, 1e-3);  // walking right again, the drift dying away
    EXPECT_EQ(sucker->PodLeft(), 1);
}

TEST_F(PodTest, DustStaysUnderTheParticleLimit) {
    auto pod = OnePod(1500);
    ParticleLimit = 103;
    engine->ParticleCounter = 100;
    pod->Smoke();
    EXPECT_EQ(engine->ParticleCounter, 103);
    ParticleLimit = 100;
}

TEST_F(PodTest, TheFirstSuckerToGrabAPodDrawsTheShipsTracker) {
    ship->Weapons5 = 1;
    ship->SetPosition(5500, 100);  // off screen does not matter
    auto sucker = Grab(OnePod(1500));
    auto trackers = All<TTracker>();
    ASSERT_EQ(trackers.size(), 1u);
    EXPECT_EQ(trackers[0]->Target.Get(), sucker);
    EXPECT_EQ(ship->Weapons5, 0);
    // The tracker is used up: the next grab draws none.
    Grab(OnePod(3000));
    EXPECT_EQ(All<TTracker>().size(), 1u);

    // Not while the ship is disabled.
    ship->Weapons5 = 1;
    ship->Enabled = 0;
    Grab(OnePod(4000));
    EXPECT_EQ(All<TTracker>().size(), 1u);
    EXPECT_EQ(ship->Weapons5, 1);
}

TEST_F(PodTest, ASpawnedPodSuckerCruisesDivesAndCarriesAPodOff) {
    StargateX = {1500};
    StargateY = {182};
    StargateOrder = {0};
    LevelParameters->PodSuckerMax = 1;
    LevelParameters->PodSuckerDelayCounter = 0;
    OnePod(1500);
    OnePod(2250, -1);
    ship->CollisionEnabled = 0;  // out of the sucker's way
    TPodSucker::Stargate();
    EXPECT_EQ(LevelParameters->PodSuckerMax, 0);
    std::shared_ptr<TPodSucker> sucker;
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (auto found = std::dynamic_pointer_cast<TPodSucker>(s)) sucker = found;
    ASSERT_TRUE(sucker);
    EXPECT_EQ(sucker->Stamina, 96);
    EXPECT_EQ(sucker->Enabled, 125);
    EXPECT_EQ(sucker->Countdown, 1);
    EXPECT_EQ(sucker->Partner.size(), 1u);

    bool dived = false;
    int updates = 0;
    while (PodsOut == 2 && updates < 30000) {
        Step();
        ++updates;
        dived = dived || (sucker->Flags & TPodSucker::kDiving) != 0;
    }
    EXPECT_TRUE(dived);
    EXPECT_EQ(PodsOut, 1) << "no pod lost within " << updates << " updates";
    EXPECT_EQ(LevelParameters->BallMax, 1);
}

// A pod sucker comes in at its gate's height or up to 75 pixels above it, never below: over many
// spawns its height spreads across that band and never leaves it.
TEST_F(PodTest, APodSuckerWarpsInAtItsGateOrAboveItNeverBelow) {
    StargateX = {1500};
    StargateY = {300};
    StargateOrder = {0};
    Scroll(11).SpriteRealOffsetY = -20;
    const int gateY = 300 - 20;
    // The highest and lowest heights seen (smallest and largest y), starting from the opposite ends.
    int highest = gateY, lowest = gateY - 75;
    double sum = 0;
    const int spawns = 400;
    for (int i = 0; i < spawns; ++i) {
        LevelParameters->PodSuckerMax = 1;
        LevelParameters->PodSuckerDelayCounter = 0;
        auto sucker = SpawnEnemy(kPodSucker);
        ASSERT_TRUE(sucker);
        const int y = TruncToInt(sucker->y);
        EXPECT_GE(y, gateY - 75) << "spawn " << i;
        EXPECT_LE(y, gateY) << "spawn " << i << " came in below its gate";
        // Its warp gate opens where it comes in.
        const auto gate = std::dynamic_pointer_cast<mTStargate>(Layer(kGatesLayer).Spritelist.Last());
        ASSERT_TRUE(gate);
        EXPECT_EQ(gate->y, float(y));
        highest = std::min(highest, y);
        lowest = std::max(lowest, y);
        sum += y;
        sucker->Remove();
        gate->Remove();
    }
    EXPECT_LE(highest, gateY - 70);
    EXPECT_GE(lowest, gateY - 5);
    EXPECT_NEAR(sum / spawns, gateY - 38, 6);
}

TEST_F(PodTest, PodsAndSuckersLeaveWithTheClearedSceneWhileTheTransporterStays) {
    OnePod(1500);
    Sucker(1500, 300, 0);
    ClearSprites(0, &Layer(kActorsLayer), 1);
    EXPECT_EQ(PodsOut, 0);
    EXPECT_TRUE(PodList.IsEmpty());
    EXPECT_TRUE(Layer(kActorsLayer).Spritelist.Contains(Transporter));
    EXPECT_EQ(Transporter->Enabled, 1);
    EXPECT_EQ(transporter()->Beam->Enabled, 1);
    EXPECT_TRUE(engine->Collisionlist.Contains(transporter()->Beam));
}

TEST_F(PodTest, TheTransporterStandsOnTheGroundAndItsBeamAndGlowPulse) {
    auto& t = *transporter();
    // Beam, transporter, glow in this order in the layer.
    std::vector<mTLayerSprite*> order;
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (s.get() == t.Beam.get() || s.get() == &t || s.get() == t.Glow.get()) order.push_back(s.get());
    EXPECT_EQ(order, (std::vector<mTLayerSprite*>{t.Beam.get(), &t, t.Glow.get()}));
    t.Position(3000);
    EXPECT_EQ(t.Beam->x, 3001);
    EXPECT_EQ(t.Beam->y, 768 - 340);
    EXPECT_EQ(t.x, 3000);
    EXPECT_EQ(t.y, 768 - 155);
    EXPECT_EQ(t.Glow->y, 768 - 180);
    EXPECT_EQ(t.Tattoo, 1);
    EXPECT_EQ(t.Beam->WriteMask, 0);

    // The scroll carries them; resetting it brings them back.
    ScrollWorld(250.5f, -40);
    EXPECT_EQ(t.x, 2749.5f);
    ResetWorldScroll();
    EXPECT_EQ(t.x, 3000);
    EXPECT_EQ(t.Beam->y, 768 - 340);
    EXPECT_EQ(t.Glow->x, 3000);

    // Fading in, then a pulse between 0.5 and 0.7.
    t.Beam->Alpha = 0;
    t.Beam->OffsetAlpha = 0;
    std::vector<float> alphas;
    for (int i = 0; i < 40; ++i) {
        t.Beam->Update();
        alphas.push_back(t.Beam->Alpha);
    }
    EXPECT_NEAR(alphas[9], 1.0f, 1e-5);
    for (std::size_t i = 12; i < alphas.size(); ++i) {
        EXPECT_GE(alphas[i], 0.5f - 1e-5);
        EXPECT_LE(alphas[i], 0.7f + 1e-5);
    }
    EXPECT_NEAR(*std::min_element(alphas.begin() + 12, alphas.end()), 0.5f, 1e-5);
    EXPECT_NEAR(*std::max_element(alphas.begin() + 12, alphas.end()), 0.7f, 1e-5);

    // Turned off: dark, and back after its start delay.
    t.TurnOff();
    EXPECT_EQ(t.Glow->Alpha, 0);
    EXPECT_EQ(t.Glow->Enabled, 125);
    Step(124);
    EXPECT_EQ(t.Glow->Alpha, 0);
    Step(1);
    EXPECT_NEAR(t.Glow->Alpha, 0.1f, 1e-6);
}

TEST_F(PodTest, OnePixelScrollStepsBringTheTransporterToItsMarksWithinOneTurn) {
    auto& t = *transporter();
    t.Position(3000);
    const int descentMark = playfield->Height - 155 + 2080;
    // Whatever fraction the ship's own scrolling left behind.
    for (const float drift : {0.0f, 0.37f, 1234.75f, -2999.5f}) {
        SCOPED_TRACE(drift);
        ResetWorldScroll();
        ScrollWorld(drift, drift);
        int steps = 0;
        while (TruncToInt(t.y) != descentMark && steps <= 6001) {
            ScrollWorld(0, 1);
            ++steps;
        }
        EXPECT_LE(steps, 6000);
        for (const float nose : {1.0f, -1.0f}) {
            for (const int mark : {3000, TruncToInt(nose * 2081 + 3000)}) {
                steps = 0;
                while (TruncToInt(t.x) != mark && steps <= 6001) {
                    ScrollWorld(nose, 0);
                    ++steps;
                }
                EXPECT_LE(steps, 6000) << nose << " " << mark;
            }
        }
    }
}

}  // namespace
