// Images: one or more frames of equal size, kept as pixmaps in CPU memory (collisions and hit
// flashes need the pixels) and uploaded to the renderer on first draw. Each frame is its own
// texture, so a long sequence is never one huge texture.
#pragma once
#include "platform/pixmap.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

// Image flags.
enum ImageFlags : int {
    MaskedImage = 1,     // texels of the mask colour become transparent when the image is made
    FilteredImage = 2,   // linear filtering when scaled
    MipmappedImage = 4,  // accepted, no effect
    DynamicImage = 8,    // pixels may change later (UpdateImage)
    DefaultImageFlags = -1,
};

class Image;
using ImagePtr = std::shared_ptr<Image>;

// Makes an image of `frames` frames from pixmaps (all frames take the size of the first).
ImagePtr CreateImage(std::vector<Pixmap> frames, int flags = DefaultImageFlags);
// The same for worker threads, which must not read the render state: the flags are given (not
// DefaultImageFlags) and so is the mask colour, as GetMaskColor gives it on the drawing thread.
// An image made there is handed to the drawing thread unchanged; it is drawn, changed and let go
// only there.
ImagePtr CreateImage(std::vector<Pixmap> frames, int flags, int maskRed, int maskGreen, int maskBlue);
ImagePtr CreateImage(const Pixmap& pixmap, int flags = DefaultImageFlags);
// A blank image of the given size and frame count (all texels transparent).
ImagePtr CreateImage(int width, int height, int frames = 1, int flags = DefaultImageFlags);

// Queries on a null image, or a frame out of range, give 0 / null.
int ImageWidth(const ImagePtr& image);
int ImageHeight(const ImagePtr& image);
int ImageFrames(const ImagePtr& image);
int ImageFlagsOf(const ImagePtr& image);
const Pixmap* ImagePixels(const ImagePtr& image, int frame);
// Replaces the pixels of a frame (size must match; otherwise ignored). The texture is refreshed.
void UpdateImage(const ImagePtr& image, int frame, const Pixmap& pixels);

// The image handle: the point of the image placed at the drawing position, about which it turns
// and scales.
void SetImageHandle(const ImagePtr& image, float x, float y);
void MidHandleImage(const ImagePtr& image);
float ImageHandleX(const ImagePtr& image);
float ImageHandleY(const ImagePtr& image);

// Textures made between frames. With a time above 0, every image made on the drawing thread, and
// every one handed over with MakeTexturesSoon, gets its renderer textures at the following presents
// (Flip makes them before it presents, up to about that many milliseconds each time, at least one
// texture), rather than when it is first drawn: a picture loaded, or made ahead, is ready before it
// is shown. The images that exist when graphics are opened are taken up again for the new renderer.
// 0 (the default) switches it off; what is still waiting then is made at its first draw, as usual.
void SetTextureTimePerFrame(double ms);
double TextureTimePerFrame();
// An image made on another thread (CreateImage with the mask colour given) and handed to the
// drawing thread: it gets its textures between frames like the drawing thread's own. Callable from
// any thread; the image must not change afterwards on that thread.
void MakeTexturesSoon(const ImagePtr& image);
// Images still waiting for their textures.
std::size_t ImagesWaitingForTextures();

// Default flags for images made with DefaultImageFlags (initially MaskedImage | FilteredImage).
void SetDefaultImageFlags(int flags);
int DefaultImageFlagsValue();

}  // namespace platform
