// The entries of pages 1 to 3 (see entries.h).
#include "interface/menu/entries.h"

#include "framework/gui/guipage.h"
#include "framework/scene/engine.h"
#include "framework/settings.h"
#include "framework/system/input.h"
#include "framework/system/process.h"
#include "interface/menu/control_editors.h"
#include "interface/menu/menu_playfield.h"
#include "interface/menu/menu_style.h"
#include "interface/widgets/look.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"

#include <charconv>
#include <optional>

namespace {

constexpr int kKeyLeft = 37, kKeyRight = 39;

// The one pending exit request, shared by RequestMenuExit, PendingMenuExit, ClearMenuExit and
// FinishMenuExit. A later request replaces an earlier one.
std::optional<MenuExitRequest>& PendingExit() {
    static std::optional<MenuExitRequest> pending;
    return pending;
}

std::string FloatText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// ---- Main menu -------------------------------------------------------------------------------------

mTInterface_StartGame::mTInterface_StartGame() { Text = "START GAME"; }

// Without a menu, nothing happens.
int mTInterface_StartGame::OnMouseHit1() {
    const auto menu = Menu();
    if (!menu) return 0;
    menu->OnGameStart();
    // A fade started by the game switches the page when it ends.
    if (menu->OffsetAlphaFade == 0 && menu->OffsetColorFade == 0 && menu->OffsetGuiAlphaFade == 0 &&
        menu->OffsetGuiColorFade == 0)
        menu->SetGuiPage(menu->GuiPageAfterFadeOutDone, nullptr);
    return 0;
}

mTInterface_Settings::mTInterface_Settings() { Text = "OPTIONS"; }

// Reset comes before the switch to page 2, which opens with its EXIT entry in focus; the title is
// then set.
int mTInterface_Settings::OnMouseHit1() {
    if (const auto menu = Menu()) {
        menu->Reset();
        menu->SetGuiPage(2, std::static_pointer_cast<mTGui>(menu->ButtonSettingsExit));
        menu->WindowTitle->SetCentredText("OPTIONS");
    }
    return 0;
}

mTInterface_Help::mTInterface_Help() { Text = "HELP"; }
mTInterface_HighScores::mTInterface_HighScores() { Text = "HIGH SCORES"; }

int mTInterface_HighScores::OnMouseHit1() {
    if (const auto menu = Menu()) menu->ScoreBoard(0);
    return 0;
}

mTInterface_About::mTInterface_About() { Text = "ABOUT"; }
mTInterface_Quit::mTInterface_Quit() { Text = "QUIT"; }

int mTInterface_Quit::OnMouseHit1() {
    if (const auto menu = Menu()) menu->OnQuit();
    return 0;
}

// ---- OPTIONS --------------------------------------------------------------------------------------

namespace {
// Any GameMode other than 1 shows as two players.
std::string GameModeText() { return GameMode == 1 ? "GAME MODE: 1 PLAYER" : "GAME MODE: 2 PLAYERS"; }
}  // namespace

mTInterface_GameMode::mTInterface_GameMode() { Text = GameModeText(); }

int mTInterface_GameMode::OnMouseHit1() {
    // 1 becomes 2, and every other value becomes 1.
    GameMode = GameMode == 1 ? 2 : 1;
    SetCentredText(GameModeText());
    return 0;
}

mTInterface_LevelStart::mTInterface_LevelStart() { Text = Caption(); }

std::string mTInterface_LevelStart::Caption() { return "LEVEL START: " + std::to_string(StartLevel); }

// Going past LevelProgress wraps to 1 instead of carrying the remainder. With a step of 5 and
// LevelProgress 8, level 1 goes to 6, and then 11 wraps to 1.
int mTInterface_LevelStart::OnMouseHit1() {
    StartLevel += StartLevelStep;
    if (StartLevel > LevelProgress) StartLevel = 1;
    SetCentredText(Caption());
    return 0;
}

// With a step of 5 and LevelProgress 8, level 1 gives -4, which wraps to 8.
int mTInterface_LevelStart::OnMouseHit2() {
    StartLevel -= StartLevelStep;
    if (StartLevel < 1) StartLevel = LevelProgress;
    SetCentredText(Caption());
    return 0;
}

// Only the entry holding the keyboard focus on the current page reacts. The left and right checks
// are separate, so both can apply in one frame, each with its own sound.
int mTInterface_LevelStart::Update() {
    // Recomputed every frame, so the entry becomes usable as soon as a second level opens.
    Ghost = LevelProgress == 1 ? 1 : 0;
    const auto menu = Menu();
    if (Ghost || !menu) return 0;
    const auto page = menu->CurrentGuiPage();
    if (!page || page->KeyboardCurrentItem != Self()) return 0;
    const int stick = menu->GuiJoyX();
    if (KeyRepeat(kKeyLeft) != 0 || stick == -1) {
        OnMouseHit2();
        PlayGuiSoundOf(GuiSound::RightClick);
    }
    if (KeyRepeat(kKeyRight) != 0 || stick == 1) {
        OnMouseHit1();
        PlayGuiSoundOf(GuiSound::Click);
    }
    return 0;
}

namespace {

// A control list of the player on page 0, with the list's CANCEL in focus.
void OpenControlList(mTInterface_Playfield& menu, int player, bool joystick) {
    // Keyboard support is switched on for page 0 before the switch, and PlayerPointer is set
    // before the list is shown.
    if (const auto page = menu.GuiPage(0)) page->KeyboardSupportEnabled = 1;
    if (joystick)
        menu.SetGuiPage(0, std::static_pointer_cast<mTGui>(menu.ButtonShowJoystickSettingsCANCEL));
    else
        menu.SetGuiPage(0, std::static_pointer_cast<mTGui>(menu.ButtonShowKeyboardSettingsCANCEL));
    menu.PlayerPointer = player;
    if (joystick)
        menu.ShowJoystickSettings();
    else
        menu.ShowKeyboardSettings();
}

}  // namespace

mTInterface_Player1KeyboardSettings::mTInterface_Player1KeyboardSettings() {
    Text = PlayerCount > 1 ? "PLAYER 1 KEYBOARD SETTINGS" : "KEYBOARD SETTINGS";
}

int mTInterface_Player1KeyboardSettings::OnMouseHit1() {
    if (const auto menu = Menu()) OpenControlList(*menu, 0, false);
    return 0;
}

mTInterface_Player2KeyboardSettings::mTInterface_Player2KeyboardSettings() { Text = "PLAYER 2 KEYBOARD SETTINGS"; }

int mTInterface_Player2KeyboardSettings::OnMouseHit1() {
    if (const auto menu = Menu()) OpenControlList(*menu, 1, false);
    return 0;
}

mTInterface_Player1JoystickSettings::mTInterface_Player1JoystickSettings() {
    Text = PlayerCount > 1 ? "PLAYER 1 JOYSTICK SETTINGS" : "JOYSTICK SETTINGS";
}

int mTInterface_Player1JoystickSettings::OnMouseHit1() {
    if (const auto menu = Menu()) OpenControlList(*menu, 0, true);
    return 0;
}

mTInterface_Player2JoystickSettings::mTInterface_Player2JoystickSettings() { Text = "PLAYER 2 JOYSTICK SETTINGS"; }

int mTInterface_Player2JoystickSettings::OnMouseHit1() {
    if (const auto menu = Menu()) OpenControlList(*menu, 1, true);
    return 0;
}

namespace {
// A player without a profile shows port 0.
int PortOf(int player) {
    const auto& profile = PlayerProfiles[std::size_t(player)];
    return profile ? profile->JoyPort : 0;
}
}  // namespace

mTInterface_Player1Joystick::mTInterface_Player1Joystick() {
    Text = Player1PortText(PortOf(0), JoystickCount, PlayerCount);
}

int mTInterface_Player1Joystick::OnMouseHit1() {
    if (const auto menu = Menu()) menu->Player1ChangePort();
    return 0;
}

mTInterface_Player2Joystick::mTInterface_Player2Joystick() { Text = Player2PortText(PortOf(1), JoystickCount); }

int mTInterface_Player2Joystick::OnMouseHit1() {
    if (const auto menu = Menu()) menu->Player2ChangePort();
    return 0;
}

mTInterface_SoundSettings::mTInterface_SoundSettings() { Text = "SOUND SETTINGS"; }

int mTInterface_SoundSettings::OnMouseHit1() {
    if (const auto menu = Menu()) {
        menu->Reset();
        menu->SetGuiPage(3, std::static_pointer_cast<mTGui>(menu->ButtonSoundSettingsExit));
        menu->WindowTitle->SetCentredText("SOUND SETTINGS");
    }
    return 0;
}

mTInterface_VideoSettings::mTInterface_VideoSettings() { Text = "VIDEO SETTINGS"; }

int mTInterface_VideoSettings::OnMouseHit1() {
    // The exit is only requested here; FinishMenuExit starts the program once the run loop has
    // returned.
    RequestMenuExit({"quellar", RestartArguments(MusicVolume, SfxVolume, StartLevel)});
    return 0;
}

mTInterface_UpdateManager::mTInterface_UpdateManager() { Text = "CHECK FOR UPDATES"; }

int mTInterface_UpdateManager::OnMouseHit1() {
    // Starts the program with no arguments.
    RequestMenuExit({"launcher", {}});
    return 0;
}

// ---- EXIT entries ---------------------------------------------------------------------------------

mTInterface_SettingsExit::mTInterface_SettingsExit() { Text = "EXIT"; }

int mTInterface_SettingsExit::OnMouseHit1() {
    if (const auto menu = Menu()) menu->BackToMainMenu();
    return 0;
}

int mTInterface_SettingsExit::Update() { return EscapeActs(); }

mTInterface_SoundSettingsExit::mTInterface_SoundSettingsExit() { Text = "EXIT"; }

// Returns to OPTIONS on page 2 with no item given for the focus, restoring the OPTIONS title
// first.
int mTInterface_SoundSettingsExit::OnMouseHit1() {
    if (const auto menu = Menu()) {
        menu->WindowTitle->SetCentredText("OPTIONS");
        menu->Reset();
        menu->SetGuiPage(2, nullptr);
    }
    return 0;
}

int mTInterface_SoundSettingsExit::Update() { return EscapeActs(); }

mTInterface_AboutExit::mTInterface_AboutExit() { Text = "EXIT"; }

int mTInterface_AboutExit::OnMouseHit1() {
    if (const auto menu = Menu()) menu->BackToMainMenu();
    return 0;
}

int mTInterface_AboutExit::Update() { return EscapeActs(); }

// ---- Leaving the program ----------------------------------------------------------------------------

const MenuExitRequest* PendingMenuExit() { return PendingExit() ? &*PendingExit() : nullptr; }

// The request is stored before the engine is told to stop, so it is in place when the run loop
// returns and FinishMenuExit runs.
void RequestMenuExit(MenuExitRequest request) {
    PendingExit() = std::move(request);
    EngineStop(1);
}

void ClearMenuExit() { PendingExit().reset(); }

// The request is copied and cleared before the graphics close and the program starts. Without a
// request it returns 0 at once.
int FinishMenuExit() {
    if (!PendingExit()) return 0;
    const MenuExitRequest request = *PendingExit();
    PendingExit().reset();
    platform::CloseGraphics();
    StartDetachedProcess(request.Program, request.Args);
    platform::End(0);
}

// Order is music, effects, level: (0.5, 1, 3) gives {"0.5", "1", "3"}.
std::vector<std::string> RestartArguments(float musicVolume, float sfxVolume, int startLevel) {
    return {FloatText(musicVolume), FloatText(sfxVolume), std::to_string(startLevel)};
}
