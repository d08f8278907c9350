// Flip's pacing choice and the sleeping pacer, as arithmetic; and the headless present count.
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/pacing.h"

#include <gtest/gtest.h>

namespace {

using platform::ChooseFlipPacing;
using platform::FlipPacing;

TEST(FlipPacing, ChoosesByDisplayRateAgainstGraphicsRate) {
    struct Case {
        int Sync, Display, Graphics;
        FlipPacing Expected;
    };
    const Case cases[] = {
        {0, 60, 60, FlipPacing::Immediate},      {0, 144, 60, FlipPacing::Immediate},
        {-1, 60, 60, FlipPacing::VerticalSync},  {-1, 144, 60, FlipPacing::Sleep},
        {1, 60, 60, FlipPacing::VerticalSync},   {1, 144, 60, FlipPacing::Sleep},
        {-2, 144, 60, FlipPacing::Sleep},        {-2, 60, 60, FlipPacing::VerticalSync},
        {-2, 0, 60, FlipPacing::VerticalSync},   // a display reported as 0 Hz counts as 60
        {-2, 75, 60, FlipPacing::Sleep},         {-2, 120, 120, FlipPacing::VerticalSync},
        {-1, 60, 0, FlipPacing::VerticalSync},   // graphics rate 0 counts as 60 too
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseFlipPacing(c.Sync, c.Display, c.Graphics), c.Expected)
            << "sync " << c.Sync << " display " << c.Display << " graphics " << c.Graphics;
}

TEST(FlipPacing, PacerHoldsTheGraphicsRateNotTheDisplayRate) {
    // A 144 Hz display presenting as soon as it can: the pacer still spaces presents 1000/60 apart.
    platform::FramePacer pacer;
    double now = 1000.0;
    double presented = 0;
    int presents = 0;
    while (now < 2000.0) {
        now += pacer.WaitBeforePresent(now, 60);
        presented = now;
        ++presents;
        now += 1000.0 / 144.0 * 0.25;  // rendering takes a fraction of a display refresh
    }
    EXPECT_NEAR(double(presents), 60.0, 1.0);
    EXPECT_GT(presented, 1990.0);
}

TEST(FlipPacing, PacerRestartsAfterAStallInsteadOfRacing) {
    platform::FramePacer pacer;
    EXPECT_NEAR(pacer.WaitBeforePresent(100.0, 60), 1000.0 / 60, 1e-9);
    EXPECT_NEAR(pacer.WaitBeforePresent(100.0 + 1000.0 / 60 + 5, 60), 1000.0 / 60 - 5, 1e-9);
    // A half-second stall: the next present waits a whole period from now, not zero for many frames.
    EXPECT_NEAR(pacer.WaitBeforePresent(600.0, 60), 1000.0 / 60, 1e-9);
    EXPECT_NEAR(pacer.WaitBeforePresent(600.0 + 1000.0 / 60, 60), 1000.0 / 60, 1e-9);
}

TEST(FlipPacing, HeadlessFlipCountsAndReportsTheScriptedRate) {
    platform::headless::Reset();
    EXPECT_EQ(platform::GraphicsHertz(), 60);
    platform::headless::SetRefreshRate(75);
    EXPECT_EQ(platform::GraphicsHertz(), 75);
    platform::headless::SetRefreshRate(0);
    EXPECT_EQ(platform::GraphicsHertz(), 0);  // reported as is, the framework guards it
    ASSERT_TRUE(platform::OpenGraphics(16, 16));
    platform::Flip(0);
    platform::Flip(-1);
    platform::Flip(-2);
    EXPECT_EQ(platform::headless::FlipCount(), 3);
    platform::headless::Reset();
    EXPECT_EQ(platform::headless::FlipCount(), 0);
    platform::CloseGraphics();
}

TEST(Display, HeadlessDesktopAndModesAreScripted) {
    platform::headless::Reset();
    platform::headless::SetDesktop(1440, 900, 32, 0);
    const auto desktop = platform::DesktopMode();
    EXPECT_EQ(desktop.Width, 1440);
    EXPECT_EQ(desktop.Hertz, 60);  // 0 counts as 60
    EXPECT_TRUE(platform::GraphicsModeExists(1024, 768, 32, 60));
    EXPECT_TRUE(platform::GraphicsModeExists(1440, 900));
    EXPECT_FALSE(platform::GraphicsModeExists(1023, 768));
    EXPECT_FALSE(platform::GraphicsModeExists(1024, 768, 16));
}

}  // namespace
