// Internal to platform/: the table of operations a back-end fills. The front end (graphics.cpp,
// input.cpp, clock.cpp, system.cpp, dialogs.cpp, the process starts and the mixer) keeps every rule
// and all shared state; it reaches the OS, or the script standing in for it, only through the slots
// of the back-end in force. That back-end is chosen once, at start-up (platform/backend.h); its
// table is filled in one place: sdl/backend.cpp and headless/backend.cpp.
//
// Every slot is filled, except where a back-end truly lacks the thing (noted at the slot).
#pragma once
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "platform/process.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::detail {

struct Driver {
    const char* Name;

    // ---- Display and window
    // Opens the canvas (calling CanvasOpened) / closes it (calling CanvasClosing first).
    bool (*OpenDisplay)(int width, int height, int depth, int hertz);
    void (*CloseDisplay)();
    void (*Present)(int sync);
    DisplayMode (*Desktop)();
    std::vector<DisplayMode> (*Modes)();
    int (*RefreshRate)();                        // what GraphicsHertz reports
    void (*SetTitle)(const std::string& title);  // the open window's (the front end keeps it for later ones)
    bool (*SetIcon)(const Pixmap& icon);
    void (*SetTopmost)(bool topmost);
    void (*ToggleCaption)();
    void (*ShowPointer)(bool show);
    // The window's size in the units of mouse positions; false when the canvas's own size serves.
    bool (*WindowSize)(float& width, float& height);

    // ---- Input (into detail::Input())
    void (*PumpEvents)();      // the first step of every query
    void (*OpenJoysticks)();   // the joysticks plugged in now become ports 0 .. n-1
    void (*CloseJoysticks)();  // before they are opened again

    // ---- Time
    std::int64_t (*Counter)();  // nanoseconds
    double (*Milliseconds)();
    void (*Delay)(double ms);

    // ---- System
    std::string (*GetClipboard)();
    void (*SetClipboard)(const std::string& text);
    void (*End)(int code);  // does not return

    // ---- Dialogs: a question's answer, or none (with the reason in whyNotShown) when no box could
    // be shown.
    std::optional<bool> (*Confirm)(const std::string& text, bool serious, std::string& whyNotShown);
    void (*Notify)(const std::string& text, bool serious);

    // ---- Processes: a start, already made absolute; false (with the reason in why, when given)
    // when it does not happen.
    bool (*Start)(const ProcessStart& start, std::string* why);

    // ---- Audio: a device that calls mix(mixer, out, frames) for float stereo at rate; 0 when none
    // could be opened. Null in a back-end without an audio device (its channels advance only when
    // a test pulls the mix).
    std::uint32_t (*OpenAudioDevice)(int rate, int frames, void (*mix)(void* mixer, float* out, int frames),
                                     void* mixer);
    void (*CloseAudioDevice)(std::uint32_t device);
};

const Driver& CurrentDriver();  // the back-end in force (backend.cpp)
// What the front end offers a back-end: the clean-ups registered with AtProgramEnd, newest first,
// for an End that really ends the program (system.cpp).
void RunProgramEndCleanUps();
const Driver& SdlDriver();       // sdl/backend.cpp
const Driver& HeadlessDriver();  // headless/backend.cpp

}  // namespace platform::detail
