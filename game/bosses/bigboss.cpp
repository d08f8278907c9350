// The big boss, its ring of cannons, their bullets, muzzle flashes and shrapnel.
#include "game/bosses/bigboss.h"

#include "framework/media/image_loaders.h"
#include "framework/media/sound.h"
#include "framework/scene/engine.h"
#include "framework/scene/particles.h"
#include "game/world/effects.h"
#include "game/world/globals.h"
#include "game/world/views.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <vector>

// ---- Images, music and aim -----------------------------------------------------------------------

mTSpriteImagePtr LoadBossImage(const char* shortName, const char* path) {
    // An image already registered under shortName is reused. Otherwise the file is loaded, named
    // and registered in SpriteImageNames, so later lookups by name, such as GameSpriteImage in
    // AddCannon, find it.
    if (auto image = GameSpriteImage(shortName)) return image;
    auto image = LoadSpriteImageFile(SpawnedSequence(path));
    image->Name = shortName;
    SpriteImageNames[shortName] = image;
    return image;
}

// Only the name's entry is removed, so the next LoadBossImage of that name loads the file again.
void ReleaseBossImage(const char* shortName) { SpriteImageNames.erase(shortName); }

void StartBossMusic() {
    // Sequencer 0 is paused so that StopBossMusic can resume it; the boss's music plays on
    // sequencer 1.
    if (MusicSequencers[0]) MusicSequencers[0]->Pause();
    // The warning once, then the theme.
    if (MusicSequencers[1]) MusicSequencers[1]->Play(0, 1);
}

void StopBossMusic() {
    if (MusicSequencers[0]) MusicSequencers[0]->Resume();
    if (MusicSequencers[1]) MusicSequencers[1]->Pause();
}

int AngleToShip(mTLayerSprite& sprite) {
    // With no ship the answer is 0. ATan2Deg gives -180 to 180, and negatives are shifted by 360
    // into 0-359, so -90 becomes 270 and a truncated -179.4 becomes 181.
    if (!ShipView) return 0;
    int a = TruncToInt(ATan2Deg(double(ShipView->RealY()) - double(sprite.RealY()),
                                double(ShipView->RealX()) - double(sprite.RealX())));
    if (a < 0) a += 360;
    return a;
}

// ---- The cannon ----------------------------------------------------------------------------------

int TBigBoss1Cannon::Update() {
    Arrive();
    // Arrive runs on every update, but while ArrivalSize is above 0 the cannon neither counts down
    // nor fires.
    if (ArrivalSize > 0) return 0;
    if (!ShipView || ShipView->Enabled == 0 || !ShipWithin(kRange)) return 0;
    // FireDelay drops by one per update, and then a random delay of 16 to 40 updates is drawn.
    // With FireEnabled at 0 the delay is still redrawn, but no bullet or spark is made.
    if (FireDelay > 0) {
        FireDelay -= 1;
        return 0;
    }
    FireDelay = RndInt(16, 40);
    if (FireEnabled != 0) {
        TBigBoss1Bullit::Setup(this);
        TBigBossSpark::Setup(this);
    }
    return 0;
}

// ---- The ring ------------------------------------------------------------------------------------

std::shared_ptr<TBigBoss1Cannon> TRingBoss::AddCannon(float x, float y, int angle, float radius) {
    auto cannon = New<TBigBoss1Cannon>();
    cannon->AddLast();
    cannon->SetCollisionName("Attacker");
    cannon->SetPosition(x, y);
    // The angle serves three roles: the ring position (Sine and Cosine), the frame shown
    // (FramePointer) and Distance. Distance is the cannon's fixed offset around the ring, which
    // TurnRing adds to the aim angle.
    cannon->Sine = cannon->Cosine = float(angle);
    cannon->SineRadius = cannon->CosineRadius = radius;
    cannon->SpriteImage = GameSpriteImage(kBossGunImage);
    cannon->FramePointer = angle;
    cannon->VisibleOnRadar = 1;
    cannon->Stamina = 300;
    cannon->Points = 1;
    cannon->Master = SelfActor();
    cannon->ArrivalSize = 1.0f;
    cannon->ScaleX = cannon->ScaleY = 0;
    cannon->Distance = float(angle);
    Partnerlist.AddLast(cannon);
    return cannon;
}

void TRingBoss::Arm(int cannons) {
    // Invincible and Trigger start equal, so TurnRing sees no change. When Invincible later
    // differs, TurnRing copies it into Trigger and restarts tracking.
    Invincible = byte(cannons);
    Trigger = cannons;
}

int TRingBoss::IfLockedOn() {
    const int a = AngleToShip(*this);
    // A lock needs an enabled cannon whose frame angle equals the angle to the ship exactly, in
    // whole degrees.
    for (const auto& member : Partnerlist) {
        auto* cannon = dynamic_cast<TBigBoss1Cannon*>(member.get());
        if (cannon && cannon->Enabled != 0 && cannon->FramePointer == a) return 1;
    }
    return 0;
}

void TRingBoss::TurnRing(float radius) {
    const int a = AngleToShip(*this);
    const float cx = RealX(), cy = RealY();
    // Fallen cannons stay in the list and keep their places on the ring.
    for (const auto& member : Partnerlist) {
        auto* cannon = dynamic_cast<TBigBoss1Cannon*>(member.get());
        if (!cannon) continue;
        // Each cannon is centred on the ring, and its radius scales with the ring's ScaleX, so a
        // ring at scale 0 places all its cannons at its centre.
        cannon->x = cx;
        cannon->y = cy;
        cannon->SineRadius = cannon->CosineRadius = radius * ScaleX;
        // Distance stays within 0-359, so one subtraction is enough: an aim of 350 with Distance
        // 45 gives 395, then 35.
        int b = TruncToInt(double(a) + double(cannon->Distance));
        if (b > 359) b -= 360;
        cannon->Sine = cannon->Cosine = float(b);
        cannon->FramePointer = b;
    }
    // The lock is tested once for the whole ring, and the ring turns as one.
    if (Tracking != 0) {
        if (IfLockedOn() == 0) {
            // Without a lock, every Distance drops by one degree, so the whole ring moves one
            // degree from the next call. Once a lock sets Tracking to 0, the ring stays put until
            // Invincible changes, even if the ship moves away.
            for (const auto& member : Partnerlist)
                if (auto* cannon = dynamic_cast<TBigBoss1Cannon*>(member.get())) {
                    cannon->Distance -= 1;
                    if (cannon->Distance < 0) cannon->Distance += 360;
                }
        } else {
            Tracking = 0;
        }
    }
    if (Invincible != Trigger) {
        Trigger = Invincible;
        Tracking = 1;
    }
}

int TRingBoss::Remove() {
    // The images and music are released only when Tattoo is 0 and Gone() is false; the base Remove
    // runs in every case.
    if (Tattoo == 0 && !Gone()) {
        ReleaseBossImage(BodyImage());
        ReleaseBossImage(kBossGunImage);
        StopBossMusic();
    }
    return TEnemy::Remove();
}

// ---- The big boss --------------------------------------------------------------------------------

namespace {

// The big bosses that came, for the spawner's count of those alive.
std::vector<TActorLink> BigBosses;

int BigBossesAlive() {
    // Links that no longer test true are dropped first, so the count covers only bosses still
    // alive.
    std::erase_if(BigBosses, [](const TActorLink& link) { return !link; });
    return int(BigBosses.size());
}

TQuellarSpritePtr MakeBigBoss() {
    auto boss = New<TBigBoss1>();
    boss->SpriteImage = LoadBossImage(kBigBoss1BodyImage, kBigBoss1BodyFile);
    // The gun image is registered here, before ArmBigBoss runs, because AddCannon looks it up by
    // name.
    LoadBossImage(kBossGunImage, kBossGunFile);
    boss->Stamina = 300;
    return boss;
}

void ArmBigBoss(TQuellarSprite& body, int x, int y) {
    // The body must be a TBigBoss1, since the cast is static.
    auto& boss = static_cast<TBigBoss1&>(body);
    boss.Arm(TBigBoss1::kCannons);
    // The cannons start 45 degrees apart around the spawn point, all at the ring's radius.
    for (int i = 0; i < TBigBoss1::kCannons; ++i) boss.AddCannon(float(x), float(y), i * 45, TBigBoss1::kRadius);
    StartBossMusic();
}

}  // namespace

std::shared_ptr<TBigBoss1> TBigBoss1::Spawn() {
    auto boss = std::static_pointer_cast<TBigBoss1>(MakeBigBoss());
    boss->AddLast();
    boss->SetCollisionName("Attacker");
    boss->SetPosition(float(kX), float(kY));
    boss->VisibleOnRadar = 1;
    boss->Points = 1;
    boss->Countdown = 1;
    boss->ArrivalSize = 1.0f;
    boss->ScaleX = boss->ScaleY = 0;
    // ArmBigBoss adds the cannons and starts the music, and then the boss is recorded for
    // BigBossesAlive.
    ArmBigBoss(*boss, kX, kY);
    BigBosses.push_back(TActorLink(boss));
    return boss;
}

int TBigBoss1::Timing() {
    if (!LevelParameters || !CurrentEngine) return 0;
    TLevelParameter& level = *LevelParameters;
    if (level.BigBoss1Last != 0) {
        // Only the boss is left to come: the count waited for is the bosses still to come plus
        // those alive, so it stays reachable whatever went before.
        if (ReadyForNextPhase(level.BigBoss1Max + BigBossesAlive()) == 0) return 0;
        // Once that count is reached, the delay is zeroed so the next boss comes on this call.
        level.BigBoss1DelayCounter = 0;
    }
    if (level.BigBoss1Max <= 0) return 0;
    // Otherwise a boss spawns each time the delay reaches 0, and a new delay is drawn between the
    // level's minimum and maximum, until BigBoss1Max reaches 0.
    if (level.BigBoss1DelayCounter != 0) {
        level.BigBoss1DelayCounter -= 1;
        return 0;
    }
    level.BigBoss1Max -= 1;
    Spawn();
    level.BigBoss1DelayCounter = RndInt(level.BigBoss1MinimumDelay, level.BigBoss1MaximumDelay);
    return 0;
}

int TBigBoss1::Update() {
    Arrive();
    // The body stays still while it arrives. After that it plays frames 0 to 29, and OffsetX steps
    // by 0.1 per update toward the ship's side within ±3, or toward +3 when there is no active
    // ship.
    if (ArrivalSize == 0) {
        Animation(0, 29, 1, 1);
        const float own = RealX();
        if (ShipView && ShipView->Enabled != 0) {
            const float ship = ShipView->RealX();
            if (ship > own && OffsetX < 3) OffsetX += 0.1f;
            if (ship < own && OffsetX > -3) OffsetX -= 0.1f;
        } else if (OffsetX < 3) {
            OffsetX += 0.1f;
        }
        Move();
    }
    // The ring turns on every update, arrival included, so the cannons follow the body.
    TurnRing(kRadius);
    return 0;
}

// ---- Bullet, muzzle flash and shrapnel -------------------------------------------------------------

std::shared_ptr<TBigBoss1Bullit> TBigBoss1Bullit::Setup(TQuellarSprite* cannon) {
    if (!cannon) return nullptr;
    auto bullet = New<TBigBoss1Bullit>();
    bullet->AddLast();
    bullet->SetCollisionName("Attacker");
    bullet->Blend = platform::LightBlend;
    bullet->Alpha = 0.75f;
    bullet->SetPosition(cannon->x, cannon->y);
    bullet->Sine = cannon->Sine;
    bullet->Cosine = cannon->Cosine;
    // From the muzzle.
    bullet->SineRadius = cannon->SineRadius + 40;
    bullet->CosineRadius = cannon->CosineRadius + 40;
    bullet->SyncTween(cannon);
    bullet->SpriteImage = BulletImage;
    bullet->VisibleOnRadar = 1;
    bullet->Stamina = 15;
    bullet->Points = 1;
    ClipOffDashboard(*bullet);
    const double f = cannon->FramePointer;
    // The bullet's offsets point 16 along the cannon's frame angle, and the same angle sets its
    // rotation.
    bullet->OffsetX = float(CosDeg(f) * 16);
    bullet->OffsetY = float(SinDeg(f) * 16);
    bullet->Rotation = float(f);
    bullet->Timer = RndInt(30, 50);
    return bullet;
}

int TBigBoss1Bullit::Update() {
    Move();
    OnTimerOutro();
    return 0;
}

int TBigBoss1Bullit::Outro() {
    // burst_ lets the explosion run only once, however often Outro is called.
    if (burst_) return 0;
    burst_ = true;
    // Eight pieces are made, one per 45-degree sector. Piece i leaves at i × 45 plus a random
    // 0-45, so i = 2 with 10.7 leaves at 100 degrees; all move at speed 8.
    for (int i = 0; i < 8; ++i)
        TBigBoss1ExplosionShrapnel::Setup(TruncToInt(platform::Rnd(0, 45) + i * 45), RealX(), RealY(), 8);
    TExplosion::Setup(this, 1, 0.5f, nullptr);
    PlaySfx(Explosion1Sound, 1.2f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 0.4f, 200));
    return 0;
}

std::shared_ptr<TBigBossSpark> TBigBossSpark::Setup(TQuellarSprite* sprite) {
    if (!sprite) return nullptr;
    auto spark = New<TBigBossSpark>();
    spark->AddLast();
    spark->SpriteImage = SparkImages[0];
    spark->Blend = platform::LightBlend;
    spark->SetPartner(1);
    // The spark keeps the cannon as partner 0 and starts 35 beyond the cannon's ring position;
    // Update keeps it there while the partner exists.
    spark->Partner[0] = sprite->SelfActor();
    spark->Follow(*sprite);
    spark->PreviousX = spark->x;
    spark->PreviousY = spark->y;
    return spark;
}

void TBigBossSpark::Follow(TQuellarSprite& sprite) {
    x = float(double(sprite.x) + CosDeg(sprite.Cosine) * double(sprite.CosineRadius + 35));
    y = float(double(sprite.y) + SinDeg(sprite.Sine) * double(sprite.SineRadius + 35));
}

int TBigBossSpark::Update() {
    if (auto partner = PartnerAt(0)) Follow(*partner);
    FadeAway(AlphaOffset);
    return 0;
}

std::shared_ptr<TBigBoss1ExplosionShrapnel> TBigBoss1ExplosionShrapnel::Setup(int angle, float x, float y, int speed) {
    auto piece = New<TBigBoss1ExplosionShrapnel>();
    piece->AddLast();
    piece->SetCollisionName("Attacker");
    piece->Blend = platform::LightBlend;
    piece->Alpha = 2.0f;
    piece->SetPosition(x, y);
    piece->SpriteImage = RedBulletImage;
    piece->VisibleOnRadar = 1;
    piece->Stamina = 0;
    piece->Points = 1;
    piece->OffsetX = float(CosDeg(angle) * speed);
    piece->OffsetY = float(SinDeg(angle) * speed);
    piece->Rotation = float(angle);
    piece->ScaleX = piece->ScaleY = 0.75f;
    return piece;
}

int TBigBoss1ExplosionShrapnel::Update() {
    Move();
    FadeAway(0.1f);
    return 0;
}

int TBigBoss1ExplosionShrapnel::Outro() {
    if (burst_) return 0;
    burst_ = true;
    SpawnBurstSmall(this, 14, 192, 255, 8, 192, 8, 96);
    PlaySfx(Explosion1Sound, 1.2f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 0.4f, 200));
    return 0;
}

// ---- Registration --------------------------------------------------------------------------------

void RegisterBigBoss() {
    // Registers the factory and arm functions for kBigBoss1, the image files needed at spawn, and
    // Timing as its spawn schedule.
    RegisterEnemy(kBigBoss1, MakeBigBoss, ArmBigBoss);
    ImagesAtSpawn[kBigBoss1] = {SpawnedSequence(kBigBoss1BodyFile), SpawnedSequence(kBossGunFile)};
    SpawnTimings.BigBoss1 = &TBigBoss1::Timing;
}
