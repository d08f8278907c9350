// Readers for the generator's output, used by the generator's tests: the manifest, PNG headers,
// WAV and Ogg audio, scene and recording files. Each returns a failure text instead of crashing.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/manifest.h"

namespace gentest {

// Paths come from macros that the build defines, so they point at the build's own generator
// output.
inline std::filesystem::path Dist() { return QUELLAR_ASSETGEN_DIST; }
inline std::filesystem::path Builtin() { return QUELLAR_ASSETGEN_BUILTIN; }
inline std::vector<assetgen::ManifestEntry> Manifest() { return assetgen::ReadManifestFile(QUELLAR_ASSETGEN_MANIFEST); }

// A file that cannot be opened gives an empty vector rather than an error.
inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian reads over a byte vector; `ok` turns false when a read runs past the end.
struct Reader {
    // Holds a reference, so the vector must outlive the Reader.
    const std::vector<std::uint8_t>& Data;
    std::size_t At = 0;
    bool Ok = true;
    bool End() const { return At >= Data.size(); }
    // Joins n bytes low byte first (0x34, 0x12 gives 0x1234). A read past the end returns 0 and
    // moves At to the end, so End() turns true and every later read also fails.
    std::uint32_t Bytes(int n) {
        if (At + std::size_t(n) > Data.size()) {
            Ok = false;
            At = Data.size();
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint32_t(Data[At + std::size_t(i)]) << (8 * i);
        At += std::size_t(n);
        return v;
    }
    std::uint8_t U8() { return std::uint8_t(Bytes(1)); }
    std::uint16_t U16() { return std::uint16_t(Bytes(2)); }
    std::int32_t I32() { return std::int32_t(Bytes(4)); }
    // Reinterprets the four bytes as a float without conversion.
    float F32() {
        std::uint32_t bits = Bytes(4);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // A line ended by LF (a CR before it is dropped); fails without an LF.
    std::string Line() {
        std::string s;
        while (At < Data.size() && Data[At] != '\n') s += char(Data[At++]);
        if (At >= Data.size()) {
            Ok = false;
            return s;
        }
        ++At;
        if (!s.empty() && s.back() == '\r') s.pop_back();
        return s;
    }
};

struct PngInfo {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgba;
};
// Uses libpng's simplified API to decode into 8-bit RGBA; PNG_IMAGE_SIZE gives width times height
// times 4 bytes, and a row stride of 0 means packed rows.
inline std::optional<PngInfo> DecodePng(const std::vector<std::uint8_t>& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    PngInfo info{int(image.width), int(image.height), std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, info.Rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return info;
}

struct Audio {
    int Rate = 0, Channels = 0, Bits = 0;
    std::vector<float> Samples;  // interleaved, -1..1
};

inline std::optional<Audio> DecodeWav(const std::vector<std::uint8_t>& bytes, std::string& why) {
    Reader r{bytes};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4)) {
        why = "no RIFF/WAVE header";
        return std::nullopt;
    }
    // Skips the 12-byte RIFF header (tag, size, WAVE) to the first chunk.
    r.At = 12;
    Audio a;
    bool haveFormat = false;
    while (r.At + 8 <= bytes.size()) {
        // Each chunk is a 4-byte id, a 4-byte size, then its body.
        std::string id(bytes.begin() + long(r.At), bytes.begin() + long(r.At) + 4);
        r.At += 4;
        std::uint32_t size = r.Bytes(4);
        std::size_t body = r.At;
        if (body + size > bytes.size()) {
            why = "chunk " + id + " runs past the end";
            return std::nullopt;
        }
        if (id == "fmt ") {
            if (r.U16() != 1) {
                why = "not PCM";
                return std::nullopt;
            }
            a.Channels = r.U16();
            a.Rate = int(r.Bytes(4));
            // Byte rate and block alignment are read past unused.
            r.Bytes(4);
            r.U16();
            a.Bits = r.U16();
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || (a.Bits != 8 && a.Bits != 16) || (a.Channels != 1 && a.Channels != 2)) {
                why = "data before a usable format";
                return std::nullopt;
            }
            Reader d{bytes, body};
            // The value count is the body size over the bytes per sample, so 1000 bytes of 16-bit
            // audio give 500 interleaved values. 8-bit samples are unsigned around 128.
            for (std::size_t i = 0; i < size / std::size_t(a.Bits / 8); ++i)
                a.Samples.push_back(a.Bits == 8 ? (float(d.U8()) - 128.0f) / 128.0f
                                                : float(std::int16_t(d.U16())) / 32768.0f);
            return a;
        }
        // Chunk bodies of odd length are followed by one padding byte.
        r.At = body + size + (size & 1);
    }
    why = "no data chunk";
    return std::nullopt;
}

inline std::optional<Audio> DecodeOgg(const std::vector<std::uint8_t>& bytes, std::string& why) {
    struct Source {
        const std::vector<std::uint8_t>* Data;
        std::size_t At;
    } source{&bytes, 0};
    // Only the read callback is set, so libvorbisfile treats the stream as not seekable.
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* out, size_t size, size_t count, void* s) -> size_t {
        auto* src = static_cast<Source*>(s);
        // Clamps the read to the bytes left and reports whole items, as fread does.
        size_t n = std::min(size * count, src->Data->size() - src->At);
        std::memcpy(out, src->Data->data() + src->At, n);
        src->At += n;
        return size ? n / size : 0;
    };
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        why = "not an Ogg Vorbis stream";
        return std::nullopt;
    }
    // -1 asks for the info of the current bitstream section.
    vorbis_info* info = ov_info(&file, -1);
    Audio a;
    a.Rate = int(info->rate);
    a.Channels = info->channels;
    a.Bits = 16;
    for (;;) {
        float** pcm;
        int section;
        // Returns samples per channel in pcm[channel][sample]: a negative value is an error, zero
        // is the end. The loop interleaves the channels to match Samples.
        long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&file);
            why = "decode error";
            return std::nullopt;
        }
        if (n == 0) break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < a.Channels; ++c) a.Samples.push_back(pcm[c][i]);
    }
    ov_clear(&file);
    return a;
}

// Level in decibels from 20 log10: 0.5 gives about -6.02, and zero or less gives -1000 rather than
// minus infinity.
inline double Dbfs(double v) { return v <= 0 ? -1000.0 : 20.0 * std::log10(v); }

// Fields match the order ParseScene reads them in.
struct SceneRecord {
    int Detail;
    std::string Name;
    int Blend;
    float Alpha, Red, Green, Blue, Rotation, ScaleX, ScaleY, X, Y;
};
// Parses a scene file in the record layout; nullopt when a record is cut short.
inline std::optional<std::vector<SceneRecord>> ParseScene(const std::vector<std::uint8_t>& bytes) {
    std::vector<SceneRecord> out;
    Reader r{bytes};
    // Empty bytes give an empty list, not nullopt.
    while (!r.End()) {
        SceneRecord s{};
        s.Detail = r.U8();
        s.Name = r.Line();
        s.Blend = r.I32();
        s.Alpha = r.F32();
        s.Red = r.F32();
        s.Green = r.F32();
        s.Blue = r.F32();
        s.Rotation = r.F32();
        s.ScaleX = r.F32();
        s.ScaleY = r.F32();
        s.X = r.F32();
        s.Y = r.F32();
        // One check after all the reads is enough, as a failed read yields 0 and leaves Ok false.
        if (!r.Ok) return std::nullopt;
        out.push_back(s);
    }
    return out;
}

struct SpriteRecord {
    int Frame;
    std::string Name;
    float Alpha;
    int Blend, Blue, Clip, Green, FramePointer, Ghost, Red;
    float Rotation, ScaleX, ScaleY;
    int Width;
    float X, Y;
};
// Parses a recording record by record like ParseScene, with the name as a line and the other
// fields in mixed widths, so record length depends on the name; nullopt when a record is cut
// short.
inline std::optional<std::vector<SpriteRecord>> ParseSprites(const std::vector<std::uint8_t>& bytes) {
    std::vector<SpriteRecord> out;
    Reader r{bytes};
    while (!r.End()) {
        SpriteRecord s{};
        s.Frame = r.I32();
        s.Name = r.Line();
        s.Alpha = r.F32();
        s.Blend = r.U8();
        s.Blue = r.U8();
        s.Clip = r.I32();
        s.Green = r.U8();
        s.FramePointer = r.I32();
        s.Ghost = r.U8();
        s.Red = r.U8();
        s.Rotation = r.F32();
        s.ScaleX = r.F32();
        s.ScaleY = r.F32();
        s.Width = r.U16();
        s.X = r.F32();
        s.Y = r.F32();
        if (!r.Ok) return std::nullopt;
        out.push_back(s);
    }
    return out;
}

inline std::vector<float> ParseFloats(const std::vector<std::uint8_t>& bytes) {
    std::vector<float> out;
    Reader r{bytes};
    while (r.At + 4 <= bytes.size()) out.push_back(r.F32());
    return out;
}

}  // namespace gentest
