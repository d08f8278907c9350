// The game playfield's scenery functions (ground, planet, bricks, clipping) and spawn tick.
#include "game/play/gameplayfield.h"

#include "framework/files/scenefiles.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "game/world/actor.h"
#include "game/world/globals.h"
#include "game/world/stargates.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace {

// Whether the scene layer holds a sprite named one of the names for which the test holds.
template <typename Test>
bool LayerHolds(int n, std::initializer_list<std::string_view> names, Test test) {
    auto layer = SceneLayer(n);
    // A missing layer counts as holding nothing.
    if (!layer) return false;
    for (const auto& sprite : layer->Spritelist)
        if (sprite && std::find(names.begin(), names.end(), sprite->Name) != names.end() && test(*sprite)) return true;
    return false;
}

// Accepts every sprite, for checks that go by name alone.
bool Always(const mTLayerSprite&) { return true; }

}  // namespace

bool SceneHasGround() { return LayerHolds(kGroundLayer, {"grnd2.png"}, Always); }

bool SceneHasPlanet() {
    // Only a planet placed low counts: y 400 counts, but y 384 does not.
    return LayerHolds(kPlanetLayer, {"prplplanet.png", "earth.png", "greenplanet.png"},
                      [](const mTLayerSprite& sprite) { return sprite.y > 384; });
}

bool SceneHasBricks() {
    return LayerHolds(kPlanetLayer, {"brck1lft.png", "brck1rght.png", "brck2lft.png", "brck2rght.png"}, Always);
}

int ClipLayerSprites(mTLayer* layer) {
    // A null layer is ignored, so callers may pass a layer that was never loaded.
    if (!layer) return 0;
    for (const auto& sprite : layer->Spritelist)
        if (sprite) ClipOffDashboard(*sprite);
    return 0;
}

int TGamePlayfield::SmartClipping() {
    // With ground in the scene, no scenery is clipped at all.
    if (SceneHasGround()) return 0;
    for (int n : kClippedSceneryLayers) ClipLayerSprites(SceneLayer(n).get());
    return 0;
}

// Returns whatever SpawnTick returns.
int TGamePlayfield::Stargates() { return SpawnTick(); }
