// mTLayer: an ordered list of layer sprites. The engine's Layerlist drives updates; each
// playfield's Layerlist drives drawing.
#pragma once
#include "framework/list.h"
#include "framework/object.h"

class mTLayerSprite;

class mTLayer : public mTObject {
public:
    byte Enabled = 1;                     // updated and drawn
    mTList<mTLayerSprite> Spritelist;     // the sprites, in update and draw order
};
