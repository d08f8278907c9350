// Scancode to virtual-key table. Scancodes are USB HID keyboard usages (the values SDL uses), so the
// table needs no SDL header; keys are placed by their position on a US keyboard, whatever the
// layout, which keeps control sets working on every keyboard.
#include "platform/sdl/keymap.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

struct KeyTable {
    std::array<std::uint8_t, 290> Codes{};

    void Set(int scancode, int key) { Codes[std::size_t(scancode)] = std::uint8_t(key); }

    KeyTable() {
        for (int i = 0; i < 26; ++i) Set(4 + i, 'A' + i);  // letters
        for (int i = 0; i < 9; ++i) Set(30 + i, '1' + i);  // 1..9
        Set(39, '0');
        Set(40, 13);                                         // Return
        Set(41, 27);                                         // Escape
        Set(42, 8);                                          // Backspace
        Set(43, 9);                                          // Tab
        Set(44, 32);                                         // Space
        Set(45, 189);                                        // - _
        Set(46, 187);                                        // = +
        Set(47, 219);                                        // [ {
        Set(48, 221);                                        // ] }
        Set(49, 220);                                        // \ |
        Set(50, 220);                                        // the non-US # sits where the US backslash is
        Set(51, 186);                                        // ; :
        Set(52, 222);                                        // ' "
        Set(53, 192);                                        // ` ~
        Set(54, 188);                                        // , <
        Set(55, 190);                                        // . >
        Set(56, 191);                                        // / ?
        Set(57, 20);                                         // Caps Lock
        for (int i = 0; i < 12; ++i) Set(58 + i, 112 + i);   // F1..F12
        Set(70, 44);                                         // Print Screen
        Set(71, 145);                                        // Scroll Lock
        Set(72, 19);                                         // Pause
        Set(73, 45);                                         // Insert
        Set(74, 36);                                         // Home
        Set(75, 33);                                         // Page Up
        Set(76, 46);                                         // Delete
        Set(77, 35);                                         // End
        Set(78, 34);                                         // Page Down
        Set(79, 39);                                         // Right
        Set(80, 37);                                         // Left
        Set(81, 40);                                         // Down
        Set(82, 38);                                         // Up
        Set(83, 144);                                        // Num Lock
        Set(84, 111);                                        // keypad /
        Set(85, 106);                                        // keypad *
        Set(86, 109);                                        // keypad -
        Set(87, 107);                                        // keypad +
        Set(88, 13);                                         // keypad Enter is Return, as on Windows
        for (int i = 0; i < 9; ++i) Set(89 + i, 97 + i);     // keypad 1..9
        Set(98, 96);                                         // keypad 0
        Set(99, 110);                                        // keypad .
        Set(100, 226);                                       // the extra key beside left Shift on non-US keyboards
        Set(101, 93);                                        // Application (context menu)
        for (int i = 0; i < 12; ++i) Set(104 + i, 124 + i);  // F13..F24
        Set(116, 43);                                        // Execute
        Set(117, 47);                                        // Help
        Set(118, 93);                                        // Menu
        Set(119, 41);                                        // Select
        Set(127, 173);                                       // Mute
        Set(128, 175);                                       // Volume Up
        Set(129, 174);                                       // Volume Down
        Set(133, 108);                                       // keypad , (separator)
        Set(156, 12);                                        // Clear
        Set(224, 162);                                       // left Ctrl
        Set(225, 160);                                       // left Shift
        Set(226, 164);                                       // left Alt
        Set(227, 91);                                        // left Windows key
        Set(228, 163);                                       // right Ctrl
        Set(229, 161);                                       // right Shift
        Set(230, 165);                                       // right Alt
        Set(231, 92);                                        // right Windows key
        Set(258, 176);                                       // next track
        Set(259, 177);                                       // previous track
        Set(260, 178);                                       // stop
        Set(261, 179);                                       // play/pause
        Set(262, 173);                                       // mute
    }
};

const KeyTable table;

}  // namespace

int KeyFromScancode(int scancode) {
    if (scancode < 0 || scancode >= int(table.Codes.size())) return 0;
    return table.Codes[std::size_t(scancode)];
}

}  // namespace platform
