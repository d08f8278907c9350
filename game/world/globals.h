// The game's shared state: the level's transporter, the scene layers the game addresses by number,
// the world scroll speed, the level's running counters, and (through game/world/resources.h) the
// music sequencers and the sounds and sprite images that the resource loader fills. Every part of
// the game reads these; each names its owner below.
//
// Plain images and sounds may be null (a missing file leaves them empty): every user copes.
// Level-indexed tables live with their owners (game/world/leveltable.h) and guard their bounds.
#pragma once
#include "framework/object.h"
#include "framework/sound.h"
#include "framework/spriteimage.h"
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
// The scene layers the game addresses by number: layer 11 holds the actors, 12 the laser beam.
inline constexpr int GameSceneLayerCount = 14;
inline constexpr int ActorsLayer = 11;
inline constexpr int BeamLayer = 12;

// ---- World scrolling (the ship sets the speed, the engine applies it) ---------------------------
inline float ScrollSpeedX = 0;  // world units per update at Mulu 1; positive moves the contents left
inline float ScrollSpeedY = 0;

// ---- Level state (set up per level, counted during play) ----------------------------------------
inline int PodsSaved = 0;        // pods saved toward the next extra life
inline int PodIn = 0;            // a pod is being carried
inline int PodsOut = 0;          // pods held by the invaders
inline int PodsTransported = 0;
inline int Playtime = 0;         // updates left on the level clock
inline int SpawnPause = 0;       // updates during which nothing spawns (after a nuke)
inline byte AttackerShieldCount = 0;
inline byte AttackerShieldInterval = 0;
inline byte AttackerShieldDelay = 0;
inline int GameRound = 1;
inline int LastScore = 0;

// ---- Music, sounds and sprite images: game/world/resources.h -------------------------------
