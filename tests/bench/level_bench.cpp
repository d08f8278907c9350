// One frame of real play on level 3 with every invader of its table alive at once and every
// effect on: the game's engine update (actors, collisions, particles, scrolling) and the drawing
// of the frame, each reported as a share of a 60 Hz frame (16.7 ms). Runs the real start-up over
// the generated installation (QUELLAR_DIST_DIR names it) through the game harness. The drawing is
// the headless back-end's, which does its pixel work on the CPU: a ceiling for the GPU renderer.
#include "framework/scene/engine.h"
#include "framework/settings.h"
#include "game/world/leveltable.h"
#include "game/world/stargates.h"
#include "platform/backend.h"
#include "tests/support/game_harness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

std::unique_ptr<gametest::GameHarness> Game;

int Level3InFullPlay();

int EnemiesOnScreen() {
    int alive = 0;
    for (int kind = 0; kind < kEnemyKindCount; ++kind) alive += EnemiesAlive(kind);
    return alive;
}

// Runs the frame part over the benchmark's iterations; its mean time as a share of a 60 Hz frame.
template <class Part>
void Measure(benchmark::State& state, Part part) {
    state.counters["invaders"] = Level3InFullPlay();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) part();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["share_of_frame"] = seconds / double(state.iterations()) * 60.0;
}

// Level 3 in play with every kind of its table spawned up to its count.
int Level3InFullPlay() {
    if (Game) return EnemiesOnScreen();
    platform::SelectBackend(platform::Backend::Headless);
    Game = std::make_unique<gametest::GameHarness>();
    Game->Boot();
    FxLevel = 2;
    StartLevel = 3;
    Game->StartGameAndPlay(4000);
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        const TLevelParameter::Counters counters = LevelParameters->Kind(kind);
        for (int guard = 0; counters.Max && *counters.Max > 0 && guard < 100; ++guard) {
            *counters.DelayCounter = 0;
            SpawnEnemy(kind);
        }
    }
    Game->Step(150);  // through their gates
    return EnemiesOnScreen();
}

void Level3Update(benchmark::State& state) {
    Measure(state, [] { CurrentEngine->Update(); });
}
// Ten seconds of play from the full scene.
BENCHMARK(Level3Update)->Iterations(600)->Unit(benchmark::kMillisecond);

void Level3Render(benchmark::State& state) {
    Measure(state, [] { EngineRender(); });
}
BENCHMARK(Level3Render)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Game.reset();
    return 0;
}
