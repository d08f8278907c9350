// Audio samples: frames in one of the framework's formats over shared memory, and the decoder
// choice for files held in memory.
#include "platform/audio.h"

#include "platform/codecs/ogg.h"
#include "platform/codecs/wav.h"

#include <cstring>

namespace platform {

// Bytes per frame are the bytes per sample times the channel count: 8-bit mono is 1, 16-bit mono
// and 8-bit stereo are 2, and 16-bit stereo is 4. An unknown format gives 0, and
// CreateStaticAudioSample refuses it.
int AudioBytesPerFrame(int format) {
    switch (format) {
        case AudioMono8: return 1;
        case AudioMono16LE:
        case AudioMono16BE:
        case AudioStereo8: return 2;
        case AudioStereo16LE:
        case AudioStereo16BE: return 4;
        default: return 0;
    }
}

AudioSamplePtr CreateStaticAudioSample(std::shared_ptr<const Bank> memory, std::size_t byteOffset, int length, int rate,
                                       int format) {
    const int frameBytes = AudioBytesPerFrame(format);
    if (!memory || frameBytes == 0 || length < 0 || rate <= 0 || rate > kMaxSampleRate) return nullptr;
    // This check comes first so that the subtraction on the next line cannot wrap.
    if (byteOffset > memory->size()) return nullptr;
    // This tests how many frames fit without ever computing length times frameBytes, which could
    // overflow. For example, a 1000-byte bank at offset 10 in a 4-byte format holds at most 990 /
    // 4 = 247 frames.
    if (std::size_t(length) > (memory->size() - byteOffset) / std::size_t(frameBytes)) return nullptr;
    AudioSamplePtr sample(new AudioSample);
    sample->memory_ = std::move(memory);
    sample->offset_ = byteOffset;
    sample->length_ = length;
    sample->rate_ = rate;
    sample->format_ = format;
    return sample;
}

AudioSamplePtr LoadAudioSample(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 4) return nullptr;
    // The decoder is chosen from the first four bytes alone. Data without either signature gives
    // null.
    if (std::memcmp(data, "RIFF", 4) == 0) return DecodeWav(data, size);
    if (std::memcmp(data, "OggS", 4) == 0) return DecodeOggVorbis(data, size);
    return nullptr;
}

AudioSamplePtr LoadAudioSample(const BankPtr& bytes) {
    if (!bytes) return nullptr;
    return LoadAudioSample(bytes->data(), bytes->size());
}

AudioSamplePtr LoadAudioSample(const std::string& source) { return LoadAudioSample(LoadBank(source)); }

SoundPtr LoadSound(const std::string& source, int flags) { return LoadSound(LoadAudioSample(source), flags); }

}  // namespace platform
