// The whole game played by the scripted pilot, headless, through the game harness: from level 0
// (the start level the command line names) through the completion of level 50 and into level 1 of
// the next round. For every level it prints the updates taken, the score, the lives, the counted
// actors left at the level's end (must be 0), the peak numbers of sprites and particles and the
// slowest engine update measured by the wall clock (the game's own clock is scripted). A level
// whose record needs what is not built yet is reported and skipped: the next one is started from
// the title with START GAME.
//
// The soak mode alternates the title's attract sequence and a bot game for a number of minutes and
// prints the process's resident memory once a minute.
//
// Built with the tests, not run by CTest. tools/playthrough/run.sh builds and runs it:
//   tools/playthrough/run.sh                  # the playthrough
//   tools/playthrough/run.sh --soak 30        # 30 minutes of soak
// Settings through the environment: PLAYTHROUGH_FAIR=1 flies without keeping the ship alive;
// PLAYTHROUGH_FIRST / PLAYTHROUGH_LAST bound the levels; PLAYTHROUGH_BUDGET is the updates per
// level; PLAYTHROUGH_EACH=1 starts every level as a new game from the title (three lives, the
// first weapons), as the bot tests do; PLAYTHROUGH_SOAK_MINUTES turns the soak on.
#include "framework/engine.h"
#include "framework/settings.h"
#include "platform/clock.h"
#include "tests/support/bot_run.h"
#include "tests/support/game_harness.h"
#include "tests/support/pilot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// Resident memory of this process in MiB.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void PrintHeader() {
    std::printf("%-6s %-9s %8s %8s %9s %6s %5s %6s %5s %8s %10s %10s  %s\n", "level", "result", "clear@", "updates",
                "score", "lives", "lost", "saved", "left", "podslost", "peakspr", "slowestms", "notes");
}

void PrintRun(const gametest::LevelRun& run, gametest::GameHarness& game) {
    const char* result = run.NextStarted ? "ok" : run.GameOver ? "gameover" : run.Cleared ? "no-next" : "unfinished";
    std::string notes;
    for (const auto& fault : run.Faults) notes += fault + "; ";
    std::printf("%-6d %-9s %8d %8d %9d %6d %5d %6d %5d %8d %5d/%-5d %10.2f  %s\n", run.Level, result,
                run.UpdatesToClear, run.Updates, run.Score, game.Profile().Lives, run.LivesLost, run.PodsSaved,
                run.LeftAtEnd, run.PodsLost, run.PeakSprites, run.PeakParticles, run.SlowestUpdateMs, notes.c_str());
    for (const auto& death : run.Deaths) std::printf("       life lost %s\n", death.c_str());
    if (!run.NextStarted) std::printf("       now: %s\n", gametest::WorldState(game).c_str());
    std::fflush(stdout);
}

TEST(Playthrough, FromLevelZeroThroughTheEndIntoTheNextRound) {
    if (EnvInt("PLAYTHROUGH_SOAK_MINUTES", 0) > 0) GTEST_SKIP() << "soak mode";
    const int first = EnvInt("PLAYTHROUGH_FIRST", 0), last = EnvInt("PLAYTHROUGH_LAST", LastLevel);
    const int budget = EnvInt("PLAYTHROUGH_BUDGET", 60000);
    const bool keepAlive = EnvInt("PLAYTHROUGH_FAIR", 0) == 0;
    const bool each = EnvInt("PLAYTHROUGH_EACH", 0) != 0;

    gametest::GameOptions options;
    options.Args = {"1", "1", std::to_string(first)};  // music, effects, start level
    gametest::GameHarness game(options);
    game.Boot();
    FxLevel = 2;
    gametest::Pilot pilot(game, {keepAlive});
    std::printf("playthrough of levels %d to %d, ship %s, budget %d updates a level%s\n", first, last,
                keepAlive ? "kept alive" : "flown fair", budget, each ? ", each level a new game" : "");
    PrintHeader();

    const auto started = std::chrono::steady_clock::now();
    bool inPlay = false;
    int played = 0, skipped = 0, failed = 0;
    // After the last level the game goes on with level 1 of the next round: that one is flown too.
    for (int level = first; level <= last + 1; ++level) {
        const int shown = level > LastLevel ? 1 : level;
        if (level <= last) {
            const auto missing = gametest::MissingKinds(shown);
            if (!missing.empty()) {
                std::printf("%-6d %-9s needs what is not built yet: %s\n", shown, "skipped",
                            gametest::JoinNames(missing).c_str());
                ++skipped;
                inPlay = false;
                continue;
            }
        }
        if (!inPlay || game.Level() != shown || game.Mode() != 0 || (each && level <= last)) {
            if (level > last) {  // the next round is reached only from a played last level
                std::printf("%-6s %-9s level %d was not finished\n", "next", "unreached", last);
                break;
            }
            if (each) platform::ResetRandomForTests();
            if (!gametest::StartAtLevel(game, shown)) {
                std::printf("%-6d %-9s play did not begin: %s\n", shown, "nostart", gametest::WorldState(game).c_str());
                ++failed;
                inPlay = false;
                continue;
            }
        }
        if (level > last) {
            // The first level of the next round: its play has begun; report it and stop.
            std::printf("%-6s %-9s round %d, level %d in play, score %d, lives %d\n", "next", "reached", GameRound,
                        game.Level(), game.Ship().ScoreBoard, game.Profile().Lives);
            break;
        }
        const gametest::LevelRun run = gametest::PlayLevel(game, pilot, budget);
        PrintRun(run, game);
        ++played;
        if (!run.NextStarted || run.LeftAtEnd != 0 || !run.Faults.empty()) ++failed;
        inPlay = run.NextStarted;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("played %d, skipped %d, failed %d, %.0f s\n", played, skipped, failed, seconds);
    EXPECT_EQ(failed, 0);
}

// The title with its attract sequence, then a bot game of a few levels left with Esc, over and
// over; the resident memory once a minute.
TEST(Playthrough, Soak) {
    const int minutes = EnvInt("PLAYTHROUGH_SOAK_MINUTES", 0);
    if (minutes <= 0) GTEST_SKIP() << "set PLAYTHROUGH_SOAK_MINUTES";
    gametest::GameHarness game;
    game.Boot();
    FxLevel = 2;
    gametest::Pilot pilot(game, {true});
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    auto nextSample = started;
    int minute = 0, games = 0, attracts = 0, levelsCleared = 0;
    double firstMiB = 0;
    auto sample = [&] {
        if (Clock::now() < nextSample) return;
        const double mib = ResidentMiB();
        if (minute == 0) firstMiB = mib;
        std::printf("minute %3d: resident %.1f MiB (%+.1f), games %d, attract sequences %d, levels cleared %d\n", minute,
                    mib, mib - firstMiB, games, attracts, levelsCleared);
        std::fflush(stdout);
        ++minute;
        nextSample = started + std::chrono::minutes(minute);
    };
    auto over = [&] { return Clock::now() >= started + std::chrono::minutes(minutes); };

    std::vector<int> levels;
    for (int level = 1; level <= LastLevel; ++level)
        if (gametest::MissingKinds(level).empty()) levels.push_back(level);
    ASSERT_FALSE(levels.empty());
    std::size_t nextLevel = 0;
    sample();
    while (!over()) {
        // The title until an attract sequence has played and the title is back.
        game.BackToTitle();
        bool attractSeen = false;
        for (int i = 0; i < 20000 && !over(); ++i) {
            game.Step();
            if (game.Mode() == 301) attractSeen = true;
            if (attractSeen && game.Mode() == 1) break;
            if (i % 600 == 0) sample();
        }
        if (attractSeen) ++attracts;
        if (over()) break;
        // A game: two levels in a row from a level that can be finished, then Esc.
        const int level = levels[nextLevel++ % levels.size()];
        if (!gametest::StartAtLevel(game, level)) continue;
        ++games;
        for (int n = 0; n < 2 && !over(); ++n) {
            const gametest::LevelRun run = gametest::PlayLevel(game, pilot, 40000);
            sample();
            if (!run.NextStarted) break;
            ++levelsCleared;
            if (gametest::MissingKinds(game.Level()).size()) break;
        }
        game.Press(gametest::GameHarness::KeyEscape);
        sample();
    }
    nextSample = Clock::now();
    sample();
}

}  // namespace
