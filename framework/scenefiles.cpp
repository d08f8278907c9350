/*
 * Writes the player's highest level as a scrambled block and reads it back. SaveLevelProgress
 * first loads the stored level, and only when the new level is higher does it write a block built
 * by LevelProgressBytes. LoadLevelProgress unscrambles what it reads and lets ReadLevelProgress
 * decide whether it is valid.
 */
#include "framework/scenefiles.h"

#include "framework/container.h"
#include "framework/fileutils.h"
#include "framework/settings.h"
#include "platform/stream.h"

#include <cstdint>

std::string LevelProgressPath() { return DataFolder + "/level.dat"; }

platform::Bank LevelProgressBytes(int level, const std::string& key) {
    Bank block(LevelProgressFileSize, 0);
    for (std::size_t offset : LevelProgressOffsets) platform::PokeInt(block, offset, level);
    ScrambleBank(block, key);
    return block;
}

int ReadLevelProgress(const Bank& block) {
    // Offset 80 plus 4 bytes for the int means a block under 84 bytes is invalid.
    if (block.size() < LevelProgressOffsets[2] + 4) return 0;
    const int level = platform::PeekInt(block, LevelProgressOffsets[0]);
    if (level == 0) return 0;
    if (platform::PeekInt(block, LevelProgressOffsets[1]) != platform::PeekInt(block, LevelProgressOffsets[2])) return 0;
    return level;
}

int LoadLevelProgress(const std::string& key) {
    // Scrambling runs from the first byte on, so the first 128 bytes unscramble the same alone;
    // whatever follows them means nothing and is never read.
    platform::StreamPtr stream = platform::ReadStream(LevelProgressPath());
    if (!stream) return 0;
    Bank block(LevelProgressFileSize, 0);
    // The block shrinks to the bytes actually read, so a short file fails the size check.
    block.resize(stream->Read(block.data(), block.size()));
    UnscrambleBank(block, key);
    return ReadLevelProgress(block);
}

int SaveLevelProgress(const std::string& key, int level) {
    if (LoadLevelProgress(key) >= level) return 0;
    // LevelProgress is raised before the write, so it keeps the new level even when the save
    // returns -1.
    LevelProgress = level;
    const Bank block = LevelProgressBytes(level, key);
    return platform::SaveBank(block, LevelProgressPath()) ? 0 : -1;
}

int InitLevelProgress(const std::string& key) {
    const int level = LoadLevelProgress(key);
    if (level != 0) LevelProgress = level;
    return 0;
}
