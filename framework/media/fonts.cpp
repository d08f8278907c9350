/*
 * Turns byte streams into fonts, and builds and draws bitmap fonts. The stream loader passes the
 * source's stream to LoadStream, which copies the bytes from the current position to the end into
 * a buffer and gives that buffer to Open. The bitmap font loader fills all 256 character slots,
 * using the default sprite image where a file fails. DrawBitmapText uses each byte of the text as
 * an index into those slots.
 */
#include "framework/media/fonts.h"

#include "framework/files/fileutils.h"
#include "framework/media/image_loaders.h"
#include "framework/media/spriteimage.h"
#include "platform/graphics.h"

#include <algorithm>
#include <vector>

std::shared_ptr<TFreeTypeFontStream> TFreeTypeFontStream::LoadStream(platform::Stream& stream, int size, int style) {
    // A negative position counts as 0. For example, size 1000 at position 200 leaves n = 800 bytes
    // to read, and a position at or past the end gives n <= 0 and no font.
    const std::int64_t n = stream.Size() - std::max<std::int64_t>(stream.Pos(), 0);
    if (n <= 0 || n > kMaxFontStreamSize) return nullptr;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    // A short read returns null rather than a font opened from a partly filled buffer.
    if (stream.Read(bytes.data(), bytes.size()) != bytes.size()) return nullptr;
    std::shared_ptr<TFreeTypeFontStream> font(new TFreeTypeFontStream());
    if (!font->Open(std::move(bytes), size, style)) return nullptr;
    return font;
}

platform::FontPtr TFreeTypeFontLoaderStream::LoadFont(const platform::FontSource& source, int size, int style) {
    if (!source.Stream) return nullptr;
    return TFreeTypeFontStream::LoadStream(*source.Stream, size, style);
}

void RegisterStreamFontLoader() {
    // The static flag makes every later call return before a second loader can be added.
    static bool registered = false;
    if (registered) return;
    registered = true;
    platform::AddFontLoader(std::make_shared<TFreeTypeFontLoaderStream>());
}

mTBitmapFontPtr LoadBitmapFont(const std::string& folder, int flags, const std::string& extension) {
    auto font = New<mTBitmapFont>();
    // This runs first so that DefaultSpriteImage is set before its image is read on the next line.
    InitSpriteImages();
    const platform::ImagePtr fallback = DefaultSpriteImage->ImagePointer;
    for (int k = 0; k < 256; ++k) {
        const std::string path = folder + "/" + std::to_string(k) + "." + extension;
        platform::ImagePtr image;
        if (FileLoadable(path)) image = LoadResourceImage(path, flags);
        // A file that is there but does not decode is treated like a missing one.
        font->Characters[std::size_t(k)] = image ? image : fallback;
    }
    return font;
}

int DrawBitmapText(const mTBitmapFontPtr& font, const std::string& text, float x, float y, float scaleX, float scaleY) {
    if (!font) return 0;
    const float rotation = platform::GetRotation();
    platform::SetRotation(0);
    platform::SetScale(scaleX, scaleY);
    // Each byte is read as unsigned, so codes 128 to 255 index the top of the 256-slot array
    // instead of going negative.
    for (unsigned char ch : text) {
        const platform::ImagePtr& image = font->Characters[ch];
        if (!image) continue;
        // Only the position is scaled, while the advance adds the unscaled width. At scaleX 2, a
        // 10-pixel glyph moves x by 10, so the next glyph is drawn 20 pixels further right.
        platform::DrawImage(image, x * scaleX, y * scaleY, 0);
        x += float(platform::ImageWidth(image));
    }
    platform::SetRotation(rotation);
    return 0;
}
