// The menu's look classes and the entries of pages 1 to 3 (see entries.h).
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

constexpr int KeyEscape = 27, KeyLeft = 37, KeyRight = 39;

void Colour(float& red, float& green, float& blue, const MenuColor& color) {
    red = color.Red;
    green = color.Green;
    blue = color.Blue;
}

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

std::shared_ptr<mTInterface_Playfield> MenuOf(const mTGui& widget) {
    return std::dynamic_pointer_cast<mTInterface_Playfield>(widget.GetPlayfield());
}

void PulseAlpha(float& alpha, float& offset) {
    alpha += offset;
    if (alpha < 0.5f) {
        alpha = 0.5f;
        offset = 0.02f;
    } else if (alpha > 1.0f) {
        alpha = 1.0f;
        offset = -0.02f;
    }
}

// ---- Look classes --------------------------------------------------------------------------------

mTInterface_TyperLink::mTInterface_TyperLink() {
    GhostAlpha = MenuGhostAlpha;
    Colour(GhostRed, GhostGreen, GhostBlue, MenuGhostColor);
    Colour(Red, Green, Blue, MenuTextColor);
    Colour(MouseOverRed, MouseOverGreen, MouseOverBlue, MenuMouseOverColor);
}

int mTInterface_TyperLink::Render() {
    const int result = mTGuiTyperLink::Render();
    const auto menu = Menu();
    if (menu && menu->Flicker && MouseOverEnabled && MouseOver2()) PulseAlpha(MouseOverAlpha, AlphaOffset);
    return result;
}

int mTInterface_TyperLink::MouseOver2() {
    const auto playfield = GetPlayfield();
    if (!playfield || playfield->GuiAlphaFade != 1.0f || playfield->GuiColorFade != 1.0f) return 0;
    if (GuiMouseMode) {
        float ox, oy, hx, hy;
        platform::GetOrigin(ox, oy);
        platform::GetHandle(hx, hy);
        const float sx = playfield->ZoomX * playfield->ScaleX, sy = playfield->ZoomY * playfield->ScaleY;
        const float left = ox + x_() - hx * sx, top = oy + y_() - hy * sy;
        const float width = float(platform::TextWidth(Text)) * ScaleX * sx;
        const float height = float(platform::TextHeight(Text)) * ScaleY * sy;
        const float mx = platform::MouseX(), my = platform::MouseY();
        return mx > left && mx < left + width && my > top && my < top + height ? 1 : 0;
    }
    const auto page = playfield->CurrentGuiPage();
    const auto self = Self();
    return page && page->KeyboardSupportEnabled && page->KeyboardCurrentItem == self && page->Contains(self) ? 1 : 0;
}

int mTInterface_TyperLink::EscapeActs() {
    if (KeyHitOnce(KeyEscape)) OnMouseHit1();
    return 0;
}

void mTInterface_TyperLink::SetCentredText(const std::string& text) {
    Text = text;
    MidPosx(50);
}

void mTInterface_Button::DrawButtonImage(int blend, float alpha, float red, float green, float blue) {
    const auto menu = Menu();
    if (!menu || !menu->ButtonImage) return;
    const auto& image = menu->ButtonImage;
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    platform::SetBlend(blend);
    SetAlpha_(alpha);
    SetColor_(red, green, blue);
    const int dx = (platform::ImageWidth(image) - GetWidth()) / 2;
    const int dy = (platform::ImageHeight(image) - GetHeight()) / 2;
    DrawImage_(image, x - float(dx), y - float(dy));
}

int mTInterface_Button::Render() {
    if (const auto menu = Menu()) DrawButtonImage(Blend, menu->GuiSurfaceAlpha, Red, Green, Blue);
    return mTInterface_TyperLink::Render();
}

int mTInterface_Button::RenderGhost() {
    DrawButtonImage(3, Alpha * 0.25f, Red / 2, Green / 2, Blue / 2);
    return mTGuiTyperLink::RenderGhost();
}

int mTInterface_Separator::GetWidth() { return ImagePointer ? platform::ImageWidth(ImagePointer) : Width; }

int mTInterface_Separator::GetHeight() { return ImagePointer ? platform::ImageHeight(ImagePointer) : int(LineWidth); }

int mTInterface_Separator::Render() {
    if (!ImagePointer) return mTGuiSeparator::Render();
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    NormalLook(*this);
    DrawImage_(ImagePointer, x, y);
    return 0;
}

int mTInterface_Slider::OnMouseOver() {
    const auto menu = MenuOf(*this);
    if (!menu || !menu->Flicker) return 0;
    if (!SliderImageMouseOverPointer) {
        PulseAlpha(MouseOverAlpha, AlphaOffset);
        return 0;
    }
    SliderImageMouseOverRed += ColorOffset;
    SliderImageMouseOverGreen += ColorOffset;
    SliderImageMouseOverBlue += ColorOffset;
    if (SliderImageMouseOverRed < 128) {
        SliderImageMouseOverRed = SliderImageMouseOverGreen = SliderImageMouseOverBlue = 128;
        ColorOffset = 5;
    } else if (SliderImageMouseOverRed > 255) {
        SliderImageMouseOverRed = SliderImageMouseOverGreen = SliderImageMouseOverBlue = 255;
        ColorOffset = -5;
    }
    return 0;
}

// ---- Main menu -------------------------------------------------------------------------------------

mTInterface_StartGame::mTInterface_StartGame() { Text = "START GAME"; }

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
std::string GameModeText() { return GameMode == 1 ? "GAME MODE: 1 PLAYER" : "GAME MODE: 2 PLAYERS"; }
}  // namespace

mTInterface_GameMode::mTInterface_GameMode() { Text = GameModeText(); }

int mTInterface_GameMode::OnMouseHit1() {
    GameMode = GameMode == 1 ? 2 : 1;
    SetCentredText(GameModeText());
    return 0;
}

mTInterface_LevelStart::mTInterface_LevelStart() { Text = Caption(); }

std::string mTInterface_LevelStart::Caption() { return "LEVEL START: " + std::to_string(StartLevel); }

int mTInterface_LevelStart::OnMouseHit1() {
    StartLevel += StartLevelStep;
    if (StartLevel > LevelProgress) StartLevel = 1;
    SetCentredText(Caption());
    return 0;
}

int mTInterface_LevelStart::OnMouseHit2() {
    StartLevel -= StartLevelStep;
    if (StartLevel < 1) StartLevel = LevelProgress;
    SetCentredText(Caption());
    return 0;
}

int mTInterface_LevelStart::Update() {
    Ghost = LevelProgress == 1 ? 1 : 0;
    const auto menu = Menu();
    if (Ghost || !menu) return 0;
    const auto page = menu->CurrentGuiPage();
    if (!page || page->KeyboardCurrentItem != Self()) return 0;
    const int stick = menu->GuiJoyX();
    if (KeyRepeat(KeyLeft) != 0 || stick == -1) {
        OnMouseHit2();
        PlayGuiSoundOf(GuiSound::RightClick);
    }
    if (KeyRepeat(KeyRight) != 0 || stick == 1) {
        OnMouseHit1();
        PlayGuiSoundOf(GuiSound::Click);
    }
    return 0;
}

namespace {

// A control list of the player on page 0, with the list's CANCEL in focus.
void OpenControlList(mTInterface_Playfield& menu, int player, bool joystick) {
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
int PortOf(int player) {
    const auto& profile = PlayerProfiles[std::size_t(player)];
    return profile ? profile->JoyPort : 0;
}
}  // namespace

mTInterface_Player1Joystick::mTInterface_Player1Joystick() { Text = Player1PortText(PortOf(0), JoystickCount, PlayerCount); }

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
    RequestMenuExit({"quellar", RestartArguments(MusicVolume, SfxVolume, StartLevel)});
    return 0;
}

mTInterface_UpdateManager::mTInterface_UpdateManager() { Text = "CHECK FOR UPDATES"; }

int mTInterface_UpdateManager::OnMouseHit1() {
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

void RequestMenuExit(MenuExitRequest request) {
    PendingExit() = std::move(request);
    EngineStop(1);
}

void ClearMenuExit() { PendingExit().reset(); }

int FinishMenuExit() {
    if (!PendingExit()) return 0;
    const MenuExitRequest request = *PendingExit();
    PendingExit().reset();
    platform::CloseGraphics();
    StartDetachedProcess(request.Program, request.Args);
    platform::End(0);
}

std::vector<std::string> RestartArguments(float musicVolume, float sfxVolume, int startLevel) {
    return {FloatText(musicVolume), FloatText(sfxVolume), std::to_string(startLevel)};
}
