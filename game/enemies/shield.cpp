// The protective bubble of an enemy.
#include "game/enemies/shield.h"

#include "framework/scene/engine.h"
#include "game/world/globals.h"
#include "game/world/resources.h"
#include "platform/graphics.h"

int TAttackerShield::Setup(TQuellarSprite* attacker, float scale) {
    if (!attacker) return 0;
    // With no bubbles left for the level the request does nothing, and the delay does not count
    // down either.
    if (AttackerShieldCount == 0) return 0;
    // Each refused request lowers the delay by one, so with an interval of 2 only every third
    // request gets a bubble.
    if (AttackerShieldDelay > 0) {
        AttackerShieldDelay -= 1;
        return 0;
    }
    AttackerShieldDelay = AttackerShieldInterval;
    AttackerShieldCount -= 1;

    auto bubble = New<TAttackerShield>();
    bubble->AddLast();
    bubble->SpriteImage = GameSpriteImage("shl");
    bubble->Alpha = 0;
    bubble->Blend = platform::LightBlend;
    if (scale != 0) {
        bubble->ScaleX = bubble->ScaleY = scale;
    } else {
        // Sized from the attacker's longer side (a missing image measures nothing: factor 1).
        const float w = float(attacker->GetWidth()), h = float(attacker->GetHeight());
        const float bw = float(bubble->GetWidth()), bh = float(bubble->GetHeight());
        float s = 1.0f;
        // Example: a 40x60 attacker and a 32x32 bubble image give s = 60 / 32 = 1.875, so the
        // scale is 2.8125.
        if (h > w) {
            if (bh > 0) s = h / bh;
        } else if (bw > 0) {
            s = w / bw;
        }
        bubble->ScaleX = bubble->ScaleY = s * kSizeFromAttacker;
    }
    ClipOffDashboard(*bubble);
    // A sawcer with stamina 12 gets a bubble with stamina 24.
    bubble->Stamina = 2 * attacker->Stamina;
    bubble->SetCollisionName("Attacker");
    bubble->Attacker = attacker->SelfActor();
    bubble->Enabled = kStartDelay;
    // One update at once puts the bubble on its attacker before it is first drawn, and removes it
    // straight away if the attacker is already gone or disabled.
    bubble->Update();
    return 0;
}

int TAttackerShield::Update() {
    // A hit sets Alpha to 1, so the flash fades out over about ten updates.
    if (Alpha >= 0.1f)
        Alpha -= 0.1f;
    else
        Alpha = 0;
    // A bubble always guards an enemy; one whose enemy was removed or released goes too.
    auto attacker = Attacker.Get();
    if (!attacker || attacker->Enabled == 0) {
        Attacker.Reset();
        TQuellarSprite::Remove();
        return 0;
    }
    // Only once the bubble's Enabled has reached 1 does it switch off the attacker's collisions;
    // until then the attacker can still be hit.
    if (Enabled == 1) attacker->CollisionEnabled = 0;
    SetPosition(0, 0, attacker.get());
    return 0;
}

int TAttackerShield::OnCollision(mTLayerSprite*) {
    Alpha = 1;
    return 0;
}

int TAttackerShield::Remove() {
    // Restoring collisions here means the attacker is hittable again however the bubble goes.
    if (auto attacker = Attacker.Get()) attacker->CollisionEnabled = 1;
    Attacker.Reset();
    return TQuellarSprite::Remove();
}
