// Levels played by the scripted pilot (tests/support/pilot.h) through the game harness: which
// actor kinds a level's record needs that the game has not registered (such a level cannot end),
// and one level flown from its start to the start of the next, watched every update: the
// counters, each lost life with what was nearest the ship, and how every laser wall fell (shot
// down from a distance, or rammed).
//
//   const auto missing = gametest::MissingKinds(7);     // e.g. {"Pyramid", "Cannon"}
//   gametest::LevelRun run = gametest::PlayLevel(game, pilot, 7, 30000);
#pragma once
#include "tests/support/game_harness.h"
#include "tests/support/pilot.h"

#include <string>
#include <vector>

namespace gametest {

// The names of what the level's record asks for and nobody has registered: enemy kinds without a
// maker (the crusher and the two big bosses may time themselves instead), the cargo ship's
// timetable, and the makers of pods, jellyfish and laser walls. Empty when the level can be played
// to its end. Reads the record through SetupLevel into a scratch record with recording makers and
// puts every global it touches back.
std::vector<std::string> MissingKinds(int level);

// The names with commas between them.
std::string JoinNames(const std::vector<std::string>& names);

// The sprites on every scene layer.
int SpritesInScene();

// One level flown by the pilot, from play at its start to play at the start of the next level.
struct LevelRun {
    int Level = 0;
    bool Cleared = false;      // the level's end came (the tally or, after the last level, the end)
    bool NextStarted = false;  // play resumed in the next level
    int UpdatesToClear = -1;   // updates of play until the level's end
    int Updates = 0;           // updates until the next level's play (or the budget)
    int Score = 0;
    int LivesLost = 0;
    int LeftAtEnd = -1;       // counted actors on the layer when the level ended
    int CountdownAtEnd = -1;  // the engine's SpriteCountdown then
    int PodsSaved = 0;        // pods delivered in the level
    int PodsLost = 0;         // pods turned red or shot
    bool GameOver = false;
    std::vector<std::string> Faults;  // what went wrong, with the update it happened in
    int PeakSprites = 0;
    int PeakParticles = 0;
    double SlowestUpdateMs = 0;
    int NextLevel = -1;               // the level being played at the end
    std::vector<std::string> Deaths;  // each lost life: the update and what was nearest the ship
    int WallsShot = 0;                // laser walls that fell with the ship well away from the emitter that fell
    int WallsRammed = 0;              // laser walls whose emitter fell with the ship on it

    std::string Describe() const;
};

// What the world looks like now, for a failure message.
std::string WorldState(GameHarness& game);

// Flies the level the game is playing now (kPlay) until the next level's play has begun, at most
// budget updates, checking the counters every update.
LevelRun PlayLevel(GameHarness& game, Pilot& pilot, int budget);

// Back at the title, then START GAME at the level, as the start-level menu offers it; true once
// the level's play has begun.
bool StartAtLevel(GameHarness& game, int level);

}  // namespace gametest
