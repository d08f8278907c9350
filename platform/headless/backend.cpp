// The headless back-end's table, for tests: an off-screen software canvas (real pixel work,
// headless/display.cpp), and the script (headless/state.h) in place of the clock, the input devices
// and the desktop; dialogs, process starts and the program's end are recorded, the clipboard is
// private.
// Cannot do: windows (title, icon, topmost, caption and pointer calls do nothing; setting an icon
// reports success; the mouse is mapped by the canvas's own size); an audio device (none is opened:
// channels advance only when a test pulls the mix); a real end (End records the code and throws
// ProgramEnd).
#include "platform/detail/driver.h"
#include "platform/headless/state.h"
#include "platform/os/os.h"
#include "platform/system.h"

namespace platform::detail::headless {

Script& TheScript() {
    static Script script;
    return script;
}

namespace {

void OpenJoysticks() {
    auto& in = Input();
    in.JoysticksOpened = true;
    in.Joysticks = TheScript().Plugged;
}

[[noreturn]] void End(int code) {
    TheScript().End = code;
    throw ProgramEnd{code};
}

std::optional<bool> Confirm(const std::string& text, bool, std::string& whyNotShown) {
    Script& s = TheScript();
    std::lock_guard guard(s.Lock);
    s.Dialogs.push_back({true, text});
    if (s.DialogsCannotShow) {
        whyNotShown = "the script shows no dialogs";
        return std::nullopt;
    }
    if (s.Answers.empty()) return false;
    const bool answer = s.Answers.front();
    s.Answers.pop_front();
    return answer;
}

void Notify(const std::string& text, bool) {
    Script& s = TheScript();
    std::lock_guard guard(s.Lock);
    s.Dialogs.push_back({false, text});
}

// Recorded, once judged exactly as a real start would be (whom it would run as, and whether it may
// run at all); whether it then starts is the script's.
bool Start(const ProcessStart& start, std::string* why) {
    ProcessStart record = start;
    if (!os::JudgeStart(start, record.Uid, why)) return false;
    Script& s = TheScript();
    std::lock_guard guard(s.Lock);
    if (!s.StartResults.empty()) {
        record.Started = s.StartResults.front();
        s.StartResults.pop_front();
    }
    s.Starts.push_back(record);
    if (!record.Started && why) *why = "the script made it fail";
    return record.Started;
}

}  // namespace

}  // namespace platform::detail::headless

namespace platform::detail {

const Driver& HeadlessDriver() {
    static const Driver table{
        .Name = "headless",
        .OpenDisplay = headless::Open,
        .CloseDisplay = headless::Close,
        .Present = headless::Present,
        .Desktop = [] { return headless::TheScript().Desktop; },
        .Modes = headless::Modes,
        .RefreshRate = [] { return headless::TheScript().RefreshRate; },
        .SetTitle = [](const std::string&) {},
        .SetIcon = [](const Pixmap&) { return true; },
        .SetTopmost = [](bool) {},
        .ToggleCaption = [] {},
        .ShowPointer = [](bool) {},
        .WindowSize = [](float&, float&) { return false; },
        .PumpEvents = [] {},
        .OpenJoysticks = headless::OpenJoysticks,
        .CloseJoysticks = [] {},
        .Counter = [] { return std::int64_t(headless::TheScript().Time * 1'000'000.0); },
        .Milliseconds = [] { return headless::TheScript().Time; },
        .Delay = [](double ms) { headless::TheScript().Time += ms; },
        .GetClipboard = [] { return headless::TheScript().Clipboard; },
        .SetClipboard = [](const std::string& text) { headless::TheScript().Clipboard = text; },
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
