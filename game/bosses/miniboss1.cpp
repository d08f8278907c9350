// The first mini boss.
#include "game/bosses/miniboss1.h"

#include "framework/files/playerprofile.h"
#include "game/world/globals.h"
#include "game/world/views.h"

// Only the exact levels match a case, so level 12 or level 30 falls to the default of one cannon.
int TMiniBoss1::Cannons(int level) {
    switch (level) {
        case 10: return 2;
        case 15: return 3;
        case 20: return 4;
        case 25: return 5;
        default: return 1;
    }
}

int TMiniBoss1::Update() {
    Arrive();
    AnimationLoop(0);
    // TurnRing below runs on every update, arrival included, but drifting and bobbing wait until
    // ArrivalSize reaches 0.
    if (ArrivalSize == 0) {
        DriftAndBob(TargetY, TargetTimer, 20, 80);
        Move();
    }
    TurnRing(kRadius);
    return 0;
}

int TMiniBoss1::Stargate() {
    SpawnEnemy(kMiniBoss1);
    return 0;
}

void RegisterMiniBoss1() {
    RegisterEnemy(
        kMiniBoss1,
        [] {
            auto boss = New<TMiniBoss1>();
            boss->SpriteImage = LoadBossImage(kMiniBoss1BodyImage, kMiniBoss1BodyFile);
            LoadBossImage(kBossGunImage, kBossGunFile);
            boss->Stamina = 150;
            return TQuellarSpritePtr(boss);
        },
        [](TQuellarSprite& body, int x, int y) {
            auto& boss = static_cast<TMiniBoss1&>(body);
            const auto& profile = PlayerProfiles[0];
            // Without profile 0 the level reads as 0, which gives one cannon.
            const int n = TMiniBoss1::Cannons(profile ? profile->Level : 0);
            boss.Arm(n);
            for (int i = 0; i < n; ++i) {
                // The cannons share the circle evenly. With 3 they sit at 0, 120 and 240 degrees,
                // and 360 divides exactly by every count from 1 to 5.
                const int angle = i * (360 / n);
                // Its place on the ring is the gate.
                const float r = TMiniBoss1::kRadius;
                // At angle 0 the cannon sits at (x - 73, y), straight left of the gate.
                auto cannon = boss.AddCannon(float(x - CosDeg(angle) * r), float(y - SinDeg(angle) * r), angle, r);
                cannon->Enabled = 125;
            }
            StartBossMusic();
        });
    ImagesAtSpawn[kMiniBoss1] = {SpawnedSequence(kMiniBoss1BodyFile), SpawnedSequence(kBossGunFile)};
}
