// The actor base, the explosion animation, positional sound, clipped particles, the nuke and the
// phase test.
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
#include "game/enemies/photon.h"
#include "game/enemies/spark.h"
#include "game/play/gameplayfield.h"
#include "game/play/playership.h"
#include "game/world/globals.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void ClipOffDashboard(mTLayerSprite& sprite) {
    sprite.ClippingMode = 1;
    sprite.ClipBottomOffset = DashboardClip;
}

// ---- TQuellarSprite ----------------------------------------------------------------------------

std::shared_ptr<TQuellarSprite> TQuellarSprite::SelfActor() {
    return std::static_pointer_cast<TQuellarSprite>(weak_from_this().lock());
}

std::shared_ptr<TQuellarSprite> TQuellarSprite::PartnerAt(std::size_t i) const {
    return i < Partner.size() ? Partner[i].Get() : nullptr;
}

int TQuellarSprite::AddFirst(mTLayer* layer) {
    gone_ = false;
    return mTLayerSprite::AddFirst(layer);
}

int TQuellarSprite::AddLast(mTLayer* layer) {
    gone_ = false;
    return mTLayerSprite::AddLast(layer);
}

int TQuellarSprite::Remove() {
    if (Tattoo != 0) {
        Enabled = 0;
        return 0;
    }
    auto self = SelfActor();  // a list entry may be the last owner
    Enabled = 0;
    gone_ = true;
    Channel.reset();
    if (Countdown != 0) {
        if (CurrentEngine) CurrentEngine->SpriteCountdown -= 1;
        Countdown = 0;
    }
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
        if (!member || member->Enabled == 0 || member->CollisionEnabled == 0 || member->AllowDestructionByPartners == 0)
            continue;
        if (member->AllowOutroByPartners != 0) member->Outro();
        member->Remove();
    }
    Partnerlist.Clear();
    ScoreCollector.reset();
    return mTLayerSprite::Remove();
}

int TQuellarSprite::Arrive() {
    if (ArrivalSize > 0) {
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

int TQuellarSprite::Photon(mTLayerSprite* target, int minimumDelay, int maximumDelay, int speed) {
    if (!target) return 0;
    const float tx = target->RealX(), sx = RealX();
    if (!(tx > sx - 640 && tx < sx + 640)) return 0;
    if (FireDelay != 0) {
        FireDelay -= 1;
        return 0;
    }
    FireDelay = TruncToInt(platform::Rnd(minimumDelay, maximumDelay));
    PlaySfx(ShootSound, 0.5f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 0.4f, 200));
    TPhoton::Setup(this, target, 0, 0, speed);
    if (FxLevel >= 2) TSpark::Setup(this, 0, 0, 0, 0, 0.5f, nullptr, 255, 255, 255);
    return 0;
}

int TQuellarSprite::Nuked() { return Remove(); }

int TQuellarSprite::SetPartner(int count) {
    Partner.resize(std::size_t(std::max(count, 0)));
    return 0;
}

// ---- TExplosion ---------------------------------------------------------------------------------

std::shared_ptr<TExplosion> TExplosion::Setup(mTLayerSprite* sprite, int frameDelay, float size, mTLayer* layer) {
    if (!sprite) return nullptr;
    const int flipX = TruncToInt(platform::Rnd(0, 2));
    const int flipY = TruncToInt(platform::Rnd(0, 2));
    auto explosion = New<TExplosion>();
    explosion->AddLast(layer);
    explosion->SpriteImage = GameSpriteImage("aex");
    explosion->Blend = 4;
    explosion->SetPosition(0, 0, sprite);
    explosion->Rotation = float(platform::Rnd(0, 359));
    explosion->FrameDelay = frameDelay;
    ClipOffDashboard(*explosion);
    const int w = sprite->GetWidth(), h = sprite->GetHeight();
    const float s = (w > h ? float(w) / 64.0f : float(h) / 64.0f) * size;
    explosion->ScaleX = flipX == 1 ? -s : s;
    explosion->ScaleY = flipY == 1 ? -s : s;
    return explosion;
}

int TExplosion::Update() {
    if (FrameSkip != 0) {
        FrameSkip -= 1;
        return 0;
    }
    FrameSkip = FrameDelay;
    FramePointer += 1;
    if (FramePointer > LastFrame()) Remove();
    return 0;
}

// ---- Positional sound ----------------------------------------------------------------------------

float SoundVolumeByDistance(mTLayerSprite* sprite, float maximum, int step) {
    if (!sprite || !PlayerShip) return maximum;
    const double d = double(sprite->RealX()) - double(PlayerShip->RealX());
    const int n = TruncToInt(d / double(step));  // a step of 0 truncates to the clamp: silent
    const float volume = maximum - 0.1f * float(std::abs(double(n)));
    if (!(volume > 0)) return 0;
    return std::min(volume, maximum);
}

float SoundPanBySide(mTLayerSprite* sprite) {
    if (!sprite || !PlayerShip) return 1.0f;
    return sprite->RealX() >= PlayerShip->RealX() ? 1.0f : -1.0f;
}

// ---- Clipped particles ---------------------------------------------------------------------------

namespace {

using ExplosionSpawner = int (*)(mTLayerSprite*, int, int, int, int, int, int);

int Throttled(byte& counter, ExplosionSpawner spawn, mTLayerSprite* sprite, int delay, int count) {
    if (counter == 0) spawn(sprite, delay, count, 0, 0, 0, DashboardClip);
    counter = counter >= 1 ? 0 : byte(counter + 1);
    return 0;
}

int Clipped(const mTParticlePtr& ring) {
    if (ring) ClipOffDashboard(*ring);
    return 0;
}

}  // namespace

int SpawnExplosionThrottled(mTLayerSprite* sprite, int delay, int count) {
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

// ---- The nuke and the phase test -----------------------------------------------------------------

int NukeCheck() {
    if (!PlayerShip || !GamePlayfield || !CurrentEngine) return 0;
    if (PlayerShip->ControlsEnabled == 0 || PlayerShip->Weapons6 == 0 || GamePlayfield->Mode != 0) return 0;
    const auto& profile = PlayerProfiles[0];
    if (!profile || !profile->ControlD) return 0;
    if (!InputHit(profile->ControlD->Key, profile->ControlD->JoystickButton, profile->JoyPort)) return 0;
    PlayerShip->Weapons6 = 0;
    SpawnPause = 300;
    const auto cargo = GameSpriteImage("crg");
    for (const auto& layer : CurrentEngine->Layerlist) {
        if (!layer) continue;
        for (const auto& sprite : layer->Spritelist) {
            if (!sprite || sprite->CollisionName != "Attacker" || sprite->Enabled == 0 || sprite->Invincible != 0)
                continue;
            if (cargo && sprite->SpriteImage == cargo) continue;
            if (auto* actor = dynamic_cast<TQuellarSprite*>(sprite.get()))
                actor->Nuked();
            else
                sprite->Remove();
        }
    }
    // Every warp gate goes; a machine standing on the gates' layer stays whole. (A missing gate
    // layer must not turn into "every layer".)
    if (auto gates = SceneLayer(9)) {
        for (const auto& entry : gates->Spritelist) {
            if (!entry) continue;
            auto sprite = entry;
            if (auto* actor = dynamic_cast<TQuellarSprite*>(sprite.get()); actor && actor->SparedByNukeClear) continue;
            const int enabled = sprite->Enabled;
            sprite->Remove();
            if (sprite->Tattoo) sprite->Enabled = enabled;  // tattooed sprites stay as they were
        }
    }
    PlaySfx(Explosion1Sound, 0.2f, 0, 0, 0.5f);
    GamePlayfield->NukeAlpha = 1.0f;
    return 0;
}

byte ReadyForNextPhase(int count) {
    if (!GamePlayfield || !PlayerShip || !CurrentEngine) return 0;
    return GamePlayfield->Mode == 0 && GamePlayfield->NukeAlpha == 0 && CurrentEngine->SpriteCountdown == count &&
                   PodsOut == 0 && PodIn == 0 && PlayerShip->Enabled != 0 && PlayerShip->TurboEnabled == 0
               ? 1
               : 0;
}
