// Effects, widget sounds, queued effects, the music sequencer and sample slices, heard through
// the platform's mixed buffer on the headless back-end.
#include "framework/media/sound.h"

#include "platform/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Frames per mix call in the loops that drain channels.
constexpr int Block = 1024;

// A mono 16-bit sample of `frames` frames at a constant level, at 44.1 kHz unless told.
AudioSamplePtr LevelSample(int frames, float level, int rate = platform::kMixRate,
                           int format = platform::AudioMono16LE) {
    // Each frame is written as 16-bit little-endian; level 0.5 gives lround(16383.5) = 16384.
    auto bank = std::make_shared<platform::Bank>();
    const auto v = std::int16_t(std::lround(level * 32767.0f));
    // For stereo the same value is written to both channels, so a frame is 4 bytes instead of 2.
    const int channels = format == platform::AudioStereo16LE ? 2 : 1;
    for (int i = 0; i < frames * channels; ++i) {
        bank->push_back(std::uint8_t(v & 0xff));
        bank->push_back(std::uint8_t((v >> 8) & 0xff));
    }
    return platform::CreateStaticAudioSample(bank, 0, frames, rate, format);
}

SoundPtr LevelSound(int frames, float level, int flags = 0) { return LoadSound(LevelSample(frames, level), flags); }

// Returns interleaved stereo floats, two per frame, with the left channel at even indices; a
// failed mix is recorded but the buffer is still returned.
std::vector<float> Mix(int frames) {
    std::vector<float> out(2 * std::size_t(frames));
    EXPECT_TRUE(platform::MixForTests(out.data(), frames));
    return out;
}

// Copies the effects list in order so it can be compared with an expected vector.
std::vector<ChannelPtr> Listed() { return {SfxChannels.begin(), SfxChannels.end()}; }

void MixUntilSilent(const ChannelPtr& channel) {
    // At most 200 blocks (204,800 frames), so a channel that never ends fails the assertion
    // instead of hanging the test.
    for (int b = 0; b < 200 && ChannelPlaying(channel); ++b) Mix(Block);
    ASSERT_FALSE(ChannelPlaying(channel));
}

class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        // Resets every global the effects and music code reads; TearDown runs the same reset so
        // later tests start clean.
        platform::CloseAudio();
        platform::headless::SetTime(0);
        SfxVolume = 1.0f;
        MusicVolume = 1.0f;
        SfxChannelListEnabled = 1;
        SfxChannels.Clear();
        SfxQueue.Clear();
        GuiSoundChannel = nullptr;
    }
    void TearDown() override { SetUp(); }
};

}  // namespace

TEST_F(Sounds, PlaySfxStartsANewScaledChannelAndRecordsIt) {
    SfxVolume = 0.5f;
    auto sound = LevelSound(4000, 0.5f);
    // The channel volume is the given 0.8 times SfxVolume 0.5, so 0.4 is expected; rate 2.0 and
    // pan -0.5 are passed straight to the channel.
    ChannelPtr a = PlaySfx(sound, 2.0f, -0.5f, 3.0f, 0.8f);
    ChannelPtr b = PlaySfx(sound);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(ChannelPlaying(a));
    EXPECT_FLOAT_EQ(platform::ChannelVolume(a), 0.4f);
    EXPECT_FLOAT_EQ(platform::ChannelPan(a), -0.5f);
    EXPECT_FLOAT_EQ(platform::ChannelRate(a), 2.0f);
    EXPECT_EQ(Listed(), (std::vector<ChannelPtr>{a, b}));
    // Heard from the first frame: a at 0.5 × 0.4 on the left, b at 0.5 × 0.5.
    EXPECT_NEAR(Mix(1)[0], 0.2f + 0.25f, 1e-3);
}

TEST_F(Sounds, SilentEffectsOrNoSoundStartNothing) {
    auto sound = LevelSound(4000, 0.5f);
    SfxVolume = 0.0f;
    // With SfxVolume at 0, neither an effect nor a widget sound gets a channel; a null sound
    // starts nothing even at full volume.
    EXPECT_EQ(PlaySfx(sound), nullptr);
    PlayGuiSound(sound);
    EXPECT_EQ(GuiSoundChannel, nullptr);
    SfxVolume = 1.0f;
    EXPECT_EQ(PlaySfx(nullptr), nullptr);
    EXPECT_TRUE(SfxChannels.IsEmpty());
    EXPECT_EQ(platform::ActiveChannelCount(), 0);
    // Every value of the block must be exactly zero, since no channel was ever created.
    for (float v : Mix(Block)) ASSERT_EQ(v, 0.0f);
}

TEST_F(Sounds, CleanSfxChannelsDropsWhatNoLongerPlays) {
    // 100 frames end within the first block; 100000 frames outlast it.
    ChannelPtr shortOne = PlaySfx(LevelSound(100, 0.5f));
    ChannelPtr longOne = PlaySfx(LevelSound(100000, 0.5f));
    ChannelPtr paused = PlaySfx(LevelSound(100000, 0.5f));
    PauseChannel(paused);
    Mix(Block);
    CleanSfxChannels();
    EXPECT_EQ(Listed(), (std::vector<ChannelPtr>{longOne}));
    EXPECT_FALSE(ChannelPlaying(shortOne));

    // Paused channels do not count as playing, so the next clean-up drops them too.
    PauseSfxChannels();
    EXPECT_FALSE(ChannelPlaying(longOne));
    // Clean-up also stops the channels it drops, which is why resuming below cannot restart this
    // one.
    CleanSfxChannels();
    EXPECT_TRUE(SfxChannels.IsEmpty());
    ResumeChannel(longOne);
    EXPECT_FALSE(ChannelPlaying(longOne));  // stopped for good
}

TEST_F(Sounds, PauseAndResumeSfxChannels) {
    ChannelPtr a = PlaySfx(LevelSound(100000, 0.5f));
    ChannelPtr b = PlaySfx(LevelSound(100000, 0.5f));
    PauseSfxChannels();
    EXPECT_FALSE(ChannelPlaying(a));
    EXPECT_FALSE(ChannelPlaying(b));
    ResumeSfxChannels();
    EXPECT_TRUE(ChannelPlaying(a));
    EXPECT_TRUE(ChannelPlaying(b));
}

TEST_F(Sounds, WithTheListSwitchedOffChannelsAreNeitherRecordedNorCleaned) {
    // With the list off, PlaySfx records nothing and CleanSfxChannels leaves even a finished
    // channel that was added by hand.
    SfxChannelListEnabled = 0;
    ChannelPtr a = PlaySfx(LevelSound(100, 0.5f));
    EXPECT_TRUE(SfxChannels.IsEmpty());
    SfxChannels.AddLast(a);
    Mix(Block);
    CleanSfxChannels();
    EXPECT_EQ(std::size_t(SfxChannels.Count()), 1u);
}

TEST_F(Sounds, StopSfxChannelsStopsEveryEffect) {
    ChannelPtr a = PlaySfx(LevelSound(100000, 0.5f), 1, 0, 0, 1);
    // A looping sound never ends on its own, so it must still be stopped explicitly.
    ChannelPtr b = PlaySfx(LevelSound(100000, 0.5f, platform::LoopSound));
    StopSfxChannels();
    EXPECT_TRUE(SfxChannels.IsEmpty());
    EXPECT_FALSE(ChannelPlaying(a));
    EXPECT_FALSE(ChannelPlaying(b));
    Mix(Block);
    // The second block must be entirely silent after the stop.
    for (float v : Mix(Block)) ASSERT_EQ(v, 0.0f);
}

TEST_F(Sounds, OnlyOneWidgetSoundAtATime) {
    auto hover = LevelSound(2000, 0.5f);
    auto click = LevelSound(2000, 0.25f);
    // Rate 3 and volume 0.5 on a 0.5-level sound give 0.25 on the first left frame.
    PlayGuiSound(hover, 3.0f, 0, 0, 0.5f);
    ChannelPtr first = GuiSoundChannel;
    ASSERT_NE(first, nullptr);
    PlayGuiSound(click);  // same frame: dropped, not queued
    EXPECT_EQ(GuiSoundChannel, first);
    EXPECT_FLOAT_EQ(platform::ChannelRate(first), 3.0f);
    EXPECT_NEAR(Mix(1)[0], 0.25f, 1e-3);
    EXPECT_TRUE(SfxChannels.IsEmpty());  // widget sounds are not effects

    // A new widget sound is accepted only once the previous channel has finished.
    MixUntilSilent(first);
    PlayGuiSound(click);
    EXPECT_NE(GuiSoundChannel, first);
    EXPECT_TRUE(ChannelPlaying(GuiSoundChannel));
}

TEST_F(Sounds, QueuedEffectsPlayWhenDueOnTheClock) {
    auto sound = LevelSound(100000, 0.1f);
    platform::headless::SetTime(1000);
    // Each delay is added to the clock, giving due times 1500, 1200 and 1900; the queue keeps
    // insertion order rather than sorting, so 1500 stays first.
    QueueSfx(500, sound, 1, 0, 0, 1);
    QueueSfx(200, sound, 2, 0, 0, 1);
    QueueSfx(900, sound, 3, 0, 0, 1);
    ASSERT_EQ(std::size_t(SfxQueue.Count()), 3u);
    EXPECT_EQ(SfxQueue.First()->Time, 1500);

    // Just short of the earliest due time, 1200, so nothing plays yet.
    platform::headless::SetTime(1199.9);
    UpdateSfxQueue();
    EXPECT_EQ(std::size_t(SfxQueue.Count()), 3u);
    EXPECT_TRUE(SfxChannels.IsEmpty());

    platform::headless::SetTime(1600);  // two fall due together: both play, in queue order
    UpdateSfxQueue();
    ASSERT_EQ(std::size_t(SfxChannels.Count()), 2u);
    EXPECT_FLOAT_EQ(platform::ChannelRate(SfxChannels.ValueAtIndex(0)), 1.0f);
    EXPECT_FLOAT_EQ(platform::ChannelRate(SfxChannels.ValueAtIndex(1)), 2.0f);
    ASSERT_EQ(std::size_t(SfxQueue.Count()), 1u);
    EXPECT_FLOAT_EQ(SfxQueue.First()->Rate, 3.0f);

    platform::headless::SetTime(1900);
    UpdateSfxQueue();
    EXPECT_TRUE(SfxQueue.IsEmpty());
    // All three 100000-frame channels are still playing and recorded in the effects list.
    EXPECT_EQ(std::size_t(SfxChannels.Count()), 3u);
}

TEST_F(Sounds, AQueuedEffectFollowsTheEffectsVolumeWhenItPlays) {
    // Due 10 ms after time 0; the effects volume is read only when the entry falls due, and at
    // zero the entry is dropped without a channel.
    QueueSfx(10, LevelSound(1000, 0.5f));
    SfxVolume = 0.0f;
    platform::headless::SetTime(10);
    UpdateSfxQueue();
    EXPECT_TRUE(SfxQueue.IsEmpty());
    EXPECT_TRUE(SfxChannels.IsEmpty());
}

TEST_F(Sounds, SequencerPlaysTheCuesThenLoopsFromReset) {
    // Each cue has its own level, so the mix tells which one is heard.
    mTAudioSequencer music;
    // Cue levels 0.1, 0.2 and 0.3 with lengths 1500, 2000 and 2500 frames.
    for (int cue = 0; cue < 3; ++cue) music.AddCue(LevelSound(1500 + 500 * cue, 0.1f * float(cue + 1)));
    SfxVolume = 0.0f;  // music does not follow the effects volume
    // Starts at cue 0; after the last cue playback continues from cue 1, which gives the expected
    // order 0, 1, 2, 1, 2, 1, 2.
    music.Play(0, 1);
    std::vector<int> cues, heard;
    ChannelPtr last;
    // Stops after seven cues have been seen, or after 400 steps if the sequencer stalls.
    for (int step = 0; step < 400 && cues.size() < 7; ++step) {
        music.Update();
        if (music.Channel != last) {  // a new cue started
            last = music.Channel;
            cues.push_back(music.Cue);
            // Level × 10 gives 1, 2 or 3, and subtracting 1 turns that into the cue index, so the
            // mix shows which cue is actually sounding.
            heard.push_back(int(std::lround(Mix(1)[0] * 10.0f)) - 1);
        }
        // Several 512-frame steps pass within each cue, so Update is called many times while a cue
        // is still running.
        Mix(512);
    }
    EXPECT_EQ(cues, (std::vector<int>{0, 1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(heard, cues);
    EXPECT_TRUE(SfxChannels.IsEmpty());
}

TEST_F(Sounds, SequencerVolumeEasesTowardItsTarget) {
    mTAudioSequencer music;
    music.AddCue(LevelSound(100, 0.5f, platform::LoopSound));
    MusicVolume = 0.5f;
    music.Play(0, 0);
    music.Volume = 0.0f;
    music.Update();  // applies the volume in force, then takes the first step
    float previous = platform::ChannelVolume(music.Channel);
    EXPECT_FLOAT_EQ(previous, 0.5f);
    // The channel got RealVolume 1.0 × MusicVolume 0.5 = 0.5 before RealVolume took one 0.005 step
    // toward 0, reaching 0.995.
    EXPECT_FLOAT_EQ(music.RealVolume, 0.995f);
    for (int step = 0; step < 10; ++step) {
        music.Update();
        const float now = platform::ChannelVolume(music.Channel);
        // Each step lowers RealVolume by 0.005, so the channel volume falls by 0.005 × 0.5 =
        // 0.0025.
        EXPECT_NEAR(previous - now, 0.005f * MusicVolume, 1e-5) << "step " << step;
        previous = now;
    }
    // It comes to rest less than one step below the target, from above and from below.
    music.Volume = 0.5f;
    // 400 steps of 0.005 cover 2.0, more than any distance between 0 and 1.
    for (int step = 0; step < 400; ++step) music.Update();
    EXPECT_LE(music.RealVolume, 0.5f);
    EXPECT_GT(music.RealVolume, 0.495f);
    // Starting below the target, the volume must rise and settle in the same band.
    music.RealVolume = 0.2f;
    for (int step = 0; step < 400; ++step) music.Update();
    EXPECT_LE(music.RealVolume, 0.5f);
    EXPECT_GT(music.RealVolume, 0.495f);
}

TEST_F(Sounds, SequencerPauseHoldsTheCueAndResumeGoesOn) {
    mTAudioSequencer music;
    music.AddCue(LevelSound(600, 0.5f));
    music.AddCue(LevelSound(600, 0.5f));
    music.Play(0, 0);
    music.Pause();
    EXPECT_EQ(music.PauseEnabled, 1);
    // Pause stops the channel from playing but keeps it, so Update must not read it as finished.
    EXPECT_FALSE(ChannelPlaying(music.Channel));
    for (int step = 0; step < 5; ++step) {
        Mix(Block);
        music.Update();
    }
    EXPECT_EQ(music.Cue, 0);  // a paused channel is not a finished one
    music.Resume();
    EXPECT_EQ(music.PauseEnabled, 0);
    EXPECT_TRUE(ChannelPlaying(music.Channel));
    // The first cue ends once resumed; the next Update starts cue 1 on a new, playing channel.
    MixUntilSilent(music.Channel);
    music.Update();
    EXPECT_EQ(music.Cue, 1);
    EXPECT_TRUE(ChannelPlaying(music.Channel));

    // Play again restarts at any cue and stops the old channel.
    ChannelPtr old = music.Channel;
    music.Play(0, 0);
    EXPECT_FALSE(ChannelPlaying(old));
    EXPECT_EQ(music.Cue, 0);
}

TEST_F(Sounds, ASequencerWithoutThatCueStaysSilent) {
    mTAudioSequencer empty;
    // With no cues, every call has nothing to start and the channel stays null.
    empty.Play(0, 1);
    empty.Update();
    empty.Pause();
    empty.Resume();
    EXPECT_EQ(empty.Channel, nullptr);

    mTAudioSequencer music;
    music.AddCue(LevelSound(100, 0.5f));
    music.Play(0, 5);  // after the only cue it is told to go on from a cue that does not exist
    Mix(Block);
    music.Update();
    // Cue keeps the requested index 5 even though no channel could start for it.
    EXPECT_EQ(music.Cue, 5);
    EXPECT_EQ(music.Channel, nullptr);
    // A negative cue starts nothing either.
    music.Play(-1, 0);
    EXPECT_EQ(music.Channel, nullptr);
}

TEST_F(Sounds, SliceOfTheWholeSampleSharesItsMemory) {
    // At a rate of 1000, one frame lasts one millisecond, so slice times in ms map directly to
    // frame counts.
    auto sample = LevelSample(1000, 0.5f, 1000);
    // An end of 0 stands for the end of the sample, so 0 to 0 covers all 1000 frames without
    // copying.
    auto sound = SoundFromSampleSlice(sample, 0, 0, platform::LoopSound);
    ASSERT_NE(sound, nullptr);
    auto slice = platform::SoundSample(sound);
    EXPECT_EQ(slice->Length(), 1000);
    EXPECT_EQ(slice->Data(), sample->Data());
    EXPECT_EQ(slice->Memory(), sample->Memory());
    EXPECT_EQ(platform::SoundFlagsOf(sound), platform::LoopSound);
}

TEST_F(Sounds, SliceBoundsInEveryFormat) {
    struct Case {
        int format;
        int frameBytes;
    };
    for (const Case c : {Case{platform::AudioMono16LE, 2}, Case{platform::AudioStereo16LE, 4}}) {
        SCOPED_TRACE(c.format);
        auto sample = LevelSample(1000, 0.5f, 1000, c.format);  // 1000 frames, one per millisecond
        auto part = platform::SoundSample(SoundFromSampleSlice(sample, 250, 500, 0));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->Length(), 250);
        EXPECT_EQ(part->Rate(), 1000);
        EXPECT_EQ(part->Format(), c.format);
        // The slice begins 250 frames in: 500 bytes for mono, 1000 for stereo.
        EXPECT_EQ(part->Data(), sample->Data() + 250 * c.frameBytes);
        // An end beyond the sample is clamped: 900 to 5000 ms leaves 100 frames.
        auto tail = platform::SoundSample(SoundFromSampleSlice(sample, 900, 5000, 0));
        ASSERT_NE(tail, nullptr);
        EXPECT_EQ(tail->Length(), 100);
        // Starting exactly at the end is allowed and gives an empty slice.
        auto atEnd = platform::SoundSample(SoundFromSampleSlice(sample, 1000, 0, 0));
        ASSERT_NE(atEnd, nullptr);
        EXPECT_EQ(atEnd->Length(), 0);
    }
    auto sample = LevelSample(1000, 0.5f, 1000);
    // 1000.5 ms lies past the 1000th frame, so it is rejected instead of clamped.
    EXPECT_EQ(SoundFromSampleSlice(sample, 1000.5, 0, 0), nullptr);  // starts beyond the end
    EXPECT_EQ(SoundFromSampleSlice(sample, -1, 500, 0), nullptr);    // starts before 0
    EXPECT_EQ(SoundFromSampleSlice(sample, 600, 500, 0), nullptr);   // ends before it starts
    EXPECT_EQ(SoundFromSampleSlice(sample, 100, -5, 0), nullptr);
    EXPECT_EQ(SoundFromSampleSlice(sample, std::nan(""), 0, 0), nullptr);
    EXPECT_EQ(SoundFromSampleSlice(nullptr, 0, 0, 0), nullptr);
}

TEST_F(Sounds, CueSampleSliceGivesAPausedChannelOfThePart) {
    // First half at 0.25, second half at 0.5.
    auto bank = std::make_shared<platform::Bank>();
    for (int i = 0; i < 2000; ++i) {
        const std::int16_t v = i < 1000 ? 8192 : 16384;
        bank->push_back(std::uint8_t(v & 0xff));
        bank->push_back(std::uint8_t(v >> 8));
    }
    auto sample = platform::CreateStaticAudioSample(bank, 0, 2000, platform::kMixRate, platform::AudioMono16LE);
    // Duration of 1000 frames in milliseconds at the mix rate, so the slice starts at frame 1000,
    // where the louder half begins.
    const double halfMs = 1000.0 * 1000.0 / platform::kMixRate;
    ChannelPtr channel = CueSampleSlice(sample, halfMs, 0);
    ASSERT_NE(channel, nullptr);
    EXPECT_FALSE(ChannelPlaying(channel));
    ResumeChannel(channel);
    const auto mix = Mix(1200);
    // 16384 / 32767 is within 1e-3 of 0.5; frame 990 is still inside the 1000-frame slice, while
    // frame 1100 is past it.
    EXPECT_NEAR(mix[0], 0.5f, 1e-3);
    EXPECT_NEAR(mix[2 * 990], 0.5f, 1e-3);
    EXPECT_EQ(mix[2 * 1100], 0.0f);  // only the second half, then done
    EXPECT_FALSE(ChannelPlaying(channel));
    // An end of -1 is rejected.
    EXPECT_EQ(CueSampleSlice(sample, 0, -1), nullptr);
}
