// Sprite images: an image shared by many sprites, the default look of those sprites (read from
// an .ini side file beside the image) and an optional white copy drawn while a sprite flashes
// after a hit. The engine keeps named sprite images in its SpriteImagelist; the functions at the
// end work on the current engine's list.
#pragma once
#include "framework/object.h"
#include "platform/image.h"

#include <memory>
#include <string>
#include <vector>

class mTSpriteImage;
using mTSpriteImagePtr = std::shared_ptr<mTSpriteImage>;

class mTSpriteImage : public mTObject {
public:
    float Alpha = 1.0f;                 // default alpha of its sprites
    int Blend = 3;                      // default blend mode
    float Blue = 255;                   // default tint
    mTObjectPtr Extension;              // free slot
    float Green = 255;
    platform::ImagePtr ImagePointer;    // the image, all frames
    int LastFrame = 0;                  // frames - 1
    platform::ImagePtr MaskPointer;     // the white flash copy, or null
    std::string Name;                   // lookup name (the image's file name)
    float Red = 255;
    float Rotation = 0;                 // default rotation (not copied to sprites by AutoConfig)
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    byte Tattoo = 0;
    int TotalFrames = 0;

    // Drops both images; the object stays.
    virtual void Flush();
    virtual int GetWidth();
    virtual int GetHeight();
    // Reads the side file of an image path (see SideFilePath); a missing side file changes nothing.
    virtual void LoadConfig(const std::string& path);
    // The first image of the current engine's sprite images with that name, else null.
    static mTSpriteImagePtr Property(const std::string& name);
};

// The side file of an image path: the path without its last four characters, then ".ini".
std::string SideFilePath(const std::string& path);
// Applies the side-file keys to the image's defaults. A key whose value is 0 (or, for "blend",
// empty) leaves its field alone, so 0 can never be set through a side file.
void ApplySideFile(mTSpriteImage& image, const std::vector<std::string>& lines);

// Settings-file lookups as the side files use them: keys trimmed and without regard to case, the
// first matching line wins; the typed lookups read the text between the first and second "=".
// Private to sprite images until the shared settings functions are used; absent keys give the
// default.
namespace sidefile {
bool Find(const std::vector<std::string>& lines, const std::string& key, bool typed, std::string& value);
int GetInt(const std::vector<std::string>& lines, const std::string& key, int fallback);
float GetFloat(const std::vector<std::string>& lines, const std::string& key, float fallback);
std::string GetString(const std::vector<std::string>& lines, const std::string& key, const std::string& fallback);
// The lines of a text file (LF ends a line, CR dropped); false when it cannot be read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines);
}  // namespace sidefile

// The mode number (1-5) of a blend name in any letter case, else 0.
int SideFileBlendMode(const std::string& name);

// On the current engine's sprite images.
int FindSpriteImage(const std::string& name);     // 1 when the list holds an image of that name
int SpriteImageInUse(const std::string& name);    // 1 when a sprite of any layer has that name
void FlushUnusedSpriteImages();                   // drops every image no sprite names
void ClearSpriteImages();
// Appends an image to the current engine's sprite images (nothing without an engine).
void AddSpriteImage(const mTSpriteImagePtr& image);

// The 1 x 1 image of every new sprite and of widgets without an image.
extern mTSpriteImagePtr DefaultSpriteImage;
