// Wall segments: blocks on sockets, in three layouts.
#include "game/enemies/walls.h"

#include "framework/files/scenefiles.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "game/world/globals.h"
#include "game/world/scrolling.h"

#include <initializer_list>

namespace {

using TPiece = TWall::TPiece;

// Places the pieces bottom to top from (x, y) shifted by the current layer's scroll offset: the
// first at the foot, each next one 129 px above a socket or 120 px above a block.
int Build(int x, int y, std::initializer_list<TPiece> pieces) {
    float ox = 0, oy = 0;
    mTLayer* current = CurrentEngine ? CurrentEngine->LayerPointer.get() : nullptr;
    if (TQuellarLayerExtension* scroll = LayerScroll(current)) {
        ox = scroll->SpriteRealOffsetX;
        oy = scroll->SpriteRealOffsetY;
    }
    const int X = TruncToInt(double(x) + ox);
    const int Y = TruncToInt(double(y) + oy);
    const auto ground = SceneLayer(kGroundLayer);
    int offset = 0;
    for (TPiece piece : pieces) {
        if (piece == TPiece::kBlock) {
            auto block = New<TWall>();
            block->AddLast(ground.get());
            block->SetCollisionName("Attacker");  // also puts it into the collision list
            block->SpriteImage = WallBlockImage;
            block->Invincible = 1;
            block->Trackable = 0;
            block->SetPosition(float(X), float(Y + offset));
            offset -= TWall::kAboveBlock;
        } else {
            auto socket = New<TQuellarSprite>();
            socket->AddFirst(current);
            socket->SpriteImage = WallSocketImage;
            socket->SetPosition(float(X), float(Y + offset));
            offset -= TWall::kAboveSocket;
        }
    }
    return 0;
}

}  // namespace

int TWall::Setup1(int x, int y) {
    return Build(x, y,
                 {TPiece::kSocket, TPiece::kBlock, TPiece::kBlock, TPiece::kBlock, TPiece::kBlock, TPiece::kBlock});
}

int TWall::Setup2(int x, int y) {
    return Build(x, y,
                 {TPiece::kSocket, TPiece::kBlock, TPiece::kSocket, TPiece::kBlock, TPiece::kBlock, TPiece::kBlock});
}

int TWall::Setup3(int x, int y) {
    return Build(x, y,
                 {TPiece::kSocket, TPiece::kBlock, TPiece::kSocket, TPiece::kBlock, TPiece::kSocket, TPiece::kBlock});
}
