// Particles and their spawners.
#include "framework/scene/particles.h"

#include "framework/media/spriteimage.h"
#include "framework/scene/engine.h"
#include "framework/settings.h"
#include "platform/clock.h"

#include <algorithm>

// Runs each particle's life and spawns particles. Every spawner builds its particles through
// NewParticle and gives each one per-step offsets for position, scale and alpha, plus a start
// delay in Enabled. Update does the stepping: it moves the particle, adds the scale and alpha
// offsets, and calls Remove once alpha is no longer positive. SpawnSparks and Explosion call
// BelowLimit before each particle and Count after placing it. Remove subtracts ParticleCount and
// then zeroes it, so ParticleCounter goes up and down once per counted particle. Ring and Burst
// call neither BelowLimit nor Count.
int mTParticle::Remove() {
    // Un-counted once, however often Remove is called.
    if (CurrentEngine) CurrentEngine->ParticleCounter -= ParticleCount;
    ParticleCount = 0;
    return mTLayerSprite::Remove();
}

int mTParticle::Update() {
    Move();
    ScaleX += OffsetScaleX;
    ScaleY += OffsetScaley;
    Alpha += OffsetAlpha;
    // The negated test also removes a particle whose Alpha is NaN. A particle whose OffsetAlpha is
    // zero or positive is never removed here.
    if (!(Alpha > 0)) Remove();
    return 0;
}

namespace {

// The draw from Rnd(0, 359) is truncated, so every spawner's flight directions fall on whole
// degrees.
double RandomAngle() { return double(TruncToInt(platform::Rnd(0, 359))); }

// A new particle at the back of the current layer, placed on the sprite.
mTParticlePtr NewParticle(mTLayerSprite* sprite, float dx, float dy, const std::shared_ptr<mTSpriteImage>& image) {
    auto particle = New<mTParticle>();
    particle->AddLast(nullptr);
    particle->SetPosition(dx, dy, sprite);
    particle->SpriteImage = image;
    particle->Blend = 4;
    return particle;
}

// This is read once per particle, and the counter only rises during a spawn loop, so a loop that
// reaches the limit adds nothing more. With the limit at 100 and the counter at 98, asking for 5
// adds 2. Without an engine it is false, so the counted spawners add nothing.
bool BelowLimit() { return CurrentEngine && CurrentEngine->ParticleCounter < ParticleLimit; }

// Only a particle that found a layer is counted: one that is in no list never runs, so it would
// never be counted back and the limit would fill up for good.
void Count(mTParticle& particle) {
    if (particle.Layer.expired()) return;
    particle.ParticleCount = 1;
    // CurrentEngine is not checked here. Both callers reach Count only after BelowLimit found an
    // engine in the same iteration.
    CurrentEngine->ParticleCounter += 1;
}

mTParticlePtr Ring(mTLayerSprite* sprite, float growth) {
    if (!CurrentEngine) return nullptr;
    auto p = NewParticle(sprite, 0, 0, RingImage);
    p->Red = p->Green = p->Blue = 255;
    // The ring starts at scale 0 and grows by growth each step. With 0.016 it reaches scale 0.8
    // after 50 steps.
    p->ScaleX = p->ScaleY = 0;
    p->OffsetScaleX = p->OffsetScaley = growth;
    p->OffsetAlpha = -0.02f;
    return p;
}

void Burst(mTLayerSprite* sprite, int count, double scaleMin, double scaleMax, double factor, double speed,
           float alphaStep, byte redMin, byte redMax, byte greenMin, byte greenMax, byte blueMin, byte blueMax) {
    if (!CurrentEngine) return;
    for (int i = 0; i < count; ++i) {
        auto p = NewParticle(sprite, 0, 0, ParticleImage);
        // For each particle the random draws come in the order scale, red, green, blue, angle.
        // Changing that order changes every burst made from the same generator state.
        p->ScaleX = p->ScaleY = float(platform::Rnd(scaleMin, scaleMax) * factor);
        p->Red = float(platform::Rnd(redMin, redMax));
        p->Green = float(platform::Rnd(greenMin, greenMax));
        p->Blue = float(platform::Rnd(blueMin, blueMax));
        const double angle = RandomAngle();
        p->OffsetX = float(CosDeg(angle) * speed);
        p->OffsetY = float(SinDeg(angle) * speed);
        p->MuluX = p->MuluY = 0.9f;
        p->OffsetAlpha = alphaStep;
        // Start delays of 1, 2, 3 ... stagger the particles by one step each, so the last one
        // waits count steps.
        p->Enabled = i + 1;
    }
}

void Explosion(mTLayerSprite* sprite, int delay, int count, int clipLeft, int clipRight, int clipTop, int clipBottom,
               float startScale, double alphaA, double alphaB, double growA, double growB) {
    // A negative delay would leave counted particles waiting for ever.
    delay = std::max(delay, 0);
    // Particles keep their own clip settings unless at least one clip argument is non-zero. In
    // that case only the non-zero arguments are copied, and ClippingMode becomes 1.
    const bool clipped = clipLeft || clipRight || clipTop || clipBottom;
    for (int i = 0; i < count; ++i) {
        if (!BelowLimit()) continue;
        auto p = NewParticle(sprite, 0, 0, ParticleImage);
        p->ScaleX = p->ScaleY = startScale;
        p->Red = 255;
        p->Green = 224;
        p->Blue = 128;
        const double angle = RandomAngle();
        p->Rotation = float(angle);
        p->OffsetX = float(CosDeg(angle) * 5);
        p->OffsetY = float(SinDeg(angle) * 5);
        p->OffsetAlpha = float(platform::Rnd(alphaA, alphaB));
        // Only OffsetScaleX grows, and ScaleY stays at startScale. Because Rotation is set to the
        // flight angle, each particle stretches into a streak along its own direction.
        p->OffsetScaleX = float(platform::Rnd(growA, growB));
        // The start delay is delay plus one plus a random part, truncated. With delay 10 and a
        // draw of 2.7 it is trunc(13.7) = 13.
        p->Enabled = TruncToInt(double(delay) + platform::Rnd(5, 0) + 1);
        if (clipped) {
            if (clipLeft) p->ClipLeftOffset = clipLeft;
            if (clipRight) p->ClipRightOffset = clipRight;
            if (clipTop) p->ClipTopOffset = clipTop;
            if (clipBottom) p->ClipBottomOffset = clipBottom;
            p->ClippingMode = 1;
        }
        Count(*p);
    }
}

}  // namespace

mTParticlePtr SpawnRing16(mTLayerSprite* sprite) { return Ring(sprite, 0.016f); }
mTParticlePtr SpawnRing8(mTLayerSprite* sprite) { return Ring(sprite, 0.008f); }
mTParticlePtr SpawnRing4(mTLayerSprite* sprite) { return Ring(sprite, 0.004f); }

int SpawnBurst(mTLayerSprite* sprite, int count, float factor, byte redMin, byte redMax, byte greenMin, byte greenMax,
               byte blueMin, byte blueMax) {
    // Speed and both scale bounds are multiplied by factor. Factor 0.5 gives speed 3 and scales
    // between 0.05 and 0.25, with a fade of 0.01 per step.
    Burst(sprite, count, 0.1, 0.5, factor, 6.0 * factor, -0.01f, redMin, redMax, greenMin, greenMax, blueMin, blueMax);
    return 0;
}

int SpawnBurstLarge(mTLayerSprite* sprite, int count, byte redMin, byte redMax, byte greenMin, byte greenMax,
                    byte blueMin, byte blueMax) {
    Burst(sprite, count, 0.1, 0.5, 1, 6, -0.02f, redMin, redMax, greenMin, greenMax, blueMin, blueMax);
    return 0;
}

int SpawnBurstMedium(mTLayerSprite* sprite, int count, byte redMin, byte redMax, byte greenMin, byte greenMax,
                     byte blueMin, byte blueMax) {
    // This burst has half the large burst's speed and scales between 0.025 and 0.25.
    Burst(sprite, count, 0.025, 0.25, 1, 3, -0.02f, redMin, redMax, greenMin, greenMax, blueMin, blueMax);
    return 0;
}

int SpawnBurstSmall(mTLayerSprite* sprite, int count, byte redMin, byte redMax, byte greenMin, byte greenMax,
                    byte blueMin, byte blueMax) {
    // This is the smallest preset, with speed 1.5 and scales between 0.0125 and 0.0625.
    Burst(sprite, count, 0.0125, 0.0625, 1, 1.5, -0.02f, redMin, redMax, greenMin, greenMax, blueMin, blueMax);
    return 0;
}

int SpawnSparks(mTLayerSprite* sprite, int count, float speed, int offsetX, int offsetY) {
    for (int i = 0; i < count; ++i) {
        if (!BelowLimit()) continue;
        auto p = NewParticle(sprite, float(offsetX), float(offsetY), ParticleImage);
        p->ScaleX = p->ScaleY = float(platform::Rnd(0.005, 0.025));
        p->Red = p->Green = p->Blue = 128;
        const double angle = RandomAngle();
        p->OffsetX = float(CosDeg(angle) * speed);
        p->OffsetY = float(SinDeg(angle) * speed);
        p->MuluX = p->MuluY = 0.9f;
        p->OffsetAlpha = -0.02f;
        p->Enabled = i + 1;
        Count(*p);
    }
    return 0;
}

int SpawnExplosion(mTLayerSprite* sprite, int delay, int count, int clipLeft, int clipRight, int clipTop,
                   int clipBottom) {
    // Each particle fades by between 0.005 and 0.01 per step and stretches by between 0.01 and
    // 0.02 from a start scale of 0.011. The later presets start smaller and fade faster.
    Explosion(sprite, delay, count, clipLeft, clipRight, clipTop, clipBottom, 0.011f, -0.005, -0.01, 0.01, 0.02);
    return 0;
}

int SpawnExplosion2(mTLayerSprite* sprite, int delay, int count, int clipLeft, int clipRight, int clipTop,
                    int clipBottom) {
    Explosion(sprite, delay, count, clipLeft, clipRight, clipTop, clipBottom, 0.008f, -0.01, -0.015, 0.015, 0.02);
    return 0;
}

int SpawnExplosion3(mTLayerSprite* sprite, int delay, int count, int clipLeft, int clipRight, int clipTop,
                    int clipBottom) {
    Explosion(sprite, delay, count, clipLeft, clipRight, clipTop, clipBottom, 0.005f, -0.015, -0.03, 0.018, 0.023);
    return 0;
}
