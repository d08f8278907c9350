// WAV decoding: RIFF/WAVE files with PCM data, 8 or 16 bits, mono or stereo.
#pragma once
#include "platform/audio.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// Decodes a whole WAV file held in memory into a sample (8-bit stays unsigned, 16-bit stays
// little-endian). Every chunk size is checked against the bytes really there: a truncated or
// corrupt file, another encoding, more than two channels or an empty data chunk give null.
AudioSamplePtr DecodeWav(const std::uint8_t* data, std::size_t size);

}  // namespace platform
