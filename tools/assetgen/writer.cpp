/*
 * Each Writer call writes one file to disk and then appends a ManifestEntry describing it, so an
 * entry exists only for a file that was written. Pictures are encoded to PNG in memory through
 * libpng, with libpng's errors turned into exceptions. The manifest is saved as tab-separated text
 * and read back by splitting on tabs. EntryFile rebuilds the same disk path the Writer used, so
 * readers of the manifest can find each file. All failures surface as std::runtime_error.
 */
#include "tools/assetgen/writer.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/assetgen/manifest.h"

namespace assetgen {

namespace {

// The parent folders are created first; checking the stream after the write catches both a failed
// open and a failed write.
void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& data) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// libpng's write callback: the io pointer is the vector given to png_set_write_fn, so the whole
// PNG accumulates in memory.
void PngAppend(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void PngFlush(png_structp) {}

// libpng's error handler must not return; throwing unwinds out of libpng into EncodePng's catch,
// which frees the structs.
[[noreturn]] void PngError(png_structp, png_const_charp message) {
    throw std::runtime_error(std::string("png: ") + message);
}

// Warnings are dropped.
void PngWarning(png_structp, png_const_charp) {}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Rgba& picture) {
    // The pixel count must equal Width × Height, e.g. 500 × 128 needs 64000 pixels.
    if (picture.Width <= 0 || picture.Height <= 0 ||
        picture.Pixels.size() != std::size_t(picture.Width) * std::size_t(picture.Height))
        throw std::runtime_error("png: picture has no pixels or a wrong pixel count");
    std::vector<std::uint8_t> out;
    std::vector<png_byte> row(std::size_t(picture.Width) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png: out of memory");
    }
    // Any throw, including one raised from PngError, passes through here so the libpng structs are
    // destroyed before the exception propagates.
    try {
        png_set_write_fn(png, &out, PngAppend, PngFlush);
        png_set_compression_level(png, 9);
        png_set_IHDR(png, info, png_uint_32(picture.Width), png_uint_32(picture.Height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < picture.Height; ++y) {
            const std::uint32_t* src = &picture.Pixels[std::size_t(y) * std::size_t(picture.Width)];
            for (int x = 0; x < picture.Width; ++x) {
                // Unpacks 0xAARRGGBB into R, G, B, A bytes: 0x80FF2010 becomes FF 20 10 80, with
                // alpha kept straight.
                std::uint32_t p = src[x];
                row[std::size_t(x) * 4 + 0] = png_byte(p >> 16);
                row[std::size_t(x) * 4 + 1] = png_byte(p >> 8);
                row[std::size_t(x) * 4 + 2] = png_byte(p);
                row[std::size_t(x) * 4 + 3] = png_byte(p >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

// The final return is reached only for a value outside the listed enumerators.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Png: return "png";
        case Kind::Wav: return "wav";
        case Kind::Ogg: return "ogg";
        case Kind::Ttf: return "ttf";
        case Kind::Ini: return "ini";
        case Kind::Dat: return "dat";
        case Kind::Ico: return "ico";
        case Kind::Other: return "other";
    }
    return "other";
}

// Reverse lookup through KindName; an unknown name gives nullopt, which makes ReadManifestFile
// skip the line.
std::optional<Kind> KindFromName(const std::string& name) {
    for (Kind k : {Kind::Png, Kind::Wav, Kind::Ogg, Kind::Ttf, Kind::Ini, Kind::Dat, Kind::Ico, Kind::Other})
        if (name == KindName(k)) return k;
    return std::nullopt;
}

// One line per entry in vector order, with the fields in the header's order; the joined order
// built in main therefore fixes the file's content.
void WriteManifestFile(const std::vector<ManifestEntry>& entries, const std::filesystem::path& file) {
    std::string text;
    for (const ManifestEntry& e : entries) {
        text += KindName(e.FileKind);
        text += '\t' + e.Program + '\t' + e.Path + '\t' + std::to_string(e.Width) + '\t' + std::to_string(e.Height) +
                '\t' + e.SameAs + '\n';
    }
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    WriteFile(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<ManifestEntry> ReadManifestFile(const std::filesystem::path& file) {
    std::vector<ManifestEntry> entries;
    std::ifstream in(file);
    std::string line;
    // Splitting keeps empty fields: "png\t\tgfx/a.png\t32\t32\t" gives six fields, with an empty
    // Program and an empty SameAs.
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        // A line is skipped when it has the wrong field count, an unknown kind, an empty path or a
        // non-numeric size.
        if (fields.size() != 6) continue;
        std::optional<Kind> kind = KindFromName(fields[0]);
        if (!kind || fields[2].empty()) continue;
        ManifestEntry e;
        e.FileKind = *kind;
        e.Program = fields[1];
        e.Path = fields[2];
        try {
            e.Width = std::stoi(fields[3]);
            e.Height = std::stoi(fields[4]);
        } catch (const std::exception&) {
            continue;
        }
        e.SameAs = fields[5];
        entries.push_back(std::move(e));
    }
    return entries;
}

// "../x.png" becomes "dotdot/x.png"; "." parts and a root "/" are dropped, so the result stays
// relative to the folder it is joined to.
std::filesystem::path BuiltinDiskName(const std::string& name) {
    std::filesystem::path out;
    for (const auto& part : std::filesystem::path(name)) {
        if (part == "..")
            out /= "dotdot";
        else if (part != "." && part != "/")
            out /= part;
    }
    return out;
}

std::filesystem::path EntryFile(const ManifestEntry& entry, const std::filesystem::path& dist,
                                const std::filesystem::path& builtin) {
    // An empty Program marks an installation file, matching what Png and Bytes record.
    if (entry.Program.empty()) return dist / entry.Path;
    return builtin / entry.Program / BuiltinDiskName(entry.Path);
}

Writer::Writer(std::filesystem::path distDir, std::filesystem::path builtinDir)
    : dist_(std::move(distDir)), builtin_(std::move(builtinDir)) {}

// Program is recorded as "" to mark an installation file; the size comes from the picture.
void Writer::Png(const std::string& path, const Rgba& picture, const std::string& sameAs) {
    WriteFile(dist_ / path, EncodePng(picture));
    manifest_.push_back({path, Kind::Png, "", picture.Width, picture.Height, sameAs});
}

// Non-picture entries record a size of 0 × 0.
void Writer::Bytes(const std::string& path, const std::vector<std::uint8_t>& data, Kind kind,
                   const std::string& sameAs) {
    WriteFile(dist_ / path, data);
    manifest_.push_back({path, kind, "", 0, 0, sameAs});
}

// The manifest keeps the name as given, ".." included; EntryFile applies BuiltinDiskName again to
// find it on disk.
void Writer::BuiltinPng(const std::string& program, const std::string& name, const Rgba& picture) {
    WriteFile(builtin_ / program / BuiltinDiskName(name), EncodePng(picture));
    manifest_.push_back({name, Kind::Png, program, picture.Width, picture.Height, ""});
}

void Writer::BuiltinBytes(const std::string& program, const std::string& name, const std::vector<std::uint8_t>& data,
                          Kind kind) {
    WriteFile(builtin_ / program / BuiltinDiskName(name), data);
    manifest_.push_back({name, kind, program, 0, 0, ""});
}

void Writer::WriteManifest(const std::filesystem::path& file) const { WriteManifestFile(manifest_, file); }

}  // namespace assetgen
