// Images: frames kept as pixmaps, each uploaded to its own texture on first draw.
#include "platform/image.h"

#include "platform/detail/render.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform {

namespace {

int defaultFlags = MaskedImage | FilteredImage;

int ResolveFlags(int flags) { return flags == DefaultImageFlags ? defaultFlags : flags; }

bool ValidFrame(const ImagePtr& image, int frame) { return image && frame >= 0 && frame < int(image->Frames.size()); }

// The mask colour takes effect when the image is made: matching texels become fully transparent
// (colour too, so filtering and the shade blend see nothing of them).
void ApplyMask(Pixmap& pixmap, std::uint32_t mask) {
    for (auto& p : pixmap.Pixels)
        if ((p & 0x00FFFFFFu) == mask) p = 0;
}

std::uint32_t CurrentMaskColour() {
    int r = 0, g = 0, b = 0;
    GetMaskColor(r, g, b);
    return Argb(0, r, g, b);
}

void ApplyMask(Pixmap& pixmap) { ApplyMask(pixmap, CurrentMaskColour()); }

// Puts a frame in its cell of the page, the frame's texels starting at (x, y): with a one-texel
// border copied from its outermost texels. The cell must lie inside the page.
void PasteCell(Pixmap& page, const Pixmap& frame, int x, int y) {
    const std::size_t w = std::size_t(frame.Width), pitch = std::size_t(page.Width);
    for (int row = -1; row <= frame.Height; ++row) {
        const std::uint32_t* from = frame.Pixels.data() + std::size_t(std::clamp(row, 0, frame.Height - 1)) * w;
        std::uint32_t* to = page.Pixels.data() + std::size_t(y + row) * pitch + std::size_t(x);
        std::memcpy(to, from, w * 4);
        to[-1] = from[0];
        to[w] = from[w - 1];
    }
}

// A frame in its cell: the frame with a one-texel border copied from its outermost texels.
Pixmap Cell(const Pixmap& frame) {
    Pixmap cell(frame.Width + 2, frame.Height + 2);
    PasteCell(cell, frame, 1, 1);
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

namespace {

// Large pixel buffers are let go on a thread of their own: handing the pages of a big frame
// sequence back to the system takes milliseconds, which a frame should not spend.
class Disposer {
public:
    void Dispose(std::vector<Pixmap> frames) {
        std::size_t bytes = 0;
        for (const Pixmap& frame : frames) bytes += frame.Pixels.size() * 4;
        if (bytes < kLargeBytes) return;  // freed here, at once
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (!started_) {
                std::thread([this] { Run(); }).detach();
                started_ = true;
            }
            queue_.push_back(std::move(frames));
        }
        wake_.notify_one();
    }

private:
    static constexpr std::size_t kLargeBytes = std::size_t(1) << 20;

    [[noreturn]] void Run() {
        for (;;) {
            std::vector<std::vector<Pixmap>> batch;
            {
                std::unique_lock<std::mutex> hold(lock_);
                wake_.wait(hold, [this] { return !queue_.empty(); });
                batch.swap(queue_);
            }
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::vector<std::vector<Pixmap>> queue_;
    bool started_ = false;
};
// Never destroyed: its thread waits on it until the program ends.
Disposer& disposer = *new Disposer;

// The image leaves the images that get their textures between frames (below).
void LetGo(Image& image);

std::size_t texturesMade = 0;

}  // namespace

Image::~Image() {
    LetGo(*this);
    DropTextures();
    disposer.Dispose(std::move(Frames));
}

void Image::LayOut() {
    const int cellW = Width + 2, cellH = Height + 2;
    Columns = std::max(1, kPageSize / cellW);
    const int rows = std::max(1, kPageSize / cellH);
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
    if (!Textured) return;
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
            PasteCell(pixels, Frames[std::size_t(f)], fx, fy);
        }
        if (maskVariant) Threshold(pixels);
        texture = Upload(pixels, (Flags & FilteredImage) != 0);
        Textured = true;
        ++texturesMade;
    }
    return texture;
}

bool Image::HasTextures() const {
    const auto& canvas = detail::CurrentCanvas();
    return std::all_of(Pages.begin(), Pages.end(),
                       [&](const Page& page) { return page.Generation == canvas.Generation && page.Normal; });
}

bool Image::MakeNextTexture() {
    const auto& canvas = detail::CurrentCanvas();
    if (!canvas.Renderer) return false;
    for (const Page& page : Pages)
        if (page.Generation != canvas.Generation || !page.Normal) {
            int w = 0, h = 0, x = 0, y = 0;
            return Texture(page.FirstFrame, false, w, h, x, y) != nullptr;
        }
    return false;
}

void Image::Refresh(int frame) {
    if (frame < 0 || frame >= int(Frames.size())) return;
    const auto& canvas = detail::CurrentCanvas();
    int pageIndex = 0, x = 0, y = 0;
    FrameOrigin(frame, pageIndex, x, y);
    Page& page = Pages[std::size_t(pageIndex)];
    if (page.Generation != canvas.Generation || !canvas.Renderer) return;  // made afresh on the next draw
    detail::FlushDrawing();                                                // quads already queued keep the old pixels
    detail::ForgetTransformed(this);
    Pixmap cell = Cell(Frames[std::size_t(frame)]);
    const SDL_Rect r{x - 1, y - 1, cell.Width, cell.Height};
    if (page.Normal) SDL_UpdateTexture(page.Normal, &r, cell.Pixels.data(), cell.Width * 4);
    if (page.Mask) {
        Threshold(cell);
        SDL_UpdateTexture(page.Mask, &r, cell.Pixels.data(), cell.Width * 4);
    }
}

namespace {

ImagePtr MakeImage(std::vector<Pixmap> frames, int flags, std::uint32_t mask) {
    if (frames.empty() || frames.front().Empty()) return nullptr;
    auto image = std::make_shared<Image>();
    image->Flags = flags;
    image->Width = frames.front().Width;
    image->Height = frames.front().Height;
    for (auto& frame : frames) {
        if (frame.Width != image->Width || frame.Height != image->Height) {
            // A frame of another size takes the first frame's size: its top-left part, padded clear.
            Pixmap sized(image->Width, image->Height);
            sized.Paste(frame, 0, 0);
            frame = std::move(sized);
        }
        if (image->Flags & MaskedImage) ApplyMask(frame, mask);
    }
    image->Frames = std::move(frames);
    image->LayOut();
    return image;
}

}  // namespace

// ---- Textures between frames ----------------------------------------------------------------

namespace {

// The images taken up (made on the drawing thread or handed over), by address: each leaves the lists
// when it goes, so nothing of a gone image is kept.
struct WaitingTextures {
    std::mutex Lock;
    std::list<Image*> Known;    // every image taken up, for a new renderer
    std::list<Image*> Waiting;  // for the current renderer, oldest first
    unsigned Generation = 0;
    double TimePerFrame = 0;

    void Wait(Image& image) {
        if (image.Waiting) return;
        image.WaitingAt = Waiting.insert(Waiting.end(), &image);
        image.Waiting = true;
    }
    void StopWaiting(Image& image) {
        if (!image.Waiting) return;
        Waiting.erase(image.WaitingAt);
        image.Waiting = false;
    }
};
// Never destroyed: images held by other static objects may go while the program exits.
WaitingTextures& waiting = *new WaitingTextures;

void TakeUp(const ImagePtr& image) {
    if (!image) return;
    std::lock_guard<std::mutex> hold(waiting.Lock);
    if (!image->Known) {
        image->KnownAt = waiting.Known.insert(waiting.Known.end(), image.get());
        image->Known = true;
    }
    waiting.Wait(*image);
}

void LetGo(Image& image) {
    if (!image.Known) return;
    std::lock_guard<std::mutex> hold(waiting.Lock);
    waiting.StopWaiting(image);
    waiting.Known.erase(image.KnownAt);
    image.Known = false;
}

}  // namespace

void SetTextureTimePerFrame(double ms) {
    std::lock_guard<std::mutex> hold(waiting.Lock);
    waiting.TimePerFrame = ms > 0 ? ms : 0;
}

double TextureTimePerFrame() {
    std::lock_guard<std::mutex> hold(waiting.Lock);
    return waiting.TimePerFrame;
}

void MakeTexturesSoon(const ImagePtr& image) { TakeUp(image); }

std::size_t ImagesWaitingForTextures() {
    std::lock_guard<std::mutex> hold(waiting.Lock);
    return waiting.Waiting.size();
}

namespace detail {

std::size_t ImageTexturesMade() { return texturesMade; }

void MakeWaitingTextures() {
    const Canvas& canvas = CurrentCanvas();
    std::unique_lock<std::mutex> hold(waiting.Lock);
    if (waiting.TimePerFrame <= 0 || !canvas.Renderer) return;
    if (waiting.Generation != canvas.Generation) {  // a new renderer: everything again
        waiting.Generation = canvas.Generation;
        for (Image* image : waiting.Known) waiting.Wait(*image);
    }
    // The real clock: the time is the player's, whatever clock the game runs on.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(waiting.TimePerFrame);
    bool madeOne = false;
    while (!waiting.Waiting.empty()) {
        if (madeOne && std::chrono::steady_clock::now() >= until) break;
        // Images go only on this thread, so the first one stays while it is made without the lock
        // (other threads may hand images over meanwhile).
        Image* image = waiting.Waiting.front();
        hold.unlock();
        const bool made = image->MakeNextTexture();
        const bool done = !made || image->HasTextures();
        hold.lock();
        madeOne = madeOne || made;
        if (done) waiting.StopWaiting(*image);
    }
}

}  // namespace detail

ImagePtr CreateImage(std::vector<Pixmap> frames, int flags) {
    ImagePtr image = MakeImage(std::move(frames), ResolveFlags(flags), CurrentMaskColour());
    TakeUp(image);
    return image;
}

ImagePtr CreateImage(std::vector<Pixmap> frames, int flags, int maskRed, int maskGreen, int maskBlue) {
    return MakeImage(std::move(frames), flags, Argb(0, maskRed, maskGreen, maskBlue));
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
