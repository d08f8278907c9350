// WAV and Ogg Vorbis decoding, good files and bad ones.
#include "platform/audio.h"
#include "platform/codecs/ogg.h"
#include "tests/support/largest_allocation.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends v in little-endian order, lowest byte first, which is the byte order of every RIFF
// number: 0x11223344 becomes 44 33 22 11.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
// The 16-bit form of Put32, also little-endian.
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Copies exactly four characters with no terminator, so id must have at least four.
void PutId(Bytes& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(id[i]));
}
// Overwrites four bytes in place, little-endian. It patches a size once the body after it is
// known, and corrupts single header fields in the tests; at + 3 must lie inside b.
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// Brace initialisers fill the fields in this order: channels, bits, rate, pcm, listChunk.
struct WavLayout {
    int channels = 1;
    int bits = 16;
    std::uint32_t rate = 22050;
    Bytes pcm;
    bool listChunk = false;  // an odd-sized chunk (with its pad byte) before the data
};

// fmt chunk at byte 12 (size at 16), data size at 40 (or 50 with the list chunk).
Bytes MakeWav(const WavLayout& s) {
    Bytes b;
    PutId(b, "RIFF");
    // Placeholder for the RIFF size, patched at the end once the file's length is known.
    Put32(b, 0);
    PutId(b, "WAVE");
    PutId(b, "fmt ");
    // A PCM fmt body of 16 bytes: format tag 1, channels, rate, byte rate, block align and bits,
    // written in that order below.
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, std::uint16_t(s.channels));
    Put32(b, s.rate);
    // Byte rate is rate times block align: 22050 Hz, 2 channels and 16 bits give 22050 × 4 =
    // 88200.
    Put32(b, s.rate * std::uint32_t(s.channels * s.bits / 8));
    Put16(b, std::uint16_t(s.channels * s.bits / 8));
    Put16(b, std::uint16_t(s.bits));
    // Five bytes of content plus one pad byte, because chunks of odd size are padded to an even
    // length. A reader must skip 6 bytes, not 5, to find "data". The whole chunk adds 14 bytes
    // before the data chunk.
    if (s.listChunk) {
        PutId(b, "LIST");
        Put32(b, 5);
        for (char ch : std::string("abcde")) b.push_back(std::uint8_t(ch));
        b.push_back(0);
    }
    PutId(b, "data");
    Put32(b, std::uint32_t(s.pcm.size()));
    b.insert(b.end(), s.pcm.begin(), s.pcm.end());
    // The RIFF size counts everything after its own id and size field. For 240 PCM bytes without
    // the list chunk the file has 284 bytes, so the size is 276.
    Set32(b, 4, std::uint32_t(b.size() - 8));
    return b;
}

AudioSamplePtr Load(const Bytes& b) { return LoadAudioSample(b.data(), b.size()); }

// Byte i holds i*7+3 modulo 256. Because 7 is odd, any 256 consecutive bytes all differ, so a
// shift, swap or lost byte shows up in memcmp.
Bytes Counting(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(i * 7 + 3);
    return b;
}

// Interleaved frames where channel c plays at (c+1) × hertz, so swapped stereo sides would be
// caught. The amplitude of 20000 stays under the 16-bit limit.
std::vector<std::int16_t> SinePcm(int frames, int channels, double hertz, int rate) {
    std::vector<std::int16_t> pcm;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm.push_back(
                std::int16_t(std::lround(20000.0 * std::sin(2 * std::numbers::pi * hertz * (c + 1) * i / rate))));
    return pcm;
}

// Reads a little-endian 16-bit value at frame × bytes per frame + 2 × channel. For stereo 16-bit,
// frame 10 on channel 1 starts at byte 42. It only fits the 16-bit formats.
std::int16_t SampleAt(const AudioSamplePtr& s, int frame, int channel) {
    const std::uint8_t* d =
        s->Data() + std::size_t(frame) * std::size_t(AudioBytesPerFrame(s->Format())) + 2 * std::size_t(channel);
    return std::int16_t(d[0] | (d[1] << 8));
}

}  // namespace

// 240 bytes divide evenly by every block align tested (1, 2, 4), giving 240, 120, 120 and 60
// frames.
TEST(WavDecoding, EveryPcmLayoutKeepsItsFrames) {
    struct Case {
        int channels, bits, format;
    };
    for (const Case c :
         {Case{1, 8, AudioMono8}, Case{2, 8, AudioStereo8}, Case{1, 16, AudioMono16LE}, Case{2, 16, AudioStereo16LE}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.bits) + " bits");
        WavLayout layout{c.channels, c.bits, 11025, Counting(240), false};
        auto sample = Load(MakeWav(layout));
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->Format(), c.format);
        EXPECT_EQ(sample->Rate(), 11025);
        EXPECT_EQ(sample->Length(), 240 / (c.channels * c.bits / 8));
        EXPECT_EQ(std::memcmp(sample->Data(), layout.pcm.data(), 240), 0);
    }
}

// An odd-sized list chunk with its pad byte, followed by 33 bytes of data, so the walker must
// honour padding both before and after.
TEST(WavDecoding, WalksPastOtherChunksAndTheirPadding) {
    WavLayout layout{1, 8, 8000, Counting(33), true};
    auto sample = Load(MakeWav(layout));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->Length(), 33);
    EXPECT_EQ(std::memcmp(sample->Data(), layout.pcm.data(), 33), 0);
}

// The file ends right after the 33 data bytes: 77 bytes in all, while the RIFF size claims 70
// instead of 69.
TEST(WavDecoding, AMissingPadByteAtTheEndIsForgiven) {
    Bytes wav = MakeWav({1, 8, 8000, Counting(33), false});
    Set32(wav, 4, std::uint32_t(wav.size() - 8 + 1));  // claims the pad byte that is not there
    auto sample = Load(wav);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->Length(), 33);
}

// Uses the list chunk so that every proper prefix is tried, including cuts inside its pad byte and
// inside each header field; the full file must still load.
TEST(WavDecoding, EveryTruncationGivesNull) {
    const Bytes wav = MakeWav({2, 16, 22050, Counting(400), true});
    for (std::size_t n = 0; n < wav.size(); ++n) ASSERT_EQ(LoadAudioSample(wav.data(), n), nullptr) << "cut at " << n;
    EXPECT_NE(Load(wav), nullptr);
}

// Each case patches one field of a good stereo 16-bit file without the list chunk. The offsets are
// 4 RIFF size, 16 fmt size, 20 format tag, 22 channels, 24 rate, 32 block align, 34 bits and 40
// data size.
TEST(WavDecoding, AbsurdOrUnsupportedHeadersGiveNull) {
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        bool wide;  // 32-bit field, else 16-bit
    };
    const Case cases[] = {
        {"RIFF size far beyond the file", 4, 0xFFFFFFF0u, true},
        {"RIFF size 0", 4, 0, true},
        {"RIFF size shorter than its own header", 4, 3, true},
        {"fmt size beyond the file", 16, 0x7FFFFFFFu, true},
        {"fmt too short", 16, 8, true},
        {"data size beyond the file", 40, 0xFFFFFFF0u, true},
        {"data size one frame too many", 40, 404, true},
        {"float samples", 20, 3, false},
        {"no channels", 22, 0, false},
        {"three channels", 22, 3, false},
        {"rate 0", 24, 0, true},
        {"absurd rate", 24, 0x7FFFFFFFu, true},
        {"block align wrong", 32, 3, false},
        {"12-bit", 34, 12, false},
        {"32-bit", 34, 32, false},
    };
    // 400 bytes of stereo 16-bit make 100 frames, so a data size of 404 claims one frame past the
    // file.
    const Bytes good = MakeWav({2, 16, 22050, Counting(400), false});
    ASSERT_NE(Load(good), nullptr);
    for (const Case& c : cases) {
        Bytes bad = good;
        if (c.wide)
            Set32(bad, c.at, c.value);
        else {
            // 16-bit fields are written by hand in little-endian order.
            bad[c.at] = std::uint8_t(c.value);
            bad[c.at + 1] = std::uint8_t(c.value >> 8);
        }
        EXPECT_EQ(Load(bad), nullptr) << c.what;
    }
}

// Three cases: a data chunk of size 0, the "fmt " id at byte 12 replaced, and the form type at
// byte 8 replaced.
TEST(WavDecoding, NoDataOrNoFormatGivesNull) {
    Bytes noData = MakeWav({1, 8, 8000, {}, false});
    EXPECT_EQ(Load(noData), nullptr);
    Bytes noFmt = MakeWav({1, 8, 8000, Counting(10), false});
    std::memcpy(noFmt.data() + 12, "junk", 4);
    EXPECT_EQ(Load(noFmt), nullptr);
    Bytes notWave = MakeWav({1, 8, 8000, Counting(10), false});
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    EXPECT_EQ(Load(notWave), nullptr);
}

TEST(AudioLoading, UnknownOrMissingBytesGiveNull) {
    const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    EXPECT_EQ(Load(text), nullptr);
    EXPECT_EQ(LoadAudioSample(nullptr, 10), nullptr);
    EXPECT_EQ(LoadAudioSample(BankPtr()), nullptr);
    EXPECT_EQ(LoadAudioSample(std::make_shared<Bank>()), nullptr);
    EXPECT_EQ(LoadSound(BankPtr(), LoopSound), nullptr);
}

// 64 bytes of stereo 8-bit are 32 frames of 2 bytes each.
TEST(AudioLoading, SoundsFromFiles) {
    testsupport::TempDir dir;
    const Bytes wav = MakeWav({2, 8, 8000, Counting(64), false});
    {
        // The inner scope closes the stream so the file is complete on disk before LoadSound opens
        // it.
        std::ofstream out(dir / "beep.wav", std::ios::binary);
        out.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    }
    auto sound = LoadSound(dir / "beep.wav", LoopSound);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(SoundSample(sound)->Length(), 32);
    EXPECT_EQ(SoundFlagsOf(sound), LoopSound);
    EXPECT_EQ(LoadSound(dir / "missing.wav"), nullptr);
    EXPECT_EQ(LoadAudioSample(dir / "missing.wav"), nullptr);
}

TEST(AudioLoading, LoadSoundKeepsTheFlags) {
    const Bytes wav = MakeWav({1, 8, 8000, Counting(10), false});
    auto sound = LoadSound(std::make_shared<Bank>(wav), LoopSound);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(SoundFlagsOf(sound), LoopSound);
    EXPECT_EQ(SoundSample(sound)->Length(), 10);
}

// Half a second at 22050 Hz. At 441 Hz a period is exactly 50 frames; in stereo the right side
// plays 882 Hz.
class OggDecoding : public ::testing::Test {
protected:
    static constexpr int Rate = 22050;
    static constexpr int Frames = 11025;
    static Bytes Encoded(int channels) {
        const auto pcm = SinePcm(Frames, channels, 441.0, Rate);
        return EncodeOggVorbis(pcm.data(), Frames, channels, Rate);
    }
};

TEST_F(OggDecoding, MonoAndStereoComeBackAsSixteenBitSamples) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const Bytes ogg = Encoded(channels);
        ASSERT_GT(ogg.size(), 100u);
        // An Ogg stream starts with the capture pattern "OggS".
        ASSERT_EQ(std::memcmp(ogg.data(), "OggS", 4), 0);
        auto sample = Load(ogg);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->Format(), channels == 1 ? AudioMono16LE : AudioStereo16LE);
        EXPECT_EQ(sample->Rate(), Rate);
        EXPECT_EQ(sample->Length(), Frames);
        // Lossy, but the tone survives: compare the middle of the signal with the original.
        const auto pcm = SinePcm(Frames, channels, 441.0, Rate);
        // Noise energy over signal energy. Staying below 0.01 means 20 dB or better, and skipping
        // 1000 frames at each end leaves out the encoder's edges.
        double error = 0, energy = 0;
        for (int f = 1000; f < Frames - 1000; ++f)
            for (int c = 0; c < channels; ++c) {
                const double want = pcm[std::size_t(f * channels + c)];
                const double got = SampleAt(sample, f, c);
                error += (got - want) * (got - want);
                energy += want * want;
            }
        EXPECT_LT(error / energy, 0.01);
    }
}

// Cut points inside the first pages: 27 bytes is exactly one page header without its segment
// table.
TEST_F(OggDecoding, HeadersCutShortGiveNull) {
    const Bytes ogg = Encoded(2);
    for (std::size_t n : {std::size_t(4), std::size_t(27), std::size_t(58), std::size_t(200), std::size_t(1000)})
        EXPECT_EQ(LoadAudioSample(ogg.data(), n), nullptr) << "cut at " << n;
}

TEST_F(OggDecoding, AStreamCutInTheAudioKeepsWhatCameBefore) {
    const Bytes ogg = Encoded(1);
    // Cuts from the middle onward in steps of a ninth of the stream. Each cut may give null, but
    // any result must be shorter than the whole tone.
    for (std::size_t n = ogg.size() / 2; n < ogg.size(); n += ogg.size() / 9) {
        auto sample = LoadAudioSample(ogg.data(), n);
        if (sample) {
            EXPECT_LT(sample->Length(), Frames) << "cut at " << n;
        }
    }
}

TEST_F(OggDecoding, RandomBytesAfterTheSignatureGiveNull) {
    // A fixed seed makes every run try the same bytes.
    std::mt19937 random(1234);
    for (int round = 0; round < 50; ++round) {
        Bytes junk = {'O', 'g', 'g', 'S'};
        const std::size_t n = 16 + random() % 4000;
        for (std::size_t i = 0; i < n; ++i) junk.push_back(std::uint8_t(random()));
        ASSERT_EQ(Load(junk), nullptr) << "round " << round;
    }
}

TEST_F(OggDecoding, CorruptedPagesNeverGiveMoreThanTheStreamHolds) {
    const Bytes good = Encoded(2);
    std::mt19937 random(99);
    for (int round = 0; round < 40; ++round) {
        Bytes bad = good;
        // Eight random bytes are overwritten per round. The result is either null or between 1 and
        // 2 × Frames frames.
        for (int k = 0; k < 8; ++k) bad[random() % bad.size()] = std::uint8_t(random());
        auto sample = Load(bad);
        if (sample) {
            EXPECT_GT(sample->Length(), 0);
            EXPECT_LE(sample->Length(), 2 * Frames) << "round " << round;
        }
    }
}

TEST_F(OggDecoding, AStreamDecodingBeyondTheCapGivesNull) {
    // The cap counts decoded bytes: 11025 frames × 2 channels × 2 bytes = 44100. Exactly the
    // decoded size passes, one byte less fails, and 0 refuses every stream.
    const Bytes ogg = Encoded(2);  // 11025 stereo frames: 44100 bytes decoded
    EXPECT_NE(DecodeOggVorbis(ogg.data(), ogg.size(), 44100), nullptr);
    EXPECT_EQ(DecodeOggVorbis(ogg.data(), ogg.size(), 44099), nullptr);
    EXPECT_EQ(DecodeOggVorbis(ogg.data(), ogg.size(), 0), nullptr);
}

namespace {

// An Ogg page: its granule position at byte 6, its checksum at byte 22, over the whole page with
// the checksum's own bytes as zeros (CRC-32, polynomial 0x04C11DB7, neither input nor output
// reflected).
struct OggPage {
    // At is the page's offset in the stream; Size covers the 27-byte header, the segment table and
    // the body.
    std::size_t At, Size;
};

// Byte 26 of a page header gives the number of lacing values that follow, and their sum is the
// body's length. The walk stops once fewer than 27 bytes remain.
std::vector<OggPage> OggPages(const Bytes& ogg) {
    std::vector<OggPage> pages;
    for (std::size_t at = 0; at + 27 <= ogg.size();) {
        const std::size_t segments = ogg[at + 26];
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) size += ogg[at + 27 + i];
        pages.push_back({at, size});
        at += size;
    }
    return pages;
}

// The granule is written as 64 bits, little-endian. The checksum field is zeroed before the CRC
// runs over the page, since the checksum is defined over the page with those bytes zero.
void SetGranule(Bytes& ogg, const OggPage& page, std::uint64_t granule) {
    for (int i = 0; i < 8; ++i) ogg[page.At + 6 + std::size_t(i)] = std::uint8_t(granule >> (8 * i));
    Set32(ogg, page.At + 22, 0);
    std::uint32_t crc = 0;
    for (std::size_t i = page.At; i < page.At + page.Size; ++i) {
        // Each byte enters the top eight bits, and for each of its bits the register shifts left,
        // XORed with the polynomial when the top bit was set. It starts from 0 with no final XOR.
        crc ^= std::uint32_t(ogg[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    Set32(ogg, page.At + 22, crc);
}

}  // namespace

// A short file whose last page claims 60 million frames (240 MB of stereo samples, under the cap):
// the claim costs no more memory than the file's real length, and the frames decode as without it.
TEST_F(OggDecoding, ALastPageClaimingMillionsOfFramesReservesNoMoreThanTheFileGives) {
    // Three seconds of stereo, so the audio spans several pages.
    const auto pcm = SinePcm(6 * Frames, 2, 441.0, Rate);
    const Bytes good = EncodeOggVorbis(pcm.data(), 6 * Frames, 2, Rate);
    const auto pages = OggPages(good);
    ASSERT_GE(pages.size(), 4u) << "two pages of audio at least";
    // The walk must end exactly at the file's end, so pages.back() is the real last page.
    ASSERT_EQ(pages.back().At + pages.back().Size, good.size());
    Bytes liar = good;
    // 60,000,000 frames × 4 bytes = 240 MB, still under the decoder's cap.
    SetGranule(liar, pages.back(), 60'000'000);

    const AudioSamplePtr want = Load(good);
    ASSERT_NE(want, nullptr);
    // Only the decode of the altered file is measured; the function returns the largest single
    // allocation.
    testsupport::StartMeasuringAllocations();
    const AudioSamplePtr got = Load(liar);
    const std::size_t largest = testsupport::StopMeasuringAllocations();
    ASSERT_NE(got, nullptr);

    EXPECT_LT(largest, std::size_t(1) << 20) << "for a file of " << liar.size() << " bytes";
    // The last page was read (its checksum holds): every frame is there, the same as before; the
    // claim only spares the last block its trimming to the stated end.
    ASSERT_GE(got->Length(), want->Length());
    // The untrimmed last block may add some frames, but fewer than 4096.
    EXPECT_LT(got->Length(), want->Length() + 4096);
    // 4 bytes per stereo 16-bit frame; every frame the good file gives must come back unchanged.
    EXPECT_EQ(std::memcmp(got->Data(), want->Data(), std::size_t(want->Length()) * 4), 0);
}

TEST(OggEncoding, RefusesWhatVorbisCannotHold) {
    const std::int16_t pcm[4] = {};
    // Three channels, a rate of 0 and a null buffer each give an empty result rather than a
    // stream.
    EXPECT_TRUE(EncodeOggVorbis(pcm, 2, 3, 22050).empty());
    EXPECT_TRUE(EncodeOggVorbis(pcm, 2, 1, 0).empty());
    EXPECT_TRUE(EncodeOggVorbis(nullptr, 2, 1, 22050).empty());
}
