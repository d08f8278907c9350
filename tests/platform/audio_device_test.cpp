// The SDL audio device (SDL_AUDIODRIVER=dummy in tests): opened on first use, shared with the
// mixer's callback thread, closed cleanly with channels still playing.
#include "platform/audio.h"
#include "platform/backend.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

namespace {

SoundPtr LoopingTone() {
    auto bank = std::make_shared<Bank>(2000);
    for (std::size_t i = 0; i < bank->size(); ++i) (*bank)[i] = std::uint8_t(128 + ((i / 20) % 2 ? 40 : -40));
    return LoadSound(CreateStaticAudioSample(bank, 0, 2000, 22050, AudioMono8), LoopSound);
}

}  // namespace

TEST(AudioDevice, OpensOnFirstUseAndClosesWithChannelsPlaying) {
    ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
    SelectBackend(Backend::Sdl);
    ASSERT_FALSE(AudioDeviceOpen());

    auto sound = LoopingTone();
    auto channel = PlaySound(sound);
    ASSERT_TRUE(AudioDeviceOpen());
    EXPECT_TRUE(ChannelPlaying(channel));

    // Busy main-thread traffic while the device thread mixes.
    for (int i = 0; i < 2000; ++i) {
        auto other = CueSound(sound);
        SetChannelVolume(other, float(i % 10) / 10.0f);
        SetChannelPan(other, float(i % 3) - 1.0f);
        ResumeChannel(other);
        SetChannelRate(channel, 0.5f + float(i % 7) / 4.0f);
        if (i % 2) StopChannel(other);
    }
    EXPECT_TRUE(ChannelPlaying(channel));

    // With the device open the mix belongs to the device.
    float out[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(MixForTests(out, 4));
    EXPECT_EQ(out[0], 0.0f);

    CloseAudio();
    EXPECT_FALSE(AudioDeviceOpen());
    EXPECT_FALSE(ChannelPlaying(channel));
    EXPECT_EQ(ActiveChannelCount(), 0);

    // And it opens again on the next use.
    auto again = PlaySound(sound);
    EXPECT_TRUE(AudioDeviceOpen());
    EXPECT_TRUE(ChannelPlaying(again));
    CloseAudio();
}
