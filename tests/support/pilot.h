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
// and backs away when contact is close at every height. What it fights it goes for all the same. Outside play it lets go of every key, and it presses GUNS where
// the game waits for it (after a lost life, at the end of the last level).
//
// KeepAlive (off by default) keeps the ship in the game from the test's side for long runs: before
// each update in play it charges the ship's shield and puts it on, and gives the ship its full
// stamina, through their public fields.
//
//   gametest::Pilot pilot(game);
//   pilot.Step(1000);                    // 1000 updates flown by the pilot
//   pilot.StepUntil([&] { ... }, 9000);  // as GameHarness::StepUntil
//
// Header-only, like the harness.
#pragma once
#include "framework/files/playerprofile.h"
#include "framework/numbers.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "game/enemies/laserwall.h"
#include "game/enemies/mines.h"
#include "game/enemies/photon.h"
#include "game/play/cargo.h"
#include "game/play/gameplayfield.h"
#include "game/play/playership.h"
#include "game/play/pods.h"
#include "game/play/weapons.h"
#include "game/startup/gamemain.h"
#include "game/world/actor.h"
#include "game/world/globals.h"
#include "platform/headless.h"
#include "tests/support/game_harness.h"

#include <algorithm>
#include <cmath>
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
    void Decide() {
        if (options_.KeepAlive) KeepShipAlive();
        const int mode = game_.Mode();
        if (mode == 603 || mode == 704) {
            // The game waits for a fresh press of GUNS: up one update, down the next.
            waitPress_ = !waitPress_;
            Hold(Keys().Fire, waitPress_);
            HoldOnly({waitPress_ ? Keys().Fire : -1});
            goal_ = Goal::None;
            return;
        }
        TPlayerShip& ship = game_.Ship();
        if (mode != 0 || ship.Enabled != 1 || ship.ControlsEnabled != 1 || ship.ArrivalSize != 0) {
            HoldOnly({});
            goal_ = Goal::None;
            return;
        }
        Fly(ship);
    }

    // One update flown by the pilot.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            Decide();
            game_.Step();
        }
    }
    // As GameHarness::StepUntil, with the pilot at the controls.
    int StepUntil(const std::function<bool()>& done, int budget) {
        for (int i = 0; i <= budget; ++i) {
            if (done()) return i;
            if (i < budget) Step();
        }
        return -1;
    }

    // Lets go of every key it may hold.
    void ReleaseAll() { HoldOnly({}); }

    Goal CurrentGoal() const { return goal_; }
    const PilotOptions& Options() const { return options_; }
    void SetKeepAlive(bool on) { options_.KeepAlive = on; }

    // The horizontal distance from the ship to a world x on the actors' layer, the shorter way
    // round the world: positive to the right.
    static float WorldDx(float x, float shipX) {
        const float wrap = WorldWidth();
        float d = std::fmod(x - shipX, wrap);
        if (d >= wrap / 2) d -= wrap;
        if (d < -wrap / 2) d += wrap;
        return d;
    }
    static float WorldWidth() {
        const auto layer = SceneLayer(ActorsLayer);
        const float mulu = layer && layer->Mulu > 0 ? layer->Mulu : 1.0f;
        return 6000.0f * mulu;
    }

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
        float Dx = 0;           // of the beam from the ship
        float Closing = 0;      // pixels per update by which the beam comes nearer (may be negative)
        int Way = 0;            // the wall's direction of travel
    };

    KeySet Keys() {
        mTPlayerProfile& p = game_.Profile();
        return {p.ControlUp->Key, p.ControlDown->Key, p.ControlLeft->Key, p.ControlRight->Key, p.ControlA->Key,
                p.ControlB->Key, p.ControlC->Key};
    }

    void KeepShipAlive() {
        if (game_.Mode() != 0 || !PlayerShip || PlayerShip->Enabled != 1) return;
        TPlayerShip& ship = *PlayerShip;
        ship.Stamina = 400;
        if (ship.Shield) {
            ship.Shield->Stamina = 400;
            ship.Shield->Enabled = 1;
        }
    }

    // ---- Reading the world ------------------------------------------------------------------------

    static bool IsAttacker(const mTLayerSprite& s) { return s.CollisionName == "Attacker"; }

    // Everything on the actors' layer worth flying to, sorted out.
    void Survey(TPlayerShip& ship) {
        enemies_.clear();
        parts_.clear();
        suckers_.clear();
        pods_.clear();
        pickups_.clear();
        shieldedPods_.clear();
        walls_.clear();
        threats_.clear();
        seenBefore_.swap(seenNow_);
        seenNow_.clear();
        ++tick_;
        const auto layer = SceneLayer(ActorsLayer);
        if (!layer) return;
        const float sx = ship.RealX();
        const float shipHalfW = float(ship.GetWidth()) * std::fabs(ship.ScaleX) / 2;
        const float shipHalfH = float(ship.GetHeight()) * std::fabs(ship.ScaleY) / 2;
        for (const auto& sprite : layer->Spritelist) {
            if (!sprite || sprite.get() == &ship || sprite->Enabled != 1) continue;
            Target t{sprite, Goal::None, WorldDx(sprite->RealX(), sx), sprite->RealY(), nullptr};
            if (IsAttacker(*sprite) && sprite->CollisionEnabled && std::fabs(t.Dx) < kThreatRange &&
                !std::dynamic_pointer_cast<TLaserwall>(sprite))
                Watch(*sprite, t.Dx, t.Y, ship.y, shipHalfW, shipHalfH);
            if (auto pod = std::dynamic_pointer_cast<TPod>(sprite)) {
                if (pod->Lost()) {
                    t.Kind = Goal::Enemy;
                    enemies_.push_back(t);
                    continue;
                }
                shieldedPods_.push_back(t);  // never to be shot, carried or not
                if (!(pod->Flags & TPod::kCarried)) {
                    t.Kind = Goal::Pod;
                    pods_.push_back(t);
                }
                continue;
            }
            if (std::dynamic_pointer_cast<TCargoIcon>(sprite)) {
                t.Kind = Goal::Pickup;
                pickups_.push_back(t);
                continue;
            }
            if (auto wall = std::dynamic_pointer_cast<TLaserwall>(sprite)) {
                walls_.push_back(wall);
                continue;
            }
            if (!IsAttacker(*sprite) || sprite->Invincible) continue;
            if (std::dynamic_pointer_cast<TPhoton>(sprite)) continue;
            if (auto sucker = std::dynamic_pointer_cast<TPodSucker>(sprite)) {
                if (sucker->ArrivalSize != 0) continue;
                const bool lifting = (sucker->Flags & TPodSucker::kLifting) && sucker->Pod;
                t.Kind = lifting ? Goal::LiftingSucker : Goal::Sucker;
                suckers_.push_back(t);
                continue;
            }
            const auto actor = std::dynamic_pointer_cast<TQuellarSprite>(sprite);
            if (sprite->Countdown != 0) {
                t.Kind = Goal::Enemy;
                enemies_.push_back(t);
            } else if (actor && (actor->Master || TakesDownCounted(*actor))) {
                // Holds up an invincible master, or takes a counted sprite that cannot be shot
                // down with it when it falls: down with it first.
                t.Kind = Goal::Part;
                for (const auto& wall : walls_)
                    if (wall->Part(TLaserwall::kTop) == actor || wall->Part(TLaserwall::kBottom) == actor) t.Wall = wall;
                parts_.push_back(t);
            }
        }
        // A wall's emitters may come before the beam on the layer.
        for (Target& t : parts_)
            if (!t.Wall)
                for (const auto& wall : walls_)
                    if (wall->Part(TLaserwall::kTop) == t.Sprite || wall->Part(TLaserwall::kBottom) == t.Sprite)
                        t.Wall = wall;
    }

    // Notes an attacker near the ship as a threat, with its motion since the last update: across
    // as seen from the ship (the ship keeps its speed), up and down on the screen (the ship's own
    // climb is planned by Dodge).
    void Watch(mTLayerSprite& sprite, float dx, float y, float shipY, float shipHalfW, float shipHalfH) {
        Threat threat;
        threat.Sprite = &sprite;
        threat.Dx = dx;
        threat.Dy = y - shipY;
        const auto before = seenBefore_.find(&sprite);
        if (before != seenBefore_.end() && before->second.Tick + 1 == tick_) {
            threat.Vx = dx - before->second.Dx;
            threat.Vy = y - before->second.Y;
        }
        seenNow_[&sprite] = {dx, y, tick_};
        threat.HalfW = float(sprite.GetWidth()) * std::fabs(sprite.ScaleX) / 2 + shipHalfW + kThreatMargin;
        threat.HalfH = float(sprite.GetHeight()) * std::fabs(sprite.ScaleY) / 2 + shipHalfH + kThreatMargin;
        if (const auto* mine = dynamic_cast<const TMine*>(&sprite); mine && mine->Activated) {
            // About to burst: its shrapnel flies out all round.
            threat.HalfW = std::max(threat.HalfW, kMineClearance);
            threat.HalfH = std::max(threat.HalfH, kMineClearance);
        }
        if (std::fabs(threat.Vx) > 60 || std::fabs(threat.Vy) > 60) threat.Vx = threat.Vy = 0;  // the world wrapped
        threats_.push_back(threat);
    }

    // True when the actor's fall takes down a counted sprite that no shot can destroy (a laser
    // wall's beam goes with either of its emitters).
    static bool TakesDownCounted(const TQuellarSprite& actor) {
        for (const auto& partner : actor.Partnerlist)
            if (partner && partner->Countdown != 0 && partner->Invincible && !partner->Gone()) return true;
        return false;
    }

    static const Target* Nearest(const std::vector<Target>& list, Goal only = Goal::None, float shipY = 0) {
        const Target* best = nullptr;
        for (const Target& t : list) {
            if (only != Goal::None && t.Kind != only) continue;
            if (!best || std::fabs(t.Dx) < std::fabs(best->Dx) - 1 ||
                (std::fabs(t.Dx) <= std::fabs(best->Dx) + 1 && std::fabs(t.Y - shipY) < std::fabs(best->Y - shipY)))
                best = &t;
        }
        return best;
    }

    Target Choose(TPlayerShip& ship) {
        if (const Target* t = Nearest(suckers_, Goal::LiftingSucker)) return *t;
        // Worn down: a pick-up that mends the ship or shields it first.
        if (ship.Stamina < kWornDown) {
            const Target* mend = nullptr;
            for (const Target& t : pickups_) {
                const auto icon = std::dynamic_pointer_cast<TCargoIcon>(t.Sprite);
                if (icon && (icon->Weapon == kMendKind || icon->Weapon == kShieldKind) &&
                    (!mend || std::fabs(t.Dx) < std::fabs(mend->Dx)))
                    mend = &t;
            }
            // One it cannot get to (something keeps driving it off) is given up after a while.
            if (mend && mend->Sprite.get() != mendGivenUp_) {
                if (mend->Sprite.get() != mendSought_) {
                    mendSought_ = mend->Sprite.get();
                    mendSince_ = tick_;
                }
                if (tick_ - mendSince_ < kMendPatience) return *mend;
                mendGivenUp_ = mendSought_;
            }
        }
        if (PodIn == 1 && Transporter) {
            Target t{Transporter, Goal::Transporter, WorldDx(Transporter->RealX(), ship.RealX()), 430, nullptr};
            return t;
        }
        if (const Target* t = Nearest(suckers_)) return *t;
        const Target* enemy = Nearest(enemies_);
        if (!enemy) enemy = Nearest(parts_, Goal::None, ship.y);
        if (enemy && std::fabs(enemy->Dx) < kNear) return *enemy;
        const Target* pod = Nearest(pods_);
        const Target* pickup = Nearest(pickups_);
        const Target* collect = pod;
        if (pickup && (!collect || std::fabs(pickup->Dx) < std::fabs(collect->Dx))) collect = pickup;
        if (collect) return *collect;
        if (enemy) return *enemy;
        return {};
    }

    // ---- Flying -----------------------------------------------------------------------------------

    void Fly(TPlayerShip& ship) {
        Survey(ship);
        const Target target = Choose(ship);
        goal_ = target.Kind;
        const KeySet k = Keys();
        int horizontal = 0;  // -1 left, +1 right
        float wantY = ship.y;
        const float top = float(ShipTopY), bottom = float(game_.Playfield().Height - ShipBottomMargin);

        switch (target.Kind) {
            case Goal::Pod:
            case Goal::Pickup:
            case Goal::Transporter:
                horizontal = Approach(target.Dx, ScrollSpeedX);
                wantY = target.Kind == Goal::Pod ? bottom : target.Y;
                break;
            case Goal::Enemy:
            case Goal::Part:
            case Goal::Sucker:
            case Goal::LiftingSucker: {
                horizontal = target.Wall ? AtWall(ship, target) : Engage(target.Dx, ship.Nose);
                // The guns fire from a little below the ship's middle; a pod sucker is hit high,
                // away from the pod it may carry.
                wantY = target.Y - (target.Kind == Goal::LiftingSucker ? 24.0f : 3.0f);
                break;
            }
            case Goal::None: break;
        }
        wantY = std::clamp(wantY, top, bottom);
        const Escape escape = Evade(ship, top, bottom, wantY, horizontal);
        const bool turbo = escape == Escape::Turbo;
        // What it is fighting it goes for (a laser wall's emitter only from behind, at a distance);
        // everything else it keeps out of the way of.
        // Kept off its goal by dodging for long (something that stands still beside it), it goes
        // for the goal regardless for a while.
        if (escape == Escape::None && tick_ >= boldUntil_) {
            const float before = wantY;
            Dodge(ship, top, bottom, wantY, horizontal, target.Wall ? nullptr : target.Sprite.get());
            dodging_ = wantY != before ? dodging_ + 1 : 0;
            if (dodging_ > kDodgePatience) {
                boldUntil_ = tick_ + kBoldSpell;
                dodging_ = 0;
            }
        }
        const int vertical = Climb(wantY - ship.y, ship.OffsetY);

        const bool fire = ShouldFire(ship);
        const bool laser = ship.Weapons4 > 0 && AnyEnemyWithin(600);
        std::vector<int> held;
        if (horizontal < 0) held.push_back(k.Left);
        if (horizontal > 0) held.push_back(k.Right);
        if (vertical < 0) held.push_back(k.Up);
        if (vertical > 0) held.push_back(k.Down);
        if (fire) held.push_back(k.Fire);
        if (laser) held.push_back(k.Laser);
        if (turbo) held.push_back(k.Turbo);
        HoldOnly(held);
    }

    // At a laser wall's emitter. While the wall moves away from the ship its beam is shut and both
    // emitters sit at its middle: the ship follows it, facing it, a little way behind, and shoots.
    // While the wall comes toward the ship (its beam open) the ship meets it facing it; Evade keeps
    // it out of the beam's band.
    static int AtWall(const TPlayerShip& ship, const Target& t) {
        TLaserwall& wall = *t.Wall;
        const int way = wall.Offset > 0 ? 1 : -1;
        const float speed = std::fabs(float(wall.Offset));
        const float ahead = t.Dx * float(way);  // > 0: the wall is ahead of the ship along its way
        if (wall.Close() == 0 && ahead > 0) {
            if (ship.Nose != way) return way;
            if (ahead < kTrailMin) return -way;  // too close behind it: brake
            const float want = speed + std::clamp((ahead - kTrail) * 0.06f, -speed, 10.0f);
            return ScrollSpeedX * float(way) < want - 0.4f ? way : 0;
        }
        const int toward = t.Dx >= 0 ? 1 : -1;
        if (ship.Nose != toward) return toward;
        return Match(float(toward) * 4.0f);
    }

    // The bands of the laser walls' beams that may sweep over the ship soon: each beam at its
    // widest (as it will be when it arrives), widened by the ship's half height and a margin.
    std::vector<Band> Bands(TPlayerShip& ship) const {
        std::vector<Band> bands;
        const float shipHalf = float(ship.GetHeight()) * std::fabs(ship.ScaleY) / 2 + kBandMargin;
        for (const auto& wall : walls_) {
            const auto upper = wall->Part(TLaserwall::kTop), lower = wall->Part(TLaserwall::kBottom);
            if (!upper && !lower) continue;
            Band band;
            band.Dx = WorldDx(wall->RealX(), ship.RealX());
            band.Way = wall->Offset > 0 ? 1 : -1;
            const float side = band.Dx >= 0 ? 1.0f : -1.0f;  // from the ship to the wall
            band.Closing = -side * (float(wall->Offset) - ScrollSpeedX);
            const float reach = float(wall->GetWidth()) * std::fabs(wall->ScaleX) / 2 + 20 +
                                float(ship.GetWidth()) * std::fabs(ship.ScaleX) / 2;
            const float distance = std::fabs(band.Dx) - reach;
            // A wall coming toward the ship matters however fast the ship flies for the moment; one
            // going away from it only when the ship is about to catch up with it.
            if (!(distance < 0 || (wall->Close() == 1 && distance < kWallWatch) ||
                  (band.Closing > 0 && distance < band.Closing * kCatchUp)))
                continue;
            // Steps still to open: none while it closes.
            const float steps = wall->Close() == 1 ? float(std::max(0, wall->HeightMax - wall->HeightCounter)) : 0;
            const float grow = steps * float(wall->Speed);
            const float beamHalf =
                float(wall->GetHeight()) * (std::fabs(wall->ScaleY) + TLaserwall::kOpenStep * grow) / 2;
            band.Top = wall->RealY() - beamHalf;
            band.Bottom = wall->RealY() + beamHalf;
            if (upper) band.Top = std::min(band.Top, upper->RealY() - grow - float(upper->GetHeight()) / 2);
            if (lower) band.Bottom = std::max(band.Bottom, lower->RealY() + grow + float(lower->GetHeight()) / 2);
            band.Top -= shipHalf;
            band.Bottom += shipHalf;
            bands.push_back(band);
        }
        return bands;
    }

    // Keeps the ship out of the bands of laser beams about to sweep over it: the wanted height
    // moves to the nearest free height; when the ship cannot get there in time it flies away with
    // the wall, or, with a full turbo, faces the wall and goes through it (turbo takes no hits).
    enum class Escape { None, Away, Turbo };  // Away: the horizontal keys are the escape's
    Escape Evade(TPlayerShip& ship, float top, float bottom, float& wantY, int& horizontal) {
        const std::vector<Band> bands = Bands(ship);
        if (bands.empty()) return Escape::None;
        auto blocked = [&](float y) {
            for (const Band& b : bands)
                if (y > b.Top && y < b.Bottom) return true;
            return false;
        };
        if (blocked(wantY)) {
            std::vector<float> heights{top, bottom};
            for (const Band& b : bands) {
                heights.push_back(b.Top - 1);
                heights.push_back(b.Bottom + 1);
            }
            float best = wantY, bestCost = 1e9f;
            for (float y : heights) {
                if (y < top || y > bottom || blocked(y)) continue;
                const float cost = std::fabs(y - ship.y) + 0.25f * std::fabs(y - wantY);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = y;
                }
            }
            wantY = best;
        }
        // In a band now: is there time to leave it before the beam is here?
        for (const Band& b : bands) {
            if (!(ship.y > b.Top && ship.y < b.Bottom) || b.Closing <= 0) continue;
            const float reach = 40;
            const float updates = (std::fabs(b.Dx) - reach) / b.Closing;
            const float leave = blocked(wantY) ? 1e9f : std::fabs(wantY - ship.y) / 7 + 8;
            if (updates > leave + 6) continue;
            const int toward = b.Dx >= 0 ? 1 : -1;
            if (TruncToInt(ship.Turbo) >= TruncToInt(TurboFull) && ship.Dead == 0) {
                horizontal = ship.Nose != toward ? toward : 0;
                // The turbo wants a fresh press.
                return ship.Nose == toward && !IsHeld(Keys().Turbo) ? Escape::Turbo : Escape::Away;
            }
            horizontal = b.Way;  // away with it
            return Escape::Away;
        }
        return Escape::None;
    }
    // Toward a point to stop over it: the wanted speed falls with the distance. Positive scroll
    // speed carries the ship to the right over the world.
    static int Approach(float dx, float speed) {
        const float want = std::clamp(dx * 0.06f, -15.0f, 15.0f);
        if (speed < want - 0.4f) return 1;
        if (speed > want + 0.4f) return -1;
        return 0;
    }

    // The first update (0 = now) in which the threat touches the ship if both go on as they move
    // and the ship heads for the height y at its top climbing speed; -1 when it does not within
    // the look-ahead.
    static int Contact(const Threat& t, float shipY, float y) {
        for (int step = 0; step <= kLookAhead; ++step) {
            const float travel = std::min(std::fabs(y - shipY), kClimbSpeed * float(step));
            const float ship = y >= shipY ? travel : -travel;
            const float px = t.Dx + t.Vx * float(step), py = t.Dy + t.Vy * float(step) - ship;
            if (std::fabs(px) < t.HalfW && std::fabs(py) < t.HalfH) return step;
        }
        return -1;
    }

    // Keeps the ship out of the way of what would run into it soon: of a few heights (the wanted
    // one first, then ever farther up and down) it takes the one that meets nothing in the
    // look-ahead, or meets it latest; when contact is close whatever it does, it also backs away.
    void Dodge(TPlayerShip& ship, float top, float bottom, float& wantY, int& horizontal, const void* target) {
        threats_.erase(std::remove_if(threats_.begin(), threats_.end(),
                                      [&](const Threat& t) { return target && t.Sprite == target; }),
                       threats_.end());
        if (threats_.empty()) return;
        auto firstContact = [&](float y) {
            int first = -1;
            for (const Threat& t : threats_) {
                const int at = Contact(t, ship.y, y);
                if (at >= 0 && (first < 0 || at < first)) first = at;
            }
            return first;
        };
        if (firstContact(wantY) < 0) return;
        const std::vector<Band> bands = Bands(ship);
        auto banned = [&](float y) {
            for (const Band& b : bands)
                if (y > b.Top && y < b.Bottom) return true;
            return false;
        };
        float best = wantY;
        int bestContact = firstContact(wantY);
        for (float step : {40.0f, 80.0f, 120.0f, 170.0f, 230.0f, 300.0f}) {
            for (float sign : {-1.0f, 1.0f}) {
                const float y = std::clamp(ship.y + sign * step, top, bottom);
                if (banned(y)) continue;
                const int at = firstContact(y);
                if (at < 0) {
                    if (bestContact >= 0 || std::fabs(y - wantY) < std::fabs(best - wantY)) best = y;
                    bestContact = -1;
                } else if (bestContact >= 0 && at > bestContact) {
                    best = y;
                    bestContact = at;
                }
            }
            if (bestContact < 0) break;  // the nearest free height
        }
        wantY = best;
        if (bestContact < 0 || bestContact > kBackAway) return;
        // Contact is close whatever the height: away from the nearest threat, along x.
        const Threat* nearest = nullptr;
        for (const Threat& t : threats_)
            if (Contact(t, ship.y, best) >= 0 && (!nearest || std::fabs(t.Dx) < std::fabs(nearest->Dx))) nearest = &t;
        if (nearest) horizontal = nearest->Dx >= 0 ? -1 : 1;
    }

    // Toward a speed over the world (positive: to the right).
    static int Match(float want) {
        if (ScrollSpeedX < want - 0.4f) return 1;
        if (ScrollSpeedX > want + 0.4f) return -1;
        return 0;
    }

    // Toward an enemy to shoot it: close in while it is far, then face it and coast.
    static int Engage(float dx, int nose) {
        const int toward = dx >= 0 ? 1 : -1;
        const float distance = std::fabs(dx);
        if (distance > 320) return toward;
        if (nose != toward) return toward;
        return 0;
    }

    // Up or down toward a height: the wanted vertical speed falls with the distance.
    static int Climb(float dy, float speed) {
        const float want = std::clamp(dy * 0.12f, -9.0f, 9.0f);
        if (speed < want - 0.3f) return 1;
        if (speed > want + 0.3f) return -1;
        return 0;
    }

    // The largest angle of the guns that fire with this ammunition, in degrees.
    static float Spread(const TPlayerShip& ship) {
        if (ship.Weapons3 > 125) return 10;
        if (ship.Weapons3 > 0) return 6;
        if (ship.Weapons2 > 150) return 4;
        if (ship.Weapons2 > 0) return 2;
        return 0;
    }

    // True when a shot fired now can reach the sprite: ahead within range, inside the spread.
    static bool InLine(const TPlayerShip& ship, const Target& t, float spread, float margin, float range) {
        const float ahead = t.Dx * float(ship.Nose);
        if (ahead <= 0 || ahead > range) return false;
        const float fan = ahead * float(std::tan(spread * 3.14159265 / 180.0));
        const float half = float(t.Sprite->GetHeight()) * std::fabs(t.Sprite->ScaleY) / 2;
        const float low = ship.y - 12 - fan - half - margin, high = ship.y + 18 + fan + half + margin;
        return t.Y >= low && t.Y <= high;
    }

    bool ShouldFire(const TPlayerShip& ship) const {
        if (ship.Nose == 0) return false;
        const float spread = Spread(ship);
        for (const Target& pod : shieldedPods_)
            if (InLine(ship, pod, spread, 10, kRange + 100)) return false;
        for (const auto* list : {&enemies_, &parts_, &suckers_})
            for (const Target& t : *list)
                if (InLine(ship, t, spread, 0, kRange)) return true;
        return false;
    }

    bool AnyEnemyWithin(float range) const {
        for (const auto* list : {&enemies_, &parts_, &suckers_})
            for (const Target& t : *list)
                if (std::fabs(t.Dx) < range) return true;
        return false;
    }

    // ---- Keys -------------------------------------------------------------------------------------

    void Hold(int key, bool down) {
        if (key < 0) return;
        platform::headless::SetKey(key, down);
        if (down) {
            if (std::find(held_.begin(), held_.end(), key) == held_.end()) held_.push_back(key);
        } else {
            held_.erase(std::remove(held_.begin(), held_.end(), key), held_.end());
        }
    }

    bool IsHeld(int key) const { return std::find(held_.begin(), held_.end(), key) != held_.end(); }

    // Exactly these keys down; every other key the pilot held goes up.
    void HoldOnly(const std::vector<int>& keys) {
        const std::vector<int> before = held_;
        for (int key : before)
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) Hold(key, false);
        for (int key : keys) Hold(key, true);
    }

    static constexpr float kNear = 450;   // an enemy this close is fought before anything is collected
    static constexpr float kRange = 540;  // how far the guns' shots carry
    static constexpr int kWornDown = 200;   // below this stamina a mending pick-up comes first
    static constexpr int kShieldKind = 7;   // pick-up kinds: the shield, and full stamina
    static constexpr int kMendKind = 9;
    static constexpr long kMendPatience = 600;  // updates it goes on after one such pick-up
    static constexpr float kTrail = 220;     // how far behind a departing laser wall the ship follows
    static constexpr float kTrailMin = 110;  // closer than this behind it the ship brakes
    static constexpr float kWallWatch = 900;  // a beam coming nearer is evaded from this far
    static constexpr float kCatchUp = 30;       // updates ahead a departing wall is looked out for
    static constexpr float kBandMargin = 20;  // kept between the ship and a beam's band
    static constexpr float kThreatRange = 700;   // attackers this near across are watched
    static constexpr float kThreatMargin = 8;    // kept between the ship and an attacker
    static constexpr float kMineClearance = 110; // kept from a mine whose countdown runs
    static constexpr int kLookAhead = 12;        // updates looked ahead for contact
    static constexpr float kClimbSpeed = 7;      // pixels per update the ship climbs or dives, roughly
    static constexpr int kDodgePatience = 400;  // updates in a row kept off its goal by dodging
    static constexpr long kBoldSpell = 300;     // and then updates it goes for the goal regardless
    static constexpr int kBackAway = 8;          // contact this soon at any height: back away too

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
    int dodging_ = 0;     // updates in a row in which dodging moved it off its goal
    long boldUntil_ = 0;  // no dodging before this tick
    const void* mendSought_ = nullptr;   // the mending pick-up it is after, by address
    const void* mendGivenUp_ = nullptr;  // and the one it gave up on
    long mendSince_ = 0;
};

}  // namespace gametest
