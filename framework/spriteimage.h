// mTSpriteImage, minimal form: the fields that layer sprites read (the image and its frames, the
// white flash copy, and the default look that AutoConfig copies). Loading, side files and the
// engine's image list live with the sprite image loaders.
#pragma once
#include "framework/engine.h"
#include "framework/object.h"
#include "platform/image.h"

#include <memory>
#include <string>

class mTSpriteImage : public mTObject {
public:
    float Alpha = 1.0f;                // default alpha of the sprites that use it
    int Blend = 3;                     // default blend mode
    float Blue = 255;                  // default tint
    mTObjectPtr Extension;
    float Green = 255;
    platform::ImagePtr ImagePointer;   // the image (all frames)
    int LastFrame = 0;                 // TotalFrames - 1
    platform::ImagePtr MaskPointer;    // the white flash copy, or null
    std::string Name;                  // lookup name
    float Red = 255;
    float Rotation = 0;                // default rotation (not copied by AutoConfig)
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    byte Tattoo = 0;
    int TotalFrames = 0;

    virtual int Flush() {
        ImagePointer = nullptr;
        MaskPointer = nullptr;
        return 0;
    }
    virtual int GetWidth() { return platform::ImageWidth(ImagePointer); }
    virtual int GetHeight() { return platform::ImageHeight(ImagePointer); }

    // The first image of the current engine's SpriteImagelist with that name, or null.
    static std::shared_ptr<mTSpriteImage> Property(const std::string& name) {
        if (!CurrentEngine) return nullptr;
        for (const auto& image : CurrentEngine->SpriteImagelist)
            if (image && image->Name == name) return image;
        return nullptr;
    }
};
using mTSpriteImagePtr = std::shared_ptr<mTSpriteImage>;

// The image of every new sprite; made at start-up (null until then).
inline mTSpriteImagePtr DefaultSpriteImage;
