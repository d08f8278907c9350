// The drawing batcher: shapes in window pixels queued per texture and blend mode and sent to the
// renderer with one SDL_RenderGeometry each time the texture, the blend or the clip changes, and
// before pixels are read or presented (detail/batch.h).
#include "platform/detail/batch.h"

#include "platform/detail/render.h"

#include <algorithm>
#include <cmath>

namespace platform::detail {

namespace {

struct Queue {
    SDL_Texture* Texture = nullptr;
    SDL_BlendMode Mode = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> Vertices;
    std::vector<int> Indices;
};
// Never destroyed: images held by other static objects may flush it while the program exits.
Queue& queue = *new Queue;
SDL_Rect appliedClip{0, 0, 0, 0};
bool clipApplied = false;
constexpr std::size_t kMaxQueuedVertices = 4 * 4096;

// Window coordinates past this (or not numbers at all, from a NaN scale or rotation) mean a shape
// that cannot be meant; it is left out rather than handed to the rasteriser.
constexpr float kMaxCoordinate = 1e7f;

void QueueWholeQuad(const SDL_FPoint (&p)[4], const SDL_Color& colour, float u0, float v0, float u1, float v1) {
    const int base = int(queue.Vertices.size());
    queue.Vertices.push_back(SDL_Vertex{p[0], colour, SDL_FPoint{u0, v0}});
    queue.Vertices.push_back(SDL_Vertex{p[1], colour, SDL_FPoint{u1, v0}});
    queue.Vertices.push_back(SDL_Vertex{p[2], colour, SDL_FPoint{u1, v1}});
    queue.Vertices.push_back(SDL_Vertex{p[3], colour, SDL_FPoint{u0, v1}});
    for (int i : {0, 1, 2, 0, 2, 3}) queue.Indices.push_back(base + i);
}

// A software renderer draws an upright stretched quad that reaches past the canvas through a
// temporary surface of the whole quad: a frame scaled up thousands of times (a bad scale in a data
// file) would take gigabytes and minutes for one draw. An upright quad larger than this is cut down
// to what shows instead; the game's own quads stay far below the limit.
constexpr double kLargestUncutQuad = 4096.0 * 4096.0;
// Texels up to this many pixels long are cut at their edges, at most one texel past the clip, so
// the rest is drawn in one piece; longer ones are drawn texel by texel, each cut to the clip.
constexpr double kLargestUncutTexel = 256;

// A piece of one axis of a cut quad: window coordinates and the texture coordinates they take.
struct Span {
    float Low, High, LowUv, HighUv;
};

// The pieces of the axis along which window coordinate a (page texel ta) runs to b (texel tb)
// that cover its part within [clipLow, clipHigh), each a whole number of texels.
std::vector<Span> CutAxis(double a, double b, double ta, double tb, double clipLow, double clipHigh, int page) {
    std::vector<Span> spans;
    const double low = std::max(std::min(a, b), clipLow), high = std::min(std::max(a, b), clipHigh);
    if (!(low < high) || page <= 0 || ta == tb) return spans;
    const double perTexel = (b - a) / (tb - ta);
    auto windowAt = [&](double t) { return a + (t - ta) * perTexel; };
    const double t0 = ta + (low - a) / perTexel, t1 = ta + (high - a) / perTexel;
    const double first = std::max(std::floor(std::min(t0, t1)), std::min(ta, tb));
    const double last = std::min(std::ceil(std::max(t0, t1)), std::max(ta, tb));
    auto add = [&](double from, double to, double lowClip, double highClip) {
        double w0 = windowAt(from), w1 = windowAt(to);
        if (w0 > w1) {
            std::swap(w0, w1);
            std::swap(from, to);
        }
        spans.push_back(
            Span{float(std::max(w0, lowClip)), float(std::min(w1, highClip)), float(from / page), float(to / page)});
    };
    if (std::fabs(perTexel) <= kLargestUncutTexel) {
        add(first, last, -HUGE_VAL, HUGE_VAL);
    } else {
        for (double t = first; t < last; t = std::floor(t) + 1) add(t, std::min(std::floor(t) + 1, last), low, high);
    }
    return spans;
}

// The upright quad p (edge 0-1 level, edge 0-3 upright) cut to the clip rectangle.
void QueueCutQuad(const SDL_FPoint (&p)[4], const SDL_Color& colour, float u0, float v0, float u1, float v1) {
    int pageW = 0, pageH = 0;
    if (!queue.Texture || SDL_QueryTexture(queue.Texture, nullptr, nullptr, &pageW, &pageH) != 0) return;
    const SDL_Rect clip = clipApplied ? appliedClip : SDL_Rect{0, 0, CurrentCanvas().Width, CurrentCanvas().Height};
    const auto columns =
        CutAxis(p[0].x, p[1].x, double(u0) * pageW, double(u1) * pageW, clip.x, clip.x + clip.w, pageW);
    const auto rows = CutAxis(p[0].y, p[3].y, double(v0) * pageH, double(v1) * pageH, clip.y, clip.y + clip.h, pageH);
    for (const Span& row : rows)
        for (const Span& column : columns) {
            const SDL_FPoint piece[4] = {
                {column.Low, row.Low}, {column.High, row.Low}, {column.High, row.High}, {column.Low, row.High}};
            if (queue.Vertices.size() + 4 > kMaxQueuedVertices) FlushDrawing();
            if (Drawable(piece, 4)) QueueWholeQuad(piece, colour, column.LowUv, row.LowUv, column.HighUv, row.HighUv);
        }
}

}  // namespace

void BatchFor(SDL_Texture* texture, SDL_BlendMode mode, std::size_t vertices) {
    if (queue.Texture != texture || queue.Mode != mode || queue.Vertices.size() + vertices > kMaxQueuedVertices)
        FlushDrawing();
    queue.Texture = texture;
    queue.Mode = mode;
}

void ClipTo(const SDL_Rect& want) {
    if (clipApplied && want.x == appliedClip.x && want.y == appliedClip.y && want.w == appliedClip.w &&
        want.h == appliedClip.h)
        return;
    FlushDrawing();
    SDL_RenderSetClipRect(CurrentCanvas().Renderer, &want);
    appliedClip = want;
    clipApplied = true;
}

const SDL_Rect& AppliedClip() { return appliedClip; }

void ClipLost() { clipApplied = false; }

// A shape is drawable when its coordinates are sane and its bounding box reaches into the clip
// rectangle: one wholly outside it would only cost the renderer its set-up.
bool Drawable(const SDL_FPoint* points, std::size_t count) {
    float left = kMaxCoordinate, right = -kMaxCoordinate, top = kMaxCoordinate, bottom = -kMaxCoordinate;
    for (std::size_t i = 0; i < count; ++i) {
        if (!(std::fabs(points[i].x) <= kMaxCoordinate) || !(std::fabs(points[i].y) <= kMaxCoordinate)) return false;
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    if (!clipApplied) return true;
    return right > float(appliedClip.x) && left < float(appliedClip.x + appliedClip.w) &&
           bottom > float(appliedClip.y) && top < float(appliedClip.y + appliedClip.h);
}

void QueueQuad(const SDL_FPoint (&p)[4], const SDL_Color& colour, float u0, float v0, float u1, float v1) {
    if (!Drawable(p, 4)) return;
    const bool upright = p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x;
    if (upright && std::fabs(double(p[1].x) - p[0].x) * std::fabs(double(p[3].y) - p[0].y) > kLargestUncutQuad)
        QueueCutQuad(p, colour, u0, v0, u1, v1);
    else
        QueueWholeQuad(p, colour, u0, v0, u1, v1);
}

void QueueFan(const std::vector<SDL_FPoint>& points, const SDL_Color& colour) {
    const int base = int(queue.Vertices.size());
    for (const auto& p : points) queue.Vertices.push_back(SDL_Vertex{p, colour, SDL_FPoint{0.5f, 0.5f}});
    for (int i = 1; i + 1 < int(points.size()); ++i) {
        queue.Indices.push_back(base);
        queue.Indices.push_back(base + i);
        queue.Indices.push_back(base + i + 1);
    }
}

// Coloured shapes are drawn with a white texture rather than untextured: software rendering honours
// only the alpha blend for untextured triangles, and one texture for all shapes batches better.
SDL_Texture* whiteTexel = nullptr;
unsigned whiteTexelGeneration = 0;

SDL_Texture* WhiteTexel() {
    if (whiteTexel && whiteTexelGeneration == CurrentCanvas().Generation) return whiteTexel;
    // Not one texel but a few: a software renderer clips a stretched copy by cutting its source, and
    // the cut of a single texel is nothing.
    constexpr int Size = 32;
    whiteTexel =
        SDL_CreateTexture(CurrentCanvas().Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, Size, Size);
    whiteTexelGeneration = CurrentCanvas().Generation;
    if (whiteTexel) {
        const std::vector<Uint32> white(Size * Size, 0xFFFFFFFFu);
        SDL_UpdateTexture(whiteTexel, nullptr, white.data(), Size * 4);
    }
    return whiteTexel;
}

void FlushDrawing() {
    if (queue.Vertices.empty()) return;
    const Canvas& canvas = CurrentCanvas();
    if (canvas.Renderer) {
        // The renderer may turn a quad of one texel into a filled rectangle, drawn with the draw
        // blend mode, so both modes are set.
        if (queue.Texture) SDL_SetTextureBlendMode(queue.Texture, queue.Mode);
        SDL_SetRenderDrawBlendMode(canvas.Renderer, queue.Mode);
        SDL_RenderGeometry(canvas.Renderer, queue.Texture, queue.Vertices.data(), int(queue.Vertices.size()),
                           queue.Indices.data(), int(queue.Indices.size()));
    }
    queue.Vertices.clear();
    queue.Indices.clear();
}

void ResetBatch() {
    clipApplied = false;
    queue.Texture = nullptr;
    queue.Vertices.clear();
    queue.Indices.clear();
}

}  // namespace platform::detail
