// The high-score board (see highscore_board.h).
#include "interface/menu/highscore_board.h"

#include "framework/files/container.h"
#include "framework/files/highscore.h"
#include "framework/gui/guipage.h"
#include "interface/menu/entries.h"
#include "interface/menu/highscore_rules.h"
#include "interface/menu/menu_playfield.h"
#include "interface/menu/menu_style.h"
#include "interface/widgets/look.h"
#include "platform/input.h"

#include <algorithm>

namespace {

std::shared_ptr<mTGuiText> BoardText(mTInterface_Playfield& menu, const std::string& text, float x, float y,
                                     const MenuColor& color) {
    auto item = New<mTGuiText>();
    menu.HighscoresBox->AddItem(item, 0);
    item->Font = MenuTextFont;
    item->Text = text;
    item->x = x;
    item->y = y;
    item->Red = color.Red;
    item->Green = color.Green;
    item->Blue = color.Blue;
    return item;
}

// Where the columns of the board stand. The place labels stand 32 pixels in from the left and the
// scores end 32 pixels before the right, and the names start where the window title starts. A menu
// font wider than the board was made for would run them into one another: the margins then shrink
// (to 8 at least) until the widest label, the longest name in wide letters and a score fit with a
// blank between them, and the names start a blank after the widest label.
struct BoardColumns {
    float Margin = 32;
    float Label = 32;
    float Name = 0;
};

BoardColumns Columns(const mTInterface_Playfield& menu) {
    auto width = [](const std::string& text) { return TextWidthIn(MenuTextFont, text); };
    int widestLabel = 0;
    for (int place = 1; place <= 10; ++place) widestLabel = std::max(widestLabel, width(PlaceLabel(place)));
    int longestName = 0;
    for (const char letter : {'W', 'M'})
        longestName = std::max(longestName, width(std::string(kBoardNameLength, letter)));
    const int blank = width(" ");
    const int needed = widestLabel + blank + longestName + blank + width(ScoreText(0));
    BoardColumns columns;
    columns.Margin = float(std::clamp((menu.Separator1->GetWidth() - needed) / 2, 8, 32));
    columns.Label = columns.Margin;
    columns.Name = std::max(menu.WindowTitle->x - menu.HighscoresBox->x, columns.Label + float(widestLabel + blank));
    return columns;
}

}  // namespace

byte mTInterface_Playfield::NewHighScore(int score) {
    const int place = HighScoreRank(score);
    if (score == 0 || place < 1 || place > 10) return 0;
    ScoreBoard(score);
    return 1;
}

int mTInterface_Playfield::ScoreBoard(int score) {
    // Keys pressed during play must not reach the name field.
    platform::FlushKeys();
    if (const auto page = GuiPage(0)) page->KeyboardSupportEnabled = 1;
    SetGuiPage(0, std::static_pointer_cast<mTGui>(ButtonHighscoresExit));
    OpenWindowPage("HIGH SCORES");
    HighscoresBox->Clear(0);
    HighscoresBox->AddLast(this, -1);
    if (score != 0) {
        ButtonHighscoresSave->AddLast(this, -1);
        ButtonHighscoresCancel->AddLast(this, -1);
    } else {
        ButtonHighscoresExit->AddLast(this, -1);
    }
    AddTopTen(score);
    return 0;
}

int mTInterface_Playfield::AddTopTen(int score) {
    const BoardColumns columns = Columns(*this);
    const float labelX = columns.Label;
    const float nameX = columns.Name;
    float scoreX = 0;
    bool scoreXKnown = false;
    float y = 0;
    int place = 1;
    const int newPlace = score != 0 ? HighScoreRank(score) : 0;

    // One row; false once the ten places are full.
    auto row = [&](const std::string& name, int rowScore, const MenuColor& color, bool input) {
        BoardText(*this, PlaceLabel(place), labelX, y, color);
        if (input) {
            NameInput->Font = MenuTextFont;
            NameInput->Text.clear();
            NameInput->PreviousText.clear();
            NameInput->UpperCase = 1;
            NameInput->CharCount = int(kBoardNameLength);
            NameInput->x = nameX;
            NameInput->y = y;
            NameInput->Red = color.Red;
            NameInput->Green = color.Green;
            NameInput->Blue = color.Blue;
            HighscoresBox->AddItem(NameInput, 0);
        } else {
            BoardText(*this, BoardName(name), nameX, y, color);
        }
        auto scoreText = BoardText(*this, ScoreText(rowScore), 0, y, color);
        if (!scoreXKnown) {
            scoreX = float(Separator1->GetWidth() - scoreText->GetWidth()) - columns.Margin;
            scoreXKnown = true;
        }
        scoreText->x = scoreX;
        y = float(int(y + float(scoreText->GetHeight()) * WindowLineSpacing));
        return ++place <= 10;
    };

    bool room = true;
    for (const auto& entry : HighScores) {
        if (!room) break;
        if (!entry) continue;
        if (newPlace == place) {
            ScoreEntry = score;
            if (!(room = row("", score, MenuMouseOverColor, true))) break;
        }
        room = row(entry->Name, entry->Score, MenuTextColor, false);
    }
    return 0;
}

// ---- Name field -----------------------------------------------------------------------------------

namespace {

void MoveFocus(mTInterface_Playfield& menu, const std::shared_ptr<mTGui>& to) {
    const auto page = menu.CurrentGuiPage();
    if (page && page->KeyboardCurrentItem) page->KeyboardCurrentItem = to;
}

}  // namespace

int mTInterface_ScoreInput::Render() {
    mTGuiInput::Render();
    const auto menu = MenuOf(*this);
    if (!menu) return 0;
    if (ValidScoreName(Text)) {
        menu->ButtonHighscoresSave->Ghost = 0;
    } else {
        menu->ButtonHighscoresSave->Ghost = 1;
        MoveFocus(*menu, menu->ButtonHighscoresCancel);
    }
    return 0;
}

int mTInterface_ScoreInput::OnChange() {
    const auto menu = MenuOf(*this);
    if (menu && ValidScoreName(Text)) MoveFocus(*menu, menu->ButtonHighscoresSave);
    return 0;
}

// ---- SAVE and CANCEL -------------------------------------------------------------------------------

mTInterface_HighScoresSave::mTInterface_HighScoresSave() { Text = "SAVE"; }

int mTInterface_HighScoresSave::OnMouseHit1() {
    const auto menu = Menu();
    if (!menu) return 0;
    const float typed = float(int(menu->WindowTitle->Index));
    SubmitHighScore(menu->NameInput->Text, menu->ScoreEntry, 10);
    menu->ScoreBoard(0);
    menu->WindowTitle->Index = typed;
    // A failed save keeps the table in memory and says so, once, in the board's title.
    menu->HighScoreSaveFailed = SaveHighScores(HighScoreFile(), ResourcePassword) < 0 ? 1 : 0;
    if (menu->HighScoreSaveFailed) menu->WindowTitle->SetCentredText(kHighScoresNotSavedTitle);
    return 0;
}

mTInterface_HighScoresCancel::mTInterface_HighScoresCancel() { Text = "CANCEL"; }

int mTInterface_HighScoresCancel::OnMouseHit1() {
    if (const auto menu = Menu()) menu->BackToMainMenu();
    return 0;
}

int mTInterface_HighScoresCancel::Update() { return EscapeActs(); }
