// Sounds and samples from resource files: plain, in the scrambled container, missing or corrupt.
#include "framework/media/sound_loaders.h"

#include "framework/files/container.h"
#include "platform/codecs/ogg.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the value low byte first, so the WAV header fields come out little-endian as the RIFF
// format needs.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Copies exactly four characters of the chunk tag and no terminator.
void PutId(Bytes& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(id[i]));
}

// A mono 8-bit WAV of `frames` frames at 11025 Hz.
Bytes Wav(int frames) {
    Bytes b;
    PutId(b, "RIFF");
    // The RIFF size counts the bytes after this field: 4 for the form tag, 24 for the fmt chunk (8
    // header plus 16 body), 8 for the data chunk header, then the sample bytes, giving 36 +
    // frames.
    Put32(b, std::uint32_t(36 + frames));
    PutId(b, "WAVE");
    PutId(b, "fmt ");
    Put32(b, 16);
    // PCM format tag 1, then one channel.
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, 11025);
    // Byte rate is rate × channels × bytes per sample, 11025 × 1 × 1; the next field gives one
    // byte per frame.
    Put32(b, 11025);
    Put16(b, 1);
    Put16(b, 8);
    PutId(b, "data");
    Put32(b, std::uint32_t(frames));
    // Unsigned 8-bit samples that cycle 128..177, so frame 49 holds 177, the value the decode test
    // reads back.
    for (int i = 0; i < frames; ++i) b.push_back(std::uint8_t(128 + (i % 50)));
    // RIFF chunks are padded to an even length, so an odd frame count such as 301 gets one zero
    // byte that the data size does not count.
    if (frames % 2) b.push_back(0);
    return b;
}

void Write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class SoundLoaders : public ::testing::Test {
protected:
    // Each test starts from the default password and clears it afterwards, so a key set here
    // cannot carry into other tests.
    void SetUp() override { ResourcePassword = DefaultResourcePassword(); }
    void TearDown() override { ResourcePassword.clear(); }
    testsupport::TempDir dir;
};

}  // namespace

TEST_F(SoundLoaders, PlainAndContainedFilesDecode) {
    const Bytes wav = Wav(301);
    Write(dir / "plain.wav", wav);
    // The same WAV bytes go into the container under the current password; both files must decode
    // to identical sounds and samples.
    auto packed = MakePackedBank(wav, "ee", ResourcePassword);
    ASSERT_NE(packed, nullptr);
    Write(dir / "packed.wav", *packed);

    for (const char* name : {"plain.wav", "packed.wav"}) {
        SCOPED_TRACE(name);
        auto sound = LoadResourceSound(dir / name, platform::LoopSound);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(platform::SoundFlagsOf(sound), platform::LoopSound);
        auto sample = LoadResourceAudioSample(dir / name);
        ASSERT_NE(sample, nullptr);
        // Length is in frames; with one byte per mono 8-bit frame, 301 frames are 301 bytes.
        EXPECT_EQ(sample->Length(), 301);
        EXPECT_EQ(sample->Rate(), 11025);
        EXPECT_EQ(sample->Format(), platform::AudioMono8);
        EXPECT_EQ(sample->Data()[49], 128 + 49);
    }
}

TEST_F(SoundLoaders, OggMusicLoadsAsAWholeSample) {
    // One second of mono 16-bit audio at 22050 Hz; the whole stream must come back as one sample
    // of all 22050 frames.
    std::vector<std::int16_t> pcm(22050);
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = std::int16_t(10000 * std::sin(double(i) / 10.0));
    const auto ogg = platform::EncodeOggVorbis(pcm.data(), pcm.size(), 1, 22050);
    auto packed = MakePackedBank(Bytes(ogg.begin(), ogg.end()), "ee", ResourcePassword);
    ASSERT_NE(packed, nullptr);
    Write(dir / "title.ogg", *packed);
    auto sample = LoadResourceAudioSample(dir / "title.ogg");
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->Length(), 22050);
    EXPECT_EQ(sample->Format(), platform::AudioMono16LE);
}

TEST_F(SoundLoaders, MissingOrCorruptFilesGiveNull) {
    EXPECT_EQ(LoadResourceSound(dir / "missing.wav", 0), nullptr);
    EXPECT_EQ(LoadResourceAudioSample(dir / "missing.ogg"), nullptr);
    Bytes cut = Wav(300);
    // Wav(300) is 344 bytes with no pad, so cutting 10 leaves 290 sample bytes under a data chunk
    // that claims 300; the loader must refuse it, not return a short sound.
    cut.resize(cut.size() - 10);
    Write(dir / "cut.wav", cut);
    EXPECT_EQ(LoadResourceSound(dir / "cut.wav", 0), nullptr);
    // Starts with the Ogg page tag, but the bytes after it do not form a valid page.
    Write(dir / "noise.ogg", Bytes{'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(LoadResourceAudioSample(dir / "noise.ogg"), nullptr);
    // Scrambled with another key: the bytes are not audio.
    auto packed = MakePackedBank(Wav(300), "ee", "another key");
    Write(dir / "wrongkey.wav", *packed);
    EXPECT_EQ(LoadResourceSound(dir / "wrongkey.wav", 0), nullptr);
}
