// What the world asks of the ship and the playfield: positional sound and the phase test.
#include "game/world/views.h"

#include "framework/scene/engine.h"
#include "game/world/globals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// ---- Positional sound ---------------------------------------------------------------------------

float SoundVolumeByDistance(mTLayerSprite* sprite, float maximum, int step) {
    if (!sprite || !ShipView) return maximum;
    const double d = double(sprite->RealX()) - double(ShipView->RealX());
    const int n = TruncToInt(d / double(step));  // a step of 0 truncates to the clamp: silent
    const float volume = maximum - 0.1f * float(std::abs(double(n)));
    if (!(volume > 0)) return 0;
    return std::min(volume, maximum);
}

float SoundPanBySide(mTLayerSprite* sprite) {
    if (!sprite || !ShipView) return 1.0f;
    return sprite->RealX() >= ShipView->RealX() ? 1.0f : -1.0f;
}

// ---- The phase test -----------------------------------------------------------------------------

byte ReadyForNextPhase(int count) {
    if (!PlayfieldView || !ShipView || !CurrentEngine) return 0;
    return PlayfieldView->Mode == TDirectorMode::kPlay && PlayfieldView->NukeAlpha == 0 &&
                   CurrentEngine->SpriteCountdown == count && PodsOut == 0 && PodIn == 0 && ShipView->Enabled != 0 &&
                   ShipView->TurboEnabled == 0
               ? 1
               : 0;
}
