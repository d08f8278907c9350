// The one test of the bot runs, for a table of levels: each tests/game/bot_*_test.cpp program
// instantiates it with its levels.
//
//   INSTANTIATE_TEST_SUITE_P(First, BotLevel, ::testing::Values(BotCase{1, 12000}), BotCaseName);
//
// The game is booted once per program; each level starts from the title with START GAME at that
// level, and the scripted pilot flies it to the start of the next level within the budget of
// updates; when the pilot loses every life there, the level is flown again with the ship kept
// alive (and says so), so that the level's own end is still checked. A laser wall must fall to the
// pilot's shots, not to the ship rammed into an emitter. Every kind is built: a level whose record
// needs a kind without a registered maker fails at once, naming the kinds.
#pragma once
#include "framework/settings.h"
#include "platform/clock.h"
#include "tests/support/bot_run.h"
#include "tests/support/game_harness.h"
#include "tests/support/pilot.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <ostream>
#include <string>

struct BotCase {
    int Level = 1;
    int Budget = 20000;      // updates from the level's play to the next level's play
    bool KeepAlive = false;  // the ship kept in the game from the test's side
};

inline std::ostream& operator<<(std::ostream& out, const BotCase& c) {
    return out << "level " << c.Level << (c.KeepAlive ? " (ship kept alive)" : "");
}

inline std::string BotCaseName(const ::testing::TestParamInfo<BotCase>& info) {
    return "Level" + std::to_string(info.param.Level);
}

class BotLevel : public ::testing::TestWithParam<BotCase> {
protected:
    static void SetUpTestSuite() {
        booted = new gametest::GameHarness();
        booted->Boot();
    }
    static void TearDownTestSuite() {
        delete booted;
        booted = nullptr;
    }

    static inline gametest::GameHarness* booted = nullptr;
};

TEST_P(BotLevel, FliesFromItsStartToTheNextLevel) {
    ASSERT_TRUE(booted);
    gametest::GameHarness& game = *booted;
    const BotCase c = GetParam();
    const auto missing = gametest::MissingKinds(c.Level);
    ASSERT_TRUE(missing.empty()) << "level " << c.Level << " needs kinds the start-up registered no maker for: "
                                 << gametest::JoinNames(missing);

    platform::ResetRandomForTests();
    FxLevel = 2;
    ASSERT_TRUE(gametest::StartAtLevel(game, c.Level)) << "play did not begin at level " << c.Level;
    gametest::Pilot pilot(game, {c.KeepAlive});
    gametest::LevelRun run = gametest::PlayLevel(game, pilot, c.Budget);
    if (run.GameOver && !c.KeepAlive) {
        // The pilot is no match for the level: flown again with the ship kept alive, so that the
        // level itself is still checked to its end.
        std::cout << "[ bot      ] fair: " << run.Describe() << "\n[ bot      ] level " << c.Level
                  << " flown again with the ship kept alive\n";
        platform::ResetRandomForTests();
        ASSERT_TRUE(gametest::StartAtLevel(game, c.Level)) << "play did not begin at level " << c.Level;
        pilot.SetKeepAlive(true);
        run = gametest::PlayLevel(game, pilot, c.Budget);
        ::testing::Test::RecordProperty("kept_alive", 1);
    }
    const std::string story = run.Describe() + "\n  now: " + gametest::WorldState(game);

    EXPECT_TRUE(run.Faults.empty()) << story;
    ASSERT_TRUE(run.Cleared) << story;
    EXPECT_EQ(run.LeftAtEnd, 0) << story;
    EXPECT_EQ(run.CountdownAtEnd, 0) << story;
    EXPECT_FALSE(run.GameOver) << story;
    EXPECT_TRUE(run.NextStarted) << story;
    EXPECT_GE(run.Score, 0) << story;
    // A laser wall falls to the guns, never to the ship (or its shield) flying into an emitter.
    EXPECT_EQ(run.WallsRammed, 0) << story;
    ::testing::Test::RecordProperty("updates", run.Updates);
    std::cout << "[ bot      ] " << run.Describe() << "\n";
}
