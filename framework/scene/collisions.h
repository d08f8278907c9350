// The collision passes that end every engine step, and the stamina and points exchange.
//
// Sprites first write their current image into collision layers (pass 1), then each candidate's
// Collisions() runs (pass 2: monitors read the layers back and react to the sprites they touch),
// then each candidate's PostCollisions() (pass 3). A hit between two sprites of the scoring system
// exchanges stamina and points; a sprite whose stamina falls below 1 plays its Outro and is
// removed. The operations of mTLayerSprite that belong here are defined in collisions.cpp.
//
// Ids in the collision layers are weak handles to the sprites, so a layer that is not reset
// every step never reports a sprite that has gone.
#pragma once
#include "framework/list.h"
#include "framework/object.h"

class mTEngine;
class mTLayerSprite;

// The passes use only the filtered candidates (the sprites on screen, plus those flagged
// FilteredCollisionlist).
inline byte FilteredCollisionsEnabled = 0;
// The filtered candidates, rebuilt every step.
inline mTList<mTLayerSprite> FilteredCollisionList;
// The list the three passes walk in this step (FilteredCollisionList or the engine's
// Collisionlist); null outside a pass's first use.
inline mTList<mTLayerSprite>* CollisionCandidates = nullptr;

// The three passes of mTEngine::Collisions on the given engine.
int RunCollisionPasses(mTEngine& engine);
