/*
 * Holds the clock functions declared in clock.h, the text helpers of text.h, bit flags, clipboard
 * access and window-style calls. Each one either forwards to the platform or computes its result
 * in place. PreciseMillisecs drives FramesPerSecond. StopWatch and FramesPerSecond keep their
 * state in function statics, so the whole program shares one watch and one counter.
 */
#include "framework/utils.h"

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/system.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

double PreciseMillisecs() {
    // The frequency is read once, on the first call. A frequency of 0 or less then makes every
    // later call return 0.0.
    static const std::int64_t frequency = platform::PerformanceFrequency();
    if (frequency <= 0) return 0.0;
    const std::int64_t counter = platform::PerformanceCounter();
    // Whole seconds and the rest apart, so counter × 1000 cannot overflow on a long uptime.
    const std::int64_t seconds = counter / frequency;
    const std::int64_t rest = counter % frequency;
    // Example: frequency 10,000,000 and counter 25,000,001 give seconds 2 and rest 5,000,001. rest
    // × 1000 / frequency is 500, and the remainder 1,000 adds 0.0001, so the result is 2500.0001
    // ms.
    return double(seconds) * 1000.0 + double(rest * 1000 / frequency) +
           double(rest * 1000 % frequency) / double(frequency);
}

int PerformanceCounter(std::int64_t& counter) {
    // Unlike PreciseMillisecs, this asks the platform for the frequency on every call.
    if (platform::PerformanceFrequency() <= 0) {
        counter = 0;
        return 0;
    }
    counter = platform::PerformanceCounter();
    return 1;
}

int StopWatch() {
    // A separate running flag: a start at clock reading 0 must still count as running.
    static std::optional<std::int64_t> start;
    if (!start) {
        start = platform::Millisecs();
        return 0;
    }
    const std::int64_t elapsed = platform::Millisecs() - *start;
    start.reset();
    return int(elapsed);
}

int FramesPerSecond() {
    static int count = 0;
    static double deadline = 0;
    static double result = 0;
    const double now = PreciseMillisecs();
    // A deadline of 0 marks the first call, which only sets the end of the first second and
    // returns 0; counting starts on the next call.
    if (deadline == 0) {
        deadline = now + 1000;
    } else {
        ++count;
        // Once the deadline has passed, the calls counted since the last deadline become the
        // result, and the next second is measured from now. A late call therefore stretches that
        // second instead of carrying over. If 60 calls land in one second, 60 is returned until
        // the next second ends.
        if (now >= deadline) {
            result = count;
            deadline = now + 1000;
            count = 0;
        }
    }
    return int(result);
}

std::string ZeroPad(int value, int n) {
    static constexpr int Limits[] = {10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    std::string text;
    for (int i = 0; i < 9; ++i) {
        if (value < Limits[i]) {
            text = std::string(std::size_t(8 - i), '0') + std::to_string(value);
            break;
        }
    }
    if (n <= 0) return "";
    if (std::size_t(n) >= text.size()) return text;
    return text.substr(text.size() - std::size_t(n));
}

int Round(double x) {
    if (std::isnan(x)) return 0;
    // 2.5 becomes trunc(3.0) = 3 and -2.5 becomes trunc(-3.0) = -3; 0 adds nothing.
    const double r = std::trunc(x + (x > 0 ? 0.5 : x < 0 ? -0.5 : 0.0));
    // The comparison is made as doubles before narrowing, so a value past the int range is clamped
    // instead of converted.
    if (r >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(r);
}

std::string OrdinalWord(int n) {
    static const char* const Words[] = {"First", "Second", "Third", "Fourth", "Fifth",
                                        "Sixth", "Seventh", "Eighth", "Ninth", "Tenth"};
    return n >= 1 && n <= 10 ? Words[n - 1] : "";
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
    std::size_t first = 0, end = text.size();
    while (first < end && static_cast<unsigned char>(text[first]) <= 32) ++first;
    while (end > first && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return text.substr(first, end - first);
}

namespace {
const char* const BlendNames[] = {"MASKBLEND", "SOLIDBLEND", "ALPHABLEND", "LIGHTBLEND", "SHADEBLEND"};
}  // namespace

int StringToBool(const std::string& text) { return LowerCase(text) == "true" ? 1 : 0; }

std::string BlendName(int mode) { return mode >= 1 && mode <= 5 ? BlendNames[mode - 1] : ""; }

int BlendMode(const std::string& name) {
    const std::string upper = UpperCase(name);
    for (int i = 0; i < 5; ++i)
        if (upper == BlendNames[i]) return i + 1;
    return 0;
}

std::array<std::string, 2> SplitOnce(const std::string& text, const std::string& separator) {
    if (separator.empty()) return {};
    const std::size_t at = text.find(separator);
    if (at == std::string::npos || at == 0) return {};
    return {text.substr(0, at), text.substr(at + separator.size())};
}

int CountOccurrences(const std::string& text, const std::string& part) {
    int count = 0;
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

namespace {
bool ValidBit(int bit) { return bit >= 0 && bit < 32; }
std::uint32_t BitValue(int bit) { return std::uint32_t(1) << bit; }
}  // namespace

void BitSet(int& variable, int bit) {
    // Working in uint32_t lets bit 31 be set without a signed shift.
    if (ValidBit(bit)) variable = int(std::uint32_t(variable) | BitValue(bit));
}

void BitClear(int& variable, int bit) {
    if (ValidBit(bit)) variable = int(std::uint32_t(variable) - BitValue(bit));
}

byte BitTest(int variable, int bit) {
    if (!ValidBit(bit)) return 0;
    return (std::uint32_t(variable) & BitValue(bit)) ? 1 : 0;
}

std::string GetClipboardText() { return platform::GetClipboardText(); }

void SetClipboardText(const std::string& text) {
    // An empty text returns before the platform call, so the clipboard keeps its content.
    if (!text.empty()) platform::SetClipboardText(text);
}

void SetWindowTopmost() { platform::SetWindowTopmost(true); }
void SetWindowNotTopmost() { platform::SetWindowTopmost(false); }
void RemoveWindowCaption() { platform::ToggleWindowCaption(); }
