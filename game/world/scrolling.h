// World scrolling: the scroll state each scene layer and scenery sprite carries, moving the whole
// world at once, and putting it back to its origin. The game engine (game/play/gameengine.h)
// scrolls the world by the ship's scroll speed every update through ScrollWorld.
//
// The world is a cylinder 6000 units around and 6000 high (-3000 to 2999), both at parallax
// factor 1; a layer with factor Mulu scrolls by Mulu times the step and wraps at 6000 x Mulu.
// However large a step, positions stay finite and within one turn; a step that is not a finite
// number moves nothing, and a layer whose Mulu is 0 or not finite never moves.
#pragma once
#include "framework/object.h"

#include <vector>

class mTLayer;

// The scroll state of a scene layer.
class TQuellarLayerExtension : public mTObject {
public:
    float SpriteRealOffsetX = 0;  // kept within 0 .. 5999 x Mulu
    float SpriteRealOffsetY = 0;  // kept within -3000 .. 2999 x Mulu
};

// A scenery sprite's position as read from its scene file.
class TQuellarSpriteExtension : public mTObject {
public:
    float OriginX = 0;
    float OriginY = 0;
};

// The layer's scroll state; null when it has none.
TQuellarLayerExtension* LayerScroll(const mTLayer* layer);

// Gives the layer's freshly loaded sprites their origin and moves them by the layer's offset.
int OffsetLayerSprites(mTLayer* layer);
// Moves the whole world at once by (dx, dy) at Mulu 1.
int ScrollWorld(float dx, float dy);
// Every scenery sprite back to its origin, every layer's offset to 0.
int ResetWorldScroll();
// A value wrapped by whole turns of 6000 x m into one turn of the world, from lo (0 horizontally,
// -3000 x m vertically) to lo + 5999 x m; a value just under lo that one turn would carry past the
// top stays just under lo, as a single step leaves it. A Mulu of 0 leaves the value as it is.
float WrapWorld(float value, float lowAtOne, float mulu);
// The width of one turn of the world in a layer of factor mulu (either sign): 6000 x |mulu|.
double LayerTurn(double mulu);

// A layer holds one turn of the world across, its scenery from 0 to 6000 x Mulu. Seen from the
// title's camera a playfield up to about 1500 wide never looks past the turn; a wider one (a
// full-screen mode as wide as a large desktop) does, where the world goes on with the same turn
// again. The whole turns besides the layer's own (-1 the one before it, 1 the one after) that reach
// into the view from left to right (layer units): each is drawn shifted by its turns. None for a
// Mulu of 0 or anything not finite; at most kMostTurnsBeside on each side.
constexpr int kMostTurnsBeside = 8;
std::vector<int> TurnsBeside(float mulu, double left, double right);
