// The jellyfish: not spawned through a gate but placed by the level table in columns of eight.
// Each waits unseen, neither updated nor carried by the world scroll, until its start delay has
// run out; then it joins the scroll, grows in, and swings in wide horizontal circles (200 px to
// each side of its centre) while its centre drifts toward the ship. It never shoots. Each one
// counts toward the level from the moment it is placed.
// Depends on: the common enemy life (game/enemies/enemy.h), the ship.
#pragma once
#include "game/enemies/enemy.h"

class TJellyfish : public TEnemy {
public:
    static constexpr float kSwingRadius = 200;
    static constexpr float kSwingSpeed = 3;  // degrees per update
    static constexpr float kHuntStep = 0.1f, kHuntSpeed = 4;
    static constexpr float kLargeSize = 0.75f;  // larger ones die with the larger debris

    // Joins the world scroll and starts to update once its delay has run out.
    int Always() override;
    int Update() override;
    // A large jellyfish dies like the middle-sized enemies, a smaller one like the small.
    const TEnemyOutro& Death() const override;

    // A jellyfish whose visible position starts at (x, y), appearing after delay plus up to 199
    // updates and growing to size; counted toward the level.
    static std::shared_ptr<TJellyfish> Setup(int x, int y, int delay, float size);
};

// Lets the level table place jellyfish.
void RegisterJellyfish();
