// The high-score board: which scores open it, the rows it shows, the name field's hold on SAVE,
// SAVE writing the file, a SAVE that fails; the credit roll of the ABOUT box.
#include "tests/support/menu_fixture.h"

#include "framework/files/container.h"
#include "tests/support/full_disk.h"
#include "tests/support/pictures.h"

#include "interface/widgets/look.h"

#include <algorithm>
#include <vector>

namespace menutest {
namespace {

// Each test starts with a table of ten entries and the started menu already drawn twice.
class BoardTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Ten entries scoring 10000 down to 1000 (added from the lowest up: a table takes only
        // scores at least its lowest).
        for (int i = 1; i <= 10; ++i) AddHighScore("PILOT " + std::to_string(i), i * 1000);
        menu->Start();
        Pass(2);
    }

    // The texts of the board's rows, in order, as "label|name|score".
    std::vector<std::string> Rows() {
        // The board's page 0 is read in threes. Any one or two items after the last full triple
        // are skipped by the i + 2 bound.
        std::vector<std::string> texts;
        std::vector<std::shared_ptr<mTGui>> items;
        for (const auto& item : *menu->HighscoresBox->Guilist[0]) items.push_back(item);
        for (std::size_t i = 0; i + 2 < items.size(); i += 3) {
            // A name field is shown in brackets, so a typed row can be told apart from a stored
            // one. Any other kind of item reads as "?".
            auto text = [](const std::shared_ptr<mTGui>& item) {
                if (auto t = std::dynamic_pointer_cast<mTGuiText>(item)) return t->Text;
                if (auto input = std::dynamic_pointer_cast<mTGuiInput>(item)) return "[" + input->Text + "]";
                return std::string("?");
            };
            texts.push_back(text(items[i]) + "|" + text(items[i + 1]) + "|" + text(items[i + 2]));
        }
        return texts;
    }

    std::string Row(std::size_t i) {
        const auto rows = Rows();
        // A missing row reads as text, so a failing expectation prints it instead of reading out
        // of range.
        return i < rows.size() ? rows[i] : "<no row>";
    }

    void Type(const std::string& text) {
        for (const char c : text) {
            // Each character is cast to unsigned so bytes above 127 stay positive. Each one is
            // followed by a frame, so it is taken before the next is queued.
            platform::headless::TypeChar(static_cast<unsigned char>(c));
            Pass();
        }
    }
};

TEST_F(BoardTest, OnlyScoresThatMakeTheTopTenOpenTheBoard) {
    // The lowest of the ten is 1000. Only a score above it opens the board, returns 1 and moves
    // the menu from page 1 to page 0.
    EXPECT_EQ(menu->NewHighScore(0), 0);
    EXPECT_EQ(menu->NewHighScore(999), 0);
    EXPECT_EQ(menu->NewHighScore(1000), 0) << "equal to the tenth: place 11";
    EXPECT_EQ(menu->GuiPagePointer, 1);
    EXPECT_EQ(menu->NewHighScore(1001), 1);
    EXPECT_EQ(menu->GuiPagePointer, 0);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[9], "10.|[]|000001001") << "the new row is the tenth; the old tenth is gone";
    EXPECT_EQ(menu->ScoreEntry, 1001);
}

TEST_F(BoardTest, TheTableShowsPlacesNamesAndNineDigitScores) {
    HighScores.First()->Name = "ace";
    // Row 2 still reads PILOT 8, so the board shows entries in list order and never re-sorts them.
    HighScores.First()->Score = 123;  // out of order, as a damaged file may be
    // The board opens for viewing only, with Exit shown and Save kept off the page.
    menu->ScoreBoard(0);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], "FIRST PLACE.|ACE|000000123");
    EXPECT_EQ(rows[2], "THIRD PLACE.|PILOT 8|000008000");
    EXPECT_EQ(rows[3], "04.|PILOT 7|000007000");
    EXPECT_EQ(rows[9], "10.|PILOT 1|000001000");
    EXPECT_TRUE(OnPage(menu->ButtonHighscoresExit, 0));
    EXPECT_FALSE(OnPage(menu->ButtonHighscoresSave, 0));
    EXPECT_EQ(menu->WindowTitle->Text, "HIGH SCORES");
}

TEST_F(BoardTest, AbsurdNamesFromTheFileAreShownCut) {
    HighScores.First()->Name = std::string(255, 'w') + "\x01";
    menu->ScoreBoard(0);
    EXPECT_EQ(Row(0), "FIRST PLACE.|" + std::string(16, 'W') + "|000010000");
}

TEST_F(BoardTest, SaveWaitsForAValidNameAndTheFocusFollows) {
    // With the keys in charge, the focus moves between Cancel and Save as Save's ghost flag
    // changes.
    menu->CurrentGuiPage()->KeyboardCurrentItem = menu->ButtonStartGame;  // the keys are in charge
    menu->NewHighScore(5500);
    Pass();
    EXPECT_EQ(menu->ButtonHighscoresSave->Ghost, 1);
    EXPECT_EQ(menu->GuiPage(0)->KeyboardCurrentItem, menu->ButtonHighscoresCancel);
    Type(" ");
    EXPECT_EQ(menu->ButtonHighscoresSave->Ghost, 1);
    // The name is now " A", which is valid. Adding two blanks gives " A  ", and its double blank
    // makes the name invalid again.
    Type("a");
    EXPECT_EQ(menu->ButtonHighscoresSave->Ghost, 0);
    EXPECT_EQ(menu->GuiPage(0)->KeyboardCurrentItem, menu->ButtonHighscoresSave);
    Type("  ");
    EXPECT_EQ(menu->ButtonHighscoresSave->Ghost, 1);
    EXPECT_EQ(menu->GuiPage(0)->KeyboardCurrentItem, menu->ButtonHighscoresCancel);
}

TEST_F(BoardTest, SaveAddsTheEntryAndWritesTheFile) {
    menu->NewHighScore(5500);
    Type("neo b");
    Screenshot("highscores-entry");
    EXPECT_EQ(menu->NameInput->Text, "NEO B");
    // The Save hook is called directly rather than through a click.
    menu->ButtonHighscoresSave->OnMouseHit1();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[5], "06.|NEO B|000005500");
    EXPECT_TRUE(OnPage(menu->ButtonHighscoresExit, 0));
    EXPECT_EQ(menu->WindowTitle->Text, "HIGH SCORES");

    // The table is rebuilt from the file. Its count of 11 shows the file keeps all ten old entries
    // besides the new one, even though the board shows only ten.
    ResetHighScores("", 0);
    ASSERT_EQ(LoadHighScores(DataFolder + "/highscores", ResourcePassword), 1);
    ASSERT_EQ(HighScores.Count(), 11);
    EXPECT_EQ(HighScores.First()->Score, 10000);
    int place = 0;
    for (const auto& entry : HighScores) {
        if (++place == 6) {
            EXPECT_EQ(entry->Name, "NEO B");
        }
    }
}

TEST_F(BoardTest, ASaveThatFailsKeepsTheOldFileAndTheScoreAndSaysSo) {
    // This first save gives the file earlier content to compare against after the failed save.
    ASSERT_EQ(SaveHighScores(DataFolder + "/highscores", ResourcePassword), 0);
    const std::string before = testsupport::ReadRaw(DataFolder + "/highscores");
    menu->NewHighScore(5500);
    Type("zed");
    {
        // The full disk lasts only for this block, so the file can be read back afterwards.
        testsupport::FullDisk full;
        menu->ButtonHighscoresSave->OnMouseHit1();
    }
    EXPECT_EQ(testsupport::ReadRaw(DataFolder + "/highscores"), before);
    EXPECT_EQ(menu->WindowTitle->Text, kHighScoresNotSavedTitle);
    EXPECT_EQ(Row(5), "06.|ZED|000005500") << "the score stays in the table";
    Screenshot("highscores-not-saved");
}

TEST_F(BoardTest, CancelDropsTheScore) {
    menu->NewHighScore(5500);
    Type("zed");
    // Escape cancels the entry. Setup never saved, so no file may exist afterwards.
    Press(kKeyEscape);
    EXPECT_EQ(menu->GuiPagePointer, 1);
    EXPECT_EQ(HighScores.Count(), 10);
    EXPECT_FALSE(std::filesystem::exists(DataFolder + "/highscores"));
}

// Every row reads place, name, score from left to right with room between them, whatever the name:
// the longest name the board takes, in wide letters, typed or from the table, ends before the score.
TEST_F(BoardTest, PlacesNamesAndScoresNeverOverlap) {
    HighScores.First()->Name = std::string(16, 'W');
    // The second entry is found by skipping First in list order.
    auto second = HighScores.First();
    for (const auto& entry : HighScores)
        if (entry && entry != HighScores.First()) {
            second = entry;
            break;
        }
    second->Name = std::string(16, 'M');
    ASSERT_EQ(menu->NewHighScore(5500), 1);
    // Twenty typed characters are kept as 16, upper-cased.
    Type(std::string(20, 'w'));
    ASSERT_EQ(menu->NameInput->Text, std::string(16, 'W'));

    std::vector<std::shared_ptr<mTGui>> items;
    for (const auto& item : *menu->HighscoresBox->Guilist[0]) items.push_back(item);
    // Ten rows of label, name and score make 30 items.
    ASSERT_EQ(items.size(), 30u);
    auto textOf = [](const std::shared_ptr<mTGui>& item) {
        if (auto t = std::dynamic_pointer_cast<mTGuiText>(item)) return t->Text;
        if (auto input = std::dynamic_pointer_cast<mTGuiInput>(item)) return input->Text;
        return std::string();
    };
    auto right = [&](const std::shared_ptr<mTGui>& item) {
        // An item's right edge is its x plus the width of its text in MenuTextFont.
        return item->x + float(TextWidthIn(MenuTextFont, textOf(item)));
    };
    for (std::size_t row = 0; row < 10; ++row) {
        const auto& label = items[3 * row];
        const auto& name = items[3 * row + 1];
        const auto& score = items[3 * row + 2];
        SCOPED_TRACE(textOf(label) + " " + textOf(name));
        EXPECT_LT(right(label), name->x);
        EXPECT_LT(right(name), score->x);
        EXPECT_LE(right(score), float(menu->HighscoresBox->Width));
        EXPECT_FLOAT_EQ(name->x, items[1]->x) << "the names stand in one column";
        EXPECT_FLOAT_EQ(score->x, items[2]->x) << "the scores stand in one column";
    }
}

TEST_F(BoardTest, ShowModePicture) {
    menu->ScoreBoard(0);
    const auto shot = Screenshot("highscores");
    auto& box = *menu->HighscoresBox;
    auto lit = [&](int left, int right) {
        int count = 0;
        for (int y = int(box.y); y < int(box.y) + box.Height; ++y)
            for (int x = int(box.x) + left; x < int(box.x) + right; ++x)
                count += (shot.Read(x, y) & 0xff) > 100 ? 1 : 0;
        return count;
    };
    EXPECT_GT(lit(0, 200), 200) << "the place labels are drawn";
    // Between the widest label and the name column the rows are dark: nothing is drawn over another.
    std::vector<std::shared_ptr<mTGui>> items;
    for (const auto& item : *box.Guilist[0]) items.push_back(item);
    ASSERT_EQ(items.size(), 30u);
    int labelsEnd = 0;
    for (std::size_t row = 0; row < 10; ++row) {
        const auto label = std::dynamic_pointer_cast<mTGuiText>(items[3 * row]);
        ASSERT_TRUE(label);
        labelsEnd = std::max(labelsEnd, int(label->x) + label->GetWidth());
    }
    const int namesStart = int(items[1]->x);
    // The gap needs more than two pixels, so the dark strip probed between the labels and the
    // names is not empty.
    ASSERT_LT(labelsEnd + 2, namesStart);
    EXPECT_EQ(lit(labelsEnd + 1, namesStart - 1), 0) << "a label runs into a name";
    EXPECT_GT(lit(namesStart, namesStart + 40), 50) << "the names are drawn";
}

// ---- Credits -----------------------------------------------------------------------------------

TEST_F(BoardTest, TheCreditRollEndsOnItsLastUpdateAndReopensAtTheTop) {
    menu->ButtonAbout->OnMouseHit1();
    ASSERT_EQ(menu->GuiPagePointer, 0);
    // The camera gains 0.5 per update: 1560 updates reach 780.
    for (int i = 0; i < 1560; ++i) CurrentEngine->Update();
    EXPECT_FLOAT_EQ(menu->CreditBox->CameraY, 780);
    EXPECT_EQ(menu->GuiPagePointer, 0);
    // One more update passes 780 and ends the roll. The menu returns to page 1, and the camera
    // goes back to 0.
    CurrentEngine->Update();  // camera 780.5
    EXPECT_EQ(menu->CreditStops, 1);
    EXPECT_EQ(menu->GuiPagePointer, 1);
    EXPECT_EQ(menu->CreditBox->CameraY, 0);
    EXPECT_EQ(menu->ButtonStartGame->Index, 0) << "the main menu types itself again";

    menu->ButtonAbout->OnMouseHit1();
    // After 100 updates the camera is near 50, yet leaving and reopening starts again at 0. Abouts
    // counts all three openings.
    for (int i = 0; i < 100; ++i) CurrentEngine->Update();
    menu->ButtonAboutExit->OnMouseHit1();
    menu->ButtonAbout->OnMouseHit1();
    EXPECT_EQ(menu->CreditBox->CameraY, 0) << "reopened at the first line";
    EXPECT_EQ(menu->Abouts, 3);
}

// Neither box moves its camera over 100 updates, unlike the credit box.
TEST_F(BoardTest, TheHighScoreAndHelpBoxesNeverScroll) {
    menu->ScoreBoard(0);
    menu->ButtonHelp->OnMouseHit1();
    for (int i = 0; i < 100; ++i) CurrentEngine->Update();
    EXPECT_EQ(menu->HelpBox->CameraY, 0);
    menu->ScoreBoard(0);
    for (int i = 0; i < 100; ++i) CurrentEngine->Update();
    EXPECT_EQ(menu->HighscoresBox->CameraY, 0);
    EXPECT_EQ(menu->GuiPagePointer, 0);
}

}  // namespace
}  // namespace menutest
