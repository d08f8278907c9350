// The actor base, the explosion animation and the clipped particles.
#include "game/world/actor.h"

#include "framework/files/playerprofile.h"
#include "framework/files/scenefiles.h"
#include "framework/media/sound.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/particles.h"
#include "framework/settings.h"
#include "framework/system/input.h"
#include "game/world/globals.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Sets ClippingMode to 1 and ClipBottomOffset to kDashboardClip (106). The actors, explosions,
// particles and rings in this file all pass through here or get the same offset.
void ClipOffDashboard(mTLayerSprite& sprite) {
    sprite.ClippingMode = 1;
    sprite.ClipBottomOffset = kDashboardClip;
}

// ---- TQuellarSprite -----------------------------------------------------------------------------

std::shared_ptr<TQuellarSprite> TQuellarSprite::SelfActor() {
    // Null when no shared_ptr owns this sprite. The static cast assumes the owner holds it as a
    // TQuellarSprite.
    return std::static_pointer_cast<TQuellarSprite>(weak_from_this().lock());
}

std::shared_ptr<TQuellarSprite> TQuellarSprite::PartnerAt(std::size_t i) const {
    // Goes through Get, so a partner that Remove took out of the game reads as null, just like an
    // empty or out-of-range slot.
    return i < Partner.size() ? Partner[i].Get() : nullptr;
}

// With Alpha 1 and step 0.25, four updates bring it to 0 and the fifth removes it.
bool TQuellarSprite::FadeAway(float step) {
    if (Alpha > 0) {
        Alpha -= step;
        return false;
    }
    // With the slots emptied first, Remove's unlinking loop finds nothing here. The partners' own
    // links to this sprite read empty through Get once it is gone.
    for (auto& partner : Partner) partner.Reset();
    Remove();
    return true;
}

int TQuellarSprite::AddFirst(mTLayer* layer) {
    // Clearing gone_ makes links to this actor return it again.
    gone_ = false;
    return mTLayerSprite::AddFirst(layer);
}

int TQuellarSprite::AddLast(mTLayer* layer) {
    gone_ = false;
    return mTLayerSprite::AddLast(layer);
}

int TQuellarSprite::Remove() {
    // A tattooed actor keeps its links, counts and gone_ flag, so links still return it.
    if (Tattoo != 0) {
        Enabled = 0;
        return 0;
    }
    // Leaving a partner's list or the layer below may drop the last other owner. This local copy
    // keeps the object alive until the call returns.
    auto self = SelfActor();  // a list entry may be the last owner
    Enabled = 0;
    gone_ = true;
    Channel.reset();
    // Zeroing Countdown makes sure the engine's SpriteCountdown is lowered only once, even if
    // Remove runs again.
    if (Countdown != 0) {
        if (CurrentEngine) CurrentEngine->SpriteCountdown -= 1;
        Countdown = 0;
    }
    // Raw rather than Get, so a master that has already left still gets its Invincible count back.
    // That count never goes below 0.
    if (auto master = Master.Raw()) {
        if (master->Invincible > 0) master->Invincible -= 1;
    }
    Master.Reset();
    // Undo the links both ways; a partner that already went needs nothing.
    for (auto& slot : Partner) {
        if (auto partner = slot.Raw()) {
            for (auto& back : partner->Partner)
                if (back.Is(this)) back.Reset();
        }
        slot.Reset();
    }
    Partner.clear();
    // The list may change under the walk (an outro or a removal can touch it): the list allows it.
    for (const auto& member : Partnerlist) {
        // Members that are null, disabled, not colliding or not removable by partners stay in the
        // game. They only leave the list at the Clear below.
        if (!member || member->Enabled == 0 || member->CollisionEnabled == 0 || member->AllowDestructionByPartners == 0)
            continue;
        if (member->AllowOutroByPartners != 0) member->Outro();
        member->Remove();
    }
    Partnerlist.Clear();
    ScoreCollector.reset();
    // The base Remove runs last, after every link has been undone.
    return mTLayerSprite::Remove();
}

int TQuellarSprite::Arrive() {
    if (ArrivalSize > 0) {
        // The call that finds ScaleX at or above the target snaps both scales to it and sets
        // ArrivalSize to 0. An overshoot of up to 0.05 therefore shows for one update.
        if (ScaleX >= ArrivalSize) {
            ScaleX = ScaleY = ArrivalSize;
            ArrivalSize = 0;
        } else {
            ScaleX += 0.05f;
            ScaleY += 0.05f;
        }
    }
    return 0;
}

int TQuellarSprite::Nuked() { return Remove(); }

int TQuellarSprite::SetPartner(int count) {
    // A negative count gives no slots. Growing keeps the existing slots; shrinking drops the last
    // ones.
    Partner.resize(std::size_t(std::max(count, 0)));
    return 0;
}

// ---- TExplosion ---------------------------------------------------------------------------------

std::shared_ptr<TExplosion> TExplosion::Setup(mTLayerSprite* sprite, int frameDelay, float size, mTLayer* layer) {
    if (!sprite) return nullptr;
    // The two flips are drawn before the explosion is made. An axis is mirrored when its draw
    // truncates to 1.
    const int flipX = TruncToInt(platform::Rnd(0, 2));
    const int flipY = TruncToInt(platform::Rnd(0, 2));
    auto explosion = New<TExplosion>();
    explosion->AddLast(layer);
    explosion->SpriteImage = GameSpriteImage("aex");
    explosion->Blend = platform::LightBlend;
    explosion->SetPosition(0, 0, sprite);
    explosion->Rotation = float(platform::Rnd(0, 359));
    explosion->FrameDelay = frameDelay;
    ClipOffDashboard(*explosion);
    const int w = sprite->GetWidth(), h = sprite->GetHeight();
    // The larger side over 64, times size. For example, a 128 x 32 sprite with size 1.5 gives a
    // scale of 2 * 1.5 = 3.
    const float s = (w > h ? float(w) / 64.0f : float(h) / 64.0f) * size;
    explosion->ScaleX = flipX == 1 ? -s : s;
    explosion->ScaleY = flipY == 1 ? -s : s;
    return explosion;
}

int TExplosion::Update() {
    // With FrameDelay 2, each frame advance is followed by two skipped updates. The explosion
    // removes itself once FramePointer passes LastFrame.
    if (FrameSkip != 0) {
        FrameSkip -= 1;
        return 0;
    }
    FrameSkip = FrameDelay;
    FramePointer += 1;
    if (FramePointer > LastFrame()) Remove();
    return 0;
}

// ---- Clipped particles --------------------------------------------------------------------------

namespace {

using ExplosionSpawner = int (*)(mTLayerSprite*, int, int, int, int, int, int);

int Throttled(byte& counter, ExplosionSpawner spawn, mTLayerSprite* sprite, int delay, int count) {
    // The spawn happens only at counter 0. The counter then goes 0 to 1 and back to 0.
    if (counter == 0) spawn(sprite, delay, count, 0, 0, 0, kDashboardClip);
    counter = counter >= 1 ? 0 : byte(counter + 1);
    return 0;
}

int Clipped(const mTParticlePtr& ring) {
    // The spawner may give no ring, and then nothing is clipped.
    if (ring) ClipOffDashboard(*ring);
    return 0;
}

}  // namespace

int SpawnExplosionThrottled(mTLayerSprite* sprite, int delay, int count) {
    // Each wrapper has its own counter, shared by every sprite that calls that wrapper.
    static byte counter = 0;
    return Throttled(counter, SpawnExplosion, sprite, delay, count);
}

int SpawnExplosion2Throttled(mTLayerSprite* sprite, int delay, int count) {
    static byte counter = 0;
    return Throttled(counter, SpawnExplosion2, sprite, delay, count);
}

int SpawnExplosion3Throttled(mTLayerSprite* sprite, int delay, int count) {
    static byte counter = 0;
    return Throttled(counter, SpawnExplosion3, sprite, delay, count);
}

int SpawnRing4Clipped(mTLayerSprite* sprite) { return Clipped(SpawnRing4(sprite)); }
int SpawnRing8Clipped(mTLayerSprite* sprite) { return Clipped(SpawnRing8(sprite)); }
int SpawnRing16Clipped(mTLayerSprite* sprite) { return Clipped(SpawnRing16(sprite)); }
