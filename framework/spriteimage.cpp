/*
 * Reads the .ini side file next to an image and lets its keys override the image's default look.
 * LoadConfig derives the path, ReadLines loads the lines, and ApplySideFile asks the sidefile
 * getters, all built on Find, for each key. A zero or empty value counts as absent, so a side file
 * cannot set any of these fields to 0.
 */
#include "framework/spriteimage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

namespace sidefile {

// The first line whose text before its first '=' matches the key, ignoring case and surrounding
// spaces, wins. Typed values also stop at a second '=': for "Red = 200 = x", typed gives "200" and
// untyped gives "200 = x".
bool Find(const std::vector<std::string>& lines, const std::string& key, bool typed, std::string& value) {
    const std::string wanted = Lower(key);
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (Lower(Trim(line.substr(0, eq))) != wanted) continue;
        std::string rest = line.substr(eq + 1);
        if (typed) rest = rest.substr(0, rest.find('='));
        value = Trim(rest);
        return true;
    }
    return false;
}

int GetInt(const std::vector<std::string>& lines, const std::string& key, int fallback) {
    std::string value;
    if (!Find(lines, key, true, value)) return fallback;
    // Leading digits only, as the settings files have always been read; out of range gives 0.
    char* end = nullptr;
    const long long n = std::strtoll(value.c_str(), &end, 10);
    // For example, "12abc" gives 12, and "abc" gives 0 because strtoll returns 0 when no digits
    // lead.
    return n < -2147483647LL - 1 || n > 2147483647LL ? 0 : int(n);
}

float GetFloat(const std::vector<std::string>& lines, const std::string& key, float fallback) {
    std::string value;
    if (!Find(lines, key, true, value)) return fallback;
    const float f = std::strtof(value.c_str(), nullptr);
    // strtof gives 0 for text without a number, and a non-finite result such as from "inf" also
    // becomes 0.
    return std::isfinite(f) ? f : 0.0f;
}

std::string GetString(const std::vector<std::string>& lines, const std::string& key, const std::string& fallback) {
    std::string value;
    return Find(lines, key, false, value) ? value : fallback;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    // The vector is cleared only once the file has opened, so on failure the caller's lines stay
    // as they were.
    lines.clear();
    std::string line;
    while (std::getline(file, line)) {
        // Dropping a trailing CR lets files with CRLF line ends match keys and values the same
        // way.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

}  // namespace sidefile

int SideFileBlendMode(const std::string& name) {
    static const char* const names[] = {"MASKBLEND", "SOLIDBLEND", "ALPHABLEND", "LIGHTBLEND", "SHADEBLEND"};
    std::string upper = name;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    // Names map to 1..5 in table order, ignoring case: "alphablend" gives 3, and unknown names
    // give 0.
    for (int i = 0; i < 5; ++i)
        if (upper == names[i]) return i + 1;
    return 0;
}

void mTSpriteImage::Flush() {
    ImagePointer = nullptr;
    MaskPointer = nullptr;
}

int mTSpriteImage::GetWidth() { return platform::ImageWidth(ImagePointer); }
int mTSpriteImage::GetHeight() { return platform::ImageHeight(ImagePointer); }

std::string SideFilePath(const std::string& path) {
    // Replaces the last four characters, a dot and a three-letter extension, with .ini:
    // "gfx/ship.png" becomes "gfx/ship.ini", and a path under four characters gives just ".ini".
    return (path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string()) + ".ini";
}

void ApplySideFile(mTSpriteImage& image, const std::vector<std::string>& lines) {
    if (const float alpha = sidefile::GetFloat(lines, "alpha", 0); alpha != 0) image.Alpha = alpha;
    // A non-empty but unknown name sets Blend to 0.
    if (const std::string blend = sidefile::GetString(lines, "blend", ""); !blend.empty())
        image.Blend = SideFileBlendMode(blend);
    if (const int blue = sidefile::GetInt(lines, "blue", 0); blue != 0) image.Blue = float(blue);
    if (const int green = sidefile::GetInt(lines, "green", 0); green != 0) image.Green = float(green);
    if (const int red = sidefile::GetInt(lines, "red", 0); red != 0) image.Red = float(red);
    // Rotation is read as an integer, so "12.5" sets 12.
    if (const int rotation = sidefile::GetInt(lines, "rotation", 0); rotation != 0) image.Rotation = float(rotation);
    if (const float sx = sidefile::GetFloat(lines, "scalex", 0); sx != 0) image.ScaleX = sx;
    if (const float sy = sidefile::GetFloat(lines, "scaley", 0); sy != 0) image.ScaleY = sy;
}

void mTSpriteImage::LoadConfig(const std::string& path) {
    std::vector<std::string> lines;
    if (!sidefile::ReadLines(SideFilePath(path), lines)) return;
    ApplySideFile(*this, lines);
}
