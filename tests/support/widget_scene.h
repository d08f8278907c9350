// A headless scene for widget tests: graphics 320 x 240 (the default font: 20-pixel lines, a
// 12-pixel advance), one engine and one playfield (both current, the playfield in the engine),
// the pointer parked in the bottom-right corner, the GUI sounds recorded instead of played.
// Pass() runs one engine update and one render, as the run loop does.
#pragma once
#include "framework/engine.h"
#include "framework/gui.h"
#include "framework/playfield.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"

#include "tests/support/framework_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace widgettest {

inline std::vector<GuiSound> RecordedSounds;
inline void RecordSound(GuiSound sound) { RecordedSounds.push_back(sound); }

class WidgetScene : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetFrameworkState();
        RecordedSounds.clear();
        GuiSoundPlayer = RecordSound;
        ASSERT_TRUE(platform::OpenGraphics(320, 240));
        engine = New<mTEngine>();
        playfield = New<mTPlayfield>();
        playfield->AddLast(nullptr);
        PointAt(319, 239);
        platform::MouseXSpeed();  // the parking move is no pointer motion of the test's
        platform::MouseYSpeed();
    }
    void TearDown() override {
        GuiSoundPlayer = nullptr;
        playfield.reset();
        engine.reset();
        CurrentEngine.reset();
        platform::CloseGraphics();
    }

    void Pass(int count = 1) {
        for (int i = 0; i < count; ++i) {
            EngineUpdate();
            EngineRender();
        }
    }
    static void PointAt(float x, float y) { platform::headless::SetMousePosition(x, y); }
    static void Press(bool down) { platform::headless::SetMouseButton(1, down); }
    // As a player clicks: the pointer comes to (x, y) in one pass, presses in the next and
    // releases in the one after (a press is reported once the latch has seen the button up).
    void ClickAt(float x, float y) {
        PointAt(x, y);
        Pass();
        Press(true);
        Pass();
        Press(false);
        Pass();
    }
    static int Count(GuiSound sound) {
        int n = 0;
        for (const auto s : RecordedSounds) n += s == sound ? 1 : 0;
        return n;
    }

    std::shared_ptr<mTEngine> engine;
    std::shared_ptr<mTPlayfield> playfield;
};

}  // namespace widgettest
