// Pods, pod suckers and the transporter.
#include "game/play/pods.h"

#include "framework/files/scenefiles.h"
#include "framework/media/sound.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/particles.h"
#include "framework/settings.h"
#include "game/play/gameplayfield.h"
#include "game/play/playership.h"
#include "game/play/weapons.h"
#include "game/world/effects.h"
#include "game/world/globals.h"
#include "game/world/leveltable.h"
#include "game/world/scrolling.h"
#include "game/world/stargates.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <cmath>

namespace {

// Without a game playfield the height falls back to 768, so the ground line and the transporter
// still get a place. GroundY is 123 above the bottom: 768 gives 645.
float PlayfieldHeight() { return GamePlayfield ? float(GamePlayfield->Height) : 768.0f; }
float GroundY() { return PlayfieldHeight() - 123; }

// The sounds of the last pod saved or lost.
void LastPodSounds() {
    PlaySfx(PodSavedSound, 1, 0, 0, 1);
    QueueSfx(900, NopSound, 1, 0, 0, 1);
}

// A pod that is lost or destroyed sends GameRound extra balls that the level must see killed.
void SummonBalls() {
    // Each part is guarded on its own, so the balls are counted even without an engine or level
    // parameters. In round 3, BallMax and SpriteCountdown both grow by 3.
    if (LevelParameters) LevelParameters->BallMax += GameRound;
    if (CurrentEngine) CurrentEngine->SpriteCountdown += GameRound;
}

// Only the ship object itself counts, and only while it is enabled (exactly 1) with collisions on.
// Any other sprite that touches, even one placed next to the ship, is ignored.
bool IsShipTouching(const mTObjectPtr& hit) {
    auto sprite = std::dynamic_pointer_cast<mTLayerSprite>(hit);
    return sprite && PlayerShip && sprite.get() == PlayerShip.Get() && sprite->Enabled == 1 &&
           sprite->CollisionEnabled != 0;
}

}  // namespace

// ---- TPod ---------------------------------------------------------------------------------------

void TPod::Setup(int count) {
    // Without an engine there is no collision list for the sirene and glow, so no pods are made.
    if (!CurrentEngine) return;
    float ox = 0, oy = 0;
    // Pods are placed from the current layer's scroll offset. A layer with no scroll extension
    // starts them at world 0.
    if (TQuellarLayerExtension* scroll = LayerScroll(CurrentEngine->LayerPointer.get())) {
        ox = scroll->SpriteRealOffsetX;
        oy = scroll->SpriteRealOffsetY;
    }
    for (int i = 0; i < count; ++i) {
        auto pod = New<TPod>();
        pod->AddLast();
        pod->SetCollisionName("Pod");
        PodList.AddLast(pod);
        pod->SpriteImage = GameSpriteImage("pod");
        pod->FramePointer = TruncToInt(platform::Rnd(0, 9));
        // With count 3 the pods stand at ox, ox+750 and ox+1500, all on the ground line.
        pod->SetPosition(ox + float(i * 750), oy + GroundY());
        pod->VisibleOnRadar = 1;
        pod->Stamina = 12;
        // FrameOffset is the walking step. Update subtracts it from x each update and turns the
        // sirene by 12 degrees per unit of it.
        pod->FrameOffset = TakeSpawnDirectionSign();

        auto sirene = New<mTLayerSprite>();
        sirene->AddLast();
        CurrentEngine->Collisionlist.AddLast(sirene);
        sirene->SpriteImage = GameSpriteImage("pos");
        sirene->Blend = platform::LightBlend;
        sirene->SetPosition(pod->x, pod->y);
        pod->Sirene = sirene;

        auto glow = New<mTLayerSprite>();
        glow->AddLast();
        CurrentEngine->Collisionlist.AddLast(glow);
        glow->SpriteImage = ParticleImage;
        glow->Blend = platform::LightBlend;
        glow->Red = 255;
        glow->Green = glow->Blue = 0;
        glow->ScaleX = glow->ScaleY = 0.15f;
        glow->SetPosition(pod->x, pod->y);
        // The glow stays off until Lose turns the pod red.
        glow->Enabled = 0;
        pod->Glow = glow;

        // Each pod made raises PodsOut once. Remove or Lose lowers it once, guarded by
        // countedOff_.
        PodsOut += 1;
    }
}

int TPod::Update() {
    AnimationLoop(3);
    Move();
    // Horizontal drift, such as the speed a dropped pod inherits from its sucker, decays by 1% per
    // update.
    OffsetX *= 0.99f;
    const float ground = GroundY();

    // Only a walking pod (Flags 0) or a bouncing pod steps by FrameOffset. A carried pod is placed
    // by its sucker, and a falling pod moves only by its offsets.
    if (Flags == 0) x -= float(FrameOffset);
    if (Flags & kFalling) {
        // Gravity adds 0.04 per update. On reaching the ground the pod puffs dust, is clamped to
        // the ground line and rebounds at half speed: landing at 3 sends it up at -1.5.
        if (y < ground) {
            OffsetY += 0.04f;
        } else {
            Smoke();
            y = ground;
            OffsetY = -OffsetY * 0.5f;
            Flags = (Flags & ~kFalling) | kBouncing;
        }
    }
    if (Flags & kBouncing) {
        x -= float(FrameOffset);
        // While rising, the speed damps by 2% per update and is snapped to 0 once it rounds to 0,
        // after which gravity pulls the pod down again.
        if (OffsetY < 0) {
            OffsetY *= 0.98f;
            if (std::lround(OffsetY) == 0) OffsetY = 0;
        } else if (y < ground) {
            OffsetY += 0.04f;
        } else {
            y = ground;
            Smoke();
            OffsetY = -OffsetY * 0.5f;
            // A rebound that rounds to 0 (under 0.5 either way) ends the bounce. Flags goes to 0
            // and the pod walks again.
            if (std::lround(OffsetY) == 0) {
                OffsetY = 0;
                Flags = 0;
            }
        }
    }

    if (Sirene) {
        Sirene->Rotation -= float(FrameOffset * 12);
        // The rotation is kept within 0..359 whichever way FrameOffset turns it.
        if (Sirene->Rotation < 0) Sirene->Rotation += 360;
        if (Sirene->Rotation > 359) Sirene->Rotation -= 360;
        Sirene->SetPosition(x, y);
    }
    if (Glow) Glow->SetPosition(x, y);
    return 0;
}

int TPod::Smoke() {
    // Seven puffs, at dx -9, -6 … 9, spawn 11 pixels below the pod's centre. A null puff means the
    // particle limit was reached and is skipped.
    for (int dx = -9; dx <= 9; dx += 3) {
        auto puff = NewSmokePuff(180, 359);  // upward
        if (!puff) continue;
        puff->SetPosition(x + float(dx), y + 11);
        TakeSway(*puff, *this);
        ClipOffDashboard(*puff);
    }
    return 0;
}

int TPod::Collisions() {
    // A disabled pod, a lost pod, or any pod while the ship already carries one (PodIn) cannot be
    // picked up.
    if (Enabled != 1 || lost_ || PodIn != 0) return 0;
    for (const auto& hit : Collides()) {
        if (!IsShipTouching(hit)) continue;
        PodIn = 1;
        // After Remove the pod has left its lists, so the loop must not go on over its collisions.
        Remove();
        PlaySfx(SwoofSound, 1, 0, 0, 1);
        return 0;  // the pod has left the game
    }
    return 0;
}

int TPod::Remove() {
    // The local reference keeps the pod alive while it is taken out of PodList.
    auto self = SelfActor();  // PodList may hold the last reference
    // The Gone check makes the counting and companion teardown happen once, however often Remove
    // is called. The base Remove still runs every time.
    if (!Gone()) {
        // A lost pod was already counted off in Lose.
        if (!lost_ && !countedOff_) {
            PodsOut -= 1;
            countedOff_ = true;
        }
        if (Sirene) Sirene->Remove();
        if (Glow) Glow->Remove();
        Sirene.reset();
        Glow.reset();
        if (self) PodList.Remove(std::static_pointer_cast<TPod>(self));
    }
    return TQuellarSprite::Remove();
}

int TPod::Outro() {
    TExplosion::Setup(this, 1, 1.0f, nullptr);
    // The extra bursts depend on the effects level: level 2 adds the throttled explosion and level
    // 1 the ring.
    if (FxLevel >= 2) SpawnExplosion3Throttled(this, 0, 8);
    if (FxLevel >= 1) SpawnRing4Clipped(this);
    PlaySfx(GlaspoofSound, 1, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 1.0f, 200));
    // A lost pod already summoned its balls when it was lifted away.
    if (!lost_) {
        SummonBalls();
        // The last pod still to be saved (a red pod was counted off when it was lost).
        if (PodIn == 0 && PodsOut == 1) LastPodSounds();
    }
    return 0;
}

void TPod::Lose() {
    // Repeated calls do nothing.
    if (lost_) return;
    lost_ = true;
    if (!countedOff_) {
        PodsOut -= 1;
        countedOff_ = true;
    }
    if (Glow) Glow->Enabled = 1;
    // Countdown and the engine's SpriteCountdown make the red pod one more enemy the level waits
    // for. The collision name makes it collide as an attacker.
    Countdown = 1;
    if (CurrentEngine) CurrentEngine->SpriteCountdown += 1;
    SetCollisionName("Attacker");
}

// ---- TPodSucker ---------------------------------------------------------------------------------

int TPodSucker::Stargate() {
    SpawnEnemy(kPodSucker);
    return 0;
}

std::shared_ptr<TPod> TPodSucker::PodCollision() {
    // Only a sucker whose y is 580 or more finds a pod. It then needs a walking, enabled pod that
    // is not lost and lies strictly within 8 pixels horizontally.
    if (TruncToInt(y) < 580) return nullptr;
    for (const auto& pod : PodList) {
        if (!pod || pod->Enabled == 0 || pod->Flags != 0 || pod->Lost()) continue;
        if (x > pod->x - 8 && x < pod->x + 8) return pod;
    }
    return nullptr;
}

int TPodSucker::PodLeft() {
    // Both y values are truncated, so a pod still settling just above the ground does not count.
    const int ground = TruncToInt(GroundY());
    for (const auto& pod : PodList)
        if (pod && pod->Enabled != 0 && pod->Flags == 0 && TruncToInt(pod->y) == ground && !pod->Lost()) return 1;
    return 0;
}

void TPodSucker::DropPod() {
    // The pod falls and bounces on its own through TPod::Update.
    if (auto pod = Pod.Get()) pod->Flags = (pod->Flags & ~TPod::kCarried) | TPod::kFalling;
    Pod.Reset();
}

int TPodSucker::Update() {
    Arrive();
    Animation(0, 23, 1, 2);
    Move();
    // While ArrivalSize is nonzero the sucker is still warping in and does no steering.
    if (ArrivalSize != 0) return 0;

    if (Flags == 0) {
        // A fresh target anywhere in world x 0..6000 and y 150..500, with a wait of 150..300
        // updates before a dive.
        TargetX = TruncToInt(platform::Rnd(0, 6000));
        TargetY = TruncToInt(platform::Rnd(150, 500));
        ChillTimer = TruncToInt(platform::Rnd(150, 300));
        Flags |= kCruising;
    }

    if (Flags & kCruising) {
        const int rx = TruncToInt(RealX()), ry = TruncToInt(RealY());
        // Speeds grow by 0.1 per update horizontally and 0.01 vertically toward the target. The
        // cap is checked before adding, so 7.95 can become 8.05.
        if (rx < TargetX && OffsetX < 8) OffsetX += 0.1f;
        if (rx > TargetX && OffsetX > -8) OffsetX -= 0.1f;
        if (ry < TargetY && OffsetY < 1) OffsetY += 0.01f;
        if (ry > TargetY && OffsetY > -1) OffsetY -= 0.01f;
        if (ChillTimer > 0) {
            ChillTimer -= 1;
        } else if (PodLeft()) {
            // A sucker standing still horizontally (OffsetX 0) dives with drift -1.
            Direction = OffsetX > 0 ? 1 : -1;
            Flags = (Flags & ~kCruising) | kDiving;
        } else {
            Flags &= ~kCruising;
        }
    }

    if (Flags & kDiving) {
        if (RealY() < 580) {
            if (OffsetY < 1) OffsetY += 0.01f;
        } else {
            OffsetY = 0;
        }
        OffsetX += float(Direction) * 0.01f;
        // Speeds beyond ±8 snap back to ±5, not to 8.
        if (OffsetX < -8) OffsetX = -5;
        if (OffsetX > 8) OffsetX = 5;
        OffsetY *= 0.98f;
        if (PodLeft()) {
            if (auto pod = PodCollision()) {
                PlaySfx(PodAlarmSound, 1, 0, 0, 1);
                Flags = (Flags & ~kDiving) | kLifting;
                Pod = pod;
                pod->Flags |= TPod::kCarried;
                // The ship's tracker hunts the first sucker that grabs a pod, wherever the ship is.
                if (PlayerShip && PlayerShip->Weapons5 == 1 && PlayerShip->Enabled == 1) {
                    TTracker::Setup(this);
                    PlayerShip->Weapons5 = 0;
                }
            }
        } else {
            // With no pod left to take, Flags returns to 0 and the sucker chooses a new target.
            Flags &= ~kDiving;
        }
    }

    if (Flags & kLifting) {
        OffsetX *= 0.99f;
        if (OffsetY > -1) OffsetY -= 0.01f;
        auto pod = Pod.Get();
        if (pod && pod->Enabled != 0) {
            // The pod hangs 2 pixels left of the sucker and 65 below it.
            pod->SetPosition(x - 2, y + 65);
            if (RealY() < 192) {
                SummonBalls();
                // Lose has already lowered PodsOut before the check, so PodsOut 0 with no pod
                // carried means this was the last pod to save.
                pod->Lose();
                if (PodIn == 0 && PodsOut == 0) LastPodSounds();
                Flags &= ~kLifting;
                DropPod();
            }
        } else {
            // A pod that vanished or was disabled mid-lift is forgotten, and the sucker goes back
            // to choosing a target.
            Flags &= ~kLifting;
            Pod.Reset();
        }
    }
    return 0;
}

int TPodSucker::Remove() {
    if (auto pod = Pod.Get(); pod && (pod->Flags & TPod::kCarried)) {
        // The dropped pod keeps the sucker's horizontal speed, which TPod::Update then decays.
        pod->OffsetX = OffsetX;
        DropPod();
    }
    Pod.Reset();
    return TEnemy::Remove();
}

// ---- The transporter ----------------------------------------------------------------------------

namespace {

// Fades in by 0.1 per update to full, then pulses between 0.5 and 0.7.
void Pulse(mTLayerSprite& sprite) {
    // OffsetAlpha 0 marks the fade-in. From 0, ten steps reach 1, then OffsetAlpha becomes 0.1.
    // The next step clamps to 0.7 and reverses, giving 0.6 and then 0.5, where it reverses again.
    // The 1e-4 margin absorbs float drift from the repeated additions.
    if (sprite.OffsetAlpha == 0) {
        sprite.Alpha += 0.1f;
        if (sprite.Alpha >= 1 - 1e-4f) {
            sprite.Alpha = 1;
            sprite.OffsetAlpha = 0.1f;
        }
        return;
    }
    sprite.Alpha += sprite.OffsetAlpha;
    if (sprite.OffsetAlpha > 0 && sprite.Alpha >= 0.7f - 1e-4f) {
        sprite.Alpha = 0.7f;
        sprite.OffsetAlpha = -sprite.OffsetAlpha;
    } else if (sprite.OffsetAlpha < 0 && sprite.Alpha <= 0.5f + 1e-4f) {
        sprite.Alpha = 0.5f;
        sprite.OffsetAlpha = -sprite.OffsetAlpha;
    }
}

void PlaceAtOrigin(mTLayerSprite& sprite, float x, float y) {
    sprite.SetPosition(x, y);
    // Each call replaces the sprite's extension with a new one holding this origin.
    auto origin = std::make_shared<TQuellarSpriteExtension>();
    origin->OriginX = x;
    origin->OriginY = y;
    sprite.Extension = origin;
}

}  // namespace

TTransporter::TTransporter() {
    SpriteImage = TransporterImage;
    VisibleOnRadar = 1;
    Tattoo = 1;

    // Only the beam joins the collision list, since it alone delivers pods. The glow is linked to
    // it for the delivery flash.
    Beam = New<TTransporterBeam>();
    Beam->SpriteImage = TransporterBeamImage;
    Beam->Blend = platform::LightBlend;
    Beam->VisibleOnRadar = 1;
    Beam->Tattoo = 1;
    Beam->CollisionEnabled = 1;
    Beam->WriteMask = 0;
    if (CurrentEngine) CurrentEngine->Collisionlist.AddLast(Beam);

    Glow = New<TTransporterGlow>();
    Glow->SpriteImage = TransporterGlowImage;
    Glow->Blend = platform::LightBlend;
    Glow->VisibleOnRadar = 1;
    Glow->Tattoo = 1;
    Beam->glow_ = TActorLink(Glow);

    Position(3000);
}

int TTransporter::Add() {
    // Within the layer the beam comes first and the glow last.
    Beam->AddLast();
    AddLast();
    Glow->AddLast();
    return 0;
}

int TTransporter::Position(int px) {
    const float height = PlayfieldHeight();
    // With height 768 the beam sits at y 428 (one pixel right of x), the transporter at 613 and
    // the glow at 588.
    PlaceAtOrigin(*Beam, float(px + 1), height - 340);
    PlaceAtOrigin(*this, float(px), height - 155);
    PlaceAtOrigin(*Glow, float(px), height - 180);
    return 0;
}

int TTransporter::TurnOff() {
    for (mTLayerSprite* part : {static_cast<mTLayerSprite*>(Beam.get()), static_cast<mTLayerSprite*>(Glow.get())}) {
        // Zeroing both alpha and its step puts Pulse back into its fade-in.
        part->Alpha = part->OffsetAlpha = 0;
        part->Enabled = 125;
    }
    return 0;
}

int TTransporter::Update() { return Animation(0, 14, 1, 2); }

int TTransporterGlow::Update() {
    Pulse(*this);
    return 0;
}

int TTransporterBeam::Update() {
    Pulse(*this);
    return 0;
}

int TTransporterBeam::Collisions() {
    if (Enabled != 1) return 0;
    for (const auto& hit : Collides()) {
        // Delivery needs a carried pod (PodIn 1). PodIn is cleared on the first hit by the ship,
        // so later hits in the same update end the loop.
        if (PodIn != 1) break;
        if (!IsShipTouching(hit)) continue;
        PodIn = 0;
        PodsTransported += 1;
        PodsSaved += 1;
        // PodsOut 0 means no pod is left to save, so the last-pod sounds play instead of the
        // portal sound.
        if (PodsOut == 0)
            LastPodSounds();
        else
            PlaySfx(PortalSound, 1, 0, 0, 0.5f);
        fx();
    }
    return 0;
}

int TTransporterBeam::fx() {
    auto flash = New<mTParticle>();
    flash->AddFirst();
    flash->SpriteImage = ParticleImage;
    flash->Blend = platform::LightBlend;
    // Without a live glow the flash falls back to the beam's own position.
    if (auto glow = glow_.Raw())
        flash->SetPosition(glow->x, glow->y);
    else
        flash->SetPosition(x, y);
    flash->ScaleX = flash->ScaleY = 2;
    // At -0.05 per update the flash fades out within about 20 updates.
    flash->OffsetAlpha = -0.05f;
    ClipOffDashboard(*flash);
    return 0;
}

// ---- Registration -------------------------------------------------------------------------------

int RegisterPods() {
    // The level table calls Setup with its pod count. Suckers are made with stamina 96. A single
    // transporter is made here and added to the current layer.
    LevelObjects.Pods = [](int count) { TPod::Setup(count); };
    EnemySpawners[std::size_t(kPodSucker)].Create = [] {
        auto sucker = New<TPodSucker>();
        sucker->SpriteImage = GameSpriteImage("suc");
        sucker->Stamina = 96;
        sucker->SetPartner(1);
        return std::static_pointer_cast<TQuellarSprite>(sucker);
    };
    auto transporter = New<TTransporter>();
    transporter->Add();
    Transporter = transporter;
    return 0;
}
