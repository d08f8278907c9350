// The framework's file utilities: existence and checksum tests, file times, recursive folder
// listings, int arrays in files, absolute paths, and reading a small file under a bound. Paths
// use "/".
#pragma once
#include "framework/files/container.h"
#include "framework/files/inifile.h"
#include "framework/object.h"

#include <cstddef>
#include <string>
#include <vector>

// The path taken from the current folder when it is relative, with its separators fixed
// (platform::FixPath).
std::string AbsolutePath(const std::string& path);

byte FileLoadable(const std::string& path);  // 1 when the path (or "incbin::" name) can be read
int FileSum(const std::string& path);        // the sum of the bytes, wrapping at 32 bits; 0 when unreadable
// The modification time in local time through the strftime pattern (at most 255 characters);
// "" when the file is missing.
std::string FileTimeString(const std::string& path, const std::string& format);
// Every sub-folder / file below path, recursively, as absolute paths appended to list. Links are
// neither followed nor listed as folders. With lower set, the first level is lower-cased; entries
// below it are always reported in lower case (the folders are still opened by their real names).
TextList& ListFolders(const std::string& path, TextList& list, bool lower);
TextList& ListFiles(const std::string& path, TextList& list, bool lower);

// 32-bit little-endian ints: all whole ints of the file (an empty array when unreadable);
// saving writes them atomically.
std::vector<int> LoadIntArray(const std::string& path);
bool SaveIntArray(const std::vector<int>& values, const std::string& path);

enum class ReadResult { Missing, TooLarge, Read };
// Reads at most limit bytes of the source (a path or "incbin::" name) into out; a source that holds
// more is refused before it can make us allocate its size.
ReadResult ReadLimited(const std::string& path, std::size_t limit, Bank& out);
