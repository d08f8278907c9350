// mTLayerSprite: the base of every object that lives in a layer. The engine calls Previous,
// Always and Update every step.
#pragma once
#include "framework/object.h"

class mTLayerSprite : public mTObject {
public:
    int Enabled = 1;        // 0 off, 1 active, n > 1: a start delay of n - 1 steps
    byte Ghost = 0;         // hit-flash counter, lowered by the engine each step
    byte UpdateEnabled = 1; // Update is called

    virtual int Always();    // every step, even while the start delay runs
    virtual int Previous();  // saves the position for interpolation, before any sprite moves
    virtual int Update();
};
