/*
 * Text helpers that work on ASCII bytes. They pad numbers, name ordinals, booleans and blend modes
 * and map those names back, split once, count overlapping occurrences, filter digit codes, change
 * case and trim.
 */
#include "framework/text.h"

std::string ZeroPad(int value, int n) {
    static constexpr int kLimits[] = {10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    std::string text;
    // The first limit above the value sets the padding. 42 stops at i = 1 (42 < 100), giving 7
    // zeros and "000000042"; with n = 3 the result is "042". A value of 1,000,000,000 or more
    // passes every limit and leaves text empty.
    for (int i = 0; i < 9; ++i) {
        if (value < kLimits[i]) {
            text = std::string(std::size_t(8 - i), '0') + std::to_string(value);
            break;
        }
    }
    if (n <= 0) return "";
    if (std::size_t(n) >= text.size()) return text;
    return text.substr(text.size() - std::size_t(n));
}

std::string OrdinalWord(int n) {
    static const char* const kWords[] = {"First", "Second",  "Third",  "Fourth", "Fifth",
                                         "Sixth", "Seventh", "Eighth", "Ninth",  "Tenth"};
    return n >= 1 && n <= 10 ? kWords[n - 1] : "";
}

std::string BoolString(int value) { return value == 0 ? "False" : value == 1 ? "True" : ""; }

std::string LowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

std::string TrimText(const std::string& text) {
    // Every byte up to 32, meaning spaces and control characters, is trimmed from both ends; an
    // all-blank text gives "".
    std::size_t first = 0, end = text.size();
    while (first < end && static_cast<unsigned char>(text[first]) <= 32) ++first;
    while (end > first && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return text.substr(first, end - first);
}

namespace {
const char* const kBlendNames[] = {"MASKBLEND", "SOLIDBLEND", "ALPHABLEND", "LIGHTBLEND", "SHADEBLEND"};
}  // namespace

int StringToBool(const std::string& text) { return LowerCase(text) == "true" ? 1 : 0; }

std::string BlendName(int mode) { return mode >= 1 && mode <= 5 ? kBlendNames[mode - 1] : ""; }

int BlendMode(const std::string& name) {
    const std::string upper = UpperCase(name);
    for (int i = 0; i < 5; ++i)
        if (upper == kBlendNames[i]) return i + 1;
    return 0;
}

std::array<std::string, 2> SplitOnce(const std::string& text, const std::string& separator) {
    if (separator.empty()) return {};
    const std::size_t at = text.find(separator);
    // With "a=b" and "=", at is 1, giving "a" and "b". With "=b", at is 0 and both parts come back
    // empty.
    if (at == std::string::npos || at == 0) return {};
    return {text.substr(0, at), text.substr(at + separator.size())};
}

int CountOccurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // An empty part compares equal at every position, so it counts text.size(). "aaa" with "aa"
    // counts 2, at positions 0 and 1.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text.compare(i, part.size(), part) == 0 && i + part.size() <= text.size()) ++count;
    return count;
}

std::string DigitsOnly(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= 48 && c <= 59) digits += c;
    return digits;
}
