#include "framework/media/spriteimage.h"

#include "framework/files/fileutils.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "framework/text.h"

#include <cmath>

int mTSpriteImage::Flush() {
    ImagePointer = nullptr;
    MaskPointer = nullptr;
    return 0;
}

int mTSpriteImage::GetWidth() { return platform::ImageWidth(ImagePointer); }
int mTSpriteImage::GetHeight() { return platform::ImageHeight(ImagePointer); }

std::shared_ptr<mTSpriteImage> mTSpriteImage::Property(const std::string& name) {
    if (!CurrentEngine) return nullptr;
    // Linear search, so among images with the same name the earliest added is returned.
    for (const auto& image : CurrentEngine->SpriteImagelist)
        if (image && image->Name == name) return image;
    return nullptr;
}

std::string SideFilePath(const std::string& path) {
    // "hero.png" gives "hero.ini"; a path shorter than four characters gives just ".ini".
    return (path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string()) + ".ini";
}

namespace {
// A side file is untrusted text: a value that is no finite number is treated like 0.
bool Usable(float v) { return v != 0 && std::isfinite(v); }
}  // namespace

void ApplySideFile(mTSpriteImage& image, const TextList& lines) {
    // NaN and infinite values fail Usable just as 0 does, so the default stays; an alpha of 0.5 is
    // taken.
    if (const float alpha = IniGetFloat(lines, "alpha", 0); Usable(alpha)) image.Alpha = alpha;
    if (const std::string blend = IniGetString(lines, "blend", ""); !blend.empty()) image.Blend = BlendMode(blend);
    if (const int blue = IniGetInt(lines, "blue", 0); blue != 0) image.Blue = float(blue);
    if (const int green = IniGetInt(lines, "green", 0); green != 0) image.Green = float(green);
    if (const int red = IniGetInt(lines, "red", 0); red != 0) image.Red = float(red);
    // IniGetInt yields whole numbers, so a rotation of 45 becomes 45.0 degrees and fractions
    // cannot be given.
    if (const int rotation = IniGetInt(lines, "rotation", 0); rotation != 0) image.Rotation = float(rotation);
    if (const float sx = IniGetFloat(lines, "scalex", 0); Usable(sx)) image.ScaleX = sx;
    if (const float sy = IniGetFloat(lines, "scaley", 0); Usable(sy)) image.ScaleY = sy;
}

int mTSpriteImage::LoadConfig(const std::string& path) {
    const std::string side = SideFilePath(path);
    // A missing side file is not an error: the defaults stay and 0 is returned either way.
    if (!FileLoadable(side)) return 0;
    ApplySideFile(*this, LoadTextList(side));
    return 0;
}

int FindSpriteImage(const std::string& name) { return mTSpriteImage::Property(name) ? 1 : 0; }

namespace {
// Layer sprites carry the name of their image once the scene classes give them one.
template <class Sprite>
const std::string* SpriteName(const Sprite& sprite) {
    // For a sprite type with no Name member the result is null, so no sprite matches and
    // SpriteImageInUse returns 0.
    if constexpr (requires { sprite.Name; })
        return &sprite.Name;
    else
        return nullptr;
}
}  // namespace

int SpriteImageInUse(const std::string& name) {
    if (!CurrentEngine) return 0;
    for (const auto& layer : CurrentEngine->Layerlist) {
        if (!layer) continue;
        for (const auto& sprite : layer->Spritelist)
            if (sprite)
                if (const std::string* own = SpriteName(*sprite); own && *own == name) return 1;
    }
    return 0;
}

int FlushUnusedSpriteImages() {
    if (!CurrentEngine) return 0;
    auto& list = CurrentEngine->SpriteImagelist;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it && !SpriteImageInUse((*it)->Name)) list.Remove(*it);
    return 0;
}

int ClearSpriteImages() {
    if (CurrentEngine) CurrentEngine->SpriteImagelist.Clear();
    return 0;
}

void AddSpriteImage(const mTSpriteImagePtr& image) {
    if (CurrentEngine && image) CurrentEngine->SpriteImagelist.AddLast(image);
}

void InitSpriteImages() {
    // Repeated calls keep the image already made.
    if (DefaultSpriteImage) return;
    platform::Pixmap white(1, 1, 0xFFFFFFFFu);
    auto image = New<mTSpriteImage>();
    image->ImagePointer = platform::CreateImage(white, platform::FilteredImage);
    DefaultSpriteImage = image;
}
