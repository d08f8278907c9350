// mTLayerLine: the second point, its interpolation, and drawing as a stretched, turned image.
#include "framework/scene/layerline.h"

#include "framework/scene/engine.h"

#include <cmath>

// The second point gets the same circular offset as the first, from Cosine and CosineRadius, so a
// line on a circular path moves as a whole instead of bending. A zero radius skips the
// trigonometry.
float mTLayerLine::RealX1() {
    return CosineRadius == 0 ? x1 : float(double(x1) + CosDeg(Cosine) * double(CosineRadius));
}

float mTLayerLine::RealY1() { return SineRadius == 0 ? y1 : float(double(y1) + SinDeg(Sine) * double(SineRadius)); }

// Both ends are stored at the start of the step so that TweenX1/TweenY1 can interpolate the second
// point the same way the base class interpolates the first.
int mTLayerLine::Previous() {
    PreviousX1 = RealX1();
    PreviousY1 = RealY1();
    return mTLayerSprite::Previous();
}

float mTLayerLine::TweenX1() {
    if (TimingActive && CurrentEngine) {
        return Interpolate(PreviousX1, RealX1(), CurrentEngine->Tween);
    }
    return RealX1();
}

float mTLayerLine::TweenY1() {
    if (TimingActive && CurrentEngine) {
        return Interpolate(PreviousY1, RealY1(), CurrentEngine->Tween);
    }
    return RealY1();
}

// Relative placement offsets both the current and the previous position from the other sprite, so
// the end follows it without a tween jump. Absolute placement sets the previous position equal to
// the current one, so no interpolation happens.
int mTLayerLine::SetPosition1(float px, float py, mTLayerSprite* relativeTo) {
    if (relativeTo) {
        x1 = relativeTo->RealX() + px;
        y1 = relativeTo->RealY() + py;
        PreviousX1 = relativeTo->PreviousX + px;
        PreviousY1 = relativeTo->PreviousY + py;
    } else {
        x1 = PreviousX1 = px;
        y1 = PreviousY1 = py;
    }
    return 0;
}

float mTLayerLine::LineLength() {
    double dx = double(TweenX1()) - TweenX(), dy = double(TweenY1()) - TweenY();
    return float(std::sqrt(dy * dy + dx * dx));
}

float mTLayerLine::LineAngle() {
    double dx = double(TweenX1()) - TweenX(), dy = double(TweenY1()) - TweenY();
    return float(ATan2Deg(dy, dx));
}

// Rotation is set even when nothing is drawn. For example, ends at (0,0) and (3,4) give a width of
// 5 and an angle of about 53.13 degrees.
int mTLayerLine::Render(mTPlayfield* playfield) {
    int width = TruncToInt(LineLength());
    Rotation = LineAngle();
    // A line shorter than a pixel has nothing to stretch.
    if (width <= 0) return 0;
    return RenderImage(playfield, float(width));
}
