// Levels played by the scripted pilot: the kinds a level needs, one level flown and watched.
#include "tests/support/bot_run.h"

#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/particles.h"
#include "game/enemies/laserwall.h"
#include "game/world/globals.h"
#include "game/world/leveltable.h"
#include "game/world/stargates.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <sstream>
#include <typeinfo>

namespace gametest {

namespace {

// Counted actors still on the actors' layer (enemies, cargo ships, pick-ups, lost pods).
int CountedActorsLeft() {
    // A sprite counts while its Countdown is non-zero, whatever its sign; with no actors' layer
    // the count is 0, so the level's end and WorldState read 0 instead of failing.
    const auto layer = SceneLayer(kActorsLayer);
    int left = 0;
    if (layer)
        for (const auto& sprite : layer->Spritelist)
            if (sprite && sprite->Countdown != 0) ++left;
    return left;
}

// The attackers nearest the ship (at most three, within 300 pixels), by class name and place
// from the ship: what a lost life is blamed on.
class NearShip {
public:
    // Each call starts over from an empty list, so Describe tells only what was near before the
    // update just stepped.
    void Look(TPlayerShip& ship) {
        count_ = 0;
        const auto layer = SceneLayer(kActorsLayer);
        // A disabled ship records nothing, and Describe then says "nothing near".
        if (!layer || ship.Enabled != 1) return;
        const float sx = ship.RealX(), sy = ship.RealY();
        for (const auto& sprite : layer->Spritelist) {
            if (!sprite || sprite.get() == &ship || sprite->Enabled != 1 || sprite->CollisionName != "Attacker")
                continue;
            // The horizontal offset goes through Pilot::WorldDx, the vertical one is a plain
            // difference, and the distance is the sum of their absolute values rather than a
            // straight-line length.
            const float dx = Pilot::WorldDx(sprite->RealX(), sx), dy = sprite->RealY() - sy;
            const float d = std::fabs(dx) + std::fabs(dy);
            if (d > 300) continue;
            // Insertion into a list kept nearest first. Example: distances 50, 120, 200 and a new
            // 100: at walks back from 3 to 1, the 120 moves to slot 2, the 200 drops off, giving
            // 50, 100, 120.
            std::size_t at = count_;
            while (at > 0 && d < seen_[at - 1].Distance) --at;
            // Farther than all three already kept: nothing changes.
            if (at >= seen_.size()) continue;
            for (std::size_t i = std::min(count_, seen_.size() - 1); i > at; --i) seen_[i] = seen_[i - 1];
            // The name is the platform's type_info name, which lives for the whole program, so
            // keeping the bare pointer is sound.
            seen_[at] = {typeid(*sprite).name(), dx, dy, d};
            count_ = std::min(count_ + 1, seen_.size());
        }
    }
    std::string Describe() const {
        std::ostringstream out;
        if (count_ == 0) out << "nothing near";
        for (std::size_t i = 0; i < count_; ++i)
            out << (i ? ", " : "near ") << seen_[i].Name << " (" << int(seen_[i].Dx) << "," << int(seen_[i].Dy) << ")";
        return out.str();
    }

private:
    struct Seen {
        const char* Name = "";
        float Dx = 0, Dy = 0, Distance = 0;
    };
    std::array<Seen, 3> seen_{};
    std::size_t count_ = 0;
};

// The laser walls' emitters in play and how far each was from the ship before the last update:
// an emitter that falls with the ship right on it was rammed, one that falls with the ship away
// from it was shot down (its twin goes with it either way, and counts no second time).
class WallWatch {
public:
    static constexpr float kRammed = 90;  // nearer than this (on both axes' sum) counts as a ram

    // Called before each update: an emitter is added the first time it is seen, and its distance
    // from the ship is refreshed every call, so Count later judges a fall by where the ship was
    // just before it.
    void Look(TPlayerShip& ship) {
        const auto layer = SceneLayer(kActorsLayer);
        if (!layer) return;
        for (const auto& sprite : layer->Spritelist) {
            auto emitter = std::dynamic_pointer_cast<TLaserwallEmitter>(sprite);
            if (!emitter || emitter->Gone()) continue;
            auto seen =
                std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.Self == emitter.get(); });
            if (seen == seen_.end())
                seen = seen_.insert(seen_.end(), Seen{emitter, emitter.get(), emitter->Twin.Raw().get()});
            seen->Distance =
                std::fabs(Pilot::WorldDx(emitter->RealX(), ship.RealX())) + std::fabs(emitter->RealY() - ship.RealY());
        }
    }
    // After an update: the walls that fell in it. Walls cleared away outside play (after a lost
    // life the level is set up again) are not counted.
    void Count(LevelRun& run, bool inPlay) {
        // An expired weak pointer and an emitter still present but Gone both count as fallen.
        std::vector<Seen> standing, fallen;
        for (const Seen& s : seen_) {
            const auto emitter = s.Emitter.lock();
            (emitter && !emitter->Gone() ? standing : fallen).push_back(s);
        }
        // Fallen emitters are forgotten even outside play, so walls cleared while the level is set
        // up again are never counted later.
        seen_ = std::move(standing);
        if (!inPlay) return;
        // Both emitters of a wall go in the same update: the nearer one tells how.
        for (std::size_t i = 0; i < fallen.size(); ++i) {
            if (!fallen[i].Self) continue;
            float distance = fallen[i].Distance;
            for (std::size_t j = i + 1; j < fallen.size(); ++j)
                if (fallen[j].Self && fallen[j].Self == fallen[i].Twin) {
                    distance = std::min(distance, fallen[j].Distance);
                    fallen[j].Self = nullptr;
                }
            // A distance of exactly 90 counts as shot.
            ++(distance < kRammed ? run.WallsRammed : run.WallsShot);
        }
    }

private:
    struct Seen {
        std::weak_ptr<TLaserwallEmitter> Emitter;
        const void* Self = nullptr;  // for telling twins apart once they are gone
        const void* Twin = nullptr;
        float Distance = 0;  // from the ship on both axes, before the last update
    };
    std::vector<Seen> seen_;
};

}  // namespace

// Runs SetupLevel once as a dry setup, with a fresh level record and LevelObjects hooks that only
// note what the level asks for. It then puts back every global it saved before checking whether
// the running game has a maker for each kind.
std::vector<std::string> MissingKinds(int level) {
    const TLevelParameterPtr savedRecord = LevelParameters;
    const TLevelObjects savedObjects = LevelObjects;
    const auto savedCargo = CargoSchedule;
    const int savedPodsSaved = PodsSaved, savedPodIn = PodIn, savedPodsOut = PodsOut,
              savedTransported = PodsTransported, savedPlaytime = Playtime, savedPause = SpawnPause;
    // With no engine the saved value is 0, and nothing is written back.
    const int savedCountdown = CurrentEngine ? CurrentEngine->SpriteCountdown : 0;

    bool pods = false, jellyfish = false, walls = false;
    LevelParameters = std::make_shared<TLevelParameter>();
    LevelObjects = {};
    // Only a request for more than zero pods counts.
    LevelObjects.Pods = [&](int count) { pods = pods || count > 0; };
    LevelObjects.Jellyfish = [&](int, int, int, float) { jellyfish = true; };
    LevelObjects.Laserwall = [&](int, int, int, int, int) { walls = true; };
    PodsSaved = 0;  // no extra life: only the level's own cargo
    SetupLevel(level);
    std::vector<int> kinds;
    for (int kind = 0; kind < kEnemyKindCount; ++kind)
        if (*LevelParameters->Kind(kind).Max > 0) kinds.push_back(kind);
    bool cargo = false;
    for (const TCargoEntry& entry : CargoSchedule) cargo = cargo || entry.CargoCount > 0;

    LevelParameters = savedRecord;
    LevelObjects = savedObjects;
    CargoSchedule = savedCargo;
    PodsSaved = savedPodsSaved;
    PodIn = savedPodIn;
    PodsOut = savedPodsOut;
    PodsTransported = savedTransported;
    Playtime = savedPlaytime;
    SpawnPause = savedPause;
    if (CurrentEngine) CurrentEngine->SpriteCountdown = savedCountdown;

    std::vector<std::string> missing;
    for (int kind : kinds) {
        // The Crusher, BigBoss1 and EndBoss may come from their SpawnTimings hook instead of an
        // enemy spawner; either one is enough.
        bool made = bool(EnemySpawners[std::size_t(kind)].Create);
        if (kind == kCrusher) made = made || bool(SpawnTimings.Crusher);
        if (kind == kBigBoss1) made = made || bool(SpawnTimings.BigBoss1);
        if (kind == kEndBoss) made = made || bool(SpawnTimings.EndBoss);
        if (!made) missing.push_back(EnemyKindName(kind));
    }
    if (cargo && !SpawnTimings.CargoShip) missing.push_back("CargoShip");
    // LevelObjects was restored above, so these lines check the game's own hooks and not the
    // noting lambdas.
    if (pods && !LevelObjects.Pods) missing.push_back("Pods");
    if (jellyfish && !LevelObjects.Jellyfish) missing.push_back("Jellyfish");
    if (walls && !LevelObjects.Laserwall) missing.push_back("Laserwall");
    return missing;
}

// Sums the sprite lists of every layer present, and PlayLevel keeps the peak of this.
int SpritesInScene() {
    int count = 0;
    for (const auto& layer : SceneLayers)
        if (layer) count += layer->Spritelist.Count();
    return count;
}

// Example: {"Pods", "Laserwall"} gives "Pods, Laserwall"; an empty list gives an empty string.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The laser wall counts appear only when at least one wall fell; each fault and then each lost
// life gets a line of its own.
std::string LevelRun::Describe() const {
    std::ostringstream out;
    out << "level " << Level << ": cleared " << Cleared << " after " << UpdatesToClear << " updates, next level "
        << (NextStarted ? "started" : "not started") << " (level " << NextLevel << ") after " << Updates << ", score "
        << Score << ", lives lost " << LivesLost << ", pods saved " << PodsSaved << ", lost " << PodsLost
        << ", left at end " << LeftAtEnd << ", countdown at end " << CountdownAtEnd
        << (WallsShot || WallsRammed
                ? ", laser walls shot " + std::to_string(WallsShot) + ", rammed " + std::to_string(WallsRammed)
                : std::string())
        << (GameOver ? ", GAME OVER" : "");
    for (const auto& fault : Faults) out << "\n  " << fault;
    for (const auto& death : Deaths) out << "\n  life lost " << death;
    return out.str();
}

std::string WorldState(GameHarness& game) {
    std::ostringstream out;
    // -999 stands in the text for "no engine".
    out << "mode " << game.Mode() << ", level " << game.Level() << ", SpriteCountdown "
        << (CurrentEngine ? CurrentEngine->SpriteCountdown : -999) << ", PodsOut " << PodsOut << ", PodIn " << PodIn
        << ", counted on layer " << CountedActorsLeft() << ", ship enabled " << int(game.Ship().Enabled) << ", turbo "
        << int(game.Ship().TurboEnabled);
    if (LevelParameters) {
        out << ", still to come:";
        for (int kind = 0; kind < kEnemyKindCount; ++kind)
            if (const int max = *LevelParameters->Kind(kind).Max; max > 0)
                out << " " << EnemyKindName(kind) << " " << max;
    }
    const auto layer = SceneLayer(kActorsLayer);
    if (layer) {
        out << "; counted actors:";
        for (const auto& sprite : layer->Spritelist)
            if (sprite && sprite->Countdown != 0)
                out << " [" << typeid(*sprite).name() << " at " << int(sprite->x) << "," << int(sprite->y)
                    << " enabled " << int(sprite->Enabled) << " invincible " << int(sprite->Invincible) << "]";
    }
    return out.str();
}

// Each update the pilot decides, both watchers look, the step is timed, and then the fallen walls,
// the faults, lost pods, lost lives, the level's end and the next level's start are checked in
// that order. The loop stops when the next level plays, at the title after a game over, or when
// the budget runs out.
LevelRun PlayLevel(GameHarness& game, Pilot& pilot, int budget) {
    LevelRun run;
    run.Level = game.Level();
    const int startRound = GameRound;
    int lives = game.Profile().Lives;
    int podsOutBefore = PodsOut;
    // After the last level play is expected to go on at level 1; otherwise at the next one, so
    // level 3 expects 4.
    const int expectedNext = run.Level >= kLastLevel ? 1 : run.Level + 1;
    // Each kind of fault is recorded once per run, at the first update that shows it.
    bool reportedScore = false, reportedCountdown = false, reportedPods = false;
    NearShip near;
    WallWatch walls;
    for (int update = 1; update <= budget; ++update) {
        pilot.Decide();
        near.Look(game.Ship());
        walls.Look(game.Ship());
        const auto started = std::chrono::steady_clock::now();
        game.Step();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        run.SlowestUpdateMs = std::max(run.SlowestUpdateMs, ms);
        // kLifeLost: the ship fell in this update.
        walls.Count(run, game.Mode() == TDirectorMode::kPlay || game.Mode() == TDirectorMode::kLifeLost);
        run.Updates = update;
        run.PeakSprites = std::max(run.PeakSprites, SpritesInScene());
        if (CurrentEngine) run.PeakParticles = std::max(run.PeakParticles, CurrentEngine->ParticleCounter);

        const TDirectorMode mode = game.Mode();
        const int score = game.Ship().ScoreBoard;
        if (score < 0 && !reportedScore) {
            run.Faults.push_back("update " + std::to_string(update) + ": score " + std::to_string(score));
            reportedScore = true;
        }
        if (CurrentEngine && CurrentEngine->SpriteCountdown < 0 && !reportedCountdown) {
            run.Faults.push_back("update " + std::to_string(update) + ": SpriteCountdown " +
                                 std::to_string(CurrentEngine->SpriteCountdown));
            reportedCountdown = true;
        }
        if ((PodsOut < 0 || PodIn < 0 || PodIn > 1) && !reportedPods) {
            run.Faults.push_back("update " + std::to_string(update) + ": PodsOut " + std::to_string(PodsOut) +
                                 ", PodIn " + std::to_string(PodIn));
            reportedPods = true;
        }
        if (!run.Cleared && game.Level() == run.Level && mode == TDirectorMode::kPlay) {
            // A pod leaves PodsOut by pick-up (PodIn goes to 1), by a pod sucker or by a shot.
            if (PodsOut < podsOutBefore && PodIn == 0) run.PodsLost += podsOutBefore - PodsOut;
            podsOutBefore = PodsOut;
        }
        if (game.Profile().Lives < lives) {
            // Two lives gone in one update add 2 to LivesLost but only one entry in Deaths.
            run.LivesLost += lives - game.Profile().Lives;
            run.Deaths.push_back("in update " + std::to_string(update) + ", " + near.Describe());
        }
        lives = game.Profile().Lives;
        if (InGameOver(mode)) run.GameOver = true;

        // The level's end runs on into the tally's pause (kLevelEndPause) or the end's (kCompletionPause)
        // in the same update.
        if (!run.Cleared && LevelWasCleared(mode)) {
            run.Cleared = true;
            run.UpdatesToClear = update;
            run.LeftAtEnd = CountedActorsLeft();
            run.CountdownAtEnd = CurrentEngine ? CurrentEngine->SpriteCountdown : -1;
            run.PodsSaved = PodsTransported;
        }
        if (run.Cleared && mode == TDirectorMode::kPlay && game.Level() == expectedNext) {
            run.NextStarted = true;
            // Finishing the last level must raise GameRound by exactly one.
            if (run.Level >= kLastLevel && GameRound != startRound + 1)
                run.Faults.push_back("round " + std::to_string(GameRound) + " after the last level, not " +
                                     std::to_string(startRound + 1));
            break;
        }
        if (run.GameOver && mode == TDirectorMode::kTitle) break;  // back at the title
    }
    // Score and level are read whichever way the loop ended, budget spent included.
    run.Score = game.Ship().ScoreBoard;
    run.NextLevel = game.Level();
    // The pilot's controls are released however the loop ended.
    pilot.ReleaseAll();
    return run;
}

bool StartAtLevel(GameHarness& game, int level) {
    game.BackToTitle();
    StartLevel = level;
    // LevelProgress is only ever raised here, never lowered.
    LevelProgress = std::max(LevelProgress, level);
    // Fails both when play does not start within 5000 updates and when it starts at another level.
    return game.StartGameAndPlay(5000) >= 0 && game.Level() == level;
}

}  // namespace gametest
