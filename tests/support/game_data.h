// The generated installation (build/dist, from QUELLAR_DIST_DIR) as the current folder for one
// test, as the game sees it at start. With files named to take away, or a copy asked for (to
// spoil files with Write), the test works in a private copy of the data instead, so the shared
// installation is never changed.
#pragma once
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class GameDataFolder {
public:
    explicit GameDataFolder(const std::vector<std::string>& removed = {}, bool copy = false);
    ~GameDataFolder();
    GameDataFolder(const GameDataFolder&) = delete;
    GameDataFolder& operator=(const GameDataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Replaces a file of the private copy.
    void Write(const std::string& name, const std::string& bytes) const;

private:
    std::unique_ptr<TempDir> copy_;
    std::filesystem::path path_, previous_;
};

// The installation folder of the build.
std::filesystem::path DistFolder();

}  // namespace testsupport
