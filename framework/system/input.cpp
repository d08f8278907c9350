#include "framework/system/input.h"

#include "platform/input.h"

#include <array>
#include <vector>

namespace {

std::array<byte, 256> KeyHitLatch{};
std::array<byte, 4> MouseHitLatch{};
std::vector<std::array<byte, 32>> JoyHitLatch;  // per port, sized on first use
std::array<byte, 256> KeyRepeatCounter{};

bool ValidKey(int key) { return key >= 0 && key < int(KeyHitLatch.size()); }
bool ValidButton(int button) { return button >= 0 && button < int(MouseHitLatch.size()); }

// The latch of a joystick button, or null outside the ports and buttons the platform has.
byte* JoyLatch(int button, int port) {
    if (button < 0 || button >= 32 || port < 0) return nullptr;
    if (port >= JoystickCount) return nullptr;
    if (JoyHitLatch.size() < std::size_t(JoystickCount)) JoyHitLatch.resize(std::size_t(JoystickCount));
    return &JoyHitLatch[std::size_t(port)][std::size_t(button)];
}

int HitOnce(byte& latch, bool down) {
    if (latch) {
        if (!down) latch = 0;
        return 0;
    }
    if (!down) return 0;
    latch = 1;
    return 1;
}

int DownClearHit(byte& latch, bool down) {
    if (!down) latch = 0;
    return down ? 1 : 0;
}

}  // namespace

int KeyHitOnce(int key) {
    if (!ValidKey(key)) return 0;
    return HitOnce(KeyHitLatch[std::size_t(key)], platform::KeyDown(key));
}

int MouseHitOnce(int button) {
    if (!ValidButton(button)) return 0;
    return HitOnce(MouseHitLatch[std::size_t(button)], platform::MouseDown(button));
}

int JoyHitOnce(int button, int port) {
    byte* latch = JoyLatch(button, port);
    return latch ? HitOnce(*latch, platform::JoyDown(button, port)) : 0;
}

int KeyDownClearHit(int key) {
    if (!ValidKey(key)) return 0;
    return DownClearHit(KeyHitLatch[std::size_t(key)], platform::KeyDown(key));
}

int MouseDownClearHit(int button) {
    if (!ValidButton(button)) return 0;
    return DownClearHit(MouseHitLatch[std::size_t(button)], platform::MouseDown(button));
}

int JoyDownClearHit(int button, int port) {
    byte* latch = JoyLatch(button, port);
    return latch ? DownClearHit(*latch, platform::JoyDown(button, port)) : 0;
}

void ClearReleasedMouseHits() {
    // Only a set latch is asked about. A look at a button is, for the platform, the program seeing
    // its press, so the release that follows is applied the moment it arrives: a press first seen
    // here and let go before the widget under the pointer asks (a quick click with the render
    // delayed) would find the button already up there, and the click would be lost.
    for (int button = 1; button <= 3; ++button)
        if (MouseHitLatch[std::size_t(button)]) MouseDownClearHit(button);
}

int InputHit(int key, int button, int port) {
    if (KeyHitOnce(key)) return 1;
    if (port <= JoystickCount - 1) return JoyHitOnce(button, port);
    return 0;
}

int InputDown(int key, int button, int port) {
    if (KeyDownClearHit(key)) return 1;
    if (port <= JoystickCount - 1) return JoyDownClearHit(button, port);
    return 0;
}

float InputAxisX(int port, int leftKey, int rightKey) {
    if (KeyDownClearHit(leftKey)) return -1.0f;
    if (KeyDownClearHit(rightKey)) return 1.0f;
    return platform::JoyX(port);
}

float InputAxisY(int port, int upKey, int downKey) {
    if (KeyDownClearHit(upKey)) return -1.0f;
    if (KeyDownClearHit(downKey)) return 1.0f;
    return platform::JoyY(port);
}

int KeyRepeat(int key) {
    if (!ValidKey(key)) return 0;
    byte& counter = KeyRepeatCounter[std::size_t(key)];
    if (!KeyDownClearHit(key)) {
        counter = 0;
        return 0;
    }
    counter = byte(counter + 1);
    if (counter > 25) return 1;
    return KeyHitOnce(key) ? 2 : 0;
}

void ResetInputLatches() {
    KeyHitLatch.fill(0);
    MouseHitLatch.fill(0);
    JoyHitLatch.clear();
    KeyRepeatCounter.fill(0);
}
