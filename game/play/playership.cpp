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
