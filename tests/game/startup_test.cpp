// The game's command line and the screen it opens for each choice of the video settings window.
#include "framework/settings.h"
#include "game/startup/commandline.h"
#include "game/startup/screen.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(CommandLine, OnlyExactlyThreeArgumentsAreTakenOver) {
    struct Case {
        std::vector<std::string> Args;
        int Taken;
        float Music, Sfx;
        int Level;
    };
    const std::vector<Case> cases = {
        {{"0.5", "0.25", "7"}, 1, 0.5f, 0.25f, 7},
        {{}, 0, 1.0f, 1.0f, 1},
        {{"0.5", "0.25"}, 0, 1.0f, 1.0f, 1},
        {{"0.5", "0.25", "7", "9"}, 0, 1.0f, 1.0f, 1},
        {{"loud", "0.3x", "level"}, 1, 0.0f, 0.3f, 0},  // text that is no number reads as 0
        {{"1", "1", "77"}, 1, 1.0f, 1.0f, 50},          // a level beyond the table: the last one
        {{"1", "1", "50"}, 1, 1.0f, 1.0f, 50},
        {{"1", "1", "0"}, 1, 1.0f, 1.0f, 0},  // level 0 is played only when named here
        {{"-1", "2.5", "-3"}, 1, -1.0f, 2.5f, 0},
        {{"nan", "inf", "12"}, 1, 0.0f, 0.0f, 12},  // a volume must stay a number
    };
    for (const Case& c : cases) {
        MusicVolume = 1.0f;
        SfxVolume = 1.0f;
        StartLevel = 1;
        EXPECT_EQ(ReadCommandLine(c.Args), c.Taken) << c.Args.size() << " arguments";
        EXPECT_FLOAT_EQ(MusicVolume, c.Music);
        EXPECT_FLOAT_EQ(SfxVolume, c.Sfx);
        EXPECT_EQ(StartLevel, c.Level);
    }
    MusicVolume = SfxVolume = 1.0f;
    StartLevel = 1;
}

TEST(GameScreen, WindowOrFullScreenWithTheVirtualResolutionOfTheRules) {
    struct Case {
        int Width, Height, Depth, Hertz;
        byte AutoScale;
        std::string Aspect;
        GameScreen Expected;
    };
    const std::vector<Case> cases = {
        // The window is always 1152 x 768 at 60 Hz in its own pixels, whatever the mode's size.
        {800, 600, 0, 75, 1, "4:3", {1152, 768, 0, 60, false, 0, 0}},
        {1024, 768, 32, 60, 1, "4:3", {1024, 768, 32, 60, true, 1280, 960}},
        {1024, 768, 32, 60, 1, "16:9", {1024, 768, 32, 60, true, 1280, 720}},
        {1024, 768, 32, 60, 1, "16:10", {1024, 768, 32, 60, true, 1280, 800}},
        {1024, 768, 32, 60, 1, "5:4", {1024, 768, 32, 60, false, 0, 0}},
        {1024, 768, 32, 60, 1, "", {1024, 768, 32, 60, false, 0, 0}},
        {1024, 768, 32, 0, 0, "16:9", {1024, 768, 32, 60, true, 1280, 960}},  // no rate: 60 Hz
        {800, 600, 16, 75, 0, "4:3", {800, 600, 16, 75, true, 1280, 960}},
        {1366, 768, 32, 60, 0, "16:9", {1366, 768, 32, 60, true, 1280, 1280.0f * 768 / 1366}},
        {1440, 900, 32, 60, 1, "16:10", {1440, 900, 32, 60, false, 0, 0}},  // taller: own pixels
        {1152, 769, 32, 60, 0, "4:3", {1152, 769, 32, 60, false, 0, 0}},
    };
    for (const Case& c : cases) {
        mTScreenmode mode;
        mode.Width = c.Width;
        mode.Height = c.Height;
        mode.Depth = c.Depth;
        mode.Hertz = c.Hertz;
        const GameScreen screen = GameScreenFor(mode, c.AutoScale, c.Aspect);
        const std::string what = std::to_string(c.Width) + " x " + std::to_string(c.Height) + " depth " +
                                 std::to_string(c.Depth) + " " + c.Aspect + " auto " + std::to_string(c.AutoScale);
        EXPECT_EQ(screen.Width, c.Expected.Width) << what;
        EXPECT_EQ(screen.Height, c.Expected.Height) << what;
        EXPECT_EQ(screen.Depth, c.Expected.Depth) << what;
        EXPECT_EQ(screen.Hertz, c.Expected.Hertz) << what;
        EXPECT_EQ(screen.Virtual, c.Expected.Virtual) << what;
        if (c.Expected.Virtual) {
            EXPECT_FLOAT_EQ(screen.VirtualWidth, c.Expected.VirtualWidth) << what;
            EXPECT_FLOAT_EQ(screen.VirtualHeight, c.Expected.VirtualHeight) << what;
        }
    }
}

}  // namespace
