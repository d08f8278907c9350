// Drawing throughput: rotated, tinted, alpha-blended image frames through our drawing layer against
// the same frames through SDL_RenderCopyEx on the same renderer (one texture per frame, the plain
// way), in one run. Two scenes: every quad from one frame (what particles and tiles look like), and
// the frame changing on every quad (an animation; frames share a texture page in our layer). Prints
// ours / raw for each; the goal is at least 0.8. A third scene draws the frames as separate images,
// so both sides change texture on every quad.
//
// Runs on the back-end chosen by the environment (QUELLAR_HEADLESS=1: the software canvas; else an
// SDL window, SDL_VIDEODRIVER=offscreen for no display).
#include "platform/graphics.h"
#include "platform/image.h"
#include "tests/support/bench_access.h"
#include "tests/support/ratio_reporter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kQuads = 2000;
constexpr int kFrames = 8;
constexpr int kSize = 32;

std::vector<platform::Pixmap> FramePixels() {
    std::vector<platform::Pixmap> frames;
    for (int f = 0; f < kFrames; ++f) {
        platform::Pixmap p(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                p.Write(x, y, platform::Argb((x + y) % 2 ? 255 : 128, 40 * f, 4 * x, 4 * y));
        frames.push_back(std::move(p));
    }
    return frames;
}

// One image of all frames.
platform::ImagePtr TestImage() {
    static platform::ImagePtr image = [] {
        auto image = platform::CreateImage(FramePixels(), platform::FilteredImage);
        platform::MidHandleImage(image);
        return image;
    }();
    return image;
}

// The same frames as separate images.
const std::vector<platform::ImagePtr>& SeparateImages() {
    static std::vector<platform::ImagePtr> images = [] {
        std::vector<platform::ImagePtr> out;
        for (auto& pixels : FramePixels()) {
            out.push_back(platform::CreateImage(pixels, platform::FilteredImage));
            platform::MidHandleImage(out.back());
        }
        return out;
    }();
    return images;
}

enum class SceneKind { OneFrame, FrameEveryQuad, ImageEveryQuad };

struct Placement {
    float X, Y, Angle;
    int R, G, B, Frame;
};

std::vector<Placement> Scene(SceneKind kind) {
    const bool switching = kind != SceneKind::OneFrame;
    std::vector<Placement> scene;
    for (int i = 0; i < kQuads; ++i)
        scene.push_back(Placement{float((i * 37) % 600 + 20), float((i * 53) % 440 + 20), float(i % 360), 128 + i % 128,
                                  255 - i % 100, 200, switching ? i % kFrames : 0});
    return scene;
}

// Waits for the renderer to finish, the same way for both: one pixel read back.
void Finish(SDL_Renderer* renderer) {
    Uint32 pixel = 0;
    SDL_Rect r{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

void Ours(benchmark::State& st, SceneKind kind) {
    const auto image = TestImage();
    const auto& images = SeparateImages();
    const auto scene = Scene(kind);
    const bool separate = kind == SceneKind::ImageEveryQuad;
    auto* renderer = static_cast<SDL_Renderer*>(platform::NativeRendererForBenchmarks());
    platform::SetBlend(platform::AlphaBlend);
    platform::SetAlpha(0.7f);
    for (auto _ : st) {
        for (const auto& p : scene) {
            platform::SetColor(p.R, p.G, p.B);
            platform::SetRotation(p.Angle);
            if (separate)
                platform::DrawImage(images[std::size_t(p.Frame)], p.X, p.Y);
            else
                platform::DrawImage(image, p.X, p.Y, p.Frame);
        }
        platform::FlushDrawingForBenchmarks();
        Finish(renderer);
    }
    platform::SetRotation(0);
    st.SetItemsProcessed(st.iterations() * kQuads);
}

void RawSdl(benchmark::State& st, SceneKind kind) {
    const auto image = TestImage();
    const auto scene = Scene(kind);
    auto* renderer = static_cast<SDL_Renderer*>(platform::NativeRendererForBenchmarks());
    // The plain way: one texture per frame, made from the same pixels.
    std::vector<SDL_Texture*> textures;
    for (int f = 0; f < kFrames; ++f) {
        const platform::Pixmap* pixels = platform::ImagePixels(image, f);
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
        SDL_UpdateTexture(t, nullptr, pixels->Pixels.data(), kSize * 4);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        textures.push_back(t);
    }
    const SDL_FPoint centre{kSize / 2.0f, kSize / 2.0f};
    for (auto _ : st) {
        for (const auto& p : scene) {
            SDL_Texture* t = textures[std::size_t(p.Frame)];
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(t, Uint8(p.R), Uint8(p.G), Uint8(p.B));
            SDL_SetTextureAlphaMod(t, Uint8(0.7f * 255));
            const SDL_FRect dst{p.X - centre.x, p.Y - centre.y, float(kSize), float(kSize)};
            SDL_RenderCopyExF(renderer, t, nullptr, &dst, double(p.Angle), &centre, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer);
        Finish(renderer);
    }
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    st.SetItemsProcessed(st.iterations() * kQuads);
}

}  // namespace

int main(int argc, char** argv) {
    if (!platform::OpenGraphics(640, 480)) {
        std::fprintf(stderr, "cannot open graphics for the benchmark\n");
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(static_cast<SDL_Renderer*>(platform::NativeRendererForBenchmarks()), &info);
    std::printf("renderer: %s\n", info.name ? info.name : "?");

    const std::pair<const char*, SceneKind> scenes[] = {{"OneFrame", SceneKind::OneFrame},
                                                        {"FrameEveryQuad", SceneKind::FrameEveryQuad},
                                                        {"ImageEveryQuad", SceneKind::ImageEveryQuad}};
    for (const auto& [name, kind] : scenes) {
        // Wall time: a GL driver may draw on threads of its own.
        benchmark::RegisterBenchmark((std::string("Ours/") + name).c_str(), Ours, kind)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("RawSdl/") + name).c_str(), RawSdl, kind)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    testsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* scene : {"OneFrame", "FrameEveryQuad", "ImageEveryQuad"}) {
        const double ours = reporter.Rates[std::string("Ours/") + scene];
        const double raw = reporter.Rates[std::string("RawSdl/") + scene];
        if (ours > 0 && raw > 0)
            std::printf("%s: ours %.0f quads/s, raw SDL %.0f quads/s, ratio %.2f (goal >= 0.8)\n", scene, ours, raw,
                        ours / raw);
    }
    benchmark::Shutdown();
    platform::CloseGraphics();
    return 0;
}
