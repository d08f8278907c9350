/*
 * Implements settings lookup and editing on a list of lines, and the text-to-number readers the
 * lookups use. Every lookup goes through FindLine, which considers only lines containing "=".
 * IniHasKey and IniSetValue match any line by LineKey, so there a line without "=" can count as a
 * key and be replaced. Typed lookups pass TypedValue's slice to TextToInt or TextToFloat.
 * IniAddLine builds on IniHasKey and IniSetValue.
 */
#include "framework/files/inifile.h"
#include "framework/text.h"

#include "platform/bank.h"
#include "platform/files.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// The line's key as matching sees it: the text before the first "=" (the whole line when it has
// none), trimmed and lower-cased.
std::string LineKey(const std::string& line) { return LowerCase(TrimText(line.substr(0, line.find('=')))); }

// The first line with "=" whose key matches; null when none.
const std::string* FindLine(const TextList& lines, const std::string& key) {
    std::string wanted = LowerCase(key);
    for (const std::string& line : lines)
        if (line.find('=') != std::string::npos && LineKey(line) == wanted) return &line;
    return nullptr;
}

std::string TypedValue(const std::string& line) {
    std::size_t first = line.find('=');
    std::size_t second = line.find('=', first + 1);
    // With "volume = 5 = x" the typed value is "5"; when there is no second "=", the substring
    // runs to the end.
    return TrimText(line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
}

}  // namespace

int TextToInt(const std::string& text) {
    std::string t = TrimText(text);
    const char* p = t.data();
    const char* end = p + t.size();
    if (p < end && *p == '+') ++p;
    long long value = 0;
    auto [stop, ec] = std::from_chars(p, end, value);
    if (ec != std::errc()) return 0;
    // from_chars stops at the first non-digit, so "12abc" reads 12. A value beyond long long reads
    // 0, and one beyond int keeps its low 32 bits: "4294967297" reads 1.
    return int(static_cast<unsigned int>(value));  // wraps like 32-bit arithmetic
}

double TextToDouble(const std::string& text) {
    std::string t = TrimText(text);
    const char* p = t.data();
    const char* end = p + t.size();
    if (p < end && *p == '+') ++p;
    // A digit or "." must follow the sign: from_chars alone would also take "nan" and "inf".
    const char* first = p < end && *p == '-' ? p + 1 : p;
    if (first == end || !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '.')) return 0;
    double value = 0;
    auto [stop, ec] = std::from_chars(p, end, value, std::chars_format::general);
    // A result outside the double range, such as "1e400", fails in from_chars and reads 0.
    return ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

float TextToFloat(const std::string& text) {
    const float value = float(TextToDouble(text));
    // A value that fits a double but not a float, such as "1e39", becomes infinite when narrowed
    // and reads 0.
    return std::isfinite(value) ? value : 0.0f;
}

TextList LoadTextList(const std::string& path) {
    platform::BankPtr bank = platform::LoadBank(path, kMaxTextListBytes);
    return bank ? SplitTextLines(bank->data(), bank->size()) : TextList{};
}

TextList SplitTextLines(const std::uint8_t* data, std::size_t size) {
    TextList lines;
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        std::uint8_t c = data[i];
        if (c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
        } else if (c != '\r') {
            line.push_back(char(c));
        }
    }
    // A final LF adds no empty line: "a\nb\n" gives two lines, while "a\n\n" gives "a" and "".
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

byte SaveTextList(const TextList& lines, const std::string& path) {
    platform::AtomicWriter writer(path);
    for (const std::string& line : lines)
        if (!writer.Write(line.data(), line.size()) || !writer.Write("\r\n", 2)) return 0;
    return writer.Commit() ? 1 : 0;
}

byte IniGetBool(const TextList& lines, const std::string& key, byte defaultValue) {
    const std::string* line = FindLine(lines, key);
    // Takes the low 8 bits of the integer: "2" gives 2 and "256" gives 0.
    return line ? byte(TextToInt(TypedValue(*line))) : defaultValue;
}

int IniGetInt(const TextList& lines, const std::string& key, int defaultValue) {
    const std::string* line = FindLine(lines, key);
    return line ? TextToInt(TypedValue(*line)) : defaultValue;
}

float IniGetFloat(const TextList& lines, const std::string& key, float defaultValue) {
    const std::string* line = FindLine(lines, key);
    return line ? TextToFloat(TypedValue(*line)) : defaultValue;
}

std::string IniGetString(const TextList& lines, const std::string& key, const std::string& defaultValue) {
    const std::string* line = FindLine(lines, key);
    return line ? TrimText(line->substr(line->find('=') + 1)) : defaultValue;
}

byte IniHasKey(const TextList& lines, const std::string& key) {
    std::string wanted = LowerCase(key);
    for (const std::string& line : lines)
        if (LineKey(line) == wanted) return 1;
    return 0;
}

int IniSetValue(TextList& lines, const std::string& key, const std::string& value) {
    if (key.empty() || value.empty()) return 0;
    std::string wanted = LowerCase(key);
    TextList result;
    result.reserve(lines.size());
    // The key is written as passed, not lower-cased. A line without "=" whose whole text matches
    // is replaced too.
    for (const std::string& line : lines) result.push_back(LineKey(line) == wanted ? key + " = " + value : line);
    lines.swap(result);
    return 0;
}

int IniAddLine(TextList& lines, const std::string& line) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos || line.find('=', eq + 1) != std::string::npos) return 0;
    std::string key = LowerCase(TrimText(line.substr(0, eq)));
    if (key.empty()) return 0;
    if (IniHasKey(lines, key))
        IniSetValue(lines, key, LowerCase(TrimText(line.substr(eq + 1))));
    else
        lines.push_back(line);
    return 0;
}

int IniLog(const TextList& lines) {
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return 0;
}
