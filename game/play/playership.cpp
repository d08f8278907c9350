// The player's ship.
#include "game/play/playership.h"

TPlayerShip::TPlayerShip() {
    Tattoo = 1;
    ScrollingEnabled = 0;
    VisibleOnRadar = 1;
    Enabled = 0;
}

// The beam has nothing to follow until the ship's weapons fire it.
int TPlayerShip::LaserbeamUpdate() { return 0; }

int TPlayerShip::AnimGoingUp() { return 0; }
int TPlayerShip::AnimGoingDown() { return 0; }
int TPlayerShip::AnimGoingStable() { return 0; }

int TPlayerShip::Disable() {
    Enabled = 0;
    if (Booster) Booster->Enabled = 0;
    ThrusterVolume = 0;
    return 0;
}

int TPlayerShip::Intro() {
    Disable();
    SetPosition(3000, 112);
    Stamina = 400;
    Enabled = 125;
    ControlsEnabled = 1;
    TakeOverEnabled = 0;
    return 0;
}

int TPlayerShip::WeaponsDefault() {
    Weapons1 = 500;
    Weapons2 = Weapons3 = Weapons4 = 0;
    Weapons5 = Weapons6 = 0;
    return 0;
}
