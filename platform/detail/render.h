// Internal to platform/: what the image store, the drawing code and the two display back-ends share.
// Both back-ends draw through an SDL renderer (a window's, or a software renderer on a surface), so
// the drawing code above them is one and the same.
#pragma once
#include "platform/graphics.h"
#include "platform/image.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

namespace platform {

// An image: its frames as pixmaps, and textures made on first draw for the renderer in force.
// Frames are uploaded in pages of at most kPageSize x kPageSize texels, each frame in a cell with a
// one-texel border copied from its edge (so filtering never reaches a neighbour): an animation drawn
// frame after frame stays on one texture and batches, and a 360-frame sequence is still not one huge
// texture. A frame too large for a page gets a page of its own.
// Textures belong to one renderer generation; when the graphics are closed the renderer takes its
// textures with it, so stale ones are only forgotten, never destroyed twice.
class Image {
public:
    static constexpr int kPageSize = 1024;

    ~Image();
    int Width = 0, Height = 0, Flags = 0;
    float HandleX = 0, HandleY = 0;
    std::vector<Pixmap> Frames;

    struct Page {
        SDL_Texture* Normal = nullptr;
        SDL_Texture* Mask = nullptr;  // alpha thresholded at one half, for the mask blend
        unsigned Generation = 0;
        int FirstFrame = 0, FrameCount = 0, Width = 0, Height = 0;
    };
    std::vector<Page> Pages;
    int Columns = 1, FramesPerPage = 1;
    bool Textured = false;  // a texture was ever made of it (until then it touches nothing of the renderer's)
    // Its places among the images that get their textures between frames (image.cpp), while it has them.
    bool Known = false, Waiting = false;
    std::list<Image*>::iterator KnownAt, WaitingAt;

    // Lays the frames out in pages (no textures yet).
    void LayOut();
    // Where a frame's texels start inside its page.
    void FrameOrigin(int frame, int& page, int& x, int& y) const;
    // The texture of the page holding the frame, for the current renderer (made now if needed); null
    // when graphics are closed, the frame is out of range or the renderer refuses it.
    SDL_Texture* Texture(int frame, bool maskVariant, int& pageWidth, int& pageHeight, int& x, int& y);
    // A frame's pixels changed: refreshes them in the live textures.
    void Refresh(int frame);
    void DropTextures();
    // Makes the first missing page texture (the normal one) for the current renderer; false when
    // every page has it (or graphics are closed).
    bool MakeNextTexture();
    // Every page has its normal texture for the current renderer.
    bool HasTextures() const;
};

namespace detail {

// The open canvas: its renderer and size in window pixels (the renderer's output), and the size the
// graphics were opened in (a window's, or the full-screen mode's). The two differ where the display
// kept a size of its own for a full-screen mode (an X server that cannot switch modes): the mode's
// picture is then stretched over the canvas, as a real mode change would show it. Renderer is null
// while graphics are closed.
struct Canvas {
    SDL_Renderer* Renderer = nullptr;
    int Width = 0, Height = 0;          // window pixels
    int ModeWidth = 0, ModeHeight = 0;  // GraphicsWidth and GraphicsHeight, the first virtual resolution
    int Depth = 0, Hertz = 60;
    unsigned Generation = 0;         // changes whenever a renderer is made
    bool Software = false;           // the renderer draws in software, into a surface in memory
    SDL_Surface* Surface = nullptr;  // that surface, when it is not the window's (headless)
};
Canvas& CurrentCanvas();

// Sends queued quads to the renderer (the batcher, batch.cpp). Must happen before a texture in use
// changes or goes away, before the clip changes, and before reading pixels or presenting.
void FlushDrawing();
// Called by the back-ends around opening and closing their renderer: the graphics were opened in
// width x height and the renderer draws pixelWidth x pixelHeight.
void CanvasOpened(SDL_Renderer* renderer, int width, int height, int pixelWidth, int pixelHeight, int depth, int hertz);
void CanvasClosing();
// The renderer's output changed its size (a window manager made the window full screen late): the
// picture is stretched over the new size from the next frame on.
void CanvasResized(int pixelWidth, int pixelHeight);
void ResetRenderState();

// The renderer's clip rectangle may have changed behind the drawing code's back (drawing into a
// texture): it is set again before the next shape.
void ClipLost();

// Software renderers: a frame drawn scaled or turned, ready as texels or a texture to copy one to one at
// (X, Y) with the draw's colour, alpha and blend (platform/transformed.cpp).
struct PreparedFrame {
    void* Kept = nullptr;  // the store's own record of it, for PreparedTexture
    int X = 0, Y = 0, W = 0, H = 0;
    const std::uint32_t* Pixels = nullptr;  // its texels (W x H), where they were kept
};
// How the renderer takes an upright quad p with texture coordinates uv on a page of pageW x pageH:
// the page's texels src go to the pixels dst, every part cut toward zero. False when the quad is
// turned or mirrored.
bool UprightCopy(const SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4], int pageW, int pageH, SDL_Rect& src,
                 SDL_Rect& dst);
// Blends rows of w 0xAARRGGBB texels onto rows of 32-bit pixels (red in bits 16-23, green 8-15, blue
// 0-7) as a software renderer copies them, modulated by colour (its alpha included): with the light
// blend (src * a + dst) or else the alpha blend (src * a + dst * (1 - a)). Pitches in pixels.
void BlendRows(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h,
               const SDL_Color& colour, bool light);
// Frames the drawing code blended itself so far; and whether it may (on by default).
std::size_t& BlendedDirectly();
bool& DirectBlends();
// The quad p (window pixels, corners in drawing order) with the texture coordinates uv on the page
// texture holding the frame; false when it is best drawn directly.
// Drawn with the solid blend, transparent texels replace what lies below, so none are cut away.
bool TransformedFrame(const Image& image, int frame, bool mask, bool solid, SDL_Texture* page, int pageW, int pageH,
                      const SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4], PreparedFrame& out);
// The prepared frame's texture, made when first asked for (before the store changes again); null
// when the renderer refuses.
SDL_Texture* PreparedTexture(const PreparedFrame& frame);
// The image's pixels changed or it goes away: its prepared frames are dropped.
void ForgetTransformed(const Image* image);
// Called on every present: frames not drawn for a while are dropped.
void TransformedFramePresented();
// Called before every present: images waiting for textures get them, within the time per frame.
void MakeWaitingTextures();
std::size_t ImageTexturesMade();
std::size_t TransformedFramesKept();

}  // namespace detail
}  // namespace platform
