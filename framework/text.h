// Text helpers every part of the framework shares: padded numbers, ordinal words, boolean and
// blend-mode names, splitting, counting and filtering text, ASCII case changes and trimming.
#pragma once

#include <array>
#include <string>

// The decimal text zero-padded on the left to 9 characters, then its rightmost n characters.
// 1,000,000,000 and more give "". A negative value gets eight zeros before its minus sign.
std::string ZeroPad(int value, int n);
std::string OrdinalWord(int n);             // 1-10: "First" .. "Tenth", else ""
std::string BoolString(int value);          // 0 "False", 1 "True", else ""
int StringToBool(const std::string& text);  // 1 for "true" in any case, else 0
std::string BlendName(int mode);            // 1-5: "MASKBLEND" .. "SHADEBLEND", else ""
int BlendMode(const std::string& name);     // the mode of one of those names in any case, else 0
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
