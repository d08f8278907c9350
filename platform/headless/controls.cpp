// The controls of the headless back-end (platform/headless.h), for tests: they set the script the
// back-end reads and read what it recorded. Input is written straight into the shared input state,
// so the queries of platform/input.h behave exactly as with real events.
// Cannot do: real devices; a joystick has 12 buttons, axes x and y (z stays 0) and one hat.
#include "platform/headless.h"

#include "platform/audio.h"
#include "platform/collision.h"
#include "platform/detail/collision.h"
#include "platform/detail/input_state.h"
#include "platform/detail/mixer.h"
#include "platform/detail/pacing.h"
#include "platform/detail/random.h"
#include "platform/detail/render.h"
#include "platform/detail/watched_start.h"
#include "platform/headless/state.h"
#include "platform/os/os.h"

#include <vector>

namespace platform::headless {

using detail::Input;

using detail::headless::TheScript;

void Reset() {
    Input() = detail::InputState{};
    auto& script = TheScript();
    script.Plugged.clear();
    script.RefreshRate = 60;
    script.Desktop = DisplayMode{1920, 1080, 32, 60};
    script.Flips = 0;
    script.Modes.clear();
    detail::BlendedDirectly() = 0;
    detail::DirectBlends() = true;
    script.End.reset();
    script.Clipboard.clear();
    detail::ResetRenderState();
    SetTime(0);
}

void SetTime(double ms) { TheScript().Time = ms; }
void AdvanceTime(double ms) { TheScript().Time += ms; }

void SetRefreshRate(int hertz) { TheScript().RefreshRate = hertz; }

void SetDesktop(int width, int height, int depth, int hertz) {
    TheScript().Desktop = DisplayMode{width, height, depth, EffectiveHertz(hertz)};
}

void SetGraphicsModes(const std::vector<DisplayMode>& modes) { TheScript().Modes = modes; }

int FlipCount() { return TheScript().Flips; }

std::size_t PreparedFrames() { return detail::TransformedFramesKept(); }

std::size_t TexturesMade() { return detail::ImageTexturesMade(); }

std::size_t BlendedDirectly() { return detail::BlendedDirectly(); }

void BlendWithTheRenderer(bool always) { detail::DirectBlends() = !always; }

std::optional<int> RecordedEnd() { return TheScript().End; }

void ScriptDialogAnswers(const std::vector<bool>& answers) {
    auto& script = TheScript();
    std::lock_guard guard(script.Lock);
    script.Answers.assign(answers.begin(), answers.end());
}

std::vector<DialogRecord> RecordedDialogs() {
    auto& script = TheScript();
    std::lock_guard guard(script.Lock);
    return script.Dialogs;
}

void ClearDialogs() {
    auto& script = TheScript();
    std::lock_guard guard(script.Lock);
    script.Dialogs.clear();
    script.Answers.clear();
    script.DialogsCannotShow = false;
}

void ScriptDialogsCannotShow(bool cannot) {
    auto& script = TheScript();
    std::lock_guard guard(script.Lock);
    script.DialogsCannotShow = cannot;
}

std::vector<ProcessStart> RecordedProcessStarts() {
    auto& script = TheScript();
    std::lock_guard guard(script.Lock);
    return script.Starts;
}

void ClearProcessStarts() {
    auto& script = TheScript();
    std::lock_guard guard(script.Lock);
    script.Starts.clear();
    script.StartResults.clear();
}

void ScriptProcessStartResults(const std::vector<bool>& started) {
    auto& script = TheScript();
    std::lock_guard guard(script.Lock);
    script.StartResults.assign(started.begin(), started.end());
}

void SetKey(int key, bool down) {
    if (down)
        detail::SetKeyState(key, true, false);
    else if (key > 0 && key <= 255)
        Input().Keys[key].Forget();
}

void TapKey(int key) {
    detail::SetKeyState(key, true, false);
    detail::SetKeyState(key, false, false);
}

void TypeChar(int ch) { detail::QueueChar(ch); }

void SetMouseButton(int button, bool down) {
    if (button < 1 || button > 3) return;
    auto& state = Input().MouseButtons[button];
    if (down)
        state.Pressed();
    else
        state.Forget();
}

void TapMouseButton(int button) {
    if (button < 1 || button > 3) return;
    Input().MouseButtons[button].Pressed();
    Input().MouseButtons[button].Released();
}

void ReleaseMouseButton(int button) {
    if (button < 1 || button > 3) return;
    Input().MouseButtons[button].Released();
}

void SetMousePosition(float windowX, float windowY) {
    Input().MouseWindowX = windowX;
    Input().MouseWindowY = windowY;
}

void SetMouseWheel(int z) { Input().MouseZ = z; }

int AddJoystick() {
    detail::JoystickState joy;
    joy.ButtonCount = 12;
    TheScript().Plugged.push_back(joy);
    return int(TheScript().Plugged.size()) - 1;
}

namespace {
// The joystick of a port as the program sees it (and as plugged, so a later open keeps the script).
void ForJoystick(int port, auto change) {
    if (port < 0) return;
    if (port < int(TheScript().Plugged.size())) change(TheScript().Plugged[std::size_t(port)]);
    auto& opened = Input().Joysticks;
    if (port < int(opened.size())) change(opened[std::size_t(port)]);
}
}  // namespace

void SetJoyButton(int port, int button, bool down) {
    if (button < 0 || button > 31) return;
    ForJoystick(port, [&](detail::JoystickState& j) {
        if (down)
            j.Buttons[button].Pressed();
        else
            j.Buttons[button].Forget();
    });
}

void TapJoyButton(int port, int button) {
    if (button < 0 || button > 31) return;
    ForJoystick(port, [&](detail::JoystickState& j) {
        j.Buttons[button].Pressed();
        j.Buttons[button].Released();
    });
}

void SetJoyAxes(int port, float x, float y) {
    ForJoystick(port, [&](detail::JoystickState& j) {
        j.Axes[0] = x < -1 ? -1 : (x > 1 ? 1 : x);
        j.Axes[1] = y < -1 ? -1 : (y > 1 ? 1 : y);
    });
}

void SetJoyHat(int port, int direction) {
    ForJoystick(port, [&](detail::JoystickState& j) { j.Hat = direction >= 0 && direction <= 7 ? direction : -1; });
}

void SetSuspended(bool suspended) { Input().Suspended = suspended; }

void RequestClose() { Input().CloseRequested = true; }

}  // namespace platform::headless

namespace platform {

// The hooks of the contract's headers that only tests use (clock.h, process.h, audio.h) live here, so the
// programs, which never use the headless back-end's controls, never link them.
void ResetRandomForTests(std::uint32_t seed) { detail::randomState = seed ? seed : 1; }

void CloseFilesOneByOneForTests(bool on) { detail::os::closeFilesOneByOne = on; }

void WatchedStartLooksForTests(std::string (*look)(long pid, const std::string& name)) {
    detail::watchedStartLook = look;
}

bool MixForTests(float* out, int frames) { return detail::MixWithoutDevice(out, frames); }

// collision.h's step count, here for the same reason: the first reading routes the layers' pair
// tests through a copy of the test that counts.
namespace {
std::int64_t collisionSteps = 0;
bool CountedPixelsOverlap(const detail::PlacedShape& p, const detail::PlacedShape& q) {
    return detail::PixelsOverlap(p, q, [] { ++collisionSteps; });
}
}  // namespace

std::int64_t CollisionTestSteps() {
    detail::countedPixelsOverlap = &CountedPixelsOverlap;
    return collisionSteps;
}

}  // namespace platform
