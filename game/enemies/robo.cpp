// The walking, spinning robo.
#include "game/enemies/robo.h"

#include "framework/settings.h"
#include "game/world/globals.h"
#include "game/world/photon.h"
#include "game/world/spark.h"
#include "game/world/views.h"
#include "platform/clock.h"

// Each phase hands over to the next in the same update: the blocks run in order, each testing
// the flags as the one before left them.
int TRobo::Update() {
    Arrive();
    if (Flags == kWalking) Walk();
    if (Flags & kTurning) Turn();
    if (Flags & kSpinning) Spin();
    if (Flags & kTurningBack) TurnBack();
    return 0;
}

// A frame every third update; the ship in sight at the end of a cycle counts toward a turn.
void TRobo::Walk() {
    x += float(Direction);
    if (FrameSkip == 0) FramePointer += 1;
    if (FramePointer >= kWalkFrames) {
        FramePointer = 0;
        if (ShipWithin(kSightRange)) {
            if (TurnTimer < 2) {
                TurnTimer += 1;
            } else {
                TurnTimer = 0;
                Flags |= kTurning;
                SpriteImage = GameSpriteImage("rov");
                FrameSkip = 0;
            }
        }
    }
    FrameSkip = FrameSkip >= 2 ? 0 : FrameSkip + 1;
}

// A frame every sixth update, then the spin.
void TRobo::Turn() {
    if (FrameSkip == 0) FramePointer += 1;
    if (FramePointer >= kWalkFrames) {
        Flags &= ~kTurning;
        Flags |= kSpinning;
        SpriteImage = GameSpriteImage("spi");
        FramePointer = 0;
        FrameSkip = 0;
    }
    FrameSkip = FrameSkip >= 5 ? 0 : FrameSkip + 1;
}

// A frame and a fire step in turns.
void TRobo::Spin() {
    const bool fireStep = FrameSkip == 1;
    if (FrameSkip == 0) {
        FramePointer += 1;
        if (FramePointer >= kSpinFrames) FramePointer = 0;
    }
    FrameSkip = FrameSkip >= 1 ? 0 : FrameSkip + 1;
    if (fireStep) FireStep();
}

void TRobo::FireStep() {
    if (FireDelay == 0) {
        PlayAt(ShootSound, 0.5f, 0.4f);
        const int ox = RndInt(-48, 48);
        const int oy = RndInt(-48, 48);
        const int speed = RndInt(5, 10);
        TPhoton::Setup(this, ShipView.get(), ox, oy, speed);
        if (FxLevel >= 2) TSpark::Setup(this, ox, oy, 0, 0, 0.5f, nullptr, 255, 255, 255);
    }
    // Bursts of shots with random gaps.
    if (double(FireDelay) >= platform::Rnd(2, 10))
        FireDelay = 0;
    else
        FireDelay += 1;
    if (SpinCounter < kFireSteps) {
        SpinCounter += 1;
    } else {
        SpinCounter = 0;
        Flags &= ~kSpinning;
        Flags |= kTurningBack;
        SpriteImage = GameSpriteImage("rov");
        FramePointer = kWalkFrames - 1;
        FrameSkip = 0;
    }
}

// The turn played backwards, a frame every sixth update, then walking again.
void TRobo::TurnBack() {
    if (FrameSkip == 0) FramePointer -= 1;
    if (FramePointer < 0) {
        Flags = kWalking;
        SpriteImage = GameSpriteImage("rob");
        FramePointer = 0;
        FrameSkip = 0;
    }
    FrameSkip = FrameSkip >= 5 ? 0 : FrameSkip + 1;
}

int TRobo::Stargate() {
    SpawnEnemy(kRobo);
    return 0;
}

void RegisterRobo() {
    RegisterEnemy(
        kRobo,
        [] {
            auto robo = New<TRobo>();
            robo->SpriteImage = GameSpriteImage("rob");
            robo->Stamina = 300;
            return TQuellarSpritePtr(robo);
        },
        [](TQuellarSprite& enemy, int, int) {
            static_cast<TRobo&>(enemy).Direction = RndInt(1, 8) * TakeSpawnDirectionSign();
        });
}
