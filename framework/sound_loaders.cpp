// Resource loaders for sounds: the bytes come through the container reader, the decoding from
// the platform.
#include "framework/sound_loaders.h"

#include "framework/container.h"

SoundPtr LoadResourceSound(const std::string& path, int flags) {
    return platform::LoadSound(ReadPackedFile(path, ResourcePassword), flags);
}

AudioSamplePtr LoadResourceAudioSample(const std::string& path) {
    return platform::LoadAudioSample(ReadPackedFile(path, ResourcePassword));
}
