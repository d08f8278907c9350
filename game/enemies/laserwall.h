// The laser wall: a fixed obstacle the level table places on a few levels. Six sprites travel
// sideways together: the beam (TLaserwall, which cannot be destroyed and drives the rest), an
// emitter at its top and one at its bottom, a glow at each emitter and a closed-wall piece shown
// while the beam is shut. While the wall moves toward the ship the beam opens step by step, the
// emitters drawing apart; once it has passed the ship it closes again. Shooting either emitter
// destroys the whole wall at once, both emitters exploding. The wall waits, neither moving nor
// carried by the world scroll, until its start delay has run out, and it counts once toward the
// level: a level holding a wall ends only once one of its emitters is destroyed.
// Depends on: the common enemy life (game/enemies/enemy.h), the ship.
#pragma once
#include "game/enemies/enemy.h"

#include <array>

class TLaserwall : public TQuellarSprite {
public:
    // The wall's other sprites, by slot of WallPart.
    enum TPart { kTop, kBottom, kFirstGlow, kSecondGlow, kClosedPiece, kPartCount };
    static constexpr float kOpenStep = 0.062f;  // beam height gained per pixel an emitter moves

    std::array<TActorLink, kPartCount> WallPart;  // the inherited Partner array stays empty
    int Offset = 8;                               // horizontal speed of the whole wall (the sign gives the way)
    int Speed = 8;                                // pixels each emitter moves per opening or closing step
    int HeightCounter = 0;                        // steps the beam is open
    int HeightMax = 0;                            // steps to the fully open beam

    // Starts the whole wall moving and scrolling once its delay has run out.
    int Always() override;
    // A hit on either emitter makes the closed-wall piece flash with it.
    int PostCollisions() override;
    int Update() override;
    // The beam's glows go with it, lit or not.
    int Remove() override;

    // 1 while the wall moves toward the ship, else 0 (also without a ship).
    int Close();
    // The part in the slot, or null once it is gone.
    std::shared_ptr<TQuellarSprite> Part(TPart part) const { return WallPart[part].Get(); }

    // Builds one wall around (x, y), waiting delay updates, opening in heightMax steps and
    // travelling offset pixels per update; counted once toward the level. Returns the beam.
    static std::shared_ptr<TLaserwall> Setup(int x, int y, int delay, int heightMax, int offset);
};

// The wall's two emitters. Either one's fall takes the wall down: its partner list holds the beam,
// its glow and the closed-wall piece, and its twin, the other emitter, goes with it and explodes
// too. The twins know each other by a weak link, so the two never keep each other alive.
class TLaserwallEmitter : public TEnemy {
public:
    TActorLink Twin;  // the other emitter

    const TEnemyOutro& Death() const override;
    // The wall's fall: its partner list, then the twin with its outro.
    int Remove() override;
};

class TLaserwallTop : public TLaserwallEmitter {};
class TLaserwallBottom : public TLaserwallEmitter {};

// Lets the level table place laser walls.
void RegisterLaserwall();
