/*
 * Default step hooks of a layer sprite: each does nothing and returns 0.
 */
#include "framework/layersprite.h"

int mTLayerSprite::Always() { return 0; }
int mTLayerSprite::Previous() { return 0; }
int mTLayerSprite::Update() { return 0; }
