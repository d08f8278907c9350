// The ground cannon on its foot.
#include "game/enemies/cannon.h"

#include "game/enemies/tank.h"
#include "game/world/globals.h"
#include "game/world/views.h"

// The same values as kMediumEnemyOutro.
const TEnemyOutro& TCannon::Death() const {
    static constexpr TEnemyOutro kDeath{TDebris::kExplosion2, 0, 8, TRing::kRing8, &Explosion1Sound, 1.0f};
    return kDeath;
}

int TCannon::Update() {
    Arrive();
    // The drop scales with the barrel, so while the cannon grows in, the foot stays proportionally
    // close under it.
    if (auto foot = Foot()) foot->SetPosition(x, y + kFootDrop * ScaleX);
    if (!ShipView) return 0;
    TShipView& ship = *ShipView;
    const int a = GunAimAngle(x, y, ship.x, ship.y);
    // The barrel turns toward the ship on every update, even while growing in. A null frame leaves
    // the barrel as it was.
    if (const std::optional<int> frame = GunAimFrame(a)) FramePointer = *frame;
    if (ArrivalSize > 0 || !ShipWithin(kFireRange) || !(ship.RealY() < kFireBelow)) return 0;
    if (FireDelay != 0) {
        FireDelay -= 1;
        return 0;
    }
    // The next shot comes 5 to 39 updates later.
    FireDelay = RndInt(5, 40);
    TTankBullit::Fire(x, y, a, FramePointer);
    TTankSpark::Spark(this);
    PlayAt(ShootSound, 0.25f, 0.75f);
    return 0;
}

int TCannon::Stargate() {
    SpawnEnemy(kCannon);
    return 0;
}

void RegisterCannon() {
    RegisterEnemy(
        kCannon,
        [] {
            // The foot comes first, so the barrel is drawn over it.
            auto foot = NewGroundFoot();
            auto cannon = New<TCannon>();
            cannon->SpriteImage = GameSpriteImage("top");
            cannon->Stamina = 100;
            cannon->SetPartner(1);
            cannon->Partner[0] = TQuellarSpritePtr(foot);
            return TQuellarSpritePtr(cannon);
        },
        [](TQuellarSprite& enemy, int x, int y) {
            if (auto foot = enemy.PartnerAt(0)) foot->SetPosition(float(x), float(y + 16));
            // For a gate at y 500, the foot stands at 516 and the barrel 37 px higher, at 479.
            enemy.SetPosition(float(x), float(y + 16) - TCannon::kFootDrop);
        });
}
