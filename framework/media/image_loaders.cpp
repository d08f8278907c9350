/*
 * Loads resource pictures, fonts and sprite images. Each picture loader first asks for a picture
 * decoded ahead under that path, and only when there is none does it read the bytes with
 * ReadResource and decode them on the platform. The sprite loaders take a sprite made ahead when
 * one matches the same file and arguments. Otherwise they build an mTSpriteImage from the picture
 * loaders, centre it and, when masking is on, add a second copy turned white. Numbered sequences
 * are counted by probing frame files, then read and fitted to frame 0's size. Missing or
 * undecodable images end in CouldNotOpen's exception.
 */
#include "framework/media/image_loaders.h"

#include "framework/files/container.h"
#include "framework/files/fileutils.h"
#include "framework/media/decode_ahead.h"
#include "framework/media/fonts.h"
#include "framework/media/spriteimage.h"
#include "framework/text.h"
#include "platform/codecs/freetype.h"
#include "platform/files.h"
#include "platform/image_loaders.h"
#include "platform/stream.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

[[noreturn]] void CouldNotOpen(const std::string& what) { throw mTRuntimeError(what + " could not be opened!"); }

// Every file below the folder as the folder as given + "/" + the lower-cased path below it. A
// listing of absolute paths lower-cased as a whole (the settings utilities' ListFiles) would not
// open again when the installation folder's own path has capitals, as the loaders lower-case every
// path and only relative paths are matched without regard to case. Links are not followed.
void CollectFiles(const std::string& folder, const std::string& shown, int depth, std::vector<std::string>& out) {
    // Recursion stops past 64 levels, so a deeper folder tree is only partly listed.
    if (depth > 64) return;
    for (const platform::FolderEntry& entry : platform::ListFolder(folder)) {
        // real walks the disk, while named keeps the caller's folder followed by lower-cased
        // names. For example, folder "Gfx" with "Ships/A.PNG" below it gives "Gfx/ships/a.png".
        const std::string real = folder + "/" + entry.Name, named = shown + "/" + LowerCase(entry.Name);
        // Entries that are neither folders nor files are skipped.
        if (entry.Kind == platform::FileKind::Folder)
            CollectFiles(real, named, depth + 1, out);
        else if (entry.Kind == platform::FileKind::File)
            out.push_back(named);
    }
}

std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    // The walk reads from the resolved path, but the names start from the folder as given, so they
    // open again through the loaders.
    const std::string root = platform::ResolveReadPath(folder);
    CollectFiles(root, folder, 0, files);
    return files;
}

void Centre(const platform::ImagePtr& image, byte centre) {
    if (centre && image) platform::MidHandleImage(image);
}

// A picture decoded ahead as an image; nothing when none was.
std::optional<platform::ImagePtr> ImageDecodedAhead(const std::string& path, int flags) {
    // There are three outcomes. No entry means the caller falls back to reading the file. An entry
    // holding null means decoding already failed, so null is returned without reading again. A
    // pixmap is moved into a one-frame image.
    std::optional<platform::PixmapPtr> pixels = TakeDecodedPicture(path);
    if (!pixels) return std::nullopt;
    if (!*pixels) return platform::ImagePtr();
    std::vector<platform::Pixmap> frames;
    frames.push_back(std::move(**pixels));
    return platform::CreateImage(std::move(frames), flags);
}

}  // namespace

platform::ImagePtr LoadResourceImage(const std::string& path, int flags) {
    // Any decoded-ahead result, even a null one, ends the call here; the file is read only when
    // there is none.
    if (auto image = ImageDecodedAhead(path, flags)) return *image;
    const BankPtr bytes = ReadResource(path);
    return bytes ? platform::LoadImage(*bytes, flags) : nullptr;
}

platform::ImagePtr LoadResourceAnimImage(const std::string& path, int cellWidth, int cellHeight, int firstCell,
                                         int cellCount, int flags) {
    // A strip decoded ahead that is null returns null without reading the file.
    if (std::optional<platform::PixmapPtr> strip = TakeDecodedPicture(path))
        return *strip ? platform::LoadAnimImage(**strip, cellWidth, cellHeight, firstCell, cellCount, flags) : nullptr;
    const BankPtr bytes = ReadResource(path);
    return bytes ? platform::LoadAnimImage(*bytes, cellWidth, cellHeight, firstCell, cellCount, flags) : nullptr;
}

platform::PixmapPtr LoadResourcePixmap(const std::string& path) {
    // The decoded-ahead pixmap is returned as it is, null included.
    if (std::optional<platform::PixmapPtr> pixels = TakeDecodedPicture(path)) return *pixels;
    const BankPtr bytes = ReadResource(path);
    return bytes ? platform::LoadPixmap(*bytes) : nullptr;
}

platform::FontPtr LoadResourceImageFont(const std::string& path, int size, int style) {
    // Bounded before anything is read: a font larger than the stream font takes is never loaded
    // (the container's header may come on top).
    BankPtr bytes = ReadResource(path, std::size_t(kMaxFontStreamSize) + kPackedFileHeaderSize);
    if (!bytes || bytes->empty()) return nullptr;
    const platform::StreamPtr stream = platform::CreateBankStream(std::move(bytes));
    if (!stream) return nullptr;
    platform::FontSource source;
    // The source holds only a raw pointer; the local shared stream keeps it alive until
    // LoadImageFont returns.
    source.Stream = stream.get();
    return platform::LoadImageFont(source, size, style);
}

std::string SequenceFrameName(const std::string& base, int n, const std::string& ext) {
    const std::string digits = std::to_string(n);
    // Pads the number to four digits. For example, n = 7 gives "0007", 42 gives "0042" and 123
    // gives "0123".
    const std::string zeros = n < 10 ? "000" : n < 100 ? "00" : "0";
    return base + zeros + digits + ext;
}

mTSpriteImagePtr LoadSpriteImage(const std::string& mixedPath, byte mask, int flags, byte centre) {
    // The path is lower-cased first, so the made-ahead lookup, the config and both loads use one
    // spelling.
    const std::string path = LowerCase(mixedPath);
    // The key carries kind, path, mask, flags and centre, so a sprite made ahead with other
    // arguments is not taken.
    if (auto made = TakeSpriteImageMadeAhead({SpriteImageFile::Kind::Single, path, mask, flags, centre})) return made;
    auto sprite = New<mTSpriteImage>();
    sprite->LoadConfig(path);
    sprite->ImagePointer = LoadResourceImage(path, flags);
    if (!sprite->ImagePointer) CouldNotOpen(path);
    Centre(sprite->ImagePointer, centre);
    if (SpriteMaskEnabled && mask) {
        // The mask is a second, separate load of the same picture, centred like the image and then
        // whitened (frame 0 only).
        sprite->MaskPointer = LoadResourceImage(path, flags);
        if (!sprite->MaskPointer) CouldNotOpen(path);
        Centre(sprite->MaskPointer, centre);
        platform::ImageToWhiteMask(sprite->MaskPointer, 0);
    }
    return sprite;
}

mTSpriteImagePtr LoadSpriteImageStrip(const std::string& mixedPath, int cellWidth, int cellHeight, int firstCell,
                                      int cellCount, byte mask, int flags, byte centre) {
    const std::string path = LowerCase(mixedPath);
    // A loadable side file overrides the cell width, height and count, while a missing or 0 value
    // keeps the argument. For example, "width" 32 replaces cellWidth and leaves the others as
    // passed.
    if (const std::string sidePath = SideFilePath(path); FileLoadable(sidePath)) {
        const TextList side = LoadTextList(sidePath);
        if (const int w = IniGetInt(side, "width", 0)) cellWidth = w;
        if (const int h = IniGetInt(side, "height", 0)) cellHeight = h;
        if (const int n = IniGetInt(side, "count", 0)) cellCount = n;
    }
    auto sprite = New<mTSpriteImage>();
    sprite->LoadConfig(path);
    sprite->ImagePointer = LoadResourceAnimImage(path, cellWidth, cellHeight, firstCell, cellCount, flags);
    if (!sprite->ImagePointer) CouldNotOpen(path);
    Centre(sprite->ImagePointer, centre);
    if (SpriteMaskEnabled && mask) {
        sprite->MaskPointer = LoadResourceAnimImage(path, cellWidth, cellHeight, firstCell, cellCount, flags);
        if (!sprite->MaskPointer) CouldNotOpen(path);
        Centre(sprite->MaskPointer, centre);
        // Every cell of the mask strip is whitened, using the count possibly taken from the side
        // file.
        for (int frame = 0; frame < cellCount; ++frame) platform::ImageToWhiteMask(sprite->MaskPointer, frame);
    }
    sprite->TotalFrames = cellCount;
    sprite->LastFrame = cellCount - 1;
    return sprite;
}

std::vector<platform::Pixmap> LoadFrameSequence(const std::string& mixedPath, bool packed) {
    const std::string path = LowerCase(mixedPath);
    // Only packed sequences look for frames decoded ahead; plain ones always read their files.
    if (packed)
        if (std::optional<std::vector<platform::Pixmap>> frames = TakeDecodedSequence(path)) return std::move(*frames);
    // The last four characters are taken as the extension. For example, "anim/boom.png" gives base
    // "anim/boom" and ext ".png", so frames are "anim/boom0000.png", "anim/boom0001.png" and so
    // on. A path under four characters becomes the extension with an empty base.
    const std::string base = path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string();
    const std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : path;
    int count = 0;
    while (count < kMaxSequenceFrames && FileLoadable(SequenceFrameName(base, count, ext))) ++count;
    if (count == 0) CouldNotOpen(base + "xxxx" + ext);

    std::vector<platform::Pixmap> frames;
    frames.reserve(std::size_t(count));
    for (int n = 0; n < count; ++n) {
        const std::string name = SequenceFrameName(base, n, ext);
        platform::PixmapPtr pixels;
        if (packed) {
            pixels = LoadResourcePixmap(name);
        } else if (const BankPtr bytes = LoadBank(name)) {
            pixels = platform::LoadPixmap(*bytes);
        }
        if (!pixels) CouldNotOpen(name);
        // Frame 0 is kept whole and sets the size of every later frame.
        if (n == 0) {
            frames.push_back(std::move(*pixels));
        } else {
            platform::Pixmap frame;
            frame.Width = frames[0].Width;
            frame.Height = frames[0].Height;
            // Later frames start all 0 and copy the overlap row by row. For example, with a 64 x
            // 64 frame 0, an 80 x 40 frame copies 40 rows of 64 pixels, and rows 40 to 63 stay 0.
            frame.Pixels.assign(frames[0].Pixels.size(), 0);
            for (int y = 0; y < std::min(frame.Height, pixels->Height); ++y)
                std::copy_n(pixels->Pixels.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(pixels->Width)),
                            std::min(frame.Width, pixels->Width),
                            frame.Pixels.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(frame.Width)));
            frames.push_back(std::move(frame));
        }
    }
    return frames;
}

// Declared with the graphics utilities; it shares the sequence reading with the sprite loader.
platform::ImagePtr LoadAnimImageSequence(const std::string& path, int flags, byte centre) {
    // packed is false, so the frames are read as plain files and no container or decoded-ahead
    // frames are used.
    platform::ImagePtr image = platform::CreateImage(LoadFrameSequence(path, false), flags);
    Centre(image, centre);
    return image;
}

mTSpriteImagePtr LoadSpriteImageSequence(const std::string& mixedPath, byte mask, int flags, byte centre) {
    const std::string path = LowerCase(mixedPath);
    if (auto made = TakeSpriteImageMadeAhead({SpriteImageFile::Kind::Sequence, path, mask, flags, centre})) return made;
    // Each frame is its own picture, so a long sequence never becomes one huge strip.
    std::vector<platform::Pixmap> frames = LoadFrameSequence(path, true);
    const int count = int(frames.size());
    auto sprite = New<mTSpriteImage>();
    sprite->LoadConfig(path);
    sprite->ImagePointer = platform::CreateImage(frames, flags);
    if (!sprite->ImagePointer) CouldNotOpen(path);
    Centre(sprite->ImagePointer, centre);
    if (SpriteMaskEnabled && mask) {
        // frames is used again here after the image above was made from it, so it may be moved
        // only in this second call.
        sprite->MaskPointer = platform::CreateImage(std::move(frames), flags);
        Centre(sprite->MaskPointer, centre);
        for (int frame = 0; frame < count; ++frame) platform::ImageToWhiteMask(sprite->MaskPointer, frame);
    }
    // LoadFrameSequence throws when there is no frame 0, so count is at least 1 and LastFrame at
    // least 0.
    sprite->TotalFrames = count;
    sprite->LastFrame = count - 1;
    return sprite;
}

mTSpriteImagePtr LoadSpriteImageFile(const SpriteImageFile& file) {
    // Any kind other than Sequence loads as a single picture.
    return file.What == SpriteImageFile::Kind::Sequence
               ? LoadSpriteImageSequence(file.Path, file.Mask, file.Flags, file.Centre)
               : LoadSpriteImage(file.Path, file.Mask, file.Flags, file.Centre);
}

int LoadSpriteImagesFromDir(const std::string& folder) {
    for (const std::string& path : FilesBelow(folder)) {
        // The sprite's name is the part after the last slash, already lower-cased by the listing.
        const std::size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const std::string ext = LowerCase(path.size() >= 4 ? path.substr(path.size() - 4) : path);
        // Names FindSpriteImage already finds are skipped. Only these three extensions are loaded,
        // whatever their case.
        if (FindSpriteImage(name) || (ext != ".png" && ext != ".jpg" && ext != ".bmp")) continue;
        // Uses mask 0, flags 3 and centre 1. A file that fails to decode throws from
        // LoadSpriteImage and ends the whole walk.
        mTSpriteImagePtr image = LoadSpriteImage(path, 0, 3, 1);
        image->Name = name;
        AddSpriteImage(image);
    }
    return 0;
}
