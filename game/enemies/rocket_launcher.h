// The rocket launcher: a ground enemy that warps in at a ground gate, a dome on an invincible foot
// with a turning radar dish. From time to time it opens its dome, lifts a homing rocket (TRocket)
// out, lets it hang a moment and fires it; the rocket climbs straight for a while, then turns
// toward the ship until it hits something, touches the ground or burns out.
//
// While the launcher holds its rocket, the rocket goes down with it (exploding too). A held rocket
// that is shot down leaves the launcher with nothing to lift or fire: the dome closes and the
// cycle starts over.
// Depends on: the common enemy life and the homing rocket (game/enemies/rockets.h).
#pragma once
#include "game/enemies/rockets.h"

#include <memory>
#include <string>

class TRocket : public THomingRocket {
public:
    static constexpr int kStraightTime = 50;

    // A rocket at (x, y), nose up, behind the other sprites of the current layer; it counts toward
    // the level's end.
    static std::shared_ptr<TRocket> Setup(int x, int y, int speed, int turnSpeed, const TQuellarSpritePtr& target,
                                          int stamina, const std::string& name);

protected:
    void Fire() override;  // the whoosh, then the straight climb
    // From the tail once it flies, from the centre while it hangs over the dome.
    bool SmokeFromTail() const override;
};
using TRocketPtr = std::shared_ptr<TRocket>;

class TRocketLauncher : public TEnemy {
public:
    // Phases, as values of Flags (0: idle).
    static constexpr int kIdle = 0;
    static constexpr int kOpening = 1;
    static constexpr int kLifting = 2;
    static constexpr int kBraking = 4;
    static constexpr int kWaiting = 8;
    static constexpr int kClosing = 16;

    static constexpr int kOpenFrame = 12;    // the dome's last frame
    static constexpr float kFootBelow = 37;  // the foot's centre below the dome's at full size
    static constexpr int kHangTime = 50;
    static constexpr float kLiftTop = -1.7f;  // the rocket rises until its speed reaches this
    static constexpr float kBrakeEnd = 1.0f;  // and brakes until it sinks at this

    int RocketCountdown = 0;  // updates the lifted rocket hangs before it is fired
    TActorLink Standard;      // the foot it stands on

    const TEnemyOutro& Death() const override;
    int Update() override;
    // Lets go of the foot (it stays where it stood), then leaves with its radar and a rocket it
    // still holds.
    int Remove() override;
    static int Stargate();

    // The rocket it holds (partner 1), or null.
    TRocketPtr HeldRocket() const;

private:
    void Idle();
    void Open();
    void Lift(TRocket& rocket);
    void Brake(TRocket& rocket);
    void Wait(TRocket& rocket);
    void Close();
    // Every fourth update the dome moves a frame.
    bool DomeStep();
};

// Registers the rocket launcher with the spawners.
void RegisterRocketLauncher();
