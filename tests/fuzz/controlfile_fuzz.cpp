// Fuzzes the players' control files as the menu loads them: the input is written as player 1's
// keyboard file and as the joystick file, and both are loaded into the game's eight labelled
// controls. Every key stays a code from 0 to 255 and every button one from -1 to 31, a control
// the files do not set keeps its value, and what was loaded saves and loads back the same.
#include "framework/files/playerprofile.h"
#include "framework/system/environment.h"
#include "interface/menu/control_files.h"
#include "tests/fuzz/fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// The game's controls: label, key and button.
struct Default {
    const char* Label;
    int Key, Button;
};
constexpr Default kDefaults[] = {{"UP", 38, -1},  {"DOWN", 40, -1},  {"LEFT", 37, -1},  {"RIGHT", 39, -1},
                                 {"GUNS", 77, 0}, {"LASER", 188, 1}, {"BOOST", 190, 2}, {"NUKE", 191, 3}};

ControlList MakeControls() {
    ControlList controls;
    for (const Default& d : kDefaults) {
        auto control = New<mTPlayerControlSet>();
        control->Text = d.Label;
        controls.push_back(control);
    }
    return controls;
}

std::vector<std::pair<int, int>> Values(const ControlList& controls) {
    std::vector<std::pair<int, int>> values;
    for (const auto& c : controls) values.emplace_back(c->Key, c->JoystickButton);
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ControlList controls = [] {
        DataFolder = fuzzfiles::Folder();
        return MakeControls();
    }();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        controls[i]->Key = kDefaults[i].Key;
        controls[i]->JoystickButton = kDefaults[i].Button;
    }
    fuzzfiles::Write("player 1.keyboard", data, size);
    fuzzfiles::Write("player 1.joystick.ini", data, size);
    LoadKeyboardControls(0, controls);
    LoadJoystickControls(0, controls);
    const auto loaded = Values(controls);
    for (const auto& [key, button] : loaded)
        if (key < 0 || key > 255 || button < -1 || button > 31) std::abort();
    // A file that holds fewer lines than there are controls leaves the rest as they were.
    const TextList lines = SplitTextLines(data, size);
    if (size <= std::size_t(kMaxControlFileSize))
        for (std::size_t i = lines.size(); i < controls.size(); ++i)
            if (loaded[i].first != kDefaults[i].Key) std::abort();

    if (SaveKeyboardControls(0, controls) != 0 || SaveJoystickControls(0, controls) != 0) std::abort();
    for (const auto& c : controls) {
        c->Key = 0;
        c->JoystickButton = -1;  // a control without a button has no joystick line
    }
    LoadKeyboardControls(0, controls);
    LoadJoystickControls(0, controls);
    if (Values(controls) != loaded) std::abort();
    return 0;
}
