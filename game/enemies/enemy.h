// TEnemy: the common life of an enemy. A kind's spawner makes it tiny and idle at a warp gate
// (game/world/stargates.h); it grows in with Arrive in its Update, acts, and dies once: its Outro
// leaves the explosion, the debris and ring that the effects level allows and the death sound, at
// a rate that follows its size; Remove then counts it down toward the level's end.
//
// A kind says how it dies with a TEnemyOutro and how it is made with the Create/Arrived pair it
// registers through RegisterEnemy (the start-up calls every family's registration: see
// game/startup/actor_families.h). An enemy that ends itself calls Kill() and returns at once: its
// death effects run once per life, however many paths lead to them in one update.
// Depends on: the actor base, the spawners, the game's sounds and settings.
#pragma once
#include "framework/media/sound.h"
#include "game/world/actor.h"
#include "game/world/leveltable.h"
#include "game/world/resources.h"
#include "game/world/stargates.h"

#include <functional>

// The particle debris of a death (shown at effects level 2 only).
enum class TDebris { kNone, kExplosion, kExplosion2, kExplosion3 };
// The ring of a death (shown at effects level 1 and 2).
enum class TRing { kNone, kRing4, kRing8, kRing16 };

// How a kind dies.
struct TEnemyOutro {
    TDebris Debris = TDebris::kExplosion3;
    int DebrisDelay = 0;
    int DebrisCount = 8;
    TRing Ring = TRing::kRing4;
    const SoundPtr* Sound = &Explosion1Sound;  // the global, read when the enemy dies
    float Rate = 1.2f;                         // small enemies sound higher
    float Volume = 0.4f;                       // loudest within the first 200 px of the ship
    int ExplosionFrameDelay = 1;
    float ExplosionSize = 1.0f;
};

// The death of the small flying enemies, and of the bigger ones with a deeper bang and a wider ring.
inline constexpr TEnemyOutro kSmallEnemyOutro{};
inline constexpr TEnemyOutro kLargeEnemyOutro{TDebris::kExplosion, 15, 8, TRing::kRing16, &Explosion1Sound, 0.8f};
// The death of the middle-sized enemies: the second debris, the eight-ring, the plain bang.
inline constexpr TEnemyOutro kMediumEnemyOutro{TDebris::kExplosion2, 0, 8, TRing::kRing8, &Explosion1Sound, 1.0f};

class TEnemy : public TQuellarSprite {
public:
    // The kind's death effects.
    virtual const TEnemyOutro& Death() const { return kSmallEnemyOutro; }
    // The death effects, once per life: a second call (a hit and a self-destruction in one
    // update, a partner's fall) does nothing.
    int Outro() override;
    // Ends the enemy: Outro, then Remove. The caller's Update must return right after.
    int Kill();
    // True once the enemy has died or left the game: nothing of it may act any more.
    bool Dead() const { return outroDone_ || Gone(); }
    // Rejoining a layer starts a new life.
    int AddFirst(mTLayer* layer = nullptr) override;
    int AddLast(mTLayer* layer = nullptr) override;

protected:
    // What the kind leaves behind, made right after its explosion and before its debris (the
    // pyramid's small pyramids). Nothing by default.
    virtual void AfterExplosion() {}
    // A sound placed at the enemy: panned to its side of the ship, fading with distance in 200 px
    // steps from the given loudest volume.
    void PlayAt(const SoundPtr& sound, float rate, float loudest);
    // True when the ship is strictly within range pixels horizontally; false without a ship.
    bool ShipWithin(float range);
    // Drifts toward the ship's side (up to 3 px an update) and bobs between the heights 288 and
    // 384 toward its vertical goal (0 or 768), which flips when its timer runs out; the timer then
    // restarts at RndInt(timerLow, timerHigh). Sets OffsetX and OffsetY; the caller moves.
    void DriftAndBob(int& targetY, int& targetTimer, int timerLow, int timerHigh);

private:
    bool outroDone_ = false;
};

// Int(Rnd(a, b)): a random whole number from a to b - 1 for positive bounds.
int RndInt(double a, double b);

// Fills a kind's maker. Create makes the enemy with its own values (image, stamina, first fire
// delay); Arrived gives it its extras once it stands at the gate (direction, parts).
void RegisterEnemy(TEnemyKind kind, std::function<TQuellarSpritePtr()> create,
                   std::function<void(TQuellarSprite&, int, int)> arrived = {});

// The foot that a ground gun (the cannon, the rocket launcher) stands on, at the back of the layer
// (the current one when null): an attacker that cannot be hurt or targeted, seen on the radar,
// growing in with its gun from nothing. The caller places it.
std::shared_ptr<TStargatePart> NewGroundFoot(mTLayer* layer = nullptr);
