// The ball and its zap.
#include "game/enemies/ball.h"

#include "framework/scene/particles.h"
#include "game/world/globals.h"
#include "game/world/views.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>

TBall::TBall() : MaxSpeed(RndInt(8, 16)) {}

void TBall::SetupLaser() {
    // Any earlier beam is dropped first, so a second call leaves no line or flash behind in the
    // layer. Both parts go into the ball's layer hidden, with zero alpha and disabled, until a zap
    // shows them.
    DropLaser();
    mTLayer* layer = Layer.lock().get();
    Laser = New<mTLayerLine>();
    Laser->AddLast(layer);
    Laser->Blend = platform::LightBlend;
    Laser->Alpha = 0;
    Laser->SpriteImage = GameSpriteImage("pla");
    Laser->Enabled = 0;
    LaserFlash = New<mTLayerSprite>();
    LaserFlash->AddLast(layer);
    LaserFlash->SpriteImage = ParticleImage;
    LaserFlash->Blend = platform::LightBlend;
    LaserFlash->Alpha = 0;
    LaserFlash->Green = 80;
    LaserFlash->ScaleX = LaserFlash->ScaleY = 0.15f;
    LaserFlash->Enabled = 0;
}

void TBall::DropLaser() {
    if (LaserFlash) LaserFlash->Remove();
    if (Laser) Laser->Remove();
    LaserFlash.reset();
    Laser.reset();
    // Resetting LaserMode along with the links means a later LaserBeamUpdate neither continues the
    // old beam nor, with the links empty, does anything.
    LaserMode = 0;
}

int TBall::Remove() {
    auto self = SelfActor();  // the layer's entry may be the last owner
    DropLaser();
    return TEnemy::Remove();
}

int TBall::Outro() {
    // An already dead ball is left alone. Otherwise the beam is removed before the base outro
    // runs.
    if (Dead()) return 0;
    DropLaser();
    return TEnemy::Outro();
}

int TBall::Update() {
    Arrive();
    AnimationLoop(2);
    if (ArrivalSize > 0) return 0;
    Move();
    if (!ShipView) return 0;
    const TShipView& ship = *ShipView;

    // Jerky: it steers for points scattered up to 400 px around the ship, drawn afresh each time.
    const double px = double(ship.x) + platform::Rnd(-400, 400);
    const double py = double(ship.y) + platform::Rnd(-400, 400);
    const double p = ATan2Deg(py - double(y), px - double(x));
    const double qx = double(ship.x) + platform::Rnd(-400, 400);
    const double qy = double(ship.y) + platform::Rnd(-400, 400);
    const double q = ATan2Deg(qy - double(y), qx - double(x));
    // Two separate points steer the two axes: X follows the angle to one and Y the angle to the
    // other. Each axis gains at most 1 per update.
    OffsetX += float(CosDeg(p));
    OffsetY += float(SinDeg(q));

    const float r = float(platform::Rnd(10, 12));
    // Horizontal speed is capped at a random 10 to 12 on each update and vertical speed at 2, and
    // both then lose 1 percent: an OffsetY of 2 becomes 1.98.
    OffsetX = std::clamp(OffsetX, -r, r) * 0.99f;
    OffsetY = std::clamp(OffsetY, -2.0f, 2.0f) * 0.99f;
    // Braked near the top and above the ground.
    const float height = RealY();
    // With a playfield 768 high, the lower brake starts below 601.
    if (height < 40 || (PlayfieldView && height > float(PlayfieldView->Height - 167))) OffsetY *= 0.9f;

    LaserBeamUpdate();
    return 0;
}

bool TBall::ShipInReach() const {
    if (!ShipView) return false;
    TShipView& ship = *ShipView;
    // A ship that is still arriving, in turbo, or whose Enabled is not 1 cannot be zapped.
    if (ship.Enabled != 1 || ship.ArrivalSize != 0 || ship.TurboEnabled != 0) return false;
    auto* self = const_cast<TBall*>(this);
    const float sx = ship.RealX(), sy = ship.RealY(), bx = self->RealX(), by = self->RealY();
    // The box is strict on every side, so a ship exactly kZapRangeX away is out of reach.
    return sx > bx - kZapRangeX && sx < bx + kZapRangeX && sy > by - kZapRangeY && sy < by + kZapRangeY;
}

int TBall::LaserBeamUpdate() {
    if (!Laser || !LaserFlash) return 0;
    // A zap starts only from mode 0, and the damage is dealt once, at its start. The beam then
    // fades in and out, and only after it has dropped below 0 can the next zap begin.
    if (LaserMode == 0 && ShipInReach()) {
        // The fade rate is made positive again, because the last beam ended with it negative.
        LaserBeamOffsetAlpha = std::fabs(LaserBeamOffsetAlpha);
        Laser->Alpha = LaserFlash->Alpha = 0;
        Laser->Enabled = LaserFlash->Enabled = 1;
        PlaySfx(ShootSound, 0.95f, 0, 0, 0.4f);
        // The hit lands at once, on the shield while it is up.
        TShipView& ship = *ShipView;
        mTLayerSprite* target = ship.Shield && ship.Shield->Enabled != 0
                                    ? static_cast<mTLayerSprite*>(ship.Shield.get())
                                    : static_cast<mTLayerSprite*>(&ship);
        auto laser = Laser;  // the hit may end the ball's world; keep the beam for the call
        target->FakeCollision(laser.get(), kZapDamage);
        // If the hit led to DropLaser, through Remove or Outro, Laser is empty and no beam is
        // started.
        if (!Laser) return 0;
        LaserMode = 1;
    }
    if (LaserMode != 1) return 0;
    // Having no ship counts as turbo, which ends the beam at once.
    const bool turbo = !ShipView || ShipView->TurboEnabled != 0;
    if (ShipView) {
        // The beam runs from the ball to the ship, and the flash sits on the ship even when the
        // shield took the hit.
        LaserFlash->SetPosition(0, 0, ShipView.get());
        Laser->SetPosition(0, 0, this);
        Laser->SetPosition1(0, 0, ShipView.get());
    }
    Laser->Alpha += LaserBeamOffsetAlpha;
    LaserFlash->Alpha += LaserBeamOffsetAlpha;
    // Reaching alpha 1 turns the rate negative, so the beam fades back out. Once it is below 0 it
    // is hidden, and mode 0 allows a new zap.
    if (Laser->Alpha >= 1) LaserBeamOffsetAlpha = -std::fabs(LaserBeamOffsetAlpha);
    if (Laser->Alpha < 0 || turbo) {
        Laser->Enabled = LaserFlash->Enabled = 0;
        LaserMode = 0;
    }
    return 0;
}

int TBall::Stargate() {
    SpawnEnemy(kBall);
    return 0;
}

void RegisterBall() {
    RegisterEnemy(
        kBall,
        [] {
            auto ball = New<TBall>();
            ball->SpriteImage = GameSpriteImage("bal");
            ball->Stamina = 150;
            ball->FireDelay = RndInt(100, 300);
            return TQuellarSpritePtr(ball);
        },
        [](TQuellarSprite& enemy, int, int) {
            // The beam's line and flash are made here, in the ball's layer. Before this,
            // LaserBeamUpdate returns at once.
            static_cast<TBall&>(enemy).SetupLaser();
            PlaySfx(Warning2Sound, 1.0f, 0, 0, 0.25f);
        });
}
