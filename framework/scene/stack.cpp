/*
 * Stores engine, playfield and layer in parallel arrays indexed by Pointer. In writes at Pointer
 * and then advances; Out steps back and restores that entry.
 */
#include "framework/scene/stack.h"

#include "framework/scene/engine.h"

#include <algorithm>

int mTStack::In() {
    // Clamping keeps the write in range even if Pointer was set from outside.
    Pointer = std::clamp(Pointer, 0, Size - 1);
    Engine[Pointer] = CurrentEngine;
    Playfield[Pointer] = CurrentEngine ? CurrentEngine->PlayfieldPointer : nullptr;
    Layer[Pointer] = CurrentEngine ? CurrentEngine->LayerPointer : nullptr;
    if (Pointer < Size - 1) {
        ++Pointer;
        return 0;
    }
    return 1;
}

int mTStack::Out() {
    if (Pointer <= 0) return 0;
    // min guards against a Pointer set beyond Size, in which case entry Size - 1 is restored.
    Pointer = std::min(Pointer, Size) - 1;
    CurrentEngine = Engine[Pointer];
    if (CurrentEngine) {
        CurrentEngine->PlayfieldPointer = Playfield[Pointer];
        CurrentEngine->LayerPointer = Layer[Pointer];
    }
    // The entry is free again: it no longer keeps its objects alive.
    Engine[Pointer].reset();
    Playfield[Pointer].reset();
    Layer[Pointer].reset();
    return 1;
}
