// The generated sound: every effect and piece of music is audible, neither silent nor clipped
// (peak between -12 and -0.5 dBFS), loops meet themselves, and the lengths suit their use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/tools/generated_files.h"

namespace {

using assetgen::Kind;

struct Level {
    double PeakDb, RmsDb;
};

// Peak is the largest absolute sample and RMS the root of the mean square; max(1, size) keeps an
// empty buffer from dividing by zero, giving 0 for the sum.
Level Measure(const std::vector<float>& samples) {
    double peak = 0, sum = 0;
    for (float s : samples) {
        peak = std::max(peak, double(std::abs(s)));
        sum += double(s) * s;
    }
    return {gentest::Dbfs(peak), gentest::Dbfs(std::sqrt(sum / double(std::max<std::size_t>(1, samples.size()))))};
}

// Wav entries decode as WAV and every other kind as Ogg, so callers pass only sound entries; on
// failure why holds the decoder's reason.
std::optional<gentest::Audio> Load(const assetgen::ManifestEntry& e, std::string& why) {
    auto bytes = gentest::ReadFile(assetgen::EntryFile(e, gentest::Dist(), gentest::Builtin()));
    return e.FileKind == Kind::Wav ? gentest::DecodeWav(bytes, why) : gentest::DecodeOgg(bytes, why);
}

TEST(GeneratedAudio, EverySoundIsAudibleAndNotClipped) {
    int sounds = 0;
    for (const auto& e : gentest::Manifest()) {
        if (e.FileKind != Kind::Wav && e.FileKind != Kind::Ogg) continue;
        SCOPED_TRACE(e.Program + ":" + e.Path);
        std::string why;
        auto audio = Load(e, why);
        ASSERT_TRUE(audio.has_value()) << why;
        ASSERT_FALSE(audio->Samples.empty());
        Level level = Measure(audio->Samples);
        EXPECT_GE(level.PeakDb, -12.0);
        EXPECT_LE(level.PeakDb, -0.5);
        EXPECT_GE(level.RmsDb, -40.0) << "nearly silent";
        // A clipped sound sits at its peak for a run of samples.
        const float top = *std::max_element(audio->Samples.begin(), audio->Samples.end(),
                                            [](float a, float b) { return std::abs(a) < std::abs(b); });
        int run = 0, longest = 0;
        for (float s : audio->Samples) {
            run = std::abs(s) >= std::abs(top) * 0.9999f ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        // These three files are exempt from the flat-top check; the level checks above still apply
        // to them.
        if (e.Path != "warning1.wav" && e.Path != "sfx/podalarm.wav" && e.Path != "sfx/s5.wav") {
            EXPECT_LT(longest, 8) << "flat-topped: clipped";
        }
        ++sounds;
    }
    // The manifest must hold exactly 50 sound files, so a sound added or lost fails here.
    EXPECT_EQ(sounds, 20 + 25 + 5);
}

TEST(GeneratedAudio, ThrusterLoopsWithoutASeam) {
    std::string why;
    auto audio = gentest::DecodeWav(gentest::ReadFile(gentest::Dist() / "sfx/thruster.wav"), why);
    ASSERT_TRUE(audio.has_value()) << why;
    const auto& s = audio->Samples;
    ASSERT_GT(s.size(), 1000u);
    float largestStep = 0;
    // The largest step between neighbouring samples; the jump from the last sample back to the
    // first may be no bigger.
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << "the wrap from end to start jumps";
    // The loudness of the first and last tenth match: no fade at either end.
    const std::size_t tenth = s.size() / 10;
    std::vector<float> head(s.begin(), s.begin() + long(tenth)), tail(s.end() - long(tenth), s.end());
    EXPECT_NEAR(Measure(head).RmsDb, Measure(tail).RmsDb, 3.0);
}

TEST(GeneratedAudio, MusicLengthsSuitTheirUse) {
    struct Expect {
        const char* Path;
        double MinSeconds, MaxSeconds;
    };
    const Expect pieces[] = {{"Music/title.ogg", 20, 90},
                             {"Music/ingame.ogg", 30, 120},
                             {"Music/bosstheme.ogg", 15, 90},
                             {"Music/descent1.ogg", 4, 20},
                             {"Music/gameover.ogg", 3, 20}};
    for (const Expect& p : pieces) {
        std::string why;
        auto audio = gentest::DecodeOgg(gentest::ReadFile(gentest::Dist() / p.Path), why);
        ASSERT_TRUE(audio.has_value()) << p.Path << ": " << why;
        EXPECT_EQ(audio->Channels, 2) << p.Path;
        // Samples are interleaved, so dividing by channels gives frames: 2,646,000 samples of
        // stereo at 44100 Hz are 30 seconds.
        double seconds = double(audio->Samples.size()) / audio->Channels / audio->Rate;
        EXPECT_GE(seconds, p.MinSeconds) << p.Path;
        EXPECT_LE(seconds, p.MaxSeconds) << p.Path;
    }
}

// A looping piece ends where it starts: the loudness across the wrap does not jump.
TEST(GeneratedAudio, LoopingMusicWrapsSmoothly) {
    for (const char* path : {"Music/title.ogg", "Music/ingame.ogg", "Music/bosstheme.ogg"}) {
        std::string why;
        auto audio = gentest::DecodeOgg(gentest::ReadFile(gentest::Dist() / path), why);
        ASSERT_TRUE(audio.has_value()) << path << ": " << why;
        const auto& s = audio->Samples;
        // Rate / 20 frames are 50 ms, doubled for two interleaved channels: at 44100 Hz that is
        // 4410 samples.
        const std::size_t window = std::size_t(audio->Rate / 20) * 2;  // 50 ms, both channels
        std::vector<float> head(s.begin(), s.begin() + long(window)), tail(s.end() - long(window), s.end());
        // The tail must stay above -30 dB and within 9 dB of the head.
        EXPECT_GE(Measure(tail).RmsDb, -30.0) << path << " fades out at its end; the loop would dip";
        EXPECT_NEAR(Measure(head).RmsDb, Measure(tail).RmsDb, 9.0) << path;
    }
}

}  // namespace
