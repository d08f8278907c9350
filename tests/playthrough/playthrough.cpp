// The whole game played by the scripted pilot, headless, through the game harness: from level 0
// (the start level the command line names) through the completion of level 50 and into level 1 of
// the next round. For every level it prints the updates taken, the score, the lives, the counted
// actors left at the level's end (must be 0), the peak numbers of sprites and particles and the
// slowest engine update measured by the wall clock (the game's own clock is scripted). A level
// whose record needs what is not built yet is reported and skipped: the next one is started from
// the title with START GAME.
//
// The soak mode alternates the title's attract sequence and a bot game for a number of minutes and
// prints the process's resident memory, the heap in use and what the game holds once a minute.
//
// Built with the tests, not run by CTest. tools/playthrough/run.sh builds and runs it:
//   tools/playthrough/run.sh                  # the playthrough
//   tools/playthrough/run.sh --soak 30        # 30 minutes of soak (--draw N: a frame every N updates)
// Settings through the environment: PLAYTHROUGH_FAIR=1 flies without keeping the ship alive;
// PLAYTHROUGH_FIRST / PLAYTHROUGH_LAST bound the levels; PLAYTHROUGH_BUDGET is the updates per
// level; PLAYTHROUGH_EACH=1 starts every level as a new game from the title (three lives, the
// first weapons), as the bot tests do, the random numbers started from PLAYTHROUGH_SEED (the
// tests' seed by default); PLAYTHROUGH_SOAK_MINUTES turns the soak on, PLAYTHROUGH_SOAK_DRAW sets
// its drawing.
#include "framework/media/resourcemanager.h"
#include "framework/media/sound.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/engine.h"
#include "framework/settings.h"
#include "game/play/pods.h"
#include "game/world/stargates.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/headless.h"
#include "tests/support/bot_run.h"
#include "tests/support/game_harness.h"
#include "tests/support/pilot.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
    const int first = EnvInt("PLAYTHROUGH_FIRST", 0), last = EnvInt("PLAYTHROUGH_LAST", kLastLevel);
    const int budget = EnvInt("PLAYTHROUGH_BUDGET", 60000);
    const bool keepAlive = EnvInt("PLAYTHROUGH_FAIR", 0) == 0;
    const bool each = EnvInt("PLAYTHROUGH_EACH", 0) != 0;
    const auto seed = std::uint32_t(EnvInt("PLAYTHROUGH_SEED", 4660));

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
    int played = 0, skipped = 0, failed = 0, won = 0, livesLost = 0;
    std::string wonLevels;
    // After the last level the game goes on with level 1 of the next round: that one is flown too.
    for (int level = first; level <= last + 1; ++level) {
        const int shown = level > kLastLevel ? 1 : level;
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
        if (!inPlay || game.Level() != shown || game.Mode() != TDirectorMode::kPlay || (each && level <= last)) {
            if (level > last) {  // the next round is reached only from a played last level
                std::printf("%-6s %-9s level %d was not finished\n", "next", "unreached", last);
                break;
            }
            if (each) platform::ResetRandomForTests(seed);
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
        livesLost += run.LivesLost;
        if (run.NextStarted && !run.GameOver) {
            ++won;
            wonLevels += (wonLevels.empty() ? "" : " ") + std::to_string(level);
        }
        if (!run.NextStarted || run.LeftAtEnd != 0 || !run.Faults.empty()) ++failed;
        inPlay = run.NextStarted;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("played %d, skipped %d, failed %d, %.0f s\n", played, skipped, failed, seconds);
    if (!keepAlive) std::printf("won %d of %d levels, %d lives lost: %s\n", won, played, livesLost, wonLevels.c_str());
    EXPECT_EQ(failed, 0);
}

// ---- Soak ---------------------------------------------------------------------------------------
// The title until its attract sequence has played, then a bot game of two levels left with Esc,
// over and over for PLAYTHROUGH_SOAK_MINUTES. It runs as the run loop does: the game's clock moves
// one update's time per update (sounds queued for later come due), EngineUpdate with its channel
// clean-up, sounds end on their own (the headless back-end mixes them on the game's clock as the
// sound device would), and a frame is drawn every PLAYTHROUGH_SOAK_DRAW updates (default 60, one
// for each second of play: the headless drawing is slow, so drawing every update would play few
// games; 0 draws nothing). Once a minute it prints the resident memory, the heap in use and what
// the game held at the last return to the title, the heap in use then included; at the end how
// the medians of the resident memory and of the heap in use at the title moved from the first
// half of the run to the second.

// Bytes the allocator has handed out and not had back (0 where the C library does not say).
double HeapInUseMiB() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = ::mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}

// What the game holds; taken at the title, where a finished game has left nothing of its own.
struct Holdings {
    int Sprites = 0, Particles = 0, Channels = 0, Queued = 0, Images = 0, Resources = 0, Layers = 0, Pods = 0,
        Alive = 0;
    double HeapMiB = 0;

    static Holdings Now() {
        Holdings h;
        h.Sprites = gametest::SpritesInScene();
        if (CurrentEngine) {
            h.Particles = CurrentEngine->ParticleCounter;
            h.Images = CurrentEngine->SpriteImagelist.Count();
            h.Layers = CurrentEngine->Layerlist.Count();
        }
        h.Channels = SfxChannels.Count();
        h.Queued = SfxQueue.Count();
        h.Resources = ResourceManager ? int(ResourceManager->Resourcelist.size()) : 0;
        h.Pods = PodList.Count();
        for (int kind = 0; kind < kEnemyKindCount; ++kind) h.Alive += EnemiesAlive(kind);
        h.HeapMiB = HeapInUseMiB();
        return h;
    }
    std::string Text() const {
        char text[240];
        std::snprintf(text, sizeof text,
                      "heap in use %.1f MiB, sprites %d, particles %d, channels %d, queued sounds %d, images %d, "
                      "resources %d, layers %d, pods %d, enemies %d",
                      HeapMiB, Sprites, Particles, Channels, Queued, Images, Resources, Layers, Pods, Alive);
        return text;
    }
};

class Soak {
public:
    Soak(gametest::GameHarness& game, gametest::Pilot& pilot, int minutes)
        : game_(game),
          pilot_(pilot),
          started_(Clock::now()),
          end_(started_ + std::chrono::minutes(minutes)),
          drawEvery_(EnvInt("PLAYTHROUGH_SOAK_DRAW", 60)) {
        platform::AdvanceAudioWithClock(true);
        title_ = Holdings::Now();  // the game starts at the title
    }
    ~Soak() { platform::AdvanceAudioWithClock(false); }
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    bool Over() const { return Clock::now() >= end_; }

    // One pass of the run loop, on the game's clock.
    void Tick() {
        if (CurrentEngine) platform::headless::AdvanceTime(CurrentEngine->UpdateTime);
        EngineUpdate();
        if (drawEvery_ > 0 && ++updates_ % drawEvery_ == 0) {
            EngineRender();
            EngineFlip();
        }
        if (Clock::now() >= nextSample_) Sample();
    }

    // The title until an attract sequence has played and the title is back; false when it did not.
    bool Attract() {
        bool seen = false;
        for (int i = 0; i < 30000 && !Over(); ++i) {
            Tick();
            if (game_.Mode() == TDirectorMode::kAttract) seen = true;
            if (seen && game_.Mode() == TDirectorMode::kTitle) break;
        }
        if (seen) ++attracts_;
        title_ = Holdings::Now();
        return seen;
    }

    // START GAME at the level, as the start-level menu offers it; true once play has begun.
    bool StartGame(int level) {
        StartLevel = level;
        LevelProgress = std::max(LevelProgress, level);
        if (game_.StartGameAndPlay(5000) < 0 || game_.Level() != level) return false;
        ++games_;
        return true;
    }

    // The level flown by the pilot; true once the next level's play has begun.
    bool FlyLevel(int budget) {
        const int level = game_.Level();
        bool cleared = false, next = false;
        for (int i = 0; i < budget && !Over(); ++i) {
            pilot_.Decide();
            Tick();
            const TDirectorMode mode = game_.Mode();
            if (LevelWasCleared(mode)) cleared = true;
            if (cleared && mode == TDirectorMode::kPlay && game_.Level() != level) {
                next = true;
                break;
            }
            if (mode == TDirectorMode::kTitle) break;  // the game is over and the title is back
        }
        pilot_.ReleaseAll();
        if (next) ++levels_;
        return next;
    }

    // Esc, as a player leaves a game; the title is back in the same update.
    void Leave() {
        platform::headless::SetKey(gametest::GameHarness::kKeyEscape, true);
        Tick();
        platform::headless::SetKey(gametest::GameHarness::kKeyEscape, false);
        Tick();
        // The headless back-end keeps a record of every message box for the tests: not the game's.
        platform::headless::ClearDialogs();
    }

    TDirectorMode Mode() { return game_.Mode(); }

    void Sample() {
        const double rss = ResidentMiB(), heap = HeapInUseMiB();
        rss_.push_back(rss);
        heap_.push_back(title_.HeapMiB);
        std::printf(
            "minute %3d: resident %6.1f MiB (%+5.1f), heap in use %6.1f MiB, games %d, attract sequences %d, "
            "levels cleared %d; at the last title: %s\n",
            int(rss_.size()) - 1, rss, rss - rss_.front(), heap, games_, attracts_, levels_, title_.Text().c_str());
        std::fflush(stdout);
        nextSample_ = started_ + std::chrono::minutes(rss_.size());
    }

    // The sample of the last minute, unless the loop has just taken it.
    void LastSample(int minutes) {
        if (int(rss_.size()) <= minutes) Sample();
    }

    // The growth from the first half of the run to the second (minute 1 on: minute 0 is the boot),
    // in MiB: of the median resident memory and of the median heap in use at the title. A median
    // is not moved by the minute that happened to fall into a level holding large images.
    void Summary(double& rssGrowth, double& heapGrowth) const {
        if (rss_.size() < 3) return;
        const std::size_t middle = (rss_.size() + 1) / 2;
        auto median = [](std::vector<double> values) {
            std::sort(values.begin(), values.end());
            return values[values.size() / 2];
        };
        auto halves = [&](const std::vector<double>& series, double& first, double& second) {
            first = median({series.begin() + 1, series.begin() + std::ptrdiff_t(middle)});
            second = median({series.begin() + std::ptrdiff_t(middle), series.end()});
        };
        double rssFirst = 0, rssSecond = 0, heapFirst = 0, heapSecond = 0;
        halves(rss_, rssFirst, rssSecond);
        halves(heap_, heapFirst, heapSecond);
        rssGrowth = rssSecond - rssFirst;
        heapGrowth = heapSecond - heapFirst;
        std::printf(
            "medians of minutes 1-%zu and %zu-%zu: resident %.1f and %.1f MiB (%+.1f), heap in use at the "
            "title %.1f and %.1f MiB (%+.1f); games %d, attract sequences %d, levels cleared %d\n",
            middle - 1, middle, rss_.size() - 1, rssFirst, rssSecond, rssGrowth, heapFirst, heapSecond, heapGrowth,
            games_, attracts_, levels_);
        std::fflush(stdout);
    }

private:
    using Clock = std::chrono::steady_clock;
    gametest::GameHarness& game_;
    gametest::Pilot& pilot_;
    Clock::time_point started_, end_, nextSample_;
    int drawEvery_;
    long updates_ = 0;
    int games_ = 0, attracts_ = 0, levels_ = 0;
    Holdings title_;
    std::vector<double> rss_, heap_;
};

TEST(Playthrough, Soak) {
    const int minutes = EnvInt("PLAYTHROUGH_SOAK_MINUTES", 0);
    if (minutes <= 0) GTEST_SKIP() << "set PLAYTHROUGH_SOAK_MINUTES";
    gametest::GameHarness game;
    game.Boot();
    FxLevel = 2;
    gametest::Pilot pilot(game, {true});
    std::vector<int> levels;
    for (int level = 1; level <= kLastLevel; ++level)
        if (gametest::MissingKinds(level).empty()) levels.push_back(level);
    ASSERT_FALSE(levels.empty());

    Soak soak(game, pilot, minutes);
    soak.Sample();
    std::size_t nextLevel = 0;
    while (!soak.Over()) {
        if (soak.Mode() != TDirectorMode::kTitle) game.BackToTitle();  // a game that did not find its way back
        soak.Attract();
        if (soak.Over()) break;
        if (!soak.StartGame(levels[nextLevel++ % levels.size()])) continue;
        for (int n = 0; n < 2 && soak.FlyLevel(40000); ++n) {
        }
        soak.Leave();
    }
    soak.LastSample(minutes);
    double rssGrowth = 0, heapGrowth = 0;
    soak.Summary(rssGrowth, heapGrowth);
}

}  // namespace
