// The engine driven pass by pass on the headless back-end: timing, pause, keys, the order and
// start delays of one step, and the run loop.
#include "framework/scene/engine.h"

#include "framework/gui/gui.h"
#include "framework/gui/guipage.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "framework/scene/playfield.h"
#include "framework/settings.h"
#include "framework/system/input.h"
#include "platform/detail/input_state.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/system.h"

#include "tests/support/framework_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// These codes match the engine's default PauseKey, AppTerminateKey, StopKey and
// AppTerminateCombinationKey, checked in the first test.
constexpr int KeyP = 80, KeyQ = 81, KeyEsc = 27, KeyLeftCtrl = 162;

// Counts each hook the engine calls. OnStep runs inside every step before the base Update, so a
// test can act at a chosen step.
struct ProbeEngine : mTEngine {
    int Steps = 0, Pauses = 0, Resumes = 0, Terminations = 0, CollisionPasses = 0;
    std::function<void()> OnStep;
    int Update() override {
        ++Steps;
        if (OnStep) OnStep();
        return mTEngine::Update();
    }
    // The comma expression counts first and then returns 0.
    int Collisions() override { return ++CollisionPasses, 0; }
    int OnPause() override { return ++Pauses, 0; }
    int OnResume() override { return ++Resumes, 0; }
    int OnAppTerminate() override { return ++Terminations, 0; }
};

// Records how often each playfield hook runs, including Render, so calls can be set against the
// steps and passes run.
struct ProbePlayfield : mTPlayfield {
    int Previouses = 0, Fades = 0, Updates = 0, Navigations = 0, Renders = 0;
    int Previous() override { return ++Previouses, 0; }
    int AutoFades() override { return ++Fades, 0; }
    int Update() override { return ++Updates, 0; }
    int GuiKeyboardSupport() override { return ++Navigations, 0; }
    int Render(bool) override { return ++Renders, 0; }
};

struct ProbeWidget : mTGui {
    int Updates = 0;
    int Update() override { return ++Updates, 0; }
};

// Previous and Always are counted apart from Update, which shows which hooks run regardless of
// start delay and UpdateEnabled.
struct ProbeSprite : mTLayerSprite {
    int Previouses = 0, Alwayses = 0, Updates = 0;
    std::function<void(ProbeSprite&)> OnUpdate;
    int Previous() override { return ++Previouses, 0; }
    int Always() override { return ++Alwayses, 0; }
    int Update() override {
        ++Updates;
        if (OnUpdate) OnUpdate(*this);
        return 0;
    }
};

class EngineTest : public ::testing::Test {
protected:
    // Globals are reset and CurrentEngine is cleared, then a fresh probe engine is made, which the
    // first test shows becomes current.
    void SetUp() override {
        testsupport::ResetFrameworkState();
        AutoMouseEnabled = 1;
        CurrentEngine.reset();
        engine = New<ProbeEngine>();
    }
    // Globals the tests set are put back and Stack is drained until Out reports nothing, so the
    // next test or case starts from the same state.
    void TearDown() override {
        CurrentEngine.reset();
        DefaultEngine.reset();
        TimingSwitch = 0;
        DeltaTimingSwitch = 0;
        while (Stack->Out()) {
        }
    }

    // One pass of the run loop after ms of wall time.
    void Pass(double ms = 0) {
        // The clock moves first so the update reads the new time. Update, render and flip then
        // follow in run-loop order.
        platform::headless::AdvanceTime(ms);
        EngineUpdate();
        EngineRender();
        EngineFlip();
    }
    // A pass with the key pressed, then one with it released.
    void Press(int key) {
        // The pass with the key released lets an edge-triggered key be seen pressed exactly once.
        platform::headless::SetKey(key, true);
        Pass();
        platform::headless::SetKey(key, false);
        Pass();
    }

    std::shared_ptr<ProbePlayfield> AddPlayfield() {
        auto playfield = New<ProbePlayfield>();
        engine->Playfieldlist.AddLast(playfield);
        return playfield;
    }
    // A value above 1 acts as a start delay, counted down once per step. Widgets go on page 0 of
    // the playfield.
    std::shared_ptr<ProbeWidget> AddWidget(mTPlayfield& playfield, byte enabled = 1) {
        auto widget = New<ProbeWidget>();
        widget->Enabled = enabled;
        playfield.Guilist[0]->AddLast(widget);
        return widget;
    }
    std::shared_ptr<mTLayer> AddLayer() {
        auto layer = New<mTLayer>();
        engine->Layerlist.AddLast(layer);
        return layer;
    }
    std::shared_ptr<ProbeSprite> AddSprite(mTLayer& layer, int enabled = 1) {
        auto sprite = New<ProbeSprite>();
        sprite->Enabled = enabled;
        layer.Spritelist.AddLast(sprite);
        return sprite;
    }

    // The engine is held here as well as in CurrentEngine, so resetting only one of them does not
    // destroy it.
    std::shared_ptr<ProbeEngine> engine;
};

}  // namespace

TEST_F(EngineTest, NewEngineHasTheDocumentedFieldsAndBecomesCurrent) {
    EXPECT_EQ(CurrentEngine, engine);
    EXPECT_EQ(engine->AppTerminateCombinationKey, 162);
    EXPECT_EQ(engine->AppTerminateKey, 81);
    EXPECT_EQ(engine->CollisionClearMask, 1 << 30);
    EXPECT_EQ(engine->PauseKey, 80);
    EXPECT_EQ(engine->StopKey, 27);
    EXPECT_EQ(engine->Sync, -2);
    EXPECT_EQ(engine->ClearScreenEnabled, 0);
    EXPECT_EQ(engine->FilteredCollisionlistEnabled, 0);
    EXPECT_EQ(engine->PermitAppPause, 1);
    EXPECT_EQ(engine->PermitAppTerminate, 1);
    EXPECT_EQ(engine->PermitAppTerminateKey, 1);
    EXPECT_EQ(engine->PermitStop, 0);
    EXPECT_EQ(engine->PermitTiming, 1);
    EXPECT_EQ(engine->PermitDeltaTime, 1);
    EXPECT_EQ(engine->UpdateFrequency, 60);
    EXPECT_DOUBLE_EQ(engine->UpdateTime, 1000.0 / 60);
    EXPECT_EQ(engine->Playfieldlist.Count(), 0);

    // With AutoSetEnabled off, a new engine does not replace the current one until Set is called.
    AutoSetEnabled = 0;
    auto quiet = New<mTEngine>();
    EXPECT_EQ(CurrentEngine, engine);
    quiet->Set();
    EXPECT_EQ(CurrentEngine, quiet);
    // UpdateTime is 1000 / frequency: 1000 / 50 = 20 ms.
    quiet->SetFrequency(50);
    EXPECT_EQ(quiet->UpdateFrequency, 50);
    EXPECT_DOUBLE_EQ(quiet->UpdateTime, 20.0);
}

TEST_F(EngineTest, TimingSelection) {
    struct Case {
        byte PermitTiming, TimingEnabled, Switch, PermitDelta, DeltaEnabled, DeltaSwitch;
        byte Timing, Delta;
    };
    // The rows give the rule. Delta timing is active when PermitDeltaTime is set and either
    // DeltaTimeEnabled or DeltaTimingSwitch is. Timing is active when PermitTiming is set and
    // either TimingEnabled or TimingSwitch is, or whenever delta timing is active. Row five has
    // PermitTiming 0 yet timing is active because delta is.
    const Case cases[] = {
        {1, 0, 0, 1, 0, 0, 0, 0}, {1, 1, 0, 1, 0, 0, 1, 0}, {1, 0, 1, 1, 0, 0, 1, 0}, {0, 1, 1, 1, 0, 0, 0, 0},
        {0, 0, 0, 1, 1, 0, 1, 1}, {0, 0, 0, 1, 0, 1, 1, 1}, {1, 1, 1, 0, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.PermitTiming) << int(c.TimingEnabled) << int(c.Switch)
                                          << int(c.PermitDelta) << int(c.DeltaEnabled) << int(c.DeltaSwitch));
        engine->PermitTiming = c.PermitTiming;
        engine->TimingEnabled = c.TimingEnabled;
        TimingSwitch = c.Switch;
        engine->PermitDeltaTime = c.PermitDelta;
        engine->DeltaTimeEnabled = c.DeltaEnabled;
        DeltaTimingSwitch = c.DeltaSwitch;
        EngineSelectTiming();
        EXPECT_EQ(TimingActive, c.Timing);
        EXPECT_EQ(DeltaTimingActive, c.Delta);
    }
}

// Steps per pass and the Tween after each pass, at 60 steps per second, for several display
// rates with fixed steps and for measured times with delta timing.
TEST_F(EngineTest, TimingTable) {
    struct Case {
        const char* Name;
        int Hertz;  // display refresh rate
        bool Delta;
        std::vector<double> PassMs;  // wall time before each pass (delta timing)
        std::vector<int> Steps;
        std::vector<double> Tweens;
    };
    // At 75 Hz each pass adds 13.33 ms against a 16.67 ms step. Pass 1 runs no step (Tween 0.8);
    // pass 2 reaches 26.67 ms, runs one and keeps 10 ms (Tween 0.6). In the delta row, 10 ms gives
    // Tween 0.6, and 30 ms more makes 40 ms, two steps and 6.67 ms left (Tween 0.4).
    const std::vector<Case> cases = {
        {"60 Hz", 60, false, {}, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}},
        {"75 Hz", 75, false, {}, {0, 1, 1, 1, 1, 0, 1}, {0.8, 0.6, 0.4, 0.2, 0, 0.8, 0.6}},
        {"120 Hz", 120, false, {}, {0, 1, 0, 1, 0, 1}, {0.5, 0, 0.5, 0, 0.5, 0}},
        {"50 Hz", 50, false, {}, {1, 1, 1, 1, 2, 1}, {0.2, 0.4, 0.6, 0.8, 0, 0.2}},
        {"refresh 0 counts as 60 Hz", 0, false, {}, {1, 1, 1}, {0, 0, 0}},
        {"delta", 60, true, {10, 30, 5, 25, 50}, {0, 2, 0, 2, 3}, {0.6, 0.4, 0.7, 0.2, 0.2}},
        {"delta with a stall", 60, true, {10, 60000, 0}, {0, 15, 0}, {0.6, 0.6, 0.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case needs a fresh engine and fresh globals, so the fixture's SetUp and TearDown
        // run once per case.
        SetUp();
        platform::headless::SetRefreshRate(c.Hertz);
        TimingSwitch = 1;
        DeltaTimingSwitch = c.Delta ? 1 : 0;
        for (std::size_t pass = 0; pass < c.Steps.size(); ++pass) {
            SCOPED_TRACE(::testing::Message() << "pass " << pass + 1);
            const int before = engine->Steps;
            // Fixed-step cases advance the clock by one refresh period, and a refresh rate of 0
            // uses the 60 Hz period.
            Pass(c.Delta ? c.PassMs[pass] : 1000.0 / (c.Hertz ? c.Hertz : 60));
            EXPECT_EQ(engine->Steps - before, c.Steps[pass]);
            EXPECT_NEAR(engine->Tween, c.Tweens[pass], 1e-6);
            EXPECT_GE(engine->Tween, 0.0);
            EXPECT_LT(engine->Tween, 1.0);
        }
        TearDown();
    }
}

TEST_F(EngineTest, DeltaTimingMeasuresAndClampsAStall) {
    DeltaTimingSwitch = 1;
    Pass(12.5);
    EXPECT_DOUBLE_EQ(engine->DeltaTime, 12.5);
    EXPECT_DOUBLE_EQ(engine->PreviousTime, 12.5);
    // A debugger held the program for ten minutes: the pass accounts for 250 ms, 15 steps.
    const int before = engine->Steps;
    // The measured time is cut to 250 ms, and 12.5 ms left over plus 250 is 262.5 ms, which is 15
    // whole steps. PreviousTime still records the real clock.
    Pass(600000);
    EXPECT_DOUBLE_EQ(engine->DeltaTime, 250.0);
    EXPECT_EQ(engine->Steps - before, 15);
    EXPECT_DOUBLE_EQ(engine->PreviousTime, 600012.5);
    // A clock reading behind the last pass accounts for nothing.
    engine->PreviousTime = 700000;
    Pass(0);
    EXPECT_DOUBLE_EQ(engine->DeltaTime, 0.0);
}

TEST_F(EngineTest, WithoutTimingEachPassRunsOneStepAndTweenKeepsItsValue) {
    platform::headless::SetRefreshRate(75);
    TimingSwitch = 1;
    // At 75 Hz the first pass runs no step and leaves Tween at 0.8.
    Pass();
    EXPECT_NEAR(engine->Tween, 0.8, 1e-9);
    const double accumulator = engine->UpdateAccumulator;
    // Without permission each pass runs exactly one step, even for 1000 ms, and neither Tween nor
    // the accumulator changes.
    engine->PermitTiming = 0;
    for (int pass = 1; pass <= 3; ++pass) {
        Pass(1000);
        EXPECT_EQ(engine->Steps, pass);
    }
    EXPECT_NEAR(engine->Tween, 0.8, 1e-9);
    EXPECT_DOUBLE_EQ(engine->UpdateAccumulator, accumulator);
}

TEST_F(EngineTest, AStepTimeThatIsNotPositiveRunsNoSteps) {
    TimingSwitch = 1;
    // Negative and zero frequencies both give no steps, and the negative one leaves Tween at 0.
    engine->SetFrequency(-60);
    Pass();
    EXPECT_EQ(engine->Steps, 0);
    EXPECT_DOUBLE_EQ(engine->Tween, 0.0);
    engine->SetFrequency(0);
    Pass();
    EXPECT_EQ(engine->Steps, 0);
}

TEST_F(EngineTest, PauseRunsOnlyTheWidgetsAndResumesWithoutCatchUp) {
    TimingSwitch = 1;
    auto playfield = AddPlayfield();
    auto widget = AddWidget(*playfield);
    // delayed has a start delay of 4, while widget runs at once.
    auto delayed = AddWidget(*playfield, 4);
    auto layer = AddLayer();
    auto sprite = AddSprite(*layer);

    platform::headless::SetKey(KeyP, true);
    Pass();  // one normal step, then the key pauses
    // The pause also clears PermitTiming, which matches the one step per pass shown without
    // timing. delayed went from 4 to 3 in that first step.
    EXPECT_EQ(engine->Paused, 1);
    EXPECT_EQ(EnginePaused(), 1);
    EXPECT_EQ(engine->Pauses, 1);
    EXPECT_EQ(engine->PermitTiming, 0);
    EXPECT_EQ(sprite->Updates, 1);
    EXPECT_EQ(delayed->Enabled, 3);

    for (int pass = 0; pass < 5; ++pass) Pass(1000);  // the key is still held: no second toggle
    EXPECT_EQ(engine->Pauses, 1);
    EXPECT_EQ(engine->Resumes, 0);
    EXPECT_EQ(engine->Steps, 6);    // one step per pass however long the pass
    EXPECT_EQ(widget->Updates, 6);  // widgets of the current page go on
    EXPECT_EQ(playfield->Navigations, 6);
    EXPECT_EQ(playfield->Updates, 1);  // nothing else moves
    EXPECT_EQ(playfield->Previouses, 1);
    EXPECT_EQ(playfield->Fades, 1);
    EXPECT_EQ(sprite->Updates, 1);
    EXPECT_EQ(sprite->Previouses, 1);
    EXPECT_EQ(delayed->Enabled, 3);  // start delays wait
    EXPECT_EQ(engine->CollisionPasses, 1);
    // The accumulator stays at zero while paused, so resuming starts with no backlog of steps.
    EXPECT_DOUBLE_EQ(engine->UpdateAccumulator, 0.0);

    // The key must be seen up before a new press toggles the pause again.
    platform::headless::SetKey(KeyP, false);
    Pass();
    platform::headless::SetKey(KeyP, true);
    Pass();  // resumes at the end of this pass
    EXPECT_EQ(engine->Paused, 0);
    EXPECT_EQ(engine->Resumes, 1);
    EXPECT_EQ(engine->Pauses, 1);
    EXPECT_EQ(engine->PermitTiming, 1);
    const int before = engine->Steps;
    Pass(1000.0 / 60);
    EXPECT_EQ(engine->Steps - before, 1);  // no burst of catch-up steps
    EXPECT_EQ(sprite->Updates, 2);
    EXPECT_EQ(delayed->Enabled, 2);
}

TEST_F(EngineTest, PauseKeyIsIgnoredWithoutPermission) {
    engine->PermitAppPause = 0;
    Press(KeyP);
    EXPECT_EQ(engine->Paused, 0);
    EXPECT_EQ(engine->Pauses, 0);
}

TEST_F(EngineTest, ResumeInDeltaModeDoesNotCountThePausedTime) {
    engine->DeltaTimeEnabled = 1;
    platform::headless::SetKey(KeyP, true);
    Pass(1000.0 / 60);
    platform::headless::SetKey(KeyP, false);
    EXPECT_EQ(engine->Paused, 1);
    platform::headless::SetKey(KeyP, true);
    // Five seconds pass while paused, and the step count after resuming shows they are not
    // counted.
    platform::headless::AdvanceTime(5000);
    Pass();                         // resumes; the clock is read again
    EXPECT_EQ(engine->Resumes, 0);  // the key was never seen up
    platform::headless::SetKey(KeyP, false);
    Pass();
    platform::headless::SetKey(KeyP, true);
    Pass();
    EXPECT_EQ(engine->Resumes, 1);
    const int before = engine->Steps;
    platform::headless::SetKey(KeyP, false);
    Pass(1000.0 / 60);
    // One 16.67 ms pass gives one step, not a burst for the 5000 ms spent paused.
    EXPECT_EQ(engine->Steps - before, 1);
}

TEST_F(EngineTest, StopAndTerminateKeys) {
    struct Case {
        const char* Name;
        int CombinationKey;
        byte PermitTerminate, PermitTerminateKey, PermitStop;
        std::vector<int> Keys;  // held together in one pass
        bool Close;
        bool Ends;
        byte RunStop;
    };
    // Q ends the program with the combination key held, or alone when the combination key is 0,
    // and only when PermitAppTerminateKey is set. PermitAppTerminate 0 also stops the close button
    // from ending it. Esc sets RunStop to 1 only with PermitStop.
    const std::vector<Case> cases = {
        {"Q alone with the combination key", 162, 1, 1, 0, {KeyQ}, false, false, 0},
        {"left Ctrl and Q", 162, 1, 1, 0, {KeyLeftCtrl, KeyQ}, false, true, 0},
        {"left Ctrl alone", 162, 1, 1, 0, {KeyLeftCtrl}, false, false, 0},
        {"Q alone without a combination key", 0, 1, 1, 0, {KeyQ}, false, true, 0},
        {"terminate key not permitted", 162, 1, 0, 0, {KeyLeftCtrl, KeyQ}, false, false, 0},
        {"termination not permitted", 0, 0, 1, 0, {KeyQ}, true, false, 0},
        {"close button", 162, 1, 1, 0, {}, true, true, 0},
        {"stop key not permitted", 162, 1, 1, 0, {KeyEsc}, false, false, 0},
        {"stop key", 162, 1, 1, 1, {KeyEsc}, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        engine->AppTerminateCombinationKey = c.CombinationKey;
        engine->PermitAppTerminate = c.PermitTerminate;
        engine->PermitAppTerminateKey = c.PermitTerminateKey;
        engine->PermitStop = c.PermitStop;
        for (int key : c.Keys) platform::headless::SetKey(key, true);
        if (c.Close) platform::headless::RequestClose();
        bool ended = false;
        try {
            // A single step reads the keys, and an end is reported by throwing ProgramEnd with
            // code 0 and is also recorded by the back-end.
            EngineUpdate();
        } catch (const platform::ProgramEnd& end) {
            ended = true;
            EXPECT_EQ(end.Code, 0);
        }
        EXPECT_EQ(ended, c.Ends);
        EXPECT_EQ(platform::headless::RecordedEnd().has_value(), c.Ends);
        EXPECT_EQ(engine->Terminations, c.Ends ? 1 : 0);
        EXPECT_EQ(engine->RunStop, c.RunStop);
        TearDown();
    }
}

// The terminate key counts when it is pressed while the combination key is held, by the order of
// the key events (as the back-end's pump hands them on), whatever the passes and the other queries
// made of either key: steps that take Q's hit or see Ctrl first, passes of several steps or none.
TEST_F(EngineTest, TheTerminateKeyCountsWhenPressedWhileTheCombinationKeyIsHeld) {
    struct KeyEvent {
        int Key;
        bool Down;
    };
    struct Case {
        const char* Name;
        std::vector<std::vector<KeyEvent>> Passes;  // the events that come before each pass
        std::function<void()> Step;                 // what every step asks of the keys
        int Hertz;                                  // the refresh rate; the engine steps 60 times a second
        bool Ends;
    };
    const KeyEvent ctrl{KeyLeftCtrl, true}, ctrlUp{KeyLeftCtrl, false}, q{KeyQ, true}, qUp{KeyQ, false};
    const auto nothing = [] {};
    // Each step takes Q's hit and reads Ctrl's down state, as game code might. The terminate check
    // must not depend on those queries.
    const auto takesQAndSeesCtrl = [] {
        KeyHitOnce(KeyQ);
        KeyDownClearHit(KeyLeftCtrl);
    };
    // At 30 Hz each pass runs two steps, and at 120 Hz every other pass runs none, against the
    // engine's 60 steps a second.
    const std::vector<Case> cases = {
        {"Ctrl held, then Q", {{ctrl}, {q}}, nothing, 60, true},
        {"Q held, then Ctrl", {{q}, {ctrl}}, nothing, 60, false},
        {"a tap of both in one pump", {{ctrl, q, qUp, ctrlUp}}, nothing, 60, true},
        {"the same while the steps take Q's hit and see Ctrl", {{ctrl, q, qUp, ctrlUp}}, takesQAndSeesCtrl, 60, true},
        {"Ctrl seen in a pass, then Q's tap and Ctrl's release in one pump",
         {{ctrl}, {q, qUp, ctrlUp}},
         takesQAndSeesCtrl,
         60,
         true},
        {"a tap in passes of two steps", {{ctrl, q, qUp, ctrlUp}}, takesQAndSeesCtrl, 30, true},
        {"a tap in a pass of no step", {{ctrl, q, qUp, ctrlUp}}, takesQAndSeesCtrl, 120, true},
        {"Ctrl tapped before Q", {{ctrl, ctrlUp, q, qUp}}, takesQAndSeesCtrl, 60, false},
        {"Q tapped before Ctrl", {{q, qUp, ctrl, ctrlUp}}, takesQAndSeesCtrl, 60, false},
        {"Q pressed, then Ctrl, then both released", {{q, ctrl, qUp, ctrlUp}}, takesQAndSeesCtrl, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        TimingSwitch = 1;
        platform::headless::SetRefreshRate(c.Hertz);
        engine->OnStep = c.Step;
        int ends = 0;
        // Four extra passes without events let a late detection still show, and they must not end
        // the program a second time.
        for (std::size_t pass = 0; pass < c.Passes.size() + 4; ++pass) {
            if (pass < c.Passes.size())
                for (const KeyEvent& e : c.Passes[pass]) platform::detail::SetKeyState(e.Key, e.Down, false);
            try {
                Pass();
            } catch (const platform::ProgramEnd&) {
                ++ends;
            }
        }
        EXPECT_EQ(ends, c.Ends ? 1 : 0);
        EXPECT_EQ(engine->Terminations, ends);
        TearDown();
    }
}

TEST_F(EngineTest, OneStepRunsInTheDocumentedOrder) {
    std::vector<std::string> log;
    // These local probes push their hook names into one log, so the order across playfield, widget
    // and sprites can be seen.
    struct LoggingPlayfield : mTPlayfield {
        std::vector<std::string>* Log;
        int Previous() override { return Log->push_back("pf previous"), 0; }
        int AutoFades() override { return Log->push_back("pf fades"), 0; }
        int Update() override { return Log->push_back("pf update"), 0; }
        int GuiKeyboardSupport() override { return Log->push_back("pf navigation"), 0; }
    };
    struct LoggingWidget : mTGui {
        std::vector<std::string>* Log;
        int Update() override { return Log->push_back("widget update"), 0; }
    };
    struct LoggingSprite : mTLayerSprite {
        std::vector<std::string>* Log;
        std::string Name;
        int Previous() override { return Log->push_back(Name + " previous"), 0; }
        int Always() override { return Log->push_back(Name + " always"), 0; }
        int Update() override { return Log->push_back(Name + " update"), 0; }
    };
    auto playfield = New<LoggingPlayfield>();
    playfield->Log = &log;
    engine->Playfieldlist.AddLast(playfield);
    auto widget = New<LoggingWidget>();
    widget->Log = &log;
    playfield->Guilist[0]->AddLast(widget);
    auto disabled = AddLayer();
    // Sprite a sits on a disabled layer: its Previous still runs, but its Always and Update do
    // not.
    disabled->Enabled = 0;
    auto enabled = AddLayer();
    for (auto [layer, name] : {std::pair{disabled, "a"}, std::pair{enabled, "b"}, std::pair{enabled, "c"}}) {
        auto sprite = New<LoggingSprite>();
        sprite->Log = &log;
        sprite->Name = name;
        layer->Spritelist.AddLast(sprite);
    }
    engine->OnStep = [&] { log.push_back("engine step"); };
    EngineUpdate();
    // Previous runs for every sprite before any Always or Update, and then each enabled sprite
    // runs Always and Update together.
    EXPECT_EQ(log, (std::vector<std::string>{"engine step", "pf previous", "pf fades", "pf update", "widget update",
                                             "pf navigation", "a previous", "b previous", "c previous", "b always",
                                             "b update", "c always", "c update"}));
    EXPECT_EQ(engine->CollisionPasses, 1);
}

TEST_F(EngineTest, DisabledPlayfieldStillSavesItsPosition) {
    auto playfield = AddPlayfield();
    auto widget = AddWidget(*playfield);
    playfield->Enabled = 0;
    for (int i = 0; i < 3; ++i) Pass();
    // Previous runs every pass even while the playfield is disabled. Fades, update, navigation,
    // render and its widgets all wait until it is enabled.
    EXPECT_EQ(playfield->Previouses, 3);
    EXPECT_EQ(playfield->Fades, 0);
    EXPECT_EQ(playfield->Updates, 0);
    EXPECT_EQ(playfield->Navigations, 0);
    EXPECT_EQ(playfield->Renders, 0);
    EXPECT_EQ(widget->Updates, 0);
    playfield->Enabled = 1;
    Pass();
    EXPECT_EQ(playfield->Renders, 1);
    EXPECT_EQ(widget->Updates, 1);
}

TEST_F(EngineTest, StartDelaysCountInSteps) {
    auto playfield = AddPlayfield();
    auto widget = AddWidget(*playfield, 5);
    auto layer = AddLayer();
    auto sprite = AddSprite(*layer, 3);
    // Ghost is lowered by one on each step that reaches Update.
    sprite->Ghost = 4;
    std::vector<int> widgetUpdates, spriteAlways, spriteUpdates, ghosts;
    for (int step = 1; step <= 6; ++step) {
        Pass();
        widgetUpdates.push_back(widget->Updates);
        spriteAlways.push_back(sprite->Alwayses);
        spriteUpdates.push_back(sprite->Updates);
        ghosts.push_back(sprite->Ghost);
    }
    EXPECT_EQ(widgetUpdates, (std::vector<int>{0, 0, 0, 0, 1, 2}));  // 5 -> 4 -> 3 -> 2 -> 1, then updates
    // Always runs from the first step, whatever the delay.
    EXPECT_EQ(spriteAlways, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(spriteUpdates, (std::vector<int>{0, 0, 1, 2, 3, 4}));
    EXPECT_EQ(ghosts, (std::vector<int>{4, 4, 3, 2, 1, 0}));  // lowered only once the delay has run

    auto resting = AddSprite(*layer, 1);
    // UpdateEnabled 0 keeps Always running but blocks Update.
    resting->UpdateEnabled = 0;
    Pass();
    EXPECT_EQ(resting->Alwayses, 1);
    EXPECT_EQ(resting->Updates, 0);
}

TEST_F(EngineTest, SpritesMayRemoveThemselvesAndOthersAndSpawnDuringTheStep) {
    auto layer = AddLayer();
    auto first = AddSprite(*layer);
    auto second = AddSprite(*layer);
    auto third = AddSprite(*layer);
    std::shared_ptr<ProbeSprite> spawned;
    // The sprite removes itself and the next sprite during the walk. shared_from_this works
    // because New made the sprite in a shared_ptr.
    first->OnUpdate = [&](ProbeSprite& self) {
        layer->Spritelist.Remove(std::static_pointer_cast<mTLayerSprite>(self.shared_from_this()));
        layer->Spritelist.Remove(second);
    };
    third->OnUpdate = [&](ProbeSprite&) {
        if (!spawned) spawned = AddSprite(*layer);
    };
    Pass();
    EXPECT_EQ(first->Updates, 1);
    EXPECT_EQ(second->Updates, 0);  // removed ahead of the walk
    EXPECT_EQ(third->Updates, 1);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->Updates, 1);  // a spawn of this step runs in this step
    // third and the spawned sprite remain.
    EXPECT_EQ(layer->Spritelist.Count(), 2);
}

TEST_F(EngineTest, SuspendedApplicationMovesNothing) {
    TimingSwitch = 1;
    auto playfield = AddPlayfield();
    auto layer = AddLayer();
    auto sprite = AddSprite(*layer);
    // Steps is counted in ProbeEngine's Update before the base call, so it rises while suspended
    // even though nothing moves.
    platform::headless::SetSuspended(true);
    Pass();
    Pass();
    EXPECT_EQ(engine->Steps, 2);  // the timing arithmetic still runs the steps
    EXPECT_EQ(sprite->Updates, 0);
    EXPECT_EQ(playfield->Updates, 0);
    EXPECT_EQ(playfield->Renders, 0);
    EXPECT_EQ(platform::headless::FlipCount(), 2);  // but the passes still present
    // The result is 1 only when the application is suspended and the engine is paused at the same
    // time.
    EXPECT_EQ(EngineSuspendedAndPaused(), 0);
    engine->Paused = 1;
    EXPECT_EQ(EngineSuspendedAndPaused(), 1);
    platform::headless::SetSuspended(false);
    EXPECT_EQ(EngineSuspendedAndPaused(), 0);
}

TEST_F(EngineTest, AutoMouseHidesThePointerOnlyWhenNoWidgetIsShown) {
    auto playfield = AddPlayfield();
    auto widget = AddWidget(*playfield);
    Pass();
    // A shown widget on an enabled playfield sets GuiMouseMode to 1.
    EXPECT_EQ(GuiMouseMode, 1);
    playfield->Enabled = 0;  // its widgets no longer count
    // With AutoMouseEnabled off the mode is left as it was.
    AutoMouseEnabled = 0;
    Pass();
    EXPECT_EQ(GuiMouseMode, 1);
    AutoMouseEnabled = 1;
    Pass();
    EXPECT_EQ(GuiMouseMode, 0);
}

TEST_F(EngineTest, RenderDrawsEnabledPlayfieldsAndLeavesTheRenderStateAsItWas) {
    ASSERT_TRUE(platform::OpenGraphics(64, 48));
    auto shown = AddPlayfield();
    auto hidden = AddPlayfield();
    hidden->Enabled = 0;
    // Colour, origin and viewport are given known values so the checks below can see that
    // rendering put each back.
    platform::SetColor(1, 2, 3);
    platform::SetOrigin(5, 6);
    platform::SetViewport(1, 1, 10, 10);
    engine->ClearScreenEnabled = 1;
    engine->Red = 200;
    EngineRender();
    EXPECT_EQ(shown->Renders, 1);
    EXPECT_EQ(hidden->Renders, 0);
    int r, g, b, x, y, w, h;
    float ox, oy;
    platform::GetColor(r, g, b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({1, 2, 3}));
    platform::GetClsColor(r, g, b);
    EXPECT_EQ(r, 0);  // the clear colour is put back too
    platform::GetOrigin(ox, oy);
    EXPECT_EQ(ox, 5);
    EXPECT_EQ(oy, 6);
    platform::GetViewport(x, y, w, h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({1, 1, 10, 10}));
    // The whole screen was cleared in the engine's colour, beyond the viewport set before.
    const platform::Pixmap frame = platform::GrabPixmap(0, 0, 64, 48);
    // (40, 40) lies outside the 1, 1, 10, 10 viewport, so a red of 200 there shows the clear
    // covered the whole screen.
    EXPECT_EQ(platform::RedOf(frame.Read(40, 40)), 200);
    EXPECT_EQ(platform::GreenOf(frame.Read(40, 40)), 0);
    platform::CloseGraphics();
}

TEST_F(EngineTest, RunLoopEndsWithTheStopCode) {
    engine->OnStep = [&] {
        // The stop is requested during the third step, and the loop still finishes that pass,
        // hence three flips.
        if (engine->Steps == 3) EngineStop(300);
    };
    // The run returns the stop code cut to 8 bits: 300 & 0xFF = 44.
    EXPECT_EQ(EngineRun(), 300 & 0xFF);
    EXPECT_EQ(engine->Steps, 3);
    EXPECT_EQ(platform::headless::FlipCount(), 3);
    // TakeEngineStop gives the code once and resets RunStop, so a second call gives 0.
    EXPECT_EQ(TakeEngineStop(), 300 & 0xFF);
    EXPECT_EQ(engine->RunStop, 0);
    EXPECT_EQ(TakeEngineStop(), 0);
}

TEST_F(EngineTest, EngineStopClearsThePause) {
    engine->Paused = 1;
    EngineStop(2);
    EXPECT_EQ(engine->Paused, 0);
    EXPECT_EQ(engine->RunStop, 2);
}

TEST_F(EngineTest, RunLoopFollowsANewCurrentEngine) {
    std::shared_ptr<ProbeEngine> second;
    engine->RunStop = 9;  // reset at the start of the run
    bool secondStopped = false;
    // The second engine stops after two of its own steps.
    auto stopSecond = [&] {
        if (second && second->Steps == 2 && !secondStopped) {
            secondStopped = true;
            EngineStop(4);
        }
    };
    engine->OnStep = [&, stopSecond] {
        if (!second) {
            second = New<ProbeEngine>();  // becomes current
            second->OnStep = stopSecond;
        }
    };
    // After the first step the run loop moves to the new current engine and ends with that
    // engine's stop code.
    EXPECT_EQ(EngineRun(), 4);
    EXPECT_EQ(engine->Steps, 1);
    EXPECT_EQ(second->Steps, 2);
    // The first engine's RunStop, set to 9 before the run, was reset to 0 when the run started.
    EXPECT_EQ(engine->RunStop, 0);
}

TEST_F(EngineTest, AnEngineThatGoesClearsTheUntattooedWidgetsOfItsPlayfields) {
    auto playfield = AddPlayfield();
    auto plain = AddWidget(*playfield);
    auto tattooed = AddWidget(*playfield);
    tattooed->Tattoo = 1;
    auto& page = *playfield->Guilist[0];
    page.Name = "MAIN";
    page.KeyboardSupportEnabled = 1;
    // Both pointers must be released for the engine to be destroyed. The playfield lives on
    // through the local shared_ptr.
    CurrentEngine.reset();
    engine.reset();
    // Only the tattooed widget survives, and the page keeps its name and keyboard support.
    EXPECT_EQ(page.Count(), 1);
    EXPECT_EQ(page.First(), tattooed);
    EXPECT_EQ(page.Name, "MAIN");
    EXPECT_EQ(page.KeyboardSupportEnabled, 1);

    // This call also removes the tattooed widget and resets the page's name and keyboard support.
    playfield->ClearGui(1, -1);
    EXPECT_EQ(page.Count(), 0);
    EXPECT_EQ(page.Name, "");
    EXPECT_EQ(page.KeyboardSupportEnabled, 0);
    playfield->ClearGui(1, 7);  // a page that does not exist: nothing
}

// Each free function returns 0 when there is no current engine.
TEST(EngineWithoutCurrent, FreeFunctionsDoNothing) {
    CurrentEngine.reset();
    EXPECT_EQ(EngineRun(), 0);
    EXPECT_EQ(EngineUpdate(), 0);
    EXPECT_EQ(EnginePaused(), 0);
    EXPECT_EQ(TakeEngineStop(), 0);
    EXPECT_EQ(EngineStop(3), 0);
}
