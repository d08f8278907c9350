// Fuzzes the level-progress reader with arbitrary (already unscrambled) bytes: any input gives a
// level or 0 by the file's rules, and a written block reads back as its level.
#include "framework/files/scenefiles.h"

#include "framework/files/container.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::Bank block(data, data + size);
    const int level = ReadLevelProgress(block);
    const bool valid =
        size >= 84 && platform::PeekInt(block, 0) != 0 && platform::PeekInt(block, 24) == platform::PeekInt(block, 80);
    if (level != (valid ? platform::PeekInt(block, 0) : 0)) std::abort();

    // The input's first four bytes as a level: written and unscrambled, it reads back (0 reads 0).
    const int written = platform::PeekInt(block, 0);
    platform::Bank bytes = LevelProgressBytes(written, "Hq3vRk9W");
    if (bytes.size() != kLevelProgressFileSize) std::abort();
    UnscrambleBank(bytes, "Hq3vRk9W");
    if (ReadLevelProgress(bytes) != written) std::abort();
    return 0;
}
