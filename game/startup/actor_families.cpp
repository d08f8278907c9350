// The registry of the game's actor families.
#include "game/startup/actor_families.h"

#include "game/bosses/bigboss.h"
#include "game/bosses/endboss.h"
#include "game/bosses/miniboss1.h"
#include "game/bosses/miniboss2.h"
#include "game/enemies/ball.h"
#include "game/enemies/bigsaucer.h"
#include "game/enemies/cannon.h"
#include "game/enemies/crusher.h"
#include "game/enemies/jellyfish.h"
#include "game/enemies/laserwall.h"
#include "game/enemies/mines.h"
#include "game/enemies/mushroom.h"
#include "game/enemies/robo.h"
#include "game/enemies/rocket_launcher.h"
#include "game/enemies/rockets.h"
#include "game/enemies/saucers.h"
#include "game/enemies/spike.h"
#include "game/enemies/tank.h"
#include "game/play/cargo.h"
#include "game/play/pods.h"

// Calls every enemy and boss family's registration function in one fixed sequence, from the
// saucers to the end boss. The result of each call is ignored and 0 is always returned, so a
// family that fails to register does not stop the ones after it.
int RegisterEnemies() {
    RegisterSaucers();
    RegisterSpike();
    RegisterRobo();
    RegisterRockets();
    RegisterRocketLauncher();
    RegisterMushrooms();
    RegisterJellyfish();
    RegisterLaserwall();
    RegisterTank();
    RegisterBall();
    RegisterBigSaucer();
    RegisterCannon();
    RegisterCrusher();
    RegisterBigBoss();
    RegisterMiniBoss1();
    RegisterMines();
    RegisterMiniBoss2();
    RegisterEndBoss();
    return 0;
}

// The enemies come before the pods and the cargo ship. The results of these calls are ignored and
// 0 is always returned.
int RegisterActorFamilies() {
    RegisterEnemies();
    RegisterPods();
    RegisterCargo();
    return 0;
}
