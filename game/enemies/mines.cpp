// The mine, the pooper, the pyramid, and their shrapnel, bombs and small pyramids.
#include "game/enemies/mines.h"

#include "framework/scene/engine.h"
#include "framework/scene/particles.h"
#include "framework/settings.h"
#include "game/enemies/shield.h"
#include "game/world/effects.h"
#include "game/world/globals.h"
#include "game/world/spark.h"
#include "game/world/views.h"
#include "platform/clock.h"
#include "platform/graphics.h"

namespace {

// A soft glow partner that sits on its owner and pulses with the owner's OffsetAlpha; it goes
// down with the owner.
void MakeGlow(TQuellarSprite& owner, float arrivalSize, float scale, byte red, byte green, byte blue) {
    auto glow = NewGlow(scale, red, green, blue);
    glow->ArrivalSize = arrivalSize;
    glow->SetPosition(0, 0, &owner);
    AttachGlow(owner, glow);
}

// One step of the glow: placed on its owner, its alpha pulsing between 0.2 and top.
void PulseGlow(TQuellarSprite& owner, float top, bool arriving) {
    auto glow = owner.PartnerAt(0);
    if (!glow || glow->Enabled == 0) return;
    if (arriving) glow->Arrive();
    glow->SetPosition(0, 0, &owner);
    Flicker(*glow, owner.OffsetAlpha, 0.2f, top);
}

// The pyramids drift after the ship: across up to the top speed, up and down by a pixel per
// update while they keep their sway off the ceiling and the ground.
void FollowShip(TQuellarSprite& pyramid, float topSpeed) {
    if (!ShipView) return;
    const float shipX = ShipView->RealX(), ownX = pyramid.RealX();
    if (shipX > ownX) {
        if (pyramid.OffsetX < topSpeed) pyramid.OffsetX += 0.1f;
    } else if (shipX < ownX) {
        if (pyramid.OffsetX > -topSpeed) pyramid.OffsetX -= 0.1f;
    }
}

void FollowShipVertically(TQuellarSprite& pyramid) {
    if (!ShipView) return;
    if (pyramid.RealY() < 557 - pyramid.SineRadius && ShipView->RealY() > pyramid.RealY()) pyramid.y += 1;
    if (pyramid.RealY() > 107 + pyramid.SineRadius && ShipView->RealY() < pyramid.RealY()) pyramid.y -= 1;
}

constexpr TEnemyOutro kPooperOutro{TDebris::kExplosion, 0, 8, TRing::kRing16, &Explosion1Sound, 0.8f};
constexpr TEnemyOutro kPoopOutro{TDebris::kNone, 0, 0, TRing::kNone, &Explosion1Sound, 0.8f};
constexpr TEnemyOutro kPyramidOutro{TDebris::kExplosion2, 0, 8, TRing::kRing8, &Explosion1Sound, 1.2f};
constexpr TEnemyOutro kMiniPyramidOutro{
    TDebris::kExplosion3, 0, 8, TRing::kRing4, &Explosion1Sound, 1.2f, 0.4f, 1, 0.5f};

}  // namespace

// ---- Mine ----------------------------------------------------------------------------------------

int TMine::Update() {
    if (Dead()) return 0;  // a mine that was shot down or burst counts down no more
    Arrive();
    if (Activated == 0) {
        Animation(12, 13, 1, 20);  // a slow blink
        if (ShipView && ShipView->x > x - kArmingRange && ShipView->x < x + kArmingRange &&
            ShipView->y > y - kArmingRange && ShipView->y < y + kArmingRange) {
            Activated = 1;
            PlayAt(MineSound, 1.0f, 1.0f);
        }
    }
    if (Activated == 1) {
        if (FrameSkip == 0 && (FramePointer == 3 || FramePointer == 8)) PlayAt(TimertSound, 4.0f, 0.5f);
        Animation(0, kBurstFrame, 1, 2);
        // The blink showed frames 12 and 13, so the countdown starts over at 0 and bursts when it
        // shows its last frame.
        if (FramePointer == kBurstFrame) {
            Burst();
            return 0;
        }
    }
    return 0;
}

void TMine::Burst() {
    auto self = SelfActor();
    for (int i = 0; i < kPieces; ++i) TMineExplosionShrapnel::Setup(i * 10, x, y, kPieceSpeed);
    TExplosion::Setup(this, 1, 2.0f, nullptr);
    if (FxLevel >= 2) SpawnExplosionThrottled(this, 0, 8);
    if (FxLevel >= 1) SpawnRing16Clipped(this);
    PlayAt(Explosion1Sound, 1.0f, 0.4f);
    Remove();
}

int TMine::Stargate() {
    SpawnEnemy(kMine);
    return 0;
}

// ---- Shrapnel ------------------------------------------------------------------------------------

std::shared_ptr<TMineExplosionShrapnel> TMineExplosionShrapnel::Setup(int angle, float x, float y, int speed) {
    auto piece = New<TMineExplosionShrapnel>();
    piece->AddLast();
    piece->SetCollisionName("Attacker");
    piece->SetPosition(x, y);
    piece->OffsetX = float(CosDeg(angle) * speed);
    piece->OffsetY = float(SinDeg(angle) * speed);
    piece->SpriteImage = GameSpriteImage("las");
    piece->Stamina = 25;
    piece->Points = 1;
    piece->VisibleOnRadar = 1;
    piece->Blend = platform::LightBlend;
    piece->Alpha = 2.0f;
    piece->ScaleX = piece->ScaleY = 0.4f;
    piece->Rotation = float(angle);
    ClipOffDashboard(*piece);
    return piece;
}

int TMineExplosionShrapnel::Update() {
    Move();
    FadeAway(kFade);
    return 0;
}

// ---- Pooper and its bomb -------------------------------------------------------------------------

const TEnemyOutro& TPooper::Death() const { return kPooperOutro; }

int TPooper::Update() {
    Arrive();
    Animation(0, 15, 1, 4);
    if (ArrivalSize <= 0) {
        // Once per cycle of its animation: every 80 updates.
        if (FramePointer == kDropFrame && FrameSkip == 0) {
            TPoop::Setup(this);
            TSpark::Setup(this, 0, 56, 0, 0, 0.75f, ParticleImage, 255, 192, 80);
        }
        x += float(Direction);
    }
    PulseGlow(*this, 1.0f, true);
    return 0;
}

int TPooper::Stargate() {
    SpawnEnemy(kPooper);
    return 0;
}

const TEnemyOutro& TPoop::Death() const { return kPoopOutro; }

std::shared_ptr<TPoop> TPoop::Setup(TQuellarSprite* dropper) {
    if (!dropper) return nullptr;
    auto bomb = New<TPoop>();
    bomb->AddLast();
    bomb->SetCollisionName("Attacker");
    bomb->SetPosition(0, 56, dropper);
    bomb->SpriteImage = BulletImage;
    bomb->Stamina = 6;
    bomb->Points = 1;
    bomb->VisibleOnRadar = 1;
    bomb->Blend = platform::LightBlend;
    bomb->Rotation = 90;
    return bomb;
}

int TPoop::Update() {
    y += kFall;
    if (y > kGround) {
        y = kGround;
        if (FxLevel >= 2) SpawnExplosionThrottled(this, 0, 8);
        if (FxLevel >= 1) SpawnRing16Clipped(this);
        for (int i = 0; i < kPieces; ++i) TMineExplosionShrapnel::Setup(180 + i * 10, x, y, TMine::kPieceSpeed);
        Kill();
        return 0;
    }
    return 0;
}

// ---- Pyramid and the small pyramids --------------------------------------------------------------

const TEnemyOutro& TPyramid::Death() const { return kPyramidOutro; }

void TPyramid::AfterExplosion() { TMiniPyramid::Setup(this); }

int TPyramid::Update() {
    Arrive();
    Animation(0, LastFrame(), 1, 3);
    if (ArrivalSize <= 0) {
        Move();
        FollowShip(*this, kTopSpeed);
    }
    FollowShipVertically(*this);
    PulseGlow(*this, 0.8f, false);
    return 0;
}

int TPyramid::Stargate() {
    SpawnEnemy(kPyramid);
    return 0;
}

const TEnemyOutro& TMiniPyramid::Death() const { return kMiniPyramidOutro; }

int TMiniPyramid::Setup(TQuellarSprite* pyramid) {
    if (!pyramid) return 0;
    for (int k = 0; k < kCount; ++k) {
        const float size = 0.85f - 0.15f * float(k);
        auto mini = New<TMiniPyramid>();
        mini->AddLast();
        mini->SetCollisionName("Attacker");
        mini->CosineRadius = float(platform::Rnd(75, 150));
        mini->Cosine = float(platform::Rnd(0, 359));
        mini->OffsetCosine = float(platform::Rnd(5, 7));
        mini->SineRadius = 40;
        mini->Sine = float(platform::Rnd(0, 359));
        mini->OffsetSine = 1.0f;
        mini->SetPosition(0, 0, pyramid);
        mini->SpriteImage = GameSpriteImage("pyr");
        mini->Stamina = 24 - 6 * k;
        mini->Points = 1;
        mini->VisibleOnRadar = 1;
        mini->ArrivalSize = 0;
        mini->ScaleX *= size;
        mini->ScaleY *= size;
        mini->Red = mini->Green = mini->Blue = 128;
        mini->OffsetAlpha = -0.1f;
        mini->FireDelay = RndInt(100, 300);
        if (FxLevel >= 2) MakeGlow(*mini, 0, 0.2f * size, 255, 80, 0);
        // Counted like the enemies of the level's table, so the level waits for it.
        mini->Countdown = 1;
        if (CurrentEngine) CurrentEngine->SpriteCountdown += 1;
    }
    return 0;
}

int TMiniPyramid::Update() {
    Animation(0, LastFrame(), 1, 3);
    Move();
    FollowShip(*this, kTopSpeed);
    FollowShipVertically(*this);
    PulseGlow(*this, 0.8f, false);
    return 0;
}

// ---- Registration --------------------------------------------------------------------------------

void RegisterMines() {
    RegisterEnemy(kMine, [] {
        auto mine = New<TMine>();
        mine->SpriteImage = GameSpriteImage("min");
        mine->Stamina = 100;
        mine->Trackable = 0;
        return TQuellarSpritePtr(mine);
    });
    RegisterEnemy(
        kPooper,
        [] {
            auto pooper = New<TPooper>();
            pooper->SpriteImage = GameSpriteImage("prp");
            pooper->Stamina = 500;
            pooper->FireDelay = RndInt(100, 300);  // drawn as for the saucer; a pooper never shoots
            return TQuellarSpritePtr(pooper);
        },
        [](TQuellarSprite& enemy, int, int) {
            static_cast<TPooper&>(enemy).Direction = RndInt(1, 5) * TakeSpawnDirectionSign();
            if (FxLevel >= 2) {
                enemy.OffsetAlpha = -0.02f;
                MakeGlow(enemy, 0.4f, 0, 192, 192, 255);
            }
        });
    RegisterEnemy(
        kPyramid,
        [] {
            auto pyramid = New<TPyramid>();
            pyramid->SpriteImage = GameSpriteImage("pyr");
            pyramid->Stamina = 50;
            pyramid->FireDelay = RndInt(100, 300);  // a pyramid never shoots
            pyramid->OffsetAlpha = -0.1f;
            // The sway; the spawner places it so that its visible position starts at the gate.
            pyramid->CosineRadius = float(platform::Rnd(75, 150));
            pyramid->Cosine = float(platform::Rnd(0, 359));
            pyramid->OffsetCosine = float(platform::Rnd(2, 4));
            pyramid->SineRadius = 40;
            pyramid->Sine = float(platform::Rnd(0, 359));
            pyramid->OffsetSine = 1.0f;
            return TQuellarSpritePtr(pyramid);
        },
        [](TQuellarSprite& enemy, int, int) {
            TAttackerShield::Setup(&enemy, 0);  // a bubble when the level gives one out
            if (FxLevel >= 2) MakeGlow(enemy, 0, 0.2f, 255, 80, 0);
        });
}
