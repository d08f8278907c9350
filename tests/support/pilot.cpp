// The scripted pilot: how it reads the world, chooses, flies and holds the keys.
#include "tests/support/pilot.h"

#include "framework/files/playerprofile.h"
#include "framework/numbers.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "game/enemies/mines.h"
#include "game/play/cargo.h"
#include "game/play/gameplayfield.h"
#include "game/play/pods.h"
#include "game/play/weapons.h"
#include "game/startup/gamemain.h"
#include "game/world/globals.h"
#include "game/world/photon.h"
#include "platform/headless.h"

#include <algorithm>
#include <cmath>

namespace gametest {

void Pilot::Decide() {
    // Runs before the mode checks, so stamina and shield are topped up on every update of play,
    // even when the pilot does nothing else.
    if (options_.KeepAlive) KeepShipAlive();
    const TDirectorMode mode = game_.Mode();
    // Between lives and at the end, flying is skipped and only GUNS is pulsed.
    if (mode == TDirectorMode::kLifeLostBanner || mode == TDirectorMode::kTheEndBanner) {
        // The game waits for a fresh press of GUNS: up one update, down the next.
        waitPress_ = !waitPress_;
        // Toggling each update makes the key alternate down and up, which gives the fresh press
        // the banner waits for; HoldOnly then releases anything else still held.
        Hold(Keys().Fire, waitPress_);
        HoldOnly({waitPress_ ? Keys().Fire : -1});
        goal_ = Goal::None;
        return;
    }
    TPlayerShip& ship = game_.Ship();
    // While the ship is arriving, disabled or not under control, every key is released so nothing
    // carries over into the next life.
    if (mode != TDirectorMode::kPlay || ship.Enabled != 1 || ship.ControlsEnabled != 1 || ship.ArrivalSize != 0) {
        HoldOnly({});
        goal_ = Goal::None;
        return;
    }
    Fly(ship);
}

void Pilot::Step(int count) {
    // Deciding comes before each game step, so the keys set here are the ones that step reads.
    for (int i = 0; i < count; ++i) {
        Decide();
        game_.Step();
    }
}

// Checks done before each step and once more after the last, so the result is the number of steps
// taken when done first held: 0 if it already held, budget if only after the final step, -1 if
// never.
int Pilot::StepUntil(const std::function<bool()>& done, int budget) {
    for (int i = 0; i <= budget; ++i) {
        if (done()) return i;
        if (i < budget) Step();
    }
    return -1;
}

// Horizontal distance on a wrapping world, folded into [-wrap/2, wrap/2): with a width of 6000, x
// 5200 and shipX 200 give 5000, which becomes -1000, so the sprite counts as 1000 behind rather
// than 5000 ahead.
float Pilot::WorldDx(float x, float shipX) {
    const float wrap = WorldWidth();
    float d = std::fmod(x - shipX, wrap);
    if (d >= wrap / 2) d -= wrap;
    if (d < -wrap / 2) d += wrap;
    return d;
}

float Pilot::WorldWidth() {
    const auto layer = SceneLayer(kActorsLayer);
    // A missing layer or a non-positive Mulu falls back to a factor of 1.
    const float mulu = layer && layer->Mulu > 0 ? layer->Mulu : 1.0f;
    return 6000.0f * mulu;
}

Pilot::KeySet Pilot::Keys() {
    // Read again on every call, so keys changed in the profile take effect on the next decision.
    mTPlayerProfile& p = game_.Profile();
    return {p.ControlUp->Key, p.ControlDown->Key, p.ControlLeft->Key, p.ControlRight->Key,
            p.ControlA->Key,  p.ControlB->Key,    p.ControlC->Key};
}

void Pilot::KeepShipAlive() {
    if (game_.Mode() != TDirectorMode::kPlay || !PlayerShip || PlayerShip->Enabled != 1) return;
    TPlayerShip& ship = *PlayerShip;
    ship.Stamina = 400;
    if (ship.Shield) {
        ship.Shield->Stamina = 400;
        ship.Shield->Enabled = 1;
    }
}

void Pilot::Survey(TPlayerShip& ship) {
    // Every list is rebuilt from the layer on each survey; nothing chosen earlier survives except
    // the position record used for velocities.
    enemies_.clear();
    parts_.clear();
    suckers_.clear();
    pods_.clear();
    pickups_.clear();
    shieldedPods_.clear();
    walls_.clear();
    threats_.clear();
    // Last update's positions become the previous record and a fresh record starts, so Watch can
    // difference positions across exactly one tick.
    seenBefore_.swap(seenNow_);
    seenNow_.clear();
    ++tick_;
    const auto layer = SceneLayer(kActorsLayer);
    if (!layer) return;
    const float sx = ship.RealX();
    const float shipHalfW = float(ship.GetWidth()) * std::fabs(ship.ScaleX) / 2;
    const float shipHalfH = float(ship.GetHeight()) * std::fabs(ship.ScaleY) / 2;
    for (const auto& sprite : layer->Spritelist) {
        // The ship itself, empty slots and disabled sprites are never targets or threats.
        if (!sprite || sprite.get() == &ship || sprite->Enabled != 1) continue;
        Target t{sprite, Goal::None, WorldDx(sprite->RealX(), sx), sprite->RealY(), nullptr};
        // Threats are recorded before sorting into kinds, so any collidable attacker within range
        // is avoided, including ones that are never targets; laser walls are left to the band
        // logic.
        if (IsAttacker(*sprite) && sprite->CollisionEnabled && std::fabs(t.Dx) < kThreatRange &&
            !std::dynamic_pointer_cast<TLaserwall>(sprite))
            Watch(*sprite, t.Dx, t.Y, ship.y, shipHalfW, shipHalfH);
        if (auto pod = std::dynamic_pointer_cast<TPod>(sprite)) {
            // A lost pod is hunted like an enemy and skips the shielded list, so firing at it is
            // allowed.
            if (pod->Lost()) {
                t.Kind = Goal::Enemy;
                enemies_.push_back(t);
                continue;
            }
            shieldedPods_.push_back(t);  // never to be shot, carried or not
            // Pods being carried are still protected from fire but are not something to fly to.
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
        // From here only shootable attackers remain; invincible ones and photons are never
        // targets.
        if (!IsAttacker(*sprite) || sprite->Invincible) continue;
        if (std::dynamic_pointer_cast<TPhoton>(sprite)) continue;
        if (auto sucker = std::dynamic_pointer_cast<TPodSucker>(sprite)) {
            // Suckers still arriving are ignored; one lifting a pod with a pod attached outranks
            // everything in Choose.
            if (sucker->ArrivalSize != 0) continue;
            const bool lifting = (sucker->Flags & TPodSucker::kLifting) && sucker->Pod;
            t.Kind = lifting ? Goal::LiftingSucker : Goal::Sucker;
            suckers_.push_back(t);
            continue;
        }
        const auto actor = std::dynamic_pointer_cast<TQuellarSprite>(sprite);
        // A nonzero Countdown marks a sprite to be shot directly; others count only as parts
        // holding up a master or a counted partner.
        if (sprite->Countdown != 0) {
            t.Kind = Goal::Enemy;
            enemies_.push_back(t);
        } else if (actor && (actor->Master || TakesDownCounted(*actor))) {
            // Holds up an invincible master, or takes a counted sprite that cannot be shot
            // down with it when it falls: down with it first.
            t.Kind = Goal::Part;
            // Only walls already met in this loop can be linked here, hence the second pass below.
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

void Pilot::Watch(mTLayerSprite& sprite, float dx, float y, float shipY, float shipHalfW, float shipHalfH) {
    Threat threat;
    threat.Sprite = &sprite;
    threat.Dx = dx;
    threat.Dy = y - shipY;
    const auto before = seenBefore_.find(&sprite);
    // A velocity is estimated only when the sprite was seen on the immediately preceding tick;
    // otherwise Vx and Vy stay as the Threat defaults.
    if (before != seenBefore_.end() && before->second.Tick + 1 == tick_) {
        threat.Vx = dx - before->second.Dx;
        threat.Vy = y - before->second.Y;
    }
    seenNow_[&sprite] = {dx, y, tick_};
    // The box is the threat's half size plus the ship's half size plus a margin, so Contact can
    // test the ship's centre as a point against it.
    threat.HalfW = float(sprite.GetWidth()) * std::fabs(sprite.ScaleX) / 2 + shipHalfW + kThreatMargin;
    threat.HalfH = float(sprite.GetHeight()) * std::fabs(sprite.ScaleY) / 2 + shipHalfH + kThreatMargin;
    if (const auto* mine = dynamic_cast<const TMine*>(&sprite); mine && mine->Activated) {
        // About to burst: its shrapnel flies out all round.
        threat.HalfW = std::max(threat.HalfW, kMineClearance);
        threat.HalfH = std::max(threat.HalfH, kMineClearance);
    }
    // A jump over 60 in an update means the horizontal distance folded across the wrap: previous
    // Dx 2990 and now -2995 give Vx -5985, so the velocity is dropped.
    if (std::fabs(threat.Vx) > 60 || std::fabs(threat.Vy) > 60) threat.Vx = threat.Vy = 0;  // the world wrapped
    threats_.push_back(threat);
}

bool Pilot::TakesDownCounted(const TQuellarSprite& actor) {
    // True when any partner is counted, invincible and not gone; such a sprite is treated as a
    // part to bring down.
    for (const auto& partner : actor.Partnerlist)
        if (partner && partner->Countdown != 0 && partner->Invincible && !partner->Gone()) return true;
    return false;
}

const Pilot::Target* Pilot::Nearest(const std::vector<Target>& list, Goal only, float shipY) {
    const Target* best = nullptr;
    for (const Target& t : list) {
        if (only != Goal::None && t.Kind != only) continue;
        // Nearer by more than 1 in x wins outright; within 1 of the best, the one closer in height
        // wins. Best Dx 100 and height gap 50 lose to Dx 100.5 with gap 10.
        if (!best || std::fabs(t.Dx) < std::fabs(best->Dx) - 1 ||
            (std::fabs(t.Dx) <= std::fabs(best->Dx) + 1 && std::fabs(t.Y - shipY) < std::fabs(best->Y - shipY)))
            best = &t;
    }
    return best;
}

Pilot::Target Pilot::Choose(TPlayerShip& ship) {
    // Priority order: a lifting sucker; a mend or shield pick-up when worn down; the transporter
    // while carrying a pod; any sucker; a near enemy; the nearest pod or pick-up; any enemy; else
    // an empty target.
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
            // Switching to a different pick-up restarts its patience count; only the last given-up
            // pick-up is remembered.
            if (mend->Sprite.get() != mendSought_) {
                mendSought_ = mend->Sprite.get();
                mendSince_ = tick_;
            }
            if (tick_ - mendSince_ < kMendPatience) return *mend;
            // After kMendPatience ticks on one pick-up it is dropped for good, and the choice
            // falls through to the rest of the order.
            mendGivenUp_ = mendSought_;
        }
    }
    if (PodIn == 1 && Transporter) {
        // The transporter is aimed at a fixed height of 430 rather than its own position.
        Target t{Transporter, Goal::Transporter, WorldDx(Transporter->RealX(), ship.RealX()), 430, nullptr};
        return t;
    }
    if (const Target* t = Nearest(suckers_)) return *t;
    const Target* enemy = Nearest(enemies_);
    // Parts are considered only when no plain enemy is left, and are chosen by closeness in x and
    // then in height.
    if (!enemy) enemy = Nearest(parts_, Goal::None, ship.y);
    if (enemy && std::fabs(enemy->Dx) < kNear) return *enemy;
    const Target* pod = Nearest(pods_);
    const Target* pickup = Nearest(pickups_);
    const Target* collect = pod;
    // Between a pod and a pick-up the one closer in x wins; a tie goes to the pod.
    if (pickup && (!collect || std::fabs(pickup->Dx) < std::fabs(collect->Dx))) collect = pickup;
    if (collect) return *collect;
    if (enemy) return *enemy;
    return {};
}

void Pilot::Fly(TPlayerShip& ship) {
    Survey(ship);
    const Target target = Choose(ship);
    goal_ = target.Kind;
    const KeySet k = Keys();
    int horizontal = 0;  // -1 left, +1 right
    float wantY = ship.y;
    // Bottom is the playfield height less a margin; every wanted height is clamped to this range
    // before evading.
    const float top = float(kShipTopY), bottom = float(game_.Playfield().Height - kShipBottomMargin);

    switch (target.Kind) {
        case Goal::Pod:
        case Goal::Pickup:
        case Goal::Transporter:
            horizontal = Approach(target.Dx, ScrollSpeedX);
            // Pods are approached at the lowest allowed height, other collectables at their own
            // height.
            wantY = target.Kind == Goal::Pod ? bottom : target.Y;
            break;
        case Goal::Enemy:
        case Goal::Part:
        case Goal::Sucker:
        case Goal::LiftingSucker: {
            // Fighting a wall's emitter follows the wall's movement; other targets just need to be
            // faced within firing distance.
            horizontal = target.Wall ? AtWall(ship, target) : Engage(target.Dx, ship.Nose);
            // The guns fire from a little below the ship's middle; a pod sucker is hit high,
            // away from the pod it may carry.
            wantY = target.Y - (target.Kind == Goal::LiftingSucker ? 24.0f : 3.0f);
            break;
        }
        case Goal::None: break;
    }
    wantY = std::clamp(wantY, top, bottom);
    // Wall bands come first: when one forces an escape, threat dodging is skipped for this update.
    const Escape escape = Evade(ship, top, bottom, wantY, horizontal);
    const bool turbo = escape == Escape::Turbo;
    // What it is fighting it goes for (a laser wall's emitter only from behind, at a distance);
    // everything else it keeps out of the way of.
    // Kept off its goal by dodging for long (something that stands still beside it), it goes
    // for the goal regardless for a while.
    if (escape == Escape::None && tick_ >= boldUntil_) {
        const float before = wantY;
        // Wall parts stay as threats because the target passed is null; other targets are removed
        // so the pilot can close in on them.
        Dodge(ship, top, bottom, wantY, horizontal, target.Wall ? nullptr : target.Sprite.get());
        // Counts consecutive updates in which dodging moved the wanted height; past kDodgePatience
        // the pilot ignores threats for kBoldSpell ticks.
        dodging_ = wantY != before ? dodging_ + 1 : 0;
        if (dodging_ > kDodgePatience) {
            boldUntil_ = tick_ + kBoldSpell;
            dodging_ = 0;
        }
    }
    const int vertical = Climb(wantY - ship.y, ship.OffsetY);

    const bool fire = ShouldFire(ship);
    // The laser is held whenever the ship has one and any enemy, part or sucker lies within 600 in
    // x, whether or not it is in line.
    const bool laser = ship.Weapons4 > 0 && AnyEnemyWithin(600);
    std::vector<int> held;
    if (horizontal < 0) held.push_back(k.Left);
    if (horizontal > 0) held.push_back(k.Right);
    if (vertical < 0) held.push_back(k.Up);
    if (vertical > 0) held.push_back(k.Down);
    if (fire) held.push_back(k.Fire);
    if (laser) held.push_back(k.Laser);
    if (turbo) held.push_back(k.Turbo);
    // Keys missing from this list are released, so a direction not wanted this update stops at
    // once.
    HoldOnly(held);
}

int Pilot::AtWall(const TPlayerShip& ship, const Target& t) {
    TLaserwall& wall = *t.Wall;
    // The sign of the wall's Offset gives its direction of travel and the magnitude its speed per
    // update.
    const int way = wall.Offset > 0 ? 1 : -1;
    const float speed = std::fabs(float(wall.Offset));
    const float ahead = t.Dx * float(way);  // > 0: the wall is ahead of the ship along its way
    if (wall.Close() == 0 && ahead > 0) {
        if (ship.Nose != way) return way;
        if (ahead < kTrailMin) return -way;  // too close behind it: brake
        // Aims to trail the wall at kTrail: with speed 5 and the ship 50 beyond kTrail, the wanted
        // speed is 5 + 3 = 8, and the ship accelerates while its scroll speed is below 7.6.
        const float want = speed + std::clamp((ahead - kTrail) * 0.06f, -speed, 10.0f);
        return ScrollSpeedX * float(way) < want - 0.4f ? way : 0;
    }
    // In any other state the ship turns to face the wall and closes at a scroll speed of about 4.
    const int toward = t.Dx >= 0 ? 1 : -1;
    if (ship.Nose != toward) return toward;
    return Match(float(toward) * 4.0f);
}

std::vector<Pilot::Band> Pilot::Bands(TPlayerShip& ship) const {
    std::vector<Band> bands;
    // Each band is widened by the ship's half height plus a margin, so a band holds every centre
    // height at which the ship would touch the wall.
    const float shipHalf = float(ship.GetHeight()) * std::fabs(ship.ScaleY) / 2 + kBandMargin;
    for (const auto& wall : walls_) {
        const auto upper = wall->Part(TLaserwall::kTop), lower = wall->Part(TLaserwall::kBottom);
        // A wall with neither emitter makes no band.
        if (!upper && !lower) continue;
        Band band;
        band.Dx = WorldDx(wall->RealX(), ship.RealX());
        band.Way = wall->Offset > 0 ? 1 : -1;
        const float side = band.Dx >= 0 ? 1.0f : -1.0f;  // from the ship to the wall
        // Closing is how fast the gap shrinks per update: a wall at Dx +500 with Offset -3 and
        // scroll speed 2 gives Closing 5.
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
        // The band already includes the height the beam will still grow by, so the ship is kept
        // out of where it will be as well as where it is.
        const float grow = steps * float(wall->Speed);
        const float beamHalf = float(wall->GetHeight()) * (std::fabs(wall->ScaleY) + TLaserwall::kOpenStep * grow) / 2;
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

Pilot::Escape Pilot::Evade(TPlayerShip& ship, float top, float bottom, float& wantY, int& horizontal) {
    const std::vector<Band> bands = Bands(ship);
    if (bands.empty()) return Escape::None;
    auto blocked = [&](float y) {
        for (const Band& b : bands)
            if (y > b.Top && y < b.Bottom) return true;
        return false;
    };
    if (blocked(wantY)) {
        // Candidates are the playfield limits and one pixel outside each band edge; heights out of
        // range or inside another band are skipped.
        std::vector<float> heights{top, bottom};
        for (const Band& b : bands) {
            heights.push_back(b.Top - 1);
            heights.push_back(b.Bottom + 1);
        }
        float best = wantY, bestCost = 1e9f;
        for (float y : heights) {
            if (y < top || y > bottom || blocked(y)) continue;
            // Moving the ship counts fully and straying from the wanted height a quarter: ship
            // 300, want 320, candidates 250 and 400 cost 67.5 and 120, so 250 wins.
            const float cost = std::fabs(y - ship.y) + 0.25f * std::fabs(y - wantY);
            if (cost < bestCost) {
                bestCost = cost;
                best = y;
            }
        }
        // If no candidate is free, the wanted height stays as it was.
        wantY = best;
    }
    // In a band now: is there time to leave it before the beam is here?
    for (const Band& b : bands) {
        // Only bands the ship is inside and that are getting closer matter here; the first that
        // leaves too little time decides the escape.
        if (!(ship.y > b.Top && ship.y < b.Bottom) || b.Closing <= 0) continue;
        const float reach = 40;
        const float updates = (std::fabs(b.Dx) - reach) / b.Closing;
        // Time to leave is about one update per 7 pixels plus 8; a blocked target height means it
        // cannot leave, so escape is always needed.
        const float leave = blocked(wantY) ? 1e9f : std::fabs(wantY - ship.y) / 7 + 8;
        // With more than 6 updates to spare the ship just climbs out of the band.
        if (updates > leave + 6) continue;
        const int toward = b.Dx >= 0 ? 1 : -1;
        // With a full turbo and a living ship, it turns to face the wall and bursts through it;
        // otherwise it flies the wall's own way to keep ahead.
        if (TruncToInt(ship.Turbo) >= TruncToInt(kTurboFull) && ship.Dead == 0) {
            horizontal = ship.Nose != toward ? toward : 0;
            // The turbo wants a fresh press.
            return ship.Nose == toward && !IsHeld(Keys().Turbo) ? Escape::Turbo : Escape::Away;
        }
        horizontal = b.Way;  // away with it
        return Escape::Away;
    }
    return Escape::None;
}

int Pilot::Approach(float dx, float speed) {
    // The wanted scroll speed is 0.06 per pixel of distance, capped at 15: dx 100 wants 6, so a
    // speed of 5 presses right and 6.5 presses left.
    const float want = std::clamp(dx * 0.06f, -15.0f, 15.0f);
    if (speed < want - 0.4f) return 1;
    if (speed > want + 0.4f) return -1;
    return 0;
}

int Pilot::Contact(const Threat& t, float shipY, float y) {
    // Steps the threat along its velocity while the ship climbs toward y at kClimbSpeed, stopping
    // once it gets there; the ship's x is taken as fixed. Returns the first step of overlap, or
    // -1.
    for (int step = 0; step <= kLookAhead; ++step) {
        const float travel = std::min(std::fabs(y - shipY), kClimbSpeed * float(step));
        const float ship = y >= shipY ? travel : -travel;
        const float px = t.Dx + t.Vx * float(step), py = t.Dy + t.Vy * float(step) - ship;
        if (std::fabs(px) < t.HalfW && std::fabs(py) < t.HalfH) return step;
    }
    return -1;
}

void Pilot::Dodge(TPlayerShip& ship, float top, float bottom, float& wantY, int& horizontal, const void* target) {
    threats_.erase(
        std::remove_if(threats_.begin(), threats_.end(), [&](const Threat& t) { return target && t.Sprite == target; }),
        threats_.end());
    // With no threats, or none touching at the wanted height, the wanted height is kept.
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
    // Tries heights ever further above and below the ship, clamped and outside wall bands; it
    // stops at the first distance that gives a free height, keeping the one nearer the wanted
    // height.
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
    // Only when even the best height meets a threat within kBackAway steps does the ship also back
    // away in x.
    if (bestContact < 0 || bestContact > kBackAway) return;
    // Contact is close whatever the height: away from the nearest threat, along x.
    const Threat* nearest = nullptr;
    for (const Threat& t : threats_)
        if (Contact(t, ship.y, best) >= 0 && (!nearest || std::fabs(t.Dx) < std::fabs(nearest->Dx))) nearest = &t;
    // Moves away from the threat nearest in x among those still met at the chosen height.
    if (nearest) horizontal = nearest->Dx >= 0 ? -1 : 1;
}

int Pilot::Match(float want) {
    if (ScrollSpeedX < want - 0.4f) return 1;
    if (ScrollSpeedX > want + 0.4f) return -1;
    return 0;
}

int Pilot::Engage(float dx, int nose) {
    const int toward = dx >= 0 ? 1 : -1;
    const float distance = std::fabs(dx);
    // Beyond 320 it closes in; within that it only turns to face the target and then holds no
    // direction key.
    if (distance > 320) return toward;
    if (nose != toward) return toward;
    return 0;
}

int Pilot::Climb(float dy, float speed) {
    // Wanted vertical speed is 0.12 per pixel, capped at 9: dy 50 wants 6, so an OffsetY of 5
    // presses down.
    const float want = std::clamp(dy * 0.12f, -9.0f, 9.0f);
    if (speed < want - 0.3f) return 1;
    if (speed > want + 0.3f) return -1;
    return 0;
}

float Pilot::Spread(const TPlayerShip& ship) {
    // Fan half-angles in degrees by weapon level; the stronger weapon is checked first.
    if (ship.Weapons3 > 125) return 10;
    if (ship.Weapons3 > 0) return 6;
    if (ship.Weapons2 > 150) return 4;
    if (ship.Weapons2 > 0) return 2;
    return 0;
}

bool Pilot::InLine(const TPlayerShip& ship, const Target& t, float spread, float margin, float range) {
    const float ahead = t.Dx * float(ship.Nose);
    if (ahead <= 0 || ahead > range) return false;
    // The fan widens the window with distance: spread 6 at 300 ahead adds about 31.5 above and
    // below.
    const float fan = ahead * float(std::tan(spread * 3.14159265 / 180.0));
    const float half = float(t.Sprite->GetHeight()) * std::fabs(t.Sprite->ScaleY) / 2;
    // The window runs from 12 above to 18 below the ship's centre, plus the fan, the target's half
    // height and the margin.
    const float low = ship.y - 12 - fan - half - margin, high = ship.y + 18 + fan + half + margin;
    return t.Y >= low && t.Y <= high;
}

bool Pilot::ShouldFire(const TPlayerShip& ship) const {
    if (ship.Nose == 0) return false;
    const float spread = Spread(ship);
    // A protected pod in line holds fire, with a longer range and a wider window than the enemy
    // test.
    for (const Target& pod : shieldedPods_)
        if (InLine(ship, pod, spread, 10, kRange + 100)) return false;
    for (const auto* list : {&enemies_, &parts_, &suckers_})
        for (const Target& t : *list)
            if (InLine(ship, t, spread, 0, kRange)) return true;
    return false;
}

bool Pilot::AnyEnemyWithin(float range) const {
    for (const auto* list : {&enemies_, &parts_, &suckers_})
        for (const Target& t : *list)
            if (std::fabs(t.Dx) < range) return true;
    return false;
}

void Pilot::Hold(int key, bool down) {
    // Negative keys are ignored, so -1 can be passed for a key not to press.
    if (key < 0) return;
    platform::headless::SetKey(key, down);
    if (down) {
        // held_ keeps each pressed key once, so releasing removes it fully.
        if (std::find(held_.begin(), held_.end(), key) == held_.end()) held_.push_back(key);
    } else {
        held_.erase(std::remove(held_.begin(), held_.end(), key), held_.end());
    }
}

void Pilot::HoldOnly(const std::vector<int>& keys) {
    // Iterates over a copy because Hold erases from held_; wanted keys are set down again on every
    // call.
    const std::vector<int> before = held_;
    for (int key : before)
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) Hold(key, false);
    for (int key : keys) Hold(key, true);
}

}  // namespace gametest
