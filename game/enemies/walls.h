// TWall: a vertical wall of indestructible blocks on sockets, standing in the scenery as an
// obstacle, in three layouts. The blocks stand in scene layer 10 and in the collision list as
// "Attacker" (they harm what touches them and cannot be destroyed); the sockets are plain
// pictures drawn behind the current layer's other sprites. A wall does nothing by itself and never
// counts toward the end of a level.
//
// No level, spawner or key of the game builds a wall, and its two pictures are never loaded: the
// images below stay empty (so a wall draws nothing) unless someone fills them.
// Depends on: the actor base, the layers' scroll offsets.
#pragma once
#include "framework/media/spriteimage.h"
#include "game/world/actor.h"

inline mTSpriteImagePtr WallBlockImage;   // never loaded
inline mTSpriteImagePtr WallSocketImage;  // never loaded

class TWall : public TQuellarSprite {
public:
    // A sprite of a layout: its kind and its y offset from the foot (negative is higher).
    enum class TPiece { kSocket, kBlock };
    // The y offset of the next piece above one of this kind.
    static constexpr int kAboveSocket = 129;
    static constexpr int kAboveBlock = 120;

    // The layouts at (x, y) in the current layer's unscrolled coordinates, foot first; each returns 0.
    // One socket and five blocks.
    static int Setup1(int x, int y);
    // Socket, block, socket, three blocks.
    static int Setup2(int x, int y);
    // Socket, block, socket, block, socket, block.
    static int Setup3(int x, int y);
};
