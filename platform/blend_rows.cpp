// The blends of a software renderer's copy with colour and alpha modulation, over rows of pixels.
// The renderer's own routine handles every combination of formats and flags a texel at a time; this
// one is written for the one case the game draws most (0xAARRGGBB texels onto 32-bit pixels) so the
// compiler can work on many texels at once. Built with full optimisation (platform/CMakeLists.txt),
// and on x86-64 also for AVX2, chosen at run time where the processor has it.
#include "platform/detail/render.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#define QUELLAR_WIDE_VERSIONS __attribute__((target_clones("avx2", "default")))
#else
#define QUELLAR_WIDE_VERSIONS
#endif

namespace platform::detail {

namespace {

// x / 255, rounded down, for x up to 255 * 255.
inline std::uint32_t Div255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// The texel after modulation, with its colour multiplied by its alpha: a, r, g, b.
struct Source {
    std::uint32_t A, R, G, B;
};
inline Source Modulated(std::uint32_t texel, std::uint32_t mr, std::uint32_t mg, std::uint32_t mb, std::uint32_t ma) {
    const std::uint32_t a = Div255((texel >> 24) * ma);
    return {a, Div255(Div255(((texel >> 16) & 255) * mr) * a), Div255(Div255(((texel >> 8) & 255) * mg) * a),
            Div255(Div255((texel & 255) * mb) * a)};
}

QUELLAR_WIDE_VERSIONS
void LightRows(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h, std::uint32_t mr,
               std::uint32_t mg, std::uint32_t mb, std::uint32_t ma) {
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* from = src + std::ptrdiff_t(y) * srcPitch;
        std::uint32_t* to = dst + std::ptrdiff_t(y) * dstPitch;
        for (int x = 0; x < w; ++x) {
            const Source s = Modulated(from[x], mr, mg, mb, ma);
            const std::uint32_t d = to[x];
            const std::uint32_t r = std::min(255u, s.R + ((d >> 16) & 255));
            const std::uint32_t g = std::min(255u, s.G + ((d >> 8) & 255));
            const std::uint32_t b = std::min(255u, s.B + (d & 255));
            to[x] = (d & 0xFF000000u) | (r << 16) | (g << 8) | b;
        }
    }
}

QUELLAR_WIDE_VERSIONS
void AlphaRows(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h, std::uint32_t mr,
               std::uint32_t mg, std::uint32_t mb, std::uint32_t ma) {
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* from = src + std::ptrdiff_t(y) * srcPitch;
        std::uint32_t* to = dst + std::ptrdiff_t(y) * dstPitch;
        for (int x = 0; x < w; ++x) {
            const Source s = Modulated(from[x], mr, mg, mb, ma);
            const std::uint32_t d = to[x], rest = 255 - s.A;
            const std::uint32_t a = s.A + Div255(rest * (d >> 24));
            const std::uint32_t r = s.R + Div255(rest * ((d >> 16) & 255));
            const std::uint32_t g = s.G + Div255(rest * ((d >> 8) & 255));
            const std::uint32_t b = s.B + Div255(rest * (d & 255));
            to[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

}  // namespace

void BlendRows(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h,
               const SDL_Color& colour, bool light) {
    (light ? LightRows : AlphaRows)(src, srcPitch, dst, dstPitch, w, h, colour.r, colour.g, colour.b, colour.a);
}

}  // namespace platform::detail
