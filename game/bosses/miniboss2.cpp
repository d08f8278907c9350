// The second mini boss, its cannons, bullets and muzzle sparks.
#include "game/bosses/miniboss2.h"

#include "framework/media/image_loaders.h"
#include "framework/scene/engine.h"
#include "game/world/globals.h"
#include "game/world/views.h"
#include "platform/clock.h"
#include "platform/graphics.h"

namespace {

// The body and cannon outros differ only in their sixth and eighth values (0.8 against 1.0, 2
// against 1). The bullet's outro leaves no debris and no ring.
constexpr TEnemyOutro kBodyOutro{TDebris::kExplosion, 0, 8, TRing::kRing16, &Explosion1Sound, 0.8f, 0.4f, 2, 1.0f};
constexpr TEnemyOutro kCannonOutro{TDebris::kExplosion, 0, 8, TRing::kRing16, &Explosion1Sound, 1.0f, 0.4f, 1, 1.0f};
constexpr TEnemyOutro kBulletOutro{TDebris::kNone, 0, 0, TRing::kNone, &Explosion1Sound, 1.2f, 0.4f, 1, 0.5f};

const SpriteImageFile kBodyFile = SpawnedSequence("gfx/mb2body.png");
const SpriteImageFile kTopGunFile = SpawnedSequence("gfx/mb2topgun.png");
const SpriteImageFile kBottomGunFile = SpawnedSequence("gfx/mb2bottomgun.png");

// The body image alone guards the load. That holds because Remove resets all three images
// together.
void LoadMiniBoss2Images() {
    if (MiniBoss2BodyImage) return;
    MiniBoss2BodyImage = LoadSpriteImageFile(kBodyFile);
    MiniBoss2TopGunImage = LoadSpriteImageFile(kTopGunFile);
    MiniBoss2BottomGunImage = LoadSpriteImageFile(kBottomGunFile);
}

// Without a ship this falls back to the given value. The cannon passes its own X, so with no ship
// it turns neither way.
float ShipRealX(float otherwise) { return ShipView ? ShipView->RealX() : otherwise; }

}  // namespace

// ---- The body ------------------------------------------------------------------------------------

TMiniBoss2::TMiniBoss2() : SpeedX(float(platform::Rnd(0.1, 0.3))), SpeedY(float(platform::Rnd(0.01, 0.03))) {}

const TEnemyOutro& TMiniBoss2::Death() const { return kBodyOutro; }

int TMiniBoss2::Update() {
    Arrive();
    AnimationLoop(2);
    Move();
    // The guns are placed relative to the body on every update, with their offsets multiplied by
    // the body's ScaleX, so their distance from it changes with its scale.
    if (auto gun = TopGun.Get()) gun->SetPosition(0, float(kTopGunY) * ScaleX, this);
    if (auto gun = BottomGun.Get()) gun->SetPosition(0, float(kBottomGunY) * ScaleX, this);
    // Until arrival ends the body picks no goal and does not steer.
    if (ArrivalSize > 0) return 0;

    // A new goal lies up to 800 px either side of the ship, or of the body's own x when there is
    // no ship, at a height of 150 to 480. It is chased for 150 to 300 updates.
    if (Flags == 0) {
        const double shipX = ShipView ? double(ShipView->x) : double(x);
        TargetX = TruncToInt(shipX + platform::Rnd(-800, 800));
        TargetY = TruncToInt(platform::Rnd(150, 480));
        ChillTimer = TruncToInt(platform::Rnd(150, 300));
        Flags |= kSeeking;
    }
    if ((Flags & kSeeking) != 0) {
        const int ownX = TruncToInt(RealX()), ownY = TruncToInt(RealY());
        // Speed grows only while it is below the caps of 8 and 1, so it can end one step past
        // them: an OffsetX of 7.9 plus a SpeedX of 0.3 gives 8.2, which then holds. There is no
        // braking at the goal, so with its X equal to TargetX the offset stays as it was.
        if (ownX < TargetX && OffsetX < 8) OffsetX += SpeedX;
        if (ownX > TargetX && OffsetX > -8) OffsetX -= SpeedX;
        if (ownY < TargetY && OffsetY < 1) OffsetY += SpeedY;
        if (ownY > TargetY && OffsetY > -1) OffsetY -= SpeedY;
        if (ChillTimer > 0)
            ChillTimer -= 1;
        else
            Flags -= kSeeking;  // a new goal in the next update
    }
    return 0;
}

int TMiniBoss2::Remove() {
    // Still in the collision list: the last one alive counts itself.
    if (!Gone() && Tattoo == 0 && Count() == 1) {
        // Sequencer 0 is resumed and sequencer 1 paused, which reverses the switch made at spawn.
        MiniBoss2BodyImage.reset();
        MiniBoss2TopGunImage.reset();
        MiniBoss2BottomGunImage.reset();
        if (MusicSequencers[0]) MusicSequencers[0]->Resume();
        if (MusicSequencers[1]) MusicSequencers[1]->Pause();
    }
    // The links are emptied on every removal, not only the last, so a removed body no longer
    // reaches its cannons.
    TopGun.Reset();
    BottomGun.Reset();
    return TEnemy::Remove();
}

// The count goes by dynamic_cast, so every collision-list entry of this type or of a subclass
// counts. It is 0 without an engine.
int TMiniBoss2::Count() {
    if (!CurrentEngine) return 0;
    int n = 0;
    for (const auto& sprite : CurrentEngine->Collisionlist)
        if (dynamic_cast<TMiniBoss2*>(sprite.get())) ++n;
    return n;
}

int TMiniBoss2::Stargate() {
    SpawnEnemy(kMiniBoss2);
    return 0;
}

// ---- The cannons ---------------------------------------------------------------------------------

TMiniBoss2Cannon::TMiniBoss2Cannon() : TurnDelay(RndInt(30, 90)) {}

const TEnemyOutro& TMiniBoss2Cannon::Death() const { return kCannonOutro; }

int TMiniBoss2Cannon::Update() {
    Arrive();
    if (ArrivalSize > 0) return 0;
    const float shipX = ShipRealX(RealX()), ownX = RealX();

    // Turning first waits out TurnDelay, then moves one frame every second update. Going from
    // frame 0 to 24 takes about 48 updates, and then a new wait of 15 to 90 updates begins.
    if (TurnDelay > 0) {
        TurnDelay -= 1;
    } else if (FrameSkip > 0) {
        FrameSkip -= 1;
    } else {
        FrameSkip = 1;
        // With the ship exactly at its X, it turns neither way.
        if (shipX > ownX && FramePointer < kFacingRight) {
            FramePointer += 1;
            if (FramePointer == kFacingRight) TurnDelay = RndInt(15, 90);
        } else if (shipX < ownX && FramePointer > kFacingLeft) {
            FramePointer -= 1;
            if (FramePointer == kFacingLeft) TurnDelay = RndInt(15, 90);
        }
    }

    // It fires the way it faces, wherever the ship has gone since.
    const bool facing = FramePointer == kFacingLeft || FramePointer == kFacingRight;
    // Only the horizontal distance is checked, so it fires at a ship up to 800 px to either side
    // at any height. It never fires while between the two end frames.
    if (!facing || !ShipView || !(shipX > ownX - kFireRange && shipX < ownX + kFireRange)) return 0;
    // FireDelay counts down only while the cannon may fire, so time spent turning or out of range
    // does not shorten the wait.
    if (FireDelay > 0) {
        FireDelay -= 1;
        return 0;
    }
    FireDelay = RndInt(8, 32);
    // Facing left, the bullet starts 88 px left of the cannon at MuzzleY and flies at 180 degrees,
    // with the spark 72 px left. Facing right, the same happens on the right at 0 degrees.
    const int side = FramePointer == kFacingLeft ? -1 : 1;
    TMiniBoss2Bullit::Setup(this, side * 88, MuzzleY, side < 0 ? 180 : 0);
    TMiniBoss2Spark::Setup(this, side * 72, MuzzleY);
    PlayAt(LaserblastSound, 1.0f, 0.4f);
    return 0;
}

// ---- The bullet ----------------------------------------------------------------------------------

const TEnemyOutro& TMiniBoss2Bullit::Death() const { return kBulletOutro; }

std::shared_ptr<TMiniBoss2Bullit> TMiniBoss2Bullit::Setup(mTLayerSprite* sprite, int dx, int dy, int angle) {
    // The bullet goes both into its layer and into the collision list. Its position is absolute
    // (the sprite's x and y plus the offsets), so it does not follow the sprite.
    if (!sprite || !CurrentEngine) return nullptr;
    auto bullet = New<TMiniBoss2Bullit>();
    bullet->AddFirst();
    CurrentEngine->Collisionlist.AddFirst(bullet);
    bullet->CollisionName = "Attacker";
    bullet->Blend = platform::LightBlend;
    bullet->Alpha = 0.75f;
    bullet->ScaleX = bullet->ScaleY = 0.75f;
    bullet->SetPosition(sprite->x + float(dx), sprite->y + float(dy));
    bullet->SpriteImage = BulletImage;
    bullet->VisibleOnRadar = 1;
    bullet->Stamina = 10;
    bullet->Points = 1;
    ClipOffDashboard(*bullet);
    const int speed = RndInt(16, 24);
    bullet->Timer = RndInt(40, 60);
    // At angle 180 and speed 20 the offsets come to (-20, about 0).
    bullet->OffsetX = float(CosDeg(angle) * speed);
    bullet->OffsetY = float(SinDeg(angle) * speed);
    bullet->Rotation = float(angle);
    return bullet;
}

int TMiniBoss2Bullit::Update() {
    Move();
    return OnTimerFade();
}

int TMiniBoss2Bullit::OnTimerFade() {
    // Timer counts down through 0 into the fade. At -1 alpha is 0.9, at -5 it is 0.5, and the
    // check at -10 removes the bullet. A Timer of 40 gives 50 updates before removal on the 51st.
    if (Timer <= -kFadeUpdates) {
        Remove();
        return 0;
    }
    if (Timer < 0) Alpha = 1.0f - float(-Timer) / float(kFadeUpdates);
    Timer -= 1;
    return 0;
}

// ---- The muzzle spark ----------------------------------------------------------------------------

std::shared_ptr<TMiniBoss2Spark> TMiniBoss2Spark::Setup(mTLayerSprite* sprite, int dx, int dy) {
    if (!sprite) return nullptr;
    auto spark = New<TMiniBoss2Spark>();
    spark->AddLast();
    spark->SpriteImage = GameSpriteImage("spa");
    spark->Blend = platform::LightBlend;
    spark->SetPartner(1);
    // The spark takes the sprite as its partner only when the sprite is a TQuellarSprite.
    // Otherwise it is placed once and stays there.
    if (auto* actor = dynamic_cast<TQuellarSprite*>(sprite)) spark->Partner[0] = actor->SelfActor();
    spark->XPos = dx;
    spark->YPos = dy;
    spark->SetPosition(float(dx), float(dy), sprite);
    return spark;
}

int TMiniBoss2Spark::Update() {
    // While the partner lives the spark follows it at (XPos, YPos). Once the partner is gone it
    // keeps its last place and goes on fading.
    if (auto partner = PartnerAt(0)) SetPosition(float(XPos), float(YPos), partner.get());
    FadeAway(AlphaOffset);
    return 0;
}

// ---- Registration --------------------------------------------------------------------------------

void RegisterMiniBoss2() {
    RegisterEnemy(
        kMiniBoss2,
        [] {
            LoadMiniBoss2Images();
            auto body = New<TMiniBoss2>();
            body->SpriteImage = MiniBoss2BodyImage;
            body->Stamina = 150;
            return TQuellarSpritePtr(body);
        },
        [](TQuellarSprite& enemy, int x, int y) {
            auto& body = static_cast<TMiniBoss2&>(enemy);
            body.Invincible = 2;  // until both cannons are gone
            const auto makeCannon = [&](const mTSpriteImagePtr& image, int dy, int muzzleY) {
                auto cannon = New<TMiniBoss2Cannon>();
                cannon->AddLast();
                cannon->SetCollisionName("Attacker");
                cannon->SetPosition(float(x), float(y + dy));
                cannon->SpriteImage = image;
                cannon->FramePointer = 0;
                cannon->MuzzleY = muzzleY;
                cannon->VisibleOnRadar = 1;
                cannon->Stamina = 300;
                cannon->Points = 1;
                // Each cannon has the body as its master and is also held in the body's partner
                // list. It starts with scale 0 and an ArrivalSize of 1.
                cannon->Master = body.SelfActor();
                cannon->ArrivalSize = 1.0f;
                cannon->ScaleX = cannon->ScaleY = 0;
                cannon->Enabled = 125;
                body.Partnerlist.AddLast(cannon);
                return TActorLink(cannon);
            };
            body.TopGun = makeCannon(MiniBoss2TopGunImage, TMiniBoss2::kTopGunY, -2);
            body.BottomGun = makeCannon(MiniBoss2BottomGunImage, TMiniBoss2::kBottomGunY, -26);
            // Only at a count of 1 is the level's music paused and sequencer 1 played, and only
            // when sequencer 1 has a sound. With more bodies counted, the music is left as it is.
            if (TMiniBoss2::Count() == 1) {
                if (MusicSequencers[0]) MusicSequencers[0]->Pause();
                if (MusicSequencers[1] && !MusicSequencers[1]->Sound.empty()) MusicSequencers[1]->Play(0, 1);
            }
        });
    // These are the same three files the loader above reads.
    ImagesAtSpawn[kMiniBoss2] = {kBodyFile, kTopGunFile, kBottomGunFile};
}
