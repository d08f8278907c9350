// The big boss: a round body ringed by eight cannons, which comes on its own (no warp gate) once
// every other invader of its level is down. The ring turns so that one cannon always aims at the
// ship; every cannon fires bullets that burst into shrapnel. The body takes no hits while any
// cannon lives, and whenever a cannon falls the ring turns again, one degree per update, until a
// surviving cannon faces the ship.
//
// The ring (cannons, lock-on, the bookkeeping of fallen cannons) is shared with the first mini
// boss (game/bosses/miniboss1.h) through TRingBoss. The boss images are not loaded at start-up:
// a boss loads them when it comes and releases them when it goes; the boss music plays meanwhile.
// Depends on: the common enemy life (game/enemies/enemy.h), the level table, the music sequencers.
#pragma once
#include "game/enemies/enemy.h"

#include <memory>

// Short names of the boss images while they are loaded (game/world/resources.h, SpriteImageNames),
// and their files.
inline constexpr const char* kBigBoss1BodyImage = "bb1";
inline constexpr const char* kBigBoss1BodyFile = "gfx/bbss1body.png";
inline constexpr const char* kBossGunImage = "bgn";
inline constexpr const char* kBossGunFile = "gfx/bossgun.png";  // one frame per degree

// The boss image of that short name, loaded from the sequence at path when the game has none.
mTSpriteImagePtr LoadBossImage(const char* shortName, const char* path);
// Drops the game's reference; sprites that show the image keep it while they live.
void ReleaseBossImage(const char* shortName);
// The in-game music pauses and the boss music plays from its start; and back.
void StartBossMusic();
void StopBossMusic();
// The whole degrees from the sprite to the ship, 0 to 359 (0 without a ship).
int AngleToShip(mTLayerSprite& sprite);

// A cannon of a boss ring. Its frame is its angle; it fires while the ship is near.
class TBigBoss1Cannon : public TEnemy {
public:
    static constexpr float kRange = 800;  // fires while the ship is strictly this near horizontally
    static constexpr TEnemyOutro kDeath{TDebris::kExplosion, 0, 8, TRing::kRing16, &Explosion1Sound, 1.0f};

    float Distance = 0;    // angle on the ring from the direction of the ship, degrees 0-359
    byte FireEnabled = 1;  // nothing clears it

    int Update() override;
    const TEnemyOutro& Death() const override { return kDeath; }
};

// A boss body with a ring of cannons in its Partnerlist, each holding up one of its Invincible.
class TRingBoss : public TEnemy {
public:
    int Trigger = 0;    // the Invincible value last seen
    byte Tracking = 0;  // the ring is turning toward the ship

    // 1 when an enabled cannon of the ring shows the frame of the angle to the ship.
    virtual int IfLockedOn();
    // Leaves the game: the boss images go, the in-game music comes back.
    int Remove() override;

    // A cannon at ring angle `angle` around (x, y) with the given radius: on the current layer and
    // in the collision list, tiny (it grows in), this boss as its master, in the Partnerlist.
    std::shared_ptr<TBigBoss1Cannon> AddCannon(float x, float y, int angle, float radius);
    // The boss is armed with that many cannons (its Invincible and Trigger).
    void Arm(int cannons);

protected:
    // Puts every cannon on the ring (radius) around the body at its angle to the ship, then, while
    // tracking, tests the lock once and turns the whole ring by one degree when it does not hold;
    // then notes a fallen cannon, which starts the tracking.
    void TurnRing(float radius);
    // The body's image short name, released with the cannon image by Remove.
    virtual const char* BodyImage() const = 0;
};

class TBigBoss1 : public TRingBoss {
public:
    static constexpr int kCannons = 8;
    static constexpr float kRadius = 172;
    static constexpr int kX = 750, kY = 324;  // where it appears on the actors' layer
    static constexpr TEnemyOutro kDeath{TDebris::kExplosion, 0, 8, TRing::kRing16, &Explosion1Sound, 0.8f, 0.4f, 2};

    int Update() override;
    const TEnemyOutro& Death() const override { return kDeath; }
    // The spawner, once per spawn tick after the other spawners: the level's one big boss, once
    // only it is left to come.
    static int Timing();
    // A big boss at its place now, with its ring and its music.
    static std::shared_ptr<TBigBoss1> Spawn();

protected:
    const char* BodyImage() const override { return kBigBoss1BodyImage; }
};

// The boss's bullet: flies straight from a cannon's muzzle and bursts into shrapnel.
class TBigBoss1Bullit : public TQuellarSprite {
public:
    int Update() override;
    int Outro() override;  // once per life
    static std::shared_ptr<TBigBoss1Bullit> Setup(TQuellarSprite* cannon);

private:
    bool burst_ = false;
};

// The muzzle flash: follows the cannon's muzzle while it fades.
class TBigBossSpark : public TQuellarSprite {
public:
    float AlphaOffset = 0.1f;  // alpha lost per update

    int Update() override;
    static std::shared_ptr<TBigBossSpark> Setup(TQuellarSprite* sprite);

private:
    void Follow(TQuellarSprite& sprite);
};

// A piece of a burst bullet: flies outward and fades in 20 updates.
class TBigBoss1ExplosionShrapnel : public TQuellarSprite {
public:
    int Update() override;
    int Outro() override;  // when it dies in a collision; once per life
    static std::shared_ptr<TBigBoss1ExplosionShrapnel> Setup(int angle, float x, float y, int speed);

private:
    bool burst_ = false;
};

// Registers the big boss with the spawners (its maker and its timing).
void RegisterBigBoss();
