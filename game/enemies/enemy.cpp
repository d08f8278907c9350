// The common enemy life: death effects, self-destruction and the maker tables each kind fills.
#include "game/enemies/enemy.h"

#include "framework/scene/particles.h"
#include "framework/settings.h"
#include "game/world/globals.h"
#include "game/world/views.h"
#include "platform/clock.h"

int RndInt(double a, double b) { return TruncToInt(platform::Rnd(a, b)); }

// The flag is set before any effect is made, so a second call in the same life returns at once.
// The explosion is always made; debris needs effects level 2 and the ring level 1. A null sound
// pointer plays nothing.
int TEnemy::Outro() {
    if (outroDone_) return 0;
    outroDone_ = true;
    const TEnemyOutro& death = Death();
    TExplosion::Setup(this, death.ExplosionFrameDelay, death.ExplosionSize, nullptr);
    AfterExplosion();
    if (FxLevel >= 2) {
        switch (death.Debris) {
            case TDebris::kExplosion: SpawnExplosionThrottled(this, death.DebrisDelay, death.DebrisCount); break;
            case TDebris::kExplosion2: SpawnExplosion2Throttled(this, death.DebrisDelay, death.DebrisCount); break;
            case TDebris::kExplosion3: SpawnExplosion3Throttled(this, death.DebrisDelay, death.DebrisCount); break;
            case TDebris::kNone: break;
        }
    }
    if (FxLevel >= 1) {
        switch (death.Ring) {
            case TRing::kRing4: SpawnRing4Clipped(this); break;
            case TRing::kRing8: SpawnRing8Clipped(this); break;
            case TRing::kRing16: SpawnRing16Clipped(this); break;
            case TRing::kNone: break;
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
    // Clearing the flag here lets an enemy that is taken out and put back die with its effects
    // again.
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
    if (!ShipView) return false;
    const float ship = ShipView->RealX(), own = RealX();
    // Both sides are compared by RealX with strict bounds. For range 500 and the enemy at 1000, a
    // ship at 1499 is within range and one at 1500 is not.
    return ship > own - range && ship < own + range;
}

void TEnemy::DriftAndBob(int& targetY, int& targetTimer, int timerLow, int timerHigh) {
    if (ShipView) {
        const float ship = ShipView->RealX(), own = RealX();
        // Each update moves OffsetX 0.1 toward the ship's side until it reaches 3 either way. With
        // the ship exactly level, OffsetX is left as it is.
        if (ship > own && OffsetX < 3) OffsetX += 0.1f;
        if (ship < own && OffsetX > -3) OffsetX -= 0.1f;
    }
    if (targetTimer > 0) {
        targetTimer -= 1;
    } else {
        targetTimer = RndInt(timerLow, timerHigh);
        // The goal alternates between 0 and 768, so a goal of 0 becomes 768 on the next flip.
        targetY = targetY == 0 ? 768 : 0;
    }
    // Up toward the goal while below the band's top, braking above it; down likewise.
    const float height = RealY();
    // Example: at height 300 with goal 0, OffsetY falls by 0.05 per update toward -3. At 288 or
    // less it is instead damped by 2 percent each update.
    if (height > 288 && height > float(targetY) && OffsetY > -3) OffsetY -= 0.05f;
    if (height <= 288) OffsetY *= 0.98f;
    if (height < 384 && height < float(targetY) && OffsetY < 3) OffsetY += 0.05f;
    if (height >= 384) OffsetY *= 0.98f;
}

void RegisterEnemy(TEnemyKind kind, std::function<TQuellarSpritePtr()> create,
                   std::function<void(TQuellarSprite&, int, int)> arrived) {
    // Kinds outside the table are ignored without any message.
    if (kind < 0 || kind >= kEnemyKindCount) return;
    EnemySpawners[std::size_t(kind)] = TEnemySpawner{std::move(create), std::move(arrived)};
}

std::shared_ptr<TStargatePart> NewGroundFoot(mTLayer* layer) {
    auto foot = New<TStargatePart>();
    foot->AddLast(layer);
    foot->SetCollisionName("Attacker");
    foot->SpriteImage = GameSpriteImage("rls");
    foot->VisibleOnRadar = 1;
    foot->Invincible = 1;
    foot->Trackable = 0;
    // ArrivalSize 1 with scale 0 makes the foot grow in from nothing, like its gun.
    foot->ArrivalSize = 1.0f;
    foot->ScaleX = foot->ScaleY = 0;
    foot->Enabled = 125;
    return foot;
}
