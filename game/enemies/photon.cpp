// The common enemy shot.
#include "game/enemies/photon.h"

#include "framework/media/sound.h"
#include "framework/scene/engine.h"
#include "framework/scene/particles.h"
#include "framework/scene/playfield.h"
#include "framework/settings.h"
#include "game/play/gameplayfield.h"
#include "game/world/globals.h"

// Returns null unless both sprites are given; otherwise the shot starts dx, dy from the source and
// flies straight toward where the target stood at this moment, never steering afterward.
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
    // The angle is computed once: a target 100 px straight below the source gives 90 degrees, so
    // OffsetX is about 0 and OffsetY equals speed.
    const double a = ATan2Deg(double(target->y) - double(source->y), double(target->x) - double(source->x));
    shot->OffsetX = float(CosDeg(a) * speed);
    shot->OffsetY = float(SinDeg(a) * speed);
    // Update counts this down by one per update and removes the shot, with sparks, on the first
    // update that finds it at 0.
    shot->Die = 200;
    if (FxLevel >= 2) {
        shot->SetPartner(1);
        // Here OffsetAlpha drives the glow's pulse, not the shot's own alpha.
        shot->OffsetAlpha = -0.05f;
        auto glow = New<TQuellarSprite>();
        glow->AddLast();
        glow->SpriteImage = ParticleImage;
        glow->ScaleX = glow->ScaleY = 0.075f;
        glow->Blend = 4;
        glow->Red = 160;
        glow->Green = 80;
        glow->Blue = 32;
        glow->AllowDestructionByPartners = 1;
        glow->SetPosition(0, 0, shot.get());
        shot->Partnerlist.AddLast(glow);
        shot->Partner[0] = glow;
    }
    return shot;
}

int TPhoton::Update() {
    Animation(0, 15, 1, 2);
    Move();
    if (auto glow = PartnerAt(0); glow && glow->Enabled != 0) {
        glow->SetPosition(0, 0, this);
        glow->Alpha += OffsetAlpha;
        // The glow's alpha bounces between 0.2 and 0.8 in steps of 0.05, about 12 updates per
        // sweep.
        if (glow->Alpha >= 0.8f) {
            glow->Alpha = 0.8f;
            OffsetAlpha = -OffsetAlpha;
        } else if (glow->Alpha <= 0.2f) {
            glow->Alpha = 0.2f;
            OffsetAlpha = -OffsetAlpha;
        }
    }
    if (Die > 0) {
        Die -= 1;
    } else {
        SpawnSparks(this, 4, 0.9f, 0, 0);
        Remove();
        return 0;
    }
    // Prefers the game's playfield and falls back to the engine's; with neither, the ground test
    // is skipped.
    mTPlayfield* view = GamePlayfield ? GamePlayfield.get() : (CurrentEngine ? CurrentEngine->PlayfieldPointer.get() : nullptr);
    // Reaching 107 px above the playfield's bottom counts as hitting the ground: the shot explodes
    // and goes.
    if (view && y >= float(view->Height - 107)) {
        Outro();
        Remove();
    }
    return 0;
}

int TPhoton::Outro() {
    // The guard makes the explosion, effects and sound happen once, however often Outro is called.
    if (exploded_) return 0;
    exploded_ = true;
    TExplosion::Setup(this, 1, 1.0f, nullptr);
    if (FxLevel >= 2) SpawnExplosion3Throttled(this, 0, 8);
    if (FxLevel >= 1) SpawnRing4Clipped(this);
    PlaySfx(Explosion1Sound, 1.2f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 0.4f, 200));
    return 0;
}
