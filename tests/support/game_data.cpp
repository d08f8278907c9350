#include "tests/support/game_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace testsupport {

std::filesystem::path DistFolder() {
    const char* dist = std::getenv("QUELLAR_DIST_DIR");
    return dist ? std::filesystem::path(dist) : std::filesystem::path("dist");
}

GameDataFolder::GameDataFolder(const std::vector<std::string>& removed, bool copy)
    : previous_(std::filesystem::current_path()) {
    path_ = DistFolder();
    if (copy || !removed.empty()) {
        copy_ = std::make_unique<TempDir>();
        // The programs themselves stay behind: only the data is needed. The files are linked where
        // the file system allows it (Write and the removals unlink, never write through a link).
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            if (entry.is_directory() || entry.path().extension() == ".ini" || entry.path().extension() == ".ico") {
                const auto to = copy_->Path() / entry.path().filename();
                std::error_code linked;
                std::filesystem::copy(
                    entry.path(), to,
                    std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links,
                    linked);
                if (linked) {
                    std::filesystem::remove_all(to);
                    std::filesystem::copy(entry.path(), to, std::filesystem::copy_options::recursive);
                }
            }
        path_ = copy_->Path();
        for (const std::string& name : removed) EXPECT_TRUE(std::filesystem::remove(path_ / name)) << name;
    }
    std::filesystem::current_path(path_);
}

GameDataFolder::~GameDataFolder() { std::filesystem::current_path(previous_); }

void GameDataFolder::Write(const std::string& name, const std::string& bytes) const {
    ASSERT_TRUE(copy_) << "writing into the shared installation";
    std::filesystem::remove(path_ / name);  // a link to the shared file: write a file of its own
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

}  // namespace testsupport
