// The players' control files (read tolerantly, written atomically) and the joystick port cycling.
#include "interface/menu/control_files.h"

#include "framework/system/environment.h"
#include "tests/support/full_disk.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The game's eight labelled controls of player 1 with their default keys and buttons.
ControlList GameControls() {
    // One row of the game's defaults. Button -1 marks a control with no joystick button.
    struct Default {
        const char* Text;
        int Key, Button;
    };
    const Default defaults[] = {{"UP", 38, -1},  {"DOWN", 40, -1},  {"LEFT", 37, -1},  {"RIGHT", 39, -1},
                                {"GUNS", 77, 0}, {"LASER", 188, 1}, {"BOOST", 190, 2}, {"NUKE", 191, 3}};
    ControlList controls;
    for (const auto& d : defaults) {
        auto control = std::make_shared<mTPlayerControlSet>();
        control->Text = d.Text;
        control->Key = d.Key;
        control->JoystickButton = d.Button;
        controls.push_back(control);
    }
    return controls;
}

// Each test points DataFolder at its own temporary directory and restores the old folder
// afterwards. This way control files never reach the real data folder or leak between tests.
class ControlFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldDataFolder = DataFolder;
        DataFolder = dir.Path().string();
    }
    void TearDown() override { DataFolder = oldDataFolder; }

    testsupport::TempDir dir;
    std::string oldDataFolder;
};

// Player index 0 is written as "player 1" in the file name.
TEST_F(ControlFilesTest, FilesAreNamedWithThePlayerNumberInTheDataFolder) {
    EXPECT_EQ(KeyboardControlsFile(0), dir / "player 1.keyboard");
    EXPECT_EQ(JoystickControlsFile(1), dir / "player 2.joystick.ini");
}

// Saving returns 0 on success. The keyboard file lists all eight controls in order, while the
// joystick file skips the four with button -1.
TEST_F(ControlFilesTest, TheGameDefaultsAreWrittenAsTheirLinesWithCrLf) {
    auto controls = GameControls();
    ASSERT_EQ(SaveKeyboardControls(0, controls), 0);
    ASSERT_EQ(SaveJoystickControls(0, controls), 0);
    EXPECT_EQ(
        testsupport::ReadRaw(KeyboardControlsFile(0)),
        "UP = 38\r\nDOWN = 40\r\nLEFT = 37\r\nRIGHT = 39\r\nGUNS = 77\r\nLASER = 188\r\nBOOST = 190\r\nNUKE = 191\r\n");
    EXPECT_EQ(testsupport::ReadRaw(JoystickControlsFile(0)), "GUNS = 0\r\nLASER = 1\r\nBOOST = 2\r\nNUKE = 3\r\n");
}

// The round trip uses player index 1. The key values are written from the controls in the same
// order they are read back.
TEST_F(ControlFilesTest, SavedControlsReadBackIntoFreshDefaults) {
    auto saved = GameControls();
    saved[0]->Key = 87;  // W
    saved[4]->JoystickButton = 7;
    saved[5]->JoystickButton = -1;  // no button: no line
    SaveKeyboardControls(1, saved);
    SaveJoystickControls(1, saved);

    auto loaded = GameControls();
    loaded[5]->JoystickButton = 9;
    LoadKeyboardControls(1, loaded);
    LoadJoystickControls(1, loaded);
    EXPECT_EQ(loaded[0]->Key, 87);
    EXPECT_EQ(loaded[7]->Key, 191);
    EXPECT_EQ(loaded[4]->JoystickButton, 7);
    // LASER was saved with button -1, so it wrote no line, and the 9 set before loading survives.
    EXPECT_EQ(loaded[5]->JoystickButton, 9) << "a control without a line keeps its button";
}

// Only the digits after the "=" count. A value in 0..255 is the key; anything else, including
// overflowing digit runs, gives -1.
TEST(ControlFileParse, OnlyTheDigitsOfTheValueMakeTheKey) {
    struct Case {
        const char* Line;
        int Key;
    };
    const Case cases[] = {
        {"UP = 38", 38},
        {"ANYTHING = 38", 38},  // the label is not compared
        {"UP = 38   ", 38},     // trailing blanks
        {"UP = 38xyz", 38},     // trailing letters
        {"F12 = 65", 65},       // digits of the label do not count
        {"A:B = 7", 7},         // nor its other characters
        {"UP=0", 0},
        {"UP = 255", 255},
        {"UP = 256", -1},             // no key code
        {"UP = 99999999999999", -1},  // and no overflow
        {"UP = ", -1},
        {"UP = x", -1},
        {"UP 38", -1},  // no "="
        {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyboardLineKey(c.Line), c.Key) << "'" << c.Line << "'";
}

// The second argument is the fallback. Any value that is not a whole number from -1 to 31 returns
// it, while blanks around the number are allowed.
TEST(ControlFileParse, ButtonsAreWholeNumbersFromMinusOneTo31) {
    struct Case {
        const char* Value;
        int Button;
    };
    const Case cases[] = {{"0", 0},  {" 31 ", 31}, {"-1", -1}, {"32", 5},  {"-2", 5},
                          {"3x", 5}, {"", 5},      {"-", 5},   {"1.5", 5}, {"123456789012", 5}};
    for (const auto& c : cases) EXPECT_EQ(JoystickButtonValue(c.Value, 5), c.Button) << "'" << c.Value << "'";
}

// The keyboard file is read line by line in control order. Lowercase "up" still sets key 87, the
// unreadable and out-of-range lines keep 40 and 37, and the controls past the third line keep
// their defaults.
TEST_F(ControlFilesTest, ACorruptOrShortKeyboardFileKeepsTheKeysItCannotRead) {
    testsupport::WriteText(KeyboardControlsFile(0), "up = 87\r\nDOWN = \xff\xfe\r\nLEFT = 300\r\n");
    auto controls = GameControls();
    LoadKeyboardControls(0, controls);
    EXPECT_EQ(controls[0]->Key, 87);
    EXPECT_EQ(controls[1]->Key, 40);
    EXPECT_EQ(controls[2]->Key, 37);
    EXPECT_EQ(controls[3]->Key, 39) << "past the end of a short file the keys stay";
    EXPECT_EQ(controls[7]->Key, 191);
}

// Lines are matched to controls by label, ignoring case and surrounding blanks. Unknown labels are
// skipped, and UP, with no line, keeps -1.
TEST_F(ControlFilesTest, TheJoystickFileIsReadByLabelWithoutRegardToCase) {
    testsupport::WriteText(JoystickControlsFile(0),
                           "nuke = 5\nUNKNOWN = 9\n  Laser   = 6 = 8\nBOOST = 40\nGUNS = many\n");
    auto controls = GameControls();
    LoadJoystickControls(0, controls);
    EXPECT_EQ(controls[7]->JoystickButton, 5);
    EXPECT_EQ(controls[5]->JoystickButton, 6) << "the value ends at a second =";
    EXPECT_EQ(controls[6]->JoystickButton, 2) << "a button out of range keeps the old one";
    EXPECT_EQ(controls[4]->JoystickButton, 0) << "a value that is no number keeps the old one";
    EXPECT_EQ(controls[0]->JoystickButton, -1);
}

// The file is filled to one byte over kMaxControlFileSize, and its first eight bytes become "UP =
// 65\n", keeping that size. Because it is too large, the file is not read at all.
TEST_F(ControlFilesTest, MissingOrOversizedFilesChangeNothing) {
    auto controls = GameControls();
    LoadKeyboardControls(0, controls);
    LoadJoystickControls(0, controls);
    std::string huge(kMaxControlFileSize + 1, '\n');
    huge.replace(0, 8, "UP = 65\n");
    testsupport::WriteText(KeyboardControlsFile(0), huge);
    LoadKeyboardControls(0, controls);
    EXPECT_EQ(controls[0]->Key, 38);
    EXPECT_EQ(controls[4]->JoystickButton, 0);
}

// With the disk full both saves return -1. The keyboard file keeps its bytes, and the joystick
// file, never saved before, is not created.
TEST_F(ControlFilesTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    auto controls = GameControls();
    ASSERT_EQ(SaveKeyboardControls(0, controls), 0);
    const std::string before = testsupport::ReadRaw(KeyboardControlsFile(0));
    controls[0]->Key = 87;
    {
        testsupport::FullDisk full;
        EXPECT_EQ(SaveKeyboardControls(0, controls), -1);
        EXPECT_EQ(SaveJoystickControls(0, controls), -1);
    }
    EXPECT_EQ(testsupport::ReadRaw(KeyboardControlsFile(0)), before);
    EXPECT_FALSE(std::filesystem::exists(JoystickControlsFile(0)));
}

struct PortCase {
    int Joysticks, Player1, Player2;
    bool Player2EntryOn;
    int Player1After, Player2After;
};

// In the first case, with 3 sticks, player 1 goes from 0 to 2, passing player 2's port 1. In the
// last case, with 4 sticks, player 1 wraps from 3 to 0, which belongs to player 2, so it moves on
// to 1. Without the player 2 entry, or with only two sticks, the ports swap instead.
TEST(JoystickPorts, Player1CyclesSkipsAndSwaps) {
    const PortCase cases[] = {
        {3, 0, 1, true, 2, 1},                          // skips player 2's port
        {3, 2, 1, true, 0, 1},                          // wraps
        {3, 0, 1, false, 1, 0},                         // no skip without the player 2 entry: swap
        {2, 0, 1, true, 1, 0},                          // two sticks: the players swap
        {1, 0, 0, true, 0, 0},                          // one stick: stays 0
        {0, 0, 0, true, 0, 0},  {4, 3, 0, true, 1, 0},  // wraps onto player 2's port and skips it
    };
    for (const auto& c : cases) {
        mTPlayerProfile p1, p2;
        p1.JoyPort = c.Player1;
        p2.JoyPort = c.Player2;
        CycleJoystickPort(p1, p2, c.Joysticks, c.Player2EntryOn);
        EXPECT_EQ(p1.JoyPort, c.Player1After) << c.Joysticks << " sticks from " << c.Player1;
        EXPECT_EQ(p2.JoyPort, c.Player2After) << c.Joysticks << " sticks from " << c.Player1;
    }
}

// The texts show NA for the argument pairs (0, 0) and, for player 2, (0, 1). A third argument of 2
// adds the PLAYER 1 prefix.
TEST(JoystickPorts, EntryTexts) {
    EXPECT_EQ(Player1PortText(1, 2, 1), "JOYSTICK PORT: 1");
    EXPECT_EQ(Player1PortText(0, 0, 1), "JOYSTICK PORT: NA");
    EXPECT_EQ(Player1PortText(2, 3, 2), "PLAYER 1 JOYSTICK PORT: 2");
    EXPECT_EQ(Player1PortText(0, 0, 2), "PLAYER 1 JOYSTICK PORT: NA");
    EXPECT_EQ(Player2PortText(1, 2), "PLAYER 2 JOYSTICK PORT: 1");
    EXPECT_EQ(Player2PortText(0, 1), "PLAYER 2 JOYSTICK PORT: NA");
}

}  // namespace
