// Frame times of the busiest scenes, through the real start-up and the back-end the environment
// chooses (an SDL window unless QUELLAR_HEADLESS=1; SDL_RENDER_DRIVER picks SDL's renderer, e.g.
// opengl or software; under Xvfb with tools/frametime.sh). For each scene it runs 600 frames as the
// run loop does (one update, the drawing, the flip without waiting for the display) and reports the
// update, the drawing (with the flip) and the whole frame in ms: median, 99th percentile and worst,
// against the 16.7 ms of a 60 Hz frame. The way into each scene (the title, the descent, the
// fight up to the black hole) is played the same way, drawn but untimed, as a player sees it.
//
// Scenes: the title's attract sequence; level 45 in play with every kind of its table spawned at
// once, every effect on and the particles kept at their limit (explosions on the enemies between
// frames, outside the timing); the end boss's black hole, pulling the ship and the scroll, with
// only the frames of that phase timed (between two openings the machine runs on, drawn but untimed).
#include "framework/files/scenefiles.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/particles.h"
#include "framework/settings.h"
#include "game/bosses/endboss.h"
#include "game/world/actor.h"
#include "game/world/leveltable.h"
#include "game/world/stargates.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "tests/support/game_harness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 600;
constexpr double kFrameMs = 1000.0 / 60.0;

struct Times {
    std::vector<double> update, render, frame;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One untimed frame of the way into a scene, as the run loop makes it.
void Frame() {
    CurrentEngine->Update();
    EngineRender();
    platform::Flip(0);
}

void UntimedFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

// Frames until the condition holds; false when it did not within the budget.
bool FramesUntil(const std::function<bool()>& done, int budget) {
    for (int i = 0; i <= budget; ++i) {
        if (done()) return true;
        if (i < budget) Frame();
    }
    return false;
}

// The run loop's frame, timed: one update, then the drawing and the flip. Before each frame,
// untimed, the scene is kept as it is meant to be measured.
Times RunFrames(int frames, const std::function<void()>& keepScene = {}) {
    Times times;
    for (int i = 0; i < frames; ++i) {
        if (keepScene) keepScene();
        const auto t0 = std::chrono::steady_clock::now();
        CurrentEngine->Update();
        const auto t1 = std::chrono::steady_clock::now();
        EngineRender();
        platform::Flip(0);
        const auto t2 = std::chrono::steady_clock::now();
        times.update.push_back(Ms(t1 - t0));
        times.render.push_back(Ms(t2 - t1));
        times.frame.push_back(Ms(t2 - t0));
    }
    return times;
}

void Report(benchmark::State& state, const char* scene, const Times& times, const std::string& note) {
    auto put = [&](const char* part, const std::vector<double>& values) {
        const double median = Percentile(values, 0.5), p99 = Percentile(values, 0.99),
                     worst = *std::max_element(values.begin(), values.end());
        state.counters[std::string(part) + "_median_ms"] = median;
        state.counters[std::string(part) + "_p99_ms"] = p99;
        state.counters[std::string(part) + "_worst_ms"] = worst;
        std::printf("| %-10s | %-6s | %7.2f | %7.2f | %7.2f | %s |\n", scene, part, median, p99, worst,
                    p99 <= kFrameMs ? "fits 16.7 ms" : "MISSES 16.7 ms");
    };
    put("update", times.update);
    put("render", times.render);
    put("frame", times.frame);
    if (!note.empty()) std::printf("| %-10s | %s |\n", scene, note.c_str());
    std::fflush(stdout);
}

std::unique_ptr<gametest::GameHarness> Game;

// A freshly booted game at its title, every effect on.
void BootGame() {
    Game.reset();
    Game = std::make_unique<gametest::GameHarness>();
    Game->Boot();
    FxLevel = 2;
}

int EnemiesOnScreen() {
    int alive = 0;
    for (int kind = 0; kind < kEnemyKindCount; ++kind) alive += EnemiesAlive(kind);
    return alive;
}

// Every registered kind of the level's table spawned up to its count, through its gates.
void SpawnWholeTable() {
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        const TLevelParameter::Counters counters = LevelParameters->Kind(kind);
        for (int guard = 0; counters.Max && *counters.Max > 0 && guard < 100; ++guard) {
            *counters.DelayCounter = 0;
            SpawnEnemy(kind);
        }
    }
    UntimedFrames(150);
}

// Explosions on the enemies until the engine's particles are at their limit, in the enemies' own
// layer and clipped off the dashboard as the game's own explosions are.
void FillParticles() {
    if (!CurrentEngine) return;
    const auto previous = CurrentEngine->LayerPointer;
    const auto actors = SceneLayer(kActorsLayer);
    if (!actors) return;
    std::vector<mTLayerSpritePtr> enemies;
    for (const auto& sprite : actors->Spritelist)
        if (sprite && sprite->Enabled == 1 && sprite->Visible && sprite->Countdown) enemies.push_back(sprite);
    if (enemies.empty()) return;
    actors->Set();
    static std::size_t next = 0;
    for (int guard = 0; CurrentEngine->ParticleCounter < ParticleLimit && guard < 64; ++guard)
        SpawnExplosion(enemies[next++ % enemies.size()].get(), 0, 8, 0, 0, 0, kDashboardClip);
    CurrentEngine->LayerPointer = previous;
}

// Into play on the level, the way START GAME does it.
bool PlayLevel(int level) {
    StartLevel = level;
    Game->Playfield().OnGameStart();
    return FramesUntil([] { return Game->Mode() == TDirectorMode::kPlay; }, 4000);
}

void Attract(benchmark::State& state) {
    for (auto _ : state) {
        BootGame();
        if (!FramesUntil([] { return Game->Mode() == TDirectorMode::kAttract; }, 3000)) {
            state.SkipWithError("no attract sequence started");
            return;
        }
        Report(state, "attract", RunFrames(kFrames), "");
    }
}
BENCHMARK(Attract)->Iterations(1)->Unit(benchmark::kMillisecond);

void Level45(benchmark::State& state) {
    for (auto _ : state) {
        BootGame();
        if (!PlayLevel(45)) {
            state.SkipWithError("level 45 did not start");
            return;
        }
        SpawnWholeTable();
        const int enemies = EnemiesOnScreen();
        state.counters["enemies"] = enemies;
        int fewestParticles = ParticleLimit;
        const Times times = RunFrames(kFrames, [&] {
            FillParticles();
            fewestParticles = std::min(fewestParticles, CurrentEngine->ParticleCounter);
        });
        Report(state, "level 45", times,
               std::to_string(enemies) + " enemies at the start, " + std::to_string(EnemiesOnScreen()) +
                   " at the end; at least " + std::to_string(fewestParticles) + " of " + std::to_string(ParticleLimit) +
                   " particles before each frame");
    }
}
BENCHMARK(Level45)->Iterations(1)->Unit(benchmark::kMillisecond);

std::shared_ptr<TEndBoss> FindEndBoss() {
    const auto actors = SceneLayer(kGatesLayer);
    if (!actors) return nullptr;
    for (const auto& sprite : actors->Spritelist)
        if (auto boss = std::dynamic_pointer_cast<TEndBoss>(sprite); boss && !boss->Gone()) return boss;
    return nullptr;
}

// kFrames, untimed, until the machine is in its black-hole phase (opening it at once when closed);
// false when it does not get there.
bool IntoBlackHole(TEndBoss& boss) {
    for (int guard = 0; guard < 2000; ++guard) {
        if (boss.Flags == TEndBoss::kBlackHole) return true;
        if (boss.Flags == 0) boss.OpenUpTimer = 0;
        Frame();
    }
    return false;
}

void EndBossBlackHole(benchmark::State& state) {
    for (auto _ : state) {
        BootGame();
        if (!PlayLevel(50)) {
            state.SkipWithError("level 50 did not start");
            return;
        }
        Game->LeaveOnlyEndBoss();
        std::shared_ptr<TEndBoss> boss;
        if (!FramesUntil([&] { return (boss = FindEndBoss()) != nullptr; }, 50)) {
            state.SkipWithError("no end boss came");
            return;
        }
        // Before the ship, which is kept from harm while the hole drags it.
        Game->Ship().Invincible = 1;
        boss->x = boss->PreviousX = 3450;
        boss->y = boss->PreviousY = 300;
        if (!IntoBlackHole(*boss)) {
            state.SkipWithError("the end boss never opened its black hole");
            return;
        }
        const float scrollBefore = ScrollSpeedX;
        bool lost = false;
        const Times times = RunFrames(kFrames, [&] {
            if (!lost && !IntoBlackHole(*boss)) lost = true;
        });
        if (lost) {
            state.SkipWithError("the end boss left its black hole for good");
            return;
        }
        Report(state, "black hole", times,
               "scroll speed " + std::to_string(scrollBefore) + " -> " + std::to_string(ScrollSpeedX) + ", " +
                   std::to_string(CurrentEngine->ParticleCounter) + " particles at the end");
        Game->Ship().Invincible = 0;
    }
}
BENCHMARK(EndBossBlackHole)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("| scene      | part   |  median |     p99 |   worst | (ms; one frame at 60 Hz is 16.7 ms) |\n");
    benchmark::RunSpecifiedBenchmarks();
    Game.reset();
    return 0;
}
