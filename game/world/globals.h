// The game's shared state: the one engine, playfield and ship, the level's running counters, the
// world scroll speed, the music sequencers, and the sounds and sprite images that the resource
// loader fills. Every part of the game reads these; each names its owner below.
//
// Plain images and sounds may be null (a missing file leaves them empty): every user copes.
// Level-indexed tables live with their owners (game/world/leveltable.h) and guard their bounds.
#pragma once
#include "framework/media/sound.h"
#include "framework/media/spriteimage.h"
#include "framework/object.h"
#include "game/startup/resources.h"

#include <array>
#include <map>
#include <memory>
#include <string>

class TQuellarEngine;
class TGamePlayfield;
class TPlayerShip;
class TQuellarSprite;

// ---- The long-lived objects (made by the game's start-up) ---------------------------------------
inline std::shared_ptr<TQuellarEngine> GameEngine;
inline std::shared_ptr<TGamePlayfield> GamePlayfield;
inline std::shared_ptr<TPlayerShip> PlayerShip;
// The level's transporter (made by the pods' code); the director reads its position, which moves
// with the scenery. Null until a level has one.
inline std::shared_ptr<TQuellarSprite> Transporter;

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

// ---- Music, sounds and sprite images: game/startup/resources.h -------------------------------
