// The framework's small stand-alone utilities: a precise millisecond clock, a stopwatch, a frame
// counter, number and text functions, bit flags in an int, blend-mode names, the clipboard and
// window-style functions.
#pragma once
#include "framework/object.h"

#include <array>
#include <cstdint>
#include <string>

// Milliseconds from the platform's performance counter and frequency; 0.0 when the counter is
// unavailable. The engine's clock.
double PreciseMillisecs();
// Writes the raw counter into counter (0 when unavailable); returns 1 when it is available.
int PerformanceCounter(std::int64_t& counter);
// Alternating calls: the first starts the watch and returns 0, the second returns the
// milliseconds since the first and stops it.
int StopWatch();
// Calls per second, counted over whole seconds: the count of the last full second.
int FramesPerSecond();

// The decimal text zero-padded on the left to 9 characters, then its rightmost n characters.
// 1,000,000,000 and more give "". A negative value gets eight zeros before its minus sign.
std::string ZeroPad(int value, int n);
// Halves round away from zero; results beyond the int range are clamped, NaN gives 0.
int Round(double x);
std::string OrdinalWord(int n);            // 1-10: "First" .. "Tenth", else ""
std::string BoolString(int value);         // 0 "False", 1 "True", else ""
int StringToBool(const std::string& text); // 1 for "true" in any case, else 0
std::string BlendName(int mode);           // 1-5: "MASKBLEND" .. "SHADEBLEND", else ""
int BlendMode(const std::string& name);    // the mode of one of those names in any case, else 0
// The text before and after the first separator; both empty when the separator is absent or
// stands at the very start (an empty separator counts as standing at the start).
std::array<std::string, 2> SplitOnce(const std::string& text, const std::string& separator);
// Positions at which text continues with part; occurrences may overlap.
int CountOccurrences(const std::string& text, const std::string& part);
// Only the characters with codes 48 to 59: the digits, ':' and ';'.
std::string DigitsOnly(const std::string& text);
// ASCII case changes (other bytes stay as they are): every case-blind comparison of names and keys.
std::string LowerCase(std::string text);
std::string UpperCase(std::string text);
// The text without leading and trailing spaces and control characters.
std::string TrimText(const std::string& text);

// Bit flags in an int (bit 0-31; other bit numbers change nothing and test 0).
void BitSet(int& variable, int bit);
// variable minus the bit's value: clears a set bit, but on a clear bit subtracts all the same
// (wrapping at the int range), changing other bits.
void BitClear(int& variable, int bit);
byte BitTest(int variable, int bit);

std::string GetClipboardText();               // "" when the clipboard cannot be read
void SetClipboardText(const std::string& text);  // an empty text changes nothing
void SetWindowTopmost();
void SetWindowNotTopmost();
void RemoveWindowCaption();  // toggles the window's caption and frame
