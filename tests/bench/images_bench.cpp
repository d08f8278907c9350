// Picture and font costs at load time: decoding a PNG, cutting a long strip into cells, and
// rendering a font's printable glyphs.
#include "platform/codecs/freetype.h"
#include "platform/codecs/png.h"
#include "platform/image_loaders.h"

#include <benchmark/benchmark.h>

namespace {

// Builds a w by h pixmap row by row, each channel taken from the low byte of a different mix of
// the coordinates, so the picture is not one flat colour.
platform::Pixmap Picture(int w, int h) {
    platform::Pixmap p;
    p.Width = w;
    p.Height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Pixels.push_back(platform::Argb((x ^ y) & 255, x & 255, y & 255, (x * y) & 255));
    return p;
}

void DecodePng512(benchmark::State& state) {
    std::vector<std::uint8_t> png;
    // Encoded once outside the loop; each iteration decodes the same buffer, and throughput counts
    // the encoded size.
    platform::EncodePng(Picture(512, 512), png, 5);
    for (auto _ : state) benchmark::DoNotOptimize(platform::DecodePng(png.data(), png.size()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(png.size()));
}
BENCHMARK(DecodePng512);

void CutStripOf64Cells(benchmark::State& state) {
    // Sixty-four 64 by 64 cells side by side give a strip 4096 pixels wide and 64 high.
    const platform::Pixmap strip = Picture(64 * 64, 64);
    for (auto _ : state) benchmark::DoNotOptimize(platform::CutCells(strip, 64, 64, 0, 64));
}
BENCHMARK(CutStripOf64Cells);

void RenderPrintableGlyphs(benchmark::State& state) {
    auto font = platform::FreeTypeFont::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24);
    if (!font) {
        state.SkipWithError("no test font");
        return;
    }
    platform::Pixmap pixels;
    float ox, oy, advance;
    for (auto _ : state)
        for (int ch = 32; ch < 127; ++ch) font->RenderGlyph(std::uint8_t(ch), pixels, ox, oy, advance);
}
BENCHMARK(RenderPrintableGlyphs);

}  // namespace

BENCHMARK_MAIN();
