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

// A frame in its cell: the frame with a one-texel border copied from its outermost texels.
Pixmap Cell(const Pixmap& frame) {
    Pixmap cell(frame.Width + 2, frame.Height + 2);
    for (int y = -1; y <= frame.Height; ++y)
        for (int x = -1; x <= frame.Width; ++x)
            cell.Write(x + 1, y + 1,
                       frame.Read(std::clamp(x, 0, frame.Width - 1), std::clamp(y, 0, frame.Height - 1)));
    return cell;
}

void Threshold(Pixmap& pixmap) {
    for (auto& p : pixmap.Pixels) p = AlphaOf(p) >= 128 ? (p | 0xFF000000u) : 0u;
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

Image::~Image() { DropTextures(); }

void Image::LayOut() {
    const int cellW = Width + 2, cellH = Height + 2;
    Columns = std::max(1, PageSize / cellW);
    const int rows = std::max(1, PageSize / cellH);
    FramesPerPage = Columns * rows;
    Pages.clear();
    for (int first = 0; first < int(Frames.size()); first += FramesPerPage) {
        Page page;
        page.FirstFrame = first;
        page.FrameCount = std::min(FramesPerPage, int(Frames.size()) - first);
        page.Width = std::min(page.FrameCount, Columns) * cellW;
        page.Height = ((page.FrameCount + Columns - 1) / Columns) * cellH;
        Pages.push_back(page);
    }
}

void Image::FrameOrigin(int frame, int& page, int& x, int& y) const {
    page = frame / FramesPerPage;
    const int slot = frame % FramesPerPage;
    x = (slot % Columns) * (Width + 2) + 1;
    y = (slot / Columns) * (Height + 2) + 1;
}

void Image::DropTextures() {
    detail::ForgetTransformed(this);
    const auto& canvas = detail::CurrentCanvas();
    for (auto& page : Pages) {
        if ((page.Normal || page.Mask) && page.Generation == canvas.Generation && canvas.Renderer) {
            detail::FlushDrawing();  // a queued quad may still use them
            if (page.Normal) SDL_DestroyTexture(page.Normal);
            if (page.Mask) SDL_DestroyTexture(page.Mask);
        }
        page.Normal = page.Mask = nullptr;
    }
}

SDL_Texture* Image::Texture(int frame, bool maskVariant, int& pageWidth, int& pageHeight, int& x, int& y) {
    if (frame < 0 || frame >= int(Frames.size())) return nullptr;
    const auto& canvas = detail::CurrentCanvas();
    if (!canvas.Renderer) return nullptr;
    int pageIndex = 0;
    FrameOrigin(frame, pageIndex, x, y);
    Page& page = Pages[std::size_t(pageIndex)];
    pageWidth = page.Width;
    pageHeight = page.Height;
    if (page.Generation != canvas.Generation) {  // made for a renderer that is gone
        page.Normal = page.Mask = nullptr;
        page.Generation = canvas.Generation;
    }
    SDL_Texture*& texture = maskVariant ? page.Mask : page.Normal;
    if (!texture) {
        Pixmap pixels(page.Width, page.Height);
        for (int f = page.FirstFrame; f < page.FirstFrame + page.FrameCount; ++f) {
            int p = 0, fx = 0, fy = 0;
            FrameOrigin(f, p, fx, fy);
            pixels.Paste(Cell(Frames[std::size_t(f)]), fx - 1, fy - 1);
        }
        if (maskVariant) Threshold(pixels);
        texture = Upload(pixels, (Flags & FilteredImage) != 0);
    }
    return texture;
}

void Image::Refresh(int frame) {
    if (frame < 0 || frame >= int(Frames.size())) return;
    const auto& canvas = detail::CurrentCanvas();
    int pageIndex = 0, x = 0, y = 0;
    FrameOrigin(frame, pageIndex, x, y);
    Page& page = Pages[std::size_t(pageIndex)];
    if (page.Generation != canvas.Generation || !canvas.Renderer) return;  // made afresh on the next draw
    detail::FlushDrawing();  // quads already queued keep the old pixels
    detail::ForgetTransformed(this);
    Pixmap cell = Cell(Frames[std::size_t(frame)]);
    const SDL_Rect r{x - 1, y - 1, cell.Width, cell.Height};
    if (page.Normal) SDL_UpdateTexture(page.Normal, &r, cell.Pixels.data(), cell.Width * 4);
    if (page.Mask) {
        Threshold(cell);
        SDL_UpdateTexture(page.Mask, &r, cell.Pixels.data(), cell.Width * 4);
    }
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
    image->LayOut();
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
    image->Refresh(frame);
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
