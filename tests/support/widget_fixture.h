// A headless page for widget tests: open graphics of 640 x 480, one engine and one playfield (both
// current, the playfield in the engine's list), the GUI sounds recorded by name in Sounds, and the
// pointer parked in the bottom-right corner. Pass() runs one engine update and one render, as the
// run loop does; Frame() ends the frame with Flip as well.
#pragma once
#include "framework/gui/gui.h"
#include "framework/gui/guipage.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/engine.h"
#include "framework/scene/playfield.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/pixmap.h"

#include "tests/support/framework_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace widgettest {

inline std::vector<std::string>* SoundLog = nullptr;
inline void RecordGuiSound(GuiSound sound) {
    if (!SoundLog) return;
    SoundLog->push_back(sound == GuiSound::Click ? "click" : sound == GuiSound::Hover ? "hover" : "right click");
}

class WidgetTest : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 640, kScreenHeight = 480;

    void SetUp() override {
        testsupport::ResetFrameworkState();
        SoundLog = &Sounds;
        GuiSoundPlayer = RecordGuiSound;
        ASSERT_TRUE(platform::OpenGraphics(kScreenWidth, kScreenHeight));
        InitSpriteImages();
        engine = New<mTEngine>();
        playfield = New<mTPlayfield>();
        playfield->AddLast(nullptr);
        MoveMouse(kScreenWidth - 1, kScreenHeight - 1);
    }
    void TearDown() override {
        GuiSoundPlayer = nullptr;
        SoundLog = nullptr;
        playfield.reset();
        engine.reset();
        CurrentEngine.reset();
        platform::CloseGraphics();
    }

    // A widget of type T on page 0 at (x, y).
    template <class T>
    std::shared_ptr<T> Add(float x, float y, int page = 0) {
        auto widget = New<T>();
        widget->x = x;
        widget->y = y;
        widget->AddLast(playfield.get(), page);
        return widget;
    }

    // The pointer moves without the move counting as a hand-over from the keys to the mouse.
    void MoveMouse(float x, float y) {
        platform::headless::SetMousePosition(x, y);
        platform::MouseXSpeed();
        platform::MouseYSpeed();
    }

    void Pass(int count = 1) { testsupport::PassAndRender(count); }

    // Whole frames: a pass, then the frame's end (Flip), where a tap's waiting release is applied.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Pass();
            platform::Flip(0);
        }
    }

    static void Press(bool down) { platform::headless::SetMouseButton(1, down); }
    // As a player clicks: the pointer comes to (x, y) in one pass, presses in the next and
    // releases in the one after (a press is reported once the latch has seen the button up).
    void ClickAt(float x, float y) {
        MoveMouse(x, y);
        Pass();
        Press(true);
        Pass();
        Press(false);
        Pass();
    }
    int CountSounds(const std::string& name) const { return int(std::count(Sounds.begin(), Sounds.end(), name)); }

    platform::Pixmap Screen() { return platform::GrabPixmap(0, 0, kScreenWidth, kScreenHeight); }

    // The box around the pixels of the screen that are not black; empty (Count 0) when all are.
    struct Box {
        int Left = 0, Top = 0, Right = -1, Bottom = -1, Count = 0;
        int Width() const { return Right - Left + 1; }
        int Height() const { return Bottom - Top + 1; }
    };
    static Box LitBox(const platform::Pixmap& screen) {
        Box box{screen.Width, screen.Height, -1, -1, 0};
        for (int py = 0; py < screen.Height; ++py)
            for (int px = 0; px < screen.Width; ++px) {
                if ((screen.Read(px, py) & 0xFFFFFFu) == 0) continue;
                ++box.Count;
                box.Left = std::min(box.Left, px), box.Right = std::max(box.Right, px);
                box.Top = std::min(box.Top, py), box.Bottom = std::max(box.Bottom, py);
            }
        return box;
    }

    std::vector<std::string> Sounds;
    std::shared_ptr<mTEngine> engine;
    std::shared_ptr<mTPlayfield> playfield;
};

}  // namespace widgettest
