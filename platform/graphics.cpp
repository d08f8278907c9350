// The display's front end, the render state and the drawing primitives, above both back-ends.
// Every primitive becomes triangles in window pixels for the batcher (batch.cpp), which queues them
// per texture and blend mode and sends them with SDL_RenderGeometry.
//
// Blends map onto the renderer like this: mask draws opaque through a copy of the frame whose alpha
// is thresholded at one half (and draws nothing when the global alpha is below one half); solid
// replaces; alpha blends; light adds src * alpha; shade multiplies the destination by the source
// (transparent texels leave it unchanged).
#include "platform/graphics.h"

#include "platform/detail/batch.h"
#include "platform/detail/driver.h"
#include "platform/detail/input_state.h"
#include "platform/detail/render.h"
#include "platform/font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform {

namespace {

struct RenderState {
    int R = 255, G = 255, B = 255;
    int ClsR = 0, ClsG = 0, ClsB = 0;
    int MaskR = 0, MaskG = 0, MaskB = 0;
    float Alpha = 1;
    int Blend = MaskBlend;
    float Rotation = 0, Sin = 0, Cos = 1;
    float ScaleX = 1, ScaleY = 1;
    float OriginX = 0, OriginY = 0;
    float HandleX = 0, HandleY = 0;
    int ViewX = 0, ViewY = 0, ViewW = 0, ViewH = 0;
    float LineWidth = 1;
    FontPtr Font;
    float VirtualW = 0, VirtualH = 0;
};

RenderState state;
detail::Canvas canvas;

int Clamp255(int v) { return std::clamp(v, 0, 255); }

// The window pixel nearest the centre of pixel p of a picture size pixels across, stretched over
// pixels window pixels (p itself when the two are the same).
int NearestPixel(int p, int size, int pixels) {
    if (size <= 0 || pixels <= 0 || size == pixels) return p;
    return int(std::clamp<long long>((2LL * p + 1) * pixels / (2LL * size), 0, pixels - 1));
}

float ScaleToWindowX() { return state.VirtualW > 0 ? float(canvas.Width) / state.VirtualW : 1.0f; }
float ScaleToWindowY() { return state.VirtualH > 0 ? float(canvas.Height) / state.VirtualH : 1.0f; }

SDL_Rect ViewportInWindow() {
    const float sx = ScaleToWindowX(), sy = ScaleToWindowY();
    const int x0 = int(std::lround(float(state.ViewX) * sx)), y0 = int(std::lround(float(state.ViewY) * sy));
    const int x1 = int(std::lround(float(state.ViewX + std::max(state.ViewW, 0)) * sx));
    const int y1 = int(std::lround(float(state.ViewY + std::max(state.ViewH, 0)) * sy));
    SDL_Rect r{std::clamp(x0, 0, canvas.Width), std::clamp(y0, 0, canvas.Height), 0, 0};
    r.w = std::clamp(x1, 0, canvas.Width) - r.x;
    r.h = std::clamp(y1, 0, canvas.Height) - r.y;
    r.w = std::max(r.w, 0);
    r.h = std::max(r.h, 0);
    return r;
}

// The viewport becomes the renderer's clip rectangle; an empty viewport draws nothing at all.
bool ApplyClip() {
    const SDL_Rect want = ViewportInWindow();
    if (want.w <= 0 || want.h <= 0) return false;
    detail::ClipTo(want);
    return true;
}

SDL_BlendMode RendererBlend(int blend) {
    switch (blend) {
        case MaskBlend:
        case AlphaBlend: return SDL_BLENDMODE_BLEND;
        case SolidBlend: return SDL_BLENDMODE_NONE;
        case LightBlend: return SDL_BLENDMODE_ADD;
        case ShadeBlend: return SDL_BLENDMODE_MUL;
        default: return SDL_BLENDMODE_BLEND;
    }
}

// The vertex colour of the render state, or nothing to draw: the mask blend below alpha one half,
// the alpha and light blends at alpha 0 and the light blend in black change no pixel.
bool StateColour(SDL_Color& colour) {
    const float alpha = state.Alpha >= 0.0f ? std::min(state.Alpha, 1.0f) : 0.0f;  // NaN counts as 0
    colour.r = Uint8(Clamp255(state.R));
    colour.g = Uint8(Clamp255(state.G));
    colour.b = Uint8(Clamp255(state.B));
    if (state.Blend == MaskBlend || state.Blend == SolidBlend) {
        if (state.Blend == MaskBlend && alpha < 0.5f) return false;
        colour.a = 255;
    } else {
        colour.a = Uint8(std::lround(alpha * 255.0f));
        if ((state.Blend == AlphaBlend || state.Blend == LightBlend) && colour.a == 0) return false;
        if (state.Blend == LightBlend && colour.r == 0 && colour.g == 0 && colour.b == 0) return false;
    }
    return true;
}

SDL_BlendMode ShapeBlend() { return state.Blend == MaskBlend ? SDL_BLENDMODE_NONE : RendererBlend(state.Blend); }

// Room for one more shape with these settings, flushing what came before when they differ.
bool Prepare(SDL_Texture* texture, SDL_BlendMode mode, std::size_t vertices) {
    if (!canvas.Renderer || !ApplyClip()) return false;
    detail::BatchFor(texture, mode, vertices);
    return true;
}

// From local coordinates (already relative to the handle) through scale, rotation and position to
// window pixels.
struct Transform {
    float X, Y;        // drawing position plus origin, virtual units
    float A, B, C, D;  // local to virtual: x' = A x + B y, y' = C x + D y
    float WX, WY;      // virtual to window

    static Transform FromState(float x, float y) {
        Transform t;
        t.X = x + state.OriginX;
        t.Y = y + state.OriginY;
        t.A = state.Cos * state.ScaleX;
        t.B = -state.Sin * state.ScaleY;
        t.C = state.Sin * state.ScaleX;
        t.D = state.Cos * state.ScaleY;
        t.WX = ScaleToWindowX();
        t.WY = ScaleToWindowY();
        return t;
    }
    SDL_FPoint Apply(float lx, float ly) const {
        return SDL_FPoint{(X + A * lx + B * ly) * WX, (Y + C * lx + D * ly) * WY};
    }
};

// A filled rectangle in local coordinates.
void FillLocalRect(const Transform& t, float x0, float y0, float x1, float y1) {
    SDL_Color colour;
    if (!StateColour(colour)) return;
    if (!canvas.Renderer || !Prepare(detail::WhiteTexel(), ShapeBlend(), 4)) return;
    const SDL_FPoint p[4] = {t.Apply(x0, y0), t.Apply(x1, y0), t.Apply(x1, y1), t.Apply(x0, y1)};
    detail::QueueQuad(p, colour, 0, 0, 1, 1);
}

// A triangle fan in window pixels.
void FillFan(const std::vector<SDL_FPoint>& points) {
    if (points.size() < 3) return;
    SDL_Color colour;
    if (!StateColour(colour)) return;
    if (!Prepare(detail::WhiteTexel(), ShapeBlend(), points.size()) || !detail::Drawable(points.data(), points.size()))
        return;
    detail::QueueFan(points, colour);
}

// ---- Blends without the renderer ---------------------------------------------------------------

// A software renderer copies a frame with colour and alpha modulation through a routine that takes
// every format and flag a texel at a time: the scenery's big frames cost most of a frame there. A
// frame drawn upright, one texel to one pixel, in the alpha or light blend is blended here instead,
// straight into the canvas's pixels, to the renderer's own numbers (what it had queued is drawn
// first, so the order holds).

// The canvas's pixels, when a software renderer draws into them now (not into a texture) and they
// are 32-bit xRGB; null otherwise.
SDL_Surface* SoftwarePixels() {
    if (!canvas.Software || !canvas.Renderer || SDL_GetRenderTarget(canvas.Renderer)) return nullptr;
    SDL_Surface* surface = canvas.Surface;
    if (!surface) {
        SDL_Window* window = SDL_RenderGetWindow(canvas.Renderer);
        surface = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    if (!surface || SDL_MUSTLOCK(surface) || !surface->format || surface->format->BytesPerPixel != 4 ||
        surface->format->Rmask != 0x00FF0000u || surface->format->Gmask != 0x0000FF00u ||
        surface->format->Bmask != 0x000000FFu)
        return nullptr;
    return surface;
}

// Blends w x h texels (rows pitch apart) at (x, y) in window pixels, cut to the clip; false when the
// renderer must draw it.
bool BlendDirectly(const std::uint32_t* texels, int pitch, int x, int y, int w, int h, const SDL_Color& colour) {
    if ((state.Blend != AlphaBlend && state.Blend != LightBlend) || !detail::DirectBlends()) return false;
    SDL_Surface* surface = SoftwarePixels();
    if (!surface || !ApplyClip()) return false;
    const SDL_Rect& clip = detail::AppliedClip();
    const int left = std::max({x, clip.x, 0}), top = std::max({y, clip.y, 0});
    const int right = std::min({x + w, clip.x + clip.w, surface->w});
    const int bottom = std::min({y + h, clip.y + clip.h, surface->h});
    detail::FlushDrawing();
    SDL_RenderFlush(canvas.Renderer);
    ++detail::BlendedDirectly();
    if (left >= right || top >= bottom) return true;
    const int surfacePitch = surface->pitch / 4;
    detail::BlendRows(texels + std::ptrdiff_t(top - y) * pitch + (left - x), pitch,
                      static_cast<std::uint32_t*>(surface->pixels) + std::ptrdiff_t(top) * surfacePitch + left,
                      surfacePitch, right - left, bottom - top, colour, state.Blend == LightBlend);
    return true;
}

// The frame's own texels, when the quad copies them one to one: the drawn rectangle in window pixels.
bool OneToOne(const Image& image, int frame, const SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4], int pageW, int pageH,
              SDL_Rect& drawn, const std::uint32_t*& texels) {
    SDL_Rect src, dst;
    if (!detail::UprightCopy(p, uv, pageW, pageH, src, dst) || src.w != dst.w || src.h != dst.h) return false;
    int page = 0, fx = 0, fy = 0;
    image.FrameOrigin(frame, page, fx, fy);
    // Only the frame's texels: a cut that reaches the cell's border is left to the renderer.
    const int u = src.x - fx, v = src.y - fy;
    if (u < 0 || v < 0 || u + src.w > image.Width || v + src.h > image.Height) return false;
    drawn = dst;
    texels = image.Frames[std::size_t(frame)].Pixels.data() + std::ptrdiff_t(v) * image.Width + u;
    return true;
}

// Draws the source rectangle (sx, sy, sw, sh) of a frame over the local rectangle (x0, y0)-(x1, y1).
void DrawFrameLocal(const ImagePtr& image, int frame, const Transform& t, float x0, float y0, float x1, float y1,
                    float sx, float sy, float sw, float sh) {
    if (!image || frame < 0 || frame >= int(image->Frames.size()) || !canvas.Renderer) return;
    SDL_Color colour;
    if (!StateColour(colour)) return;
    int pageW = 0, pageH = 0, fx = 0, fy = 0;
    SDL_Texture* texture = image->Texture(frame, state.Blend == MaskBlend, pageW, pageH, fx, fy);
    if (!texture || !Prepare(texture, RendererBlend(state.Blend), 4)) return;
    // The source rectangle stays inside the frame, so nothing of a neighbouring cell shows.
    const float u0 = std::clamp(sx, 0.0f, float(image->Width)), v0 = std::clamp(sy, 0.0f, float(image->Height));
    const float u1 = std::clamp(sx + sw, 0.0f, float(image->Width)),
                v1 = std::clamp(sy + sh, 0.0f, float(image->Height));
    const float pw = float(pageW), ph = float(pageH);
    const SDL_FPoint p[4] = {t.Apply(x0, y0), t.Apply(x1, y0), t.Apply(x1, y1), t.Apply(x0, y1)};
    const float tu0 = (float(fx) + u0) / pw, tv0 = (float(fy) + v0) / ph, tu1 = (float(fx) + u1) / pw,
                tv1 = (float(fy) + v1) / ph;
    if (!detail::Drawable(p, 4)) return;
    const SDL_FPoint uv[4] = {{tu0, tv0}, {tu1, tv0}, {tu1, tv1}, {tu0, tv1}};
    detail::PreparedFrame prepared;
    if (detail::TransformedFrame(*image, frame, state.Blend == MaskBlend, state.Blend == SolidBlend, texture, pageW,
                                 pageH, p, uv, prepared)) {
        if (prepared.Pixels &&
            BlendDirectly(prepared.Pixels, prepared.W, prepared.X, prepared.Y, prepared.W, prepared.H, colour))
            return;
        if (SDL_Texture* kept = detail::PreparedTexture(prepared)) {
            if (!Prepare(kept, RendererBlend(state.Blend), 4)) return;
            const float px0 = float(prepared.X), py0 = float(prepared.Y);
            const float px1 = px0 + float(prepared.W), py1 = py0 + float(prepared.H);
            const SDL_FPoint q[4] = {{px0, py0}, {px1, py0}, {px1, py1}, {px0, py1}};
            detail::QueueQuad(q, colour, 0, 0, 1, 1);
            return;
        }
        if (!Prepare(texture, RendererBlend(state.Blend), 4)) return;
    }
    SDL_Rect drawn;
    const std::uint32_t* texels = nullptr;
    if (canvas.Software && OneToOne(*image, frame, p, uv, pageW, pageH, drawn, texels) &&
        BlendDirectly(texels, image->Width, drawn.x, drawn.y, drawn.w, drawn.h, colour))
        return;
    detail::QueueQuad(p, colour, tu0, tv0, tu1, tv1);
}

}  // namespace

// ---- Shared with the back-ends -------------------------------------------------------------

namespace detail {

Canvas& CurrentCanvas() { return canvas; }

std::size_t& BlendedDirectly() {
    static std::size_t count = 0;
    return count;
}

bool& DirectBlends() {
    static bool allowed = true;
    return allowed;
}

void CanvasOpened(SDL_Renderer* renderer, int width, int height, int pixelWidth, int pixelHeight, int depth,
                  int hertz) {
    canvas.Renderer = renderer;
    canvas.Width = pixelWidth;
    canvas.Height = pixelHeight;
    canvas.ModeWidth = width;
    canvas.ModeHeight = height;
    canvas.Depth = depth;
    canvas.Hertz = hertz;
    ++canvas.Generation;
    canvas.Surface = nullptr;
    SDL_RendererInfo info{};
    canvas.Software =
        renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    detail::ResetBatch();
    state.VirtualW = float(width);
    state.VirtualH = float(height);
    state.ViewX = state.ViewY = 0;
    state.ViewW = width;
    state.ViewH = height;
}

void CanvasClosing() {
    FlushDrawing();
    ResetBatch();
    canvas.Renderer = nullptr;
    canvas.Surface = nullptr;
    canvas.Width = canvas.Height = canvas.ModeWidth = canvas.ModeHeight = 0;
}

void CanvasResized(int pixelWidth, int pixelHeight) {
    if (!canvas.Renderer || pixelWidth <= 0 || pixelHeight <= 0) return;
    if (pixelWidth == canvas.Width && pixelHeight == canvas.Height) return;
    FlushDrawing();
    canvas.Width = pixelWidth;
    canvas.Height = pixelHeight;
    ClipLost();
}

void ResetRenderState() {
    const float vw = state.VirtualW, vh = state.VirtualH;
    FlushDrawing();
    state = RenderState{};
    state.VirtualW = vw;
    state.VirtualH = vh;
    state.ViewW = int(vw);
    state.ViewH = int(vh);
}

void MouseWindowSize(float& width, float& height) {
    if (canvas.Renderer && CurrentDriver().WindowSize(width, height)) return;
    width = float(canvas.Width);
    height = float(canvas.Height);
}

}  // namespace detail

// ---- Display and window ----------------------------------------------------------------------

DisplayMode DesktopMode() { return detail::CurrentDriver().Desktop(); }

std::vector<DisplayMode> GraphicsModes() { return detail::CurrentDriver().Modes(); }

bool GraphicsModeExists(int width, int height, int depth, int hertz) {
    for (const auto& m : GraphicsModes())
        if (m.Width == width && m.Height == height && (depth == 0 || m.Depth == depth) &&
            (hertz == 0 || m.Hertz == hertz))
            return true;
    return false;
}

namespace {
// The application's title: every window opened from now on carries it.
std::string windowTitle;
}  // namespace

bool OpenGraphics(int width, int height, int depth, int hertz) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    if (hertz <= 0) hertz = 60;
    CloseGraphics();
    const detail::Driver& driver = detail::CurrentDriver();
    const bool opened = driver.OpenDisplay(width, height, depth, hertz);
    if (opened) driver.SetTitle(windowTitle);
    return opened;
}

void CloseGraphics() {
    if (!canvas.Renderer) return;
    detail::CurrentDriver().CloseDisplay();
}

bool GraphicsOpen() { return canvas.Renderer != nullptr; }
int GraphicsWidth() { return canvas.ModeWidth; }
int GraphicsHeight() { return canvas.ModeHeight; }
int GraphicsDepth() { return canvas.Depth; }
int GraphicsHertz() { return detail::CurrentDriver().RefreshRate(); }

void SetWindowTitle(const std::string& title) {
    windowTitle = title;
    detail::CurrentDriver().SetTitle(title);
}
bool SetWindowIconFromPixmap(const Pixmap& icon) {
    if (icon.Empty()) return false;
    return detail::CurrentDriver().SetIcon(icon);
}
void SetWindowTopmost(bool topmost) { detail::CurrentDriver().SetTopmost(topmost); }
void ToggleWindowCaption() { detail::CurrentDriver().ToggleCaption(); }
void ShowMouse() { detail::CurrentDriver().ShowPointer(true); }
void HideMouse() { detail::CurrentDriver().ShowPointer(false); }

void Flip(int sync) {
    detail::FlushDrawing();
    // Before the present, so that a paced present absorbs the time in its wait.
    detail::MakeWaitingTextures();
    detail::TransformedFramePresented();
    detail::CurrentDriver().Present(sync);
    detail::InputFrameEnded();
}

void SetVirtualResolution(float width, float height) {
    if (!(width > 0) || !(height > 0)) return;
    detail::FlushDrawing();
    state.VirtualW = width;
    state.VirtualH = height;
}
float VirtualResolutionWidth() { return state.VirtualW; }
float VirtualResolutionHeight() { return state.VirtualH; }

// ---- Render state ----------------------------------------------------------------------------

void SetColor(int r, int g, int b) {
    state.R = r;
    state.G = g;
    state.B = b;
}
void GetColor(int& r, int& g, int& b) {
    r = state.R;
    g = state.G;
    b = state.B;
}
void SetClsColor(int r, int g, int b) {
    state.ClsR = r;
    state.ClsG = g;
    state.ClsB = b;
}
void GetClsColor(int& r, int& g, int& b) {
    r = state.ClsR;
    g = state.ClsG;
    b = state.ClsB;
}
void SetMaskColor(int r, int g, int b) {
    state.MaskR = Clamp255(r);
    state.MaskG = Clamp255(g);
    state.MaskB = Clamp255(b);
}
void GetMaskColor(int& r, int& g, int& b) {
    r = state.MaskR;
    g = state.MaskG;
    b = state.MaskB;
}
void SetAlpha(float alpha) { state.Alpha = alpha; }
float GetAlpha() { return state.Alpha; }
void SetBlend(int mode) {
    if (mode >= MaskBlend && mode <= ShadeBlend) state.Blend = mode;
}
int GetBlend() { return state.Blend; }
void SetRotation(float degrees) {
    state.Rotation = degrees;
    const double radians = double(degrees) * std::numbers::pi / 180.0;
    state.Sin = float(std::sin(radians));
    state.Cos = float(std::cos(radians));
}
float GetRotation() { return state.Rotation; }
void SetScale(float sx, float sy) {
    state.ScaleX = sx;
    state.ScaleY = sy;
}
void GetScale(float& sx, float& sy) {
    sx = state.ScaleX;
    sy = state.ScaleY;
}
void SetOrigin(float x, float y) {
    state.OriginX = x;
    state.OriginY = y;
}
void GetOrigin(float& x, float& y) {
    x = state.OriginX;
    y = state.OriginY;
}
void SetHandle(float x, float y) {
    state.HandleX = x;
    state.HandleY = y;
}
void GetHandle(float& x, float& y) {
    x = state.HandleX;
    y = state.HandleY;
}
void SetViewport(int x, int y, int w, int h) {
    state.ViewX = x;
    state.ViewY = y;
    state.ViewW = w;
    state.ViewH = h;
}
void GetViewport(int& x, int& y, int& w, int& h) {
    x = state.ViewX;
    y = state.ViewY;
    w = state.ViewW;
    h = state.ViewH;
}
void SetLineWidth(float width) { state.LineWidth = width; }
float GetLineWidth() { return state.LineWidth; }
void SetImageFont(const FontPtr& font) { state.Font = font; }
FontPtr GetImageFont() { return state.Font; }

// ---- Primitives ------------------------------------------------------------------------------

// A plain fill of whole pixels: the renderer's own rectangle fill, which a software renderer does as a
// memory fill rather than as a stretched texture.
void Cls() {
    if (!canvas.Renderer || !ApplyClip()) return;
    const SDL_Rect r = ViewportInWindow();
    detail::FlushDrawing();
    SDL_SetRenderDrawBlendMode(canvas.Renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(canvas.Renderer, Uint8(Clamp255(state.ClsR)), Uint8(Clamp255(state.ClsG)),
                           Uint8(Clamp255(state.ClsB)), 255);
    SDL_RenderFillRect(canvas.Renderer, &r);
}

void DrawRect(float x, float y, float w, float h) {
    const Transform t = Transform::FromState(x, y);
    FillLocalRect(t, -state.HandleX, -state.HandleY, w - state.HandleX, h - state.HandleY);
}

void DrawOval(float x, float y, float w, float h) {
    if (!canvas.Renderer) return;
    const Transform t = Transform::FromState(x, y);
    const float rx = w / 2, ry = h / 2;
    const float cx = rx - state.HandleX, cy = ry - state.HandleY;
    // Enough segments that the edge looks round at its drawn size.
    const float size = (std::fabs(rx * t.WX * state.ScaleX) + std::fabs(ry * t.WY * state.ScaleY));
    const int segments = std::clamp(int(size), 12, 256);
    std::vector<SDL_FPoint> points;
    points.reserve(std::size_t(segments));
    for (int i = 0; i < segments; ++i) {
        const double a = 2.0 * std::numbers::pi * i / segments;
        points.push_back(t.Apply(cx + rx * float(std::cos(a)), cy + ry * float(std::sin(a))));
    }
    FillFan(points);
}

void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel) {
    if (!canvas.Renderer) return;
    // Lines run through pixel centres, so a one-pixel line along a row covers exactly that row.
    Transform t = Transform::FromState(x1 + 0.5f, y1 + 0.5f);
    const SDL_FPoint a = t.Apply(-state.HandleX, -state.HandleY);
    const SDL_FPoint b = t.Apply(x2 - x1 - state.HandleX, y2 - y1 - state.HandleY);
    float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float width = std::max(state.LineWidth, 0.0f) * (t.WX + t.WY) / 2.0f;
    if (width <= 0) return;
    if (length > 0) {
        dx /= length;
        dy /= length;
    } else {
        dx = 1;
        dy = 0;
    }
    const float half = width / 2.0f;
    const float nx = -dy * half, ny = dx * half;
    // Square ends: the line covers its first pixel, and its last one unless asked not to.
    const SDL_FPoint s{a.x - dx * half, a.y - dy * half};
    const float endExtend = drawLastPixel ? half : -half;
    const SDL_FPoint e{b.x + dx * endExtend, b.y + dy * endExtend};
    std::vector<SDL_FPoint> quad = {
        {s.x + nx, s.y + ny}, {e.x + nx, e.y + ny}, {e.x - nx, e.y - ny}, {s.x - nx, s.y - ny}};
    FillFan(quad);
}

void DrawPoly(const std::vector<float>& xy) {
    if (!canvas.Renderer || xy.size() < 6) return;
    const Transform t = Transform::FromState(0, 0);
    std::vector<SDL_FPoint> points;
    points.reserve(xy.size() / 2);
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
        points.push_back(t.Apply(xy[i] - state.HandleX, xy[i + 1] - state.HandleY));
    FillFan(points);  // exact for convex polygons
}

void DrawImage(const ImagePtr& image, float x, float y, int frame) {
    if (!image) return;
    DrawImageRect(image, x, y, float(image->Width), float(image->Height), frame);
}

void DrawImageRect(const ImagePtr& image, float x, float y, float w, float h, int frame) {
    if (!image) return;
    DrawSubImageRect(image, x, y, w, h, 0, 0, float(image->Width), float(image->Height), frame);
}

void DrawSubImageRect(const ImagePtr& image, float x, float y, float w, float h, float sx, float sy, float sw, float sh,
                      int frame) {
    if (!image || image->Width <= 0 || image->Height <= 0 || sw == 0 || sh == 0) return;
    const Transform t = Transform::FromState(x, y);
    // The image handle is in image pixels; it stretches with the drawn size.
    const float hx = image->HandleX * w / sw, hy = image->HandleY * h / sh;
    DrawFrameLocal(image, frame, t, -hx, -hy, w - hx, h - hy, sx, sy, sw, sh);
}

void DrawText(const std::string& text, float x, float y) {
    FontPtr font = state.Font ? state.Font : DefaultFont();
    if (!font || !canvas.Renderer) return;
    const Transform t = Transform::FromState(x, y);
    float pen = 0;
    for (unsigned char ch : text) {
        const Glyph* glyph = font->GetGlyph(ch);
        if (!glyph) continue;
        if (glyph->Image) {
            const float gx = pen + glyph->OffsetX - state.HandleX, gy = glyph->OffsetY - state.HandleY;
            const float gw = float(glyph->Image->Width), gh = float(glyph->Image->Height);
            DrawFrameLocal(glyph->Image, 0, t, gx, gy, gx + gw, gy + gh, 0, 0, gw, gh);
        }
        pen += glyph->Advance;
    }
}

int TextWidth(const std::string& text) {
    FontPtr font = state.Font ? state.Font : DefaultFont();
    if (!font) return 0;
    float width = 0;
    for (unsigned char ch : text)
        if (const Glyph* glyph = font->GetGlyph(ch)) width += glyph->Advance;
    return int(width);
}

int TextHeight(const std::string& text) {
    FontPtr font = state.Font ? state.Font : DefaultFont();
    return font ? font->Height() : 0;
}

Pixmap GrabPixmap(int x, int y, int w, int h) {
    if (!canvas.Renderer) return Pixmap{};
    detail::FlushDrawing();
    const int x0 = std::clamp(x, 0, canvas.ModeWidth), y0 = std::clamp(y, 0, canvas.ModeHeight);
    const int x1 = int(std::clamp<long long>((long long)x + w, x0, canvas.ModeWidth));
    const int y1 = int(std::clamp<long long>((long long)y + h, y0, canvas.ModeHeight));
    Pixmap out(x1 - x0, y1 - y0);
    if (out.Empty()) return out;
    // The window pixels under the rectangle: the same ones, or (the picture stretched over a canvas
    // of another size) the pixel nearest each one's centre.
    const int px0 = NearestPixel(x0, canvas.ModeWidth, canvas.Width),
              py0 = NearestPixel(y0, canvas.ModeHeight, canvas.Height);
    const SDL_Rect r{px0, py0, NearestPixel(x1 - 1, canvas.ModeWidth, canvas.Width) - px0 + 1,
                     NearestPixel(y1 - 1, canvas.ModeHeight, canvas.Height) - py0 + 1};
    const bool oneToOne = canvas.Width == canvas.ModeWidth && canvas.Height == canvas.ModeHeight;
    Pixmap read = oneToOne ? Pixmap{} : Pixmap(r.w, r.h);
    Pixmap& target = oneToOne ? out : read;
    if (SDL_RenderReadPixels(canvas.Renderer, &r, SDL_PIXELFORMAT_ARGB8888, target.Pixels.data(), target.Width * 4) !=
        0)
        return Pixmap{};
    if (!oneToOne)
        for (int j = 0; j < out.Height; ++j) {
            const int row = NearestPixel(y0 + j, canvas.ModeHeight, canvas.Height) - r.y;
            for (int i = 0; i < out.Width; ++i)
                out.Pixels[std::size_t(j) * std::size_t(out.Width) + std::size_t(i)] =
                    read.Pixels[std::size_t(row) * std::size_t(r.w) +
                                std::size_t(NearestPixel(x0 + i, canvas.ModeWidth, canvas.Width) - r.x)];
        }
    for (auto& p : out.Pixels) p |= 0xFF000000u;  // the back buffer is opaque
    return out;
}

}  // namespace platform
