// The big saucer and its tractor beam.
#include "game/enemies/bigsaucer.h"

#include "framework/media/image_loaders.h"
#include "framework/scene/particles.h"
#include "game/world/globals.h"
#include "game/world/views.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <cmath>

// Like the large enemies' death, but the debris comes at once instead of after a delay, and the
// explosion runs at frame delay 2 instead of 1.
const TEnemyOutro& TBigSaucer::Death() const {
    static constexpr TEnemyOutro kDeath{TDebris::kExplosion, 0, 8, TRing::kRing16, &Explosion1Sound, 0.8f, 0.4f, 2};
    return kDeath;
}

// Any beam already made is dropped first, so a second call leaves no stray parts. The new line and
// both glows start at alpha 0 and disabled, and only Catch turns them on. The lambda is the one
// recipe for the two red glows, which differ only in scale.
int TBigSaucer::SetupTractorBeam() {
    DropTractorBeam();
    mTLayer* layer = Layer.lock().get();
    LaserBeam = New<mTLayerLine>();
    LaserBeam->AddLast(layer);
    LaserBeam->SpriteImage = GameSpriteImage("rla");
    LaserBeam->Alpha = 0;
    LaserBeam->Blend = platform::LightBlend;
    LaserBeam->Tattoo = 1;
    LaserBeam->Enabled = 0;
    auto glow = [&](float scale) {
        auto flash = New<mTLayerSprite>();
        flash->AddLast(layer);
        flash->SpriteImage = ParticleImage;
        flash->Red = 255;
        flash->Green = flash->Blue = 0;
        flash->Blend = platform::LightBlend;
        flash->Alpha = 0;
        flash->ScaleX = flash->ScaleY = scale;
        flash->Tattoo = 1;
        flash->Enabled = 0;
        return flash;
    };
    Flash = glow(0.1f);
    TargetFlash = glow(0.25f);
    return 0;
}

// The line is walked as a sprite together with the glows. A missing part is skipped, and the
// pointers are cleared afterwards, so a repeated call does nothing more.
void TBigSaucer::DropTractorBeam() {
    // They are tattooed to outlast a clear of their layer while the saucer flies; they go with it.
    for (mTLayerSprite* part : {static_cast<mTLayerSprite*>(LaserBeam.get()), Flash.get(), TargetFlash.get()}) {
        if (!part) continue;
        part->Tattoo = 0;
        part->Remove();
    }
    LaserBeam.reset();
    Flash.reset();
    TargetFlash.reset();
}

int TBigSaucer::Remove() {
    auto self = SelfActor();  // the layer's entry may be the last owner
    BigSaucerImage.reset();
    // Dead is the ship's hold counter here, so zeroing it lets a held ship steer again at once.
    if (ShipView) ShipView->Dead = 0;
    DropTractorBeam();
    return TEnemy::Remove();
}

int TBigSaucer::Update() {
    Arrive();
    Animation(0, LastFrame(), 1, 0);
    Move();
    // This fixed sideways speed comes on top of whatever Move applies.
    x += float(Direction);
    if (!ShipView) return 0;
    TShipView& ship = *ShipView;
    if (ship.Dead == 0) {
        for (mTLayerSprite* part : {static_cast<mTLayerSprite*>(LaserBeam.get()), Flash.get(), TargetFlash.get()})
            if (part) part->Enabled = 0;
        // The pause runs only while the ship is free.
        if (TractorBeamPause > 0)
            TractorBeamPause -= 1;
        else if (ship.Enabled == 1 && x > ship.x - kCatchRange && x < ship.x + kCatchRange && ship.TurboEnabled == 0)
            Catch();
    }
    // Catch sets Dead to kHoldTime in this same update, so Hold runs at once and the beam is drawn
    // from the first update of a catch.
    if (ship.Dead > 0) Hold();
    return 0;
}

// Stops the ship's vertical drift and holds it for kHoldTime updates. It also picks the rest
// before the next catch, which is RndInt(100, 400), so 100 to 399 updates.
void TBigSaucer::Catch() {
    TShipView& ship = *ShipView;
    for (mTLayerSprite* part : {static_cast<mTLayerSprite*>(LaserBeam.get()), Flash.get(), TargetFlash.get()})
        if (part) part->Enabled = 1;
    // Scrolling the world at the saucer's own speed is what drags the held ship along with it.
    ScrollSpeedX = float(Direction);
    ScrollSpeedY = 0;
    ship.OffsetY = 0;
    ship.Dead = kHoldTime;
    TractorBeamPause = RndInt(100, 400);
}

void TBigSaucer::Hold() {
    TShipView& ship = *ShipView;
    // The world, and the held ship with it, moves with the saucer.
    ScrollSpeedX = float(Direction);
    for (mTLayerSprite* part : {static_cast<mTLayerSprite*>(LaserBeam.get()), Flash.get(), TargetFlash.get()})
        if (part) part->Alpha += TractorBeamOffsetAlpha;
    if (Flash) {
        // With the step at 0.1 from alpha 0, the glow passes 1 after about ten updates. The step
        // then turns negative and the charge sound plays once per rise; below 0 it turns positive
        // again, so all three parts pulse together.
        if (Flash->Alpha > 1 && TractorBeamOffsetAlpha > 0) {
            TractorBeamOffsetAlpha = -std::fabs(TractorBeamOffsetAlpha);
            PlaySfx(Charge1Sound, 0.75f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 1.0f, 200));
        }
        if (Flash->Alpha < 0 && TractorBeamOffsetAlpha < 0) TractorBeamOffsetAlpha = std::fabs(TractorBeamOffsetAlpha);
        // Positions are refreshed on every held update, so the beam follows both the bobbing
        // saucer and the ship.
        Flash->SetPosition(0, -kBeamRise, this);
    }
    if (TargetFlash) TargetFlash->SetPosition(0, 0, &ship);
    if (LaserBeam) {
        LaserBeam->SetPosition(0, -kBeamRise, this);
        LaserBeam->SetPosition1(0, 0, &ship);
    }
}

namespace {
constexpr const char* kBigSaucerFile = "gfx/bsaucer.png";
}  // namespace

int TBigSaucer::Stargate() {
    SpawnEnemy(kBigSaucer);
    return 0;
}

void RegisterBigSaucer() {
    RegisterEnemy(
        kBigSaucer,
        [] {
            // Loaded when one comes; a missing file ends the game with its name, as at start-up.
            if (!BigSaucerImage) BigSaucerImage = LoadSpriteImageFile(SpawnedSequence(kBigSaucerFile));
            auto saucer = New<TBigSaucer>();
            // A 16 px sine bob from a random phase keeps saucers out of step with each other.
            saucer->SineRadius = 16;
            saucer->Sine = float(platform::Rnd(0, 359));
            saucer->OffsetSine = 1;
            saucer->SpriteImage = BigSaucerImage;
            saucer->Stamina = 500;
            saucer->FireDelay = RndInt(100, 300);  // it never fires
            return TQuellarSpritePtr(saucer);
        },
        [](TQuellarSprite& enemy, int, int) {
            auto& saucer = static_cast<TBigSaucer&>(enemy);
            // The beam is made only once the saucer stands at its gate. Direction becomes plus or
            // minus kSpeed.
            saucer.SetupTractorBeam();
            saucer.Direction = TakeSpawnDirectionSign() * TBigSaucer::kSpeed;
        });
    ImagesAtSpawn[kBigSaucer] = {SpawnedSequence(kBigSaucerFile)};
}
