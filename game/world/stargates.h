// Warp gates and enemy spawning. The gate positions are two fixed grids over the world, one in
// the air and one on the ground, used in an order shuffled once at start-up from the process-wide
// generator (so the same in every run). Each enemy kind has a spawner that counts its level-table
// counters down; when one runs out it opens a gate (mTStargate) at the next position and creates
// the enemy there, tiny and idle, to grow in with Arrive.
//
// Enemy classes register how they are made (EnemySpawners) and their class's Stargate() calls
// SpawnEnemy with its kind; a kind nobody registered spawns nothing. The crusher, the cargo ship
// and the two big bosses time themselves (SpawnTimings).
// Depends on: the actor base, the level table, the engine's layer scroll offsets.
#pragma once
#include "framework/media/image_loaders.h"
#include "game/world/actor.h"
#include "game/world/leveltable.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class mTLayer;

inline std::vector<int> StargateX;  // air gates, grid order
inline std::vector<int> StargateY;
inline std::vector<int> StargateOrder;  // shuffled indices into StargateX
inline int StargateCursor = 0;          // next slot of StargateOrder
inline std::vector<int> GroundStargateX;
inline std::vector<int> GroundStargateOrder;
inline int GroundStargateCursor = 0;
inline int SpawnDirectionSign = 1;  // flips at each spawn of the kinds that alternate

// Appends, row by row, every cell's position except those of column skipColumn.
int BuildStargateGrid(int x0, int y0, int columns, int rows, int spacing, int skipColumn);
int BuildGroundStargates(int x0, int columns, int spacing, int skipColumn);
// Fill the order arrays with every gate index once, drawn at random.
int ShuffleStargates();
int ShuffleGroundStargates();
// 1 when a slot filled so far holds the index.
byte StargateOrderContains(int index);
byte GroundStargateOrderContains(int index);
// The gate index the cursor gives, moving the cursor on; -1 when there are no gates.
int NextStargate();
int NextGroundStargate();
// The current sign, then flips it.
int TakeSpawnDirectionSign();

// The warp gate: plays its animation once while its glow swells and fades, then goes.
class mTStargate : public TQuellarSprite {
public:
    int Update() override;
    // Opens a gate with its glow at (x, y) on the layer (null: the current layer).
    static std::shared_ptr<mTStargate> Setup(int x, int y, mTLayer* layer);
};

// A part that grows in together with a ground enemy's body.
class TStargatePart : public TQuellarSprite {
public:
    int Update() override;
};

// How a kind's spawn takes its position and sizes its gate.
// kAirJittered: within 75 px of the gate on each axis; kAirJitteredAbove (the pooper): never below
// the gate, y + Rnd(-75, 0); kAirRaised (the pod sucker): never below the gate either, drawn the
// other way round, y - Rnd(0, 75).
enum class TSpawnPlace { kAirJittered, kAirJitteredAbove, kAirRaised, kAirFixedY, kAirY350, kGround };
// kFromImage: the enemy's larger side / 112; kTwiceImage (the mine) and kCarrierImage (1.6 times:
// the rocket container with its ring of riders) scale that up; kUnit keeps the gate's own size.
enum class TGateSize { kFromImage, kTwiceImage, kCarrierImage, kUnit };

// One enemy kind's maker. Create returns a new enemy with its kind's own values (image, stamina,
// sway, first FireDelay) and no collision name yet; the spawner then adds it to the current layer
// and the collision list, places it at the gate and gives it the values every warp-in shares.
// Arrived, when set, does the kind's extras at the spawn (its parts, the direction sign ...).
struct TEnemySpawner {
    std::function<TQuellarSpritePtr()> Create;
    std::function<void(TQuellarSprite& enemy, int x, int y)> Arrived;
};
inline std::array<TEnemySpawner, kEnemyKindCount> EnemySpawners;

// The self-timed members of the spawn tick; an empty one does nothing.
struct TSpawnTimings {
    std::function<int()> Crusher;
    std::function<int()> CargoShip;
    std::function<int()> BigBoss1;
    std::function<int()> EndBoss;
};
inline TSpawnTimings SpawnTimings;

// The sprite images a kind loads when one of it comes (the bosses, the big saucer), named by its
// registration: a level that sends the kind has them made ahead (framework/media/decode_ahead.h) when
// it is set up, so the spawn takes them ready.
inline std::array<std::vector<SpriteImageFile>, kEnemyKindCount> ImagesAtSpawn;
// The way those kinds load their pictures: a frame sequence with its flash copy, image flags 3,
// the handle at the centre.
inline SpriteImageFile SpawnedSequence(const char* path) { return {SpriteImageFile::Kind::Sequence, path, 1, 3, 1}; }

// Where and how a kind spawns.
TSpawnPlace SpawnPlace(int kind);
TGateSize GateSize(int kind);
int GroundHeight(int kind);  // the y of a ground kind's spawn before the scroll offset

// The spawner of one kind: counts down, and when due opens a gate and creates the enemy.
// Returns the new enemy, or null when none came in this update.
TQuellarSpritePtr SpawnEnemy(int kind);
// How the spawner places an enemy its kind's maker made, centred on (x, y): at the back of the
// current layer, an attacker seen on the radar and counted toward the level's end, with its sway
// taken off the place, growing in from nothing after its gate's 125 updates (Enabled); then the
// kind's Arrived gives it its parts at the whole place.
void PlaceSpawnedEnemy(const TEnemySpawner& spawner, const TQuellarSpritePtr& enemy, double x, double y);
// Spawned enemies of the kind that are still in the game.
int EnemiesAlive(int kind);
// Every spawner once, in the tick's order.
int SpawnTick();
