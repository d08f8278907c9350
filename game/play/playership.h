// TPlayerShip: the player's ship. The world scrolls under it: steering left or right changes the
// world's scroll speed and turns the ship's nose, up and down move the ship itself. It carries the
// turbo, the thruster flame and sound, the tilt animation, the warp-in, the shield and the
// weapons (their operations are in weapons.cpp, the shots in weapons.h).
//
// Companions (muzzle flash, shield, laser beam with its two glows, thruster flame) are made with
// the ship and never replaced, so they are never null; CreatePlayerShip puts them into their
// layers. They are tattooed: clearing a layer only disables them.
// Depends on: the actor base, framework sprites, lines, particles, sound, input and profiles.
#pragma once
#include "framework/list.h"
#include "framework/media/sound.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/layerline.h"
#include "game/world/actor.h"
#include "game/world/views.h"

#include <array>
#include <memory>
#include <string>

class mTLayer;
class mTPlayfield;

// The shield around the ship: takes the hits in its place while enabled.
class TPlayerShipShield : public TQuellarSprite {
public:
    int Collisions() override;                       // only in play and while the ship is not in turbo
    int OnCollision(mTLayerSprite* other) override;  // a faded shield flashes back up
    int Update() override;                           // fades down to 0.2
};
using TPlayerShipShieldPtr = std::shared_ptr<TPlayerShipShield>;

// One puff of the flame's smoke; its position is relative to the flame.
class TPlayerShipBoosterPart : public mTObject {
public:
    float Alpha = 1.0f;
    float OffsetX = 0;  // velocity
    float OffsetY = 0;
    float ScaleX = 0;
    float ScaleY = 0;
    float x = 0;
    float y = 0;
};

// The thruster flame behind the ship, with its trail of smoke.
class TPlayerShipBooster : public TQuellarSprite {
public:
    mTList<TPlayerShipBoosterPart> Partslist;

    int Render(mTPlayfield* playfield) override;  // the smoke, then the flame
    int Update() override;                        // moves and shrinks the smoke
    // One puff drifting away at speed, while the engine's particles are under the limit.
    virtual int Smoke(float speed);
    // Drops every puff and gives their count back to the engine's particle counter.
    int ClearSmoke();
};
using TPlayerShipBoosterPtr = std::shared_ptr<TPlayerShipBooster>;

// Ammunition caps of weapons 1 to 4 (the pick-ups fill up to these).
inline constexpr std::array<int, 4> kWeaponCaps = {750, 300, 250, 200};
// The bounds of the ship's vertical band: from kShipTopY to the playfield's height minus this.
inline constexpr int kShipTopY = 16;
inline constexpr int kShipBottomMargin = 135;
inline constexpr float kTurboFull = 150.0f;

// The ship as the world sees it (its place, shield, Dead, TurboEnabled and the tracker and nuke it
// owns) is its TShipView part, game/world/views.h.
class TPlayerShip : public TShipView {
public:
    TPlayerShip();

    ChannelPtr ThrusterChannel;            // the thruster loop, cued paused
    float ThrusterVolume = 0;              // target volume of the loop
    float ThrusterRealVolume = 0;          // current volume, eased toward ThrusterVolume by the engine
    std::shared_ptr<mTLayerSprite> Spark;  // muzzle flash, shown for one update after a shot
    std::shared_ptr<mTLayerLine> LaserBeam;
    std::shared_ptr<mTLayerSprite> Flash;        // glow at the ship's end of the beam
    std::shared_ptr<mTLayerSprite> TargetFlash;  // glow at the target's end
    TPlayerShipBoosterPtr Booster;               // the thruster flame
    float BoosterSize = 1.0f;                    // size factor of the flame
    byte BoosterFrame = 0;                       // frame counter of the turbo flame, 0 .. 10
    int Nose = 0;                                // +1 facing right, -1 facing left
    float Turbo = 0;                             // turbo charge, 0 .. 150
    int Weapons1 = 500;                          // ammunition of the red gun
    int Weapons2 = 0;                            // purple gun
    int Weapons3 = 0;                            // blue gun
    int Weapons4 = 0;                            // laser charge
    int Weapons2Angle = 1;                       // spread step of the wide purple and blue pairs: 1, 2, 1 ...
    int Weapons3Angle = 1;
    int Autofire1DelayCounter = 0;  // updates until the gun may fire again
    int Autofire2DelayCounter = 0;
    int Autofire3DelayCounter = 0;
    int LaserBeamDelayCounter = 0;        // kept for the file of fields; nothing uses it
    int FiredCounter = 0;                 // shots fired in this life
    int MissedCounter = 0;                // shots that hit nothing in this life
    byte ControlsEnabled = 1;             // the player's input drives the ship
    byte TakeOverEnabled = 0;             // the director flies the ship (level-end flight)
    TActorLink LaserBeamTarget;           // what the beam is locked on (empty once it is gone)
    float LaserBeamOffsetAlpha = 0.125f;  // alpha the beam loses per update

    // ---- Flight (playership.cpp) ----
    int Collisions() override;  // only in play and not in turbo
    int Outro() override;       // death: a life goes, the director learns it through Mode
    int Remove() override;      // stops the world, disables the ship; it stays in its lists
    int Update() override;

    virtual int AnimGoingUp();      // tilt one frame nose-up (every third update)
    virtual int AnimGoingDown();    // tilt one frame nose-down
    virtual int AnimGoingStable();  // tilt one frame toward level flight
    virtual int BoosterUpdate();    // thruster sound, flame place, size and smoke
    virtual int Disable();          // the ship and every companion off, thruster silent
    virtual int Enable();           // the ship and its companions on (not the shield)
    virtual int Intro();            // warps the ship in at the start of play and after a lost life
    virtual int ResetShield();      // shield charged and off

    // ---- Weapons (weapons.cpp) ----
    virtual int Weapons();                   // the guns and the turbo control, once per normal flight update
    virtual int WeaponsDefault();            // a new game's weapons: 375 red shots, nothing else
    virtual int WeaponsPenaltyWhenKilled();  // the ship keeps its weapons through a lost life
    // 1 when low < value <= high.
    virtual int Between(int value, int low, int high);
    // One shot of the ship's guns, placed relative to the ship and mirrored with its nose.
    virtual int Bullit(const mTSpriteImagePtr& image, float scaleX, float scaleY, int dx, int dy, int angle,
                       float speed, int timer, int stamina);
    // One update of the laser beam, after the world has scrolled.
    virtual int LaserbeamUpdate();
    // The nearest trackable, enabled sprite of that collision name within range on both axes,
    // searched in collision-list order; a candidate must beat the best so far on both axes.
    static TQuellarSpritePtr Closest(mTLayerSprite* from, const std::string& name, int range);

    // Adds ammunition to weapon 1 .. 4, never beyond its cap; returns the new amount (0 for
    // another weapon number).
    int AddAmmunition(int weapon, int amount);
    // Puts the ship into the actors' layer and the collision list, the shield beside it, and the
    // beam with its glows into the beam layer. Null layers: that part is left out.
    int PlaceCompanions(mTLayer* actors, mTLayer* beams);

private:
    int lastGunFired_ = 0;  // the gun whose flash shows after this update's volley (1 .. 3)
};
using TPlayerShipPtr = std::shared_ptr<TPlayerShip>;

// The player's ship, whole: the same object as ShipView.
inline TWholeOf<TPlayerShip, TShipView> PlayerShip{ShipView};

// Makes the player's ship (global PlayerShip) with its companions and places them: the ship,
// its flash, flame and shield in scene layer 11, the ship and shield in the collision list, the
// beam and its glows in scene layer 12. Called once by the start-up.
TPlayerShipPtr CreatePlayerShip();
