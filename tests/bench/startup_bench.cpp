// The game's start-up from START in the video settings window to the title, headless over the
// generated installation (QUELLAR_DIST_DIR names it). Reports the wall time of that stretch: the
// loader's decoding, the screen, the engine and the title scene, as the player waits for them.
// One iteration: the start-up runs once per process.
#include "framework/scene/engine.h"
#include "game/play/gameengine.h"
#include "game/startup/gamemain.h"
#include "game/world/globals.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "tests/support/framework_state.h"
#include "tests/support/game_data.h"
#include "tests/support/game_harness.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// The headless clock is scripted: the wall clock measures what the player would wait.
std::chrono::steady_clock::time_point StartPressedAt;

void StartToTitle(benchmark::State& state) {
    for (auto _ : state) {
        platform::SelectBackend(platform::Backend::Headless);
        testsupport::ResetFrameworkState();
        testsupport::GameDataFolder data;
        GameStartupHooks hooks;
        hooks.MakeVideoSettingsWindow = [] {
            auto window = New<gametest::StartPressingWindow>();
            window->OnPressed = [] { StartPressedAt = std::chrono::steady_clock::now(); };
            return window;
        };
        GameStartup({}, hooks);
        platform::headless::SetMouseButton(1, false);
        // The title's first frame.
        GameEngine->Update();
        GameEngine->Render();
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - StartPressedAt).count();
        state.SetIterationTime(elapsed / 1000.0);
        state.counters["start_to_title_ms"] = elapsed;
    }
}
BENCHMARK(StartToTitle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
