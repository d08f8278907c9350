// The game playfield's scenery clipping and spawn tick.
#include "game/play/gameplayfield.h"

#include "framework/layer.h"
#include "framework/layersprite.h"
#include "framework/scenefiles.h"
#include "game/world/actor.h"
#include "game/world/stargates.h"

bool SceneHasGround() {
    auto ground = SceneLayer(10);
    if (!ground) return false;
    for (const auto& sprite : ground->Spritelist)
        if (sprite && sprite->Name == "grnd2.png") return true;
    return false;
}

int ClipLayerSprites(mTLayer* layer) {
    if (!layer) return 0;
    for (const auto& sprite : layer->Spritelist)
        if (sprite) ClipOffDashboard(*sprite);
    return 0;
}

int TGamePlayfield::SmartClipping() {
    if (SceneHasGround()) return 0;
    for (int n : {1, 3, 4, 5, 6, 8}) ClipLayerSprites(SceneLayer(n).get());
    return 0;
}

int TGamePlayfield::Stargates() { return SpawnTick(); }
