// The SDL back-end's audio device: one SDL device of float stereo, whose callback hands each buffer
// to the mixer (platform/audio_mixer.cpp). Works with SDL_AUDIODRIVER=dummy.
#include "platform/sdl/sdl.h"

#include <SDL.h>

#include <cstdio>

namespace platform::detail::sdl {

namespace {
void (*mixInto)(void* mixer, float* out, int frames) = nullptr;
void* mixerOfDevice = nullptr;

void SDLCALL DeviceCallback(void*, Uint8* stream, int bytes) {
    mixInto(mixerOfDevice, reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}
}  // namespace

std::uint32_t OpenAudioDevice(int rate, int frames, void (*mix)(void* mixer, float* out, int frames), void* mixer) {
    SDL_AudioDeviceID device = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        mixInto = mix;
        mixerOfDevice = mixer;
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = Uint16(frames);
        want.callback = DeviceCallback;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts our float stereo to whatever the device needs.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!device) {
        std::fprintf(stderr, "audio: no device (%s); sounds play silently\n", SDL_GetError());
        return 0;
    }
    SDL_PauseAudioDevice(device, 0);
    return device;
}

void CloseAudioDevice(std::uint32_t device) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform::detail::sdl
