// Images: frames kept as pixmaps, each uploaded to its own texture on first draw.
#include "platform/image.h"

#include "platform/render_internal.h"

#include <algorithm>

namespace platform {

namespace {

int defaultFlags = MaskedImage | FilteredImage;

int ResolveFlags(int flags) { return flags == DefaultImageFlags ? defaultFlags : flags; }

bool ValidFrame(const ImagePtr& image, int frame) {
    return image && frame >= 0 && frame < int(image->Frames.size());
}

// The mask colour takes effect when the image is made: matching texels become fully transparent
// (colour too, so filtering and the shade blend see nothing of them).
void ApplyMask(Pixmap& pixmap) {
    int r = 0, g = 0, b = 0;
    GetMaskColor(r, g, b);
    const std::uint32_t mask = Argb(0, r, g, b);
    for (auto& p : pixmap.Pixels)
        if ((p & 0x00FFFFFFu) == mask) p = 0;
}

SDL_Texture* Upload(const Pixmap& pixels, bool filtered) {
    SDL_Renderer* renderer = detail::CurrentCanvas().Renderer;
    if (!renderer || pixels.Empty()) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pixels.Width, pixels.Height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.Pixels.data(), pixels.Width * 4);
    SDL_SetTextureScaleMode(texture, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return texture;
}

}  // namespace

Image::~Image() {
    for (int i = 0; i < int(Textures.size()); ++i) DropTextures(i);
}

void Image::DropTextures(int frame) {
    if (frame < 0 || frame >= int(Textures.size())) return;
    auto& t = Textures[std::size_t(frame)];
    if ((t.Normal || t.Mask) && t.Generation == detail::CurrentCanvas().Generation &&
        detail::CurrentCanvas().Renderer) {
        detail::FlushDrawing();  // a queued quad may still use it
        if (t.Normal) SDL_DestroyTexture(t.Normal);
        if (t.Mask) SDL_DestroyTexture(t.Mask);
    }
    t = FrameTexture{};
}

SDL_Texture* Image::Texture(int frame, bool maskVariant) {
    if (frame < 0 || frame >= int(Frames.size())) return nullptr;
    const auto& canvas = detail::CurrentCanvas();
    if (!canvas.Renderer) return nullptr;
    auto& t = Textures[std::size_t(frame)];
    if (t.Generation != canvas.Generation) t = FrameTexture{};  // made for a renderer that is gone
    t.Generation = canvas.Generation;
    const bool filtered = (Flags & FilteredImage) != 0;
    if (!maskVariant) {
        if (!t.Normal) t.Normal = Upload(Frames[std::size_t(frame)], filtered);
        return t.Normal;
    }
    if (!t.Mask) {
        Pixmap thresholded = Frames[std::size_t(frame)];
        for (auto& p : thresholded.Pixels) p = AlphaOf(p) >= 128 ? (p | 0xFF000000u) : 0u;
        t.Mask = Upload(thresholded, filtered);
    }
    return t.Mask;
}

ImagePtr CreateImage(std::vector<Pixmap> frames, int flags) {
    if (frames.empty() || frames.front().Empty()) return nullptr;
    auto image = std::make_shared<Image>();
    image->Flags = ResolveFlags(flags);
    image->Width = frames.front().Width;
    image->Height = frames.front().Height;
    for (auto& frame : frames) {
        if (frame.Width != image->Width || frame.Height != image->Height) {
            // A frame of another size takes the first frame's size: its top-left part, padded clear.
            Pixmap sized(image->Width, image->Height);
            sized.Paste(frame, 0, 0);
            frame = std::move(sized);
        }
        if (image->Flags & MaskedImage) ApplyMask(frame);
    }
    image->Frames = std::move(frames);
    image->Textures.resize(image->Frames.size());
    return image;
}

ImagePtr CreateImage(const Pixmap& pixmap, int flags) { return CreateImage(std::vector<Pixmap>{pixmap}, flags); }

ImagePtr CreateImage(int width, int height, int frames, int flags) {
    if (width <= 0 || height <= 0 || frames <= 0) return nullptr;
    Pixmap blank(width, height);
    if (blank.Empty()) return nullptr;
    return CreateImage(std::vector<Pixmap>(std::size_t(frames), blank), flags);
}

int ImageWidth(const ImagePtr& image) { return image ? image->Width : 0; }
int ImageHeight(const ImagePtr& image) { return image ? image->Height : 0; }
int ImageFrames(const ImagePtr& image) { return image ? int(image->Frames.size()) : 0; }
int ImageFlagsOf(const ImagePtr& image) { return image ? image->Flags : 0; }

const Pixmap* ImagePixels(const ImagePtr& image, int frame) {
    return ValidFrame(image, frame) ? &image->Frames[std::size_t(frame)] : nullptr;
}

void UpdateImage(const ImagePtr& image, int frame, const Pixmap& pixels) {
    if (!ValidFrame(image, frame) || pixels.Width != image->Width || pixels.Height != image->Height) return;
    image->Frames[std::size_t(frame)] = pixels;
    if (image->Flags & MaskedImage) ApplyMask(image->Frames[std::size_t(frame)]);
    image->DropTextures(frame);  // made again from the new pixels on the next draw
}

void SetImageHandle(const ImagePtr& image, float x, float y) {
    if (!image) return;
    image->HandleX = x;
    image->HandleY = y;
}

void MidHandleImage(const ImagePtr& image) {
    if (image) SetImageHandle(image, float(image->Width) / 2.0f, float(image->Height) / 2.0f);
}

float ImageHandleX(const ImagePtr& image) { return image ? image->HandleX : 0.0f; }
float ImageHandleY(const ImagePtr& image) { return image ? image->HandleY : 0.0f; }

void SetDefaultImageFlags(int flags) {
    if (flags != DefaultImageFlags) defaultFlags = flags;
}
int DefaultImageFlagsValue() { return defaultFlags; }

}  // namespace platform
