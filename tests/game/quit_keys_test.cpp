// Left Ctrl + Q ends the whole game at once wherever the player is: on the title, on the OPTIONS
// page and in play, however quickly the two keys are tapped. A tap's key events come as a back-end's
// pump brings them: all in one pump between two passes of the run loop (as xdotool's "key
// Control_L+q" or a touchpad's keys send them), or spread over passes, at any point of a pass. Only
// Q pressed while left Ctrl is held counts, by the order of the events.
#include "framework/scene/engine.h"
#include "framework/system/input.h"
#include "platform/detail/input_state.h"
#include "platform/system.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kLeftCtrl = 162, kRightCtrl = 163, kQ = 81;

struct KeyEvent {
    int Key;
    bool Down;
};

// A tap's events: each group arrives in one pump, the next group a pass later.
using Tap = std::vector<std::vector<KeyEvent>>;

struct Order {
    const char* Name;
    Tap Events;
    bool Ends;
};

const std::vector<Order>& Orders() {
    static const std::vector<Order> orders = {
        {"Ctrl, Q, Q up, Ctrl up at once", {{{kLeftCtrl, true}, {kQ, true}, {kQ, false}, {kLeftCtrl, false}}}, true},
        {"Ctrl, Q, Ctrl up, Q up at once", {{{kLeftCtrl, true}, {kQ, true}, {kLeftCtrl, false}, {kQ, false}}}, true},
        {"Ctrl, then Q and both releases at once",
         {{{kLeftCtrl, true}}, {{kQ, true}, {kQ, false}, {kLeftCtrl, false}}},
         true},
        {"Ctrl and Q, then both releases", {{{kLeftCtrl, true}, {kQ, true}}, {{kQ, false}, {kLeftCtrl, false}}}, true},
        {"each event a pass apart", {{{kLeftCtrl, true}}, {{kQ, true}}, {{kQ, false}}, {{kLeftCtrl, false}}}, true},
        {"Ctrl tapped before Q", {{{kLeftCtrl, true}, {kLeftCtrl, false}, {kQ, true}, {kQ, false}}}, false},
        {"Q pressed before Ctrl", {{{kQ, true}, {kLeftCtrl, true}, {kQ, false}, {kLeftCtrl, false}}}, false},
        {"right Ctrl", {{{kRightCtrl, true}, {kQ, true}, {kQ, false}, {kRightCtrl, false}}}, false},
    };
    return orders;
}

// Where in a pass of the run loop the events come.
enum class At { kBeforeUpdates, kBeforeRender, kBeforeFlip };

const char* Name(At at) {
    switch (at) {
        case At::kBeforeUpdates: return "before the updates";
        case At::kBeforeRender: return "between the updates and the drawing";
        case At::kBeforeFlip: return "between the drawing and the frame's end";
    }
    return "";
}

// The events as the SDL back-end's pump hands them on.
void Deliver(const std::vector<KeyEvent>& events) {
    for (const KeyEvent& e : events) platform::detail::SetKeyState(e.Key, e.Down, false);
}

// Passes of the run loop (EngineRun's: the updates and the stop keys, the drawing, the frame's end)
// with the tap's groups put in at the given point of the first passes, and a few passes more; the
// times the program ended, with 0. The passes go on after an end, as a recorded end lets them.
int EndsOfTap(const Tap& tap, At at) {
    constexpr std::size_t kPassesAfter = 8;
    ResetInputLatches();  // as the program started anew
    int ends = 0;
    for (std::size_t pass = 0; pass < tap.size() + kPassesAfter; ++pass) {
        const std::vector<KeyEvent> none;
        const auto& events = pass < tap.size() ? tap[pass] : none;
        if (at == At::kBeforeUpdates) Deliver(events);
        try {
            EngineUpdate();
        } catch (const platform::ProgramEnd& end) {
            if (end.Code == 0) ++ends;
        }
        if (at == At::kBeforeRender) Deliver(events);
        EngineRender();
        if (at == At::kBeforeFlip) Deliver(events);
        EngineFlip();
    }
    return ends;
}

enum class Place { kTitle, kOptions, kPlay };

class QuitKeys : public ::testing::TestWithParam<Place> {};

TEST_P(QuitKeys, AQuickTapOfLeftCtrlAndQEndsTheGameEveryTime) {
    gametest::GameHarness game;
    game.Boot();
    TGamePlayfield& menu = game.Playfield();
    ASSERT_GE(game.StepUntil([&] { return menu.GuiAlphaFade >= 1 && menu.OffsetGuiAlphaFade == 0; }, 200), 0);
    switch (GetParam()) {
        case Place::kTitle: ASSERT_EQ(menu.GuiPagePointer, 1); break;
        case Place::kOptions:
            game.Click(*menu.ButtonSettings);
            ASSERT_EQ(menu.GuiPagePointer, 2) << "OPTIONS did not open";
            game.Frame(60);
            break;
        case Place::kPlay:
            ASSERT_GE(game.StartGameAndPlay(), 0);
            game.Frame(60);
            ASSERT_EQ(game.Mode(), TDirectorMode::kPlay);
            break;
    }
    const int page = menu.GuiPagePointer;
    const TDirectorMode mode = game.Mode();

    // Five taps of each kind in a row: none may be lost, and none may leave the next one lost.
    for (const At at : {At::kBeforeUpdates, At::kBeforeRender, At::kBeforeFlip}) {
        for (const Order& order : Orders()) {
            for (int attempt = 1; attempt <= 5; ++attempt) {
                SCOPED_TRACE(std::string(order.Name) + ", " + Name(at) + ", tap " + std::to_string(attempt));
                if (mode == TDirectorMode::kTitle) menu.Timer = 0;  // the attract sequence waits
                EXPECT_EQ(EndsOfTap(order.Events, at), order.Ends ? 1 : 0);
                // Still where the player was: the game goes on after a recorded end.
                ASSERT_EQ(menu.GuiPagePointer, page);
                ASSERT_EQ(game.Mode(), mode);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Places, QuitKeys, ::testing::Values(Place::kTitle, Place::kOptions, Place::kPlay),
                         [](const ::testing::TestParamInfo<Place>& info) -> std::string {
                             switch (info.param) {
                                 case Place::kTitle: return "Title";
                                 case Place::kOptions: return "Options";
                                 case Place::kPlay: return "Play";
                             }
                             return "";
                         });

}  // namespace
