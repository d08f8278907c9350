// The mixer's cost: 32 channels of mixed formats and sample rates, at rates from 0.5 to 2,
// mixed in device-sized blocks. `core_percent` is the share of one core needed to mix
// 44.1 kHz stereo in real time (goal: under 2).
#include "platform/audio.h"
#include "platform/backend.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace platform;

namespace {

constexpr int kBlock = 1024;
constexpr int kChannels = 32;

SoundPtr Tone(int format, int rate, double hertz) {
    const int frames = rate;  // one second, looped
    const int bytes = AudioBytesPerFrame(format);
    auto bank = std::make_shared<Bank>(std::size_t(frames) * std::size_t(bytes));
    for (int i = 0; i < frames; ++i) {
        const double v = 0.5 * std::sin(2 * std::numbers::pi * hertz * i / rate);
        std::uint8_t* at = bank->data() + std::size_t(i) * std::size_t(bytes);
        if (bytes == 1 || format == AudioStereo8) {
            for (int c = 0; c < bytes; ++c) at[c] = std::uint8_t(128 + std::lround(v * 127));
        } else {
            const auto s = std::uint16_t(std::int16_t(std::lround(v * 32767)));
            const bool big = format == AudioMono16BE || format == AudioStereo16BE;
            for (int c = 0; c < bytes; c += 2) {
                at[c] = std::uint8_t(big ? s >> 8 : s & 0xff);
                at[c + 1] = std::uint8_t(big ? s & 0xff : s >> 8);
            }
        }
    }
    return LoadSound(CreateStaticAudioSample(bank, 0, frames, rate, format), LoopSound);
}

struct Scene {
    std::vector<SoundPtr> sounds;
    std::vector<ChannelPtr> channels;
    Scene() {
        const int formats[] = {AudioMono16LE, AudioStereo16LE, AudioMono8,
                               AudioStereo8,  AudioMono16BE,   AudioStereo16BE};
        const int rates[] = {44100, 22050, 11025, 48000, 32000};
        for (int i = 0; i < kChannels; ++i) {
            sounds.push_back(Tone(formats[i % 6], rates[i % 5], 220.0 + 37.0 * i));
            ChannelPtr c = CueSound(sounds.back());
            SetChannelRate(c, 0.5f + 1.5f * float(i) / float(kChannels - 1));
            SetChannelPan(c, float(i % 5) / 2.0f - 1.0f);
            SetChannelVolume(c, 1.0f / 8.0f);
            ResumeChannel(c);
            channels.push_back(c);
        }
    }
    ~Scene() { CloseAudio(); }
};

void SetCounters(benchmark::State& state) {
    const double audioSeconds = double(kBlock) / kMixRate;
    // A rate counter, inverted: CPU seconds per second of audio, times 100.
    state.counters["core_percent"] = benchmark::Counter(
        audioSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Mix32Channels(benchmark::State& state) {
    SelectBackend(Backend::Headless);
    Scene scene;
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        MixForTests(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state);
}
BENCHMARK(Mix32Channels);

// The same with every channel's volume changed before each block, so every block ramps.
void Mix32ChannelsRamping(benchmark::State& state) {
    SelectBackend(Backend::Headless);
    Scene scene;
    std::vector<float> out(2 * kBlock);
    int n = 0;
    for (auto _ : state) {
        const float volume = (++n % 2) ? 0.05f : 0.15f;
        for (const ChannelPtr& c : scene.channels) SetChannelVolume(c, volume);
        MixForTests(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state);
}
BENCHMARK(Mix32ChannelsRamping);

}  // namespace

BENCHMARK_MAIN();
