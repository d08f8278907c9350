// One render of a scene: 2,000 animated, rotated, alpha-blended sprites over 8 parallax layers on
// one 1152 x 768 playfield, drawn through the engine (playfield, layers, sprites, our drawing layer)
// and, in the same run, the same quads drawn with raw SDL calls (one texture per frame,
// SDL_RenderCopyExF). Prints ours / raw SDL time; the goal is at most 1.25.
//
// Runs on the back-end chosen by the environment (SDL_VIDEODRIVER=offscreen for no display;
// QUELLAR_HEADLESS=1: the software canvas, where the raw side has no renderer and is skipped).
#include "framework/media/spriteimage.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "framework/scene/playfield.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "tests/support/bench_access.h"
#include "tests/support/ratio_reporter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Sprites are placed up to 200 pixels past this width (see Scene), so some start right of the
// screen and the camera shift brings part of them into view.
constexpr int kWidth = 1152, kHeight = 768;
constexpr int kSprites = 2000;
constexpr int kLayers = 8;
constexpr int kFrames = 8;
constexpr int kSize = 32;
// Both sides shift layer l left by kCamera × Parallax(l): 240 pixels for the nearest layer, 60 for
// the farthest; the camera never moves vertically.
constexpr float kCamera = 240;  // the camera has scrolled this far right
// The raw side turns this into a texture alpha mod of Uint8(0.7 × 255) = 178, truncated from
// 178.5.
constexpr float kSpriteAlpha = 0.7f;

// Both sides upload these same pixmaps, so their blending work matches: alpha alternates 255 and
// 128 in a checkerboard, red steps 30 per frame (0..210), green and blue ramp 6 per pixel
// (0..186).
std::vector<platform::Pixmap> FramePixels() {
    std::vector<platform::Pixmap> frames;
    for (int f = 0; f < kFrames; ++f) {
        platform::Pixmap p(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                p.Write(x, y, platform::Argb((x + y) % 2 ? 255 : 128, 30 * f, 6 * x, 6 * y));
        frames.push_back(std::move(p));
    }
    return frames;
}

// Linear from 0.25 for layer 0 to 1.0 for layer 7; layer 3 gives 0.25 + 0.75 × 3 / 7 ≈ 0.571.
float Parallax(int layer) { return 0.25f + 0.75f * float(layer) / float(kLayers - 1); }

// One sprite's layer, centre position, angle in degrees and colour modulation, shared by both
// sides so they draw the same scene.
struct Placement {
    int Layer;
    float X, Y, Angle;
    int R, G, B;
};

// Deterministic, so both sides get identical placements: i = 10 gives layer 2, X 370, Y 530 + 20 =
// 550, angle 70, colour (138, 245, 200); Y stays within 20..747 and green within 156..255.
std::vector<Placement> Scene() {
    std::vector<Placement> scene;
    for (int i = 0; i < kSprites; ++i)
        scene.push_back(Placement{i % kLayers, float((i * 37) % (kWidth + 200)), float((i * 53) % (kHeight - 40) + 20),
                                  float((i * 7) % 360), 128 + i % 128, 255 - i % 100, 200});
    return scene;
}

// Pixels of the last frame that are not black: both sides should light about as many.
double LitPixels() {
    // Called after the timed loop, so it counts what the last iteration left on screen; any pixel
    // with a nonzero RGB sum counts.
    const platform::Pixmap frame = platform::GrabPixmap(0, 0, kWidth, kHeight);
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto p = frame.Read(x, y);
            if (platform::RedOf(p) + platform::GreenOf(p) + platform::BlueOf(p) > 0) ++lit;
        }
    return lit;
}

// Waits for the renderer to finish, the same way for both: one pixel read back.
void Finish() {
    auto* renderer = static_cast<SDL_Renderer*>(platform::NativeRendererForBenchmarks());
    if (!renderer) return;
    Uint32 pixel = 0;
    SDL_Rect r{0, 0, 1, 1};
    // A readback cannot return until the drawing queued before it is done, so each iteration's
    // time includes the renderer's work; with no native renderer (headless) this step is skipped.
    SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

// All setup (engine, one playfield, 8 layers, 2,000 sprites sharing one 8-frame image) happens
// before the timed loop; each iteration only changes frames, renders, flushes and waits.
void Ours(benchmark::State& st) {
    auto engine = New<mTEngine>();
    auto playfield = New<mTPlayfield>();
    playfield->AddLast(engine.get());
    playfield->ClearScreenEnabled = 1;
    // Previous and current camera values are equal, so the view does not move between frames, like
    // the raw side's constant offset.
    playfield->CameraX = playfield->PreviousCameraX = kCamera;
    auto image = std::make_shared<mTSpriteImage>();
    // Filtered images pair with the raw textures' linear scale mode, and the mid handle with the
    // raw side's centre pivot.
    image->ImagePointer = platform::CreateImage(FramePixels(), platform::FilteredImage);
    platform::MidHandleImage(image->ImagePointer);
    image->TotalFrames = kFrames;
    image->LastFrame = kFrames - 1;
    std::vector<std::shared_ptr<mTLayer>> layers;
    for (int l = 0; l < kLayers; ++l) {
        auto layer = New<mTLayer>();
        layer->Mulu = Parallax(l);
        layer->AddLast(playfield.get());
        layers.push_back(layer);
    }
    std::vector<std::shared_ptr<mTLayerSprite>> sprites;
    for (const Placement& p : Scene()) {
        auto sprite = New<mTLayerSprite>();
        sprite->SpriteImage = image;
        sprite->x = sprite->PreviousX = p.X;
        sprite->y = sprite->PreviousY = p.Y;
        sprite->Rotation = p.Angle;
        sprite->Red = float(p.R);
        sprite->Green = float(p.G);
        sprite->Blue = float(p.B);
        sprite->Alpha = kSpriteAlpha;
        // Matches SDL_BLENDMODE_BLEND on the raw side.
        sprite->Blend = platform::AlphaBlend;
        sprite->AddLast(layers[std::size_t(p.Layer)].get());
        sprites.push_back(sprite);
    }
    int tick = 0;
    for (auto _ : st) {
        ++tick;
        // Sprite i shows frame (i + tick) % 8, the same formula the raw side uses to pick a
        // texture, so every sprite changes frame each iteration.
        for (std::size_t i = 0; i < sprites.size(); ++i)
            sprites[i]->FramePointer = int((i + std::size_t(tick)) % kFrames);
        playfield->Render(false);
        platform::FlushDrawingForBenchmarks();
        Finish();
    }
    // Items are sprites drawn, so the reporter's rate is sprites per second.
    st.SetItemsProcessed(st.iterations() * kSprites);
    st.counters["lit_pixels"] = LitPixels();
    CurrentEngine.reset();
}

void RawSdl(benchmark::State& st) {
    auto* renderer = static_cast<SDL_Renderer*>(platform::NativeRendererForBenchmarks());
    if (!renderer) {
        st.SkipWithError("no SDL renderer (headless back-end)");
        return;
    }
    const auto frames = FramePixels();
    std::vector<SDL_Texture*> textures;
    for (const auto& pixels : frames) {
        // The pitch is 32 pixels × 4 bytes = 128 bytes per row.
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
        SDL_UpdateTexture(t, nullptr, pixels.Pixels.data(), kSize * 4);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures.push_back(t);
    }
    const auto scene = Scene();
    // Used both as the rotation pivot and as the shift subtracted from the destination, so
    // Placement X and Y name the sprite's centre.
    const SDL_FPoint centre{kSize / 2.0f, kSize / 2.0f};
    int tick = 0;
    for (auto _ : st) {
        ++tick;
        // The whole screen is cleared each frame, as the playfield does with ClearScreenEnabled
        // set.
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Layer by layer, each shifted by its parallax share of the camera.
        for (int l = 0; l < kLayers; ++l) {
            const float ox = -kCamera * Parallax(l);
            for (std::size_t i = 0; i < scene.size(); ++i) {
                const Placement& p = scene[i];
                if (p.Layer != l) continue;
                SDL_Texture* t = textures[(i + std::size_t(tick)) % kFrames];
                SDL_SetTextureColorMod(t, Uint8(p.R), Uint8(p.G), Uint8(p.B));
                SDL_SetTextureAlphaMod(t, Uint8(kSpriteAlpha * 255));
                const SDL_FRect dst{ox + p.X - centre.x, p.Y - centre.y, float(kSize), float(kSize)};
                SDL_RenderCopyExF(renderer, t, nullptr, &dst, double(p.Angle), &centre, SDL_FLIP_NONE);
            }
        }
        SDL_RenderFlush(renderer);
        Finish();
    }
    // Counted before the textures are destroyed.
    st.counters["lit_pixels"] = LitPixels();
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    st.SetItemsProcessed(st.iterations() * kSprites);
}

}  // namespace

int main(int argc, char** argv) {
    // Both benchmarks share this one screen, opened before they are registered.
    if (!platform::OpenGraphics(kWidth, kHeight)) {
        std::fprintf(stderr, "cannot open graphics for the benchmark\n");
        return 1;
    }
    // Real time counts the wait inside Finish, which CPU time would miss.
    benchmark::RegisterBenchmark("SceneRender/Ours", Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("SceneRender/RawSdl", RawSdl)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    testsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Rates are looked up by benchmark name, so these strings must match the registered names.
    const double ours = reporter.Rates["SceneRender/Ours"];
    const double raw = reporter.Rates["SceneRender/RawSdl"];
    // raw / ours is our time per sprite over raw SDL's: ours at 800,000 sprites/s against raw at
    // 1,000,000 gives 1.25.
    if (ours > 0 && raw > 0)
        std::printf(
            "scene render: ours %.0f sprites/s, raw SDL %.0f sprites/s, ours takes %.2fx raw SDL's time "
            "(goal <= 1.25)\n",
            ours, raw, raw / ours);
    benchmark::Shutdown();
    platform::CloseGraphics();
    return 0;
}
