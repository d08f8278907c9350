// The small effects the actors share: puffs of smoke, glows and flames that go with the actor they
// belong to, and the count of the game's own particles (the engine's ParticleCounter, capped by
// ParticleLimit). A spent shot or spark fades away through TQuellarSprite::FadeAway (actor.h).
// Depends on: framework particles and settings, the actor base, the shared particle image.
#pragma once
#include "framework/object.h"
#include "game/world/actor.h"

#include <memory>

class mTParticle;

// True while one more counted particle fits under the limit (false without an engine).
bool ParticleRoom();
// The particle joins the engine's count; its Remove counts it back, once.
void CountParticle(mTParticle& particle);

// A puff of grey smoke at the back of the current layer, counted: the particle image in the light
// blend, a random size from 0.005 to 0.025, drifting at 0.9 in a random whole direction from
// fromDegree up to (not including) toDegree, slowing by 0.9 and fading by 0.02 an update. Its
// random draws come in that order. Null when there is no room for it, or no layer to show it in
// (it would never run down). The caller places it.
std::shared_ptr<mTParticle> NewSmokePuff(double fromDegree, double toDegree);
// The sprite sways as from does (sine and cosine angles and radii).
void TakeSway(mTLayerSprite& sprite, const mTLayerSprite& from);

// A glow of the particle image in the light blend at the back of the current layer, of the given
// size and colour, that goes when a sprite holding it in its partner list goes.
TQuellarSpritePtr NewGlow(float scale, byte red, byte green, byte blue);
// Makes the glow the owner's first partner (one partner slot), going down with it.
void AttachGlow(TQuellarSprite& owner, const TQuellarSpritePtr& glow);
// One step of a flickering glow: its alpha moves by step; at high or low it stops there and the
// step turns round (step is the owner's, so that it keeps its direction between updates).
void Flicker(mTLayerSprite& glow, float& step, float low, float high);
