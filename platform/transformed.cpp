// Frames drawn scaled or turned, kept ready for software renderers.
//
// A software renderer scales a frame afresh on every draw (with filtering: into a temporary surface
// of the drawn size, then blended from there), and draws a turned frame as two triangles, each
// rasterised into a temporary surface of the whole quad's bounding box and blended from there. The
// scenery draws the same big frames at the same scale and angle frame after frame, only moved, so
// the renderer itself draws each such frame once, untinted and unblended, into a texture of its
// drawn size, and later draws copy that texture one to one with the colour, alpha and blend of the
// moment. An upright frame comes out exactly as drawn directly; a turned one to within a pixel of
// its position, since the turned picture is reused at whole-pixel positions.
//
// The texture keeps only the rectangle around the texels that show (a turned frame's corners, a soft
// glow's edges are transparent), unless it is drawn with the solid blend, where transparent texels
// replace what lies below.
//
// What is kept for the alpha and light blends is the texels, which the drawing code blends onto the
// canvas itself (platform/graphics.cpp); a texture of them is made only when the renderer must draw
// them after all. Frames are drawn into one texture kept for the purpose and read back into one
// buffer, both reused, and the texels of a dropped frame serve the next one kept: on the machines
// that draw in software, fresh memory for a big frame costs more than drawing it (what must be fresh
// comes in huge pages, platform/detail/large_buffer.h).
//
// Only what is drawn in two frames running (or twice in one) is kept, so frames whose scale or angle
// changes on every draw (particles) never fill the store; what is not drawn for a while is dropped,
// and the store stays under a texel budget, the least recently drawn going first.
#include "platform/detail/large_buffer.h"
#include "platform/detail/render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace platform::detail {

namespace {

constexpr long long kTexelBudget = 24LL << 20;  // 96 MB of textures at most
constexpr long long kLargestTexels = 4LL << 20;
constexpr long long kSmallestTexels = 64 * 64;  // below this a direct draw costs about as little
constexpr int kLargestSide = 4096;
constexpr unsigned long long kKeptFrames = 60;  // presents without a draw before a texture goes
// Texels of dropped frames' buffers held for the next frames kept: a big frame turned a little
// further, or shown again after a while, is kept anew, and memory that was filled once costs little
// to fill again.
constexpr long long kSpareTexels = 2 * kLargestTexels;
// Texels made ready per frame at most: a scene that appears whole is prepared over a few frames,
// drawn directly meanwhile, rather than in one long frame.
constexpr long long kTexelsPerFrame = 2LL << 20;

struct Key {
    const Image* Source;
    int Frame;
    bool Mask;
    bool Solid;
    float U0, V0, U1, V1;
    bool Upright;
    int A, B, C, D;  // upright: the drawn size; turned: the two edges from vertex 0 in 1/16 pixels

    bool operator<(const Key& o) const {
        return std::tie(Source, Frame, Mask, Solid, U0, V0, U1, V1, Upright, A, B, C, D) <
               std::tie(o.Source, o.Frame, o.Mask, o.Solid, o.U0, o.V0, o.U1, o.V1, o.Upright, o.A, o.B, o.C, o.D);
    }
};

struct Entry {
    SDL_Texture* Texture = nullptr;  // made when first needed
    int X = 0, Y = 0, W = 0, H = 0;  // the part kept, within the drawn size
    unsigned long long LastDrawn = 0;
    TexelBuffer Pixels;  // the texels, but for the solid blend (its texture is made at once)
};

struct Store {
    unsigned Generation = 0;
    bool Usable = false;  // a software renderer that can draw into textures
    std::map<Key, Entry> Entries;
    std::map<Key, unsigned long long> Seen;  // asked for once, with the present count then
    long long Texels = 0;
    long long MadeThisFrame = 0;
    unsigned long long Presents = 0;
    SDL_Texture* Target = nullptr;  // where frames are drawn to be kept, reused
    int TargetW = 0, TargetH = 0;
    TexelBuffer Scratch;             // the texels read back from it, reused
    std::vector<TexelBuffer> Spare;  // buffers of dropped frames (kSpareTexels at most), the oldest first
    long long SpareTexels = 0;
};

// Never destroyed: images held by other static objects may forget their entries while the program exits.
Store& store = *new Store;

// Keeps a buffer no longer needed for a frame to come (emptying it), the oldest spares going first
// past kSpareTexels.
void GiveBack(TexelBuffer& buffer) {
    TexelBuffer spare = std::move(buffer);
    buffer = {};
    if ((long long)spare.capacity() < kSmallestTexels) return;
    store.SpareTexels += (long long)spare.capacity();
    store.Spare.push_back(std::move(spare));
    while (store.SpareTexels > kSpareTexels) {
        store.SpareTexels -= (long long)store.Spare.front().capacity();
        store.Spare.erase(store.Spare.begin());
    }
}

void Destroy(Entry& entry) {
    const Canvas& canvas = CurrentCanvas();
    if (entry.Texture && store.Generation == canvas.Generation && canvas.Renderer) SDL_DestroyTexture(entry.Texture);
    store.Texels -= (long long)entry.W * entry.H;
    entry.Texture = nullptr;
    GiveBack(entry.Pixels);
}

// A buffer of at least texels: the smallest spare that holds them, or a new one.
TexelBuffer BufferFor(std::size_t texels) {
    auto best = store.Spare.end();
    for (auto it = store.Spare.begin(); it != store.Spare.end(); ++it)
        if (it->capacity() >= texels && (best == store.Spare.end() || it->capacity() < best->capacity())) best = it;
    if (best == store.Spare.end()) {
        // A big buffer takes whole huge pages anyway: the room up to the next one is given too.
        TexelBuffer made;
        constexpr std::size_t perPage = LargeBufferAllocator<std::uint32_t>::kLargeBytes / sizeof(std::uint32_t);
        made.reserve(texels >= perPage ? (texels + perPage - 1) / perPage * perPage : texels);
        return made;
    }
    TexelBuffer buffer = std::move(*best);
    store.Spare.erase(best);
    store.SpareTexels -= (long long)buffer.capacity();
    return buffer;
}

// The store belongs to one renderer: a new one starts it empty (the old renderer took its textures).
void Follow() {
    const Canvas& canvas = CurrentCanvas();
    if (store.Generation == canvas.Generation) return;
    store.Entries.clear();
    store.Seen.clear();
    store.Texels = 0;
    store.Generation = canvas.Generation;
    store.Usable = false;
    store.Target = nullptr;  // went with the old renderer
    store.TargetW = store.TargetH = 0;
    SDL_RendererInfo info{};
    if (canvas.Renderer && SDL_GetRendererInfo(canvas.Renderer, &info) == 0)
        store.Usable = (info.flags & SDL_RENDERER_SOFTWARE) != 0 && SDL_RenderTargetSupported(canvas.Renderer);
}

void MakeRoom(long long texels) {
    if (store.Texels + texels > kTexelBudget) FlushDrawing();  // a queued quad may still use one that goes
    while (store.Texels + texels > kTexelBudget && !store.Entries.empty()) {
        auto oldest = std::min_element(store.Entries.begin(), store.Entries.end(), [](const auto& a, const auto& b) {
            return a.second.LastDrawn < b.second.LastDrawn;
        });
        Destroy(oldest->second);
        store.Entries.erase(oldest);
    }
}

// Draws the quad, untinted and unblended, into the top-left w x h of the store's drawing texture
// with its vertices moved by -offset, and reads those texels into the store's scratch buffer
// (w texels a row); false when the renderer refuses. The drawing texture and the buffer are kept
// from one frame made to the next: a fresh texture and buffer of a big frame cost more in new
// memory than the drawing itself.
bool Render(SDL_Texture* page, const SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4], float offsetX, float offsetY, int w,
            int h) {
    SDL_Renderer* renderer = CurrentCanvas().Renderer;
    if (!store.Target || store.TargetW < w || store.TargetH < h) {
        int tw = std::max(w, store.TargetW), th = std::max(h, store.TargetH);
        if ((long long)tw * th > kLargestTexels) tw = w, th = h;  // never more than the largest frame kept
        if (store.Target) SDL_DestroyTexture(store.Target);
        store.Target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
        store.TargetW = store.Target ? tw : 0;
        store.TargetH = store.Target ? th : 0;
        if (!store.Target) return false;
    }
    FlushDrawing();  // what is queued goes to the screen first
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, store.Target) != 0) return false;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    const SDL_Rect area{0, 0, w, h};
    SDL_RenderFillRect(renderer, &area);
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_NONE);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = SDL_Vertex{{p[i].x - offsetX, p[i].y - offsetY}, white, uv[i]};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, page, vertices, 4, indices, 6);
    const std::size_t texels = std::size_t(w) * std::size_t(h);
    if (store.Scratch.size() < texels) store.Scratch.resize(texels);
    const bool read = SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, store.Scratch.data(), w * 4) == 0;
    SDL_SetRenderTarget(renderer, previous);
    ClipLost();
    return read;
}

// Keeps the w x h texels in the scratch buffer in entry, cut down to the rectangle around the texels
// with alpha (all of it when there are none) unless drawn solid, where transparent texels replace
// what lies below.
void Keep(Entry& entry, bool solid) {
    const int fullW = entry.W, fullH = entry.H;
    const std::uint32_t* pixels = store.Scratch.data();
    int left = 0, top = 0, w = fullW, h = fullH;
    if (!solid) {
        auto shows = [&](int x, int y) {
            return (pixels[std::size_t(y) * std::size_t(fullW) + std::size_t(x)] >> 24) != 0;
        };
        auto rowShows = [&](int y) {
            for (int x = 0; x < fullW; ++x)
                if (shows(x, y)) return true;
            return false;
        };
        int bottom = fullH - 1;
        while (top < fullH && !rowShows(top)) ++top;
        if (top == fullH) {  // nothing shows: one transparent texel
            top = 0;
            w = h = 1;
        } else {
            while (!rowShows(bottom)) --bottom;
            int right = 0;
            left = fullW - 1;
            for (int y = top; y <= bottom; ++y) {
                int x = 0;
                while (x < left && !shows(x, y)) ++x;
                left = std::min(left, x);
                x = fullW - 1;
                while (x > right && !shows(x, y)) --x;
                right = std::max(right, x);
            }
            right = std::max(right, left);
            w = right - left + 1;
            h = bottom - top + 1;
        }
    }
    const std::uint32_t* first = pixels + std::size_t(top) * std::size_t(fullW) + std::size_t(left);
    entry.Pixels = BufferFor(std::size_t(w) * std::size_t(h));
    entry.Pixels.resize(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(first + std::size_t(y) * std::size_t(fullW), w, entry.Pixels.begin() + std::ptrdiff_t(y) * w);
    entry.X = left;
    entry.Y = top;
    entry.W = w;
    entry.H = h;
}

// The entry's texture, made from its texels when first asked for: the alpha and light blends are
// mostly blended from the texels without the renderer, and a texture of a big frame costs more in
// new memory than it is worth then. Null when the renderer refuses.
SDL_Texture* TextureOf(Entry& entry) {
    if (entry.Texture || entry.Pixels.empty()) return entry.Texture;
    entry.Texture = SDL_CreateTexture(CurrentCanvas().Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      entry.W, entry.H);
    if (entry.Texture) SDL_UpdateTexture(entry.Texture, nullptr, entry.Pixels.data(), entry.W * 4);
    return entry.Texture;
}

}  // namespace

bool UprightCopy(const SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4], int pageW, int pageH, SDL_Rect& src,
                 SDL_Rect& dst) {
    if (!(p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x)) return false;
    // As the renderer takes a quad: whole texels from its top-left corner, whole pixels for its
    // place and size, every part cut toward zero.
    const int vertexA = p[0].x <= p[1].x ? (p[0].y <= p[3].y ? 0 : 3) : (p[0].y <= p[3].y ? 1 : 2);
    const int vertexB = (vertexA + 2) % 4;
    const float dx = p[vertexA].x, dy = p[vertexA].y;
    dst = SDL_Rect{int(dx), int(dy), int(p[vertexB].x - dx), int(p[vertexB].y - dy)};
    src.x = int(uv[vertexA].x * float(pageW));
    src.y = int(uv[vertexA].y * float(pageH));
    src.w = int(uv[vertexB].x * float(pageW) - float(src.x));
    src.h = int(uv[vertexB].y * float(pageH) - float(src.y));
    return src.w > 0 && src.h > 0;
}

bool TransformedFrame(const Image& image, int frame, bool mask, bool solid, SDL_Texture* page, int pageW, int pageH,
                      const SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4], PreparedFrame& out) {
    Follow();
    if (!store.Usable || !page) return false;
    const bool upright = p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x;
    Key key{&image, frame, mask, solid, uv[0].x, uv[0].y, uv[2].x, uv[2].y, upright, 0, 0, 0, 0};
    float offsetX = 0, offsetY = 0;
    int w = 0, h = 0;
    if (upright) {
        SDL_Rect src, dst;
        if (!UprightCopy(p, uv, pageW, pageH, src, dst)) return false;  // mirrored: left to the renderer
        if (src.w == dst.w && src.h == dst.h) return false;             // a plain copy: nothing to gain
        w = dst.w;
        h = dst.h;
        out.X = dst.x;
        out.Y = dst.y;
        offsetX = float(out.X);
        offsetY = float(out.Y);
        key.A = w;
        key.B = h;
    } else {
        float left = p[0].x, right = p[0].x, top = p[0].y, bottom = p[0].y;
        for (const auto& q : p) {
            left = std::min(left, q.x);
            right = std::max(right, q.x);
            top = std::min(top, q.y);
            bottom = std::max(bottom, q.y);
        }
        out.X = int(std::floor(left));
        out.Y = int(std::floor(top));
        offsetX = float(out.X);
        offsetY = float(out.Y);
        w = int(std::ceil(right)) - out.X;
        h = int(std::ceil(bottom)) - out.Y;
        key.A = int(std::lround((p[1].x - p[0].x) * 16));
        key.B = int(std::lround((p[1].y - p[0].y) * 16));
        key.C = int(std::lround((p[3].x - p[0].x) * 16));
        key.D = int(std::lround((p[3].y - p[0].y) * 16));
    }
    const long long texels = (long long)w * h;
    if (w <= 0 || h <= 0 || w > kLargestSide || h > kLargestSide || texels < kSmallestTexels || texels > kLargestTexels)
        return false;

    auto found = store.Entries.find(key);
    if (found == store.Entries.end()) {
        auto seen = store.Seen.find(key);
        if (seen == store.Seen.end()) {
            store.Seen.emplace(key, store.Presents);
            return false;
        }
        if (seen->second + 1 < store.Presents) {  // not drawn in the last frame: a passing scale or angle
            seen->second = store.Presents;
            return false;
        }
        if (store.MadeThisFrame > 0 && store.MadeThisFrame + texels > kTexelsPerFrame) {
            seen->second = store.Presents;  // next frame, then
            return false;
        }
        store.Seen.erase(seen);
        // The same frame kept at another scale or angle and not drawn since the last frame has
        // most likely been replaced by this one: it goes now, not kKeptFrames later, and its
        // buffer (memory already filled once) serves this one.
        for (auto it = store.Entries.begin(); it != store.Entries.end();) {
            if (it->first.Source == &image && it->first.Frame == frame && it->second.LastDrawn + 1 < store.Presents) {
                FlushDrawing();
                Destroy(it->second);
                it = store.Entries.erase(it);
            } else {
                ++it;
            }
        }
        store.MadeThisFrame += texels;
        MakeRoom(texels);
        if (!Render(page, p, uv, offsetX, offsetY, w, h)) return false;
        Entry made{nullptr, 0, 0, w, h, store.Presents, {}};
        Keep(made, solid);
        if (solid) {  // drawn by the renderer: its texels are not kept
            if (!TextureOf(made)) return false;
            GiveBack(made.Pixels);
        }
        store.Texels += (long long)made.W * made.H;
        found = store.Entries.emplace(key, std::move(made)).first;
    }
    Entry& entry = found->second;
    entry.LastDrawn = store.Presents;
    out.Kept = &entry;
    out.Pixels = entry.Pixels.empty() ? nullptr : entry.Pixels.data();
    out.X += entry.X;
    out.Y += entry.Y;
    out.W = entry.W;
    out.H = entry.H;
    return true;
}

SDL_Texture* PreparedTexture(const PreparedFrame& frame) {
    return frame.Kept ? TextureOf(*static_cast<Entry*>(frame.Kept)) : nullptr;
}

void ForgetTransformed(const Image* image) {
    for (auto it = store.Entries.begin(); it != store.Entries.end();) {
        if (it->first.Source == image) {
            FlushDrawing();  // a queued quad may still use it
            Destroy(it->second);
            it = store.Entries.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = store.Seen.begin(); it != store.Seen.end();)
        it = it->first.Source == image ? store.Seen.erase(it) : std::next(it);
}

void TransformedFramePresented() {
    ++store.Presents;
    store.MadeThisFrame = 0;
    for (auto it = store.Entries.begin(); it != store.Entries.end();) {
        if (it->second.LastDrawn + kKeptFrames < store.Presents) {
            Destroy(it->second);
            it = store.Entries.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = store.Seen.begin(); it != store.Seen.end();)
        it = it->second + 1 < store.Presents ? store.Seen.erase(it) : std::next(it);
}

std::size_t TransformedFramesKept() {
    Follow();
    return store.Entries.size();
}

}  // namespace platform::detail
