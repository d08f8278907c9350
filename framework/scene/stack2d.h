// mTStack2d: saves and restores the whole 2-D render state of the platform, so that every render
// that changes the state (the engine around its playfields, a playfield asked to, the video
// settings window) leaves it as it found it. Users balance every In with an Out.
#pragma once
#include "framework/object.h"
#include "platform/graphics.h"

#include <array>
#include <memory>

class mTStack2d : public mTObject {
public:
    static constexpr int Size = 1024;

    struct State {
        int ColorRed = 0, ColorGreen = 0, ColorBlue = 0;
        int ClsColorRed = 0, ClsColorGreen = 0, ClsColorBlue = 0;
        int MaskColorRed = 0, MaskColorGreen = 0, MaskColorBlue = 0;
        float OriginX = 0, OriginY = 0;
        int ViewportX = 0, ViewportY = 0, ViewportWidth = 0, ViewportHeight = 0;
        int Blend = 0;
        float Alpha = 0, Rotation = 0, Scalex = 0, Scaley = 0, LineWidth = 0;
        platform::FontPtr Font;
        float VirtualWidth = 0, VirtualHeight = 0;
    };

    int Pointer = 0;  // next free entry
    std::array<State, Size> Entries;

    // Stores the current render state; 1 when the stack is full (the top entry is then
    // overwritten again), else 0.
    virtual int In();
    // Sets the last stored state back and returns 1; 0 and no change when the stack is empty.
    virtual int Out();
};

// The render-state stack.
inline std::shared_ptr<mTStack2d> Stack2d = std::make_shared<mTStack2d>();
