// Frame pacing for Flip, as plain arithmetic so it can be checked without a clock.
//
// Inputs: the sync value handed to Flip, the display's refresh rate and GraphicsHertz (the rate the
// graphics were opened with). Every waiting present puts the next frame GraphicsHertz away; the
// display's vertical sync can do that only when the display runs at exactly that rate, otherwise a
// precise sleep does it (a 144 Hz desktop must not run a 60 Hz game 2.4 times too fast).
#pragma once

namespace platform {

enum class FlipPacing { Immediate, VerticalSync, Sleep };

// A refresh rate reported as 0 (or less) counts as 60.
constexpr int EffectiveHertz(int hertz) { return hertz > 0 ? hertz : 60; }

constexpr FlipPacing ChooseFlipPacing(int sync, int displayHertz, int graphicsHertz) {
    if (sync == 0) return FlipPacing::Immediate;
    return EffectiveHertz(displayHertz) == EffectiveHertz(graphicsHertz) ? FlipPacing::VerticalSync : FlipPacing::Sleep;
}

// The sleeping pacer. State: the deadline of the next present. Each call moves the deadline one
// period on and returns how long to wait for it; when the program has fallen more than a period
// behind (a stall, a dragged window), the deadline starts again from now instead of racing to
// catch up.
class FramePacer {
public:
    double WaitBeforePresent(double nowMs, int hertz) {
        const double period = 1000.0 / double(EffectiveHertz(hertz));
        if (deadline_ <= 0 || nowMs - deadline_ > period) deadline_ = nowMs;
        deadline_ += period;
        return deadline_ > nowMs ? deadline_ - nowMs : 0.0;
    }
    void Restart() { deadline_ = 0; }

private:
    double deadline_ = 0;
};

// Vertical sync that is asked for and accepted may still not wait: a driver with it switched off,
// a display that is not really there. Then nothing paces the loop, and since every pass counts as
// one refresh the game would run as fast as it can draw. So presents under vertical sync are
// watched: when several in a row come back well before a refresh period after the one before, the
// sleeping pacer takes over. Vertical sync stays asked for meanwhile, so when presents after the
// sleep start to block again (for half a period or more, several in a row), vertical sync paces
// alone once more. A display whose blanks fall just after the sleep's deadlines never shows such a
// block, but then the sleep and the blank already agree.
class VerticalSyncPacer {
public:
    static constexpr int kPresentsInARow = 8;

    // How long to sleep before presenting (0 while vertical sync paces).
    double WaitBeforePresent(double nowMs, int hertz) {
        return sleeping_ ? pacer_.WaitBeforePresent(nowMs, hertz) : 0.0;
    }

    // A present was asked for at askedMs and came back at returnedMs.
    void Presented(double askedMs, double returnedMs, int hertz) {
        const double period = 1000.0 / double(EffectiveHertz(hertz));
        const bool telling =
            sleeping_ ? returnedMs - askedMs >= period / 2 : returned_ && returnedMs - lastReturnMs_ < period * 0.9;
        inARow_ = telling ? inARow_ + 1 : 0;
        if (inARow_ >= kPresentsInARow) {
            sleeping_ = !sleeping_;
            inARow_ = 0;
            pacer_.Restart();
        }
        returned_ = true;
        lastReturnMs_ = returnedMs;
    }

    bool Sleeping() const { return sleeping_; }

    // Vertical sync is trusted again (new graphics, or presents that did not wait for it).
    void Restart() {
        sleeping_ = false;
        returned_ = false;
        inARow_ = 0;
        pacer_.Restart();
    }

private:
    FramePacer pacer_;
    bool sleeping_ = false;
    bool returned_ = false;
    double lastReturnMs_ = 0;
    int inARow_ = 0;
};

}  // namespace platform
