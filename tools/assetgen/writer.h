// The data generator's output: every file it makes goes through one Writer, which writes it
// into the installation folder (or the built-in files folder of a program) and records it in the
// manifest that the tests walk. Output is deterministic: no time stamps, fixed seeds.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// A picture: 0xAARRGGBB pixels, straight (not premultiplied) alpha, row-major.
struct Rgba {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
    Rgba() = default;
    Rgba(int w, int h) : Width(w), Height(h), Pixels(std::size_t(w) * std::size_t(h), 0u) {}
};

enum class Kind { Png, Wav, Ogg, Ttf, Ini, Dat, Ico, Other };

struct ManifestEntry {
    std::string Path;  // as the code opens it (relative to the installation), or the built-in name
    Kind FileKind = Kind::Other;
    std::string Program;  // "" for installation files; "quellar" or "launcher" for built-ins
    int Width = 0;        // pictures only
    int Height = 0;
    std::string SameAs;  // another entry this one is deliberately identical to ("" if none)
};

class Writer {
public:
    // distDir: the installation folder; builtinDir: where built-in files are written, one
    // sub-folder per program (builtinDir/quellar/<name>, builtinDir/launcher/<name>).
    Writer(std::filesystem::path distDir, std::filesystem::path builtinDir);

    void Png(const std::string& path, const Rgba& picture, const std::string& sameAs = "");
    void Bytes(const std::string& path, const std::vector<std::uint8_t>& data, Kind kind,
               const std::string& sameAs = "");
    void BuiltinPng(const std::string& program, const std::string& name, const Rgba& picture);
    void BuiltinBytes(const std::string& program, const std::string& name, const std::vector<std::uint8_t>& data,
                      Kind kind);

    const std::vector<ManifestEntry>& Manifest() const { return manifest_; }
    // Writes manifest.txt into the installation folder's parent build folder (see main.cpp).
    void WriteManifest(const std::filesystem::path& file) const;

private:
    std::filesystem::path dist_;
    std::filesystem::path builtin_;
    std::vector<ManifestEntry> manifest_;
};

// The generator's parts; each writes its files through the writer.
void GenerateArt(Writer& out);    // every picture: sprites, GUI, dashboard, letters, help, scenery, icon
void GenerateAudio(Writer& out);  // sound effects and music
void GenerateData(Writer& out);   // fonts, layer settings, scenes, recordings, video.ini

}  // namespace assetgen
