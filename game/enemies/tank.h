// The tank: a ground enemy that warps in at a ground gate and drives along the ground toward a
// point near the ship (each tank its own point), raising dust while it is slow. Its gun, a second
// sprite riding on it, turns toward the ship through 36 frames over the upper half circle and
// fires red bullets with a muzzle flash. The gun is the counted sprite of the pair: destroying
// either one takes the other down, the tank with its explosion, and the level counts the pair once.
//
// The tank's bullet and muzzle flash also serve the ground cannon (game/enemies/cannon.h), which
// aims with the same frame table.
// Depends on: the common enemy life (game/enemies/enemy.h), the ship.
#pragma once
#include "game/enemies/enemy.h"

#include <array>
#include <optional>

// The direction from the ship to a gun at (x, y) in whole degrees, folded onto the upper half
// circle: 0 the ship level on the left, 90 straight above or below, 180 level on the right.
int GunAimAngle(float x, float y, float shipX, float shipY);
// The gun frame (0 .. 35) for a folded angle; none for 180, where the gun keeps its frame and
// does not fire.
std::optional<int> GunAimFrame(int angle);
// The flight angle of a bullet fired from that gun frame.
inline int GunBulletAngle(int frame) { return 340 - 4 * frame; }

class TTankBullit : public TQuellarSprite {
public:
    static constexpr float kFade = 0.1f;  // alpha lost per update; it starts at 8, about 80 updates

    int Outro() override;   // shot down: a small explosion and a bang, no particles
    int Update() override;  // flies straight; goes when its alpha has run out
    // A bullet at (x, y) in the current layer and the collision list, flying at angle degrees.
    static std::shared_ptr<TTankBullit> Setup(int angle, float x, float y, int speed);
    // The shot of a gun at (x, y) aimed at the folded angle with the given frame: a bullet moved
    // from the gun's centre (5 px lower) 36 px out to the muzzle, without a slide from the centre.
    static std::shared_ptr<TTankBullit> Fire(float x, float y, int angle, int frame, float offsetX = 0,
                                             float offsetY = 0);
};

class TTankSpark : public TQuellarSprite {
public:
    float AlphaOffset = 0.1f;  // alpha lost per update

    // Sits at the muzzle of its gun's current frame and fades; goes once its alpha has run out.
    int Update() override;
    // A muzzle flash on the gun (in the current layer, not colliding); null without a gun.
    static std::shared_ptr<TTankSpark> Spark(TQuellarSprite* gun);
    // Where the muzzle is, relative to the gun's position, for each of its 36 frames.
    static const std::array<std::array<int, 2>, 36> kMuzzle;
};

// The gun riding on a tank. It takes its tank down with it, the tank with its explosion, as a
// sprite in its partner list would; it holds the tank only by a link, so a pair that is dropped
// without being removed (a test's world, the program's end) is not kept alive by its own links.
class TTankGun : public TQuellarSprite {
public:
    TActorLink Tank;

    int Remove() override;
};

class TTank : public TEnemy {
public:
    static constexpr float kFireRange = 800;  // fires while the ship is strictly this close horizontally
    static constexpr float kDustSpeed = 4;    // raises dust while slower than this

    TTank();

    int Inaccuracy = 0;      // drives toward the ship's x plus this (-399 .. 399)
    float Acceleration = 0;  // change of OffsetX per update (0.1 .. 0.2)
    float Speed = 0;         // largest absolute OffsetX (4 .. 6)
    // The tank's own partner array: element 0 is the gun. (The inherited Partner stays empty.)
    std::array<TActorLink, 1> TankPartner;

    const TEnemyOutro& Death() const override;
    int Update() override;
    // The kind's spawner: one step of its countdown, and a tank with its gun at a ground gate when due.
    static int Stargate();
    // One dust particle at (x, y) while the engine's particles are under their limit.
    int Smoke(int x, int y);

    // The gun, or null once it is gone.
    std::shared_ptr<TQuellarSprite> Gun() const { return TankPartner[0].Get(); }
    // Makes the tank's gun at the tank's position and links the pair (the spawner's second sprite).
    std::shared_ptr<TTankGun> MountGun();
};

// Registers the tank with the spawners.
void RegisterTank();
