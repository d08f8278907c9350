// The players' control files and the joystick port cycling (see control_files.h).
#include "interface/menu/control_files.h"
#include "framework/system/environment.h"
#include "framework/text.h"

#include "platform/files.h"

#include <cctype>

namespace {

// Whole digits only, with an optional leading minus; nullopt-like -1000 for anything else.
constexpr int kNotANumber = -1000;

// Reads an optional minus and then digits only, so "-12" gives -12, while "", "-" and "1a" give
// kNotANumber. Stopping once the value passes 9999 keeps value * 10 far below the int limit.
int WholeNumber(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == text.size()) return kNotANumber;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return kNotANumber;
        value = value * 10 + (text[i] - '0');
        if (value > 9999) return kNotANumber;  // far beyond any button, and no overflow
    }
    return negative ? -value : value;
}

// A negative size from platform::FileSize, or one above kMaxControlFileSize, yields an empty list.
// Both Apply functions then find no lines and leave every control as it was.
TextList ReadControlFile(const std::string& path) {
    const long long size = platform::FileSize(path);
    if (size < 0 || size > kMaxControlFileSize) return {};
    return LoadTextList(path);
}

// Turns the bool of SaveTextList into the 0 / -1 that the Save functions return.
int SaveLines(const TextList& lines, const std::string& path) { return SaveTextList(lines, path) ? 0 : -1; }

}  // namespace

// Player 0 maps to "player 1.keyboard", and player 1 to "player 2.keyboard".
std::string KeyboardControlsFile(int player) {
    return DataFolder + "/player " + std::to_string(player + 1) + ".keyboard";
}

std::string JoystickControlsFile(int player) {
    return DataFolder + "/player " + std::to_string(player + 1) + ".joystick.ini";
}

// Every control gets a line, in list order. ApplyKeyboardControlLines pairs them back by that
// position alone, so reordering controls changes which key each line sets.
TextList KeyboardControlLines(const ControlList& controls) {
    TextList lines;
    for (const auto& control : controls) lines.push_back(control->Text + " = " + std::to_string(control->Key));
    return lines;
}

// Joins every digit after the first "=" and skips anything else, so " = 3 2" reads as 32. Returns
// -1 as soon as the number passes 255.
int KeyboardLineKey(const std::string& line) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) return -1;
    int key = 0;
    bool any = false;
    for (std::size_t i = equals + 1; i < line.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) continue;
        any = true;
        key = key * 10 + (line[i] - '0');
        if (key > 255) return -1;
    }
    return any ? key : -1;
}

void ApplyKeyboardControlLines(const TextList& lines, const ControlList& controls) {
    // Line i only ever sets control i. Surplus lines are ignored, and controls past the last line
    // keep their key, as do lines that yield -1.
    for (std::size_t i = 0; i < controls.size() && i < lines.size(); ++i) {
        const int key = KeyboardLineKey(lines[i]);
        if (key >= 0) controls[i]->Key = key;
    }
}

// A control whose button is -1 writes no line. On loading, its label is then absent, so it keeps
// whatever button it already has.
TextList JoystickControlLines(const ControlList& controls) {
    TextList lines;
    for (const auto& control : controls)
        if (control->JoystickButton != -1)
            lines.push_back(control->Text + " = " + std::to_string(control->JoystickButton));
    return lines;
}

// " 7 " trims to "7" and gives 7, while "32" gives fallback. kNotANumber (-1000) lies below -1, so
// unreadable text falls back too.
int JoystickButtonValue(const std::string& value, int fallback) {
    const int button = WholeNumber(TrimText(value));
    return button >= -1 && button <= 31 ? button : fallback;
}

void ApplyJoystickControlLines(const TextList& lines, const ControlList& controls) {
    for (const auto& control : controls) {
        // An empty label has no key to look up, and a label missing from the file leaves the
        // button unchanged.
        if (control->Text.empty() || !IniHasKey(lines, control->Text)) continue;
        // The typed lookups read the text between the first and a second "=".
        std::string value = IniGetString(lines, control->Text, "");
        // When the value holds no "=", find returns npos and substr keeps the whole value.
        value = value.substr(0, value.find('='));
        control->JoystickButton = JoystickButtonValue(value, control->JoystickButton);
    }
}

int LoadKeyboardControls(int player, const ControlList& controls) {
    // Always returns 0, since a bad or missing file just leaves the controls as they were.
    ApplyKeyboardControlLines(ReadControlFile(KeyboardControlsFile(player)), controls);
    return 0;
}

int LoadJoystickControls(int player, const ControlList& controls) {
    ApplyJoystickControlLines(ReadControlFile(JoystickControlsFile(player)), controls);
    return 0;
}

int SaveKeyboardControls(int player, const ControlList& controls) {
    return SaveLines(KeyboardControlLines(controls), KeyboardControlsFile(player));
}

int SaveJoystickControls(int player, const ControlList& controls) {
    return SaveLines(JoystickControlLines(controls), JoystickControlsFile(player));
}

// With 3 joysticks, mover on 0, other on 1 and skipOther set, the first step lands on 1, the
// second on 2, and 2 is returned. With 2 joysticks, mover on 0 and other on 1, the mover lands on
// 1 and other takes 0.
int CycleJoystickPort(mTPlayerProfile& mover, mTPlayerProfile& other, int joystickCount, bool skipOther) {
    const int old = mover.JoyPort;
    auto step = [&] {
        mover.JoyPort += 1;
        if (mover.JoyPort >= joystickCount) mover.JoyPort = 0;
    };
    step();
    // With two joysticks or fewer, the only other port may be the other player's, so there is
    // nothing to skip to.
    if (joystickCount > 2 && mover.JoyPort == other.JoyPort && skipOther) step();
    // A swap rather than a shared port: the other player takes the port the mover left.
    if (mover.JoyPort == other.JoyPort) other.JoyPort = old;
    return mover.JoyPort;
}

// Shows "NA" without any joystick. Player2PortText needs at least two joysticks before it shows a
// number.
std::string Player1PortText(int port, int joystickCount, int playerCount) {
    const std::string head = playerCount > 1 ? "PLAYER 1 JOYSTICK PORT: " : "JOYSTICK PORT: ";
    return head + (joystickCount > 0 ? std::to_string(port) : "NA");
}

std::string Player2PortText(int port, int joystickCount) {
    return "PLAYER 2 JOYSTICK PORT: " + (joystickCount > 1 ? std::to_string(port) : std::string("NA"));
}
