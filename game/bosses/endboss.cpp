// The end boss: the centre and its phases, the dishes, guns, plates, heat pipes, lights and the
// suction particles, and its spawner.
#include "game/bosses/endboss.h"

#include "framework/files/scenefiles.h"
#include "framework/media/image_loaders.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/particles.h"
#include "framework/settings.h"
#include "game/bosses/miniboss2.h"
#include "game/world/effects.h"
#include "game/world/globals.h"
#include "game/world/views.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The parts' three death outros: the gun's and the dish's differ only in their ring (sixteen
// against none), while the heat pipe's uses the third explosion kind with a four ring.
constexpr TEnemyOutro kGunOutro{TDebris::kExplosion, 0, 8, TRing::kRing16, &Explosion1Sound, 0.8f, 0.4f, 2, 1.0f};
constexpr TEnemyOutro kPipeOutro{TDebris::kExplosion3, 0, 8, TRing::kRing4, &Explosion1Sound, 1.2f, 0.4f, 1, 1.0f};
constexpr TEnemyOutro kDishOutro{TDebris::kExplosion, 0, 8, TRing::kNone, &Explosion1Sound, 0.8f, 0.4f, 2, 1.0f};

// The pipes' waits before unfolding, counted back down before folding, so they move a pair at a
// time in the same order both ways: 2 and 5 (the outer left and inner right) first, then 1 and 4,
// then 0 and 3 (the inner left and outer right): a sweep from left to right.
constexpr int kPipeDelay[TEndBoss::kPipeCount] = {20, 15, 10, 20, 15, 10};

// The machine's pictures and where they go, in loading order; the glows are single pictures
// without flash copies.
SpriteImageFile Glow(const char* path) { return {SpriteImageFile::Kind::Single, path, 0, 3, 1}; }
// One table, built on its first call, serves two users. LoadEndBossImages fills each global image
// from it. RegisterEndBoss lists its files for loading at spawn, so both go through the same ten
// pictures in the same order.
const std::array<std::pair<SpriteImageFile, mTSpriteImagePtr*>, 10>& EndBossImages() {
    static const std::array<std::pair<SpriteImageFile, mTSpriteImagePtr*>, 10> images = {{
        {SpawnedSequence("gfx/endbosstopdish.png"), &EndBossTopDishImage},
        {SpawnedSequence("gfx/endbossbottomdish.png"), &EndBossBottomDishImage},
        {SpawnedSequence("gfx/endbosstopgun.png"), &EndBossTopGunImage},
        {SpawnedSequence("gfx/endbossbottomgun.png"), &EndBossBottomGunImage},
        {SpawnedSequence("gfx/endbosstopbhg.png"), &EndBossTopBHGImage},
        {SpawnedSequence("gfx/endbossbottombhg.png"), &EndBossBottomBHGImage},
        {SpawnedSequence("gfx/endbosshp.png"), &EndBossHeatPipeImage},
        {Glow("gfx/ebbhglow.png"), &EndBossGlowImage},
        {Glow("gfx/ebbhwglow.png"), &EndBossFlashGlowImage},
        {Glow("gfx/ebbhwdot.png"), &EndBossFlashDotImage},
    }};
    return images;
}

// Only the top dish image is tested. Remove sets it back to null, so the next spawn after a
// removed boss loads the pictures again.
void LoadEndBossImages() {
    if (EndBossTopDishImage) return;
    for (const auto& [file, target] : EndBossImages()) *target = LoadSpriteImageFile(file);
}

// One step toward a frame, clamped to 0 and last; 1 at frame 0, 2 at last. Where both hold (a
// single frame), the end the step moves toward answers, so a phase waiting for it never sticks.
byte AnimStep(mTLayerSprite& sprite, int skip, int step, int last) {
    // The frame moves only on an update where FrameSkip is 0, after which it waits `skip` updates.
    // With skip 2 the frame changes every third update.
    if (sprite.FrameSkip == 0) {
        sprite.FrameSkip = skip;
        // The upper bound is raised to at least 0 so std::clamp never gets a high bound below its
        // low one, even when last is negative.
        sprite.FramePointer = std::clamp(sprite.FramePointer + step, 0, std::max(last, 0));
    } else {
        sprite.FrameSkip -= 1;
    }
    // Worked case: with last 0 and frame 0, a forward step returns 2 and a backward step returns
    // 1, so both unfolding and folding end.
    const bool first = sprite.FramePointer == 0, end = sprite.FramePointer == last;
    if (step > 0) return end ? 2 : first ? 1 : 0;
    return first ? 1 : end ? 2 : 0;
}

// Every part is an attacker on the actors' layer: shown on the radar, worth a point, not a target
// of the ship's homing weapons.
template <class T>
std::shared_ptr<T> NewPart(const mTSpriteImagePtr& image, int stamina, byte invincible, bool atFront) {
    // Heat pipes come in at the front: first on their layer and first in the engine's collision
    // list when an engine exists, with the name set directly. Every other part goes last and is
    // named through SetCollisionName.
    auto part = New<T>();
    if (atFront) {
        part->AddFirst();
        if (CurrentEngine) CurrentEngine->Collisionlist.AddFirst(part);
        part->CollisionName = "Attacker";
    } else {
        part->AddLast();
        part->SetCollisionName("Attacker");
    }
    part->SpriteImage = image;
    part->VisibleOnRadar = 1;
    part->Points = 1;
    part->Trackable = 0;
    part->Stamina = stamina;
    part->Invincible = invincible;
    return part;
}

// The part starts at scale 0 with an arrival size of 1; its Arrive, called on every update (by the
// gun itself and by the centre for both dishes), lets it grow in.
template <class T>
void Arriving(T& part) {
    part.ArrivalSize = 1.0f;
    part.ScaleX = part.ScaleY = 0;
}

// Only the position is set; scale, frame and visibility stay as they are.
void PlaceAt(mTLayerSprite& sprite, float x, float y) {
    sprite.x = x;
    sprite.y = y;
}

// Counts end bosses on the gates' layer that are not yet gone; without that layer the count is 0.
// Timing adds this to the bosses still to come.
int EndBossesAlive() {
    auto layer = SceneLayer(kGatesLayer);
    if (!layer) return 0;
    int alive = 0;
    for (const auto& sprite : layer->Spritelist)
        if (auto* boss = dynamic_cast<TEndBoss*>(sprite.get()); boss && !boss->Gone()) ++alive;
    return alive;
}

}  // namespace

// ---- Lights --------------------------------------------------------------------------------------

TEndBossBHLight::TEndBossBHLight() : Speed(float(platform::Rnd(0.1, 1.0))) {}

// The alpha rises by 0.01 an update and both radii by 0.55 while below 56. From the 13 that
// SetBHLights gives, the radii stop after 79 updates; the alpha needs about 100 to reach 1.
int TEndBossBHLight::Open() {
    if (Alpha < 1)
        Alpha += 0.01f;
    else
        Alpha = 1;
    if (SineRadius < 56) {
        SineRadius += 0.55f;
        CosineRadius += 0.55f;
    }
    return 0;
}

// The light is hidden only once its alpha has run down to 0 or below; until then it keeps fading
// while both radii shrink by 0.55 an update.
int TEndBossBHLight::Close() {
    if (Alpha > 0)
        Alpha -= 0.01f;
    else
        Visible = 0;
    if (SineRadius > 0) {
        SineRadius -= 0.55f;
        CosineRadius -= 0.55f;
    }
    return 0;
}

// ---- Plates, pipes and dishes --------------------------------------------------------------------

byte TEndBossBHG::Anim(int skip, int step) { return AnimStep(*this, skip, step, LastFrame()); }

const TEnemyOutro& TEndBossHeatPipe::Death() const { return kPipeOutro; }

// While waiting, the pipe reports its ends as AnimStep would but does not move. Unfolding counts
// DelayTimer up to `delay`; folding counts it back down to 0 first. So pipes with delay 10 move 10
// updates before those with 20, in both directions.
byte TEndBossHeatPipe::Anim(int skip, int step, int delay) {
    if (step > 0 && DelayTimer < delay) {
        DelayTimer += 1;
        // Frame 0 is tested first, so a single-frame pipe reports 1 here whichever way it is
        // stepping.
        return FramePointer == 0 ? 1 : FramePointer == LastFrame() ? 2 : 0;
    }
    if (step <= 0 && DelayTimer > 0) {
        DelayTimer -= 1;
        return FramePointer == 0 ? 1 : FramePointer == LastFrame() ? 2 : 0;
    }
    return AnimStep(*this, skip, step, LastFrame());
}

const TEnemyOutro& TEndBossTopDish::Death() const { return kDishOutro; }
// A nuke kills a dish at once, whatever its Invincible.
int TEndBossTopDish::Nuked() { return Kill(); }
const TEnemyOutro& TEndBossBottomDish::Death() const { return kDishOutro; }
int TEndBossBottomDish::Nuked() { return Kill(); }

// Tattooed, the dish leaves as a plain enemy. Otherwise the top dish is taken into a local
// reference and the link is cleared before the dish's own removal; then the top dish goes under
// the same partner conditions the base applies to the Partnerlist.
int TEndBossBottomDish::Remove() {
    if (Tattoo != 0) return TEnemy::Remove();
    auto top = TopDish.Get();
    TopDish.Reset();
    TEnemy::Remove();
    // The partner rule of the actor base, for the one partner held by link.
    if (top && top->Enabled != 0 && top->CollisionEnabled != 0 && top->AllowDestructionByPartners != 0) {
        if (top->AllowOutroByPartners != 0) top->Outro();
        top->Remove();
    }
    return 0;
}

// ---- Guns ----------------------------------------------------------------------------------------

TEndBossGun::TEndBossGun() : Pause(RndInt(100, 500)) {}

const TEnemyOutro& TEndBossGun::Death() const { return kGunOutro; }

byte TEndBossGun::Anim(int skip, int step, int last) { return AnimStep(*this, skip, step, last); }

// A cycle driven by Flags. After 100 to 500 idle updates the gun opens to its left frame, fires 5
// to 15 shots left, turns to its right frame, fires again, then closes through the last frame and
// snaps back to frame 0. Each stage is tested in order within one update, so a finished stage can
// hand over to the next at once.
int TEndBossGun::Update() {
    Arrive();
    // Without a ship the gun compares against its own x, so neither side counts as the ship's and
    // only the frame below 12 keeps it shut.
    const float shipX = ShipView ? ShipView->x : x;

    // A burst toward one side: one chance to fire per FireDelay, whether or not the ship is there.
    const auto burst = [&](int side, int done, int next) {
        // One shot chance per 8 to 32 updates. Shots are spent even when the ship is on the other
        // side, so a burst always ends.
        if (FireDelay > 0) {
            FireDelay -= 1;
            return;
        }
        FireDelay = RndInt(8, 32);
        if (ShipView && (side < 0 ? shipX < x : shipX > x)) {
            // The bullet leaves 88 to the chosen side at the gun's MuzzleY and heads at 180
            // degrees for the left and 0 for the right; the spark sits 52 out.
            TMiniBoss2Bullit::Setup(this, side * 88, MuzzleY, side < 0 ? 180 : 0);
            TMiniBoss2Spark::Setup(this, side * 52, MuzzleY);
            PlayAt(LaserblastSound, 1.0f, 1.0f);
        }
        Shots -= 1;
        // Clears this stage's bit and sets the next, so the gun moves from firing left to turning
        // right, and from firing right to closing.
        if (Shots <= 0) Flags = (Flags & ~done) | next;
    };

    if (Flags == 0) {
        if (Pause > 0) {
            Pause -= 1;
        } else {
            Pause = RndInt(100, 500);
            PlayAt(ArmSound, 1.0f, 0.4f);
            Flags |= kOpeningLeft;
        }
    }
    // The frame advances once every third update until it reaches the left-facing frame.
    if ((Flags & kOpeningLeft) != 0 && Anim(2, 1, kLeftFrame) == 2) {
        Shots = RndInt(5, 15);
        Flags = (Flags & ~kOpeningLeft) | kFiringLeft;
    }
    if ((Flags & kFiringLeft) != 0) burst(-1, kFiringLeft, kTurningRight);
    if ((Flags & kTurningRight) != 0 && Anim(2, 1, kRightFrame) == 2) {
        Shots = RndInt(5, 15);
        Flags = (Flags & ~kTurningRight) | kFiringRight;
    }
    if ((Flags & kFiringRight) != 0) burst(1, kFiringRight, kClosing);
    // Reaching the last frame ends the cycle: frame 0, Flags 0, and Pause starts counting again.
    if ((Flags & kClosing) != 0 && Anim(2, 1, kLastFrame) == 2) {
        FramePointer = 0;
        Flags = 0;
    }

    // It can be hit only while it is open toward the ship.
    const bool shut = FramePointer < 12 || (shipX < x && FramePointer > 37) || (shipX > x && FramePointer < 38);
    Invincible = shut ? 1 : 0;
    // The gun is a target for homing weapons exactly while it can be hit.
    Trackable = shut ? 0 : 1;
    return 0;
}

// ---- The centre ----------------------------------------------------------------------------------

TEndBoss::TEndBoss() : OpenUpTimer(RndInt(200, 500)) {}

// The lights go last on the gates' layer, hidden and spared by a nuke clear, held only through the
// Lights links.
int TEndBoss::InitBHLights() {
    auto layer = SceneLayer(kGatesLayer);
    for (int i = 0; i < kLightCount; ++i) {
        auto light = New<TEndBossBHLight>();
        light->AddLast(layer.get());
        light->SpriteImage = EndBossGlowImage;
        light->Blend = platform::LightBlend;
        light->Visible = 0;
        light->SparedByNukeClear = 1;
        Lights[std::size_t(i)] = light;
    }
    return 0;
}

// The lights are spread evenly round the circle by whole-degree steps of 360 / kLightCount
// (integer division), each with a random scale between 0.075 and 0.225, at radius 13 and alpha 0,
// ready for Open.
int TEndBoss::SetBHLights() {
    for (int i = 0; i < kLightCount; ++i) {
        auto light = Lights[std::size_t(i)].Get();
        if (!light) continue;
        light->Alpha = 0;
        light->ScaleX = light->ScaleY = float(platform::Rnd(0.15, 0.45) * 0.5);
        light->Sine = light->Cosine = float(i * (360 / kLightCount));
        light->SineRadius = light->CosineRadius = 13;
        light->Visible = 1;
    }
    return 0;
}

// The glow and every light sit at the centre; their own Sine, Cosine and radii carry them round
// it.
int TEndBoss::PositionBHLights() {
    if (auto glow = BHGlow.Get()) PlaceAt(*glow, x, y);
    for (const auto& link : Lights)
        if (auto light = link.Get()) PlaceAt(*light, x, y);
    return 0;
}

int TEndBoss::PositionTopDish() {
    // The dishes part by Open. Worked case: at Open 0 the top dish sits 41 above the centre and
    // the bottom one 19 below; each moves one further out per point of Open.
    if (auto dish = TopDish.Get()) PlaceAt(*dish, x - 2, y - 41 - float(Open));
    return 0;
}

int TEndBoss::PositionBottomDish() {
    if (auto dish = BottomDish.Get()) PlaceAt(*dish, x - 2, y + 19 + float(Open));
    return 0;
}

// Each plate hangs from its dish: the top plate 62 below the top dish and the bottom plate 43
// above the bottom dish, so they follow the opening.
int TEndBoss::PositionTopBHG() {
    auto plate = TopBHG.Get();
    auto dish = TopDish.Get();
    if (plate && dish) PlaceAt(*plate, dish->x, dish->y + 62);
    return 0;
}

int TEndBoss::PositionBottomBHG() {
    auto plate = BottomBHG.Get();
    auto dish = BottomDish.Get();
    if (plate && dish) PlaceAt(*plate, dish->x, dish->y - 43);
    return 0;
}

// Indices 0 to 2 run outward on the left and 3 to 5 inward on the right, each step 48 out and 5
// up. Worked case: x 3000 gives left pipes at 2873, 2825 and 2777 and right ones at 3223, 3175 and
// 3127. Without a top dish the height comes from where that dish would be.
int TEndBoss::PositionHeatPipes() {
    auto dish = TopDish.Get();
    const int px = TruncToInt(x - 127), qx = TruncToInt(x + 127);
    const int py = TruncToInt((dish ? dish->y : y - 41 - float(Open)) + 54);
    const int places[kPipeCount][2] = {{px, py},           {px - 48, py - 5}, {px - 96, py - 10},
                                       {qx + 96, py - 10}, {qx + 48, py - 5}, {qx, py}};
    for (int i = 0; i < kPipeCount; ++i)
        if (auto pipe = HeatPipe[std::size_t(i)].Get()) PlaceAt(*pipe, float(places[i][0]), float(places[i][1]));
    return 0;
}

int TEndBoss::PositionTopGun() {
    auto gun = TopGun.Get();
    auto dish = TopDish.Get();
    // Once the gun has left frame 0 it sits 3 further out from the dish on top (88 against 85) and
    // 4 on the bottom (67 against 63).
    if (gun && dish) PlaceAt(*gun, dish->x, dish->y - (gun->FramePointer > 0 ? 88 : 85));
    return 0;
}

int TEndBoss::PositionBottomGun() {
    auto gun = BottomGun.Get();
    auto dish = BottomDish.Get();
    if (gun && dish) PlaceAt(*gun, dish->x, dish->y + (gun->FramePointer > 0 ? 67 : 63));
    return 0;
}

// The dishes must be placed before the plates, pipes and guns, since each of those reads its
// dish's new position.
int TEndBoss::Positions() {
    PositionBHLights();
    PositionTopDish();
    PositionBottomDish();
    PositionTopBHG();
    PositionBottomBHG();
    PositionHeatPipes();
    PositionTopGun();
    PositionBottomGun();
    return 0;
}

// Every plate and pipe takes its step on each call; the loop never stops at the first unfinished
// part, so they all move together. The result is true only when every part left reports 2, its
// last frame.
bool TEndBoss::UnfoldStep() {
    bool done = true;
    for (auto* plate : {TopBHG.Get().get(), BottomBHG.Get().get()})
        if (plate && plate->Anim(2, 1) != 2) done = false;
    // A destroyed pipe counts as unfolded.
    for (int i = 0; i < kPipeCount; ++i)
        if (auto pipe = HeatPipe[std::size_t(i)].Get(); pipe && pipe->Anim(3, 1, kPipeDelay[i]) != 2) done = false;
    return done;
}

// The mirror of UnfoldStep: every part steps back, and the call is done once each part left
// reports 1, frame 0.
bool TEndBoss::FoldStep() {
    bool done = true;
    for (auto* plate : {TopBHG.Get().get(), BottomBHG.Get().get()})
        if (plate && plate->Anim(2, -1) != 1) done = false;
    for (int i = 0; i < kPipeCount; ++i)
        if (auto pipe = HeatPipe[std::size_t(i)].Get(); pipe && pipe->Anim(3, -1, kPipeDelay[i]) != 1) done = false;
    return done;
}

// For kGrowingUpdates updates the hole grows by 0.005 up to 0.5 and its glow by twice that. Worked
// case: from 0.105 the hole stops after 79 steps, leaving the glow at 0.21 + 0.79 = 1.0.
// Afterwards both shrink until the hole is at 0.005 or less; then everything hides and folding
// begins.
void TEndBoss::BlackHole() {
    auto glow = BHGlow.Get();
    if (StargateTimer < kGrowingUpdates) {
        if (ScaleX < 0.5f) {
            ScaleX += 0.005f;
            ScaleY += 0.005f;
            if (glow) {
                glow->ScaleX += 0.01f;
                glow->ScaleY += 0.01f;
            }
        }
    } else if (ScaleX > 0.005f) {
        ScaleX -= 0.005f;
        ScaleY -= 0.005f;
        if (glow) {
            glow->ScaleX -= 0.01f;
            glow->ScaleY -= 0.01f;
        }
    } else {
        // The pipes stop being homing targets as the machine starts to fold.
        for (const auto& link : HeatPipe)
            if (auto pipe = link.Get()) pipe->Trackable = 0;
        if (glow) glow->Visible = 0;
        Visible = 0;
        Flags = (Flags & ~kBlackHole) | kFolding;
    }

    for (const auto& link : Lights) {
        auto light = link.Get();
        if (!light) continue;
        if (StargateTimer < kGrowingUpdates)
            light->Open();
        else
            light->Close();
        // Each light orbits by its own random Speed of 0.1 to 1.0 degrees an update, so the ring
        // of lights spreads out.
        light->Sine -= light->Speed;
        light->Cosine -= light->Speed;
    }

    StargateTimer += 1;
    TrailSoundTimer = byte(TrailSoundTimer + 1);
    // The timer reaches 16 on every sixteenth update, so the trail sound plays once every 16
    // updates.
    if (TrailSoundTimer > 15) {
        TrailSoundTimer = 0;
        PlaySfx(TrailSound, 1.0f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 1.0f, 200));
    }

    // One suction particle is tried on each update; all-zero clip offsets mean no clipping.
    EndBossSuctionParticle(this, 0, 0, 0, 0);

    // The pull acts through the world's scroll and the ship's own vertical speed.
    if (ShipView && ShipView->Enabled != 0 && x > 1500 && x < 4500) {
        if (x < 2992) ScrollSpeedX -= 0.5f;
        if (x > 3008) ScrollSpeedX += 0.5f;
        if (ShipView->y < y - 8) ShipView->OffsetY += 0.5f;
        if (ShipView->y > y + 8) ShipView->OffsetY -= 0.5f;
    }
}

int TEndBoss::Update() {
    auto self = SelfActor();  // a phase may take the machine down
    auto top = TopDish.Get();
    auto bottom = BottomDish.Get();
    for (TEnemy* dish : {static_cast<TEnemy*>(top.get()), static_cast<TEnemy*>(bottom.get())})
        if (dish) {
            dish->Arrive();
            dish->AnimationLoop(1);
        }
    // The bottom dish copies the top dish's Invincible. That starts at 8, matching the two guns
    // and six pipes that have the top dish as Master, so both dishes open up together.
    if (top && bottom) bottom->Invincible = top->Invincible;
    // The dishes become homing targets only once the top dish can be hit.
    const byte vulnerable = top && top->Invincible == 0 ? 1 : 0;
    if (top) top->Trackable = vulnerable;
    if (bottom) bottom->Trackable = vulnerable;

    // Closed, it drifts toward the ship's side; open, it slows to a stand.
    if (Flags == 0) {
        const float shipX = ShipView ? ShipView->x : x;
        if (shipX > x && OffsetX < 3) OffsetX += 0.1f;
        if (shipX < x && OffsetX > -3) OffsetX -= 0.1f;
    } else {
        OffsetX *= 0.98f;
    }
    Move();
    Positions();

    // The closed machine opens after 200 to 500 updates. The next wait is drawn now, so it starts
    // counting once the cycle has closed again.
    if (Flags == 0) {
        if (OpenUpTimer > 0) {
            OpenUpTimer -= 1;
        } else {
            OpenUpTimer = RndInt(200, 500);
            Flags |= kOpening;
            PlaySfx(ExtendSound, 1.0f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 1.0f, 200));
        }
    }
    // The dishes part by one each update up to kOpenWidth; then the plates and pipes appear and
    // begin unfolding.
    if ((Flags & kOpening) != 0) {
        Open += 1;
        if (Open >= kOpenWidth) {
            Open = kOpenWidth;
            for (auto* plate : {TopBHG.Get().get(), BottomBHG.Get().get()})
                if (plate) plate->Visible = 1;
            for (const auto& link : HeatPipe)
                if (auto pipe = link.Get()) pipe->Visible = 1;
            Flags = (Flags & ~kOpening) | kUnfolding;
            PlaySfx(ExtendSound, 0.5f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 1.0f, 200));
        }
    }
    // With the machine fully unfolded, the pipes become homing targets and the centre becomes the
    // small flashing dot.
    if ((Flags & kUnfolding) != 0 && UnfoldStep()) {
        for (const auto& link : HeatPipe)
            if (auto pipe = link.Get()) pipe->Trackable = 1;
        SpriteImage = EndBossFlashDotImage;
        Blend = platform::LightBlend;
        ScaleX = ScaleY = 0.08f;
        Visible = 1;
        Flash = 0;
        Flags = (Flags & ~kUnfolding) | kFlash;
        PlaySfx(Charge1Sound, 0.35f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 1.0f, 200));
    }
    if ((Flags & kFlash) != 0) {
        // The dot shows on every third update. It grows to 0.10, 0.12 and 0.14 once Flash passes
        // 10, 20 and 30, and after the forty-first update it turns into a glow at scale 2.5.
        Visible = Flash % 3 == 0 ? 1 : 0;
        Flash += 1;
        if (Flash > 10) ScaleX = ScaleY = 0.10f;
        if (Flash > 20) ScaleX = ScaleY = 0.12f;
        if (Flash > 30) ScaleX = ScaleY = 0.14f;
        if (Flash > 40) {
            SpriteImage = EndBossFlashGlowImage;
            ScaleX = ScaleY = 2.5f;
            Visible = 1;
            Flags = (Flags & ~kFlash) | kGlowCollapse;
        }
    }
    if ((Flags & kGlowCollapse) != 0) {
        // Shrinking by 0.1 from 2.5, the glow falls to 0.3 or below after about 22 updates. Then
        // the centre becomes the black hole at 0.105, with its glow and lights started.
        if (ScaleX > 0.3f) {
            ScaleX -= 0.1f;
            ScaleY -= 0.1f;
        } else {
            if (auto glow = BHGlow.Get()) {
                glow->ScaleX = glow->ScaleY = 0.21f;
                glow->Visible = 1;
            }
            SpriteImage = HoleImage ? HoleImage : GameSpriteImage("bh");
            Blend = platform::AlphaBlend;
            ScaleX = ScaleY = 0.105f;
            Visible = 1;
            SetBHLights();
            StargateTimer = 0;
            Flags = (Flags & ~kGlowCollapse) | kBlackHole;
        }
    }
    // BlackHole can switch to folding, and the folding test follows within the same update, so the
    // first fold step comes at once.
    if ((Flags & kBlackHole) != 0) BlackHole();
    if ((Flags & kFolding) != 0 && FoldStep()) {
        for (auto* plate : {TopBHG.Get().get(), BottomBHG.Get().get()})
            if (plate) plate->Visible = 0;
        for (const auto& link : HeatPipe)
            if (auto pipe = link.Get()) pipe->Visible = 0;
        Flags = (Flags & ~kFolding) | kClosing;
    }
    // The dishes close by one each update. At 0, Flags is 0 again, so the drift toward the ship
    // and the OpenUpTimer cycle restart.
    if ((Flags & kClosing) != 0) {
        Open -= 1;
        if (Open <= 0) {
            Open = 0;
            Flags &= ~kClosing;
            PlaySfx(ExtendSound, 1.0f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 1.0f, 200));
        }
    }
    return 0;
}

int TEndBoss::Remove() {
    // A tattooed or already gone centre leaves as a plain sprite and touches neither its parts nor
    // the music.
    if (Tattoo != 0 || Gone()) return TQuellarSprite::Remove();
    auto self = SelfActor();
    std::vector<TQuellarSpritePtr> parts = {TopDish.Get(),   BottomDish.Get(), TopGun.Get(),
                                            BottomGun.Get(), TopBHG.Get(),     BottomBHG.Get()};
    for (const auto& link : HeatPipe) parts.push_back(link.Get());
    // With outro-by-partner switched off, the parts can be removed without their outros.
    for (const auto& part : parts)
        if (part) part->AllowOutroByPartners = 0;

    // With the top dish image cleared, the next spawn loads the pictures again.
    EndBossTopDishImage = EndBossBottomDishImage = EndBossTopGunImage = EndBossBottomGunImage = nullptr;
    EndBossTopBHGImage = EndBossBottomBHGImage = EndBossHeatPipeImage = EndBossGlowImage = nullptr;

    for (auto& link : Lights) {
        if (auto light = link.Get()) light->Remove();
        link.Reset();
    }
    if (auto glow = BHGlow.Get()) glow->Remove();
    BHGlow.Reset();
    TopDish.Reset();
    BottomDish.Reset();
    TopGun.Reset();
    BottomGun.Reset();
    TopBHG.Reset();
    BottomBHG.Reset();
    for (auto& link : HeatPipe) link.Reset();

    // The in-game sequencer resumes and the boss sequencer pauses, the reverse of what Spawn did.
    if (MusicSequencers[0]) MusicSequencers[0]->Resume();
    if (MusicSequencers[1]) MusicSequencers[1]->Pause();
    TQuellarSprite::Remove();

    // Whatever of the machine still stands goes with its centre, quietly: when the dish fell, this
    // is nothing; when the centre went some other way, no part is left behind without it.
    for (const auto& part : parts)
        if (part && !part->Gone()) part->Remove();
    return 0;
}

// Returns null and makes nothing without the gates' layer or an engine. Otherwise the boss, its
// glow and lights go on the gates' layer, the parts go on the current layer, and the parts are
// linked to one another.
std::shared_ptr<TEndBoss> TEndBoss::Spawn() {
    auto gates = SceneLayer(kGatesLayer);
    if (!gates || !CurrentEngine) return nullptr;
    LoadEndBossImages();

    auto boss = New<TEndBoss>();
    auto glow = New<TQuellarSprite>();
    // The glow is drawn behind the black hole: it goes first on the gates' layer.
    glow->AddLast(gates.get());
    glow->SpriteImage = EndBossGlowImage;
    glow->Blend = platform::LightBlend;
    glow->Visible = 0;
    glow->SparedByNukeClear = 1;
    boss->AddLast(gates.get());
    // The centre is hidden until the flash phase and can be reached by partners, so the top dish's
    // fall can take it down.
    boss->Countdown = 1;
    boss->SetPosition(kSpawnX, kSpawnY);
    boss->SpriteImage = HoleImage ? HoleImage : GameSpriteImage("bh");
    boss->VisibleOnRadar = 1;
    boss->AllowDestructionByPartners = 1;
    boss->AllowOutroByPartners = 1;
    boss->Visible = 0;
    boss->SparedByNukeClear = 1;
    boss->BHGlow = glow;
    boss->InitBHLights();

    // The parts in drawing order; their links once all of them exist.
    auto topGun = NewPart<TEndBossGun>(EndBossTopGunImage, 600, 0, false);
    auto bottomGun = NewPart<TEndBossGun>(EndBossBottomGunImage, 600, 0, false);
    // The bottom gun fires from 8 above its origin; the top gun keeps its MuzzleY.
    bottomGun->MuzzleY = -8;
    for (auto* gun : {topGun.get(), bottomGun.get()}) {
        gun->AllowDestructionByPartners = 1;
        gun->AllowOutroByPartners = 1;
        Arriving(*gun);
    }
    auto topDish = NewPart<TEndBossTopDish>(EndBossTopDishImage, 300, 8, false);
    auto bottomDish = NewPart<TEndBossBottomDish>(EndBossBottomDishImage, 300, 8, false);
    for (TEnemy* dish : {static_cast<TEnemy*>(topDish.get()), static_cast<TEnemy*>(bottomDish.get())}) {
        dish->AllowDestructionByPartners = 1;
        dish->AllowOutroByPartners = 1;
        Arriving(*dish);
    }
    auto topPlate = NewPart<TEndBossBHG>(EndBossTopBHGImage, 300, 8, false);
    auto bottomPlate = NewPart<TEndBossBHG>(EndBossBottomBHGImage, 300, 8, false);
    for (auto* plate : {topPlate.get(), bottomPlate.get()}) {
        plate->AllowDestructionByPartners = 1;
        plate->AllowOutroByPartners = 1;
        plate->Visible = 0;
    }
    for (int i = 0; i < kPipeCount; ++i) {
        auto pipe = NewPart<TEndBossHeatPipe>(EndBossHeatPipeImage, 50, 0, true);
        pipe->Visible = 0;
        // The right-hand pipes, 3 to 5, are mirrored by a negative ScaleX.
        if (i >= 3) pipe->ScaleX = -1;
        boss->HeatPipe[std::size_t(i)] = pipe;
    }
    boss->TopGun = topGun;
    boss->BottomGun = bottomGun;
    boss->TopDish = topDish;
    boss->BottomDish = bottomDish;
    boss->TopBHG = topPlate;
    boss->BottomBHG = bottomPlate;

    // Both guns and all six pipes hold up the top dish; either dish takes the rest down.
    const TQuellarSpritePtr master = topDish;
    topGun->Master = master;
    bottomGun->Master = master;
    for (const auto& link : boss->HeatPipe)
        if (auto pipe = link.Get()) pipe->Master = master;
    // Everything is placed once before the first update, so no part shows at its default position.
    boss->Positions();
    // The pipes are not partners of the top dish: through the Master links they only hold up its
    // Invincible.
    for (const TQuellarSpritePtr& partner :
         std::initializer_list<TQuellarSpritePtr>{bottomDish, bottomPlate, topPlate, topGun, bottomGun, boss})
        topDish->Partnerlist.AddLast(partner);
    bottomDish->TopDish = topDish;

    if (MusicSequencers[0]) MusicSequencers[0]->Pause();
    // The boss music plays from its start only when its sequencer has a sound.
    if (MusicSequencers[1] && !MusicSequencers[1]->Sound.empty()) MusicSequencers[1]->Play(0, 1);
    return boss;
}

// The spawner for this kind of boss: at most one per tick, while the level still has end bosses to
// come.
int TEndBoss::Timing() {
    if (!LevelParameters) return 0;
    TLevelParameter& level = *LevelParameters;
    if (level.EndBossLast != 0) {
        // Waits on the bosses still to come plus those alive, so the count it waits for is always
        // one the level can reach.
        if (!ReadyForNextPhase(level.EndBossMax + EndBossesAlive())) return 0;
        // Zeroing the delay lets a boss come on the tick its phase is ready.
        level.EndBossDelayCounter = 0;
    }
    if (level.EndBossMax <= 0) return 0;
    if (level.EndBossDelayCounter != 0) {
        level.EndBossDelayCounter -= 1;
        return 0;
    }
    // The count is lowered before spawning, and a boss is drawn a new delay between the level's
    // minimum and maximum.
    level.EndBossMax -= 1;
    Spawn();
    level.EndBossDelayCounter = RndInt(level.EndBossMinimumDelay, level.EndBossMaximumDelay);
    return 0;
}

// ---- Suction -------------------------------------------------------------------------------------

int EndBossSuctionParticle(mTLayerSprite* sprite, int clipLeft, int clipRight, int clipTop, int clipBottom) {
    // Nothing is made without a sprite, without particle room, or without the beam layer.
    if (!sprite || !ParticleRoom()) return 0;
    auto layer = SceneLayer(kBeamLayer);
    if (!layer) return 0;
    auto particle = New<mTParticle>();
    particle->AddLast(layer.get());
    particle->SpriteImage = ParticleImage;
    particle->Blend = platform::LightBlend;
    particle->Red = particle->Green = particle->Blue = 255;
    particle->ScaleX = particle->ScaleY = 0.011f;
    const double a = RndInt(0, 359);
    // The start is given as an offset of 550 along a random whole-degree angle, with the sprite
    // passed to SetPosition. The particle faces that angle and moves back along it at 4 to 5 per
    // update.
    particle->SetPosition(float(CosDeg(a) * 550), float(SinDeg(a) * 550), sprite);
    particle->Rotation = float(a);
    const double v = platform::Rnd(4, 5);
    particle->OffsetX = float(-CosDeg(a) * v);
    particle->OffsetY = float(-SinDeg(a) * v);
    // At 0.014 alpha an update the particle fades out in about 71 updates while it widens by 0.01
    // to 0.02 a step.
    particle->OffsetAlpha = -0.014f;
    particle->OffsetScaleX = float(platform::Rnd(0.01, 0.02));
    particle->OffsetScaley = 0;
    // Only nonzero offsets are set, and clipping is switched on only when at least one is given.
    if (clipLeft != 0 || clipRight != 0 || clipTop != 0 || clipBottom != 0) {
        if (clipLeft != 0) particle->ClipLeftOffset = clipLeft;
        if (clipRight != 0) particle->ClipRightOffset = clipRight;
        if (clipTop != 0) particle->ClipTopOffset = clipTop;
        if (clipBottom != 0) particle->ClipBottomOffset = clipBottom;
        particle->ClippingMode = 1;
    }
    CountParticle(*particle);
    return 0;
}

// The spawn list of end boss images is cleared first, so registering twice lists each picture
// once.
void RegisterEndBoss() {
    SpawnTimings.EndBoss = [] { return TEndBoss::Timing(); };
    ImagesAtSpawn[kEndBoss].clear();
    for (const auto& image : EndBossImages()) ImagesAtSpawn[kEndBoss].push_back(image.first);
}
