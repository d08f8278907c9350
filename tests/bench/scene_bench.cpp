// Scene benchmarks, headless (offscreen) at 1152 x 768:
//  - one collision pass over 300 candidates of 32 x 32 masked images, most apart, 20 overlapping
//    (goal: under 0.5 ms);
//  - one engine update of 2,000 animated, turning sprites over 8 parallax layers, including the
//    collision pass with the game's filtering (goal: under 2 ms, an eighth of a 60 Hz frame).
#include "framework/media/spriteimage.h"
#include "framework/scene/collisions.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "framework/scene/playfield.h"
#include "platform/backend.h"
#include "platform/collision.h"
#include "platform/graphics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kScreenWidth = 1152, kScreenHeight = 768;

// A 32 x 32 disc on black: the mask colour makes the corners transparent.
mTSpriteImagePtr DiscImage(int frames) {
    std::vector<platform::Pixmap> pixmaps;
    for (int f = 0; f < frames; ++f) {
        platform::Pixmap p(32, 32, platform::Argb(255, 0, 0, 0));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
                if (dx * dx + dy * dy < 15.5 * 15.5) p.Write(x, y, platform::Argb(255, 200, 100 + f * 10, 50));
            }
        pixmaps.push_back(std::move(p));
    }
    auto image = std::make_shared<mTSpriteImage>();
    image->ImagePointer = platform::CreateImage(pixmaps, platform::MaskedImage);
    platform::MidHandleImage(image->ImagePointer);
    image->TotalFrames = frames;
    image->LastFrame = frames - 1;
    return image;
}

// Moves, turns and animates every step; wraps around the screen so the scene stays the same.
class Mover : public mTLayerSprite {
public:
    int Update() override {
        Move();
        if (x > kScreenWidth) x -= kScreenWidth;
        if (y > kScreenHeight) y -= kScreenHeight;
        Rotation += 1.5f;
        if (Rotation >= 360) Rotation -= 360;
        AnimationLoop(2);
        return 0;
    }
};

struct Scene {
    std::shared_ptr<mTEngine> Engine;
    std::shared_ptr<mTPlayfield> Playfield;
    std::vector<std::shared_ptr<mTLayer>> Layers;

    Scene() {
        platform::SelectBackend(platform::Backend::Headless);
        platform::OpenGraphics(kScreenWidth, kScreenHeight);
        CurrentEngine.reset();
        Engine = New<mTEngine>();
        Playfield = New<mTPlayfield>();
        Engine->Playfieldlist.AddLast(Playfield);
        Engine->PlayfieldPointer = Playfield;
    }
    ~Scene() {
        for (auto& layer : Layers) layer->Spritelist.Clear();
        Engine->Collisionlist.Clear();
        CurrentEngine.reset();
        platform::ResetCollisions(-1);
        platform::CloseGraphics();
    }
    std::shared_ptr<mTLayer> AddLayer(float mulu) {
        auto layer = New<mTLayer>();
        layer->Mulu = mulu;
        layer->AddLast(Playfield.get());
        Layers.push_back(layer);
        return layer;
    }
};

// 300 candidates that write and read the same layer: 280 on a grid 40 pixels apart, and 10 pairs
// overlapping by half their width. Hits only call the hooks, so every pass finds the same.
void AddCandidates(const mTSpriteImagePtr& image, std::vector<std::shared_ptr<mTLayerSprite>>& out) {
    for (int i = 0; i < 300; ++i) {
        auto sprite = New<Mover>();
        sprite->SpriteImage = image;
        if (i < 280)
            sprite->SetPosition(float(20 + (i % 28) * 40), float(20 + (i / 28) * 40));
        else
            sprite->SetPosition(float(40 + ((i - 280) / 2) * 100 + (i % 2) * 16), 600);
        sprite->AddLast();
        sprite->ScoreSystemEnabled = 0;
        sprite->SetCollisionName("Target");
        sprite->AddCollisionMonitor("Target");
        out.push_back(sprite);
    }
}

void BM_CollisionPass300(benchmark::State& state) {
    Scene scene;
    scene.AddLayer(1);
    std::vector<std::shared_ptr<mTLayerSprite>> sprites;
    AddCandidates(DiscImage(1), sprites);
    for (auto _ : state) scene.Engine->Collisions();
    state.counters["candidates"] = double(scene.Engine->Collisionlist.Count());
}
BENCHMARK(BM_CollisionPass300)->Unit(benchmark::kMillisecond);

void BM_EngineUpdate2000(benchmark::State& state) {
    Scene scene;
    FilteredCollisionsEnabled = 1;
    for (int i = 0; i < 8; ++i) scene.AddLayer(0.3f + 0.1f * float(i));
    auto image = DiscImage(8);
    std::vector<std::shared_ptr<mTLayerSprite>> sprites;
    // 300 of them take part in collisions, in the last layer (where the game keeps its actors).
    AddCandidates(image, sprites);
    for (int i = 0; i < 1700; ++i) {
        auto sprite = New<Mover>();
        sprite->SpriteImage = image;
        sprite->SetPosition(float((i * 37) % kScreenWidth), float((i * 53) % kScreenHeight));
        sprite->OffsetX = 0.5f + float(i % 5) * 0.25f;
        sprite->OffsetY = float(i % 3) * 0.2f;
        sprite->FramePointer = i % 8;
        sprite->Rotation = float(i % 360);
        sprite->Alpha = 0.75f;
        sprite->AddLast(scene.Layers[std::size_t(i % 8)].get());
        sprites.push_back(sprite);
    }
    for (auto _ : state) scene.Engine->Update();
    FilteredCollisionsEnabled = 0;
    state.counters["sprites"] = double(sprites.size());
}
BENCHMARK(BM_EngineUpdate2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
