// The SDL back-end's table: a real window with SDL's renderer, real input, the real clock, SDL's
// message boxes, the system clipboard, real process starts and an SDL audio device.
// Cannot do: see each part's file (sdl/display.cpp, sdl/input.cpp).
#include "platform/detail/driver.h"
#include "platform/detail/render.h"
#include "platform/os/os.h"
#include "platform/sdl/sdl.h"

namespace platform::detail {

const Driver& SdlDriver() {
    static const Driver table{
        .Name = "sdl",
        .OpenDisplay = sdl::Open,
        .CloseDisplay = sdl::Close,
        .Present = sdl::Present,
        .Desktop = sdl::Desktop,
        .Modes = sdl::Modes,
        .RefreshRate = [] { return CurrentCanvas().Hertz; },
        .SetTitle = sdl::SetTitle,
        .SetIcon = sdl::SetIcon,
        .SetTopmost = sdl::SetTopmost,
        .ToggleCaption = sdl::ToggleCaption,
        .ShowPointer = sdl::ShowPointer,
        .WindowSize = sdl::WindowSize,
        .PumpEvents =
            [] {
                OpenSdlJoysticks();
                PumpSdlEvents();
            },
        .OpenJoysticks = OpenSdlJoysticks,
        .CloseJoysticks = ReopenSdlJoysticks,
        .Counter = os::SteadyNanoseconds,
        .Milliseconds = os::SteadyMilliseconds,
        .Delay = os::PreciseSleep,
        .GetClipboard = sdl::GetClipboard,
        .SetClipboard = sdl::SetClipboard,
        .End = sdl::End,
        .Confirm = sdl::Confirm,
        .Notify = sdl::Notify,
        .Start = SpawnDetached,
        .OpenAudioDevice = sdl::OpenAudioDevice,
        .CloseAudioDevice = sdl::CloseAudioDevice,
    };
    return table;
}

}  // namespace platform::detail
