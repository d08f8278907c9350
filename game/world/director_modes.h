// The director's modes: the states of the game playfield's frame-driven state machine (its Mode,
// game/world/views.h), driven by game/play/director.cpp. Each mode keeps its number: the hundreds
// name its phase group (0 the title, the first descent and play; 100 the level-end flight; 200 back
// to the menu; 300 the attract sequences; 400 from an attract sequence into the game; 500 game
// over; 600 a life lost; 700 the last level cleared). The names say what the director does in them.
#pragma once

enum class TDirectorMode : int {
    kPlay = 0,                  // the level is played; its end is noticed by the playfield's update
    kTitle = 1,                 // the title scrolls; after a while an attract sequence takes over
    kDescentStart = 2,          // the menu fades out while the backdrop starts to fall
    kDescent = 3,               // down through the world twice over; the level is set up at its end
    kDescentToTransporter = 4,  // down until the transporter stands under the ship
    kBraking = 5,               // the fall slows down; then the ship comes in and play begins

    kLevelCleared = 101,         // the spawns stop and the ship's controls are taken
    kLevelEndPause = 102,        // a short wait
    kTally = 103,                // the wave's tally is shown
    kTallyShown = 104,           // the tally stays; then the ship is taken over
    kLiftOff = 105,              // the booster brightens and the ship climbs and sets off
    kRise = 106,                 // the climb speeds up
    kLevelOff = 107,             // the climb slows down to level flight
    kFlightToTransporter = 108,  // on until the transporter reaches the ship: the next level loads
    kApproach = 109,             // on until the next level's transporter is near
    kDive = 110,                 // down toward it, faster and faster
    kLanding = 111,              // the dive slows down to a stop
    kSlowdown = 112,             // the flight slows down to a stop; then play begins

    kLeaveStart = 201,  // the game fades out toward the menu
    kLeave = 202,       // the fade runs; at its end the game is left

    kAttract = 301,     // an attract sequence plays
    kAttractEnd = 302,  // back to the title's scene

    kAttractToGame = 401,  // a game started over an attract sequence: the start level's scene comes in

    kGameOver = 501,        // the game-over tune, the banner and the score
    kGameOverBanner = 502,  // the banner stays until fire, Esc or its time is up
    kGameOverFade = 503,    // the banner fades out; then back to the menu

    kLifeLost = 601,                   // the spawns stop
    kLifeLostPause = 602,              // a short wait; then the banner
    kLifeLostBanner = 603,             // the banner stays until fire; then the level starts again
    kRetryDescentStart = 604,          // as kDescentStart, into the same level
    kRetryDescent = 605,               // as kDescent
    kRetryDescentToTransporter = 606,  // as kDescentToTransporter
    kRetryBraking = 607,               // as kBraking

    kCompletion = 701,       // the last level cleared: the spawns stop and the controls are taken
    kCompletionPause = 702,  // a short wait
    kTheEnd = 703,           // the end banner is shown
    kTheEndBanner = 704,     // it stays until fire; then the flight into the next round's first level
};

// The phase groups, as the director and the tests ask for them.
constexpr bool InLevelEnd(TDirectorMode mode) {
    return mode >= TDirectorMode::kLevelCleared && mode <= TDirectorMode::kSlowdown;
}
constexpr bool InGameOver(TDirectorMode mode) {
    return mode >= TDirectorMode::kGameOver && mode <= TDirectorMode::kGameOverFade;
}
constexpr bool InCompletion(TDirectorMode mode) {
    return mode >= TDirectorMode::kCompletion && mode <= TDirectorMode::kTheEndBanner;
}
// A level was cleared: the level-end flight, or the end of the last level.
constexpr bool LevelWasCleared(TDirectorMode mode) { return InLevelEnd(mode) || InCompletion(mode); }
