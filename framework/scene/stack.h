// mTStack: saves and restores the current engine with its current playfield and layer, so that
// a second engine (the video settings window) can run and hand the scene back unchanged.
#pragma once
#include "framework/object.h"

#include <array>
#include <memory>

class mTEngine;
class mTPlayfield;
class mTLayer;

class mTStack : public mTObject {
public:
    static constexpr int Size = 1024;
    int Pointer = 0;  // next free entry
    std::array<std::shared_ptr<mTEngine>, Size> Engine;
    std::array<std::shared_ptr<mTPlayfield>, Size> Playfield;
    std::array<std::shared_ptr<mTLayer>, Size> Layer;

    // Stores CurrentEngine, its PlayfieldPointer and LayerPointer; 1 when the stack is full (the
    // top entry is then overwritten again), else 0.
    virtual int In();
    // Makes the last stored engine current with its stored playfield and layer and returns 1;
    // 0 and no change when the stack is empty.
    virtual int Out();
};

// The current-object stack.
inline std::shared_ptr<mTStack> Stack = std::make_shared<mTStack>();
