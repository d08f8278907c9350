// Resource loaders for pictures and fonts, and the sprite-image loaders. Every resource is read
// through ReadPackedFile with the resource password, so each file may be a plain picture or a
// packed, scrambled container. The sprite-image loaders raise mTRuntimeError with the text
// "<path> could not be opened!" when an image is missing or does not decode.
#pragma once
#include "framework/object.h"
#include "framework/runtime_error.h"
#include "platform/font.h"
#include "platform/image.h"

#include <memory>
#include <string>
#include <vector>

class mTSpriteImage;

// White flash copies are made only while this is set (the game clears it at effects level 0).
inline byte SpriteMaskEnabled = 1;

// Null when the file cannot be read or does not decode.
platform::ImagePtr LoadResourceImage(const std::string& path, int flags);
platform::ImagePtr LoadResourceAnimImage(const std::string& path, int cellWidth, int cellHeight, int firstCell,
                                         int cellCount, int flags);
platform::PixmapPtr LoadResourcePixmap(const std::string& path);
// Needs the stream font loader registered (RegisterStreamFontLoader, framework/media/fonts.h).
platform::FontPtr LoadResourceImageFont(const std::string& path, int size, int style);

// Frame n of a numbered sequence: base + n with at least 4 digits + ext.
std::string SequenceFrameName(const std::string& base, int n, const std::string& ext);
// Sequences stop here even when more numbered files exist.
constexpr int kMaxSequenceFrames = 10000;
// The frames of a numbered sequence (path lower-cased, split into base and its last 4 characters),
// counted from 0 while the frame file can be loaded; each frame has frame 0's size (a larger one
// is clipped, a smaller one padded with transparent pixels). Packed: read through the container
// loader; otherwise plain files. Raises mTRuntimeError "<base>xxxx<ext> could not be opened!"
// when there is no frame 0, or "<frame> could not be opened!" when a frame does not decode.
std::vector<platform::Pixmap> LoadFrameSequence(const std::string& path, bool packed);
// An animation image of base0000.ext, base0001.ext ... (plain files, no container). Raises
// mTRuntimeError "<base>xxxx<ext> could not be opened!" when frame 0 is missing.
platform::ImagePtr LoadAnimImageSequence(const std::string& path, int flags, byte centre);

std::shared_ptr<mTSpriteImage> LoadSpriteImage(const std::string& path, byte mask, int flags, byte centre);
std::shared_ptr<mTSpriteImage> LoadSpriteImageStrip(const std::string& path, int cellWidth, int cellHeight,
                                                    int firstCell, int cellCount, byte mask, int flags, byte centre);
std::shared_ptr<mTSpriteImage> LoadSpriteImageSequence(const std::string& path, byte mask, int flags, byte centre);

// A sprite image file as the two loaders above read it: one picture or a numbered frame sequence,
// with the loaders' arguments. Lets a file be named once for its load and for making it ahead
// (framework/media/decode_ahead.h).
struct SpriteImageFile {
    enum class Kind { Single, Sequence };
    Kind What = Kind::Single;
    std::string Path;
    byte Mask = 0;
    int Flags = 3;
    byte Centre = 1;
    bool operator==(const SpriteImageFile&) const = default;
};
// LoadSpriteImage or LoadSpriteImageSequence, as the file says.
std::shared_ptr<mTSpriteImage> LoadSpriteImageFile(const SpriteImageFile& file);
// Loads every .png, .jpg and .bmp file below the folder into the current engine's sprite images,
// named by file name, skipping names it already has. Returns 0.
int LoadSpriteImagesFromDir(const std::string& folder);
