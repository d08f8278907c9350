// The common enemy shot, and the aimed fire of every actor that sends it (TQuellarSprite::Photon).
#include "game/world/photon.h"

#include "framework/media/sound.h"
#include "framework/scene/engine.h"
#include "framework/scene/particles.h"
#include "framework/scene/playfield.h"
#include "framework/settings.h"
#include "game/world/effects.h"
#include "game/world/globals.h"
#include "game/world/spark.h"
#include "game/world/views.h"
#include "platform/clock.h"
#include "platform/graphics.h"

// ---- The aimed fire -----------------------------------------------------------------------------

int TQuellarSprite::Photon(mTLayerSprite* target, int minimumDelay, int maximumDelay, int speed) {
    // Without a target there is no shot, and FireDelay does not count down.
    if (!target) return 0;
    const float tx = target->RealX(), sx = RealX();
    // Fires only while the target's RealX is within 640 of the shooter's on either side. Out of
    // range, the delay is held rather than counted down.
    if (!(tx > sx - 640 && tx < sx + 640)) return 0;
    // Each call counts the delay down by one, and the shot goes out on the call that finds it at
    // 0.
    if (FireDelay != 0) {
        FireDelay -= 1;
        return 0;
    }
    // With bounds 100 and 100, the next shot comes 101 calls later: 100 calls counting down and 1
    // firing.
    FireDelay = TruncToInt(platform::Rnd(minimumDelay, maximumDelay));
    PlaySfx(ShootSound, 0.5f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 0.4f, 200));
    // Offsets 0, 0 start the shot at the shooter's position.
    TPhoton::Setup(this, target, 0, 0, speed);
    if (FxLevel >= 2) TSpark::Setup(this, 0, 0, 0, 0, 0.5f, nullptr, 255, 255, 255);
    return 0;
}

// ---- The shot -----------------------------------------------------------------------------------

std::shared_ptr<TPhoton> TPhoton::Setup(mTLayerSprite* source, mTLayerSprite* target, int dx, int dy, int speed) {
    if (!source || !target) return nullptr;
    auto shot = New<TPhoton>();
    shot->AddLast();
    shot->SetCollisionName("Attacker");
    shot->SetPosition(float(dx), float(dy), source);
    shot->SpriteImage = GameSpriteImage("pho");
    shot->VisibleOnRadar = 1;
    shot->Stamina = 20;
    shot->Points = 1;
    ClipOffDashboard(*shot);
    // The angle comes from the two sprites' x and y, not RealX. A target straight to the right
    // gives 0 degrees, so OffsetX = speed and OffsetY = 0.
    const double a = ATan2Deg(double(target->y) - double(source->y), double(target->x) - double(source->x));
    shot->OffsetX = float(CosDeg(a) * speed);
    shot->OffsetY = float(SinDeg(a) * speed);
    // The number of updates before the shot burns out in Update.
    shot->Die = 200;
    if (FxLevel >= 2) {
        // A negative step for Flicker on the glow in Update.
        shot->OffsetAlpha = -0.05f;
        auto glow = NewGlow(0.075f, 160, 80, 32);
        glow->SetPosition(0, 0, shot.get());
        AttachGlow(*shot, glow);
    }
    return shot;
}

// Moves the shot and keeps its glow on it. The shot is removed either when Die runs out or when it
// nears the playfield's bottom edge.
int TPhoton::Update() {
    Animation(0, 15, 1, 2);
    Move();
    if (auto glow = PartnerAt(0); glow && glow->Enabled != 0) {
        glow->SetPosition(0, 0, this);
        Flicker(*glow, OffsetAlpha, 0.2f, 0.8f);
    }
    // After 200 updates the shot ends with sparks instead of an explosion. The return skips the
    // bottom-edge check.
    if (Die > 0) {
        Die -= 1;
    } else {
        SpawnSparks(this, 4, 0.9f, 0, 0);
        Remove();
        return 0;
    }
    // PlayfieldView is used first; the engine's playfield is the fallback. With neither, the shot
    // can only end through Die.
    mTPlayfield* view =
        PlayfieldView ? PlayfieldView.get() : (CurrentEngine ? CurrentEngine->PlayfieldPointer.get() : nullptr);
    // Reaching within 107 of the view's bottom explodes the shot there.
    if (view && y >= float(view->Height - 107)) {
        Outro();
        Remove();
    }
    return 0;
}

int TPhoton::Outro() {
    // The flag makes a repeated Outro call a no-op, so one shot explodes only once.
    if (exploded_) return 0;
    exploded_ = true;
    TExplosion::Setup(this, 1, 1.0f, nullptr);
    if (FxLevel >= 2) SpawnExplosion3Throttled(this, 0, 8);
    if (FxLevel >= 1) SpawnRing4Clipped(this);
    PlaySfx(Explosion1Sound, 1.2f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 0.4f, 200));
    return 0;
}
