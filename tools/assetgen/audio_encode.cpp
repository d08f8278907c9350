/*
 * Turns float sample buffers into file bytes. Peak and Normalize scale a buffer to a target peak,
 * EncodeWav wraps samples in a 44-byte PCM WAV header, and EncodeOgg compresses interleaved
 * samples to Ogg Vorbis with libvorbis. EncodeWav clamps samples to [-1, 1]. EncodeOgg follows
 * libvorbis's required order: set up the encoder, put the three header packets on pages of their
 * own, feed audio in chunks, signal the end, then drain blocks and pages until the end-of-stream
 * page.
 */
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

#include "tools/assetgen/audio_synth.h"

namespace assetgen::audio {

// Returns the largest magnitude, or 0 for an empty buffer.
double Peak(const std::vector<float>& samples) {
    double peak = 0;
    for (float s : samples) peak = std::max(peak, double(std::abs(s)));
    return peak;
}

void Normalize(std::vector<float>& samples, double peak) {
    double p = Peak(samples);
    // Empty or all-zero buffers are left untouched, which avoids dividing by zero.
    if (p <= 0) return;
    // A single factor scales every sample, so the waveform keeps its shape and the loudest sample
    // lands exactly on `peak`. For example, a buffer peaking at 0.5 with a target of 0.84 is
    // multiplied by 1.68.
    const float k = float(peak / p);
    for (float& s : samples) s *= k;
}

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int rate, int channels, int bits) {
    const std::uint32_t bytesPerSample = std::uint32_t(bits / 8);
    // samples.size() counts every sample across all channels, so for interleaved input this is the
    // full data size.
    const std::uint32_t dataSize = std::uint32_t(samples.size()) * bytesPerSample;
    ByteBuilder b;
    b.Text("RIFF");
    // The RIFF size covers everything after these first 8 bytes: the remaining 36 header bytes
    // plus the data. For example, 1000 16-bit samples give 2036.
    b.U32(36 + dataSize);
    b.Text("WAVE");
    b.Text("fmt ");
    b.U32(16);
    b.U16(1);  // PCM
    b.U16(std::uint16_t(channels));
    b.U32(std::uint32_t(rate));
    // The byte rate, followed by the block align on the next line, both derived from the rate,
    // channel count and sample width.
    b.U32(std::uint32_t(rate) * std::uint32_t(channels) * bytesPerSample);
    b.U16(std::uint16_t(std::uint32_t(channels) * bytesPerSample));
    b.U16(std::uint16_t(bits));
    b.Text("data");
    b.U32(dataSize);
    for (float s : samples) {
        double v = std::clamp(double(s), -1.0, 1.0);
        // 8-bit WAV is unsigned around 128, so -1..1 maps to 1..255. Any other width takes the
        // signed 16-bit path, scaled by 32767.
        if (bits == 8)
            b.U8(std::uint8_t(std::lround(128 + v * 127)));
        else
            b.I16(std::int16_t(std::lround(v * 32767)));
    }
    if (dataSize % 2) b.U8(0);  // chunks are padded to an even length
    return b.Take();
}

std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& interleaved, int rate, int channels, float quality) {
    std::vector<std::uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Sets up quality-based VBR. On failure only the info struct has been initialised, so it is
    // the only one cleared before throwing.
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("vorbis: cannot set up the encoder");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x51454c4c);  // fixed serial number: identical files on every run
    ogg_packet header, comments, codebooks;
    // The three Vorbis header packets must come before any audio. Flushing right after them puts
    // them on pages of their own, so the first audio packet starts a new page.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto take = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    while (ogg_stream_flush(&os, &page) != 0) take(page);

    // The number of frames per channel; a trailing partial frame is ignored.
    const long frames = long(interleaved.size()) / channels;
    const long chunk = 4096;
    bool eos = false, finished = false;
    for (long at = 0; !eos;) {
        long n = std::min(chunk, frames - at);
        if (n > 0) {
            // libvorbis hands back one float array per channel, so the interleaved input is split
            // into them here.
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[std::size_t((at + i) * channels + c)];
            vorbis_analysis_wrote(&vd, int(n));
            at += n;
        } else if (!finished) {
            // Writing 0 frames tells libvorbis the input has ended, so it can emit the last
            // packets and mark end-of-stream.
            vorbis_analysis_wrote(&vd, 0);
            finished = true;
        } else {
            break;  // everything flushed; the last page carries the end-of-stream mark
        }
        // Drains every finished block into packets and every full page into out. eos stops page
        // collection once the end-of-stream page has been taken.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    take(page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    // Cleanup runs in reverse order of setup, with the info struct last because the other
    // structures were set up from it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace assetgen::audio
