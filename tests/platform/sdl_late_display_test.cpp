// The SDL back-end's video system against an X server that comes up late: one without a window
// manager resets itself when its last client leaves, and takes a moment to take connections again
// (the game ending just as the update manager it started connects). SDL's state lasts for the
// process, so this runs in a program of its own.
#include "platform/backend.h"
#include "platform/graphics.h"

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

using namespace platform;

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A display number between 70 and 79 that no X server has taken; -1 when there is none.
int FreeDisplay() {
    for (int n = 70; n <= 79; ++n)
        if (!Exists("/tmp/.X11-unix/X" + std::to_string(n)) && !Exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return n;
    return -1;
}

// An X server on display n, started after a pause of the given seconds; ended with the test.
class LateXServer {
public:
    LateXServer(int n, const std::string& log, const char* pause) {
        const std::string command = "sleep " + std::string(pause) + "; exec " + kXvfb + " :" + std::to_string(n) +
                                    " -nolisten tcp -screen 0 320x240x24 2>'" + log + "'";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~LateXServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    LateXServer(const LateXServer&) = delete;
    LateXServer& operator=(const LateXServer&) = delete;

private:
    pid_t pid_ = -1;
};

}  // namespace

// The video system keeps trying the display the environment names for a while: an X server that
// comes up about a second after the start still gets the window.
TEST(SdlLateDisplay, AnXServerThatComesUpAfterTheStartStillGetsTheWindow) {
    if (::access(kXvfb, X_OK) != 0) GTEST_SKIP() << "needs Xvfb";
    const int display = FreeDisplay();
    if (display < 0) GTEST_SKIP() << "no free display between 70 and 79";
    testsupport::TempDir dir;
    const std::string log = dir / "xvfb.log";
    testsupport::ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt), renderer("SDL_RENDER_DRIVER", "software"),
        x("DISPLAY", ":" + std::to_string(display)), wayland("WAYLAND_DISPLAY", std::nullopt);
    LateXServer server(display, log, "1");
    SelectBackend(Backend::Sdl);
    const bool opened = OpenGraphics(160, 120);
    std::stringstream said;
    said << std::ifstream(log).rdbuf();
    EXPECT_TRUE(opened) << "the X server said: " << said.str();
    EXPECT_TRUE(GraphicsOpen());
    CloseGraphics();
    SelectBackend(Backend::Headless);
}
