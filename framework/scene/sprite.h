// mTSprite: a plain drawable sprite outside the layer system: an image frame drawn at a position
// with its own colour, alpha, blend, scale and rotation.
#pragma once
#include "framework/object.h"
#include "platform/image.h"

#include <string>

class mTSprite : public mTObject {
public:
    float Alpha = 1.0f;
    int Blend = 3;
    float Blue = 255.0f;
    int FramePointer = 0;
    float Green = 255.0f;
    platform::ImagePtr ImagePointer;
    std::string Name;
    float Red = 255.0f;
    float Rotation = 0.0f;
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;

    // Sets blend, alpha, colour, scale and rotation from the fields and draws the frame at x, y.
    virtual void Render();
    virtual void Update() {}
};
