// The game's screen for the mode chosen in the video settings window: a 1152 x 768 window, or the
// full-screen mode itself (60 Hz when it names no rate). A full-screen mode at most 768 pixels
// high draws on a virtual screen 1280 wide: with automatic scaling the desktop's aspect picks
// 1280 x 960 (4:3), 1280 x 720 (16:9) or 1280 x 800 (16:10), and any other aspect gets none; without
// it the height keeps the mode's proportions. The window and taller modes draw in their own pixels.
#pragma once
#include "framework/system/display.h"

#include <string>

struct GameScreen {
    int Width = 1152;
    int Height = 768;
    int Depth = 0;  // 0: a window
    int Hertz = 60;
    bool Virtual = false;
    float VirtualWidth = 0;
    float VirtualHeight = 0;
};

GameScreen GameScreenFor(const mTScreenmode& mode, byte autoScale, const std::string& desktopAspect);

// Opens the screen and sets its virtual resolution. False when the graphics cannot be opened.
bool OpenGameScreen(const GameScreen& screen);
