// The actors' shared effects: smoke, glows and flames, and the particle count.
#include "game/world/effects.h"

#include "framework/numbers.h"
#include "framework/scene/engine.h"
#include "framework/scene/particles.h"
#include "framework/settings.h"
#include "platform/clock.h"
#include "platform/graphics.h"

// Returning false without an engine keeps callers from reaching CountParticle, which dereferences
// CurrentEngine.
bool ParticleRoom() { return CurrentEngine && CurrentEngine->ParticleCounter < ParticleLimit; }

void CountParticle(mTParticle& particle) {
    // ParticleCount 1 marks the particle as counted.
    particle.ParticleCount = 1;
    CurrentEngine->ParticleCounter += 1;
}

std::shared_ptr<mTParticle> NewSmokePuff(double fromDegree, double toDegree) {
    if (!ParticleRoom()) return nullptr;
    auto puff = New<mTParticle>();
    puff->AddLast();
    // The puff already exists here, but it is returned as null before it is counted, so the
    // engine's count never includes a puff without a layer.
    if (puff->Layer.expired()) return nullptr;
    puff->SpriteImage = ParticleImage;
    puff->Blend = platform::LightBlend;
    puff->Red = puff->Green = puff->Blue = 128;
    puff->ScaleX = puff->ScaleY = float(platform::Rnd(0.005, 0.025));
    // The direction is truncated to a whole degree before the cosine and sine are taken.
    const double d = TruncToInt(platform::Rnd(fromDegree, toDegree));
    puff->OffsetX = float(CosDeg(d) * 0.9);
    puff->OffsetY = float(SinDeg(d) * 0.9);
    puff->MuluX = puff->MuluY = 0.9f;
    puff->OffsetAlpha = -0.02f;
    CountParticle(*puff);
    return puff;
}

void TakeSway(mTLayerSprite& sprite, const mTLayerSprite& from) {
    sprite.Sine = from.Sine;
    sprite.Cosine = from.Cosine;
    sprite.SineRadius = from.SineRadius;
    sprite.CosineRadius = from.CosineRadius;
}

TQuellarSpritePtr NewGlow(float scale, byte red, byte green, byte blue) {
    auto glow = New<TQuellarSprite>();
    glow->AddLast();
    glow->SpriteImage = ParticleImage;
    glow->ScaleX = glow->ScaleY = scale;
    glow->Blend = platform::LightBlend;
    glow->Red = red;
    glow->Green = green;
    glow->Blue = blue;
    // The glow is not counted as a particle. It goes down only through an owner's Partnerlist.
    glow->AllowDestructionByPartners = 1;
    return glow;
}

void AttachGlow(TQuellarSprite& owner, const TQuellarSpritePtr& glow) {
    // Resizing to one slot drops any further slots of the owner, and slot 0 is overwritten.
    owner.SetPartner(1);
    owner.Partner[0] = glow;
    owner.Partnerlist.AddLast(glow);
}

// For example, with alpha 0.9, step 0.2 and high 1, alpha reaches 1.1, is held at 1 and step
// becomes -0.2. The next call gives 0.8.
void Flicker(mTLayerSprite& glow, float& step, float low, float high) {
    glow.Alpha += step;
    if (glow.Alpha >= high) {
        glow.Alpha = high;
        step = -step;
    } else if (glow.Alpha <= low) {
        glow.Alpha = low;
        step = -step;
    }
}
