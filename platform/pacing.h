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
    return EffectiveHertz(displayHertz) == EffectiveHertz(graphicsHertz) ? FlipPacing::VerticalSync
                                                                         : FlipPacing::Sleep;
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

}  // namespace platform
