// The bouncing spike.
#include "game/enemies/spike.h"

#include "framework/scene/engine.h"
#include "framework/scene/particles.h"
#include "framework/settings.h"
#include "game/world/effects.h"
#include "game/world/globals.h"
#include "platform/clock.h"
#include "platform/graphics.h"

// RndInt(8, 11) gives 8 to 10.
TSpike::TSpike() : Speed(RndInt(8, 11)) {}

int TSpike::Update() {
    Arrive();
    Animation(0, LastFrame(), 1, 3);
    Move();
    if (Mode == kFlying) {
        // Gravity adds 0.1 per update and the fall speed is capped at Speed, so a spike with Speed
        // 9 falls no faster than 9 px per update.
        if (OffsetY >= float(Speed))
            OffsetY = float(Speed);
        else
            OffsetY += 0.1f;
        if (y > kGround) {
            // Clamping to kGround stops a fast fall from sinking below the line before it rebounds
            // at -Speed.
            y = kGround;
            Mode = kBouncing;
            OffsetY = -float(Speed);
            Smoke();
            PlayAt(BounceSound, 1.0f, 0.75f);
        }
    }
    // Leaving the ground at once: it rises under the same gravity it fell with, so every bounce
    // reaches the same height.
    if (Mode == kBouncing) {
        if (OffsetY > 0)
            OffsetY *= 0.9f;
        else
            Mode = kFlying;
    }
    return 0;
}

int TSpike::Smoke() {
    // Offsets -9, -6 … 9 spread the puffs over 18 px, placed 11 px below the spike's y.
    for (int i = -9; i <= 9; i += 3) {
        auto puff = NewSmokePuff(180, 359);  // upward
        // A null puff is skipped and the loop goes on, so a bounce near the particle limit gives
        // fewer puffs.
        if (!puff) continue;
        TakeSway(*puff, *this);
        puff->SetPosition(x + float(i), y + 11);
        ClipOffDashboard(*puff);
    }
    return 0;
}

int TSpike::Stargate() {
    SpawnEnemy(kSpike);
    return 0;
}

void RegisterSpike() {
    RegisterEnemy(
        kSpike,
        [] {
            auto spike = New<TSpike>();
            spike->SpriteImage = GameSpriteImage("spk");
            spike->Stamina = 50;
            return TQuellarSpritePtr(spike);
        },
        [](TQuellarSprite& enemy, int, int) { enemy.OffsetX = float(2 * TakeSpawnDirectionSign()); });
}
