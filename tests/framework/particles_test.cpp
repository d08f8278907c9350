// Particles: their life, the counted spawners and the limit.
#include "framework/scene/particles.h"

#include "framework/settings.h"
#include "platform/clock.h"
#include "tests/support/scene_fixture.h"

#include <cmath>
#include <vector>

using namespace scenetest;

namespace {

// Each test starts from a scene with the particle limit set to 100, solid 8x8 particle and 16x16
// ring images, a reset random source and a source sprite from Add(100, 50). TearDown restores the
// limit and drops the images and the source. Spawned collects the particles found in the layer's
// Spritelist, in list order. StepUntilGone steps the scene until none are left. The tests check
// how engine->ParticleCounter rises with counted spawns and falls as particles fade or are
// removed, and what the spawners set on each particle. They also check that the same calls after a
// reset give the same particles and what happens without a sprite, a layer or an engine.
class Particles : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The global limit is saved so TearDown can restore it for other tests.
        savedLimit = ParticleLimit;
        ParticleLimit = 100;
        ParticleImage = SolidImage(8, 8);
        RingImage = SolidImage(16, 16);
        // Random draws start the same way in every test. Each test's expectations about spawned
        // values rely on that.
        platform::ResetRandomForTests();
        source = Add(100, 50);
    }
    void TearDown() override {
        ParticleLimit = savedLimit;
        ParticleImage.reset();
        RingImage.reset();
        source.reset();
        SceneTest::TearDown();
    }

    std::vector<mTParticlePtr> Spawned() {
        std::vector<mTParticlePtr> out;
        // The cast filters out the source and any other sprite that is not an mTParticle.
        for (const auto& s : layer->Spritelist)
            if (auto p = std::dynamic_pointer_cast<mTParticle>(s)) out.push_back(p);
        return out;
    }
    // Steps until no particle is left (at most limit steps); returns the steps taken.
    int StepUntilGone(int limit = 1000) {
        int steps = 0;
        // The layer is scanned again after each step; limit bounds a run in which particles never
        // fade.
        while (!Spawned().empty() && steps < limit) {
            Step();
            ++steps;
        }
        return steps;
    }

    int savedLimit = 0;
    std::shared_ptr<mTLayerSprite> source;
};

}  // namespace

TEST_F(Particles, ExplosionsAreCountedBackToTheStartOnceAllHaveFaded) {
    engine->ParticleCounter = 7;
    SpawnExplosion(source.get(), 3, 20, 0, 0, 0, 0);
    SpawnExplosion2(source.get(), 0, 10, 0, 0, 0, 0);
    SpawnExplosion3(source.get(), 0, 10, 0, 0, 0, 0);
    SpawnSparks(source.get(), 10, 2, 0, 0);
    // 7 + 20 + 10 + 10 + 10: each counted spawner adds the number of particles it made.
    EXPECT_EQ(engine->ParticleCounter, 57);
    EXPECT_EQ(Spawned().size(), 50u);
    EXPECT_LT(StepUntilGone(), 1000);
    // Each particle takes itself off the count as it fades, which brings the counter back to 7.
    EXPECT_EQ(engine->ParticleCounter, 7);
}

TEST_F(Particles, CountedSpawnersStopAtTheLimit) {
    // The counter starts at 97, so only 3 of the 10 sparks fit.
    engine->ParticleCounter = ParticleLimit - 3;
    SpawnSparks(source.get(), 10, 2, 0, 0);
    EXPECT_EQ(Spawned().size(), 3u);
    EXPECT_EQ(engine->ParticleCounter, ParticleLimit);
    SpawnExplosion(source.get(), 0, 10, 0, 0, 0, 0);
    EXPECT_EQ(Spawned().size(), 3u) << "a spawn that starts at the limit makes nothing";

    // Rings and bursts are neither counted nor limited.
    SpawnBurstSmall(source.get(), 4, 0, 255, 0, 255, 0, 255);
    SpawnRing8(source.get());
    // 3 sparks, 4 burst particles and 1 ring make 8, and the counter does not move.
    EXPECT_EQ(Spawned().size(), 8u);
    EXPECT_EQ(engine->ParticleCounter, ParticleLimit);
}

TEST_F(Particles, RemoveUncountsOnceAndClearingKeepsTheCountRight) {
    SpawnSparks(source.get(), 4, 2, 0, 0);
    auto particles = Spawned();
    ASSERT_EQ(particles.size(), 4u);
    particles[0]->Remove();
    // A second Remove does not lower the count again: 4 - 1 = 3.
    particles[0]->Remove();
    EXPECT_EQ(engine->ParticleCounter, 3);
    // Clearing the layer takes the remaining 3 off the count.
    ClearSprites(0, layer.get(), 0);
    EXPECT_EQ(engine->ParticleCounter, 0);
}

TEST_F(Particles, CountedSpawnsWithoutACurrentLayerAreNotCounted) {
    engine->LayerPointer.reset();
    SpawnSparks(source.get(), 4, 2, 0, 0);
    SpawnExplosion(source.get(), 0, 4, 0, 0, 0, 0);
    EXPECT_TRUE(Spawned().empty());
    EXPECT_EQ(engine->ParticleCounter, 0) << "nothing that can never fade may hold the limit";
}

TEST_F(Particles, ExplosionClipping) {
    SpawnExplosion(source.get(), 0, 1, 0, 0, 0, 0);
    // The four values after the count are clip offsets: the first is left, the third top and the
    // fourth bottom. Any nonzero offset turns clipping on.
    SpawnExplosion(source.get(), 0, 1, 0, 0, 40, 0);
    SpawnExplosion3(source.get(), 0, 1, 1, 2, 3, 4);
    auto p = Spawned();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0]->ClippingMode, 0);
    EXPECT_EQ(p[1]->ClippingMode, 1);
    EXPECT_EQ(p[1]->ClipTopOffset, 40);
    EXPECT_EQ(p[1]->ClipLeftOffset + p[1]->ClipRightOffset + p[1]->ClipBottomOffset, 0);
    EXPECT_EQ(p[2]->ClipLeftOffset, 1);
    EXPECT_EQ(p[2]->ClipBottomOffset, 4);
}

TEST_F(Particles, ExplosionParticlesWaitTheirDelayAndFlyOutAsStreaks) {
    SpawnExplosion(source.get(), 10, 30, 0, 0, 0, 0);
    for (const auto& p : Spawned()) {
        // A delay of 10 gives Enabled values from 11 to 15.
        EXPECT_GE(p->Enabled, 11);
        EXPECT_LE(p->Enabled, 15);
        EXPECT_FLOAT_EQ(p->ScaleX, 0.011f);
        EXPECT_LE(p->OffsetAlpha, -0.005f);
        EXPECT_GE(p->OffsetAlpha, -0.01f);
        EXPECT_EQ(p->OffsetScaley, 0);
        EXPECT_EQ(p->Blend, 4);
        EXPECT_FLOAT_EQ(p->x, 100);
        // Each explosion particle starts at speed 5.
        EXPECT_NEAR(std::hypot(p->OffsetX, p->OffsetY), 5, 1e-4);
        EXPECT_FLOAT_EQ(p->Rotation, float(int(p->Rotation))) << "whole degrees";
    }
    SpawnExplosion(source.get(), -50, 5, 0, 0, 0, 0);
    for (const auto& p : Spawned()) EXPECT_GE(p->Enabled, 1) << "a negative delay counts as none";
}

TEST_F(Particles, BurstDelaysAndSlowing) {
    source->SetPosition(20, 30);
    SpawnBurst(source.get(), 5, 2, 10, 20, 30, 40, 50, 60);
    auto p = Spawned();
    ASSERT_EQ(p.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p[std::size_t(i)]->Enabled, i + 1);
        EXPECT_GE(p[std::size_t(i)]->ScaleX, 0.2f);
        EXPECT_LE(p[std::size_t(i)]->ScaleX, 1.0f);
        EXPECT_GE(p[std::size_t(i)]->Red, 10);
        EXPECT_LT(p[std::size_t(i)]->Red, 20);
        // Each burst particle starts at speed 12.
        EXPECT_NEAR(std::hypot(p[std::size_t(i)]->OffsetX, p[std::size_t(i)]->OffsetY), 12, 1e-4);
    }
    Step();
    EXPECT_NE(p[0]->x, 20) << "the first moves in the next step";
    EXPECT_FLOAT_EQ(p[4]->x, 20);
    Step(3);
    EXPECT_FLOAT_EQ(p[4]->x, 20);
    Step();
    EXPECT_NE(p[4]->x, 20) << "the last four steps later";
    // p[0] has moved in five steps (1 + 3 + 1), slowing by 0.9 each time: 12 × 0.9^5 ≈ 7.086.
    EXPECT_NEAR(std::hypot(p[0]->OffsetX, p[0]->OffsetY), 12 * 0.9 * 0.9 * 0.9 * 0.9 * 0.9, 1e-3);
}

TEST_F(Particles, LifetimesInSinglePrecision) {
    struct Case {
        float OffsetAlpha;
        int Updates;
    } cases[] = {{-0.02f, 51}, {-0.01f, 101}};
    for (const auto& c : cases) {
        auto p = New<mTParticle>();
        p->AddLast();
        p->OffsetAlpha = c.OffsetAlpha;
        int updates = 0;
        // The cap of 500 ends a particle that never leaves the layer.
        while (InLayer(*layer, p) && updates < 500) {
            p->Update();
            ++updates;
        }
        EXPECT_EQ(updates, c.Updates) << c.OffsetAlpha;
    }
}

TEST_F(Particles, RingsGrowAndAreHandedBack) {
    struct Case {
        mTParticlePtr (*Spawn)(mTLayerSprite*);
        float After50;
    } cases[] = {{SpawnRing16, 0.8f}, {SpawnRing8, 0.4f}, {SpawnRing4, 0.2f}};
    for (const auto& c : cases) {
        auto ring = c.Spawn(source.get());
        ASSERT_TRUE(ring);
        EXPECT_EQ(ring->SpriteImage, RingImage);
        EXPECT_EQ(ring->Enabled, 1);
        // Rings are not counted.
        EXPECT_EQ(ring->ParticleCount, 0);
        for (int i = 0; i < 50; ++i) ring->Update();
        EXPECT_NEAR(ring->ScaleX, c.After50, 1e-3);
        EXPECT_NEAR(ring->ScaleY, c.After50, 1e-3);
    }
}

TEST_F(Particles, TheSameCallsGiveTheSameParticles) {
    SpawnBurstMedium(source.get(), 3, 0, 255, 0, 255, 0, 255);
    SpawnExplosion2(source.get(), 0, 3, 0, 0, 0, 0);
    std::vector<float> first;
    // Four values per particle are compared between the two runs.
    for (const auto& p : Spawned()) first.insert(first.end(), {p->ScaleX, p->Red, p->OffsetX, p->OffsetAlpha});
    layer->Spritelist.Clear();
    // The counter is reset so the second run meets the same limit as the first.
    engine->ParticleCounter = 0;
    platform::ResetRandomForTests();
    SpawnBurstMedium(source.get(), 3, 0, 255, 0, 255, 0, 255);
    SpawnExplosion2(source.get(), 0, 3, 0, 0, 0, 0);
    std::vector<float> second;
    for (const auto& p : Spawned()) second.insert(second.end(), {p->ScaleX, p->Red, p->OffsetX, p->OffsetAlpha});
    EXPECT_EQ(first, second);
}

TEST_F(Particles, SpawningWithoutASpriteOrEngineIsHarmless) {
    // Without a source sprite, the sparks are placed at the given 5, 6.
    SpawnSparks(nullptr, 2, 1, 5, 6);
    auto p = Spawned();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FLOAT_EQ(p[0]->x, 5);
    EXPECT_FLOAT_EQ(p[0]->y, 6);
    // Without CurrentEngine nothing spawns and SpawnRing16 returns nullptr. The engine is put back
    // so TearDown finds it.
    CurrentEngine.reset();
    EXPECT_EQ(SpawnRing16(source.get()), nullptr);
    SpawnBurst(source.get(), 3, 1, 0, 1, 0, 1, 0, 1);
    SpawnExplosion(source.get(), 0, 3, 0, 0, 0, 0);
    EXPECT_EQ(Spawned().size(), 2u);
    CurrentEngine = engine;
}
