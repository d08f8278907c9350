// TSpark: a short flash that sticks to the sprite that made it (following its sway too) and fades
// out; muzzle flashes of enemy shots and the like.
// Depends on: the actor base (game/world/actor.h).
#pragma once
#include "framework/media/spriteimage.h"
#include "game/world/actor.h"

class TSpark : public TQuellarSprite {
public:
    float AlphaOffset = 0.1f;  // alpha lost per update
    int OwnerOffsetX = 0;      // offset from the owner
    int OwnerOffsetY = 0;
    int OffsetRotation = 0;  // added to the owner's sway angles and rotation
    int Radius = 0;          // added to the owner's sway radii

    int Update() override;
    // A spark on the owner in the current layer; a null image takes the red spark. Null without
    // an owner.
    static std::shared_ptr<TSpark> Setup(mTLayerSprite* owner, int offsetX, int offsetY, int offsetRotation, int radius,
                                         float scale, const mTSpriteImagePtr& image, byte red, byte green, byte blue);

private:
    void Follow(mTLayerSprite& owner);
};
