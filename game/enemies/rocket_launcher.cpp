// The rocket launcher and its rocket.
#include "game/enemies/rocket_launcher.h"

#include "framework/media/sound.h"
#include "framework/scene/engine.h"
#include "game/world/globals.h"
#include "game/world/views.h"

namespace {

constexpr TEnemyOutro kLauncherOutro{TDebris::kExplosion2, 0, 8, TRing::kRing8, &Explosion1Sound, 1.0f, 0.4f, 1};

// kFootY - kDomeY is 37, the header's kFootBelow, so the foot starts exactly under the dome at
// full size.
constexpr float kDomeY = 611;  // the dome's and the radar's centre
constexpr float kFootY = 648;  // the foot's centre

}  // namespace

// ---- The rocket ----------------------------------------------------------------------------------

std::shared_ptr<TRocket> TRocket::Setup(int x, int y, int speed, int turnSpeed, const TQuellarSpritePtr& target,
                                        int stamina, const std::string& name) {
    auto rocket = New<TRocket>();
    rocket->AddFirst();
    rocket->SetCollisionName(name);
    rocket->SetPosition(float(x), float(y));
    rocket->SpriteImage = GameSpriteImage("rck");
    // UpdateFlame reads OffsetAlpha as the flame's flicker rate.
    rocket->OffsetAlpha = -0.05f;
    rocket->FramePointer = kRestFrame;
    rocket->VisibleOnRadar = 1;
    rocket->Rotation = 270;  // nose up
    rocket->Stamina = rocket->Points = stamina;
    rocket->AllowDestructionByPartners = 1;
    rocket->AllowOutroByPartners = 1;
    rocket->Speed = speed;
    rocket->TurnSpeed = turnSpeed;
    rocket->Target = target;
    rocket->Countdown = 1;
    if (CurrentEngine) CurrentEngine->SpriteCountdown += 1;
    rocket->MakeFlame();
    return rocket;
}

void TRocket::Fire() {
    PlaySfx(WhooshSound, 1.5f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 1.0f, 300));
    // The rocket climbs for fifty updates along Rotation 270 before THomingRocket::Update turns it
    // toward the target.
    Marrowen = kStraightTime;
    Flags &= ~kFiring;
    Flags |= kStraight;
}

// While the rocket hangs over the dome only kSmoking is set and Marrowen is 0, so the smoke comes
// from the centre.
bool TRocket::SmokeFromTail() const { return (Flags & (kFiring | kStraight | kHoming)) != 0 || Marrowen > 0; }

// ---- The launcher --------------------------------------------------------------------------------

const TEnemyOutro& TRocketLauncher::Death() const { return kLauncherOutro; }

// Null both when slot 1 is empty and when it holds something that is not a TRocket.
TRocketPtr TRocketLauncher::HeldRocket() const { return std::dynamic_pointer_cast<TRocket>(PartnerAt(1)); }

// FrameSkip counts 3, 2, 1, 0, so this is true on every fourth call, starting with the first call
// after it reached 0.
bool TRocketLauncher::DomeStep() {
    if (FrameSkip > 0) {
        FrameSkip -= 1;
        return false;
    }
    FrameSkip = 3;
    return true;
}

// One phase per update.
int TRocketLauncher::Update() {
    auto self = SelfActor();
    Arrive();
    if (auto radar = PartnerAt(0)) radar->Animation(0, 23, 1, 2);
    // The foot stays under the dome while the launcher grows in.
    if (auto foot = Standard.Get()) foot->SetPosition(x, y + ScaleX * kFootBelow);
    // Nothing else runs until the warp-in is complete.
    if (ArrivalSize > 0) return 0;

    const TRocketPtr rocket = HeldRocket();
    // Checked before the dispatch below, so Lift, Brake and Wait never dereference a null rocket.
    if ((Flags & (kOpening | kLifting | kBraking | kWaiting)) && !rocket) {
        // The held rocket was shot down: nothing to lift or fire, so the dome closes.
        if (Partner.size() > 1) {
            if (auto gone = Partner[1].Raw()) Partnerlist.Remove(gone);
            Partner[1].Reset();
        }
        Flags = kClosing;
    }
    // Idle is an exact compare; the other phases are tested bit by bit, in this order.
    if (Flags == kIdle)
        Idle();
    else if (Flags & kOpening)
        Open();
    else if (Flags & kLifting)
        Lift(*rocket);
    else if (Flags & kBraking)
        Brake(*rocket);
    else if (Flags & kWaiting)
        Wait(*rocket);
    else if (Flags & kClosing)
        Close();
    return 0;
}

void TRocketLauncher::Idle() {
    if (FireDelay > 0) {
        FireDelay -= 1;
        return;
    }
    // The rocket starts 2 px left of and 22 px below the dome's centre, with speed 6, turn speed 6
    // and stamina 10, aimed at the ship.
    auto rocket = TRocket::Setup(TruncToInt(x - 2), TruncToInt(y + 22), 6, 6, ShipView, 10, "Attacker");
    Partnerlist.AddLast(rocket);
    // Slot 0 is the radar and slot 1 the held rocket.
    if (Partner.size() < 2) SetPartner(2);
    Partner[1] = TQuellarSpritePtr(rocket);
    Flags |= kOpening;
}

void TRocketLauncher::Open() {
    // The dome has twelve frames and moves one every four updates, so from frame 0 it is open
    // after about 48 updates.
    if (DomeStep()) FramePointer += 1;
    if (FramePointer >= kOpenFrame) {
        Flags &= ~kOpening;
        Flags |= kLifting;
    }
}

void TRocketLauncher::Lift(TRocket& rocket) {
    // The rocket speeds upward by 0.1 per update until OffsetY reaches -1.7; from rest that takes
    // about 17 updates.
    if (rocket.OffsetY > kLiftTop) {
        rocket.OffsetY -= 0.1f;
    } else {
        Flags &= ~kLifting;
        Flags |= kBraking;
    }
    rocket.Move();
}

void TRocketLauncher::Brake(TRocket& rocket) {
    // The rocket then slows by 0.1 per update until it sinks at 1.0, about 27 updates from -1.7.
    if (rocket.OffsetY < kBrakeEnd) {
        rocket.OffsetY += 0.1f;
    } else {
        Flags &= ~kBraking;
        RocketCountdown = kHangTime;
        Flags |= kWaiting;
        rocket.Flags |= THomingRocket::kSmoking;
    }
    rocket.Move();
}

void TRocketLauncher::Wait(TRocket& rocket) {
    // Wait does not call Move, so the rocket hangs for kHangTime updates, smoking from its centre.
    if (RocketCountdown > 0) {
        RocketCountdown -= 1;
        return;
    }
    Flags &= ~kWaiting;
    Flags |= kClosing;
    // kFiring makes the rocket's own Update call Fire on its next update.
    rocket.Flags |= THomingRocket::kAnimated | THomingRocket::kFiring;
    // Fired: from now on it flies on when the launcher dies.
    Partnerlist.Remove(rocket.SelfActor());
    Partner[1].Reset();
}

void TRocketLauncher::Close() {
    // The dome closes at the same four-update pace back to frame 0, then a random pause of 100 to
    // 250 updates passes before the next rocket.
    if (DomeStep()) FramePointer -= 1;
    if (FramePointer <= 0) {
        FireDelay = RndInt(100, 250);
        Flags = kIdle;
    }
}

int TRocketLauncher::Remove() {
    // The foot link is dropped first, so the base removal leaves the foot standing.
    Standard.Reset();
    return TEnemy::Remove();
}

int TRocketLauncher::Stargate() {
    SpawnEnemy(kRocketLauncher);
    return 0;
}

// ---- Registration --------------------------------------------------------------------------------

void RegisterRocketLauncher() {
    RegisterEnemy(
        kRocketLauncher,
        [] {
            auto launcher = New<TRocketLauncher>();
            launcher->SpriteImage = GameSpriteImage("rl");
            launcher->Stamina = 200;
            // Two partner slots from the start, one for the radar and one for the rocket.
            launcher->SetPartner(2);
            return TQuellarSpritePtr(launcher);
        },
        [](TQuellarSprite& enemy, int x, int) {
            auto& launcher = static_cast<TRocketLauncher&>(enemy);
            mTLayer* layer = CurrentEngine ? CurrentEngine->LayerPointer.get() : nullptr;
            // The foot, invincible and not counted; it grows in with the dome.
            auto foot = NewGroundFoot(layer);
            foot->SetPosition(float(x), kFootY);
            // The dome above it, drawn over the foot.
            launcher.AddLast(layer);
            launcher.SetPosition(float(x), kDomeY);
            launcher.Standard = TQuellarSpritePtr(foot);
            // The radar dish on the dome goes down with it.
            auto radar = New<TStargatePart>();
            radar->AddLast(layer);
            radar->SetPosition(float(x), kDomeY);
            radar->SpriteImage = GameSpriteImage("rad");
            radar->VisibleOnRadar = 1;
            radar->AllowDestructionByPartners = 1;
            // The dish starts at scale 0 with ArrivalSize 1, so it grows in with the dome.
            radar->ArrivalSize = 1.0f;
            radar->ScaleX = radar->ScaleY = 0;
            radar->Enabled = 125;
            if (launcher.Partner.size() < 2) launcher.SetPartner(2);
            launcher.Partner[0] = TQuellarSpritePtr(radar);
            launcher.Partnerlist.AddLast(radar);
        });
}
