// Fonts from streams and bitmap fonts. The stream font opens a TrueType face from any stream, so
// fonts can come from memory: from packed, scrambled resource files and from built-in files.
// Its loader is registered with the platform once at start-up (RegisterStreamFontLoader), before
// any font is loaded; it answers only stream sources and leaves file names to the platform's own
// loader. The bitmap font is one image per character code, drawn character by character.
#pragma once
#include "framework/object.h"
#include "platform/codecs/freetype.h"
#include "platform/image.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TFreeTypeFontStream : public platform::FreeTypeFont {
public:
    // The stream, from its position to its end, read into memory the font then owns; null for a
    // stream of no known size, an empty or short one, data FreeType cannot open, or no accepted
    // size from `size` down to 1.
    static std::shared_ptr<TFreeTypeFontStream> LoadStream(platform::Stream& stream, int size, int style);

private:
    TFreeTypeFontStream() = default;
};

class TFreeTypeFontLoaderStream : public platform::FontLoader {
public:
    platform::FontPtr LoadFont(const platform::FontSource& source, int size, int style) override;
};

// Adds one stream font loader to the platform's loaders (later calls do nothing).
void RegisterStreamFontLoader();

// Streams larger than this are not taken for fonts (the whole stream is read into memory).
constexpr std::int64_t kMaxFontStreamSize = std::int64_t(64) << 20;

class mTBitmapFont : public mTObject {
public:
    std::array<platform::ImagePtr, 256> Characters;
};
using mTBitmapFontPtr = std::shared_ptr<mTBitmapFont>;

// Character k is folder + "/" + k + "." + extension when that file loads, else the default
// sprite image's 1 x 1 picture.
mTBitmapFontPtr LoadBitmapFont(const std::string& folder, int flags, const std::string& extension);
// Draws each character's image at (x * scaleX, y * scaleY), advancing x by its unscaled width;
// the rotation is 0 while drawing and restored after, the scale stays set. Returns 0.
int DrawBitmapText(const mTBitmapFontPtr& font, const std::string& text, float x, float y, float scaleX, float scaleY);
