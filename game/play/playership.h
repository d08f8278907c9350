// TPlayerShip: the player's ship. The world scrolls under it; it holds the weapons, the turbo and
// the thruster sound whose volume the game engine eases every update.
//
// So far it carries the state that the engine, the level table and the actors read; its
// controls, weapons and companions join it with the ship's own behaviour.
#pragma once
#include "framework/sound.h"
#include "game/world/actor.h"

class TPlayerShip : public TQuellarSprite {
public:
    TPlayerShip();

    ChannelPtr ThrusterChannel;     // the thruster loop, cued paused
    float ThrusterVolume = 0;       // target volume of the loop
    float ThrusterRealVolume = 0;   // current volume, eased toward ThrusterVolume by the engine
    byte TurboEnabled = 0;
    int Weapons1 = 500;
    int Weapons2 = 0;
    int Weapons3 = 0;
    int Weapons4 = 0;
    byte Weapons5 = 0;              // owns the tracker
    byte Weapons6 = 0;              // owns a nuke
    int FiredCounter = 0;
    int MissedCounter = 0;
    byte ControlsEnabled = 1;
    byte TakeOverEnabled = 0;       // the director flies the ship (level-end flight)
    int Nose = 0;                   // facing: +1 right, -1 left
    std::shared_ptr<TQuellarSprite> Booster;  // the thruster flame

    // The tilt steps of the level-end flight.
    virtual int AnimGoingUp();
    virtual int AnimGoingDown();
    virtual int AnimGoingStable();
    // The ship and its companions off.
    virtual int Disable();
    // Warps the ship in at the start of play.
    virtual int Intro();
    // The ammunition of a new game.
    virtual int WeaponsDefault();

    // One update of the laser beam, after the world has scrolled.
    virtual int LaserbeamUpdate();
};
