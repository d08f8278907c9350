#include "tests/support/game_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace testsupport {

std::filesystem::path DistFolder() {
    const char* dist = std::getenv("QUELLAR_DIST_DIR");
    return dist ? std::filesystem::path(dist) : std::filesystem::path("dist");
}

GameDataFolder::GameDataFolder(const std::vector<std::string>& removed, bool copy) : previous_(std::filesystem::current_path()) {
    path_ = DistFolder();
    if (copy || !removed.empty()) {
        copy_ = std::make_unique<TempDir>();
        // The programs themselves stay behind: only the data is needed.
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            if (entry.is_directory() || entry.path().extension() == ".ini" || entry.path().extension() == ".ico")
                std::filesystem::copy(entry.path(), copy_->Path() / entry.path().filename(),
                                      std::filesystem::copy_options::recursive);
        path_ = copy_->Path();
        for (const std::string& name : removed) EXPECT_TRUE(std::filesystem::remove(path_ / name)) << name;
    }
    std::filesystem::current_path(path_);
}

GameDataFolder::~GameDataFolder() { std::filesystem::current_path(previous_); }

void GameDataFolder::Write(const std::string& name, const std::string& bytes) const {
    ASSERT_TRUE(copy_) << "writing into the shared installation";
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

}  // namespace testsupport
