// The mixer, heard through the mixed buffer: rate, pan, loop, channel states, ramps, formats.
#include "platform/audio.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace platform;

namespace {

constexpr int Block = 1024;

// A mono 16-bit sample from values in -1..1.
AudioSamplePtr MonoSample(const std::vector<float>& values, int rate = kMixRate) {
    auto bank = std::make_shared<Bank>();
    for (float v : values) {
        const auto s = std::int16_t(std::lround(v * 32767.0f));
        bank->push_back(std::uint8_t(s & 0xff));
        bank->push_back(std::uint8_t((s >> 8) & 0xff));
    }
    return CreateStaticAudioSample(bank, 0, int(values.size()), rate, AudioMono16LE);
}

std::vector<float> Sine(int frames, double hertz, int rate = kMixRate) {
    std::vector<float> v(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) v[std::size_t(i)] = float(0.8 * std::sin(2 * std::numbers::pi * hertz * i / rate));
    return v;
}

std::vector<float> Mix(int frames) {
    std::vector<float> out(2 * std::size_t(frames));
    EXPECT_TRUE(MixForTests(out.data(), frames));
    return out;
}

// Mixes block by block while the channel plays (and one block more); interleaved stereo.
std::vector<float> MixUntilDone(const ChannelPtr& channel, int maxBlocks = 400) {
    std::vector<float> all;
    for (int b = 0; b < maxBlocks && ChannelPlaying(channel); ++b) {
        auto block = Mix(Block);
        all.insert(all.end(), block.begin(), block.end());
    }
    EXPECT_FALSE(ChannelPlaying(channel)) << "the channel never ended";
    return all;
}

// Frames up to and including the last one with sound on the left side.
int SoundingFrames(const std::vector<float>& mix) {
    int last = -1;
    for (std::size_t f = 0; f < mix.size() / 2; ++f)
        if (std::fabs(mix[2 * f]) > 1e-4f) last = int(f);
    return last + 1;
}

// Rising zero crossings of the left side over the first `frames` frames.
int RisingCrossings(const std::vector<float>& mix, int frames) {
    int n = 0;
    for (int f = 1; f < frames; ++f)
        if (mix[2 * std::size_t(f) - 2] < 0 && mix[2 * std::size_t(f)] >= 0) ++n;
    return n;
}

float MaxAbs(const std::vector<float>& mix, int side) {
    float m = 0;
    for (std::size_t f = 0; f < mix.size() / 2; ++f) m = std::max(m, std::fabs(mix[2 * f + std::size_t(side)]));
    return m;
}

class Mixer : public ::testing::Test {
protected:
    void SetUp() override { CloseAudio(); }
    void TearDown() override { CloseAudio(); }
};

}  // namespace

TEST_F(Mixer, HeadlessNeverOpensTheDevice) {
    EXPECT_FALSE(OpenAudio());
    EXPECT_FALSE(AudioDeviceOpen());
}

TEST_F(Mixer, RateTwoIsAnOctaveUpAndHalfAsLong) {
    const int frames = 8820;  // 0.2 s of 441 Hz: a period of 100 frames
    auto sound = LoadSound(MonoSample(Sine(frames, 441.0)));

    auto normal = PlaySound(sound);
    const auto slow = MixUntilDone(normal);
    auto fast = CueSound(sound);
    SetChannelRate(fast, 2.0f);
    ResumeChannel(fast);
    const auto quick = MixUntilDone(fast);

    const int slowLength = SoundingFrames(slow);
    const int fastLength = SoundingFrames(quick);
    EXPECT_NEAR(slowLength, frames, 2);
    EXPECT_NEAR(fastLength, frames / 2, 2);
    // Same number of periods in half the time: twice the frequency.
    const int slowCycles = RisingCrossings(slow, slowLength);
    const int fastCycles = RisingCrossings(quick, fastLength);
    EXPECT_NEAR(slowCycles, 88, 1);
    EXPECT_NEAR(fastCycles, slowCycles, 1);
    EXPECT_NEAR(double(fastCycles) / fastLength, 2.0 * slowCycles / slowLength, 0.001);
}

TEST_F(Mixer, SampleRateIsHonouredAgainstTheMixRate) {
    // 22 050 frames per second: each frame lasts two mix frames.
    auto sound = LoadSound(MonoSample(Sine(2205, 441.0, 22050), 22050));
    const auto mix = MixUntilDone(PlaySound(sound));
    EXPECT_NEAR(SoundingFrames(mix), 4410, 2);
}

TEST_F(Mixer, PanHardToOneSideSilencesTheOther) {
    auto sound = LoadSound(MonoSample(Sine(4000, 441.0)));
    for (float pan : {-1.0f, 1.0f}) {
        SCOPED_TRACE(pan);
        auto channel = CueSound(sound);
        SetChannelPan(channel, pan);
        ResumeChannel(channel);
        const auto mix = MixUntilDone(channel);
        const int silent = pan < 0 ? 1 : 0;
        EXPECT_EQ(MaxAbs(mix, silent), 0.0f);
        EXPECT_GT(MaxAbs(mix, 1 - silent), 0.7f);
    }
}

TEST_F(Mixer, CentredMonoIsEqualOnBothSides) {
    auto channel = PlaySound(LoadSound(MonoSample(Sine(2000, 441.0))));
    const auto mix = Mix(1000);
    for (std::size_t f = 0; f < 1000; ++f) ASSERT_EQ(mix[2 * f], mix[2 * f + 1]);
    EXPECT_GT(MaxAbs(mix, 0), 0.7f);
}

TEST_F(Mixer, ALoopingChannelPlaysUntilStopped) {
    auto sound = LoadSound(MonoSample(Sine(1000, 441.0)), LoopSound);
    auto channel = PlaySound(sound);
    for (int b = 0; b < 20; ++b) {  // twenty times the sample's length
        const auto mix = Mix(Block);
        ASSERT_TRUE(ChannelPlaying(channel)) << "block " << b;
        ASSERT_GT(MaxAbs(mix, 0), 0.7f) << "block " << b;
    }
    StopChannel(channel);
    EXPECT_FALSE(ChannelPlaying(channel));
    Mix(Block);  // the stop fades out within one block
    EXPECT_EQ(MaxAbs(Mix(Block), 0), 0.0f);
    EXPECT_EQ(ActiveChannelCount(), 0);
}

TEST_F(Mixer, ChannelPlayingFollowsCuePauseResumeAndEnd) {
    auto sound = LoadSound(MonoSample(Sine(3000, 441.0)));
    EXPECT_FALSE(ChannelPlaying(nullptr));
    EXPECT_FALSE(ChannelPlaying(AllocChannel()));

    auto channel = CueSound(sound);
    EXPECT_FALSE(ChannelPlaying(channel));
    EXPECT_EQ(MaxAbs(Mix(Block), 0), 0.0f);  // cued: silent, and holds its place
    ResumeChannel(channel);
    EXPECT_TRUE(ChannelPlaying(channel));
    Mix(Block);
    PauseChannel(channel);
    EXPECT_FALSE(ChannelPlaying(channel));
    Mix(Block);
    EXPECT_EQ(MaxAbs(Mix(Block), 0), 0.0f);
    ResumeChannel(channel);
    EXPECT_TRUE(ChannelPlaying(channel));
    const auto rest = MixUntilDone(channel);
    EXPECT_FALSE(ChannelPlaying(channel));
    // Nothing of the cued time was lost: the whole sound took 3000 frames plus the pause fade.
    EXPECT_GT(SoundingFrames(rest), 3000 - Block - 2 * (kMixRate / 200));
    EXPECT_EQ(ActiveChannelCount(), 0);
}

TEST_F(Mixer, ValuesSetWhileCuedApplyFromTheFirstFrame) {
    auto channel = CueSound(LoadSound(MonoSample(std::vector<float>(500, 0.5f))));
    SetChannelVolume(channel, 0.5f);
    SetChannelPan(channel, 0.5f);
    ResumeChannel(channel);
    const auto mix = Mix(4);
    EXPECT_NEAR(mix[0], 0.125f, 1e-3);  // volume 0.5, left side halved by the pan
    EXPECT_NEAR(mix[1], 0.25f, 1e-3);
}

TEST_F(Mixer, VolumePanAndPauseChangesRampWithoutAStep) {
    // A constant level shows any step in the gain directly.
    auto channel = PlaySound(LoadSound(MonoSample(std::vector<float>(1000, 0.5f)), LoopSound));
    float prev = Mix(Block)[2 * (Block - 1)];
    EXPECT_NEAR(prev, 0.5f, 1e-4);
    // Each change is compared with the last frame heard before it.
    const float limit = 0.5f / float(kMixRate / 200) + 1e-4f;
    auto expectSmooth = [&](const char* what, float endLeft) {
        const auto mix = Mix(Block);
        for (std::size_t f = 0; f < Block; ++f) {
            ASSERT_LE(std::fabs(mix[2 * f] - prev), limit) << what << " at frame " << f;
            prev = mix[2 * f];
        }
        EXPECT_NEAR(prev, endLeft, 1e-4) << what;
    };
    SetChannelVolume(channel, 0.0f);
    expectSmooth("volume down", 0.0f);
    SetChannelVolume(channel, 1.0f);
    expectSmooth("volume up", 0.5f);
    SetChannelPan(channel, 1.0f);
    expectSmooth("pan right", 0.0f);
    SetChannelPan(channel, 0.0f);
    expectSmooth("pan centre", 0.5f);
    PauseChannel(channel);
    expectSmooth("pause", 0.0f);
    ResumeChannel(channel);
    expectSmooth("resume", 0.5f);
    StopChannel(channel);
    expectSmooth("stop", 0.0f);
}

TEST_F(Mixer, StaleAndNullHandlesAreIgnored) {
    auto sound = LoadSound(MonoSample(std::vector<float>(200, 0.5f)));
    auto channel = PlaySound(sound);
    StopChannel(channel);
    Mix(Block);
    ResumeChannel(channel);
    SetChannelVolume(channel, 1.0f);
    EXPECT_FALSE(ChannelPlaying(channel));
    EXPECT_EQ(ChannelVolume(channel), 0.0f);
    EXPECT_EQ(MaxAbs(Mix(Block), 0), 0.0f);

    ChannelPtr none;
    StopChannel(none);
    PauseChannel(none);
    ResumeChannel(none);
    SetChannelVolume(none, 1);
    SetChannelPan(none, 1);
    SetChannelRate(none, 1);
    SetChannelDepth(none, 1);
    EXPECT_EQ(CueSound(nullptr), nullptr);
    EXPECT_EQ(PlaySound(nullptr), nullptr);
    EXPECT_EQ(LoadSound(AudioSamplePtr()), nullptr);
    EXPECT_EQ(ActiveChannelCount(), 0);
}

TEST_F(Mixer, OutOfRangeValuesAreClamped) {
    auto channel = CueSound(LoadSound(MonoSample(std::vector<float>(200, 0.5f))));
    SetChannelVolume(channel, -3.0f);
    EXPECT_EQ(ChannelVolume(channel), 0.0f);
    SetChannelPan(channel, 7.0f);
    EXPECT_EQ(ChannelPan(channel), 1.0f);
    SetChannelRate(channel, -1.0f);
    EXPECT_EQ(ChannelRate(channel), 0.0f);
    SetChannelRate(channel, std::nanf(""));
    EXPECT_EQ(ChannelRate(channel), 0.0f);
    SetChannelRate(channel, 1e30f);
    ResumeChannel(channel);
    MixUntilDone(channel);  // a huge rate ends the sound at once, nothing worse
}

TEST_F(Mixer, AFinishedOrUnheldChannelLeavesTheMixer) {
    auto sound = LoadSound(MonoSample(std::vector<float>(300, 0.5f)));
    CueSound(sound);  // cued and dropped: nobody can ever resume it
    EXPECT_EQ(ActiveChannelCount(), 0);
    PlaySound(sound);  // started and dropped: plays to its end
    EXPECT_EQ(ActiveChannelCount(), 1);
    EXPECT_GT(MaxAbs(Mix(Block), 0), 0.4f);
    EXPECT_EQ(ActiveChannelCount(), 0);
}

TEST_F(Mixer, ManyChannelsAtOnce) {
    // 300 channels of one level: every channel is heard, and a sum beyond full scale, either way,
    // comes out at exactly full scale.
    const struct {
        float Level, Heard, Tolerance;
    } cases[] = {
        {0.001f, 0.3f, 0.01f},
        {0.01f, 1.0f, 0.0f},
        {-0.01f, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Level);
        auto sound = LoadSound(MonoSample(std::vector<float>(Block, c.Level)));
        std::vector<ChannelPtr> channels;
        for (int i = 0; i < 300; ++i) channels.push_back(PlaySound(sound));
        EXPECT_EQ(ActiveChannelCount(), 300);
        for (const float v : Mix(4)) EXPECT_NEAR(v, c.Heard, c.Tolerance);
        for (const auto& channel : channels) EXPECT_TRUE(ChannelPlaying(channel));
        CloseAudio();
    }
}

TEST_F(Mixer, EverySampleFormatReadsTheSameLevels) {
    // Left +0.5, right -0.25 (mono: +0.5 on both sides) in each format.
    struct Case {
        int format;
        std::vector<std::uint8_t> frame;
        float left, right;
    };
    const Case cases[] = {
        {AudioMono8, {192}, 0.5f, 0.5f},
        {AudioMono16LE, {0x00, 0x40}, 0.5f, 0.5f},
        {AudioMono16BE, {0x40, 0x00}, 0.5f, 0.5f},
        {AudioStereo8, {192, 96}, 0.5f, -0.25f},
        {AudioStereo16LE, {0x00, 0x40, 0x00, 0xE0}, 0.5f, -0.25f},
        {AudioStereo16BE, {0x40, 0x00, 0xE0, 0x00}, 0.5f, -0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_EQ(AudioBytesPerFrame(c.format), int(c.frame.size()));
        auto bank = std::make_shared<Bank>();
        for (int i = 0; i < 64; ++i) bank->insert(bank->end(), c.frame.begin(), c.frame.end());
        auto channel = PlaySound(LoadSound(CreateStaticAudioSample(bank, 0, 64, kMixRate, c.format)));
        const auto mix = Mix(8);
        EXPECT_NEAR(mix[0], c.left, 1e-4);
        EXPECT_NEAR(mix[1], c.right, 1e-4);
        StopChannel(channel);
        Mix(Block);
    }
}

TEST_F(Mixer, StaticSamplesShareAndCheckTheirMemory) {
    auto bank = std::make_shared<Bank>(100);
    auto whole = CreateStaticAudioSample(bank, 0, 50, 22050, AudioMono16LE);
    ASSERT_NE(whole, nullptr);
    auto part = CreateStaticAudioSample(whole->Memory(), 20, 40, 22050, AudioMono16LE);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Memory(), whole->Memory());
    EXPECT_EQ(part->Data(), whole->Data() + 20);

    EXPECT_EQ(CreateStaticAudioSample(bank, 20, 41, 22050, AudioMono16LE), nullptr);  // one frame too many
    EXPECT_EQ(CreateStaticAudioSample(bank, 101, 0, 22050, AudioMono16LE), nullptr);
    EXPECT_EQ(CreateStaticAudioSample(bank, 0, -1, 22050, AudioMono16LE), nullptr);
    EXPECT_EQ(CreateStaticAudioSample(bank, 0, 10, 0, AudioMono16LE), nullptr);
    EXPECT_EQ(CreateStaticAudioSample(bank, 0, 10, 22050, 7), nullptr);
    EXPECT_EQ(CreateStaticAudioSample(nullptr, 0, 0, 22050, AudioMono8), nullptr);

    // An empty sample is a sound that ends at once, even when it loops.
    auto empty = LoadSound(CreateStaticAudioSample(bank, 100, 0, 22050, AudioMono8), LoopSound);
    auto channel = PlaySound(empty);
    Mix(16);
    EXPECT_FALSE(ChannelPlaying(channel));
}

TEST_F(Mixer, ASampleOutlivesItsHolderWhilePlaying) {
    auto channel = PlaySound(LoadSound(MonoSample(std::vector<float>(3000, 0.5f))));
    // The sound and sample are held only by the channel now.
    const auto mix = MixUntilDone(channel);
    EXPECT_NEAR(SoundingFrames(mix), 3000, 1);
}

TEST_F(Mixer, ChannelsCanFollowTheScriptedClock) {
    headless::SetTime(5000);
    AdvanceAudioWithClock(true);
    auto channel = PlaySound(LoadSound(MonoSample(std::vector<float>(kMixRate / 50, 0.5f))));  // 20 ms
    headless::AdvanceTime(15);
    EXPECT_TRUE(ChannelPlaying(channel));
    headless::AdvanceTime(10);
    EXPECT_FALSE(ChannelPlaying(channel));
    EXPECT_EQ(ActiveChannelCount(), 0);

    headless::SetTime(0);  // set back: counts on from there
    auto again = PlaySound(LoadSound(MonoSample(std::vector<float>(kMixRate / 50, 0.5f))));
    headless::AdvanceTime(15);
    EXPECT_TRUE(ChannelPlaying(again));
    headless::AdvanceTime(10);
    EXPECT_FALSE(ChannelPlaying(again));

    AdvanceAudioWithClock(false);
    auto held = PlaySound(LoadSound(MonoSample(std::vector<float>(kMixRate / 50, 0.5f))));
    headless::AdvanceTime(1000);
    EXPECT_TRUE(ChannelPlaying(held));  // only the tests' pulls move it now
}
