// Flip's pacing choice and the sleeping pacer, as arithmetic; and the headless present count.
#include "platform/detail/pacing.h"
#include "platform/graphics.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using platform::ChooseFlipPacing;
using platform::FlipPacing;

TEST(FlipPacing, ChoosesByDisplayRateAgainstGraphicsRate) {
    struct Case {
        int Sync, Display, Graphics;
        FlipPacing Expected;
    };
    const Case cases[] = {
        {0, 60, 60, FlipPacing::Immediate},     {0, 144, 60, FlipPacing::Immediate},
        {-1, 60, 60, FlipPacing::VerticalSync}, {-1, 144, 60, FlipPacing::Sleep},
        {1, 60, 60, FlipPacing::VerticalSync},  {1, 144, 60, FlipPacing::Sleep},
        {-2, 144, 60, FlipPacing::Sleep},       {-2, 60, 60, FlipPacing::VerticalSync},
        {-2, 0, 60, FlipPacing::VerticalSync},  // a display reported as 0 Hz counts as 60
        {-2, 75, 60, FlipPacing::Sleep},        {-2, 120, 120, FlipPacing::VerticalSync},
        {-1, 60, 0, FlipPacing::VerticalSync},  // graphics rate 0 counts as 60 too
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

// The SDL back-end's present under vertical sync, on a scripted clock: drawing takes renderMs, the
// pacer may ask for a sleep, then the display's present returns when the display lets it.
struct ScriptedVsyncLoop {
    static constexpr double Period = 1000.0 / 60;
    std::function<double(double)> Present;  // time asked -> time returned
    double RenderMs = 1.0;
    double Now = 1000.0;
    platform::VerticalSyncPacer Pacer;
    std::vector<double> Returns;
    std::vector<double> Waits;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Now += RenderMs;
            const double wait = Pacer.WaitBeforePresent(Now, 60);
            Waits.push_back(wait);
            Now += wait;
            const double asked = Now;
            Now = Present(asked);
            Pacer.Presented(asked, Now, 60);
            Returns.push_back(Now);
        }
    }
    // The time between the returns of frames first-1 .. last (one interval per frame).
    double Span(std::size_t first, std::size_t last) const { return Returns[last] - Returns[first - 1]; }
};

// A display whose blanks come every period (from phase on): a present blocks until the next one.
std::function<double(double)> BlockingDisplay(double period, double phase) {
    return [period, phase](double asked) { return phase + std::ceil((asked - phase + 1e-9) / period) * period; };
}

TEST(FlipPacing, VerticalSyncThatDoesNotWaitFallsBackToOnePeriodPerFrame) {
    for (double render : {0.0, 1.0, 12.0}) {  // 12 ms: a slow frame still comes well before the refresh
        ScriptedVsyncLoop loop;
        loop.RenderMs = render;
        loop.Present = [](double asked) { return asked; };  // returns at once
        loop.Frames(12);
        EXPECT_TRUE(loop.Pacer.Sleeping()) << "render " << render;
        const std::size_t settled = loop.Returns.size();
        loop.Frames(600);
        EXPECT_NEAR(loop.Span(settled, settled + 599), 600 * ScriptedVsyncLoop::Period, 1e-6) << "render " << render;
        for (std::size_t i = settled; i < loop.Returns.size(); ++i) {
            ASSERT_NEAR(loop.Returns[i] - loop.Returns[i - 1], ScriptedVsyncLoop::Period, 1e-6) << "frame " << i;
            ASSERT_NEAR(loop.Waits[i], ScriptedVsyncLoop::Period - render, 1e-6) << "frame " << i;
        }
        EXPECT_TRUE(loop.Pacer.Sleeping());
    }
}

TEST(FlipPacing, VerticalSyncThatBlocksIsKeptAndNeverSleptOn) {
    for (double render : {0.5, 10.0, 20.0}) {  // 20 ms: the loop misses every other blank
        ScriptedVsyncLoop loop;
        loop.RenderMs = render;
        loop.Present = BlockingDisplay(ScriptedVsyncLoop::Period, 3.0);
        loop.Frames(600);
        EXPECT_FALSE(loop.Pacer.Sleeping()) << "render " << render;
        for (double wait : loop.Waits) ASSERT_EQ(wait, 0.0) << "render " << render;
        const double perFrame = render < ScriptedVsyncLoop::Period ? 1 : 2;
        EXPECT_NEAR(loop.Span(1, 599), 599 * perFrame * ScriptedVsyncLoop::Period, 1e-6) << "render " << render;
    }
}

TEST(FlipPacing, VerticalSyncIsTakenBackWhenPresentsBlockAgain) {
    constexpr double Period = ScriptedVsyncLoop::Period;
    struct Case {
        const char* What;
        double DisplayPeriod, Offset;  // the first blank, from the sleep's first deadline
        bool TakenBack;
    };
    const Case cases[] = {
        {"blanks just before the deadlines", Period, -0.5, true},
        {"blanks well after the deadlines", Period, 10.0, true},
        // Sleep and blank agree; vertical sync cannot be told from the sleep, and need not be.
        {"blanks just after the deadlines", Period, 0.5, false},
        // A display a little slower than it claims drifts out of that agreement.
        {"a 59.94 Hz display reported as 60", 1000.0 / 59.94, 0.5, true},
    };
    for (const auto& c : cases) {
        ScriptedVsyncLoop loop;
        loop.Present = [](double asked) { return asked; };
        loop.Frames(20);
        ASSERT_TRUE(loop.Pacer.Sleeping()) << c.What;
        // Returning at once, the frames came back on the sleep's deadlines, one period apart.
        const double nextDeadline = loop.Returns.back() + Period;
        loop.Present = BlockingDisplay(c.DisplayPeriod, nextDeadline + c.Offset);
        loop.Frames(1);
        const std::size_t first = loop.Returns.size();
        int frames = 0;
        while (loop.Pacer.Sleeping() && frames < 1200) {
            loop.Frames(1);
            ++frames;
        }
        EXPECT_EQ(!loop.Pacer.Sleeping(), c.TakenBack) << c.What;
        // Meanwhile the sleep and the blanks together gave one frame per blank (a blank may be missed
        // once, where the first block puts the loop a period behind the sleep's deadlines).
        const double span = loop.Span(first, loop.Returns.size() - 1);
        EXPECT_GE(span, frames * c.DisplayPeriod - 1e-6) << c.What;
        EXPECT_LE(span, (frames + 1) * c.DisplayPeriod + 1e-6) << c.What;
        if (!c.TakenBack) continue;
        const std::size_t back = loop.Returns.size();
        loop.Frames(120);
        EXPECT_FALSE(loop.Pacer.Sleeping()) << c.What;
        for (std::size_t i = back; i < loop.Waits.size(); ++i) ASSERT_EQ(loop.Waits[i], 0.0) << c.What;
        EXPECT_NEAR(loop.Span(back, back + 119), 120 * c.DisplayPeriod, 1e-6) << c.What;
    }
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
