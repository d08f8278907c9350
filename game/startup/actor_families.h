// The registry of the game's actor families: the one place that names them all. Each family fills
// the tables it owns (the spawners' makers, the self-timed spawns, the level's fixed objects: see
// game/world/stargates.h and game/world/leveltable.h) through its own registration function.
#pragma once

// Every enemy and boss family, in a fixed order.
int RegisterEnemies();
// RegisterEnemies, then the pods (pods, pod suckers, and the transporter on the actors' layer) and
// the cargo ship. Called once by the start-up, with the ship made and the actors' layer current,
// so a family that places a long-lived actor (the transporter) puts it there.
int RegisterActorFamilies();
