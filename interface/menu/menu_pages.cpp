// The menu playfield's pages: every entry, box, slider and picture made, the pages built and laid
// out, the joystick ports, and the way back to the main menu and to OPTIONS (see menu_playfield.h).
#include "interface/menu/menu_playfield.h"

#include "framework/files/fileutils.h"
#include "framework/gui/guipage.h"
#include "framework/media/images.h"
#include "framework/settings.h"
#include "interface/menu/boxes.h"
#include "interface/menu/control_editors.h"
#include "interface/menu/entries.h"
#include "interface/menu/highscore_board.h"
#include "interface/menu/menu_style.h"
#include "interface/widgets/look.h"
#include "platform/graphics.h"

#include <algorithm>
#include <sstream>

namespace {

// Names of a slider's positions from a comma-separated list.
std::vector<std::string> SplitNames(const std::string& names) {
    // Splits "OFF,1,...,MAX" into 11 names. An empty input gives no names, and a trailing comma
    // adds no empty last name. Two commas in a row do give an empty name.
    std::vector<std::string> items;
    std::stringstream stream(names);
    for (std::string item; std::getline(stream, item, ',');) items.push_back(item);
    return items;
}

// Creates the widget and ties it to its owner. The owner must already be held by a shared_ptr,
// because shared_from_this throws bad_weak_ptr otherwise.
template <class T>
std::shared_ptr<T> Make(mTInterface_Playfield& owner) {
    auto widget = New<T>();
    widget->Playfield = std::static_pointer_cast<mTPlayfield>(owner.shared_from_this());
    return widget;
}

// Appends the widget to the menu through AddLast. Keyboard navigation is switched on unless
// keyboard is false, which is how the frame parts stay out of focus.
void Join(mTInterface_Playfield& menu, const std::shared_ptr<mTGui>& widget, bool keyboard = true) {
    widget->AddLast(&menu, -1);
    if (keyboard) widget->GuiKeyboardSupportEnabled = 1;
}

}  // namespace

void mTInterface_Playfield::OnCreated() {
    // The base OnCreated runs first. Every entry is made here except the two joystick port
    // entries, which Init makes.
    mTPlayfield::OnCreated();
    ButtonShowKeyboardSettingsEDIT = Make<mTInterface_ShowKeyboardSettingsEDIT>(*this);
    ButtonShowKeyboardSettingsCANCEL = Make<mTInterface_ShowKeyboardSettingsCANCEL>(*this);
    ButtonShowJoystickSettingsEDIT = Make<mTInterface_ShowJoystickSettingsEDIT>(*this);
    ButtonShowJoystickSettingsCANCEL = Make<mTInterface_ShowJoystickSettingsCANCEL>(*this);
    ButtonEditKeyboardSettingsSAVE = Make<mTInterface_EditKeyboardSettingsSAVE>(*this);
    ButtonEditKeyboardSettingsCANCEL = Make<mTInterface_EditKeyboardSettingsCANCEL>(*this);
    ButtonEditJoystickSettingsSAVE = Make<mTInterface_EditJoystickSettingsSAVE>(*this);
    ButtonEditJoystickSettingsCANCEL = Make<mTInterface_EditJoystickSettingsCANCEL>(*this);
    ButtonStartGame = Make<mTInterface_StartGame>(*this);
    ButtonSettings = Make<mTInterface_Settings>(*this);
    ButtonHelp = Make<mTInterface_Help>(*this);
    ButtonHighScores = Make<mTInterface_HighScores>(*this);
    ButtonAbout = Make<mTInterface_About>(*this);
    ButtonQuit = Make<mTInterface_Quit>(*this);
    ButtonGameMode = Make<mTInterface_GameMode>(*this);
    ButtonLevelStart = Make<mTInterface_LevelStart>(*this);
    ButtonPlayer1KeyboardSettings = Make<mTInterface_Player1KeyboardSettings>(*this);
    ButtonPlayer2KeyboardSettings = Make<mTInterface_Player2KeyboardSettings>(*this);
    ButtonPlayer1JoystickSettings = Make<mTInterface_Player1JoystickSettings>(*this);
    ButtonPlayer2JoystickSettings = Make<mTInterface_Player2JoystickSettings>(*this);
    ButtonSoundSettings = Make<mTInterface_SoundSettings>(*this);
    ButtonVideoSettings = Make<mTInterface_VideoSettings>(*this);
    ButtonUpdateManager = Make<mTInterface_UpdateManager>(*this);
    ButtonAboutExit = Make<mTInterface_AboutExit>(*this);
    ButtonHelpExit = Make<mTInterface_HelpExit>(*this);
    ButtonHighscoresExit = Make<mTInterface_HighscoresExit>(*this);
    ButtonHighscoresSave = Make<mTInterface_HighScoresSave>(*this);
    ButtonHighscoresCancel = Make<mTInterface_HighScoresCancel>(*this);
    ButtonSettingsExit = Make<mTInterface_SettingsExit>(*this);
    ButtonSoundSettingsExit = Make<mTInterface_SoundSettingsExit>(*this);
    NameInput = Make<mTInterface_ScoreInput>(*this);
    CreditBox = Make<mTInterface_CreditBox>(*this);
    HelpBox = Make<mTInterface_HelpBox>(*this);
    HighscoresBox = Make<mTInterface_HighscoresBox>(*this);
    MusicSlider = Make<mTInterface_Slider>(*this);
    SfxSlider = Make<mTInterface_Slider>(*this);
    Separator1 = Make<mTInterface_Separator>(*this);
    Separator2 = Make<mTInterface_Separator>(*this);
    Window = Make<mTGuiPicture>(*this);
    WindowTitle = Make<mTInterface_TyperLink>(*this);
}

// ---- Ports --------------------------------------------------------------------------------------

namespace {

void RefreshPortTexts(mTInterface_Playfield& menu) {
    // A missing profile reads as port 0.
    const int port1 = PlayerProfiles[0] ? PlayerProfiles[0]->JoyPort : 0;
    const int port2 = PlayerProfiles[1] ? PlayerProfiles[1]->JoyPort : 0;
    menu.ButtonPlayer1Joystick->Text = Player1PortText(port1, JoystickCount, PlayerCount);
    // Each text is re-centred right after it changes, because the centring depends on the text.
    menu.ButtonPlayer1Joystick->MidPosx(50);
    menu.ButtonPlayer2Joystick->Text = Player2PortText(port2, JoystickCount);
    menu.ButtonPlayer2Joystick->MidPosx(50);
}

}  // namespace

int mTInterface_Playfield::Player1ChangePort() {
    // Does nothing unless both profiles exist.
    if (!PlayerProfiles[0] || !PlayerProfiles[1]) return 0;
    // skip is true only when the player-2 port entry exists and is enabled, and InitSettings
    // enables it only for two players.
    const bool skip = ButtonPlayer2Joystick && ButtonPlayer2Joystick->Enabled != 0;
    CycleJoystickPort(*PlayerProfiles[0], *PlayerProfiles[1], JoystickCount, skip);
    RefreshPortTexts(*this);
    return 0;
}

int mTInterface_Playfield::Player2ChangePort() {
    if (!PlayerProfiles[0] || !PlayerProfiles[1]) return 0;
    // Player 2 always cycles with skip set.
    CycleJoystickPort(*PlayerProfiles[1], *PlayerProfiles[0], JoystickCount, true);
    RefreshPortTexts(*this);
    return 0;
}

// ---- Layout -------------------------------------------------------------------------------------

int mTInterface_Playfield::BlockStart(int lines, float pitch) {
    // The space is measured from Separator1's bottom, while top adds MenuSeparatorGap, so the gap
    // moves the whole block down. Example: s1Bottom 100, gap 10, Separator2 at 300, 5 lines, pitch
    // 30. This gives (200-150)/2 + 110 = 135.
    const float s1Bottom = Separator1->y + float(Separator1->GetHeight());
    const float top = s1Bottom + float(MenuSeparatorGap);
    const float space = Separator2->y - s1Bottom;
    return int((space - float(lines) * pitch) / 2 + top);
}

float mTInterface_Playfield::BottomRowY() {
    // The bottom row sits 0.2 item heights below the lower separator's bottom edge.
    return Separator2->y + 0.2f * float(ItemHeight()) + float(Separator2->GetHeight());
}

void mTInterface_Playfield::JoinWindowFrame(bool withLowerSeparator) {
    // The frame parts join with keyboard off, so focus never lands on them. The title joins last.
    Join(*this, Window, false);
    Join(*this, Separator1, false);
    if (withLowerSeparator) Join(*this, Separator2, false);
    Join(*this, WindowTitle, false);
}

void mTInterface_Playfield::OpenWindowPage(const std::string& title, bool withLowerSeparator) {
    // MyGui runs between the clear and the frame, so the game's widgets join the page before the
    // frame does.
    ClearGui(0, -1);
    MyGui();
    JoinWindowFrame(withLowerSeparator);
    WindowTitle->SetCentredText(title);
}

void mTInterface_Playfield::BackToOptions() {
    // Reset comes before the page switch. The title is set back to OPTIONS because window pages
    // overwrite it.
    Reset();
    SetGuiPage(2, nullptr);
    WindowTitle->SetCentredText("OPTIONS");
}

void mTInterface_Playfield::BackToMainMenu() {
    Reset();
    SetGuiPage(1, nullptr);
}

int mTInterface_Playfield::OnCreditStop() {
    BackToMainMenu();
    return 0;
}

// ---- Init ---------------------------------------------------------------------------------------

int mTInterface_Playfield::Init() {
    // The control rows, bound to the profiles; the files are read by list position, so the rows
    // must exist before they load.
    for (std::size_t p = 0; p < 2; ++p) {
        // The lists are emptied first, so running Init again does not add rows twice.
        PlayersControlsList[p].clear();
        PlayersControlsJoystickButtonsList[p].clear();
    }
    // The outer loop is the control and the inner loop the player, so each player's list keeps
    // control order. A player with no profile gets rows with a null PlayerControlSet, and those
    // rows are dropped below.
    std::array<std::vector<std::shared_ptr<mTInterface_ControlSet>>, 2> rows;
    for (int k = 0; k < mTPlayerProfile::kControlCount; ++k)
        for (std::size_t p = 0; p < 2; ++p) {
            auto row = Make<mTInterface_ControlSet>(*this);
            if (PlayerProfiles[p]) row->PlayerControlSet = PlayerProfiles[p]->Control(k);
            rows[p].push_back(row);
        }
    for (std::size_t p = 0; p < 2; ++p)
        for (const auto& row : rows[p])
            if (row->PlayerControlSet && !row->PlayerControlSet->Text.empty()) PlayersControlsList[p].push_back(row);

    // A font the game did not set before Init falls back to the platform's image font.
    if (!MenuTitleFont) MenuTitleFont = platform::GetImageFont();
    if (!MenuItemFont) MenuItemFont = platform::GetImageFont();
    if (!MenuTextFont) MenuTextFont = platform::GetImageFont();

    // The port entries are made here rather than in OnCreated, so they exist from Init on.
    ButtonPlayer1Joystick = Make<mTInterface_Player1Joystick>(*this);
    ButtonPlayer2Joystick = Make<mTInterface_Player2Joystick>(*this);

    WindowTitle->Font = MenuTitleFont;
    // clang-format off
    for (const auto& entry : std::initializer_list<std::shared_ptr<mTGuiTyperLink>>{
             ButtonShowKeyboardSettingsEDIT, ButtonShowKeyboardSettingsCANCEL, ButtonShowJoystickSettingsEDIT,
             ButtonShowJoystickSettingsCANCEL, ButtonEditKeyboardSettingsSAVE, ButtonEditKeyboardSettingsCANCEL,
             ButtonEditJoystickSettingsSAVE, ButtonEditJoystickSettingsCANCEL, ButtonStartGame, ButtonSettings,
             ButtonHelp, ButtonHighScores, ButtonAbout, ButtonQuit, ButtonGameMode, ButtonLevelStart,
             ButtonPlayer1KeyboardSettings, ButtonPlayer2KeyboardSettings, ButtonPlayer1JoystickSettings,
             ButtonPlayer2JoystickSettings, ButtonSoundSettings, ButtonVideoSettings, ButtonUpdateManager,
             ButtonAboutExit, ButtonHelpExit, ButtonHighscoresExit, ButtonHighscoresSave, ButtonHighscoresCancel,
             ButtonSettingsExit, ButtonSoundSettingsExit, ButtonPlayer1Joystick, ButtonPlayer2Joystick})
        entry->Font = MenuItemFont;
    // clang-format on

    if (MenuSeparatorImage) {
        // Both separators share one picture. Without it, they stay plain lines.
        Separator1->ImagePointer = MenuSeparatorImage;
        Separator2->ImagePointer = MenuSeparatorImage;
    }

    const int ih = ItemHeight(), th = TitleHeight(), xh = TextHeight();
    const int s1h = Separator1->GetHeight(), s2h = Separator2->GetHeight();
    // The window leaves room for at least 12 lines, or more when either player has more labelled
    // controls.
    const int n = std::max({12, int(PlayersControlsList[0].size()), int(PlayersControlsList[1].size())});
    // Height is n item lines plus the title, one more item line for the bottom row, both
    // separators and 2. For example, ih 20, th 30 and separators of 4 each give 240+30+20+8+2 =
    // 300.
    WindowImage = MakeBoxImage(556, n * ih + th + ih + s1h + s2h + 2, 8, 1, 1, 1);
    Window->ImagePointer = WindowImage;
    Window->MidPosx(50);
    Window->Alpha = GuiSurfaceAlpha;
    // With -1, the window's top is cut to a whole number and the window is then raised 32 scaled
    // units above the playfield's bottom.
    if (WindowPosition == -1)
        Window->y = float(int(float(GetHeight() - platform::ImageHeight(WindowImage)))) - 32 * ScaleY * ZoomY;
    else
        Window->MidPosy(WindowPosition);

    WindowTitle->MouseOverEnabled = 0;
    // The title sits 0.2 item heights below the window's top.
    WindowTitle->y = Window->y + 0.2f * float(ih);
    WindowTitle->Red = MenuTitleColor.Red;
    WindowTitle->Green = MenuTitleColor.Green;
    WindowTitle->Blue = MenuTitleColor.Blue;

    Separator1->Width = Window->GetWidth() - 32;
    Separator1->x = Window->x + 16;
    // Separator1 sits 1.4 title heights below the window's top. Separator2 sits 1.6 item heights
    // plus its own height above the window's bottom, which leaves room for the bottom row.
    Separator1->y = Window->y + 1.4f * float(th);
    Separator1->Alpha = MenuSeparatorAlpha;
    Separator2->Width = Separator1->Width;
    Separator2->x = Separator1->x;
    Separator2->y = Window->y + float(Window->GetHeight()) - 1.6f * float(ih) - float(s2h);
    Separator2->Alpha = MenuSeparatorAlpha;

    for (const auto& box : std::initializer_list<std::shared_ptr<mTGuiCreditBox>>{CreditBox, HelpBox}) {
        box->Width = Separator1->Width;
        // The credit and help boxes fill the space between the separators, starting 3 below
        // Separator1's bottom and ending 2 above Separator2.
        box->Height = int(Separator2->y - Separator1->y - float(s1h) - 5);
        box->x = Separator1->x;
        box->y = Separator1->y + float(s1h) + 3;
    }
    HighscoresBox->Width = Separator1->Width;
    // The high-score box is ten text lines tall and centred between the separators, then moved
    // down by MenuSeparatorGap. Its half height uses integer division.
    HighscoresBox->Height = int(float(xh) * WindowLineSpacing * 10);
    HighscoresBox->x = Separator1->x;
    HighscoresBox->y = (Separator1->y + float(s1h) + float(MenuSeparatorGap)) +
                       (Separator2->y - (Separator1->y + float(s1h))) / 2 - float(HighscoresBox->Height / 2);

    const float bottom = BottomRowY();
    for (const auto& left : std::initializer_list<std::shared_ptr<mTGuiTyperLink>>{
             ButtonShowKeyboardSettingsEDIT, ButtonShowJoystickSettingsEDIT, ButtonEditKeyboardSettingsSAVE,
             ButtonEditJoystickSettingsSAVE, ButtonHighscoresSave}) {
        // EDIT and SAVE entries line up with the separator's left edge.
        left->x = Separator2->x;
        left->y = bottom;
    }
    for (const auto& right : std::initializer_list<std::shared_ptr<mTGuiTyperLink>>{
             ButtonShowKeyboardSettingsCANCEL, ButtonShowJoystickSettingsCANCEL, ButtonEditKeyboardSettingsCANCEL,
             ButtonEditJoystickSettingsCANCEL, ButtonHighscoresCancel}) {
        // CANCEL entries end where the separator ends. A separator at x 16 and 524 wide, with
        // CANCEL 100 wide, gives x 440.
        right->x = Separator2->x + float(Separator2->Width - right->GetWidth());
        right->y = bottom;
    }
    ButtonHighscoresExit->MidPosx(50);
    ButtonHighscoresExit->y = bottom;
    // These high-score entries get keyboard support set directly, because Init does not Join them.
    for (const auto& entry : std::initializer_list<std::shared_ptr<mTGui>>{ButtonHighscoresSave, ButtonHighscoresCancel,
                                                                           ButtonHighscoresExit})
        entry->GuiKeyboardSupportEnabled = 1;

    LoadKeyboardSettings(0);
    LoadKeyboardSettings(1);
    LoadJoystickSettings(0);
    LoadJoystickSettings(1);

    // Four pages are set up and then pages 1 to 3 are built. SkinJob sees the finished pages, and
    // InitStatus is set last so Start won't run Init again.
    SetGuiPages(4);
    InitStart();
    InitSettings();
    InitSoundSettings();
    SkinJob();
    InitStatus = 1;
    return 0;
}

int mTInterface_Playfield::InitStart() {
    SetGuiPage(1, nullptr);
    MyGui();
    const int ih = ItemHeight();
    // With automatic button images, entries are spaced 1.3 item heights apart, which leaves room
    // for images 1.2 item heights tall.
    const int pitch = AutoButtonImage ? int(1.3f * float(ih)) : ih;
    Join(*this, ButtonStartGame);
    ButtonStartGame->MidPosx(50);
    ButtonStartGame->MidPosy(MenuPosition);
    // The other entries count down from START GAME's place after it is centred at MenuPosition.
    const int y0 = int(ButtonStartGame->y);
    int k = 0;
    for (const auto& entry : std::initializer_list<std::shared_ptr<mTGuiTyperLink>>{
             ButtonSettings, ButtonHelp, ButtonHighScores, ButtonAbout, ButtonQuit}) {
        // Only HELP and HIGH SCORES are dropped when disabled. k rises only for entries that join,
        // so a dropped entry leaves no gap.
        const bool optional = entry == std::static_pointer_cast<mTGuiTyperLink>(ButtonHelp) ||
                              entry == std::static_pointer_cast<mTGuiTyperLink>(ButtonHighScores);
        if (optional && entry->Enabled == 0) continue;
        Join(*this, entry);
        entry->MidPosx(50);
        entry->y = float(y0 + pitch * ++k);
    }
    // The image is made once, only when none is set yet. It is START GAME's width plus 16 on each
    // side.
    if (AutoButtonImage && !ButtonImage)
        ButtonImage = MakeBoxImage(ButtonStartGame->GetWidth() + 32, int(1.2f * float(ih)), 16, 1, 1, 1);
    // GuiPage may return null, so the flag is set only when the page exists.
    if (const auto page = GuiPage(1)) page->KeyboardSupportEnabled = 1;
    return 0;
}

int mTInterface_Playfield::InitSettings() {
    SetGuiPage(2, nullptr);
    MyGui();
    JoinWindowFrame(true);

    // Texts that follow the player and joystick counts as they are now.
    ButtonPlayer1KeyboardSettings->Text = PlayerCount > 1 ? "PLAYER 1 KEYBOARD SETTINGS" : "KEYBOARD SETTINGS";
    ButtonPlayer1JoystickSettings->Text = PlayerCount > 1 ? "PLAYER 1 JOYSTICK SETTINGS" : "JOYSTICK SETTINGS";
    ButtonLevelStart->Text = mTInterface_LevelStart::Caption();
    RefreshPortTexts(*this);

    // twoPlayers is 0 or 1 and becomes the player-2 entries' Enabled value.
    const byte twoPlayers = PlayerCount == 2 ? 1 : 0;
    for (const auto& entry : std::initializer_list<std::shared_ptr<mTGui>>{
             ButtonPlayer2KeyboardSettings, ButtonPlayer2JoystickSettings, ButtonPlayer2Joystick})
        entry->Enabled = twoPlayers;

    std::vector<std::shared_ptr<mTGuiTyperLink>> block;
    // Joining entries are centred and recorded in order for the vertical layout. Skipped entries
    // leave no gap.
    auto candidate = [&](const std::shared_ptr<mTGuiTyperLink>& entry, bool joins) {
        if (!joins) return;
        Join(*this, entry);
        entry->MidPosx(50);
        block.push_back(entry);
    };
    candidate(ButtonGameMode, ButtonGameMode->Enabled != 0);
    candidate(ButtonLevelStart, ButtonLevelStart->Enabled != 0);
    candidate(ButtonPlayer1KeyboardSettings, true);
    candidate(ButtonPlayer2KeyboardSettings, twoPlayers);
    candidate(ButtonPlayer1JoystickSettings, true);
    candidate(ButtonPlayer2JoystickSettings, twoPlayers);
    candidate(ButtonPlayer1Joystick, true);
    candidate(ButtonPlayer2Joystick, twoPlayers);
    candidate(ButtonVideoSettings, ButtonVideoSettings->Enabled != 0);
    candidate(ButtonSoundSettings, ButtonSoundSettings->Enabled != 0);
    // UPDATE MANAGER also needs a loadable "launcher" file.
    candidate(ButtonUpdateManager, ButtonUpdateManager->Enabled != 0 && FileLoadable("launcher"));

    // With no joystick, both joystick-settings entries are ghosted.
    if (JoystickCount == 0) {
        ButtonPlayer1JoystickSettings->Ghost = 1;
        ButtonPlayer2JoystickSettings->Ghost = 1;
    }
    // With at most one joystick, both port entries are ghosted.
    if (JoystickCount <= 1) {
        ButtonPlayer1Joystick->Ghost = 1;
        ButtonPlayer2Joystick->Ghost = 1;
    }
    // With exactly one joystick, port 1 also loses mouse-over and player 2's joystick settings are
    // ghosted. None of these Ghost flags is cleared here.
    if (JoystickCount == 1) {
        ButtonPlayer1Joystick->MouseOverEnabled = 0;
        ButtonPlayer2JoystickSettings->Ghost = 1;
    }

    const float pitch = float(ItemHeight()) * MenuLineSpacing;
    float y = float(BlockStart(int(block.size()), pitch));
    for (const auto& entry : block) {
        entry->y = y;
        // Each next y is cut to a whole number, as BlockStart's rule expects. From 135 with pitch
        // 31.5, y goes to 166, then to 197.
        y = float(int(y + pitch));
    }

    Join(*this, ButtonSettingsExit);
    ButtonSettingsExit->MidPosx(50);
    ButtonSettingsExit->y = BottomRowY();
    if (const auto page = GuiPage(2)) page->KeyboardSupportEnabled = 1;
    return 0;
}

namespace {

// The slider has 11 positions, 0 to 10, named OFF to MAX. A volume of 0.7 starts at Position 7.
// SyncFloat writes into target, so target must outlive the slider.
void SetUpVolumeSlider(mTInterface_Slider& slider, const std::string& title, float volume, float* target, int y0) {
    slider.Font = MenuTextFont;
    slider.Height = 12;
    slider.Width = 159;
    slider.Maximum = 10;
    slider.MidPosx(50);
    slider.y = float(y0 + 3);
    slider.GrabSize = 50;
    slider.GuiKeyboardSupportEnabled = 1;
    slider.Names = SplitNames("OFF,1,2,3,4,5,6,7,8,9,MAX");
    slider.SyncFloatDivider = 10;
    slider.Position = volume * 10;
    slider.SyncFloat = [target](float value) { *target = value; };
    slider.TitleEnabled = 1;
    slider.Title = title;
    slider.TitleRed = MenuTextColor.Red;
    slider.TitleGreen = MenuTextColor.Green;
    slider.TitleBlue = MenuTextColor.Blue;
    // Set after MidPosx, because the title and value positions follow the centred x: the title 124
    // to the left, the value 192 to the right.
    slider.TitleX = int(slider.x - 124);
    slider.TitleY = y0;
    slider.TextEnabled = 1;
    slider.TextCenter = 0;
    slider.TextRed = MenuTextColor.Red;
    slider.TextGreen = MenuTextColor.Green;
    slider.TextBlue = MenuTextColor.Blue;
    slider.TextX = int(slider.x + 192);
    slider.TextY = y0;
}

}  // namespace

int mTInterface_Playfield::InitSoundSettings() {
    SetGuiPage(3, nullptr);
    MyGui();
    JoinWindowFrame(true);
    const float s1Bottom = Separator1->y + float(Separator1->GetHeight());
    // Centres two text lines and the 40-unit gap between them between the separators, then moves
    // them down by MenuSeparatorGap.
    const int y0 =
        int(((Separator2->y - s1Bottom) - 2 * float(TextHeight()) - 40) / 2 + (s1Bottom + float(MenuSeparatorGap)));
    Join(*this, MusicSlider);
    SetUpVolumeSlider(*MusicSlider, "MUSIC", MusicVolume, &MusicVolume, y0);
    Join(*this, SfxSlider);
    // The SFX slider sits 40 below the music slider's height.
    SetUpVolumeSlider(*SfxSlider, "SFX", SfxVolume, &SfxVolume, y0 + MusicSlider->GetHeight() + 40);
    Join(*this, ButtonSoundSettingsExit);
    ButtonSoundSettingsExit->MidPosx(50);
    ButtonSoundSettingsExit->y = BottomRowY();
    if (const auto page = GuiPage(3)) page->KeyboardSupportEnabled = 1;
    return 0;
}

int mTInterface_Playfield::Start() {
    // Init runs only on the first Start.
    if (InitStatus == 0) Init();
    SetGuiPage(1, nullptr);
    return 0;
}

int mTInterface_Playfield::Reset() {
    // Sets Index to 0 on each listed entry that exists. The null check covers the port entries,
    // which are missing before Init.
    for (const auto& entry : std::initializer_list<std::shared_ptr<mTGuiTyperLink>>{
             WindowTitle, ButtonPlayer1Joystick, ButtonPlayer2Joystick, ButtonStartGame, ButtonSettings,
             ButtonVideoSettings, ButtonSoundSettings, ButtonUpdateManager, ButtonAbout, ButtonHelp, ButtonHighScores,
             ButtonQuit, ButtonGameMode, ButtonLevelStart, ButtonPlayer1KeyboardSettings, ButtonPlayer2KeyboardSettings,
             ButtonAboutExit})
        if (entry) entry->Index = 0;
    return 0;
}
