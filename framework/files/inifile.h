// Settings files: plain text of key = value lines, held in memory as a list of lines, looked up
// and changed in the list and written back whole (atomically).
//
// Matching: a line matches key k when the text before its first "=", trimmed and lower-cased,
// equals k lower-cased (k itself is not trimmed). The first matching line wins. The string lookup
// takes all the text after the first "="; the typed lookups only the text between the first and
// the second "=". Values are trimmed. Lines written by these functions read key + " = " + value.
// Numbers are read as plain decimal text whatever the locale; text that is no number reads 0.
#pragma once
#include "framework/object.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using TextList = std::vector<std::string>;
using IniFile = TextList;  // a settings file held in memory: its lines

// Settings files, lists and layer files are small: a larger file is refused, not read.
inline constexpr std::size_t kMaxTextListBytes = std::size_t(16) << 20;
// Every line of the file (or "incbin::" name), empty lines included; LF ends a line, CR is dropped.
// An empty list when it cannot be loaded.
TextList LoadTextList(const std::string& path);
// The same split on bytes in memory.
TextList SplitTextLines(const std::uint8_t* data, std::size_t size);
// Writes every line ended by CR LF, atomically: 1 on success, 0 (nothing changed) on failure.
byte SaveTextList(const TextList& lines, const std::string& path);

byte IniGetBool(const TextList& lines, const std::string& key, byte defaultValue);
int IniGetInt(const TextList& lines, const std::string& key, int defaultValue);
float IniGetFloat(const TextList& lines, const std::string& key, float defaultValue);
std::string IniGetString(const TextList& lines, const std::string& key, const std::string& defaultValue);
// 1 when a line's key matches (a line without "=" counts with its whole text as the key).
byte IniHasKey(const TextList& lines, const std::string& key);
// Replaces every matching line by key + " = " + value; nothing when key or value is empty, and
// nothing is appended when no line matches.
int IniSetValue(TextList& lines, const std::string& key, const std::string& value);
// A line with exactly one "=": replaces the key's lines (in lower case) when the key exists, else
// appends the line as it is.
int IniAddLine(TextList& lines, const std::string& line);
int IniLog(const TextList& lines);

// Text to number as the lookups read it: optional sign, decimal digits (and for floats a "."
// fraction and exponent); reading stops at the first other character; nothing readable gives 0.
// Only decimal text is read: "nan", "inf" and hex numbers give 0, and so does a value that does
// not fit (a settings file can never put a NaN or an infinity into a volume or a position).
int TextToInt(const std::string& text);
float TextToFloat(const std::string& text);
double TextToDouble(const std::string& text);
