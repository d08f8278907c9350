// What a test can read of the game's sprites and of its rendered pictures: how many sprites of a
// class are on the engine's layers, where a sprite stands on the screen, and how much of a box
// changed between two pictures.
#pragma once

#include "framework/numbers.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "game/play/gameplayfield.h"
#include "game/world/globals.h"
#include "platform/pixmap.h"

#include <cstdint>
#include <cstdlib>

namespace gametest {

// Sprites of the class on every layer of the game.
template <class T>
int EngineSpritesOf() {
    int n = 0;
    for (const auto& layer : CurrentEngine->Layerlist)
        if (layer)
            for (const auto& s : layer->Spritelist)
                if (dynamic_cast<T*>(s.get())) ++n;
    return n;
}

// Where the sprite is in the screen's picture.
struct OnScreen {
    int X, Y;
};
inline OnScreen ScreenPlace(mTLayerSprite& sprite) {
    const auto layer = sprite.Layer.lock();
    const float mulu = layer ? layer->Mulu : 1.0f;
    return {TruncToInt(sprite.RealX() - GamePlayfield->CameraX * mulu + GamePlayfield->x),
            TruncToInt(sprite.RealY() - GamePlayfield->CameraY * mulu + GamePlayfield->y)};
}

// The share of the box's pixels (every other one) that differ clearly between two pictures.
inline double ChangedShare(const platform::Pixmap& a, const platform::Pixmap& b, OnScreen centre, int half) {
    int changed = 0, all = 0;
    for (int y = centre.Y - half; y <= centre.Y + half; y += 2)
        for (int x = centre.X - half; x <= centre.X + half; x += 2) {
            if (x < 0 || y < 0 || x >= a.Width || y >= a.Height) continue;
            ++all;
            const std::uint32_t p = a.Read(x, y), q = b.Read(x, y);
            const int d = std::abs(int(platform::RedOf(p)) - int(platform::RedOf(q))) +
                          std::abs(int(platform::GreenOf(p)) - int(platform::GreenOf(q))) +
                          std::abs(int(platform::BlueOf(p)) - int(platform::BlueOf(q)));
            if (d > 48) ++changed;
        }
    return all ? double(changed) / all : 0;
}

}  // namespace gametest
