// Sprite images: an image shared by many sprites, the default look of those sprites (read from
// an .ini side file beside the image) and an optional white copy drawn while a sprite flashes
// after a hit. The engine keeps named sprite images in its SpriteImagelist; the free functions at
// the end work on the current engine's list. The loaders that make sprite images from files are in
// framework/media/image_loaders.h.
#pragma once
#include "framework/files/inifile.h"
#include "framework/object.h"
#include "framework/scene/engine.h"
#include "platform/image.h"

#include <memory>
#include <string>

class mTSpriteImage : public mTObject {
public:
    float Alpha = 1.0f;     // default alpha of its sprites
    int Blend = 3;          // default blend mode
    float Blue = 255;       // default tint
    mTObjectPtr Extension;  // free slot
    float Green = 255;
    platform::ImagePtr ImagePointer;  // the image, all frames
    int LastFrame = 0;                // frames - 1
    platform::ImagePtr MaskPointer;   // the white flash copy, or null
    std::string Name;                 // lookup name (the image's file name)
    float Red = 255;
    float Rotation = 0;  // default rotation (not copied to sprites by AutoConfig)
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    byte Tattoo = 0;
    int TotalFrames = 0;

    // Drops both images; the object stays.
    virtual int Flush();
    virtual int GetWidth();
    virtual int GetHeight();
    // Reads the side file of an image path (see SideFilePath) as plain text; a side file that
    // cannot be loaded changes nothing.
    virtual int LoadConfig(const std::string& path);
    // The first image of the current engine's sprite images with that name, else null.
    static std::shared_ptr<mTSpriteImage> Property(const std::string& name);
};
using mTSpriteImagePtr = std::shared_ptr<mTSpriteImage>;

// The side file of an image path: the path without its last four characters, then ".ini".
std::string SideFilePath(const std::string& path);
// Applies the side-file keys ("alpha", "blend", "red", "green", "blue", "rotation", "scalex",
// "scaley") to the image's defaults with the settings-file lookups. A value of 0 (or, for "blend",
// an empty one) leaves its field alone, so 0 can never be set through a side file; colours and
// rotation are whole numbers.
void ApplySideFile(mTSpriteImage& image, const TextList& lines);

// On the current engine's sprite images (nothing, or 0, without a current engine).
int FindSpriteImage(const std::string& name);   // 1 when the list holds an image of that name
int SpriteImageInUse(const std::string& name);  // 1 when a sprite of any layer has that name
int FlushUnusedSpriteImages();                  // drops every image no sprite names
int ClearSpriteImages();
void AddSpriteImage(const mTSpriteImagePtr& image);

// The 1 x 1 image of every new sprite and of widgets without an image; made at start-up by
// InitSpriteImages (null until then).
inline mTSpriteImagePtr DefaultSpriteImage;
// Makes DefaultSpriteImage (a single white pixel) when it is not made yet.
void InitSpriteImages();
