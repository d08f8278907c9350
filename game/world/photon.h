// TPhoton: the common enemy shot, a small glowing ball that flies straight at where its target
// was when it was fired, fizzles after 200 updates and explodes on the ground line.
// Depends on: the actor base (game/world/actor.h).
#pragma once
#include "game/world/actor.h"

class TPhoton : public TQuellarSprite {
public:
    int Die = 0;  // updates left before the shot fizzles

    int Update() override;
    // The shot's explosion, once: a shot that is hit and lands in one update explodes only once.
    int Outro() override;
    // A shot at (dx, dy) from the source toward the target's position; null without either.
    static std::shared_ptr<TPhoton> Setup(mTLayerSprite* source, mTLayerSprite* target, int dx, int dy, int speed);

private:
    bool exploded_ = false;
};
