// What the headless back-end's controls ask of the mixer (platform/audio_mixer.cpp).
#pragma once

namespace platform::detail {

// Mixes the next `frames` stereo frames into `out` while no device is open, advancing every
// channel; with an open device it fills silence and returns false.
bool MixWithoutDevice(float* out, int frames);

}  // namespace platform::detail
