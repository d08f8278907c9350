// Scene files and the player's level progress.
//
// Level progress: DataFolder + "/level.dat", a 128-byte block scrambled with the key; after
// unscrambling it holds the level as a 32-bit little-endian int at offsets 0, 24 and 80 (the other
// bytes are written as zero and mean nothing). It is valid when the int at 0 is not 0 and the ints
// at 24 and 80 are equal (the int at 0 is not compared with them); a shorter file than 84 bytes is
// invalid. Only the first 128 bytes of a file are ever read. Saving is atomic: a failed save leaves
// the previous file as it was.
//
// The stored level is returned as it is, whatever its value: code that indexes a table with a
// level must guard the bounds itself.
#pragma once
#include "framework/object.h"
#include "platform/bank.h"

#include <cstddef>
#include <string>

inline constexpr std::size_t LevelProgressFileSize = 128;
inline constexpr std::size_t LevelProgressOffsets[3] = {0, 24, 80};

std::string LevelProgressPath();  // DataFolder + "/level.dat"
// Records the level (LevelProgress and the file) when it is higher than the stored one. 0 when
// nothing was needed or the file was written; -1 when the write failed (the old file stays).
int SaveLevelProgress(const std::string& key, int level);
// The stored level; 0 when the file is missing or invalid.
int LoadLevelProgress(const std::string& key);
// LevelProgress = LoadLevelProgress(key) unless that is 0. Returns 0.
int InitLevelProgress(const std::string& key);
// The block the save writes for a level (scrambled with key), and the level such a block holds
// (already unscrambled; 0 when invalid).
platform::Bank LevelProgressBytes(int level, const std::string& key);
int ReadLevelProgress(const platform::Bank& block);
