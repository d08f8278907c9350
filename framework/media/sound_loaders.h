// Sounds and audio samples from resource files: plain files, built-in files ("incbin::" names)
// or files in the container, read with the resource password and decoded by the platform
// (WAV or Ogg Vorbis, told apart by their contents).
#pragma once
#include "framework/media/sound.h"

#include <string>

// A sound of the file with the sound flags (1: loop); null when the file cannot be read or
// decoded.
SoundPtr LoadResourceSound(const std::string& path, int flags);
// The file's audio sample; null when it cannot be read or decoded.
AudioSamplePtr LoadResourceAudioSample(const std::string& path);
