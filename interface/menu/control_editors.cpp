// The control lists and editors (see control_editors.h).
#include "interface/menu/control_editors.h"

#include "framework/gui/guipage.h"
#include "framework/scene/engine.h"
#include "framework/system/input.h"
#include "interface/menu/menu_style.h"
#include "interface/widgets/look.h"
#include "platform/graphics.h"

#include <algorithm>
#include <utility>

namespace {

// The key Update watches for to cancel an editor; it is absent from the key table, so no row can
// ever take it.
constexpr int kKeyEscape = 27;

// The keys a control can take, in the order GetKey tests them. P (pause) and Esc (cancel) are
// left out on purpose.
const std::vector<std::pair<int, std::string>>& KeyTable() {
    // Built once, on the first call, and kept for the program's life. The order matters: GetKey
    // returns the first listed key that was hit, so a listed key beats a later one hit in the same
    // update.
    static const auto table = [] {
        std::vector<std::pair<int, std::string>> t = {
            {32, "SPACE"},        {38, "CURSOR UP"},     {40, "CURSOR DOWN"},    {37, "CURSOR LEFT"},
            {39, "CURSOR RIGHT"}, {162, "LEFT CONTROL"}, {163, "RIGHT CONTROL"}, {8, "BACKSPACE"},
            {9, "TAB"},           {12, "CLEAR"},         {13, "ENTER"},          {33, "PAGEUP"},
            {34, "PAGEDOWN"},     {35, "END"},           {36, "HOME"},           {46, "DELETE"},
            {189, "MINUS"},       {187, "EQUALS"}};
        // Function keys take the codes 111 + f, so F1 is 112 and F12 is 123.
        for (int f = 1; f <= 12; ++f) t.emplace_back(111 + f, "F" + std::to_string(f));
        // Digits and letters use their own character codes as key codes.
        for (int c = '0'; c <= '9'; ++c) t.emplace_back(c, std::string(1, char(c)));
        // This adds 25 letters, so the table ends with 18 + 12 + 10 + 25 + 3 = 68 entries.
        for (int c = 'A'; c <= 'Z'; ++c)
            if (c != 'P') t.emplace_back(c, std::string(1, char(c)));
        t.emplace_back(188, "COMMA");
        t.emplace_back(190, "PERIOD");
        t.emplace_back(191, "SLASH");
        return t;
    }();
    return table;
}

// Copies the base colour, which a row uses when it is not waiting. SetMouseOverColor below sets
// the colour a waiting row is drawn in.
void SetColor(mTGui& widget, const MenuColor& color) {
    widget.Red = color.Red;
    widget.Green = color.Green;
    widget.Blue = color.Blue;
}

void SetMouseOverColor(mTGui& widget, const MenuColor& color) {
    widget.MouseOverRed = color.Red;
    widget.MouseOverGreen = color.Green;
    widget.MouseOverBlue = color.Blue;
}

// The editor's end: the lower separator, SAVE and CANCEL with keyboard support; a keyboard focus
// moves to CANCEL.
void OfferSaveAndCancel(mTInterface_Playfield& menu) {
    // An InputMode of 0 picks the keyboard pair; any other value picks the joystick pair.
    std::shared_ptr<mTGui> save, cancel;
    if (menu.InputMode == 0) {
        save = menu.ButtonEditKeyboardSettingsSAVE;
        cancel = menu.ButtonEditKeyboardSettingsCANCEL;
    } else {
        save = menu.ButtonEditJoystickSettingsSAVE;
        cancel = menu.ButtonEditJoystickSettingsCANCEL;
    }
    // The separator is added before SAVE and CANCEL, so it comes ahead of them in the page's
    // order.
    std::static_pointer_cast<mTGui>(menu.Separator2)->AddLast(&menu, -1);
    for (const auto& entry : {save, cancel}) {
        entry->AddLast(&menu, -1);
        entry->GuiKeyboardSupportEnabled = 1;
    }
    if (const auto page = menu.CurrentGuiPage()) {
        page->KeyboardSupportEnabled = 1;
        // The focus moves only if the page already has a current keyboard item; a page without one
        // keeps none.
        if (page->KeyboardCurrentItem) page->KeyboardCurrentItem = cancel;
    }
}

// PlayerPort gives -1 for a missing profile, and that fails this test.
bool JoystickPortUsable(int port) { return port >= 0 && port < JoystickCount; }

int PlayerPort(int player) {
    // Only the low bit of player picks the profile, so 2 selects the same profile as 0.
    const auto& profile = PlayerProfiles[std::size_t(player & 1)];
    return profile ? profile->JoyPort : -1;
}

}  // namespace

// A linear search of the table. Codes not in it, such as P or Esc, give "".
std::string ControlKeyName(int code) {
    for (const auto& [key, name] : KeyTable())
        if (key == code) return name;
    return "";
}

const std::vector<int>& ControlKeyCodes() {
    // The same codes in the same order as KeyTable, built once so GetKey does not copy the names
    // on each update.
    static const auto codes = [] {
        std::vector<int> c;
        for (const auto& entry : KeyTable()) c.push_back(entry.first);
        return c;
    }();
    return codes;
}

// ---- Rows ---------------------------------------------------------------------------------------

mTInterface_ControlSet::mTInterface_ControlSet() {
    SetColor(*this, MenuTextColor);
    SetMouseOverColor(*this, MenuMouseOverColor);
}

const std::string& mTInterface_ControlSet::Label() const {
    // A static empty string, so the returned reference stays valid when the row has no control
    // set.
    static const std::string none;
    return PlayerControlSet ? PlayerControlSet->Text : none;
}

bool mTInterface_ControlSet::Waiting() const {
    const auto menu = Menu();
    if (JustShowEnabled) return false;
    // List rows never wait. An editor row waits until this run has taken its key, or its button
    // when InputMode is 1. Without a menu the keyboard test is used.
    return menu && menu->InputMode == 1 ? JoystickButtonInput == 0 : KeyInput == 0;
}

std::string mTInterface_ControlSet::ShownText() {
    const auto menu = Menu();
    const bool joystick = menu && menu->InputMode == 1;
    if (JustShowEnabled) {
        if (!PlayerControlSet) return Label();
        // The stored button is shown as it is. A taken button is shown less 1, the same number
        // SAVE will store.
        return joystick ? Label() + " - BUTTON " + std::to_string(PlayerControlSet->JoystickButton)
                        : Label() + " - " + KeyName(PlayerControlSet->Key);
    }
    if (joystick && JoystickButtonInput != 0) return Label() + " - BUTTON " + std::to_string(JoystickButtonInput - 1);
    if (!joystick && KeyInput != 0) return Label() + " - " + KeyName(KeyInput);
    // CursorTimer runs from 0 to 40, so the dash shows for 20 of every 41 renders.
    return CursorTimer < 20 ? Label() + " -" : Label();
}

int mTInterface_ControlSet::Render() {
    const auto menu = Menu();
    if (!menu) return 0;
    // The drawing state is set first, because DrawText_ below uses whatever is current.
    platform::SetRotation(0);
    platform::SetBlend(Blend);
    SetAlpha_(Alpha);
    SetScale_(ScaleX, ScaleY);
    platform::SetImageFont(Font);
    const bool waiting = Waiting();
    if (waiting)
        SetColor_(MouseOverRed, MouseOverGreen, MouseOverBlue);
    else
        SetColor_(Red, Green, Blue);
    const std::string text = ShownText();
    // A waiting row types out its label and dash; the blink does not restart the typing.
    const std::size_t length = waiting ? Label().size() + 2 : text.size();
    // Index is a float that can fall below 0 or outrun the text, so it is clamped to the range 0
    // to text.size().
    const std::size_t shown = std::min(text.size(), std::size_t(std::max(0.0f, Index)));
    DrawText_(text.substr(0, shown), x, y);
    // One more character is typed per render. For a label "FIRE", length is 6, so after 6 renders
    // "FIRE -" shows whole.
    if (std::size_t(Index) < length) Index += 1;
    if (!waiting) return 0;

    // CursorTimer counts up to 40, then wraps to 0 on the next render.
    CursorTimer = CursorTimer < 40 ? CursorTimer + 1 : 0;
    if (menu->InputMode == 0) {
        const int code = GetKey();
        // A key is refused if an earlier row of this run took it, or if the other player's stored
        // controls use it. Taking one ends the wait, re-centres the row on its answer, restarts
        // the typing and opens the next row.
        if (code != 0 && KeyInputInUse(code) == 0 && KeyInUse(code) == 0) {
            KeyInput = code;
            MidPosx(50, Label() + " - " + KeyName(code));
            Index = 0;
            NextControlKey();
        }
    } else {
        const int button = GetJoystickButton();
        // Buttons are checked only against this run's rows, not against the other player.
        if (button != 0 && JoystickButtonInputInUse(button) == 0) {
            JoystickButtonInput = button;
            // Button numbers come in 1-based from GetJoystickButton. They are shown less 1, so
            // button 1 reads as "BUTTON 0".
            MidPosx(50, Label() + " - BUTTON " + std::to_string(button - 1));
            Index = 0;
            NextControlJoystickButton();
        }
    }
    return 0;
}

int mTInterface_ControlSet::Update() {
    const auto menu = Menu();
    // Esc goes through the current mode's CANCEL entry, so pressing it drops the answers exactly
    // as clicking CANCEL does.
    if (!menu || !KeyHitOnce(kKeyEscape)) return 0;
    if (menu->InputMode == 0)
        std::static_pointer_cast<mTGui>(menu->ButtonEditKeyboardSettingsCANCEL)->OnMouseHit1();
    else
        std::static_pointer_cast<mTGui>(menu->ButtonEditJoystickSettingsCANCEL)->OnMouseHit1();
    return 0;
}

int mTInterface_ControlSet::AddLast(mTPlayfield* playfield, int page) {
    // Index is reset so that each time the row is added it types its text out again.
    Index = 0;
    return mTGui::AddLast(playfield, page);
}

// Measured on the current text, which changes as the prompt blinks and as answers come in.
int mTInterface_ControlSet::GetWidth() { return TextWidthIn(Font, ShownText()); }
int mTInterface_ControlSet::GetHeight() { return TextHeightIn(Font, ShownText()); }

int mTInterface_ControlSet::MidPosx(int percent, const std::string& text) {
    const auto playfield = GetPlayfield();
    if (!playfield) return 0;
    const std::string measured = text.empty() ? Label() + " _" : text;
    // With a width of 640 and percent 50, the centre is 320. A text 101 wide halves to 50 in
    // integer division, so x is 270.
    x = float(playfield->Width) / 100.0f * float(percent) - float(TextWidthIn(Font, measured) / 2);
    return 0;
}

void mTInterface_ControlSet::NextRow(const ControlRowList& list) {
    const auto menu = Menu();
    if (!menu) return;
    // GetObjectIndex counts only non-null rows, the same way GetQuestion counts them, so i + 1 is
    // the next real row.
    const int i = GetObjectIndex(list, this);
    if (const auto next = menu->GetQuestion(list, i + 1)) {
        next->Font = Font;
        next->AddLast(menu.get(), -1);
        next->MidPosx(50, "");
        // The next row goes one line pitch below this one. When there is no next row, the last
        // answer leads on to SAVE and CANCEL.
        next->y = y + float(menu->ItemHeight()) * MenuLineSpacing;
        PlayGuiSoundOf(GuiSound::Click);
        return;
    }
    OfferSaveAndCancel(*menu);
}

int mTInterface_ControlSet::NextControlKey() {
    if (const auto menu = Menu()) NextRow(menu->PlayersControlsList[std::size_t(menu->PlayerPointer & 1)]);
    return 0;
}

int mTInterface_ControlSet::NextControlJoystickButton() {
    if (const auto menu = Menu())
        NextRow(menu->PlayersControlsJoystickButtonsList[std::size_t(menu->PlayerPointer & 1)]);
    return 0;
}

// Only this run's answers of the current player are searched. A waiting row's own KeyInput is 0
// and never matches a hit key.
int mTInterface_ControlSet::KeyInputInUse(int code) {
    const auto menu = Menu();
    if (!menu) return 0;
    for (const auto& row : menu->PlayersControlsList[std::size_t(menu->PlayerPointer & 1)])
        if (row && row->KeyInput == code) return 1;
    return 0;
}

int mTInterface_ControlSet::KeyInUse(int code) {
    const auto menu = Menu();
    // With a single player there is no other player whose keys could clash.
    if (!menu || PlayerCount == 1) return 0;
    // 1 - (PlayerPointer & 1) selects the other player. Their stored Keys are compared, not their
    // answers in this run.
    for (const auto& row : menu->PlayersControlsList[std::size_t(1 - (menu->PlayerPointer & 1))])
        if (row && row->PlayerControlSet && row->PlayerControlSet->Key == code) return 1;
    return 0;
}

int mTInterface_ControlSet::JoystickButtonInputInUse(int button) {
    const auto menu = Menu();
    if (!menu) return 0;
    for (const auto& row : menu->PlayersControlsJoystickButtonsList[std::size_t(menu->PlayerPointer & 1)])
        if (row && row->JoystickButtonInput == button) return 1;
    return 0;
}

int mTInterface_ControlSet::GetJoystickButton() {
    const auto menu = Menu();
    if (!menu) return 0;
    const int port = PlayerPort(menu->PlayerPointer);
    if (!JoystickPortUsable(port)) return 0;
    // Buttons 0 to 31 of the player's port are scanned. The first one hit is returned plus 1, so
    // button 0 gives 1 and 0 can mean none.
    for (int button = 0; button < 32; ++button)
        if (JoyHitOnce(button, port)) return button + 1;
    return 0;
}

int mTInterface_ControlSet::GetKey() {
    for (const int code : ControlKeyCodes())
        if (KeyHitOnce(code)) return code;
    return 0;
}

std::string mTInterface_ControlSet::KeyName(int code) { return ControlKeyName(code); }

int mTInterface_ControlSet::GetObjectIndex(const ControlRowList& list, const mTInterface_ControlSet* row) {
    int index = 0;
    for (const auto& entry : list) {
        if (!entry) continue;
        if (entry.get() == row) return index;
        ++index;
    }
    // A row missing from the list counts as index 0.
    return 0;
}

// ---- The playfield's list and editor pages ------------------------------------------------------

namespace {

std::string PlayerTitle(const mTInterface_Playfield& menu, const std::string& title) {
    // With PlayerPointer 1 and more than one player, this gives "PLAYER 2, " followed by the
    // title.
    return PlayerCount > 1 ? "PLAYER " + std::to_string(menu.PlayerPointer + 1) + ", " + title : title;
}

int ShowList(mTInterface_Playfield& menu, const ControlRowList& rows, const std::string& title,
             const std::shared_ptr<mTGui>& edit, const std::shared_ptr<mTGui>& cancel) {
    menu.OpenWindowPage(PlayerTitle(menu, title));
    for (const auto& entry : {edit, cancel}) {
        entry->AddLast(&menu, -1);
        entry->GuiKeyboardSupportEnabled = 1;
    }
    const float pitch = float(menu.ItemHeight()) * MenuLineSpacing;
    float y = float(menu.BlockStart(int(rows.size()), pitch));
    // Every row is laid out at once in show mode, centred on its stored value.
    for (const auto& row : rows) {
        row->AddLast(&menu, -1);
        row->Font = MenuItemFont;
        row->JustShowEnabled = 1;
        row->MidPosx(50, row->ShownText());
        row->y = y;
        // y is cut to a whole pixel at each step. From 100 with a pitch of 22.5, the rows land at
        // 100, 122 and 144.
        y = float(int(y + pitch));
    }
    return 0;
}

// The editor page with its first row; without rows (or without a joystick to read) it offers
// SAVE and CANCEL at once, so the player is never left on a page with no way on.
int OpenEditor(mTInterface_Playfield& menu, const ControlRowList& rows, const std::string& title, bool canAnswer) {
    menu.SetGuiPage(0, nullptr);
    // Page 0 loses its gui item and keyboard support while the rows take keys.
    if (const auto page = menu.GuiPage(0)) page->KeyboardSupportEnabled = 0;
    menu.OpenWindowPage(PlayerTitle(menu, title), false);
    const auto first = menu.GetQuestion(rows, 0);
    if (!first || !canAnswer) {
        OfferSaveAndCancel(menu);
        return 0;
    }
    const float pitch = float(menu.ItemHeight()) * MenuLineSpacing;
    first->AddLast(&menu, -1);
    first->Font = MenuItemFont;
    first->MidPosx(50, "");
    // The block is sized for all rows. NextRow puts each later row one pitch lower, so the editor
    // fills the same block as the list page.
    first->y = float(menu.BlockStart(int(rows.size()), pitch));
    return 0;
}

// Only the low bit of player picks the list, as in PlayerPort.
ControlRowList& Rows(std::array<ControlRowList, 2>& lists, int player) { return lists[std::size_t(player & 1)]; }

}  // namespace

// ---- Control files ------------------------------------------------------------------------------

ControlList mTInterface_Playfield::ControlsOf(const ControlRowList& rows) const {
    ControlList controls;
    for (const auto& row : rows)
        if (row && row->PlayerControlSet) controls.push_back(row->PlayerControlSet);
    return controls;
}

int mTInterface_Playfield::SaveKeyboardSettings(byte player) {
    return SaveKeyboardControls(player & 1, ControlsOf(PlayersControlsList[player & 1]));
}

int mTInterface_Playfield::SaveJoystickSettings(byte player) {
    // The joystick file also gets the keyboard list's control sets. UpdateButtonsList builds the
    // joystick list from those same rows.
    return SaveJoystickControls(player & 1, ControlsOf(PlayersControlsList[player & 1]));
}

int mTInterface_Playfield::LoadKeyboardSettings(byte player) {
    return LoadKeyboardControls(player & 1, ControlsOf(PlayersControlsList[player & 1]));
}

int mTInterface_Playfield::LoadJoystickSettings(byte player) {
    return LoadJoystickControls(player & 1, ControlsOf(PlayersControlsList[player & 1]));
}

int mTInterface_Playfield::ShowKeyboardSettings() {
    // InputMode must be set before ShowList, because the rows read it to choose which stored value
    // to show.
    InputMode = 0;
    return ShowList(*this, Rows(PlayersControlsList, PlayerPointer), "CURRENT KEYBOARD SETTINGS",
                    ButtonShowKeyboardSettingsEDIT, ButtonShowKeyboardSettingsCANCEL);
}

int mTInterface_Playfield::ShowJoystickSettings() {
    InputMode = 1;
    // The button rows are rebuilt first, so the page lists the controls that have a button now.
    UpdateButtonsList();
    return ShowList(*this, Rows(PlayersControlsJoystickButtonsList, PlayerPointer), "CURRENT JOYSTICK SETTINGS",
                    ButtonShowJoystickSettingsEDIT, ButtonShowJoystickSettingsCANCEL);
}

int mTInterface_Playfield::EditKeyboardSettings() {
    return OpenEditor(*this, Rows(PlayersControlsList, PlayerPointer), "PLEASE EDIT KEYBOARD SETTINGS", true);
}

int mTInterface_Playfield::EditJoystickSettings() {
    // With no usable joystick port, the editor asks nothing and offers SAVE and CANCEL at once.
    return OpenEditor(*this, Rows(PlayersControlsJoystickButtonsList, PlayerPointer), "PLEASE EDIT JOYSTICK SETTINGS",
                      JoystickPortUsable(PlayerPort(PlayerPointer)));
}

std::shared_ptr<mTInterface_ControlSet> mTInterface_Playfield::GetQuestion(const ControlRowList& list, int n) {
    // Returns the n-th non-null row, or null when n is negative or past the end. For {A, null, B}
    // and n = 1 it returns B.
    if (n < 0) return nullptr;
    for (const auto& row : list) {
        if (!row) continue;
        if (n-- == 0) return row;
    }
    return nullptr;
}

int mTInterface_Playfield::UpdateButtonsList() {
    for (std::size_t p = 0; p < 2; ++p) {
        // Both players' joystick lists are rebuilt from the same row objects as the keyboard
        // lists. They keep only controls whose JoystickButton is not -1, so an answer set through
        // either list is seen by both.
        PlayersControlsJoystickButtonsList[p].clear();
        for (const auto& row : PlayersControlsList[p])
            if (row->PlayerControlSet && row->PlayerControlSet->JoystickButton != -1)
                PlayersControlsJoystickButtonsList[p].push_back(row);
    }
    return 0;
}

// ---- Entries ------------------------------------------------------------------------------------

mTInterface_ShowKeyboardSettingsEDIT::mTInterface_ShowKeyboardSettingsEDIT() { Text = "EDIT"; }

int mTInterface_ShowKeyboardSettingsEDIT::OnMouseHit1() {
    if (const auto menu = Menu()) {
        for (const auto& row : Rows(menu->PlayersControlsList, menu->PlayerPointer)) row->JustShowEnabled = 0;
        menu->EditKeyboardSettings();
    }
    return 0;
}

mTInterface_ShowKeyboardSettingsCANCEL::mTInterface_ShowKeyboardSettingsCANCEL() { Text = "CANCEL"; }

int mTInterface_ShowKeyboardSettingsCANCEL::OnMouseHit1() {
    if (const auto menu = Menu()) menu->BackToOptions();
    return 0;
}

int mTInterface_ShowKeyboardSettingsCANCEL::Update() { return EscapeActs(); }

mTInterface_ShowJoystickSettingsEDIT::mTInterface_ShowJoystickSettingsEDIT() { Text = "EDIT"; }

int mTInterface_ShowJoystickSettingsEDIT::OnMouseHit1() {
    if (const auto menu = Menu()) {
        // The keyboard list holds every row, the joystick rows included, so this switches all of
        // them out of show mode.
        for (const auto& row : Rows(menu->PlayersControlsList, menu->PlayerPointer)) row->JustShowEnabled = 0;
        menu->EditJoystickSettings();
    }
    return 0;
}

mTInterface_EditKeyboardSettingsSAVE::mTInterface_EditKeyboardSettingsSAVE() { Text = "SAVE"; }

// Only answered rows are stored: SAVE also shows on an editor that could ask nothing.
int mTInterface_EditKeyboardSettingsSAVE::OnMouseHit1() {
    const auto menu = Menu();
    if (!menu) return 0;
    for (const auto& row : Rows(menu->PlayersControlsList, menu->PlayerPointer)) {
        // Every KeyInput is cleared, so the next editor run starts with no key taken.
        if (row->KeyInput != 0 && row->PlayerControlSet) row->PlayerControlSet->Key = row->KeyInput;
        row->KeyInput = 0;
    }
    // The answers are copied into the control sets first, so the save writes them.
    menu->SaveKeyboardSettings(byte(menu->PlayerPointer));
    menu->BackToOptions();
    return 0;
}

mTInterface_EditKeyboardSettingsCANCEL::mTInterface_EditKeyboardSettingsCANCEL() { Text = "CANCEL"; }

int mTInterface_EditKeyboardSettingsCANCEL::OnMouseHit1() {
    const auto menu = Menu();
    if (!menu) return 0;
    // Only this run's answers are dropped; the stored keys stay as they were.
    for (const auto& row : Rows(menu->PlayersControlsList, menu->PlayerPointer)) row->KeyInput = 0;
    menu->BackToOptions();
    return 0;
}

int mTInterface_EditKeyboardSettingsCANCEL::Update() { return EscapeActs(); }

mTInterface_EditJoystickSettingsSAVE::mTInterface_EditJoystickSettingsSAVE() { Text = "SAVE"; }

int mTInterface_EditJoystickSettingsSAVE::OnMouseHit1() {
    const auto menu = Menu();
    if (!menu) return 0;
    for (const auto& row : Rows(menu->PlayersControlsJoystickButtonsList, menu->PlayerPointer)) {
        if (row->JoystickButtonInput != 0 && row->PlayerControlSet)
            row->PlayerControlSet->JoystickButton = row->JoystickButtonInput - 1;
        row->JoystickButtonInput = 0;
    }
    menu->SaveJoystickSettings(byte(menu->PlayerPointer));
    menu->BackToOptions();
    return 0;
}

mTInterface_EditJoystickSettingsCANCEL::mTInterface_EditJoystickSettingsCANCEL() { Text = "CANCEL"; }

int mTInterface_EditJoystickSettingsCANCEL::OnMouseHit1() {
    const auto menu = Menu();
    if (!menu) return 0;
    // Only this run's answers are dropped; the stored buttons stay as they were.
    for (const auto& row : Rows(menu->PlayersControlsJoystickButtonsList, menu->PlayerPointer))
        row->JoystickButtonInput = 0;
    menu->BackToOptions();
    return 0;
}

int mTInterface_EditJoystickSettingsCANCEL::Update() { return EscapeActs(); }
