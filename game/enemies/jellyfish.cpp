// The jellyfish.
#include "game/enemies/jellyfish.h"

#include "framework/scene/engine.h"
#include "game/world/globals.h"
#include "game/world/views.h"
#include "platform/clock.h"

std::shared_ptr<TJellyfish> TJellyfish::Setup(int x, int y, int delay, float size) {
    auto jelly = New<TJellyfish>();
    jelly->AddLast();
    jelly->SetCollisionName("Attacker");
    jelly->CosineRadius = kSwingRadius;
    jelly->Cosine = float(platform::Rnd(0, 359));
    jelly->OffsetCosine = kSwingSpeed;
    // Its swing starts at (x, y).
    jelly->SetPosition(float(double(x) - CosDeg(jelly->Cosine) * jelly->CosineRadius),
                       float(double(y) - SinDeg(jelly->Sine) * jelly->SineRadius));
    jelly->SpriteImage = GameSpriteImage("jel");
    // Stamina scales with size: size 0.5 gives 37.
    jelly->Stamina = TruncToInt(75.0 * double(size));
    jelly->Points = 1;
    jelly->VisibleOnRadar = 1;
    jelly->FireDelay = RndInt(100, 300);
    jelly->ArrivalSize = size;
    jelly->ScaleX = jelly->ScaleY = 0;
    // The wait is delay plus 0 to 199 updates. Countdown and the engine's SpriteCountdown make it
    // count toward the level from now, not from when it appears.
    jelly->Enabled = TruncToInt(double(delay) + platform::Rnd(0, 200));
    jelly->Countdown = 1;
    if (CurrentEngine) CurrentEngine->SpriteCountdown += 1;
    jelly->ScrollingEnabled = 0;
    return jelly;
}

int TJellyfish::Always() {
    // ScrollingEnabled still at 0 marks a jellyfish that has not woken yet, so the switch happens
    // only once.
    if (Enabled == 1 && ScrollingEnabled == 0) {
        ScrollingEnabled = 1;
        UpdateEnabled = 1;
    }
    return 0;
}

int TJellyfish::Update() {
    Arrive();
    Animation(0, LastFrame(), 1, 2);
    // It neither moves nor hunts until fully grown.
    if (ArrivalSize > 0) return 0;
    Move();
    if (!ShipView) return 0;
    const float ship = ShipView->RealX(), own = RealX();
    if (ship > own) {
        // The pull toward the ship grows by 0.1 per update, up to 4 px either way.
        if (OffsetX < kHuntSpeed) OffsetX += kHuntStep;
    } else if (ship < own) {
        if (OffsetX > -kHuntSpeed) OffsetX -= kHuntStep;
    }
    return 0;
}

// ScaleX is read at death, so a jellyfish shot while still growing in dies as a small one whatever
// its final size.
const TEnemyOutro& TJellyfish::Death() const { return ScaleX > kLargeSize ? kMediumEnemyOutro : kSmallEnemyOutro; }

void RegisterJellyfish() {
    LevelObjects.Jellyfish = [](int x, int y, int delay, float size) { TJellyfish::Setup(x, y, delay, size); };
}
