// The headless back-end's table, for tests: an off-screen software canvas (real pixel work), a
// scripted clock, input and display (platform/headless.h), recorded dialogs, process starts and
// program end, a private clipboard.
// Cannot do: windows (title, icon, topmost, caption and pointer calls do nothing; setting an icon
// reports success; the mouse is mapped by the canvas's own size); an audio device (none is opened:
// channels advance only when a test pulls the mix).
#include "platform/detail/driver.h"
#include "platform/headless/state.h"

namespace platform::detail {

const Driver& HeadlessDriver() {
    static const Driver table{
        .Name = "headless",
        .OpenDisplay = headless::Open,
        .CloseDisplay = headless::Close,
        .Present = headless::Present,
        .Desktop = headless::Desktop,
        .Modes = headless::Modes,
        .RefreshRate = headless::RefreshRate,
        .SetTitle = [](const std::string&) {},
        .SetIcon = [](const Pixmap&) { return true; },
        .SetTopmost = [](bool) {},
        .ToggleCaption = [] {},
        .ShowPointer = [](bool) {},
        .WindowSize = [](float&, float&) { return false; },
        .PumpEvents = [] {},
        .OpenJoysticks = headless::OpenJoysticks,
        .CloseJoysticks = [] {},
        .Counter = headless::Counter,
        .Milliseconds = headless::Milliseconds,
        .Delay = headless::Delay,
        .GetClipboard = headless::GetClipboard,
        .SetClipboard = headless::SetClipboard,
        .End = headless::End,
        .Confirm = headless::Confirm,
        .Notify = headless::Notify,
        .Start = headless::Start,
        .OpenAudioDevice = nullptr,
        .CloseAudioDevice = nullptr,
    };
    return table;
}

}  // namespace platform::detail
