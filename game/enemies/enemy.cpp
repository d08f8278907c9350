// The common enemy life: death effects, self-destruction and the registration of every kind.
#include "game/enemies/enemy.h"

#include "framework/scene/particles.h"
#include "framework/settings.h"
#include "game/enemies/ball.h"
#include "game/enemies/bigboss.h"
#include "game/enemies/bigsaucer.h"
#include "game/enemies/cannon.h"
#include "game/enemies/crusher.h"
#include "game/enemies/endboss.h"
#include "game/enemies/launcher.h"
#include "game/enemies/mines.h"
#include "game/enemies/miniboss1.h"
#include "game/enemies/miniboss2.h"
#include "game/enemies/mushroom.h"
#include "game/enemies/robo.h"
#include "game/enemies/rockets.h"
#include "game/enemies/saucers.h"
#include "game/enemies/spike.h"
#include "game/enemies/tank.h"
#include "game/play/playership.h"
#include "game/world/globals.h"
#include "platform/clock.h"

int RndInt(double a, double b) { return TruncToInt(platform::Rnd(a, b)); }

int TEnemy::Outro() {
    if (outroDone_) return 0;
    outroDone_ = true;
    const TEnemyOutro& death = Death();
    TExplosion::Setup(this, death.ExplosionFrameDelay, death.ExplosionSize, nullptr);
    AfterExplosion();
    if (FxLevel >= 2) {
        switch (death.Debris) {
            case TDebris::Explosion: SpawnExplosionThrottled(this, death.DebrisDelay, death.DebrisCount); break;
            case TDebris::Explosion2: SpawnExplosion2Throttled(this, death.DebrisDelay, death.DebrisCount); break;
            case TDebris::Explosion3: SpawnExplosion3Throttled(this, death.DebrisDelay, death.DebrisCount); break;
            case TDebris::None: break;
        }
    }
    if (FxLevel >= 1) {
        switch (death.Ring) {
            case TRing::Ring4: SpawnRing4Clipped(this); break;
            case TRing::Ring8: SpawnRing8Clipped(this); break;
            case TRing::Ring16: SpawnRing16Clipped(this); break;
            case TRing::None: break;
        }
    }
    if (death.Sound) PlayAt(*death.Sound, death.Rate, death.Volume);
    return 0;
}

int TEnemy::Kill() {
    auto self = SelfActor();  // the layer's entry may be the last owner
    Outro();
    Remove();
    return 0;
}

int TEnemy::AddFirst(mTLayer* layer) {
    outroDone_ = false;
    return TQuellarSprite::AddFirst(layer);
}

int TEnemy::AddLast(mTLayer* layer) {
    outroDone_ = false;
    return TQuellarSprite::AddLast(layer);
}

void TEnemy::PlayAt(const SoundPtr& sound, float rate, float loudest) {
    PlaySfx(sound, rate, SoundPanBySide(this), 0, SoundVolumeByDistance(this, loudest, 200));
}

bool TEnemy::ShipWithin(float range) {
    if (!PlayerShip) return false;
    const float ship = PlayerShip->RealX(), own = RealX();
    return ship > own - range && ship < own + range;
}

void TEnemy::DriftAndBob(int& targetY, int& targetTimer, int timerLow, int timerHigh) {
    if (PlayerShip) {
        const float ship = PlayerShip->RealX(), own = RealX();
        if (ship > own && OffsetX < 3) OffsetX += 0.1f;
        if (ship < own && OffsetX > -3) OffsetX -= 0.1f;
    }
    if (targetTimer > 0) {
        targetTimer -= 1;
    } else {
        targetTimer = RndInt(timerLow, timerHigh);
        targetY = targetY == 0 ? 768 : 0;
    }
    // Up toward the goal while below the band's top, braking above it; down likewise.
    const float height = RealY();
    if (height > 288 && height > float(targetY) && OffsetY > -3) OffsetY -= 0.05f;
    if (height <= 288) OffsetY *= 0.98f;
    if (height < 384 && height < float(targetY) && OffsetY < 3) OffsetY += 0.05f;
    if (height >= 384) OffsetY *= 0.98f;
}

void RegisterEnemy(TEnemyKind kind, std::function<TQuellarSpritePtr()> create,
                   std::function<void(TQuellarSprite&, int, int)> arrived) {
    if (kind < 0 || kind >= kEnemyKindCount) return;
    EnemySpawners[std::size_t(kind)] = TEnemySpawner{std::move(create), std::move(arrived)};
}

int RegisterEnemies() {
    RegisterSaucers();
    RegisterSpike();
    RegisterRobo();
    RegisterRockets();
    RegisterLauncher();
    RegisterMushrooms();
    RegisterTank();
    RegisterBall();
    RegisterBigSaucer();
    RegisterCannon();
    RegisterCrusher();
    RegisterBigBoss();
    RegisterMiniBoss1();
    RegisterMines();
    RegisterMiniBoss2();
    RegisterEndBoss();
    return 0;
}
