// The main of every test program. It makes the program stand on its own, run directly as well as
// under CTest: the headless back-end (also for the programs it starts), SDL's off-screen video and
// dummy audio drivers for the tests that open SDL on purpose, the build folder as the current
// folder, and a home and data folder of its own, removed at the end.
#include "platform/backend.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    ::setenv("QUELLAR_HEADLESS", "1", 1);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("QUELLAR_DIST_DIR", QUELLAR_TEST_DIST_DIR, 0);
    ::setenv("QUELLAR_SOURCE_DIR", QUELLAR_TEST_SOURCE_DIR, 0);
    platform::SelectBackend(platform::Backend::Headless);
    if (::chdir(QUELLAR_TEST_BUILD_DIR) != 0) return 2;

    std::string home = (std::filesystem::temp_directory_path() / "quellar-home-XXXXXX").string();
    if (!::mkdtemp(home.data())) return 2;
    std::filesystem::create_directories(home + "/xdg");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/xdg").c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
