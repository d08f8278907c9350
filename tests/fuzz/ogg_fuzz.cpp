// Fuzz target: the Ogg Vorbis loader must reject or decode any bytes without a crash, a hang or
// an allocation beyond its cap. Inputs start with a real Ogg Vorbis stream's first bytes half of
// the time, so the fuzzer gets past the first page.
#include "platform/audio.h"
#include "platform/codecs/ogg.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const std::vector<std::uint8_t>& Seed() {
    static const std::vector<std::uint8_t> seed = [] {
        std::vector<std::int16_t> pcm(4410);
        for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = std::int16_t((i * 731) % 20000);
        return platform::EncodeOggVorbis(pcm.data(), pcm.size(), 1, 22050);
    }();
    return seed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes;
    if (size > 0 && (data[0] & 1)) {
        // The seed stream with the input written over it from a chosen offset.
        bytes = Seed();
        const std::size_t at = size > 2 ? (std::size_t(data[1]) << 4) % bytes.size() : 0;
        for (std::size_t i = 2; i < size && at + i - 2 < bytes.size(); ++i) bytes[at + i - 2] = data[i];
    } else {
        bytes.assign(data, data + size);
        if (bytes.size() >= 4) std::memcpy(bytes.data(), "OggS", 4);
    }
    platform::AudioSamplePtr sample = platform::DecodeOggVorbis(bytes.data(), bytes.size());
    if (sample && std::size_t(sample->Length()) * 4 > platform::kMaxDecodedOggBytes) __builtin_trap();
    return 0;
}
