// The director through the whole game: from the title's START GAME down into play, the end of a
// level with its saved progress, Esc back to the title, a lost life, game over with the high-score
// offer, the last level and the next round, the dashboard's pod count, and the attract sequences
// that only a 60 Hz screen plays. Every wait has a budget of updates.
#include "framework/files/container.h"
#include "framework/files/fileutils.h"
#include "framework/files/scenefiles.h"
#include "framework/media/decode_ahead.h"
#include "framework/media/image_loaders.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "framework/system/environment.h"
#include "interface/menu/highscore_board.h"
#include "platform/dialogs.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using gametest::GameHarness;
using gametest::GameOptions;
using enum TDirectorMode;

bool TitleLayersShown() { return SceneLayer(0)->Enabled && SceneLayer(2)->Enabled; }
bool GameLayersShown() {
    for (int n : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
        if (!SceneLayer(n)->Enabled) return false;
    return true;
}

// One game booted for the whole suite (a start-up loads every resource); each test begins at the
// title, as after leaving a game.
class Director : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        booted = new GameHarness();
        booted->Boot();
    }
    static void TearDownTestSuite() {
        delete booted;
        booted = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(booted);
        game.BackToTitle();
    }

    // Play of a level that is over at once; the mode the end of the level leads to.
    TDirectorMode ClearLevel(int level) {
        game.Playfield().Mode = kPlay;
        game.Profile().Level = level;
        game.Ship().Enabled = 1;
        game.ClearLevel();
        game.Step();
        return game.Mode();
    }

    // The stored level once the write under way (if any) is over.
    int SavedProgress() {
        if (game.Playfield().ProgressSave.valid()) game.Playfield().ProgressSave.wait();
        return LoadLevelProgress(ResourcePassword);
    }

    static inline GameHarness* booted = nullptr;
    GameHarness& game = *booted;
};

TEST_F(Director, StartGameGoesDownToTheTransporterAndIntoPlay) {
    EXPECT_EQ(game.Mode(), kTitle);
    EXPECT_TRUE(TitleLayersShown());
    game.ClickStartGame();
    EXPECT_EQ(game.Mode(), kDescentStart) << "START GAME begins the descent";
    EXPECT_TRUE(platform::ChannelPlaying(DescentChannel) || !DescentSound) << "the descent music plays";

    // Through the descent's stages in their order, each within its budget.
    for (TDirectorMode mode : {kDescent, kDescentToTransporter, kBraking, kPlay}) {
        EXPECT_GE(game.StepUntil([&] { return game.Mode() == mode; }, 1500), 0) << "mode " << mode;
    }
    EXPECT_EQ(game.Level(), StartLevel);
    EXPECT_FALSE(TitleLayersShown());
    EXPECT_TRUE(GameLayersShown());
    EXPECT_NE(game.Ship().Enabled, 0) << "the ship warps in";
    EXPECT_EQ(game.Playfield().OverlayEnabled, 1) << "the dashboard shows";
    // The braking brings the transporter exactly to its place under the ship.
    EXPECT_NEAR(Transporter->y, game.TransporterHomeY(), 0.5f);
    EXPECT_EQ(GameEngine->PermitAppPause, 1);
}

TEST_F(Director, ProgressIsSavedAfterEveryFifthLevelUpTo45) {
    ASSERT_GE(game.StartGameAndPlay(), 0);
    for (int level : {1, 2, 3, 4}) {
        EXPECT_EQ(ClearLevel(level), kLevelEndPause) << "level " << level << " cleared: the pause before the tally";
        EXPECT_EQ(SavedProgress(), 0) << "nothing saved after level " << level;
    }
    EXPECT_EQ(ClearLevel(5), kLevelEndPause);
    EXPECT_EQ(SavedProgress(), 6);
    EXPECT_EQ(ClearLevel(7), kLevelEndPause);
    EXPECT_EQ(SavedProgress(), 6);
    EXPECT_EQ(ClearLevel(45), kLevelEndPause);
    EXPECT_EQ(SavedProgress(), 46);
    EXPECT_EQ(ClearLevel(50), kCompletionPause) << "the last level leads to the end";
    EXPECT_EQ(SavedProgress(), 46) << "nothing saved after the last level";
    EXPECT_EQ(game.Level(), 0);
    EXPECT_TRUE(platform::headless::RecordedDialogs().empty());
}

TEST_F(Director, AProgressThatCannotBeSavedStaysAndIsToldOnce) {
    ASSERT_GE(game.StartGameAndPlay(), 0);
    // The data folder's place is taken by a file: nothing can be written there.
    const std::string blocked = DataFolder + "-blocked";
    std::ofstream(blocked) << "x";
    DataFolder = blocked;
    platform::headless::ClearDialogs();

    EXPECT_EQ(ClearLevel(5), kLevelEndPause) << "the game goes on";
    EXPECT_EQ(LevelProgress, 6) << "the level reached stays in memory";
    // Said once the write is found to have failed, while the game goes on.
    EXPECT_GE(game.StepUntil([] { return !platform::headless::RecordedDialogs().empty(); }, 600), 0);
    EXPECT_EQ(ClearLevel(10), kLevelEndPause);
    EXPECT_EQ(LevelProgress, 11);
    const auto dialogs = platform::headless::RecordedDialogs();
    ASSERT_EQ(dialogs.size(), 1u) << "told once";
    EXPECT_FALSE(dialogs[0].Question);
}

TEST_F(Director, EscLeavesEveryRunningStageForTheTitleOfferingNoScore) {
    // Esc on the title does nothing, and does not swallow the first Esc of the game.
    game.Press(GameHarness::kKeyEscape);
    game.Step();
    EXPECT_EQ(game.Mode(), kTitle);
    EXPECT_TRUE(game.MenuShows(game.Playfield().ButtonStartGame));
    ASSERT_GE(game.StartGameAndPlay(), 0);
    game.Ship().ScoreBoard = 5000;  // would make the top ten
    game.Press(GameHarness::kKeyEscape);
    EXPECT_EQ(game.Mode(), kTitle);
    EXPECT_EQ(LastScore, 0);
    EXPECT_EQ(game.Ship().ScoreBoard, 0) << "a new game starts from nothing";
    EXPECT_TRUE(game.MenuShows(game.Playfield().ButtonStartGame)) << "the main menu, no high-score board";
    EXPECT_TRUE(TitleLayersShown());
    EXPECT_EQ(GameEngine->PermitAppPause, 0);
    EXPECT_EQ(game.Level(), StartLevel);
    game.Step();  // the title sees the key go up

    // Esc is read in the game's stages; the title, the attract sequences and the game-over banner
    // ignore it (the banner only closes sooner).
    struct Case {
        TDirectorMode Mode;
        bool Leaves;
    };
    const Case cases[] = {{kPlay, true},
                          {kDescentStart, true},
                          {kDescentToTransporter, true},
                          {kLevelCleared, true},
                          {kFlightToTransporter, true},
                          {kLeaveStart, true},
                          {kLifeLostBanner, true},
                          {kTheEndBanner, true},
                          {kTitle, false},
                          {kAttract, false},
                          {kAttractEnd, false},
                          {kGameOver, false},
                          {kGameOverBanner, false},
                          {kGameOverFade, false}};
    for (const Case c : cases) {
        game.Playfield().Mode = c.Mode;
        game.Playfield().ScrollOffsetX = 3;
        GameRound = 4;
        game.Press(GameHarness::kKeyEscape);
        if (c.Leaves) {
            EXPECT_EQ(game.Mode(), kTitle) << "mode " << c.Mode;
            EXPECT_EQ(game.Playfield().ScrollOffsetX, 0) << "mode " << c.Mode;
            EXPECT_EQ(GameRound, 1) << "mode " << c.Mode;
        } else {
            EXPECT_EQ(game.Playfield().ScrollOffsetX, 3) << "mode " << c.Mode;
        }
        GameEngine->ExitGame();
        game.Step();
    }
}

TEST_F(Director, ALostLifeGoesBackIntoTheSameLevel) {
    ASSERT_GE(game.StartGameAndPlay(), 0);
    game.Profile().Level = 7;
    game.Ship().ScoreBoard = 700;
    // The ship's death: a life less, then the director takes over.
    game.Profile().Lives -= 1;
    game.Playfield().Mode = kLifeLost;
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == kLifeLostBanner; }, 200), 0);
    game.Step(100);
    EXPECT_EQ(game.Mode(), kLifeLostBanner) << "the banner waits for fire";
    game.Fire();
    EXPECT_EQ(game.Mode(), kRetryDescentStart);
    EXPECT_TRUE(TitleLayersShown());
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == kPlay; }, 3000), 0);
    EXPECT_EQ(game.Level(), 7);
    EXPECT_EQ(game.Profile().Lives, 2);
    EXPECT_EQ(game.Ship().ScoreBoard, 700) << "the score stays";
    EXPECT_NEAR(Transporter->y, game.TransporterHomeY(), 0.5f);
    EXPECT_TRUE(GameLayersShown());
}

TEST_F(Director, GameOverOffersTheScoreAndReturnsToTheTitle) {
    ASSERT_GE(game.StartGameAndPlay(), 0);
    game.Ship().ScoreBoard = 1234;
    GameRound = 3;
    game.Profile().Lives = 0;
    game.Playfield().Mode = kGameOver;
    game.Step();
    EXPECT_EQ(game.Mode(), kGameOverBanner);
    EXPECT_EQ(LastScore, 1234);
    EXPECT_EQ(GameRound, 1);
    EXPECT_TRUE(platform::ChannelPlaying(GameOverChannel) || !GameOverSound);

    // The banner closes by itself: 1500 updates, then the fades.
    game.Step(1400);
    EXPECT_EQ(game.Mode(), kGameOverBanner);
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == kTitle; }, 400), 0);
    EXPECT_TRUE(game.MenuShows(game.Playfield().ButtonHighscoresSave)) << "the high-score board asks for a name";
    EXPECT_EQ(game.Playfield().ScoreEntry, 1234);
    EXPECT_EQ(LastScore, 0);
    EXPECT_EQ(game.Profile().Lives, 3);
    EXPECT_TRUE(TitleLayersShown());
}

TEST_F(Director, FireClosesTheGameOverBanner) {
    ASSERT_GE(game.StartGameAndPlay(), 0);
    game.Playfield().Mode = kGameOver;
    game.Step(10);
    game.Fire();
    EXPECT_EQ(game.Mode(), kGameOverFade);
    EXPECT_GE(game.StepUntil([&] { return game.Mode() == kTitle; }, 200), 0);
    EXPECT_TRUE(game.MenuShows(game.Playfield().ButtonStartGame)) << "a score of 0 offers nothing";
}

TEST_F(Director, TheLastLevelEndsTheRoundAndFliesIntoLevelOneOfTheNext) {
    ASSERT_GE(game.StartGameAndPlay(), 0);
    EXPECT_EQ(ClearLevel(50), kCompletionPause);
    EXPECT_EQ(GameRound, 2);
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == kTheEndBanner; }, 100), 0);
    EXPECT_EQ(game.Ship().ControlsEnabled, 0);
    game.Step(50);
    EXPECT_EQ(game.Mode(), kTheEndBanner) << "the end waits for fire";
    game.Fire();
    EXPECT_EQ(game.Mode(), kTallyShown);
    // The flight: take-off, rising, cruising until the next level is loaded, the dive, play.
    for (TDirectorMode mode :
         {kLiftOff, kRise, kLevelOff, kFlightToTransporter, kApproach, kDive, kLanding, kSlowdown, kPlay})
        ASSERT_GE(game.StepUntil([&] { return game.Mode() == mode; }, 1500), 0) << "mode " << mode;
    EXPECT_EQ(game.Level(), 1);
    EXPECT_EQ(GameRound, 2);
    EXPECT_EQ(game.Ship().ControlsEnabled, 1);
    EXPECT_EQ(game.Ship().TakeOverEnabled, 0);
    EXPECT_FALSE(TitleLayersShown());
}

// The levels are 0 to 50. A start level beyond them (the LEVEL START entry steps up to whatever a
// progress file says) starts at the nearer end, and a level beyond the last that is being played
// all the same ends the game: no run of empty levels that never ends.
TEST_F(Director, AStartLevelBeyondTheLevelsStartsAtTheNearerEndAndTheGameStillEnds) {
    struct Case {
        int Start, Played;
    };
    for (const Case c : {Case{77, 50}, Case{51, 50}, Case{-4, 0}, Case{0, 0}, Case{50, 50}}) {
        SCOPED_TRACE(c.Start);
        game.BackToTitle();
        StartLevel = c.Start;
        game.ClickStartGame();
        EXPECT_EQ(game.Mode(), kDescentStart);
        EXPECT_EQ(game.Level(), c.Played);
        EXPECT_EQ(StartLevel, c.Played) << "the menu shows the level that is played";
    }
    game.BackToTitle();
    ASSERT_GE(game.StartGameAndPlay(), 0);
    EXPECT_EQ(ClearLevel(51), kCompletionPause) << "a level beyond the last ends the game";
    EXPECT_EQ(game.Level(), 0);
}

TEST_F(Director, TheFlightLoadsTheNextLevelWhenTheTransporterPassesUnderTheShip) {
    ASSERT_GE(game.StartGameAndPlay(), 0);
    game.Profile().Level = 3;
    EXPECT_EQ(ClearLevel(3), kLevelEndPause);
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == kFlightToTransporter; }, 1000), 0);
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == kApproach; }, 1000), 0);
    EXPECT_EQ(game.Level(), 4);
    EXPECT_NEAR(Transporter->x, 3000, 1.0f) << "loaded as it passed under the ship";
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == kDive; }, 1000), 0);
    EXPECT_NEAR(Transporter->x, 3000 + (game.Ship().Nose < 0 ? -1 : 1) * 2081, 1.0f)
        << "the world flew past in the ship's facing";
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == kPlay; }, 1000), 0);
    EXPECT_EQ(game.Level(), 4);
}

TEST_F(Director, TheWaitsOnTheTransporterEndWhenItsPlaceCannotBeMetExactly) {
    const auto transporter = Transporter;
    struct Case {
        const char* What;
        std::function<void()> Spoil;
    };
    const Case cases[] = {
        {"a parallax whose steps jump over the place", [] { SceneLayer(kActorsLayer)->Mulu = 1.5f; }},
        {"a transporter that does not scroll", [&] { transporter->ScrollingEnabled = 0; }},
        {"no transporter", [] { Transporter.reset(); }},
    };
    for (const Case& c : cases) {
        game.BackToTitle();
        c.Spoil();
        EXPECT_GE(game.StartGameAndPlay(), 0) << c.What << ": the descent ends";
        EXPECT_EQ(ClearLevel(2), kLevelEndPause) << c.What;
        EXPECT_GE(game.StepUntil([&] { return game.Mode() == kPlay; }, 3000), 0) << c.What << ": the flight ends";
        EXPECT_EQ(game.Level(), 3) << c.What;
        SceneLayer(kActorsLayer)->Mulu = 1.0f;
        transporter->ScrollingEnabled = 1;
        Transporter = transporter;
    }
}

TEST_F(Director, TheDisplayedPodCountStepsByOneEvery26Updates) {
    ASSERT_GE(game.StartGameAndPlay(), 0);
    game.Playfield().DBPodsOut = 0;
    game.Playfield().DBPodsTimer = 0;
    PodsOut = 3;
    std::vector<int> changes;
    int shown = 0;
    for (int update = 1; update <= 120; ++update) {
        game.Step();
        PodsOut = 3;
        const int now = game.Playfield().DBPodsOut;
        ASSERT_LE(std::abs(now - shown), 1) << "never jumps";
        if (now != shown) changes.push_back(update);
        shown = now;
    }
    EXPECT_EQ(changes, (std::vector<int>{1, 27, 53}));
    EXPECT_EQ(shown, 3);
    PodsOut = 1;
    game.Step(26 * 2);
    EXPECT_EQ(game.Playfield().DBPodsOut, 1);
}

TEST_F(Director, TheTitlePlaysAttractSequencesAndStartGameLeavesThem) {
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == kAttract; }, 3000), 0) << "an attract sequence starts";
    EXPECT_EQ(VideoPlayer->Enabled, 1);
    EXPECT_FALSE(TitleLayersShown());
    game.Step(5);
    game.Playfield().OnGameStart();
    EXPECT_EQ(game.Mode(), kAttractToGame);
    EXPECT_EQ(VideoPlayer->Enabled, 0);
    ASSERT_GE(game.StepUntil([&] { return game.Mode() == kPlay; }, 3000), 0);
    EXPECT_EQ(game.Level(), StartLevel);
}

TEST(DirectorScreens, ARefreshRateOtherThan60KeepsTheTitleWithoutAttractSequences) {
    GameOptions options;
    options.DesktopHertz = 75;
    options.RefreshRate = 75;
    options.Screen.Windowed = false;
    options.Screen.Width = 1024;
    options.Screen.Height = 768;
    GameHarness game(options);
    game.Boot();
    const int budget = 2500;
    EXPECT_EQ(game.StepUntil([&] { return game.Mode() != kTitle; }, budget), -1);
    EXPECT_EQ(VideoPlayer->Enabled, 0);
    EXPECT_TRUE(TitleLayersShown());
}

// What a level loads while it runs is made ahead when it begins: its bosses' and big saucers'
// pictures (a load then shares the made images instead of reading the files) and the next level's
// scenery, which the next level then shows.
TEST_F(Director, WhatALevelWillLoadIsMadeAheadWhenItBegins) {
    struct Case {
        int Level;
        std::vector<std::string> Pictures;  // frame sequences, besides the next level's scenery
    };
    const Case cases[] = {
        {2, {}},
        {10, {"gfx/mbss1body.png", "gfx/bossgun.png"}},
        {25, {"gfx/bbss1body.png", "gfx/bossgun.png"}},
        {30, {"gfx/mb2body.png", "gfx/mb2topgun.png", "gfx/mb2bottomgun.png"}},
        {50,
         {"gfx/endbosstopdish.png", "gfx/endbossbottomdish.png", "gfx/endbosstopgun.png", "gfx/endbossbottomgun.png",
          "gfx/endbosstopbhg.png", "gfx/endbossbottombhg.png", "gfx/endbosshp.png"}},
    };
    int followed = 0;  // levels whose next one showed pictures made ahead
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.Level);
        game.BackToTitle();
        StartLevel = c.Level;
        ASSERT_GE(game.StartGameAndPlay(4000), 0);
        std::vector<std::string> sequences, scenery;
        for (const SpriteImageFile& file : SpriteImagesAheadList())
            (file.What == SpriteImageFile::Kind::Sequence ? sequences : scenery).push_back(file.Path);
        std::vector<std::string> expected = c.Pictures;
        std::sort(sequences.begin(), sequences.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sequences, expected);
        for (const std::string& path : sequences) {
            const SpriteImageFile file{SpriteImageFile::Kind::Sequence, path, 1, 3, 1};
            EXPECT_EQ(LoadSpriteImageFile(file)->ImagePointer, LoadSpriteImageFile(file)->ImagePointer) << path;
        }
        // The scenery: the next level's pictures the game has not loaded yet (the end boss's glows
        // besides on the last level).
        std::map<std::string, platform::ImagePtr> made;
        for (const std::string& path : scenery) {
            if (path.rfind("gfx/scene/", 0) != 0) continue;
            made[path.substr(10)] = LoadSpriteImageFile({SpriteImageFile::Kind::Single, path, 0, 3, 1})->ImagePointer;
            EXPECT_FALSE(FindSpriteImage(path.substr(10))) << path;
        }
        if (c.Level == 50) {
            EXPECT_EQ(scenery.size() - made.size(), 3u) << "the end boss's three glows";
            continue;  // the next round's first level comes only after the round's end
        }
        EXPECT_EQ(made.size(), scenery.size());
        if (made.empty()) continue;  // the next level shows nothing the game has not loaded
        game.ClearLevel();
        ASSERT_GE(game.StepUntil([&] { return game.Level() == c.Level + 1 && game.Mode() == kPlay; }, 4000), 0);
        int shown = 0;
        for (int n = 0; n < int(SceneLayers.size()); ++n)
            for (const auto& sprite : SceneLayer(n)->Spritelist)
                if (sprite && sprite->SpriteImage && made.count(sprite->Name)) {
                    EXPECT_EQ(sprite->SpriteImage->ImagePointer, made[sprite->Name]) << sprite->Name;
                    ++shown;
                }
        EXPECT_GT(shown, 0);
        ++followed;
    }
    EXPECT_GT(followed, 0);
}

}  // namespace
