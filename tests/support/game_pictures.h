// What a test can read of the game's sprites and of its rendered pictures: how many sprites of a
// class are on the engine's layers, where a sprite stands on the screen, how much of a box changed
// between two pictures or is lit, and the screenshots the tests leave in the build folder. Also
// the common steps of a boss fight in the real game: only the bosses left to come, and the end of
// a fight with a ring of cannons.
#pragma once
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "game/world/actor.h"
#include "platform/pixmap.h"
#include "tests/support/game_harness.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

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
OnScreen ScreenPlace(mTLayerSprite& sprite);

// The share of the box's pixels (every other one) that differ clearly between two pictures: their
// red, green and blue together by more than the threshold.
double ChangedShare(const platform::Pixmap& a, const platform::Pixmap& b, OnScreen centre, int half,
                    int threshold = 48);
// The share of the box's pixels (every other one, right and bottom edges excluded) that are lit:
// red, green and blue together above 90.
double LitShare(const platform::Pixmap& pixels, int left, int top, int right, int bottom);

// One frame of the game drawn twice: without the sprites (not Visible), then with them.
struct TwoPictures {
    platform::Pixmap Without, With;
};
TwoPictures DrawWithoutAndWith(const std::vector<mTLayerSprite*>& sprites);

// Writes the picture as screenshots/<name> in the build folder (where the test program started,
// before the game's start-up moved into the installation); fails the test when it cannot.
void SaveScreenshot(const platform::Pixmap& picture, const std::string& name);

// Every invader of the level down, and none to come but the kinds kept; nothing else holds the
// level open, and the ship is out of harm's way (it collides with nothing).
void LeaveOnly(GameHarness& game, std::initializer_list<int> keptKinds);

// The end of a fight with a boss whose ring of cannons is down (the first big boss, the first mini
// boss): the body, at full stamina, shot down in one hit ends the level within 5 updates, and 120
// updates later nothing of it (parts) is left, nor any of its shots, shards or sparks.
void ShootDownRingBoss(GameHarness& game, std::shared_ptr<TQuellarSprite> boss, int stamina,
                       const std::vector<std::weak_ptr<mTLayerSprite>>& parts);

}  // namespace gametest
