// The rocket container and its rockets, the cube and the death star.
#include "game/enemies/rockets.h"

#include "framework/media/sound.h"
#include "framework/scene/engine.h"
#include "framework/scene/particles.h"
#include "framework/scene/playfield.h"
#include "framework/settings.h"
#include "game/enemies/tracker.h"
#include "game/world/effects.h"
#include "game/world/globals.h"
#include "game/world/views.h"
#include "platform/clock.h"

#include <cmath>

namespace {

constexpr TEnemyOutro kRocketOutro{TDebris::kExplosion3, 0, 8, TRing::kRing4, &Explosion1Sound, 1.2f, 0.4f, 1};
constexpr TEnemyOutro kContainerOutro{TDebris::kExplosion, 0, 8, TRing::kRing16, &Explosion1Sound, 0.8f, 0.4f, 2};
// The death star uses kCubeOutro as well.
constexpr TEnemyOutro kCubeOutro{TDebris::kExplosion2, 0, 8, TRing::kRing8, &Explosion1Sound, 1.0f, 0.4f, 1};

// The playfield the actors play on.
mTPlayfield* View() {
    // Prefers PlayfieldView and falls back to the engine's playfield; null when neither exists.
    if (PlayfieldView) return PlayfieldView.get();
    return CurrentEngine ? CurrentEngine->PlayfieldPointer.get() : nullptr;
}

// Strictly within half the playfield's width of the middle of the world, where the view is.
bool InView(float realX) {
    mTPlayfield* view = View();
    if (!view) return false;
    const float half = float(view->Width) / 2.0f;
    // With a 1280 px wide playfield the range is 2360 to 3640, the same as the container's release
    // window; with no playfield nothing counts as in view.
    return realX > 3000.0f - half && realX < 3000.0f + half;
}

}  // namespace

// ---- Homing rockets ------------------------------------------------------------------------------

const TEnemyOutro& THomingRocket::Death() const { return kRocketOutro; }

void THomingRocket::MakeFlame() {
    // There is no flame below effects level 2; the flame starts disabled and is lit when the
    // straight flight ends.
    if (FxLevel < 2) return;
    auto flame = TTracker::NewFlame();
    flame->Enabled = 0;
    AttachGlow(*this, flame);
}

double THomingRocket::Aim() {
    auto target = Target.Get();
    // Without a live target the rocket aims at 180 degrees.
    if (!target) return 180;
    return ATan2Deg(double(target->y) - double(y), double(target->x) - double(x));
}

float THomingRocket::Turn(float rotation, double aim, int turnSpeed) {
    // Both angles below 1 count from the top of the circle; the rocket turns toward the mapped
    // aim, not the shorter way round, and Rotation itself is never wrapped.
    const double r = rotation < 1 ? 360.0 - std::fabs(double(rotation)) : double(rotation);
    // Example: with rotation 10, an aim of 0.5 maps to 359.5 and counts twice (0 < aim < 1), so
    // rotation rises by 2 × turnSpeed, the long way round; an aim of -90 maps to 270, and an aim
    // of 0 maps to 360 and turns once.
    const double t = aim < 1 ? 360.0 - std::fabs(aim) : aim;
    const int steps = (aim > 0 ? 1 : 0) + (aim < 1 ? 1 : 0);
    if (t > r) return rotation + float(turnSpeed * steps);
    // Rotation is never wrapped, so it can keep growing past 360; rotation 370 with an aim of 10
    // turns downward.
    if (t < r) return rotation - float(turnSpeed * steps);
    return rotation;
}

void THomingRocket::Step() {
    // Rotation 270 with Speed 6 moves x by 0 and y by -6.
    Cosine = float(CosDeg(Rotation) * Speed);
    Sine = float(SinDeg(Rotation) * Speed);
    x += Cosine;
    y += Sine;
}

void THomingRocket::Smoke() {
    // One puff every third call: SmokeDelay 2 skips the next two.
    if (SmokeDelay > 0) {
        SmokeDelay -= 1;
        return;
    }
    SmokeDelay = 2;
    int ox = 0, oy = 0;
    if (SmokeFromTail()) {
        // The puff sits 14 px opposite the nose: at Rotation 270 that is ox 0, oy 14.
        ox = TruncToInt(CosDeg(Rotation + 180.0) * kSmokeDistance);
        oy = TruncToInt(SinDeg(Rotation + 180.0) * kSmokeDistance);
    }
    SpawnSparks(this, 4, 0.9f, ox, oy);
}

void THomingRocket::UpdateFlame() {
    auto flame = PartnerAt(0);
    if (!flame || flame->Enabled == 0) return;
    // The flame is kept 12 px behind the rocket, flickering between alpha 0.2 and 0.8 at
    // OffsetAlpha's rate.
    flame->SetPosition(float(-CosDeg(Rotation) * kFlameDistance), float(-SinDeg(Rotation) * kFlameDistance), this);
    Flicker(*flame, OffsetAlpha, 0.2f, 0.8f);
}

int THomingRocket::Update() {
    auto self = SelfActor();  // Kill may drop the layer's reference
    if (Flags & kAnimated) Animation(0, 10, 1, 2);
    if ((Flags & kSmoking) && InView(RealX())) Smoke();
    // Fire clears kFiring and sets kStraight, so the block below runs in the same update and the
    // first straight step is immediate.
    if (Flags & kFiring) Fire();
    if (Flags & kStraight) {
        if (Marrowen > 0) {
            Marrowen -= 1;
            Step();
        } else {
            // The update that lights the flame and switches to homing moves the rocket no further.
            if (auto flame = PartnerAt(0)) flame->Enabled = 1;
            Flags &= ~kStraight;
            Flags |= kHoming;
        }
    }
    if (Flags & kHoming) {
        // The aim is taken from the position before the step, and the step uses the rotation from
        // before the turn.
        const double aim = Aim();
        Step();
        Rotation = Turn(Rotation, aim, TurnSpeed);
    }
    UpdateFlame();
    // 107 px above the playfield's bottom counts as ground; returning skips the lifetime count.
    if (mTPlayfield* view = View(); view && y >= float(view->Height - 107)) {
        Kill();
        return 0;
    }
    // TimeToLive 1000 gives about 1001 updates before Kill.
    if (TimeToLive > 0) {
        TimeToLive -= 1;
    } else {
        Kill();
    }
    return 0;
}

int THomingRocket::OnCollision(mTLayerSprite* other) {
    // Nothing happens without a contact or a ship.
    if (!other || !ShipView) return 0;
    const auto& shield = ShipView->Shield;
    const bool shieldOn = shield && shield->Enabled != 0;
    // While the shield is on, only contact with the shield counts here; the ship's body is passed
    // by.
    if (shieldOn && other == shield.get()) {
        shield->Stamina = 0;
        Stamina = 0;
    } else if (!shieldOn && ShipView->Enabled != 0 && other == ShipView.get()) {
        ShipView->Stamina = 0;
        Stamina = 0;
    }
    return 0;
}

int THomingRocket::Remove() {
    auto self = SelfActor();
    auto flame = PartnerAt(0);
    TEnemy::Remove();
    // An unlit flame is disabled, so the partner list passes it by: it would stay on the layer.
    if (Gone() && flame && !flame->Gone()) flame->Remove();
    return 0;
}

// ---- The container's rockets ---------------------------------------------------------------------

std::shared_ptr<TContainerRocket> TContainerRocket::Setup(int rotation, int speed, int turnSpeed,
                                                          const TQuellarSpritePtr& target, int stamina,
                                                          const std::string& collisionName) {
    // The rocket also goes on the engine's collision list, and it is hidden from the radar until
    // released.
    auto rocket = New<TContainerRocket>();
    rocket->AddFirst();
    if (CurrentEngine) CurrentEngine->Collisionlist.AddFirst(rocket);
    rocket->CollisionName = collisionName;
    rocket->SpriteImage = GameSpriteImage("rck");
    rocket->FramePointer = kRestFrame;
    rocket->OffsetAlpha = -0.05f;
    rocket->VisibleOnRadar = 0;
    // The initial rotation is the index 0 to 7; the container's UpdateRocketPositions overwrites
    // it at once.
    rocket->Rotation = float(rotation);
    rocket->Stamina = rocket->Points = stamina;
    rocket->Speed = speed;
    rocket->TurnSpeed = turnSpeed;
    rocket->Target = target;
    rocket->Countdown = 1;
    rocket->Enabled = 0;  // until its container stands
    rocket->MakeFlame();
    // Not one of the level's enemies, yet the level cannot end while it flies.
    if (CurrentEngine) CurrentEngine->SpriteCountdown += 1;
    return rocket;
}

// No sound here, because the container plays one whoosh for the whole release; the straight flight
// lasts 8 updates.
void TContainerRocket::Fire() {
    Marrowen = kStraightTime;
    Flags &= ~kFiring;
    Flags |= kStraight;
}

// ---- The rocket container ------------------------------------------------------------------------

const TEnemyOutro& TRocketContainer::Death() const { return kContainerOutro; }

std::vector<TContainerRocketPtr> TRocketContainer::Riders() {
    // Dead links are pruned on every call, so Rockets shrinks as riders are shot.
    std::erase_if(Rockets, [](const TLink<TContainerRocket>& link) { return !link; });
    std::vector<TContainerRocketPtr> riders;
    riders.reserve(Rockets.size());
    for (const auto& link : Rockets)
        if (auto rocket = link.Get()) riders.push_back(rocket);
    return riders;
}

int TRocketContainer::Update() {
    auto self = SelfActor();
    Arrive();
    AnimationLoop(2);
    // While warping in, the container neither moves nor places nor releases riders.
    if (ArrivalSize > 0) return 0;
    DriftAndBob(TargetY, TargetTimer, 80, 160);
    Move();
    UpdateRocketPositions();
    RocketsFireLogic();
    return 0;
}

int TRocketContainer::UpdateRocketPositions() {
    // Riders are placed from the old angle; Spin then advances 5 degrees and wraps, so 355 becomes
    // 0.
    int a = Spin;
    Spin += kSpinStep;
    if (Spin > 359) Spin -= 360;
    for (const auto& rocket : Riders()) {
        // A rider with any flight bit set is left where it is.
        if (rocket->Flags != 0) continue;
        // Riders are enabled only once the container has fully arrived.
        if (ArrivalSize == 0 && rocket->Enabled == 0) rocket->Enabled = 1;
        rocket->Rotation = float(a);
        // Each remaining rider takes the next 45-degree slot: a=0 puts it at (28, 0) and a=45 at
        // about (19.8, 19.8). After a rider is shot the rest close up, so the gap moves to the end
        // of the ring.
        rocket->SetPosition(float(CosDeg(a) * kRingRadius), float(SinDeg(a) * kRingRadius), this);
        a += kRingStep;
    }
    return 0;
}

int TRocketContainer::RocketsFireLogic() {
    // Releases happen only inside the window; outside it FireDelay is not counted down.
    if (!(x > kReleaseLeft && x < kReleaseRight && y < kReleaseBelow)) return 0;
    if (FireDelay > 0) {
        FireDelay -= 1;
        return 0;
    }
    const auto riders = Riders();
    // With no riders left, no sound is played and the check repeats on each update.
    if (riders.empty()) return 0;
    PlaySfx(WhooshSound, 1.5f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 1.0f, 300));
    for (const auto& rocket : riders) {
        // Disabled or already flying riders are skipped, yet the clear below still drops them.
        if (rocket->Enabled == 0 || rocket->Flags != 0) continue;
        rocket->Flags |= THomingRocket::kFiring | THomingRocket::kAnimated | THomingRocket::kSmoking;
        rocket->VisibleOnRadar = 1;
    }
    Rockets.clear();  // it carries nothing more and never fires again
    return 0;
}

int TRocketContainer::Remove() {
    auto self = SelfActor();
    // The snapshot is taken before clearing, so each rider still on board is removed once.
    const auto riders = Riders();
    Rockets.clear();
    for (const auto& rocket : riders) rocket->Remove();
    return TEnemy::Remove();
}

int TRocketContainer::Stargate() {
    SpawnEnemy(kRocketContainer);
    return 0;
}

// ---- Cube ----------------------------------------------------------------------------------------

TCube::TCube() : RotSpeed(RndInt(1, 3)) {}

const TEnemyOutro& TCube::Death() const { return kCubeOutro; }

int TCube::Update() {
    Arrive();
    Animation(0, 23, 1, 2);
    Move();
    Rotation += float(RotSpeed);
    // Keeps Rotation below 360 for small speeds: 359 + 2 becomes 1.
    if (Rotation > 359) Rotation -= 360;
    if (ArrivalSize > 0) return 0;
    // With no goal the cube picks a random point, x 0 to 6000 and y 150 to 500, and a time of 150
    // to 300 updates.
    if (Flags == 0) {
        TargetX = RndInt(0, 6000);
        TargetY = RndInt(150, 500);
        ChillTimer = RndInt(150, 300);
        Flags |= kChasing;
    }
    if (Flags & kChasing) {
        const int ownX = TruncToInt(RealX()), ownY = TruncToInt(RealY());
        // The limits are checked before adding, so speed can overshoot slightly: OffsetX 7.95
        // becomes 8.05. Horizontal speed stays near ±8 and vertical speed near ±1.
        if (TargetX > ownX && OffsetX < 8) OffsetX += 0.1f;
        if (TargetX < ownX && OffsetX > -8) OffsetX -= 0.1f;
        if (TargetY > ownY && OffsetY < 1) OffsetY += 0.01f;
        if (TargetY < ownY && OffsetY > -1) OffsetY -= 0.01f;
        // When the time runs out kChasing clears and Flags is 0, so the next update picks a new
        // goal while the old speed carries on.
        if (ChillTimer > 0)
            ChillTimer -= 1;
        else
            Flags &= ~kChasing;
    }
    return 0;
}

int TCube::Stargate() {
    SpawnEnemy(kCube);
    return 0;
}

// ---- Death star ----------------------------------------------------------------------------------

TDeathStar::TDeathStar() : AttackTimer(RndInt(125, 250)) {}

const TEnemyOutro& TDeathStar::Death() const { return kCubeOutro; }

int TDeathStar::Update() {
    Arrive();
    Animation(0, 15, 1, 2);
    if (ArrivalSize > 0) return 0;
    // One degree per update round its anchor.
    Cosine += 1;
    // Both orbit angles wrap at 360; the radii come from CosineRadius and SineRadius.
    if (Cosine > 359) Cosine -= 360;
    Sine += 1;
    if (Sine > 359) Sine -= 360;
    Move();
    // A dash of 18 has decayed to about 5.1 after 125 updates and below 1 after roughly 288, so a
    // new dash can start before the last has faded.
    OffsetX *= 0.99f;
    if (AttackTimer > 0) {
        AttackTimer -= 1;
    } else {
        AttackTimer = RndInt(125, 250);
        OffsetX = float(platform::Rnd(-18, 18));  // a dash that fades by 1% per update
    }
    return 0;
}

int TDeathStar::Stargate() {
    SpawnEnemy(kDeathStar);
    return 0;
}

// ---- Registration --------------------------------------------------------------------------------

void RegisterRockets() {
    RegisterEnemy(
        kRocketContainer,
        [] {
            auto container = New<TRocketContainer>();
            container->SpriteImage = GameSpriteImage("cnr");
            container->Stamina = 300;
            // FireDelay only counts down inside the release window, so the first release comes 100
            // to 200 updates after the container gets there.
            container->FireDelay = RndInt(100, 200);
            return TQuellarSpritePtr(container);
        },
        [](TQuellarSprite& enemy, int, int) {
            auto& container = static_cast<TRocketContainer&>(enemy);
            for (int i = 0; i < TRocketContainer::kRockets; ++i) {
                const int speed = RndInt(4, 8);
                const int turnSpeed = RndInt(4, 8);
                // Eight riders, each with its own speed and turn speed from 4 to 8, stamina 10 and
                // the ship as target.
                container.Rockets.emplace_back(TContainerRocket::Setup(i, speed, turnSpeed, ShipView, 10, "Attacker"));
            }
            // The riders are placed on the ring right away, before the container's first Update.
            container.UpdateRocketPositions();
        });
    RegisterEnemy(kCube, [] {
        auto cube = New<TCube>();
        cube->SpriteImage = GameSpriteImage("cub");
        cube->Stamina = 100;
        cube->FireDelay = RndInt(100, 300);
        cube->Rotation = float(platform::Rnd(0, 359));
        return TQuellarSpritePtr(cube);
    });
    RegisterEnemy(kDeathStar, [] {
        auto star = New<TDeathStar>();
        star->SpriteImage = GameSpriteImage("dts");
        star->Stamina = 50;
        // Random orbit radii of 25 to 75 px and random starting angles.
        star->CosineRadius = float(platform::Rnd(25, 75));
        star->SineRadius = float(platform::Rnd(25, 75));
        star->Cosine = float(platform::Rnd(0, 359));
        star->Sine = float(platform::Rnd(0, 359));
        return TQuellarSpritePtr(star);
    });
}
