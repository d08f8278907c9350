// The control lists and editors: key and button capture, Esc, SAVE writing the control file,
// the joystick editor without a joystick, the key names; the list and editor pages as pictures.
#include "tests/support/menu_fixture.h"

#include "tests/support/full_disk.h"
#include "tests/support/pictures.h"

namespace menutest {
namespace {

constexpr int kKeyA = 65, kKeyB = 66, kKeyP = 80, kKeyW = 87;

class ControlEditorTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        menu->Start();
        Pass(2);
    }

    ControlRowList& Rows() { return menu->PlayersControlsList[0]; }
    ControlRowList& ButtonRows() { return menu->PlayersControlsJoystickButtonsList[0]; }

    void OpenKeyboardEditor() {
        menu->ButtonSettings->OnMouseHit1();
        menu->ButtonPlayer1KeyboardSettings->OnMouseHit1();
        menu->ButtonShowKeyboardSettingsEDIT->OnMouseHit1();
        Pass();
    }

    // The eight answers W, B and then C .. H, each pressed and let go.
    void AnswerAll() {
        const int keys[] = {kKeyW, kKeyB, 'C', 'D', 'E', 'F', 'G', 'H'};
        for (const int key : keys) Press(key);
    }

    int RowsOnPage() {
        int count = 0;
        for (const auto& row : Rows()) count += OnPage(row, 0) ? 1 : 0;
        return count;
    }
};

// The list page is reached by calling the buttons' hit handlers directly, with no frame in
// between. It must show all eight labelled rows at once on page 0, stacked from y 383.
TEST_F(ControlEditorTest, TheListShowsEveryLabelledControlCentredBetweenTheSeparators) {
    menu->ButtonSettings->OnMouseHit1();
    menu->ButtonPlayer1KeyboardSettings->OnMouseHit1();
    EXPECT_EQ(menu->GuiPagePointer, 0);
    EXPECT_EQ(menu->WindowTitle->Text, "CURRENT KEYBOARD SETTINGS");
    ASSERT_EQ(Rows().size(), 8u);
    EXPECT_EQ(RowsOnPage(), 8);
    EXPECT_FLOAT_EQ(Rows()[0]->y, 383);  // 8 lines of 26.4 between the separators
    EXPECT_FLOAT_EQ(Rows()[1]->y, 409);
    EXPECT_EQ(Rows()[0]->ShownText(), "UP - CURSOR UP");
    EXPECT_EQ(Rows()[5]->ShownText(), "LASER - COMMA");
    const auto shot = Screenshot("keyboard-list");
    auto& row = *Rows()[7];
    // Counts pixels of the last row whose low byte is above 100. The area is the row's width by
    // kIH high. More than 20 such pixels is taken as proof that the row was drawn.
    int lit = 0;
    for (int x = int(row.x); x < int(row.x) + row.GetWidth(); ++x)
        for (int y = int(row.y); y < int(row.y) + kIH; ++y) lit += (shot.Read(x, y) & 0xff) > 100 ? 1 : 0;
    EXPECT_GT(lit, 20) << "the last row is drawn";
}

// In the editor the rows are asked one at a time. Only the first is on the page at the start, and
// each answer brings the next one in.
TEST_F(ControlEditorTest, EachKeyIsTakenOnceAndTheRowsFollowOneAnother) {
    OpenKeyboardEditor();
    EXPECT_EQ(menu->WindowTitle->Text, "PLEASE EDIT KEYBOARD SETTINGS");
    EXPECT_EQ(RowsOnPage(), 1);

    // Holding W across three frames answers the first row only, so a key still held is not passed
    // on to the row that just appeared.
    platform::headless::SetKey(kKeyW, true);
    Pass(3);  // held: taken once
    EXPECT_EQ(Rows()[0]->KeyInput, kKeyW);
    EXPECT_EQ(Rows()[1]->KeyInput, 0) << "a held key is not taken again by the next row";
    EXPECT_EQ(RowsOnPage(), 2);
    // The new row appears one line of 26.4 below the row before it.
    EXPECT_NEAR(Rows()[1]->y, Rows()[0]->y + 26.4, 0.01);
    platform::headless::SetKey(kKeyW, false);
    Pass();

    Press(kKeyW);  // taken by the first row already
    Press(kKeyP);  // never taken
    // Neither the W already taken nor P answers the second row, so it still waits.
    EXPECT_EQ(Rows()[1]->KeyInput, 0);
    Press(kKeyA);
    EXPECT_EQ(Rows()[1]->KeyInput, kKeyA);
    EXPECT_EQ(Rows()[1]->ShownText(), "DOWN - A");
    EXPECT_EQ(Rows()[2]->ShownText().substr(0, 4), "LEFT");
    // After two of the eight answers SAVE is not offered yet. It only shows once every row is
    // answered, as the save test checks.
    EXPECT_FALSE(OnPage(menu->ButtonEditKeyboardSettingsSAVE, 0));
}

TEST_F(ControlEditorTest, AKeyStoredForALaterControlIsTaken) {
    OpenKeyboardEditor();
    Press(40);  // CURSOR DOWN, stored for DOWN: only this run's answers count
    // Only this run's answers are checked against each other. The key code 40, stored for DOWN, is
    // accepted for UP.
    EXPECT_EQ(Rows()[0]->KeyInput, 40);
}

// With two players, a key held by player 2's control 4 is refused. Once PlayerCount drops back to
// 1, the same key is accepted.
TEST_F(ControlEditorTest, WithTwoPlayersTheOtherPlayersKeysAreRefused) {
    PlayerCount = 2;
    PlayerProfiles[1]->Control(4)->Key = kKeyW;
    OpenKeyboardEditor();
    Press(kKeyW);
    EXPECT_EQ(Rows()[0]->KeyInput, 0);
    PlayerCount = 1;
    Press(kKeyW);
    EXPECT_EQ(Rows()[0]->KeyInput, kKeyW);
}

// The eight answers W, B and C .. H go to the labelled controls in row order. SAVE writes them as
// UP = 87 .. NUKE = 72, each line ending in CRLF, and returns to the OPTIONS page, page 2.
TEST_F(ControlEditorTest, SaveStoresTheAnswersAndWritesTheFile) {
    OpenKeyboardEditor();
    AnswerAll();
    ASSERT_TRUE(OnPage(menu->ButtonEditKeyboardSettingsSAVE, 0));
    EXPECT_TRUE(OnPage(menu->ButtonEditKeyboardSettingsCANCEL, 0));
    EXPECT_EQ(menu->GuiPage(0)->KeyboardSupportEnabled, 1);
    Screenshot("keyboard-editor");
    menu->ButtonEditKeyboardSettingsSAVE->OnMouseHit1();
    EXPECT_EQ(PlayerProfiles[0]->ControlUp->Key, kKeyW);
    // ControlH carries no label, so it never got a row and keeps key 0.
    EXPECT_EQ(PlayerProfiles[0]->ControlH->Key, 0) << "unlabelled controls are not asked";
    EXPECT_EQ(PlayerProfiles[0]->Control(7)->Key, 'H');
    // Saving clears the rows' answers, ready for the next run of the editor.
    EXPECT_EQ(Rows()[0]->KeyInput, 0);
    EXPECT_EQ(menu->GuiPagePointer, 2);
    EXPECT_EQ(menu->WindowTitle->Text, "OPTIONS");
    EXPECT_EQ(
        testsupport::ReadRaw(KeyboardControlsFile(0)),
        "UP = 87\r\nDOWN = 66\r\nLEFT = 67\r\nRIGHT = 68\r\nGUNS = 69\r\nLASER = 70\r\nBOOST = 71\r\nNUKE = 72\r\n");
}

// Esc leaves for page 2 without storing anything. UP keeps its default 38 and no control file is
// created.
TEST_F(ControlEditorTest, EscDropsTheAnswers) {
    OpenKeyboardEditor();
    Press(kKeyW);
    Press(kKeyEscape);
    EXPECT_EQ(menu->GuiPagePointer, 2);
    EXPECT_EQ(Rows()[0]->KeyInput, 0);
    EXPECT_EQ(PlayerProfiles[0]->ControlUp->Key, 38);
    EXPECT_FALSE(std::filesystem::exists(KeyboardControlsFile(0)));
}

// The file holds a single line before the save. With the disk full, the new keys still reach the
// profile, but the file keeps its old contents.
TEST_F(ControlEditorTest, ASaveThatFailsKeepsTheControlsInPlayAndTheOldFile) {
    testsupport::WriteText(KeyboardControlsFile(0), "UP = 38\r\n");
    OpenKeyboardEditor();
    AnswerAll();
    {
        testsupport::FullDisk full;
        menu->ButtonEditKeyboardSettingsSAVE->OnMouseHit1();
    }
    EXPECT_EQ(PlayerProfiles[0]->ControlUp->Key, kKeyW);
    EXPECT_EQ(testsupport::ReadRaw(KeyboardControlsFile(0)), "UP = 38\r\n");
}

// The menu is built again so that two headless joysticks exist before Start. Player 1 is set to
// the second one.
TEST_F(ControlEditorTest, JoystickButtonsAreReadFromThePlayersPort) {
    TearDown();
    MenuTest::SetUp();
    platform::headless::AddJoystick();
    const int port = platform::headless::AddJoystick();
    platform::ResetJoysticks();
    JoystickCount = 2;
    PlayerProfiles[0]->JoyPort = port;
    menu->Start();
    Pass(2);
    menu->ButtonPlayer1JoystickSettings->OnMouseHit1();
    EXPECT_EQ(menu->WindowTitle->Text, "CURRENT JOYSTICK SETTINGS");
    ASSERT_EQ(ButtonRows().size(), 4u);
    EXPECT_EQ(ButtonRows()[0]->ShownText(), "GUNS - BUTTON 0");
    menu->ButtonShowJoystickSettingsEDIT->OnMouseHit1();
    Pass();

    platform::headless::SetJoyButton(0, 5, true);  // the other port: ignored
    Pass();
    platform::headless::SetJoyButton(0, 5, false);
    EXPECT_EQ(ButtonRows()[0]->JoystickButtonInput, 0);
    // Each button is pressed for a frame and released for a frame. The answers go 0 to GUNS, then
    // 4, 9 and 2 to LASER, BOOST and NUKE, giving the file lines checked below.
    const int buttons[] = {0, 0, 4, 9, 2};  // the second 0 is refused
    for (const int b : buttons) {
        platform::headless::SetJoyButton(port, b, true);
        Pass();
        platform::headless::SetJoyButton(port, b, false);
        Pass();
    }
    // The first row still shows button 0 after the refused second press of 0.
    EXPECT_EQ(ButtonRows()[0]->ShownText(), "GUNS - BUTTON 0");
    ASSERT_TRUE(OnPage(menu->ButtonEditJoystickSettingsSAVE, 0));
    menu->ButtonEditJoystickSettingsSAVE->OnMouseHit1();
    EXPECT_EQ(PlayerProfiles[0]->ControlA->JoystickButton, 0);
    EXPECT_EQ(PlayerProfiles[0]->Control(5)->JoystickButton, 4);
    EXPECT_EQ(PlayerProfiles[0]->Control(7)->JoystickButton, 2);
    EXPECT_EQ(testsupport::ReadRaw(JoystickControlsFile(0)), "GUNS = 0\r\nLASER = 4\r\nBOOST = 9\r\nNUKE = 2\r\n");
}

TEST_F(ControlEditorTest, WithoutAJoystickOnThePortTheEditorStillOffersSaveAndCancel) {
    JoystickCount = 1;
    // Port 3 lies past the single stick, so no button can be read. The editor must still offer its
    // two exits.
    PlayerProfiles[0]->JoyPort = 3;  // beyond the sticks connected
    menu->ButtonPlayer1JoystickSettings->OnMouseHit1();
    menu->ButtonShowJoystickSettingsEDIT->OnMouseHit1();
    Pass(3);
    EXPECT_TRUE(OnPage(menu->ButtonEditJoystickSettingsSAVE, 0));
    EXPECT_TRUE(OnPage(menu->ButtonEditJoystickSettingsCANCEL, 0));
    menu->ButtonEditJoystickSettingsSAVE->OnMouseHit1();
    EXPECT_EQ(PlayerProfiles[0]->ControlA->JoystickButton, 0) << "nothing answered, nothing changed";
    // With no answers, NUKE keeps its default button 3.
    EXPECT_EQ(PlayerProfiles[0]->Control(7)->JoystickButton, 3);
    EXPECT_EQ(menu->GuiPagePointer, 2);
}

// The table holds 68 codes. Codes outside it return an empty name, including 80 (P) and 27 (Esc),
// which the game keeps for itself.
TEST(ControlKeyNames, TheTableNamesEveryKeyAControlCanTake) {
    EXPECT_EQ(ControlKeyCodes().size(), 68u);
    EXPECT_EQ(ControlKeyName(32), "SPACE");
    EXPECT_EQ(ControlKeyName(162), "LEFT CONTROL");
    EXPECT_EQ(ControlKeyName(112), "F1");
    EXPECT_EQ(ControlKeyName(123), "F12");
    EXPECT_EQ(ControlKeyName(48), "0");
    EXPECT_EQ(ControlKeyName(90), "Z");
    EXPECT_EQ(ControlKeyName(191), "SLASH");
    EXPECT_EQ(ControlKeyName(80), "") << "P pauses";
    EXPECT_EQ(ControlKeyName(27), "") << "Esc cancels";
    EXPECT_EQ(ControlKeyName(999), "");
}

// A fresh, unstarted menu lets Start read the corrupt files. In the keyboard file the first two
// lines are unreadable, so UP and DOWN keep 38 and 40. The third line sets LEFT to 65, since the
// file is read by position. The explicit length keeps the NUL byte in the text. In the joystick
// file no line gives a usable button, so the first two buttons stay 0 and 1.
TEST_F(ControlEditorTest, ACorruptControlFileGivesTheDefaultsAtStart) {
    TearDown();
    MenuTest::SetUp();  // a fresh menu, not built yet
    testsupport::WriteText(KeyboardControlsFile(0), std::string("\x00\xff=\n=999\nLEFT = 65\n", 19));
    testsupport::WriteText(JoystickControlsFile(0), "GUNS = -7\nLASER\n=\n");
    menu->Start();
    EXPECT_EQ(PlayerProfiles[0]->ControlUp->Key, 38);
    EXPECT_EQ(PlayerProfiles[0]->ControlDown->Key, 40);
    EXPECT_EQ(PlayerProfiles[0]->ControlLeft->Key, 65);
    EXPECT_EQ(PlayerProfiles[0]->ControlA->JoystickButton, 0);
    EXPECT_EQ(PlayerProfiles[0]->ControlB->JoystickButton, 1);
}

}  // namespace
}  // namespace menutest
