// The tank, its gun, its bullet and its muzzle flash.
#include "game/enemies/tank.h"

#include "framework/scene/engine.h"
#include "framework/scene/particles.h"
#include "framework/settings.h"
#include "game/world/effects.h"
#include "game/world/globals.h"
#include "game/world/views.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>

// ---- Aiming --------------------------------------------------------------------------------------

int GunAimAngle(float x, float y, float shipX, float shipY) {
    // Example: gun (100, 200) and ship (100, 100) give atan2(100, 0) = 90; a ship exactly to the
    // gun's right gives 180; one to its left gives 0.
    int a = TruncToInt(ATan2Deg(double(y) - double(shipY), double(x) - double(shipX)));
    if (a > 359) a -= 360;
    if (a < 0) a += 360;
    // Angles are first wrapped into 0 .. 359, then the lower half is mirrored, so a ship below at
    // 270 folds to 90 and the gun aims the same as for a ship above.
    if (a > 179) a = 360 - a;
    return a;
}

std::optional<int> GunAimFrame(int angle) {
    if (angle < 0 || angle >= 180) return std::nullopt;
    // Integer division puts five degrees in each frame: angles 0 to 4 give frame 35, 90 gives 17,
    // 175 to 179 give 0.
    return std::clamp(35 - angle / 5, 0, 35);
}

// ---- Bullet --------------------------------------------------------------------------------------

std::shared_ptr<TTankBullit> TTankBullit::Setup(int angle, float x, float y, int speed) {
    auto bullet = New<TTankBullit>();
    bullet->AddLast();
    bullet->SetCollisionName("Attacker");
    bullet->SetPosition(x, y);
    bullet->SpriteImage = GameSpriteImage("las");
    bullet->Blend = platform::LightBlend;
    bullet->Alpha = 8.0f;
    bullet->VisibleOnRadar = 1;
    bullet->Stamina = 8;
    bullet->Points = 1;
    // Fire passes a speed of 14, so the bullet moves 14 px per update along its angle before the
    // shooter's velocity is added.
    bullet->OffsetX = float(CosDeg(angle) * speed);
    bullet->OffsetY = float(SinDeg(angle) * speed);
    bullet->Rotation = float(angle);
    bullet->ScaleX = bullet->ScaleY = 0.75f;
    return bullet;
}

std::shared_ptr<TTankBullit> TTankBullit::Fire(float x, float y, int angle, int frame, float offsetX, float offsetY) {
    // The flight angle comes from the frame, not the exact aim, so shots go in 4-degree steps:
    // frame 0 flies at 340 degrees, frame 35 at 200, frame 17 at 272.
    auto bullet = Setup(GunBulletAngle(frame), x, y, 14);
    // The bullet inherits the shooter's velocity, so a moving tank's shots carry its speed.
    bullet->OffsetX += offsetX;
    bullet->OffsetY += offsetY;
    bullet->y += 5;
    // The folded angle points from the ship toward the gun; adding 179 turns it back toward the
    // ship, which is where the muzzle lies.
    bullet->x += float(CosDeg(angle + 179) * 36);
    bullet->y += float(SinDeg(angle + 179) * 36);
    bullet->PreviousX = bullet->x;
    bullet->PreviousY = bullet->y;
    return bullet;
}

int TTankBullit::Update() {
    Move();
    FadeAway(kFade);
    return 0;
}

int TTankBullit::Outro() {
    TExplosion::Setup(this, 1, 1.0f, nullptr);
    PlaySfx(Explosion1Sound, 1.2f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 0.4f, 200));
    return 0;
}

// ---- Muzzle flash --------------------------------------------------------------------------------

const std::array<std::array<int, 2>, 36> TTankSpark::kMuzzle = {{
    {44, 2},    {43, 0},    {41, -3},   {39, -6},   {36, -8},   {33, -10},   //
    {30, -12},  {27, -13},  {24, -14},  {21, -15},  {18, -16},  {15, -17},   //
    {13, -18},  {10, -19},  {7, -20},   {5, -21},   {2, -22},   {0, -23},    //
    {-3, -21},  {-5, -20},  {-8, -18},  {-10, -17}, {-13, -17}, {-15, -16},  //
    {-18, -15}, {-20, -14}, {-23, -13}, {-26, -12}, {-29, -11}, {-32, -10},  //
    {-35, -8},  {-38, -6},  {-41, -3},  {-43, 0},   {-44, 2},   {-45, 5},
}};

std::shared_ptr<TTankSpark> TTankSpark::Spark(TQuellarSprite* gun) {
    // Without a gun no flash is made and null is returned.
    if (!gun) return nullptr;
    auto spark = New<TTankSpark>();
    spark->AddLast();
    spark->SpriteImage = GameSpriteImage("spa");
    spark->Blend = platform::LightBlend;
    // One partner slot holds the gun; Update reads it back with PartnerAt(0) to follow the gun's
    // frame.
    spark->SetPartner(1);
    spark->Partner[0] = gun->SelfActor();
    spark->Alpha = 0.75f;
    spark->Update();
    return spark;
}

int TTankSpark::Update() {
    // A gun that left the game leaves its flash where it was, fading.
    if (auto gun = PartnerAt(0)) {
        int dx = 0, dy = 0;
        // A frame outside the 36-entry table puts the flash on the gun's own position.
        if (gun->FramePointer >= 0 && gun->FramePointer < int(kMuzzle.size())) {
            dx = kMuzzle[std::size_t(gun->FramePointer)][0];
            dy = kMuzzle[std::size_t(gun->FramePointer)][1];
        }
        x = PreviousX = gun->x + float(dx);
        y = PreviousY = gun->y + float(dy);
    }
    FadeAway(AlphaOffset);
    return 0;
}

// ---- Gun ---------------------------------------------------------------------------------------

int TTankGun::Remove() {
    // With a nonzero Tattoo the gun goes alone, without touching its link or its tank.
    if (Tattoo != 0) return TQuellarSprite::Remove();
    auto self = SelfActor();  // the layer's entry may be the last owner
    auto tank = Tank.Get();
    // The link is cleared before the gun's own removal, and the tank is only dealt with after it.
    Tank.Reset();
    const int result = TQuellarSprite::Remove();
    // A tank that is already disabled, not colliding or not destructible by partners stays as it
    // is; otherwise it plays its Outro if allowed, then is removed.
    if (tank && tank->Enabled != 0 && tank->CollisionEnabled != 0 && tank->AllowDestructionByPartners != 0) {
        if (tank->AllowOutroByPartners != 0) tank->Outro();
        tank->Remove();
    }
    return result;
}

// ---- Tank ----------------------------------------------------------------------------------------

TTank::TTank()
    : Inaccuracy(RndInt(-400, 400)), Acceleration(float(platform::Rnd(0.1, 0.2))), Speed(float(platform::Rnd(4, 6))) {}

const TEnemyOutro& TTank::Death() const {
    static constexpr TEnemyOutro kDeath{TDebris::kExplosion2, 0, 8, TRing::kRing8, &Explosion1Sound, 1.0f};
    return kDeath;
}

std::shared_ptr<TTankGun> TTank::MountGun() {
    auto gun = New<TTankGun>();
    // The gun joins the tank's own layer rather than the current one.
    gun->AddLast(Layer.lock().get());
    gun->SetCollisionName("Attacker");
    gun->SetPosition(x, y);
    gun->SpriteImage = GameSpriteImage("top");
    gun->VisibleOnRadar = 1;
    gun->Stamina = 100;
    gun->Points = 1;
    // It warps in with the tank.
    gun->ArrivalSize = ArrivalSize;
    gun->ScaleX = ScaleX;
    gun->ScaleY = ScaleY;
    gun->Enabled = Enabled;
    gun->AllowDestructionByPartners = 1;
    // The gun is the pair's counted sprite.
    gun->Countdown = Countdown;
    // Moving the countdown leaves the tank with 0, so only the gun counts toward the level.
    Countdown = 0;
    // The tank lists the gun as a partner, while the gun holds the tank only through its link.
    Partnerlist.AddLast(gun);
    gun->Tank = SelfActor();
    TankPartner[0] = TQuellarSpritePtr(gun);
    return gun;
}

int TTank::Update() {
    auto gun = Gun();
    Arrive();
    if (gun) gun->Arrive();
    // Without a ship only the warp-in runs; the tank neither drives nor aims.
    if (!ShipView) return 0;
    TShipView& ship = *ShipView;

    // Toward the ship, give or take its own inaccuracy; the wheels turn the way it drives.
    if (x < ship.x + float(Inaccuracy)) {
        Animation(0, 23, -1, 1);
        // Example: with Acceleration 0.15 and Speed 5, a tank at rest needs about 34 updates to
        // reach full speed.
        if (OffsetX < Speed) OffsetX += Acceleration;
    } else {
        Animation(0, 23, 1, 1);
        if (OffsetX > -Speed) OffsetX -= Acceleration;
    }
    // Dust rises only while the tank moves slower than 4 px per update; a tank standing exactly
    // still raises none.
    if ((OffsetX > 0 && OffsetX < kDustSpeed) || (OffsetX < 0 && OffsetX > -kDustSpeed)) {
        Smoke(TruncToInt(x - 20), TruncToInt(y + 46));
        Smoke(TruncToInt(x + 20), TruncToInt(y + 46));
    }
    Move();
    // The gun is placed after Move, so it rides the tank's new position in the same update.
    if (gun) gun->SetPosition(0, 0, this);

    const int a = GunAimAngle(x, y, ship.x, ship.y);
    const std::optional<int> frame = GunAimFrame(a);
    // At a folded angle of 180 there is no frame, so the gun keeps its last frame and FireDelay
    // does not count down.
    if (!frame) return 0;
    if (gun) gun->FramePointer = *frame;
    // While warping in or with the ship out of range the gun still turns, but FireDelay holds its
    // value.
    if (ArrivalSize > 0 || !ShipWithin(kFireRange)) return 0;
    if (FireDelay != 0) {
        FireDelay -= 1;
        return 0;
    }
    // The next shot waits 5 to 39 updates.
    FireDelay = RndInt(5, 40);
    TTankBullit::Fire(x, y, a, *frame, OffsetX, OffsetY);
    if (gun) TTankSpark::Spark(gun.get());
    PlayAt(ShootSound, 0.25f, 0.75f);
    return 0;
}

int TTank::Smoke(int atX, int atY) {
    auto dust = NewSmokePuff(180, 359);  // upward
    if (!dust) return 0;
    TakeSway(*dust, *this);
    dust->SetPosition(float(atX), float(atY));
    dust->Enabled = RndInt(1, 15);
    return 0;
}

int TTank::Stargate() {
    SpawnEnemy(kTank);
    return 0;
}

void RegisterTank() {
    RegisterEnemy(
        kTank,
        [] {
            auto tank = New<TTank>();
            tank->SpriteImage = GameSpriteImage("tnk");
            tank->Stamina = 100;
            tank->AllowDestructionByPartners = 1;
            tank->AllowOutroByPartners = 1;
            return TQuellarSpritePtr(tank);
        },
        [](TQuellarSprite& enemy, int, int) { static_cast<TTank&>(enemy).MountGun(); });
}
