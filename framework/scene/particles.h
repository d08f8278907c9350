// Particles: short-lived layer sprites that move, grow and fade by fixed per-step amounts and
// remove themselves once faded out, and the spawners for rings, bursts, sparks and explosions.
//
// Every spawned particle goes to the back of the current layer, starts where the given sprite is
// (its interpolation included; a null sprite places it at the offsets themselves), is drawn with
// the light blend, and uses Enabled as a start delay. The spark and explosion spawners count
// their particles in the current engine's ParticleCounter and stop adding at ParticleLimit
// (framework/settings.h); rings and bursts are neither counted nor limited. All random draws come
// from the platform's one generator, in a fixed order per particle.
#pragma once
#include "framework/scene/layersprite.h"

#include <memory>

class mTSpriteImage;

class mTParticle : public mTLayerSprite {
public:
    // Un-counts the particle (once), then the sprite's own Remove.
    int Remove() override;
    // Move, grow, fade; removed in the step its alpha reaches 0 or less.
    int Update() override;
};
using mTParticlePtr = std::shared_ptr<mTParticle>;

// Image of bursts, sparks and explosions, and of rings (set by the game).
inline std::shared_ptr<mTSpriteImage> ParticleImage;
inline std::shared_ptr<mTSpriteImage> RingImage;

// One ring growing by 0.016, 0.008 or 0.004 per step and fading by 0.02; not counted.
mTParticlePtr SpawnRing16(mTLayerSprite* sprite);
mTParticlePtr SpawnRing8(mTLayerSprite* sprite);
mTParticlePtr SpawnRing4(mTLayerSprite* sprite);

// count particles flying apart and slowing down, with start delays 1, 2, 3 ...; not counted.
int SpawnBurst(mTLayerSprite* sprite, int count, float factor, byte redMin, byte redMax, byte greenMin, byte greenMax,
               byte blueMin, byte blueMax);
int SpawnBurstLarge(mTLayerSprite* sprite, int count, byte redMin, byte redMax, byte greenMin, byte greenMax,
                    byte blueMin, byte blueMax);
int SpawnBurstMedium(mTLayerSprite* sprite, int count, byte redMin, byte redMax, byte greenMin, byte greenMax,
                     byte blueMin, byte blueMax);
int SpawnBurstSmall(mTLayerSprite* sprite, int count, byte redMin, byte redMax, byte greenMin, byte greenMax,
                    byte blueMin, byte blueMax);

// Up to count grey sparks at (offsetX, offsetY) from the sprite; counted.
int SpawnSparks(mTLayerSprite* sprite, int count, float speed, int offsetX, int offsetY);

// Up to count streaks flying out at speed 5 after delay to delay + 4 steps; counted. Non-zero clip
// arguments become the particles' clip offsets with clipping mode 1.
int SpawnExplosion(mTLayerSprite* sprite, int delay, int count, int clipLeft, int clipRight, int clipTop,
                   int clipBottom);
int SpawnExplosion2(mTLayerSprite* sprite, int delay, int count, int clipLeft, int clipRight, int clipTop,
                    int clipBottom);
int SpawnExplosion3(mTLayerSprite* sprite, int delay, int count, int clipLeft, int clipRight, int clipTop,
                    int clipBottom);
