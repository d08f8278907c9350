// The game's shared state: the level's transporter, the scene layers the game addresses by number,
// the world scroll speed, the level's running counters, and (through game/world/resources.h) the
// music sequencers and the sounds and sprite images that the resource loader fills. Every part of
// the game reads these; each names its owner below.
//
// Plain images and sounds may be null (a missing file leaves them empty): every user copes.
// Level-indexed tables live with their owners (game/world/leveltable.h) and guard their bounds.
#pragma once
#include "framework/media/sound.h"
#include "framework/media/spriteimage.h"
#include "framework/object.h"
#include "game/world/resources.h"

#include <array>
#include <map>
#include <memory>
#include <string>

class TQuellarSprite;

// ---- The long-lived objects ---------------------------------------------------------------------
// The ship and the playfield as the world sees them: game/world/views.h; the engine:
// game/play/gameengine.h.
// The level's transporter (made by the pods' code); the director reads its position, which moves
// with the scenery. Null until a level has one.
inline std::shared_ptr<TQuellarSprite> Transporter;

// ---- Scene layers (data/config holds them; the start-up arranges them) --------------------------
// The scene layers the game addresses by number (SceneLayer(n)), 0 to 13. The start-up draws them
// in this order, back to front: 0 to 9, the recorded-sequence player, the actors, the ground, the
// beam layer, the foreground.
inline constexpr int kGameSceneLayerCount = 14;
inline constexpr int kFarTitleLayer = 0;   // the title's backdrop, far; also shown in the level-end flight
inline constexpr int kNearTitleLayer = 2;  // the title's backdrop, near
inline constexpr int kPlanetLayer = 5;     // the scenery with the planets and the brick walls
inline constexpr int kGatesLayer = 9;      // warp gates, the end boss's centre and lights
inline constexpr int kGroundLayer = 10;    // the ground (in front of the actors) and the crushers
inline constexpr int kActorsLayer = 11;    // the ship, the enemies, the pods, the transporter
inline constexpr int kBeamLayer = 12;      // the ship's laser beam and flashes, suction particles
// The layers of the title, and those of the game: every other one.
inline constexpr int kTitleLayers[] = {kFarTitleLayer, kNearTitleLayer};
inline constexpr int kGameLayers[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// The scenery clipped off the dashboard in a scene without ground.
inline constexpr int kClippedSceneryLayers[] = {1, 3, 4, 5, 6, 8};

// ---- World scrolling (the ship sets the speed, the engine applies it) ---------------------------
inline float ScrollSpeedX = 0;  // world units per update at Mulu 1; positive moves the contents left
inline float ScrollSpeedY = 0;

// ---- Level state (set up per level, counted during play) ----------------------------------------
inline int PodsSaved = 0;  // pods saved toward the next extra life
inline int PodIn = 0;      // a pod is being carried
inline int PodsOut = 0;    // pods held by the invaders
inline int PodsTransported = 0;
inline int Playtime = 0;    // updates left on the level clock
inline int SpawnPause = 0;  // updates during which nothing spawns (after a nuke)
inline byte AttackerShieldCount = 0;
inline byte AttackerShieldInterval = 0;
inline byte AttackerShieldDelay = 0;
inline int GameRound = 1;
inline int LastScore = 0;

// ---- Music, sounds and sprite images: game/world/resources.h -------------------------------
