// One engine step over a scene of many sprites, and the list churn of spawning and removing.
#include "framework/list.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "platform/backend.h"
#include "platform/headless.h"

#include <benchmark/benchmark.h>

namespace {

// A sprite whose Update only adds one to x and returns 0, so the engine step measures the walk
// over layers and sprites rather than any game logic; ListWalk reads the same x.
struct Mover : mTLayerSprite {
    float x = 0;
    int Update() override {
        x += 1;
        return 0;
    }
};

void EngineStep(benchmark::State& state) {
    platform::SelectBackend(platform::Backend::Headless);
    platform::headless::Reset();
    auto engine = New<mTEngine>();
    const int sprites = int(state.range(0));
    for (int l = 0; l < 10; ++l) {
        auto layer = New<mTLayer>();
        engine->Layerlist.AddLast(layer);
        // Each of the ten layers gets sprites / 10 movers by integer division: 1000 gives 100 per
        // layer and 10000 gives 1000. Any remainder of an argument that is not a multiple of ten
        // is dropped.
        for (int s = 0; s < sprites / 10; ++s) layer->Spritelist.AddLast(New<Mover>());
    }
    for (auto _ : state) engine->Update();
    state.SetItemsProcessed(state.iterations() * sprites);
    CurrentEngine.reset();
}
BENCHMARK(EngineStep)->Arg(1000)->Arg(10000);

// A layer of shots: each step every fifth shot leaves and a new one is appended.
void ListChurn(benchmark::State& state) {
    mTList<Mover> list;
    for (int i = 0; i < 2000; ++i) list.AddLast(std::make_shared<Mover>());
    int n = 0;
    for (auto _ : state) {
        // n lives outside the timed loop, so each iteration walks from the front until the next
        // multiple of five. The first iteration removes the fifth element, and the next removes
        // the fifth one it visits (n reaches 10).
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (++n % 5 == 0) {
                // The break right after removing keeps the loop from stepping on from a removed
                // link. Appending a new mover keeps the list at 2000.
                list.RemoveLink(it.GetLink());
                list.AddLast(std::make_shared<Mover>());
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ListChurn);

void ListWalk(benchmark::State& state) {
    mTList<Mover> list;
    for (int i = 0; i < 10000; ++i) list.AddLast(std::make_shared<Mover>());
    for (auto _ : state) {
        float sum = 0;
        for (const auto& m : list) sum += m->x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(ListWalk);

}  // namespace

BENCHMARK_MAIN();
