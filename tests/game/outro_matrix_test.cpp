// Every enemy's death at every effects level: the explosion sprite always (a few small pieces flash
// in a burst instead), the ring from NORMAL on, the debris at ALL only (every second death, as the
// explosion spawners are throttled), and the death sound at the kind's rate, placed by side and
// distance. A new enemy kind joins by adding its row.
#include "framework/scene/particles.h"
#include "game/bosses/bigboss.h"
#include "game/bosses/endboss.h"
#include "game/bosses/miniboss1.h"
#include "game/bosses/miniboss2.h"
#include "game/enemies/ball.h"
#include "game/enemies/bigsaucer.h"
#include "game/enemies/cannon.h"
#include "game/enemies/jellyfish.h"
#include "game/enemies/laserwall.h"
#include "game/enemies/mines.h"
#include "game/enemies/mushroom.h"
#include "game/enemies/robo.h"
#include "game/enemies/rocket_launcher.h"
#include "game/enemies/rockets.h"
#include "game/enemies/saucers.h"
#include "game/enemies/spike.h"
#include "game/enemies/tank.h"
#include "game/enemies/tracker.h"
#include "game/play/pods.h"
#include "game/world/photon.h"
#include "tests/support/enemy_fixture.h"

#include <cmath>
#include <ostream>
#include <tuple>

namespace {

struct OutroRow {
    const char* name;
    TEnemyKind kind;
    float debrisScale;   // start scale of the debris particles, which tells the spawners apart; 0: none
    int debrisDelay;     // their start delay is this + 1 to this + 5
    float ringGrowth;    // growth per update of the ring; 0: none
    float rate;          // of the death sound
    int frameDelay = 1;  // of the explosion
    // A part that is not a kind of its own (made in place of the kind's maker).
    TQuellarSpritePtr (*make)() = nullptr;
    // Enemies that no spawner makes and that place themselves (pieces of another's death, level
    // objects, shots): made at (x, y) by their own set-up, already arrived, active and counted.
    TQuellarSpritePtr (*placeAt)(float x, float y) = nullptr;
    int leaves = 0;     // counted sprites the death leaves behind (rockets, pieces)
    float size = 1.0f;  // of the explosion, on top of the image's larger side / 64
    int burst = 0;      // particles of a small burst at every level, in place of the explosion sprite
};

// Boss parts with stand-ins of their images' sizes.
template <class T, int W, int H, int Frames, int Stamina>
TQuellarSpritePtr Part() {
    auto part = New<T>();
    part->SpriteImage = enemytest::SolidImage(W, H, Frames);
    part->Stamina = Stamina;
    return part;
}

// A sprite that only the enemies' own set-ups count (shots, shrapnel) counted like the rest, so
// every row's level count moves the same way.
TQuellarSpritePtr Counted(const TQuellarSpritePtr& sprite) {
    if (sprite->Countdown == 0) {
        sprite->Countdown = 1;
        CurrentEngine->SpriteCountdown += 1;
    }
    return sprite;
}

// A still sprite off every list at (x, y): what fires a shot or drops a bomb.
std::shared_ptr<TQuellarSprite> Source(float x, float y) {
    auto source = New<TQuellarSprite>();
    source->SetPosition(x, y);
    return source;
}

// The small pyramid of a size (0 the largest .. 3) at (x, y), held still; the other three are
// gone again (each counted down), so the level counts only this one.
TQuellarSpritePtr MiniPyramid(int size, float x, float y) {
    TMiniPyramid::Setup(Source(x, y).get());
    std::vector<std::shared_ptr<TMiniPyramid>> minis;
    for (const auto& s : CurrentEngine->LayerPointer->Spritelist)
        if (auto mini = std::dynamic_pointer_cast<TMiniPyramid>(s)) minis.push_back(mini);
    if (minis.size() < TMiniPyramid::kCount) return nullptr;
    minis.erase(minis.begin(), minis.end() - TMiniPyramid::kCount);  // this pyramid's, in creation order
    for (int k = 0; k < TMiniPyramid::kCount; ++k)
        if (k != size) minis[std::size_t(k)]->Remove();
    auto mini = minis[std::size_t(size)];
    mini->CosineRadius = mini->SineRadius = 0;
    mini->SetPosition(x, y);
    return mini;
}

std::ostream& operator<<(std::ostream& out, const OutroRow& row) { return out << row.name; }

const OutroRow kRows[] = {
    {"Saucer", kSaucer, 0.005f, 0, 0.004f, 1.2f},
    {"Sawcer", kSawcer, 0.005f, 0, 0.004f, 1.2f},
    {"Spike", kSpike, 0.005f, 0, 0.004f, 1.2f},
    {"Robo", kRobo, 0.011f, 15, 0.016f, 0.8f},
    {"RocketContainer", kRocketContainer, 0.011f, 0, 0.016f, 0.8f, 2},
    {"Cube", kCube, 0.008f, 0, 0.008f, 1.0f},
    {"DeathStar", kDeathStar, 0.008f, 0, 0.008f, 1.0f},
    {"RocketLauncher", kRocketLauncher, 0.008f, 0, 0.008f, 1.0f},
    {"FlyingMushroom", kFlyingMushroom, 0.008f, 0, 0.008f, 1.0f, 1, nullptr, nullptr, 3},
    {"MushroomRocket", kEnemyKindCount, 0.008f, 0, 0.008f, 1.0f, 1, nullptr,
     [](float x, float y) -> TQuellarSpritePtr {
         return TFlyingMushroomRocket::Setup(PlayerShip.Get(), int(x - PlayerShip->RealX()), 6);
     }},
    {"Hoops", kHoops, 0.008f, 0, 0.008f, 1.0f, 1, nullptr, nullptr, 3},
    {"HoopsPiece", kEnemyKindCount, 0.008f, 0, 0.008f, 1.2f, 1, nullptr,
     [](float x, float y) -> TQuellarSpritePtr {
         auto piece = THoop::Setup(int(x), int(y));
         piece->CosineRadius = piece->SineRadius = 0;  // at (x, y) itself
         return piece;
     }},
    {"Jellyfish", kEnemyKindCount, 0.008f, 0, 0.008f, 1.0f, 1, nullptr,
     [](float x, float y) -> TQuellarSpritePtr {
         auto jelly = TJellyfish::Setup(int(x), int(y), 0, 1.0f);
         jelly->ScaleX = jelly->ScaleY = 1.0f;  // grown in
         jelly->ArrivalSize = 0;
         jelly->Enabled = 1;
         jelly->CosineRadius = 0;
         jelly->SetPosition(x, y);
         return jelly;
     }},
    {"LaserwallEmitter", kEnemyKindCount, 0.008f, 0, 0.008f, 1.0f, 1, nullptr,
     [](float x, float y) -> TQuellarSpritePtr {
         // One emitter on its own: the wall's fall of both is the laser wall's test.
         auto beam = TLaserwall::Setup(int(x), int(y), 1, 4, 8);
         auto top = std::dynamic_pointer_cast<TLaserwallEmitter>(beam->Part(TLaserwall::kTop));
         top->Partnerlist.Clear();
         top->Twin.Reset();
         beam->Remove();
         top->SetPosition(x, y);
         top->Countdown = 1;
         CurrentEngine->SpriteCountdown += 1;
         return top;
     }},
    {"Tank", kTank, 0.008f, 0, 0.008f, 1.0f},
    {"Ball", kBall, 0.005f, 0, 0.004f, 1.2f},
    {"BigSaucer", kBigSaucer, 0.011f, 0, 0.016f, 0.8f, 2},
    {"Cannon", kCannon, 0.008f, 0, 0.008f, 1.0f},
    {"BigBoss1", kBigBoss1, 0.011f, 0, 0.016f, 0.8f, 2},
    {"BigBoss1Cannon", kBigBoss1, 0.011f, 0, 0.016f, 1.0f, 1,
     [] {
         auto cannon = New<TBigBoss1Cannon>();
         cannon->SpriteImage = GameSpriteImage(kBossGunImage);
         cannon->Stamina = 300;
         return TQuellarSpritePtr(cannon);
     }},
    {"MiniBoss1", kMiniBoss1, 0.011f, 0, 0.016f, 0.8f, 2},
    {"Mine", kMine, 0.005f, 0, 0.004f, 1.2f},
    {"Pooper", kPooper, 0.011f, 0, 0.016f, 0.8f},
    {"Pyramid", kPyramid, 0.008f, 0, 0.008f, 1.2f, 1, nullptr, nullptr, TMiniPyramid::kCount},
    {"MiniBoss2", kMiniBoss2, 0.011f, 0, 0.016f, 0.8f, 2, &Part<TMiniBoss2, 150, 210, 16, 150>},
    {"MiniBoss2Cannon", kMiniBoss2, 0.011f, 0, 0.016f, 1.0f, 1, &Part<TMiniBoss2Cannon, 196, 44, 25, 300>},
    {"MiniBoss2Bullet", kMiniBoss2, 0, 0, 0, 1.2f, 1, &Part<TMiniBoss2Bullit, 16, 8, 1, 10>, nullptr, 0, 0.5f},
    {"EndBossGun", kEndBoss, 0.011f, 0, 0.016f, 0.8f, 2, &Part<TEndBossGun, 200, 60, 61, 600>},
    {"EndBossHeatPipe", kEndBoss, 0.005f, 0, 0.004f, 1.2f, 1, &Part<TEndBossHeatPipe, 56, 72, 6, 50>},
    {"EndBossTopDish", kEndBoss, 0.011f, 0, 0, 0.8f, 2, &Part<TEndBossTopDish, 232, 96, 8, 300>},
    {"EndBossBottomDish", kEndBoss, 0.011f, 0, 0, 0.8f, 2, &Part<TEndBossBottomDish, 232, 96, 8, 300>},
    {"LaserwallBottomEmitter", kEnemyKindCount, 0.008f, 0, 0.008f, 1.0f, 1, nullptr,
     [](float x, float y) -> TQuellarSpritePtr {
         auto beam = TLaserwall::Setup(int(x), int(y), 1, 4, 8);
         auto bottom = std::dynamic_pointer_cast<TLaserwallEmitter>(beam->Part(TLaserwall::kBottom));
         bottom->Partnerlist.Clear();
         bottom->Twin.Reset();
         beam->Remove();
         bottom->SetPosition(x, y);
         return Counted(bottom);
     }},
    {"MineShrapnel", kEnemyKindCount, 0.005f, 0, 0.004f, 1.2f, 1, nullptr,
     [](float x, float y) { return Counted(TMineExplosionShrapnel::Setup(0, x, y, 0)); }},
    {"PooperBomb", kEnemyKindCount, 0, 0, 0, 0.8f, 1, nullptr,
     [](float x, float y) { return Counted(TPoop::Setup(Source(x, y - 56).get())); }},
    // Each of the four small pyramids, the smallest with a quarter of the largest's stamina.
    {"MiniPyramid0", kEnemyKindCount, 0.005f, 0, 0.004f, 1.2f, 1, nullptr,
     [](float x, float y) { return MiniPyramid(0, x, y); }, 0, 0.5f},
    {"MiniPyramid3", kEnemyKindCount, 0.005f, 0, 0.004f, 1.2f, 1, nullptr,
     [](float x, float y) { return MiniPyramid(3, x, y); }, 0, 0.5f},
    {"ContainerRocket", kEnemyKindCount, 0.005f, 0, 0.004f, 1.2f, 1, nullptr,
     [](float x, float y) -> TQuellarSpritePtr {
         // A rider: Setup leaves it waiting for its container to arrive.
         auto rocket = TContainerRocket::Setup(0, 4, 4, PlayerShip, 10, "Attacker");
         rocket->SetPosition(x, y);
         rocket->Enabled = 1;
         return rocket;
     }},
    {"LauncherRocket", kEnemyKindCount, 0.005f, 0, 0.004f, 1.2f, 1, nullptr,
     [](float x, float y) -> TQuellarSpritePtr {
         return TRocket::Setup(int(x), int(y), 6, 6, PlayerShip, 10, "Attacker");
     }},
    {"Photon", kEnemyKindCount, 0.005f, 0, 0.004f, 1.2f, 1, nullptr,
     [](float x, float y) { return Counted(TPhoton::Setup(Source(x, y).get(), PlayerShip.Get(), 0, 0, 0)); }},
    {"TankBullet", kEnemyKindCount, 0, 0, 0, 1.2f, 1, nullptr,
     [](float x, float y) { return Counted(TTankBullit::Setup(0, x, y, 0)); }},
    {"BigBoss1Bullet", kEnemyKindCount, 0, 0, 0, 1.2f, 1, nullptr,
     [](float x, float y) -> TQuellarSpritePtr {
         auto cannon = New<TBigBoss1Cannon>();
         cannon->SetPosition(x, y);
         auto bullet = TBigBoss1Bullit::Setup(cannon.get());
         bullet->CosineRadius = bullet->SineRadius = 0;
         return Counted(bullet);
     },
     0, 0.5f},
    // A piece of a burst boss bullet flashes in a small burst of hot colours instead of exploding.
    {"BigBoss1Shrapnel", kEnemyKindCount, 0, 0, 0, 1.2f, 1, nullptr,
     [](float x, float y) { return Counted(TBigBoss1ExplosionShrapnel::Setup(0, x, y, 0)); }, 0, 1.0f, 14},
    // Nothing shoots a tracker down: it dies on its target or alone once the target is gone, with
    // this outro either way.
    {"Tracker", kEnemyKindCount, 0, 0, 0, 1.2f, 1, nullptr,
     [](float x, float y) -> TQuellarSpritePtr {
         auto tracker = TTracker::Setup(Source(x, y).get());
         tracker->SetPosition(x, y);
         return tracker;
     }},
    {"PodSucker", kPodSucker, 0.011f, 15, 0.016f, 0.8f, 1, [] {
         auto sucker = New<TPodSucker>();
         sucker->SpriteImage = enemytest::SolidImage(48, 48, 8);
         sucker->Stamina = 96;
         sucker->SetPartner(1);
         return TQuellarSpritePtr(sucker);
     }},
};

class OutroMatrix : public enemytest::EnemyTest, public ::testing::WithParamInterface<std::tuple<OutroRow, int>> {
protected:
    int Debris(const OutroRow& row) {
        return CountOf(11, [&](mTLayerSprite& s) {
            auto* p = dynamic_cast<mTParticle*>(&s);
            return p && p->ParticleCount == 1 && p->ScaleX == row.debrisScale;
        });
    }
    // The small burst's particles: light dots not counted toward the particle limit.
    int Bursts() {
        return CountOf(11, [](mTLayerSprite& s) {
            auto* p = dynamic_cast<mTParticle*>(&s);
            return p && p->ParticleCount == 0 && p->SpriteImage == ParticleImage;
        });
    }
    int Rings() {
        return CountOf(11, [](mTLayerSprite& s) { return s.SpriteImage && s.SpriteImage == RingImage; });
    }
};

TEST_P(OutroMatrix, DeathEffectsFollowTheEffectsLevel) {
    const auto& [row, level] = GetParam();
    ChooseFxLevel(level);
    Audible(Explosion1Sound);
    auto place = [&](float x, float y) -> TQuellarSpritePtr {
        if (row.placeAt) return row.placeAt(x, y);
        if (!row.make) return Place<TEnemy>(row.kind, x, y);
        auto part = std::dynamic_pointer_cast<TEnemy>(row.make());
        part->AddLast(&Layer(kActorsLayer));
        part->SetCollisionName("Attacker");
        part->SetPosition(x, y);
        part->ArrivalSize = 0;
        part->Countdown = 1;
        engine->SpriteCountdown += 1;
        return part;
    };
    auto first = place(3100, 300);
    auto second = place(2500, 300);
    ASSERT_TRUE(first && second);
    // Swaying kinds are held still, so each one dies where it was placed.
    first->CosineRadius = first->SineRadius = second->CosineRadius = second->SineRadius = 0;
    const int counted = engine->SpriteCountdown;

    // Shot down: the framework's exchange runs the outro, then removes the enemy.
    first->FakeCollision(ship.get(), first->Stamina);
    EXPECT_EQ(first->Enabled, 0);
    EXPECT_EQ(engine->SpriteCountdown, counted - 1 + row.leaves);

    const int explosions = row.burst > 0 ? 0 : 1;
    ASSERT_EQ(CountClass<TExplosion>(), explosions);
    EXPECT_EQ(Bursts(), row.burst);
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (auto* explosion = dynamic_cast<TExplosion*>(s.get())) {
            EXPECT_EQ(explosion->FrameDelay, row.frameDelay);
            const float size = float(std::max(first->GetWidth(), first->GetHeight())) / 64.0f * row.size;
            EXPECT_FLOAT_EQ(std::fabs(explosion->ScaleX), size);
            EXPECT_EQ(explosion->x, first->RealX());  // a swaying kind explodes where it shows
        }

    const int ring = row.ringGrowth > 0 ? 1 : 0, debris = row.debrisScale > 0 ? 8 : 0;
    EXPECT_EQ(Rings(), level >= 1 ? ring : 0);
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (s && s->SpriteImage == RingImage) {
            EXPECT_FLOAT_EQ(s->OffsetScaleX, row.ringGrowth);
            EXPECT_EQ(s->ClippingMode, 1);
            EXPECT_EQ(s->ClipBottomOffset, 106);
        }

    // 100 px right of the ship: the right side at full volume.
    auto heard = Sounds();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].Rate, row.rate);
    EXPECT_FLOAT_EQ(heard[0].Pan, 1.0f);
    EXPECT_NEAR(heard[0].Volume, 0.4f, 1e-6);

    // A second death: 500 px left, quieter; the debris comes from exactly one of the two.
    second->FakeCollision(ship.get(), second->Stamina);
    EXPECT_EQ(CountClass<TExplosion>(), 2 * explosions);
    EXPECT_EQ(Bursts(), 2 * row.burst);
    EXPECT_EQ(Rings(), level >= 1 ? 2 * ring : 0);
    EXPECT_EQ(Debris(row), level >= 2 ? debris : 0);
    for (const auto& s : Layer(kActorsLayer).Spritelist)
        if (s && s->ParticleCount == 1) {
            EXPECT_GE(s->Enabled, row.debrisDelay + 1);
            EXPECT_LE(s->Enabled, row.debrisDelay + 5);
            EXPECT_EQ(s->ClipBottomOffset, 106);
        }
    heard = Sounds();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(heard[1].Rate, row.rate);
    EXPECT_FLOAT_EQ(heard[1].Pan, -1.0f);
    EXPECT_NEAR(heard[1].Volume, 0.2f, 1e-6);
    EXPECT_EQ(engine->SpriteCountdown, counted - 2 + 2 * row.leaves);
}

INSTANTIATE_TEST_SUITE_P(EnemiesByEffectsLevel, OutroMatrix,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::Values(0, 1, 2)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_Fx" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
