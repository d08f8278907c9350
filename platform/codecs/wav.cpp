// WAV decoding. The RIFF extent is trusted only as far as the real bytes go; each chunk must lie
// wholly inside it, so no size read from the file can make us read past the end or allocate more
// than the file holds.
#include "platform/codecs/wav.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

AudioSamplePtr DecodeWav(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return nullptr;
    // Writers often leave out the pad byte of an odd last chunk; anything longer than that is a
    // truncated file.
    const std::uint64_t riffEnd = std::uint64_t(U32(data + 4)) + 8;
    if (riffEnd > std::uint64_t(size) + 1) return nullptr;
    const std::size_t end = std::size_t(std::min<std::uint64_t>(riffEnd, size));
    if (end < 12) return nullptr;

    int channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* pcm = nullptr;
    std::size_t pcmBytes = 0;
    std::size_t at = 12;
    while (at <= end && end - at >= 8) {
        const std::uint8_t* id = data + at;
        const std::uint32_t chunkSize = U32(data + at + 4);
        at += 8;
        if (chunkSize > end - at) return nullptr;
        const std::uint8_t* body = data + at;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (chunkSize < 16) return nullptr;
            std::uint16_t tag = U16(body);
            if (tag == kFormatExtensible) {
                if (chunkSize < 40 || U16(body + 16) < 22) return nullptr;
                tag = U16(body + 24);  // first two bytes of the sub-format id
            }
            if (tag != kFormatPcm) return nullptr;
            channels = U16(body + 2);
            rate = U32(body + 4);
            bits = U16(body + 14);
            const int blockAlign = U16(body + 12);
            if (channels < 1 || channels > 2 || (bits != 8 && bits != 16)) return nullptr;
            if (rate == 0 || rate > std::uint32_t(kMaxSampleRate)) return nullptr;
            if (blockAlign != channels * bits / 8) return nullptr;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!pcm) {
                pcm = body;
                pcmBytes = chunkSize;
            }
        }
        at += chunkSize;
        if ((chunkSize & 1) && at < end) ++at;
    }
    if (channels == 0 || !pcm) return nullptr;

    const int frameBytes = channels * bits / 8;
    const std::size_t frames = pcmBytes / std::size_t(frameBytes);
    if (frames == 0 || frames > std::size_t(0x7fffffff)) return nullptr;
    auto memory = std::make_shared<Bank>(pcm, pcm + frames * std::size_t(frameBytes));
    const int format =
        bits == 8 ? (channels == 1 ? AudioMono8 : AudioStereo8) : (channels == 1 ? AudioMono16LE : AudioStereo16LE);
    return CreateStaticAudioSample(std::move(memory), 0, int(frames), int(rate), format);
}

}  // namespace platform
