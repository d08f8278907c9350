// mTLayerLine: a layer sprite drawn as its image stretched and turned from its own position to a
// second point (x1, y1). Either end may be placed relative to another sprite. The line's image is
// expected to have its handle at the middle of its left edge and a height equal to the line's
// thickness; the stretched width is given per draw, so lines sharing an image never disturb
// each other.
#pragma once
#include "framework/scene/layersprite.h"

class mTLayerLine : public mTLayerSprite {
public:
    float PreviousX1 = 0;  // the second point at the start of the step
    float PreviousY1 = 0;
    float x1 = 0;  // the second point
    float y1 = 0;

    int Previous() override;
    int Render(mTPlayfield* playfield) override;
    // The second point with the same circular offsets as the first.
    virtual float RealX1();
    virtual float RealY1();
    virtual int SetPosition1(float x, float y, mTLayerSprite* relativeTo = nullptr);
    virtual float TweenX1();
    virtual float TweenY1();

    // The stretched width and the angle Render uses, from the interpolated points.
    float LineLength();
    float LineAngle();
};
using mTLayerLinePtr = std::shared_ptr<mTLayerLine>;
