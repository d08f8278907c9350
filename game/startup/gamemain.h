// The game program's body: prepares every framework and game global in a fixed order, reads the
// command line, runs the video settings window and the resource loader, opens the game's screen,
// builds the game's engine, playfield and long-lived actors, shows the title and runs the
// framework's loop. Single-threaded, but for the loader's decoding ahead, which starts before the
// video settings window so the time spent there is not lost.
#pragma once
#include "interface/video/video_settings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a test may put in the start-up's place: the video settings window (a scripted one).
struct GameStartupHooks {
    std::function<mTScreenModeSelectorPtr()> MakeVideoSettingsWindow;  // empty: the real window
};

// Everything up to the title: afterwards GameEngine is current, GamePlayfield shows the title and
// the title music plays. args: the command line after the program name.
int GameStartup(const std::vector<std::string>& args, const GameStartupHooks& hooks = {});
// GameStartup, then the run loop; ends the process with exit code 0 when the loop returns.
[[noreturn]] void GameMain(const std::vector<std::string>& args);
// The video settings window, the resource loader, the game's screen and its virtual resolution.
int SetupGraphics();
