// Resource loaders for sounds: the bytes come through the container reader, the decoding from
// the platform.
#include "framework/media/sound_loaders.h"

#include "framework/files/container.h"
#include "framework/media/decode_ahead.h"

SoundPtr LoadResourceSound(const std::string& path, int flags) {
    if (std::optional<AudioSamplePtr> sample = TakeDecodedAudio(path)) return platform::LoadSound(*sample, flags);
    return platform::LoadSound(ReadPackedFile(path, ResourcePassword), flags);
}

AudioSamplePtr LoadResourceAudioSample(const std::string& path) {
    if (std::optional<AudioSamplePtr> sample = TakeDecodedAudio(path)) return *sample;
    return platform::LoadAudioSample(ReadPackedFile(path, ResourcePassword));
}
