// The ship's homing missile.
#include "game/enemies/tracker.h"

#include "framework/media/sound.h"
#include "framework/scene/engine.h"
#include "framework/scene/particles.h"
#include "framework/settings.h"
#include "game/world/effects.h"
#include "game/world/globals.h"
#include "game/world/views.h"
#include "platform/graphics.h"

namespace {

// World x wraps every 6000 px; 3000 is the middle that FakeX and the view check measure against.
constexpr float kWorldWidth = 6000;
constexpr float kTopSpeed = 12;

}  // namespace

float TTracker::FakeX() {
    auto target = Target.Get();
    if (!target) return x;
    const float tx = target->x;
    // Example: a target launched at 4800 (kRightEdge) that wraps round to 100 counts as 6100, so
    // the distance keeps shrinking instead of jumping by 6000.
    if (Mode == kRightEdge && tx < 3000) return tx + kWorldWidth;
    if (Mode == kLeftEdge && tx > 3000) return tx - kWorldWidth;
    return tx;
}

float TTracker::Heading(const mTLayerSprite& target) {
    float dx = FakeX() - x;
    // Example: a dx of 5000 becomes -1000, the shorter way round.
    if (dx > kWorldWidth / 2) dx -= kWorldWidth;
    if (dx < -kWorldWidth / 2) dx += kWorldWidth;
    return float(ATan2Deg(target.y - y, dx));
}

TQuellarSpritePtr TTracker::NewFlame() { return NewGlow(0.1f, 0, 160, 255); }

std::shared_ptr<TTracker> TTracker::Setup(TQuellarSprite* target) {
    if (!target) return nullptr;
    auto tracker = New<TTracker>();
    tracker->AddLast();
    if (CurrentEngine) CurrentEngine->Collisionlist.AddLast(tracker);
    tracker->SetPosition(0, 8, ShipView.get());
    tracker->SpriteImage = PickupRocketImage;
    tracker->OffsetAlpha = -0.05f;  // the flame's alpha step
    tracker->VisibleOnRadar = 1;
    tracker->FilteredCollisionlist = 1;
    tracker->WriteMask = 0;
    tracker->Countdown = 1;
    tracker->Target = target->SelfActor();
    if (CurrentEngine) CurrentEngine->SpriteCountdown += 1;
    // Example: a target at 1200 gives kLeftEdge, one at 3000 kMidWorld.
    tracker->Mode = target->x < 1500 ? kLeftEdge : (target->x > 4500 ? kRightEdge : kMidWorld);
    tracker->Rotation = tracker->Heading(*target);

    // Below FxLevel 2 there is no flame partner, and Update's flame step finds nothing to move.
    if (FxLevel >= 2) {
        auto flame = NewFlame();
        flame->SetPosition(tracker->x, tracker->y);
        AttachGlow(*tracker, flame);
    }
    PlaySfx(PooghrrSound, 1.0f, 0, 0, 1.0f);
    return tracker;
}

int TTracker::Update() {
    AnimationLoop(1);
    // With FrameDelay starting at 1, the first update only animates, and the missile first moves
    // on the second.
    if (FrameDelay > 0) {
        FrameDelay -= 1;
        return 0;
    }
    auto target = Target.Get();
    // A target that is gone or disabled makes the tracker explode on its own.
    if (!target || target->Enabled == 0) {
        auto self = SelfActor();  // the layer's entry may be the last owner
        Outro();
        Remove();
        return 0;
    }
    const float a = Heading(*target);
    x += float(CosDeg(a) * Speed);
    y += float(SinDeg(a) * Speed);
    Rotation = a;
    // Speed climbs 0.25 per update, from 8 to its top of 12 in 16 updates.
    if (Speed < kTopSpeed) Speed += 0.25f;
    // Trackers launched near an edge also close in vertically by 1 px per update on top of their
    // heading.
    if (Mode != kMidWorld) {
        if (y < target->y)
            y += 1;
        else if (y > target->y)
            y -= 1;
    }

    // Smoke from behind it while it is in view.
    const float half = PlayfieldView ? float(PlayfieldView->Width) / 2 : 576.0f;
    // Smoke only spawns while the tracker is within half a view width of x 3000 and FxLevel is at
    // least 2.
    if (FxLevel >= 2 && x > 3000 - half && x < 3000 + half && Speed > 2) {
        // Two bursts, 10 and 14 px behind along the reversed heading, make a short trail.
        for (int behind : {10, 14})
            SpawnSparks(this, 4, 0.9f, TruncToInt(CosDeg(Rotation + 180) * behind),
                        TruncToInt(SinDeg(Rotation + 180) * behind));
    }

    // The flame 12 px behind it, flickering between 0.2 and 0.8.
    if (auto flame = PartnerAt(0)) {
        if (flame->Enabled != 0) {
            flame->SetPosition(float(-CosDeg(Rotation) * 12), float(-SinDeg(Rotation) * 12), this);
            Flicker(*flame, OffsetAlpha, 0.2f, 0.8f);
        }
    }
    return 0;
}

int TTracker::Collisions() {
    // Only a tracker whose Enabled is exactly 1 and whose collisions are on tests against its
    // target.
    if (Enabled != 1 || CollisionEnabled == 0) return 0;
    auto target = Target.Get();
    if (!target || target->Enabled == 0) return 0;
    if (!CheckCollision(target.get())) return 0;
    auto self = SelfActor();  // the removals may drop every list's reference
    // The target goes with its own Outro first, then the tracker explodes and goes too.
    target->Outro();
    target->Remove();
    Outro();
    Remove();
    return 0;
}

int TTracker::Remove() {
    // The link is cleared before removal, so a removed tracker no longer refers to its target.
    Target.Reset();
    return TQuellarSprite::Remove();
}

int TTracker::Outro() {
    TExplosion::Setup(this, 1, 1.0f, nullptr);
    PlaySfx(Explosion1Sound, 1.2f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 0.4f, 200));
    return 0;
}
