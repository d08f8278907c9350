// The update manager's start-up and its two runs: the check run (no argument) compares the
// server's list with the installation and, when something differs, starts the install run (the
// argument "1") with the rights to write the installation; the install run downloads, checks and
// installs, then offers to start the game.
#pragma once
#include "framework/object.h"

#include <string>
#include <vector>

extern std::string LauncherGameName;  // "Quellar": titles, questions and the data folder
extern std::string LauncherGameFile;  // "quellar": the game's program in the installation folder
// Download passes of the install run before it gives up (with a notice, installing nothing).
extern int LauncherMaxPasses;

// The program's body; args without the program name. The current folder is the installation.
int LauncherMain(const std::vector<std::string>& args);
int CheckForUpdates();
int PerformUpdate();
