// Internal to platform/: what the image store, the drawing code and the two display back-ends share.
// Both back-ends draw through an SDL renderer (a window's, or a software renderer on a surface), so
// the drawing code above them is one and the same.
#pragma once
#include "platform/graphics.h"
#include "platform/image.h"

#include <SDL.h>

#include <vector>

namespace platform {

// An image: its frames as pixmaps, and per frame a texture made on first draw for the renderer in
// force. Textures belong to one renderer generation; when the graphics are closed the renderer takes
// its textures with it, so stale ones are only forgotten, never destroyed twice.
class Image {
public:
    ~Image();
    int Width = 0, Height = 0, Flags = 0;
    float HandleX = 0, HandleY = 0;
    std::vector<Pixmap> Frames;
    struct FrameTexture {
        SDL_Texture* Normal = nullptr;
        SDL_Texture* Mask = nullptr;  // alpha thresholded at one half, for the mask blend
        unsigned Generation = 0;
    };
    std::vector<FrameTexture> Textures;

    // The frame's texture for the current renderer (made now if needed); null when graphics are
    // closed, the frame is out of range or the renderer refuses it.
    SDL_Texture* Texture(int frame, bool maskVariant);
    void DropTextures(int frame);  // forgets (and destroys when still alive) a frame's textures
};

namespace detail {

// The open canvas: its renderer and size in window pixels. Renderer is null while graphics are closed.
struct Canvas {
    SDL_Renderer* Renderer = nullptr;
    int Width = 0, Height = 0, Depth = 0, Hertz = 60;
    unsigned Generation = 0;  // changes whenever a renderer is made
};
Canvas& CurrentCanvas();

// Sends queued quads to the renderer. Must happen before a texture in use changes or goes away,
// before the clip changes, and before reading pixels or presenting.
void FlushDrawing();
// Called by the back-ends around opening and closing their renderer.
void CanvasOpened(SDL_Renderer* renderer, int width, int height, int depth, int hertz);
void CanvasClosing();
void ResetRenderState();

// Back-end operations (display_sdl.cpp and display_headless.cpp).
namespace sdl {
bool Open(int width, int height, int depth, int hertz);
void Close();
void Present(int sync);
DisplayMode Desktop();
std::vector<DisplayMode> Modes();
void SetTitle(const std::string& title);
bool SetIcon(const Pixmap& icon);
void SetTopmost(bool topmost);
void ToggleCaption();
void ShowPointer(bool show);
void WindowSize(float& width, float& height);
}  // namespace sdl
namespace headless {
bool Open(int width, int height, int depth, int hertz);
void Close();
void Present(int sync);
DisplayMode Desktop();
std::vector<DisplayMode> Modes();
int RefreshRate();
void ResetDisplay();
}  // namespace headless

}  // namespace detail
}  // namespace platform
