// A scripted pilot for the whole game under the game harness: before every engine update it reads
// the world (the ship, the actors' layer with its enemies, pods, pod suckers and pick-ups, the
// transporter, the scroll and the world's wrap) and holds the keys of player profile 0's controls
// through the headless back-end, as a player at the keyboard would. It never moves an actor or
// touches a counter of the game.
//
// What it does, in order of urgency:
//   - a pod sucker that lifts a pod is hunted down first (a lost pod calls in balls);
//   - a worn-down ship fetches a pick-up that mends or shields it;
//   - a pod on board is flown into the transporter's beam;
//   - any other pod sucker is hunted before it dives;
//   - an enemy near the ship is fought; otherwise the nearest pod or pick-up is collected, and
//     when nothing is left to collect the nearest enemy anywhere in the world is hunted;
//   - what cannot be shot down itself is fought through what takes it down: the parts that hold
//     up an invincible master, and the actors whose fall takes a counted, invincible sprite with
//     them (a laser wall's emitters). A laser wall is followed from behind while it moves away
//     from the ship, its beam shut and both emitters at its middle.
// It fights by lining up with the target at its height, facing it and holding GUNS, but never
// while a pod that is still to be saved stands in the spread of its guns; LASER is held whenever
// the laser has charge and an enemy is near. Over all of that it keeps out of the band a laser
// beam will sweep when it comes by (the beam at its widest); when it cannot leave the band in
// time it flies away with the wall or, with a full turbo, faces the wall and goes through it on
// the turbo, which takes no hits. It also keeps out of the way of every other attacker near it
// that would run into it within a few updates, going on as it moved in the last one (a mine whose
// countdown runs counts as wide as its burst): it picks the nearest height that meets nothing,
// and backs away when contact is close at every height. What it fights it goes for all the same. Outside play it lets
// go of every key, and it presses GUNS where the game waits for it (after a lost life, at the end of the last level).
//
// KeepAlive (off by default) keeps the ship in the game from the test's side for long runs: before
// each update in play it charges the ship's shield and puts it on, and gives the ship its full
// stamina, through their public fields.
//
//   gametest::Pilot pilot(game);
//   pilot.Step(1000);                    // 1000 updates flown by the pilot
//   pilot.StepUntil([&] { ... }, 9000);  // as GameHarness::StepUntil
#pragma once
#include "framework/scene/layersprite.h"
#include "game/enemies/laserwall.h"
#include "game/play/playership.h"
#include "game/world/actor.h"
#include "tests/support/game_harness.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace gametest {

struct PilotOptions {
    bool KeepAlive = false;  // shield and stamina kept full from the test's side
};

class Pilot {
public:
    // What the pilot is after in this update.
    enum class Goal { None, Enemy, Part, Sucker, LiftingSucker, Pod, Pickup, Transporter };

    explicit Pilot(GameHarness& game, PilotOptions options = {}) : game_(game), options_(options) {}
    ~Pilot() { ReleaseAll(); }
    Pilot(const Pilot&) = delete;
    Pilot& operator=(const Pilot&) = delete;

    // Reads the world and holds the keys for the next update.
    void Decide();

    // One update flown by the pilot.
    void Step(int count = 1);
    // As GameHarness::StepUntil, with the pilot at the controls.
    int StepUntil(const std::function<bool()>& done, int budget);

    // Lets go of every key it may hold.
    void ReleaseAll() { HoldOnly({}); }

    Goal CurrentGoal() const { return goal_; }
    const PilotOptions& Options() const { return options_; }
    void SetKeepAlive(bool on) { options_.KeepAlive = on; }

    // The horizontal distance from the ship to a world x on the actors' layer, the shorter way
    // round the world: positive to the right.
    static float WorldDx(float x, float shipX);
    static float WorldWidth();

private:
    struct KeySet {
        int Up, Down, Left, Right, Fire, Laser, Turbo;
    };
    struct Target {
        std::shared_ptr<mTLayerSprite> Sprite;
        Goal Kind = Goal::None;
        float Dx = 0;  // from the ship, the shorter way round
        float Y = 0;
        std::shared_ptr<TLaserwall> Wall;  // the laser wall whose emitter this is, if it is one
    };
    // Something that hurts on contact near the ship: where it is and how it moved since the last
    // update, both from the ship, and its half size widened by the ship's and a margin.
    struct Threat {
        float Dx = 0, Dy = 0, Vx = 0, Vy = 0;
        float HalfW = 0, HalfH = 0;
        const void* Sprite = nullptr;
    };
    // A vertical band the ship must leave: a laser wall's beam at its widest, soon to sweep by.
    struct Band {
        float Top = 0, Bottom = 0;
        float Dx = 0;       // of the beam from the ship
        float Closing = 0;  // pixels per update by which the beam comes nearer (may be negative)
        int Way = 0;        // the wall's direction of travel
    };

    KeySet Keys();

    void KeepShipAlive();

    // ---- Reading the world ------------------------------------------------------------------------

    static bool IsAttacker(const mTLayerSprite& s) { return s.CollisionName == "Attacker"; }

    // Everything on the actors' layer worth flying to, sorted out.
    void Survey(TPlayerShip& ship);

    // Notes an attacker near the ship as a threat, with its motion since the last update: across
    // as seen from the ship (the ship keeps its speed), up and down on the screen (the ship's own
    // climb is planned by Dodge).
    void Watch(mTLayerSprite& sprite, float dx, float y, float shipY, float shipHalfW, float shipHalfH);

    // True when the actor's fall takes down a counted sprite that no shot can destroy (a laser
    // wall's beam goes with either of its emitters).
    static bool TakesDownCounted(const TQuellarSprite& actor);

    static const Target* Nearest(const std::vector<Target>& list, Goal only = Goal::None, float shipY = 0);

    Target Choose(TPlayerShip& ship);

    // ---- Flying -----------------------------------------------------------------------------------

    void Fly(TPlayerShip& ship);

    // At a laser wall's emitter. While the wall moves away from the ship its beam is shut and both
    // emitters sit at its middle: the ship follows it, facing it, a little way behind, and shoots.
    // While the wall comes toward the ship (its beam open) the ship meets it facing it; Evade keeps
    // it out of the beam's band.
    static int AtWall(const TPlayerShip& ship, const Target& t);

    // The bands of the laser walls' beams that may sweep over the ship soon: each beam at its
    // widest (as it will be when it arrives), widened by the ship's half height and a margin.
    std::vector<Band> Bands(TPlayerShip& ship) const;

    // Keeps the ship out of the bands of laser beams about to sweep over it: the wanted height
    // moves to the nearest free height; when the ship cannot get there in time it flies away with
    // the wall, or, with a full turbo, faces the wall and goes through it (turbo takes no hits).
    enum class Escape { None, Away, Turbo };  // Away: the horizontal keys are the escape's
    Escape Evade(TPlayerShip& ship, float top, float bottom, float& wantY, int& horizontal);
    // Toward a point to stop over it: the wanted speed falls with the distance. Positive scroll
    // speed carries the ship to the right over the world.
    static int Approach(float dx, float speed);

    // The first update (0 = now) in which the threat touches the ship if both go on as they move
    // and the ship heads for the height y at its top climbing speed; -1 when it does not within
    // the look-ahead.
    static int Contact(const Threat& t, float shipY, float y);

    // Keeps the ship out of the way of what would run into it soon: of a few heights (the wanted
    // one first, then ever farther up and down) it takes the one that meets nothing in the
    // look-ahead, or meets it latest; when contact is close whatever it does, it also backs away.
    void Dodge(TPlayerShip& ship, float top, float bottom, float& wantY, int& horizontal, const void* target);

    // Toward a speed over the world (positive: to the right).
    static int Match(float want);

    // Toward an enemy to shoot it: close in while it is far, then face it and coast.
    static int Engage(float dx, int nose);

    // Up or down toward a height: the wanted vertical speed falls with the distance.
    static int Climb(float dy, float speed);

    // The largest angle of the guns that fire with this ammunition, in degrees.
    static float Spread(const TPlayerShip& ship);

    // True when a shot fired now can reach the sprite: ahead within range, inside the spread.
    static bool InLine(const TPlayerShip& ship, const Target& t, float spread, float margin, float range);

    bool ShouldFire(const TPlayerShip& ship) const;

    bool AnyEnemyWithin(float range) const;

    // ---- Keys -------------------------------------------------------------------------------------

    void Hold(int key, bool down);

    bool IsHeld(int key) const { return std::find(held_.begin(), held_.end(), key) != held_.end(); }

    // Exactly these keys down; every other key the pilot held goes up.
    void HoldOnly(const std::vector<int>& keys);

    static constexpr float kNear = 450;    // an enemy this close is fought before anything is collected
    static constexpr float kRange = 540;   // how far the guns' shots carry
    static constexpr int kWornDown = 200;  // below this stamina a mending pick-up comes first
    static constexpr int kShieldKind = 7;  // pick-up kinds: the shield, and full stamina
    static constexpr int kMendKind = 9;
    static constexpr long kMendPatience = 600;    // updates it goes on after one such pick-up
    static constexpr float kTrail = 220;          // how far behind a departing laser wall the ship follows
    static constexpr float kTrailMin = 110;       // closer than this behind it the ship brakes
    static constexpr float kWallWatch = 900;      // a beam coming nearer is evaded from this far
    static constexpr float kCatchUp = 30;         // updates ahead a departing wall is looked out for
    static constexpr float kBandMargin = 20;      // kept between the ship and a beam's band
    static constexpr float kThreatRange = 700;    // attackers this near across are watched
    static constexpr float kThreatMargin = 8;     // kept between the ship and an attacker
    static constexpr float kMineClearance = 110;  // kept from a mine whose countdown runs
    static constexpr int kLookAhead = 12;         // updates looked ahead for contact
    static constexpr float kClimbSpeed = 7;       // pixels per update the ship climbs or dives, roughly
    static constexpr int kDodgePatience = 400;    // updates in a row kept off its goal by dodging
    static constexpr long kBoldSpell = 300;       // and then updates it goes for the goal regardless
    static constexpr int kBackAway = 8;           // contact this soon at any height: back away too

    GameHarness& game_;
    PilotOptions options_;
    Goal goal_ = Goal::None;
    bool waitPress_ = false;
    std::vector<int> held_;
    std::vector<Target> enemies_, parts_, suckers_, pods_, pickups_, shieldedPods_;
    std::vector<std::shared_ptr<TLaserwall>> walls_;
    std::vector<Threat> threats_;
    struct Seen {
        float Dx = 0, Y = 0;
        long Tick = 0;
    };
    std::unordered_map<const void*, Seen> seenBefore_, seenNow_;  // attackers near the ship, by address
    long tick_ = 0;
    int dodging_ = 0;                    // updates in a row in which dodging moved it off its goal
    long boldUntil_ = 0;                 // no dodging before this tick
    const void* mendSought_ = nullptr;   // the mending pick-up it is after, by address
    const void* mendGivenUp_ = nullptr;  // and the one it gave up on
    long mendSince_ = 0;
};

}  // namespace gametest
