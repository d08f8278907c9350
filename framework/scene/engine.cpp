#include "framework/scene/engine.h"

#include "framework/gui/gui.h"
#include "framework/gui/guipage.h"
#include "framework/media/sound.h"
#include "framework/numbers.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "framework/scene/playfield.h"
#include "framework/scene/stack2d.h"
#include "framework/settings.h"
#include "framework/system/clock.h"
#include "framework/system/input.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A refresh rate of 0 (unknown) would make the fixed step's share of a pass unbounded.
constexpr int kFallbackHertz = 60;

// A step due up to rounding error runs now: 75 Hz adds 13.333... ms a pass, and after five passes
// the sum falls a hair short of four whole steps; without the tolerance that step would slip to
// the next pass, leaving a Tween of 0.99999 instead of 0.
constexpr double kStepTolerance = 1e-9;

// The current widget page of a playfield, or null when the page number names none.
std::shared_ptr<mTGuiPage> CurrentPage(const mTPlayfield& playfield) {
    const int page = playfield.GuiPagePointer;
    if (page < 0 || std::size_t(page) >= playfield.Guilist.size()) return nullptr;
    return playfield.Guilist[std::size_t(page)];
}

[[noreturn]] void TerminateProgram(mTEngine& engine) {
    engine.OnAppTerminate();
    platform::End(0);
}

}  // namespace

// ---- mTEngine -------------------------------------------------------------------------------

mTEngine::~mTEngine() {
    for (const auto& playfield : Playfieldlist)
        if (playfield) playfield->ClearGui(0, -1);
}

void mTEngine::OnCreated() {
    mTObject::OnCreated();
    if (AutoSetEnabled) Set();
}

int mTEngine::AutoMouse() {
    if (!AutoMouseEnabled || !CurrentEngine) return 0;
    int widgets = 0;
    for (const auto& playfield : CurrentEngine->Playfieldlist) {
        if (!playfield || !playfield->Enabled) continue;
        if (auto page = CurrentPage(*playfield)) widgets += page->Count();
    }
    if (widgets == 0) GuiHideMouse();
    return 0;
}

// mTEngine::Collisions: the collision passes, in framework/scene/collisions.cpp.
int mTEngine::OnAppTerminate() { return 0; }
int mTEngine::OnPause() { return 0; }
int mTEngine::OnResume() { return 0; }

int mTEngine::Render() {
    if (platform::AppSuspended()) return 0;
    const auto engine = CurrentEngine;
    if (!engine) return 0;
    Stack2d->In();
    if (engine->ClearScreenEnabled) {
        platform::SetOrigin(0, 0);
        platform::SetViewport(0, 0, TruncToInt(platform::VirtualResolutionWidth()),
                              TruncToInt(platform::VirtualResolutionHeight()));
        platform::SetClsColor(TruncToInt(engine->Red), TruncToInt(engine->Green), TruncToInt(engine->Blue));
        platform::Cls();
    }
    for (const auto& playfield : engine->Playfieldlist)
        if (playfield && playfield->Enabled) playfield->Render(false);
    Stack2d->Out();
    return 0;
}

int mTEngine::Set() {
    // Only a shared engine can be current (one made by New or make_shared).
    if (auto self = weak_from_this().lock()) CurrentEngine = std::static_pointer_cast<mTEngine>(self);
    return 0;
}

int mTEngine::SetFrequency(int frequency) {
    UpdateFrequency = frequency;
    UpdateTime = 1000.0 / frequency;
    return 0;
}

int mTEngine::Update() {
    if (platform::AppSuspended()) return 0;
    if (!CurrentEngine) return 0;
    ClearReleasedMouseHits();

    if (CurrentEngine->Paused) {
        // Only the widgets of the current pages run; their start delays do not count down.
        const auto engine = CurrentEngine;
        for (const auto& playfield : engine->Playfieldlist) {
            if (!playfield || !playfield->Enabled) continue;
            if (const auto page = CurrentPage(*playfield))
                for (const auto& widget : *page)
                    if (widget && widget->Enabled == 1) widget->Update();
            playfield->GuiKeyboardSupport();
        }
        return 0;
    }

    AutoMouse();

    if (const auto engine = CurrentEngine) {
        for (const auto& playfield : engine->Playfieldlist) {
            if (!playfield) continue;
            playfield->Previous();
            if (!playfield->Enabled) continue;
            playfield->AutoFades();
            playfield->Update();
            if (const auto page = CurrentPage(*playfield)) {
                for (const auto& widget : *page) {
                    if (!widget) continue;
                    if (widget->Enabled > 1)
                        --widget->Enabled;
                    else if (widget->Enabled == 1)
                        widget->Update();
                }
            }
            playfield->GuiKeyboardSupport();
        }
    }

    // Every sprite saves its position before any sprite moves, in enabled and disabled layers.
    if (const auto engine = CurrentEngine)
        for (const auto& layer : engine->Layerlist)
            if (layer)
                for (const auto& sprite : layer->Spritelist)
                    if (sprite) sprite->Previous();

    if (const auto engine = CurrentEngine) {
        for (const auto& layer : engine->Layerlist) {
            if (!layer || !layer->Enabled) continue;
            for (const auto& sprite : layer->Spritelist) {
                if (!sprite) continue;
                sprite->Always();
                if (sprite->Enabled > 1) {
                    --sprite->Enabled;
                    continue;
                }
                if (sprite->Ghost > 0) --sprite->Ghost;
                if (sprite->Enabled == 1 && sprite->UpdateEnabled) sprite->Update();
            }
        }
    }

    if (CurrentEngine) CurrentEngine->Collisions();
    return 0;
}

// ---- Free functions ---------------------------------------------------------------------------

int EngineRun() {
    if (!CurrentEngine) return 0;
    CurrentEngine->RunStop = 0;
    CurrentEngine->PreviousTime = PreciseMillisecs();
    // The current engine is read afresh after every pass: a pass that makes another engine
    // current continues the loop on that one.
    do {
        EngineUpdate();
        EngineRender();
        EngineFlip();
    } while (CurrentEngine && CurrentEngine->RunStop == 0);
    return CurrentEngine ? CurrentEngine->RunStop : 0;
}

int EngineSelectTiming() {
    TimingActive = 0;
    DeltaTimingActive = 0;
    if (!CurrentEngine) return 0;
    const mTEngine& e = *CurrentEngine;
    if (e.PermitTiming && e.TimingEnabled) TimingActive = 1;
    if (e.PermitTiming && TimingSwitch) TimingActive = 1;
    if (e.PermitDeltaTime && e.DeltaTimeEnabled) TimingActive = DeltaTimingActive = 1;
    if (e.PermitDeltaTime && DeltaTimingSwitch) TimingActive = DeltaTimingActive = 1;
    return 0;
}

int EngineUpdate() {
    if (!CurrentEngine) return 0;
    EngineSelectTiming();
    if (TimingActive) {
        if (DeltaTimingActive) {
            const double elapsed = PreciseMillisecs() - CurrentEngine->PreviousTime;
            CurrentEngine->DeltaTime = std::isnan(elapsed) ? 0.0 : std::clamp(elapsed, 0.0, kMaxDeltaTime);
            CurrentEngine->PreviousTime = PreciseMillisecs();
            CurrentEngine->UpdateAccumulator += CurrentEngine->DeltaTime;
        } else {
            CurrentEngine->PreviousTime = PreciseMillisecs();
            int hertz = platform::GraphicsHertz();
            if (hertz <= 0) hertz = kFallbackHertz;
            CurrentEngine->UpdateAccumulator += 1000.0 / double(hertz);
        }
        // Steps run while a whole step is left; a step time that is not positive runs none
        // (it would never use the accumulator up).
        while (CurrentEngine && CurrentEngine->UpdateTime > 0 &&
               CurrentEngine->UpdateAccumulator >= CurrentEngine->UpdateTime - kStepTolerance) {
            CurrentEngine->Update();
            if (CurrentEngine) {
                CurrentEngine->UpdateAccumulator -= CurrentEngine->UpdateTime;
                if (CurrentEngine->UpdateAccumulator < 0) CurrentEngine->UpdateAccumulator = 0;
            }
        }
        if (CurrentEngine)
            CurrentEngine->Tween =
                CurrentEngine->UpdateTime > 0 ? CurrentEngine->UpdateAccumulator / CurrentEngine->UpdateTime : 0.0;
    } else {
        CurrentEngine->Update();
    }
    EngineCheckPauseKey();
    EngineCheckStopKeys();
    CleanSfxChannels();
    return 0;
}

int EngineRender() {
    if (CurrentEngine) CurrentEngine->Render();
    return 0;
}

int EngineFlip() {
    if (CurrentEngine) platform::Flip(CurrentEngine->Sync);
    return 0;
}

int EngineStop(int code) {
    if (!CurrentEngine) return 0;
    CurrentEngine->Paused = 0;
    CurrentEngine->RunStop = byte(code & 0xFF);
    return 0;
}

int EngineCheckPauseKey() {
    if (!CurrentEngine || !CurrentEngine->PermitAppPause || !KeyHitOnce(CurrentEngine->PauseKey)) return 0;
    const auto engine = CurrentEngine;
    if (engine->Paused) {
        engine->Paused = 0;
        engine->OnResume();
        engine->PreviousTime = PreciseMillisecs();
        engine->PermitTiming = 1;
    } else {
        engine->Paused = 1;
        engine->OnPause();
        engine->PermitTiming = 0;
    }
    return 0;
}

int EngineCheckStopKeys() {
    if (!CurrentEngine) return 0;
    const auto engine = CurrentEngine;
    if (engine->PermitStop && KeyHitOnce(engine->StopKey)) engine->RunStop = 1;
    if (engine->PermitAppTerminate && platform::AppTerminate()) TerminateProgram(*engine);
    // The terminate key pressed while the combination key is held (any press of it without one),
    // taken by the order of the events: a quick tap of both, a pass of several steps or of none, and
    // the menus' or the ship's own queries of either key in between change nothing.
    if (engine->PermitAppTerminate && engine->PermitAppTerminateKey &&
        platform::KeyPressedWhileHeld(engine->AppTerminateKey, engine->AppTerminateCombinationKey))
        TerminateProgram(*engine);
    return 0;
}

byte EnginePaused() { return CurrentEngine ? CurrentEngine->Paused : 0; }

int EngineSuspendedAndPaused() { return platform::AppSuspended() && EnginePaused() ? 1 : 0; }

byte TakeEngineStop() {
    if (!CurrentEngine) return 0;
    const byte stop = CurrentEngine->RunStop;
    CurrentEngine->RunStop = 0;
    return stop;
}
