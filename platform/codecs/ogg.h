// Ogg Vorbis: decoding (libvorbisfile, from memory) and encoding (libvorbisenc, for the data
// generator and tests that need real Ogg files).
#pragma once
#include "platform/audio.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Largest decoded size accepted, in bytes of 16-bit PCM (about 25 minutes of stereo at 44.1 kHz).
// Vorbis packs silence very tightly, so a small file could otherwise ask for gigabytes.
constexpr std::size_t kMaxDecodedOggBytes = std::size_t(256) << 20;

// Decodes a whole Ogg Vorbis file held in memory into a 16-bit little-endian sample, mono or
// stereo. Null for a file that cannot be opened, has more than two channels, decodes to nothing
// or to more than `maxBytes`. A stream that breaks off keeps what decoded before it.
AudioSamplePtr DecodeOggVorbis(const std::uint8_t* data, std::size_t size, std::size_t maxBytes = kMaxDecodedOggBytes);

// Encodes interleaved 16-bit PCM (1 or 2 channels) as Ogg Vorbis at the given quality (-0.1..1).
// Empty on failure.
std::vector<std::uint8_t> EncodeOggVorbis(const std::int16_t* pcm, std::size_t frames, int channels, int rate,
                                          float quality = 0.4f);

}  // namespace platform
