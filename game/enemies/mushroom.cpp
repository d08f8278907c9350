// The flying mushroom with its rockets, and the hoops with its pieces.
#include "game/enemies/mushroom.h"

#include "framework/scene/engine.h"
#include "framework/scene/particles.h"
#include "framework/settings.h"
#include "game/world/effects.h"
#include "game/world/globals.h"
#include "game/world/views.h"
#include "platform/clock.h"
#include "platform/graphics.h"

// Wraps by one turn only, so the input must lie from -360 up to 720 to come back within 0..360:
// 350 plus a step of 14 gives 364, then 4; 359.5 loses 360 to -0.5 and gains it back, so it stays
// 359.5.
float KeepAngle(float degrees) {
    if (degrees > 359) degrees -= 360;
    if (degrees < 0) degrees += 360;
    return degrees;
}

namespace {

// The values every enemy made by another's death shares: counted toward the level from its
// birth, shown on the radar, hit as an attacker, already at full size.
void BornOfADeath(TQuellarSprite& sprite) {
    sprite.AddLast();
    sprite.SetCollisionName("Attacker");
    sprite.Points = 1;
    sprite.VisibleOnRadar = 1;
    sprite.ArrivalSize = 0;
    // The sprite's own Countdown flag and the engine's SpriteCountdown are raised together;
    // without an engine only the flag is set.
    sprite.Countdown = 1;
    if (CurrentEngine) CurrentEngine->SpriteCountdown += 1;
}

}  // namespace

// ---- Flying mushroom -----------------------------------------------------------------------------

int TFlyingMushroom::Update() {
    Arrive();
    Animation(0, 19, 1, 2);
    Move();
    // Called with no ArrivalSize check, so the mushroom shoots while it still grows in; with no
    // ship the call gets a null pointer.
    Photon(ShipView.get(), 100, 500, 5);
    Rotation += RotationOffset;
    // Rotation swings past ±kRockLimit by at most one step before the rocking reverses.
    if (Rotation > kRockLimit || Rotation < -kRockLimit) RotationOffset = -RotationOffset;
    // The rocking adds little to the drift: with Direction 2 and Rotation 5 degrees, sin is about
    // 0.087, so OffsetX is about 2.35.
    OffsetX = Direction + float(4 * SinDeg(Rotation));
    return 0;
}

int TFlyingMushroom::Outro() {
    // A mushroom already dead leaves no rockets and skips the common outro.
    if (Dead()) return 0;
    // Each rocket takes the next spawn direction sign as it is made, so the order of these calls
    // sets which way each one drifts.
    TFlyingMushroomRocket::Setup(this, 0, 6);
    TFlyingMushroomRocket::Setup(this, -24, 14);
    TFlyingMushroomRocket::Setup(this, 24, 10);
    return TEnemy::Outro();
}

int TFlyingMushroom::Stargate() {
    SpawnEnemy(kFlyingMushroom);
    return 0;
}

// ---- Its rockets ---------------------------------------------------------------------------------

std::shared_ptr<TFlyingMushroomRocket> TFlyingMushroomRocket::Setup(mTLayerSprite* owner, int offsetX, int speed) {
    if (!owner) return nullptr;
    auto rocket = New<TFlyingMushroomRocket>();
    BornOfADeath(*rocket);
    rocket->SetPosition(float(offsetX), 0, owner);
    rocket->SpriteImage = GameSpriteImage("mro");
    rocket->Stamina = 100;
    rocket->OffsetAlpha = -0.02f;
    rocket->Radius = RndInt(60, 90);
    rocket->Speed = speed;
    // The starting phase is chosen from the sign before Direction takes it below, so the nose and
    // the circle start on the side the rocket will drift toward.
    if (SpawnDirectionSign < 0) {
        rocket->Rotation = -90;
        rocket->Cosine = rocket->Sine = 180;
    } else {
        rocket->Rotation = 90;
        rocket->Cosine = rocket->Sine = 0;
    }
    rocket->Direction = TakeSpawnDirectionSign();

    // This glow is the flame that Flame() later looks up and Update places and flickers.
    AttachGlow(*rocket, NewGlow(0.2f, 128, 128, 255));
    return rocket;
}

int TFlyingMushroomRocket::Update() {
    Animation(0, LastFrame(), 1, 2);
    // Both radii grow by one pixel per update until SineRadius reaches Radius, so a rocket with
    // Radius 75 needs 75 updates to reach its full circle.
    if (SineRadius < float(Radius)) {
        CosineRadius += 1;
        SineRadius += 1;
    }
    // Around its circle, nose along the path.
    Cosine = KeepAngle(Cosine + float(Speed));
    Sine = KeepAngle(Sine + float(Speed));
    Rotation = KeepAngle(Rotation + float(Speed));
    // The centre drifts at a quarter of the circling speed: speed 14 with Direction -1 moves it
    // 3.5 px left per update.
    x += float(Speed * Direction) * 0.25f;
    if (ShipWithin(640)) Smoke();
    if (auto flame = Flame()) {
        // The flame sits 10 px behind the nose, opposite the Rotation the rocket faces.
        flame->SetPosition(float(-CosDeg(Rotation) * 10), float(-SinDeg(Rotation) * 10), this);
        Flicker(*flame, OffsetAlpha, kFlameLow, kFlameHigh);
    }
    return 0;
}

int TFlyingMushroomRocket::Smoke() {
    for (int i = 0; i < 6; ++i) {
        auto puff = NewSmokePuff(0, 359);
        // A null puff is skipped; the loop still runs all six times.
        if (!puff) continue;
        puff->SetPosition(0, 0, this);
        puff->x -= float(CosDeg(Rotation) * 12);
        puff->y -= float(SinDeg(Rotation) * 12);
        puff->PreviousX = puff->x;
        puff->PreviousY = puff->y;
        puff->OffsetX += OffsetX;  // it drifts along with the rocket
    }
    return 0;
}

// ---- Hoops ---------------------------------------------------------------------------------------

int THoops::Update() {
    Arrive();
    Animation(0, LastFrame(), 1, 2);
    Move();
    Rotation = KeepAngle(Rotation + RotationOffset);
    return 0;
}

int THoops::Outro() {
    if (Dead()) return 0;
    // The visible position is truncated once, so all three pieces start at the same pixel.
    const int px = TruncToInt(RealX()), py = TruncToInt(RealY());
    for (int i = 0; i < 3; ++i) THoop::Setup(px, py);
    // The sign is flipped only after the pieces are made, because THoop::Setup reads it without
    // taking it and all three must share it.
    SpawnDirectionSign = -SpawnDirectionSign;  // the next hoops' pieces drift the other way
    return TEnemy::Outro();
}

int THoops::Stargate() {
    SpawnEnemy(kHoops);
    return 0;
}

// ---- Its pieces ----------------------------------------------------------------------------------

THoop::THoop() : FRate(RndInt(0, 2)) {}

std::shared_ptr<THoop> THoop::Setup(int px, int py) {
    auto piece = New<THoop>();
    BornOfADeath(*piece);
    piece->SetPosition(float(px), float(py));
    // Drift of 4 px per update and spin of one degree per update, both taking their way from the
    // same sign.
    piece->OffsetX = float(4 * SpawnDirectionSign);
    piece->RotationOffset = float(SpawnDirectionSign);
    piece->CosineRadius = float(platform::Rnd(40, 80));
    piece->SineRadius = float(platform::Rnd(10, 60));
    piece->OffsetCosine = float(platform::Rnd(1, 4));
    piece->OffsetSine = float(platform::Rnd(1, 4));
    piece->Cosine = float(platform::Rnd(0, 359));
    piece->Sine = float(platform::Rnd(0, 359));
    piece->SpriteImage = GameSpriteImage("hop");
    // A random start frame keeps the three pieces from animating in step.
    piece->FramePointer = RndInt(0, piece->LastFrame());
    piece->Stamina = 90;
    return piece;
}

int THoop::Update() {
    // A piece spinning the negative way plays its animation backward.
    Animation(0, LastFrame(), RotationOffset > 0 ? 1 : -1, FRate);
    Move();
    Rotation = KeepAngle(Rotation + RotationOffset);
    return 0;
}

// ---- Registration --------------------------------------------------------------------------------

void RegisterMushrooms() {
    RegisterEnemy(
        kFlyingMushroom,
        [] {
            auto mushroom = New<TFlyingMushroom>();
            mushroom->SpriteImage = GameSpriteImage("mus");
            mushroom->Stamina = 50;
            mushroom->FireDelay = RndInt(50, 150);
            return TQuellarSpritePtr(mushroom);
        },
        [](TQuellarSprite& enemy, int, int) {
            auto& mushroom = static_cast<TFlyingMushroom&>(enemy);
            const int s = RndInt(1, 2);
            // The speed factor s scales both the rocking and the drift: with s 2 the rocking is
            // 0.1 to 0.2 degrees per update and Direction is ±2.
            mushroom.RotationOffset = float(platform::Rnd(0.05, 0.1)) * float(s);
            mushroom.Direction = float(s * TakeSpawnDirectionSign());
        });
    RegisterEnemy(
        kHoops,
        [] {
            auto hoops = New<THoops>();
            hoops->SpriteImage = GameSpriteImage("hoo");
            hoops->Stamina = 90;
            hoops->FireDelay = RndInt(50, 150);
            return TQuellarSpritePtr(hoops);
        },
        [](TQuellarSprite& enemy, int, int) {
            auto& hoops = static_cast<THoops&>(enemy);
            // The sign is taken once so the spin and the drift share it.
            const int sign = TakeSpawnDirectionSign();
            hoops.RotationOffset = float(sign);
            hoops.OffsetX = float(4 * sign);
        });
}
