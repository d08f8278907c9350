// A small headless scene for the scene tests: one engine (current), one playfield (current, in
// the engine's list) and one layer on it (current). Steps run the engine's Update directly.
#pragma once
#include "framework/media/spriteimage.h"
#include "framework/scene/collisions.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "framework/scene/playfield.h"
#include "framework/settings.h"
#include "platform/collision.h"
#include "platform/graphics.h"
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <memory>

namespace scenetest {

// A sprite image of frames w x h, filled with one colour, handle in the middle.
inline mTSpriteImagePtr SolidImage(int w, int h, int frames = 1,
                                   std::uint32_t argb = platform::Argb(255, 255, 255, 255)) {
    auto image = std::make_shared<mTSpriteImage>();
    std::vector<platform::Pixmap> pixmaps(std::size_t(frames), platform::Pixmap(w, h, argb));
    image->ImagePointer = platform::CreateImage(pixmaps, 0);
    platform::MidHandleImage(image->ImagePointer);
    image->TotalFrames = frames;
    image->LastFrame = frames - 1;
    return image;
}

// The same image with a white flash copy.
inline mTSpriteImagePtr MaskedImage(int w, int h) {
    auto image = SolidImage(w, h);
    image->MaskPointer = platform::CreateImage(platform::Pixmap(w, h, platform::Argb(255, 255, 255, 255)), 0);
    platform::MidHandleImage(image->MaskPointer);
    return image;
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::Reset();
        platform::ResetCollisions(-1);
        platform::SetRotation(0);
        platform::SetScale(1, 1);
        TimingSwitch = 0;
        DeltaTimingSwitch = 0;
        TimingActive = 0;
        DeltaTimingActive = 0;
        AutoSetEnabled = 1;
        FilteredCollisionsEnabled = 0;
        CurrentEngine.reset();
        engine = New<mTEngine>();
        playfield = AddPlayfield();
        engine->PlayfieldPointer = playfield;
        layer = New<mTLayer>();
        layer->AddLast(playfield.get());
    }

    void TearDown() override {
        platform::ResetCollisions(-1);
        FilteredCollisionsEnabled = 0;
        TimingActive = 0;
        layer.reset();
        playfield.reset();
        engine.reset();
        CurrentEngine.reset();
    }

    std::shared_ptr<mTPlayfield> AddPlayfield() {
        auto p = New<mTPlayfield>();
        p->Width = 640;
        p->Height = 480;
        engine->Playfieldlist.AddLast(p);
        return p;
    }

    // One engine step.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) CurrentEngine->Update();
    }

    // A new sprite of type T in the current layer at (x, y).
    template <class T = mTLayerSprite>
    std::shared_ptr<T> Add(float x = 0, float y = 0, mTSpriteImagePtr image = nullptr) {
        auto sprite = New<T>();
        sprite->SpriteImage = image;
        sprite->SetPosition(x, y);
        sprite->AddLast();
        return sprite;
    }

    static bool InLayer(const mTLayer& l, const std::shared_ptr<mTLayerSprite>& s) { return l.Spritelist.Contains(s); }
    bool Colliding(const std::shared_ptr<mTLayerSprite>& s) const { return engine->Collisionlist.Contains(s); }

    std::shared_ptr<mTEngine> engine;
    std::shared_ptr<mTPlayfield> playfield;
    std::shared_ptr<mTLayer> layer;
};

}  // namespace scenetest
