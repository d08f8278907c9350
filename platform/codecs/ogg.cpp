// Ogg Vorbis through libvorbisfile (decoding, over memory callbacks) and libvorbisenc (encoding).
// The decoder never trusts the stream's own idea of its length for more than a reservation hint.
#include "platform/codecs/ogg.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// A read cursor over caller-owned bytes; the callbacks keep at within 0..size.
struct MemoryFile {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& f = *static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    // Only whole items are copied: with size 4, 10 bytes left and count 5, two items (8 bytes) are
    // read. A size of 0 is answered first to avoid dividing by it.
    const std::size_t items = std::min(count, (f.size - f.at) / size);
    std::memcpy(out, f.data + f.at, items * size);
    f.at += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& f = *static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = ogg_int64_t(f.at);
    else if (whence == SEEK_END)
        base = ogg_int64_t(f.size);
    else if (whence != SEEK_SET)
        return -1;
    const ogg_int64_t to = base + offset;
    // A target before the start or past the end is refused and the cursor is left unchanged.
    if (to < 0 || to > ogg_int64_t(f.size)) return -1;
    f.at = std::size_t(to);
    return 0;
}

long TellMemory(void* source) { return long(static_cast<MemoryFile*>(source)->at); }

// Bytes of 16-bit PCM reserved ahead per byte of file: a Vorbis file usually decodes to 5 to 30
// times its size.
constexpr std::uint64_t kReservedPerFileByte = 32;

}  // namespace

AudioSamplePtr DecodeOggVorbis(const std::uint8_t* data, std::size_t size, std::size_t maxBytes) {
    if (!data || size == 0) return nullptr;
    MemoryFile file{data, size, 0};
    // There is no close callback, since the bytes belong to the caller.
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File vf;
    // Past this point the file must be released with ov_clear, which every path below reaches.
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return nullptr;

    AudioSamplePtr result;
    const vorbis_info* info = ov_info(&vf, -1);
    // Only mono or stereo at a positive rate up to kMaxSampleRate is decoded; anything else gives
    // null.
    if (info && (info->channels == 1 || info->channels == 2) && info->rate > 0 && info->rate <= kMaxSampleRate) {
        const int channels = info->channels;
        const long rate = info->rate;
        // Two bytes per 16-bit sample per channel, so 4 for stereo.
        const std::size_t frameBytes = std::size_t(2 * channels);
        auto memory = std::make_shared<Bank>();
        // The length the last page states is only a hint, held to what a file of this size
        // plausibly decodes to; a stream that gives more grows the buffer as it decodes.
        const ogg_int64_t total = ov_pcm_total(&vf, -1);
        // For example, a 100,000-byte stereo file with a large maxBytes allows 3,200,000 bytes, or
        // 800,000 frames, so a stream claiming 2,000,000 frames reserves only 800,000.
        const std::uint64_t likelyFrames = std::min<std::uint64_t>(size * kReservedPerFileByte, maxBytes) / frameBytes;
        if (total > 0)
            memory->reserve(std::size_t(std::min<std::uint64_t>(std::uint64_t(total), likelyFrames)) * frameBytes);
        char buffer[8192];
        int section = 0;
        int holes = 0;
        bool tooBig = false;
        for (;;) {
            // ov_read is asked for little-endian (0), 16-bit (2), signed (1) samples.
            const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
            if (got == OV_HOLE) {
                // A hole is a gap in the data; decoding skips it, but after 1000 holes it stops
                // and keeps what was read.
                if (++holes > 1000) break;
                continue;
            }
            // End of stream and read errors alike end decoding with the samples gathered so far.
            if (got <= 0) break;
            // A chained stream may change its layout; only the first one's is kept.
            const vorbis_info* now = ov_info(&vf, -1);
            if (!now || now->channels != channels || now->rate != rate) break;
            // Going past maxBytes gives no sample at all rather than a cut one.
            if (memory->size() + std::size_t(got) > maxBytes) {
                tooBig = true;
                break;
            }
            memory->insert(memory->end(), buffer, buffer + got);
        }
        // A trailing partial frame is dropped: 10 bytes of stereo make 2 frames, trimmed to 8
        // bytes. The frame count must also fit the int the sample takes.
        const std::size_t frames = memory->size() / frameBytes;
        if (!tooBig && frames > 0 && frames <= std::size_t(0x7fffffff)) {
            memory->resize(frames * frameBytes);
            memory->shrink_to_fit();
            result = CreateStaticAudioSample(std::move(memory), 0, int(frames), int(rate),
                                             channels == 1 ? AudioMono16LE : AudioStereo16LE);
        }
    }
    ov_clear(&vf);
    return result;
}

std::vector<std::uint8_t> EncodeOggVorbis(const std::int16_t* pcm, std::size_t frames, int channels, int rate,
                                          float quality) {
    std::vector<std::uint8_t> out;
    // An empty vector marks failure.
    if (!pcm || (channels != 1 && channels != 2) || rate <= 0) return out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial number keeps the output reproducible.
    ogg_stream_init(&os, 0x51554C52);

    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    // The three header packets are flushed onto pages of their own before any audio, as Vorbis
    // streams expect.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) append(page);

    // Input is fed 1024 frames at a time; interleaved 16-bit samples are split into per-channel
    // floats, with -32768 becoming -1.0.
    const std::size_t chunk = 1024;
    std::size_t done = 0;
    bool eos = false;
    while (!eos) {
        const std::size_t n = std::min(chunk, frames - done);
        if (n == 0) {
            // Writing zero frames tells the encoder the input has ended, so the blocks drained
            // next finish with an end-of-stream page.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = float(pcm[(done + i) * std::size_t(channels) + std::size_t(c)]) / 32768.0f;
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    append(page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // After the end of input, whatever is left is flushed and the loop ends even if no page
        // was marked end-of-stream.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) {
                append(page);
                if (ogg_page_eos(&page)) eos = true;
            }
            eos = true;
        }
    }
    // The encoder objects are released in the reverse order of their setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace platform
