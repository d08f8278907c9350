// Internal to platform/: the input state that both back-ends fill (SDL from its event queue, the
// headless back-end from scripts) and that the queries of platform/input.h read.
#pragma once
#include <bitset>
#include <cstdint>
#include <deque>
#include <vector>

namespace platform::detail {

// One key or button as the queries report it (the rule is in platform/input.h). A press shows at
// once. Its release shows at once when a query has seen the press; otherwise it waits until a
// whole frame spent down has been asked for, and the frame end (Flip) that completes it applies it.
// Presses that come while such a release waits are queued: each shows in turn after a whole asked
// frame spent up, so a latch sees every one of them.
class PressState {
public:
    bool Down() const { return down_; }
    // Held by the events themselves: the latest press has come and its release has not (whatever
    // the queries are shown).
    bool Held() const { return held_ || queuedHeld_; }
    // A query: reports the state, noting that the press was seen and asked for in this frame.
    bool Read() {
        asked_ = true;
        if (down_) seen_ = true;
        return down_;
    }
    void Pressed();
    void Released();
    void Forget();      // up at once, nothing waiting (FlushKeys, a script that sets the state)
    void FrameEnded();  // at Flip

    // A waiting release (or the gap before a queued press) ends after this many whole frames in
    // which nothing asked for the key.
    static constexpr int kUnaskedFramesAllowed = 3;
    static constexpr int kMostQueued = 8;  // further presses within one wait join the last one

private:
    void Show(bool held);  // a press shows, from now on
    void Settle();

    bool down_ = false;        // what queries report
    bool held_ = false;        // the shown press's own state: false once its release has arrived
    bool seen_ = false;        // a query found the press down before its release arrived
    bool waiting_ = false;     // the release arrived before any query saw the press
    bool gap_ = false;         // up between a waiting release and the next queued press
    int queued_ = 0;           // presses that came during a wait or gap, not shown yet
    bool queuedHeld_ = false;  // the last queued press has not been released
    // The frames of the current phase (a shown press, or a gap).
    bool phaseAtFrameStart_ = false;
    bool asked_ = false;  // a query asked for it in this frame
    bool askedWholeFrame_ = false;
    int unaskedFrames_ = 0;  // whole frames of the phase without a query
};

struct JoystickState {
    float Axes[3] = {0, 0, 0};  // x, y, z in -1..1
    PressState Buttons[32];     // button n
    int ButtonCount = 0;
    int Hat = -1;  // -1 centred, else 0-7 clockwise from up
    bool Attached = true;
};

// A key's press as the events brought it, with the keys held at that moment, kept for
// KeyPressedWhileHeld until taken or forgotten.
struct KeyPress {
    int Key = 0;
    std::bitset<256> Held;  // the keys held when the press came (their Held())
    bool Asked = false;     // a query for its key looked at it in this frame
    int FramesEnded = 0;
};

struct InputState {
    PressState Keys[256];
    std::deque<KeyPress> Presses;              // in the order they came
    PressState MouseButtons[4];                // index 1 left, 2 right, 3 middle
    float MouseWindowX = 0, MouseWindowY = 0;  // window pixels
    float SpeedBaseX = 0, SpeedBaseY = 0;      // virtual position at the last speed query
    int MouseZ = 0;
    std::deque<std::uint8_t> Chars;
    std::vector<JoystickState> Joysticks;  // the ports opened at start
    bool JoysticksOpened = false;
    bool Suspended = false;
    bool CloseRequested = false;
};

// Characters beyond this many unread ones are dropped, so a program that never reads them does not grow.
constexpr std::size_t kMaxQueuedChars = 256;
// Presses kept for KeyPressedWhileHeld beyond this many drop the oldest.
constexpr std::size_t kMaxKeptPresses = 64;

InputState& Input();
void QueueChar(int ch);
// A key went down or up; presses of Backspace, Enter and Esc also queue 8, 13 and 27. A press (not
// a repeat) is kept with the keys held at that moment, for KeyPressedWhileHeld.
void SetKeyState(int key, bool down, bool repeat);
// A frame ended (Flip): releases that waited for it are applied, and kept presses age.
void InputFrameEnded();

// The window size in the units of mouse positions (window pixels), for the virtual mapping.
void MouseWindowSize(float& width, float& height);

}  // namespace platform::detail
