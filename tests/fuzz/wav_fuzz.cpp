// Fuzz target: the WAV loader must reject or decode any bytes without reading out of bounds or
// allocating more than the input holds. The input is given a RIFF/WAVE signature so the fuzzer
// spends its time in the chunk walk.
#include "platform/audio.h"
#include "platform/codecs/wav.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() >= 12) {
        std::memcpy(bytes.data(), "RIFF", 4);
        std::memcpy(bytes.data() + 8, "WAVE", 4);
    }
    platform::AudioSamplePtr sample = platform::DecodeWav(bytes.data(), bytes.size());
    if (sample) {
        // Touch every frame, as the mixer would.
        const std::size_t n =
            std::size_t(sample->Length()) * std::size_t(platform::AudioBytesPerFrame(sample->Format()));
        if (n > size) __builtin_trap();
        unsigned sum = 0;
        for (std::size_t i = 0; i < n; ++i) sum += sample->Data()[i];
        volatile unsigned sink = sum;
        (void)sink;
    }
    platform::LoadAudioSample(data, size);
    return 0;
}
