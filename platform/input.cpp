// Input queries, shared by both back-ends. Each query pumps the back-end first, then reads the state
// that the pump (or the headless script) left in detail::InputState.
#include "platform/input.h"

#include "platform/detail/driver.h"
#include "platform/detail/input_state.h"
#include "platform/graphics.h"
#include "platform/os/termination.h"

namespace platform {

namespace detail {

InputState& Input() {
    // A function-local static, made on first use, that both back-ends and all the queries share.
    static InputState state;
    return state;
}

void QueueChar(int ch) {
    auto& in = Input();
    // Codes outside 1-255 are dropped, as is anything beyond the queue limit, so an unread queue
    // stops growing.
    if (ch <= 0 || ch > 255 || in.Chars.size() >= kMaxQueuedChars) return;
    in.Chars.push_back(std::uint8_t(ch));
}

void PressState::Show(bool held) {
    down_ = true;
    held_ = held;
    // A press shown already released must wait for a query before its release applies. A held one
    // waits for its own release.
    waiting_ = !held;
    seen_ = gap_ = false;
    asked_ = askedWholeFrame_ = false;
    unaskedFrames_ = 0;
}

void PressState::Pressed() {
    // An earlier press that is still waiting or in its gap keeps its turn. This one is counted, up
    // to the cap, and marked held because its release has not come yet.
    if (waiting_ || gap_) {  // the press before it has not had its turn yet
        if (queued_ < kMostQueued) ++queued_;
        queuedHeld_ = true;
        return;
    }
    Show(true);
    // A press arriving mid-frame means this frame is not whole, so FrameEnded will not count it
    // toward the waiting limits.
    phaseAtFrameStart_ = false;  // it came during this frame
}

void PressState::Released() {
    // While a queued press is held, the release belongs to it, the latest press, and not to the
    // one shown.
    if (queuedHeld_) {
        queuedHeld_ = false;
        return;
    }
    // A release with no held press is ignored, for example after Forget.
    if (!held_) return;
    held_ = false;
    // If no query has seen the press, the release is deferred; Settle applies it at once
    // otherwise.
    waiting_ = down_ && !seen_;
    Settle();
}

void PressState::Forget() { *this = PressState{}; }

void PressState::FrameEnded() {
    // Only whole frames count. An asked frame finishes the wait; unasked frames count up to the
    // limit.
    if ((down_ || gap_) && phaseAtFrameStart_) {
        if (asked_)
            askedWholeFrame_ = true;
        else if (unaskedFrames_ < kUnaskedFramesAllowed)
            ++unaskedFrames_;
    }
    phaseAtFrameStart_ = true;  // whatever Settle leaves is in place when the next frame starts
    asked_ = false;
    Settle();
}

void PressState::Settle() {
    const bool phaseDone = askedWholeFrame_ || unaskedFrames_ >= kUnaskedFramesAllowed;
    // A release applies once the press was seen, or once the waiting phase is done. Queued presses
    // then begin a gap, so the key reads up for a frame before the next press shows.
    if (down_ && !held_ && (!waiting_ || phaseDone)) {
        down_ = waiting_ = false;
        if (queued_ > 0) {  // the next press waits for a frame that sees the key up
            gap_ = true;
            askedWholeFrame_ = false;
            unaskedFrames_ = 0;
        }
    } else if (gap_ && phaseDone) {
        // Each queued press shows in turn. Only the last can still be held, and only if its
        // release has not come.
        --queued_;
        const bool held = queued_ == 0 && queuedHeld_;
        if (held) queuedHeld_ = false;
        Show(held);
    }
}

namespace {

void KeepPress(InputState& in, int key) {
    KeyPress press;
    press.Key = key;
    // The held state of every key is taken before this key's Pressed runs, so the snapshot
    // reflects what was held when the press arrived.
    for (int k = 1; k < 256; ++k) press.Held[std::size_t(k)] = in.Keys[k].Held();
    // The oldest press is dropped when the list is full.
    if (in.Presses.size() >= kMaxKeptPresses) in.Presses.pop_front();
    in.Presses.push_back(press);
}

}  // namespace

void SetKeyState(int key, bool down, bool repeat) {
    if (key <= 0 || key > 255) return;
    auto& in = Input();
    // A repeat does not set a key that FlushKeys forgot: it stays up until pressed again.
    if (!repeat) {
        if (down) {
            KeepPress(in, key);
            in.Keys[key].Pressed();
        } else {
            in.Keys[key].Released();
        }
    }
    // Repeats still queue these characters, so holding Backspace keeps deleting.
    if (down && (key == 8 || key == 13 || key == 27)) QueueChar(key);
}

void InputFrameEnded() {
    auto& in = Input();
    for (auto& key : in.Keys) key.FrameEnded();
    for (auto& press : in.Presses) ++press.FramesEnded;
    std::erase_if(in.Presses, [](const KeyPress& press) {
        // A press is dropped once any query has looked at it, or after the unasked-frame limit has
        // passed.
        return press.Asked || press.FramesEnded > PressState::kUnaskedFramesAllowed;
    });
    for (auto& button : in.MouseButtons) button.FrameEnded();
    for (auto& joy : in.Joysticks)
        for (auto& button : joy.Buttons) button.FrameEnded();
}

}  // namespace detail

namespace {

using detail::Input;

// The key codes a query of the key stands for: one key, or for 16-18 either side and the code itself.
struct KeyCodes {
    int Codes[3] = {0, 0, 0};
    int Count = 1;
};

KeyCodes CodesOf(int key) {
    switch (key) {
        // Asking for 16 reads 16, 160 and 161.
        case kShiftKey: return {{kShiftKey, kLeftShiftKey, RightShiftKey}, 3};
        case ControlKey: return {{ControlKey, LeftControlKey, RightControlKey}, 3};
        case AltKey: return {{AltKey, LeftAltKey, RightAltKey}, 3};
        default: return {{key, 0, 0}, 1};
    }
}

bool AnyOf(const KeyCodes& codes, const auto& test) {
    for (int i = 0; i < codes.Count; ++i)
        if (test(codes.Codes[i])) return true;
    return false;
}

void OpenJoysticksOnce() {
    if (Input().JoysticksOpened) return;
    // The driver is relied on to set JoysticksOpened; nothing here sets it.
    detail::CurrentDriver().OpenJoysticks();
}

detail::JoystickState* Joystick(int port) {
    PollSystem();
    OpenJoysticksOnce();
    auto& joys = Input().Joysticks;
    // Ports that were never opened, or whose joystick is detached, give null, so the queries
    // answer 0.
    if (port < 0 || port >= int(joys.size()) || !joys[std::size_t(port)].Attached) return nullptr;
    return &joys[std::size_t(port)];
}

float ToVirtualX(float windowX) {
    float w = 0, h = 0;
    detail::MouseWindowSize(w, h);
    // This scales window pixels to virtual units. In a 1280-wide window with a 640-wide virtual
    // resolution, x 640 becomes 320. With no window size yet, the value passes through unchanged.
    return w > 0 ? windowX * VirtualResolutionWidth() / w : windowX;
}

float ToVirtualY(float windowY) {
    float w = 0, h = 0;
    detail::MouseWindowSize(w, h);
    return h > 0 ? windowY * VirtualResolutionHeight() / h : windowY;
}

}  // namespace

void PollSystem() { detail::CurrentDriver().PumpEvents(); }

bool KeyDown(int key) {
    PollSystem();
    if (key < 0 || key > 255) return false;
    auto& keys = Input().Keys;
    // Either side: every side is asked (a query counts as a look at each).
    bool down = false;
    const KeyCodes codes = CodesOf(key);
    // Read() comes before `|| down`, so every code is read even after one is found down, and each
    // side counts as asked.
    for (int i = 0; i < codes.Count; ++i) down = keys[codes.Codes[i]].Read() || down;
    return down;
}

bool KeyPressedWhileHeld(int key, int heldKey) {
    PollSystem();
    // key 0 is rejected, but heldKey 0 is allowed and matches any press of key.
    if (key <= 0 || key > 255 || heldKey < 0 || heldKey > 255) return false;
    const KeyCodes pressed = CodesOf(key), held = CodesOf(heldKey);
    auto& presses = Input().Presses;
    for (auto it = presses.begin(); it != presses.end(); ++it) {
        if (!AnyOf(pressed, [&](int code) { return it->Key == code; })) continue;
        // A matching press is marked asked even when the held key does not match, so it is dropped
        // at the end of the frame.
        it->Asked = true;
        if (heldKey == 0 || AnyOf(held, [&](int code) { return it->Held[std::size_t(code)]; })) {
            // Only the oldest matching press is taken, so each press is reported once.
            presses.erase(it);
            return true;
        }
    }
    return false;
}

bool MouseDown(int button) {
    PollSystem();
    if (button < 1 || button > 3) return false;
    return Input().MouseButtons[button].Read();
}

float MouseX() {
    PollSystem();
    return ToVirtualX(Input().MouseWindowX);
}

float MouseY() {
    PollSystem();
    return ToVirtualY(Input().MouseWindowY);
}

float MouseXSpeed() {
    PollSystem();
    auto& in = Input();
    const float x = ToVirtualX(in.MouseWindowX);
    const float speed = x - in.SpeedBaseX;
    // The base moves to the current position, so the next call measures from here.
    in.SpeedBaseX = x;
    return speed;
}

float MouseYSpeed() {
    PollSystem();
    auto& in = Input();
    const float y = ToVirtualY(in.MouseWindowY);
    const float speed = y - in.SpeedBaseY;
    in.SpeedBaseY = y;
    return speed;
}

int MouseZ() {
    PollSystem();
    return Input().MouseZ;
}

int GetChar() {
    PollSystem();
    auto& chars = Input().Chars;
    if (chars.empty()) return 0;
    const int ch = chars.front();
    chars.pop_front();
    return ch;
}

void FlushKeys() {
    PollSystem();
    auto& in = Input();
    for (auto& k : in.Keys) k.Forget();
    in.Presses.clear();
    in.Chars.clear();
}

void FlushMouse() {
    PollSystem();
    auto& in = Input();
    for (auto& b : in.MouseButtons) b.Forget();
    // Resetting the bases makes the next speed query report only movement after the flush.
    in.SpeedBaseX = ToVirtualX(in.MouseWindowX);
    in.SpeedBaseY = ToVirtualY(in.MouseWindowY);
}

int JoystickCount() {
    PollSystem();
    OpenJoysticksOnce();
    return int(Input().Joysticks.size());
}

bool JoyDown(int button, int port) {
    auto* joy = Joystick(port);
    if (!joy || button < 0 || button > 31) return false;
    return joy->Buttons[button].Read();
}

std::uint32_t JoyButtons(int port) {
    auto* joy = Joystick(port);
    if (!joy) return 0;
    std::uint32_t mask = 0;
    for (int b = 0; b < 32; ++b)
        if (joy->Buttons[b].Read()) mask |= 1u << b;
    return mask;
}

int JoyButtonCount(int port) {
    const auto* joy = Joystick(port);
    return joy ? joy->ButtonCount : 0;
}

float JoyX(int port) {
    const auto* joy = Joystick(port);
    return joy ? joy->Axes[0] : 0.0f;
}

float JoyY(int port) {
    const auto* joy = Joystick(port);
    return joy ? joy->Axes[1] : 0.0f;
}

float JoyZ(int port) {
    const auto* joy = Joystick(port);
    return joy ? joy->Axes[2] : 0.0f;
}

int JoyHat(int port) {
    const auto* joy = Joystick(port);
    return joy ? joy->Hat : -1;
}

void ResetJoysticks() {
    auto& in = Input();
    in.Joysticks.clear();
    // Clearing the flag lets OpenJoysticksOnce reopen the joysticks and number them from port 0
    // again.
    in.JoysticksOpened = false;
    detail::CurrentDriver().CloseJoysticks();
    OpenJoysticksOnce();
}

bool AppSuspended() {
    PollSystem();
    return Input().Suspended;
}

bool AppTerminate() {
    PollSystem();
    auto& in = Input();
    // The close request is cleared once reported, but a termination request is asked for again on
    // each call, so it keeps answering true.
    const bool requested = in.CloseRequested || detail::TerminationRequested();
    in.CloseRequested = false;
    return requested;
}

}  // namespace platform
