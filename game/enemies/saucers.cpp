// The saucer and the sawcer.
#include "game/enemies/saucers.h"

#include "game/enemies/shield.h"
#include "game/world/globals.h"
#include "game/world/views.h"

#include <algorithm>

// ---- Saucer --------------------------------------------------------------------------------------

int TSaucer::Update() {
    Arrive();
    Animation(0, 23, 1, 2);
    // While ArrivalSize is above zero the saucer is still warping in, so it only animates and
    // neither shoots nor drifts.
    if (ArrivalSize > 0) return 0;
    Photon(ShipView.get(), 100, 500, 5);
    // Direction is set once at spawn and never changed here, so the saucer keeps one constant
    // sideways speed for its whole life.
    x += float(Direction);
    return 0;
}

int TSaucer::Stargate() {
    SpawnEnemy(kSaucer);
    return 0;
}

// ---- Sawcer --------------------------------------------------------------------------------------

TSawcer::TSawcer() : AttackTimer(RndInt(150, 750)) {}

int TSawcer::Update() {
    Arrive();
    Animation(0, 23, 1, 2);
    if (ArrivalSize > 0) return 0;
    // AttackTimer counts down by one each update, so the rush covers the updates where the timer
    // is below kAttackTime, the last 125 before it reloads.
    if (Attacking()) {
        if (ShipView) {
            // The angle points from the sawcer to the ship; cos and sin add at most 1 px per
            // update to each offset, so the rush is a steady pull, not a jump.
            const double a = ATan2Deg(double(ShipView->y) - y, double(ShipView->x) - x);
            OffsetX += float(CosDeg(a));
            OffsetY += float(SinDeg(a));
        }
    } else {
        // Outside a rush it drifts like the saucer; RndInt(1, 2) at spawn gives a drift of 1 px
        // per update, signed.
        x += float(Direction);
    }
    Move();
    // The clamps cap the rush at 6 px horizontally and 2 px vertically, and the 0.99 factor lets
    // speed decay once the pull stops: 6 falls to about 3.6 after 50 updates.
    OffsetX = std::clamp(OffsetX, -6.0f, 6.0f) * 0.99f;
    OffsetY = std::clamp(OffsetY, -2.0f, 2.0f) * 0.99f;
    // Braked near the top and above the ground.
    const float height = RealY();
    if (height < 40) OffsetY *= 0.9f;
    // The lower brake zone starts 167 px above the playfield's bottom (135 + 32); with no
    // PlayfieldView only the top brake applies.
    if (PlayfieldView && height > float(PlayfieldView->Height - 135 - 32)) OffsetY *= 0.9f;
    // Example: a reload to 400 gives 275 updates of drift, then a 125-update rush while the timer
    // runs from 124 down to 0.
    if (AttackTimer > 0)
        AttackTimer -= 1;
    else
        AttackTimer = RndInt(250, 750);
    return 0;
}

int TSawcer::Stargate() {
    SpawnEnemy(kSawcer);
    return 0;
}

// ---- Registration --------------------------------------------------------------------------------

void RegisterSaucers() {
    RegisterEnemy(
        kSaucer,
        [] {
            auto saucer = New<TSaucer>();
            saucer->SpriteImage = GameSpriteImage("sau");
            saucer->Stamina = 3;
            saucer->FireDelay = RndInt(100, 300);
            return TQuellarSpritePtr(saucer);
        },
        [](TQuellarSprite& enemy, int, int) {
            // RndInt(1, 5) yields 1 to 4, so saucers drift 1 to 4 px per update, signed by the
            // spawn side.
            static_cast<TSaucer&>(enemy).Direction = RndInt(1, 5) * TakeSpawnDirectionSign();
        });
    RegisterEnemy(
        kSawcer,
        [] {
            auto sawcer = New<TSawcer>();
            sawcer->SpriteImage = GameSpriteImage("saw");
            sawcer->Stamina = 12;
            return TQuellarSpritePtr(sawcer);
        },
        [](TQuellarSprite& enemy, int, int) {
            static_cast<TSawcer&>(enemy).Direction = RndInt(1, 2) * TakeSpawnDirectionSign();
            // Scale 0 sizes the bubble from the sawcer's image; the level's counters decide
            // whether this sawcer gets one at all.
            TAttackerShield::Setup(&enemy, 0);  // a bubble when the level gives one out
        });
}
