// The attract mode's recorded sequences: a short scripted stretch of play per level, simulated
// frame by frame and written in the recorder's format. The ship holds the middle of the screen while
// the world scrolls past; enemies warp in through gates, the ship shoots them down, pods walk on the
// ground and pod suckers come for them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "game/world/leveltable.h"
#include "tools/assetgen/data.h"
#include "tools/assetgen/data_common.h"

namespace assetgen {

// Every name passed to Emit must appear in this table. BuildInfos makes one entry per row, and
// Info looks names up with at(), which throws std::out_of_range for any name not listed. For
// Sequence rows the path is a base: the frames are probed as that path minus ".png" plus a
// four-digit index.
const ShortName ShortNames[62] = {
    {"lp", "gfx/lp.png", ShortName::Single},
    {"blw", "gfx/bw.png", ShortName::Single},
    {"gla", "gfx/greenlaser.png", ShortName::Single},
    {"pla", "gfx/purplelaser.png", ShortName::Single},
    {"rla", "gfx/redlaser.png", ShortName::Single},
    {"bo1", "gfx/playershipboost1.png", ShortName::Single},
    {"bo2", "gfx/playershipboost2.png", ShortName::Single},
    {"bo3", "gfx/playershipboost3.png", ShortName::Single},
    {"aex", "gfx/explosion.png", ShortName::Sequence},
    {"sta", "gfx/stargate.png", ShortName::Sequence},
    {"bh", "gfx/hole.png", ShortName::Single},
    {"plr", "gfx/playershipright.png", ShortName::Sequence},
    {"pll", "gfx/playershipleft.png", ShortName::Sequence},
    {"shl", "gfx/shield.png", ShortName::Single},
    {"las", "gfx/redbullet.png", ShortName::Single},
    {"spa", "gfx/sparkr.png", ShortName::Single},
    {"spp", "gfx/sparkp.png", ShortName::Single},
    {"spb", "gfx/sparkb.png", ShortName::Single},
    {"suc", "gfx/scollector.png", ShortName::Sequence},
    {"pod", "gfx/pod.png", ShortName::Sequence},
    {"pos", "gfx/podlght.png", ShortName::Single},
    {"pho", "gfx/photon.png", ShortName::Strip},
    {"pb", "gfx/purplebullet.png", ShortName::Single},
    {"blb", "gfx/bluebullet.png", ShortName::Single},
    {"crg", "gfx/cargo.png", ShortName::Sequence},
    {"ic", "gfx/pickup.png", ShortName::Sequence},
    {"cig", "gfx/trnsprtrglw.png", ShortName::Single},
    {"crl", "gfx/laser.png", ShortName::Sequence},
    {"crh", "gfx/health.png", ShortName::Sequence},
    {"crv", "gfx/life.png", ShortName::Sequence},
    {"crk", "gfx/nuke.png", ShortName::Sequence},
    {"crs", "gfx/shield.png", ShortName::Sequence},
    {"crt", "gfx/tracker.png", ShortName::Sequence},
    {"crr", "gfx/rocketde.png", ShortName::Sequence},
    {"sau", "gfx/saucer.png", ShortName::Sequence},
    {"saw", "gfx/saw.png", ShortName::Sequence},
    {"spk", "gfx/spk.png", ShortName::Sequence},
    {"min", "gfx/mine.png", ShortName::Sequence},
    {"tnk", "gfx/tankwheels.png", ShortName::Sequence},
    {"top", "gfx/tankgun.png", ShortName::Sequence},
    {"mus", "gfx/mshrm.png", ShortName::Sequence},
    {"mro", "gfx/mshrmengine.png", ShortName::Sequence},
    {"lwt", "gfx/lwtop.png", ShortName::Sequence},
    {"lwb", "gfx/lwbottom.png", ShortName::Sequence},
    {"lwm", "gfx/lwbeam.png", ShortName::Single},
    {"rl", "gfx/dome.png", ShortName::Sequence},
    {"rls", "gfx/foot.png", ShortName::Single},
    {"rad", "gfx/radar.png", ShortName::Sequence},
    {"rck", "gfx/rocket.png", ShortName::Sequence},
    {"hoo", "gfx/spherebody.png", ShortName::Sequence},
    {"hop", "gfx/sphereparts.png", ShortName::Sequence},
    {"pyr", "gfx/pyra.png", ShortName::Sequence},
    {"jel", "gfx/jellyfish.png", ShortName::Sequence},
    {"bal", "gfx/hunter.png", ShortName::Sequence},
    {"her", "gfx/crusher.png", ShortName::Sequence},
    {"dts", "gfx/star.png", ShortName::Sequence},
    {"cub", "gfx/cube.png", ShortName::Sequence},
    {"cnr", "gfx/rcntnr.png", ShortName::Sequence},
    {"prp", "gfx/bluesaucer.png", ShortName::Sequence},
    {"rob", "gfx/spdr.png", ShortName::Sequence},
    {"rov", "gfx/spdrturning.png", ShortName::Sequence},
    {"spi", "gfx/spdrspinning.png", ShortName::Sequence},
};

namespace {

// Frames and frame size of a short name's image, from what the art part wrote; fallbacks are the
// smallest counts the game indexes and plausible sizes.
struct ImageInfo {
    // These defaults (one frame, 32 by 32) apply only to names that have neither a fallback entry
    // nor a matching manifest picture.
    int Frames = 1;
    int Width = 32;
    int Height = 32;
};

// Builds the cache used by Info. Each short name starts from its fallback entry, or from the
// ImageInfo defaults, and a manifest match replaces it. A sequence counts consecutive frames from
// index 0: for "gfx/explosion.png" it probes "gfx/explosion0000.png", then "0001", and so on,
// stopping at the first gap. A strip found in the manifest always gets 16 frames of 16 by 7. A
// single picture gets 1 frame at its manifest size.
std::map<std::string, ImageInfo> BuildInfos(const std::vector<ManifestEntry>* art) {
    const std::map<std::string, ImageInfo> fallback = {
        {"aex", {16, 64, 64}}, {"sta", {249, 112, 112}}, {"plr", {17, 88, 40}}, {"pll", {17, 88, 40}},
        {"suc", {24, 56, 56}}, {"pod", {9, 28, 32}},     {"pho", {16, 16, 7}},  {"sau", {24, 56, 40}},
        {"saw", {24, 56, 40}}, {"spk", {1, 40, 40}},     {"min", {14, 32, 32}}, {"tnk", {24, 64, 40}},
        {"top", {36, 96, 56}}, {"mus", {20, 64, 56}},    {"mro", {1, 24, 12}},  {"pyr", {1, 56, 56}},
        {"hoo", {1, 56, 56}},  {"her", {1, 64, 64}},     {"prp", {16, 64, 40}}, {"rob", {17, 56, 56}},
        {"crg", {17, 80, 40}}, {"ic", {1, 36, 36}},
    };
    // If two manifest entries share a path, the later one wins. The stored pointers are used only
    // during this call; their values are copied into the ImageInfo results.
    std::map<std::string, const ManifestEntry*> byPath;
    if (art)
        for (const ManifestEntry& e : *art) byPath[e.Path] = &e;
    auto find = [&](const std::string& path) -> const ManifestEntry* {
        auto it = byPath.find(path);
        return it == byPath.end() ? nullptr : it->second;
    };
    std::map<std::string, ImageInfo> m;
    for (const ShortName& s : ShortNames) {
        ImageInfo info = fallback.count(s.Name) ? fallback.at(s.Name) : ImageInfo{};
        if (s.Kind == ShortName::Sequence) {
            // Cuts the last four characters, which is ".png" for every path in ShortNames.
            const std::string base = std::string(s.Path).substr(0, std::string(s.Path).size() - 4);
            char suffix[16];
            int n = 0;
            const ManifestEntry* first = nullptr;
            for (;; ++n) {
                std::snprintf(suffix, sizeof suffix, "%04d.png", n);
                const ManifestEntry* e = find(base + suffix);
                if (!e) break;
                if (!first) first = e;
            }
            // n is the number of consecutive frames found. If frame 0000 is missing, the fallback
            // stays even when later frames exist.
            if (first) info = {n, first->Width, first->Height};
        } else if (const ManifestEntry* e = find(s.Path)) {
            info = s.Kind == ShortName::Strip ? ImageInfo{16, 16, 7} : ImageInfo{1, e->Width, e->Height};
        }
        m[s.Name] = info;
    }
    return m;
}

// Cache shared by every Director. SetArtManifest fills it; otherwise the first Info call fills it
// from the fallbacks alone. It is never empty once built, because BuildInfos adds every short
// name.
std::map<std::string, ImageInfo> ArtInfos;

const std::map<std::string, ImageInfo>& Infos() {
    if (ArtInfos.empty()) ArtInfos = BuildInfos(nullptr);
    return ArtInfos;
}

const ImageInfo& Info(const std::string& name) { return Infos().at(name); }

// The world wraps every 6000 px. fmod keeps the sign, so negative values are moved up: -250
// becomes 5750, and 6250 becomes 250.
double Wrap6000(double x) {
    x = std::fmod(x, 6000.0);
    return x < 0 ? x + 6000.0 : x;
}

// The ship stays at x 3000 on the world strip. Emit drops anything outside 2200..3800, which is
// the view plus a margin on each side.
constexpr double kShipX = 3000.0;
constexpr double kViewLeft = 2200.0, kViewRight = 3800.0;  // the widest view, with a margin

// clang-format off
enum class Foe { Saucer, Sawcer, PodSucker, Pyramid, Spike, Robo, Mine, Hoops, Cannon, Tank, Crusher, Mushroom,
                  // The order of the values matters: Kill adds int(What) to the level to choose
                  // the explosion tint (mod 3).
                  Pooper, Cargo };
// clang-format on

struct Actor {
    // One enemy in the sequence. The meaning of State and BaseY depends on the kind, as
    // UpdateActors shows. BaseY is the centre of the bobbing for most kinds, but the crusher uses
    // it as a hold counter. State is the pod sucker's phase, the gun frame (0-35) for the cannon
    // and tank, and the crusher's phase.
    Foe What;
    double X, Y, Vx = 0, Vy = 0;
    int Age = 0;
    int Hp = 1;
    int Hit = 0;   // frames of hit flash left
    // An index into pods_. Pods are only ever marked dead and never erased, so the index stays
    // valid for the whole run.
    int Pod = -1;  // pod sucker: the pod it carries or goes for
    int State = 0;
    double BaseY = 0;
    int Id = 0;
    bool Alive = true;
};

struct Pod {
    // 645 is the ground line the pods walk on. After a pod sucker lets go, the pod drops back to
    // it.
    double X, Y = 645;
    double Vx;
    int Age = 0;
    bool Carried = false;
    bool Alive = true;
};

struct Shot {
    std::string Name;
    double X, Y, Vx, Vy;
    float Scale;
    int Age = 0;
    bool World = false;  // enemy shots move with the world; the ship's own do not
    bool Alive = true;
};

// A short-lived sprite. Its alpha is Alpha - Fade*Age and its scale is Scale + Grow*Age. It dies
// when Age reaches Life (counted in updates).
struct Effect {
    std::string Name;
    double X, Y, Vx = 0, Vy = 0;
    int Age = 0, Life = 1;
    float Scale = 1, Grow = 0, Rotation = 0;
    int Red = 255, Green = 255, Blue = 255;
    float Alpha = 1, Fade = 0;
    int FrameDelay = 0;  // explosions: updates per frame
    bool Alive = true;
};

// One puff of the flame's smoke; its place is relative to the flame, against the ship's nose.
struct Puff {
    // X runs backwards from the flame: Run mirrors it by nose_, so a positive X always trails
    // behind the ship.
    double X, Y, Vx, Vy;
    float Scale, Alpha;
};

// A stargate. Age drives its animation frame. At Age 60 it releases the enemy in Brings, and it
// dies once Age reaches the stargate's frame count.
struct Gate {
    double X, Y;
    float Scale;
    int Age = 0;
    Foe Brings;
    bool Alive = true;
};

// Simulates one level's attract sequence and collects it in rec_. Run is meant to be called once
// per Director. Both random streams are seeded from the level number only, so a level always
// yields the same bytes.
class Director {
public:
    // Example: for level 4, rnd_ is seeded with 4*104729+3 = 418919 and smoke_ with 4*7919+11 =
    // 31687.
    explicit Director(int level)
        : level_(level), rnd_(std::uint64_t(level) * 104729u + 3u), smoke_(std::uint64_t(level) * 7919u + 11u) {}

    Recording Run();

private:
    // Wraps x onto the world strip and silently drops records outside the view or outside y
    // -120..900. Every kept record is stamped with the current frame_. The frame argument may be
    // any increasing counter: it is reduced modulo the image's frame count, so animations loop.
    void Emit(const std::string& name, double x, double y, int frame = 0, float alpha = 1, int blend = 3,
              float rotation = 0, float sx = 1, float sy = 1, int r = 255, int g = 255, int b = 255, int ghost = 0) {
        x = Wrap6000(x);
        if (x < kViewLeft || x > kViewRight || y < -120 || y > 900) return;
        RecordedSprite s;
        s.Frame = frame_;
        s.Name = name;
        s.Alpha = alpha;
        s.Blend = blend;
        s.Red = r;
        s.Green = g;
        s.Blue = b;
        // Example: "pod" with its 9 fallback frames and frame 10 gives FramePointer 1.
        s.FramePointer = frame % Info(name).Frames;
        s.Ghost = ghost;
        s.Rotation = rotation;
        s.ScaleX = sx;
        s.ScaleY = sy;
        s.X = float(x);
        s.Y = float(y);
        rec_.Sprites.push_back(s);
    }

    std::vector<Foe> Cast() const;
    void Spawn(Foe k);
    void UpdateShip();
    void UpdateSmoke();
    // The flame (and its smoke) is fully opaque only while the world scrolls faster than 2 px per
    // update.
    float FlameAlpha() const { return std::abs(speed_) > 2 ? 1.0f : 0.6f; }
    void UpdateActors();
    void Explode(double x, double y, double size, int tint);
    void Fire();
    // Ids start at 1, so a laserTarget_ of 0 never matches any actor.
    void Add(Actor a) {
        a.Id = ++nextId_;
        actors_.push_back(a);
    }
    // Only live actors match. The returned pointer points into actors_ and is valid only until
    // actors_ next grows or is erased from.
    Actor* Find(int id) {
        for (Actor& a : actors_)
            if (a.Alive && a.Id == id) return &a;
        return nullptr;
    }
    void Kill(Actor& a);
    // The larger side of one frame. It serves as the enemy's size for gate scale, explosion size
    // and hit radius.
    double Size(const std::string& name) const {
        const ImageInfo& i = Info(name);
        return std::max(i.Width, i.Height);
    }
    static const char* NameOf(Foe k);

    int level_;
    Random rnd_;
    Random smoke_;  // the smoke's own stream: the rest of the sequence does not depend on it
    Recording rec_;
    int frame_ = 0;
    // A positive speed moves the world left, so the ship flies right. Each frame, offset_, gates,
    // pods, actors, enemy shots and effects all move by -speed_.
    double speed_ = 0;   // the world's scroll speed
    double offset_ = 0;  // where world place 0 is on screen now
    double shipY_ = 112, shipVy_ = 0;
    // The ship sprite's frame: 8 is level flight, 0 and 16 are the extremes of tilt.
    int tilt_ = 8;
    // 1 when facing right, -1 when facing left. It flips the direction of spawns, shots, the flame
    // and the sprite.
    int nose_ = 1;
    // Index 0-2 into Fire's per-weapon tables. Run sets it to level % 3.
    int weapon_ = 0;
    int cooldown_ = 0;
    int nextId_ = 0;
    // The laser locks on for 24 updates and then kills its target. The first lock can come after
    // 150 updates, and later ones 200 updates after the previous lock.
    int laserTarget_ = 0, laserLeft_ = 0, laserCooldown_ = 150;  // the laser beam: target id, updates left
    // The first enemy comes at frame 40. Later gaps are 35-60 frames.
    int nextSpawn_ = 40;
    std::size_t castIndex_ = 0;
    std::vector<Actor> actors_;
    std::vector<Pod> pods_;
    std::vector<Shot> shots_;
    std::vector<Effect> effects_;
    std::vector<Gate> gates_;
    std::vector<Puff> puffs_;
};

// Maps a foe to the short name of its main sprite. The cannon's main sprite is its gun, "top". The
// return after the switch covers values outside the enum.
const char* Director::NameOf(Foe k) {
    switch (k) {
        case Foe::Saucer: return "sau";
        case Foe::Sawcer: return "saw";
        case Foe::PodSucker: return "suc";
        case Foe::Pyramid: return "pyr";
        case Foe::Spike: return "spk";
        case Foe::Robo: return "rob";
        case Foe::Mine: return "min";
        case Foe::Hoops: return "hoo";
        case Foe::Cannon: return "top";
        case Foe::Tank: return "tnk";
        case Foe::Crusher: return "her";
        case Foe::Mushroom: return "mus";
        case Foe::Pooper: return "prp";
        case Foe::Cargo: return "crg";
    }
    return "sau";
}

// The enemies each attract level sends, as in its level definition.
std::vector<Foe> Director::Cast() const {
    // Levels not listed get a short default cast. Run cycles the list with castIndex_, starting
    // again from the first entry when it runs out.
    switch (level_) {
        case 4: return {Foe::Saucer, Foe::Sawcer, Foe::PodSucker, Foe::Saucer, Foe::Pyramid, Foe::Spike};
        case 6: return {Foe::Saucer, Foe::Sawcer, Foe::Robo, Foe::PodSucker, Foe::Saucer, Foe::Spike};
        case 9: return {Foe::Saucer, Foe::Mine, Foe::Cannon, Foe::Hoops, Foe::PodSucker, Foe::Pyramid, Foe::Sawcer};
        case 19: return {Foe::Saucer, Foe::Tank, Foe::Sawcer, Foe::PodSucker, Foe::Spike, Foe::Saucer};
        case 21: return {Foe::Crusher, Foe::Saucer, Foe::Cannon, Foe::Sawcer, Foe::PodSucker, Foe::Pyramid};
        case 23: return {Foe::Saucer, Foe::Sawcer, Foe::Saucer, Foe::PodSucker, Foe::Sawcer};
        case 46: return {Foe::Mushroom, Foe::Sawcer, Foe::Hoops, Foe::PodSucker, Foe::Pyramid, Foe::Sawcer};
        case 48: return {Foe::Pooper, Foe::Mine, Foe::Sawcer, Foe::PodSucker, Foe::Mine, Foe::Sawcer};
        default: return {Foe::Saucer, Foe::Sawcer, Foe::PodSucker};
    }
}

// Gates sit every 300 px of the world, shifted by offset_. The one nearest to a random point
// 380-540 px ahead of the nose is chosen. Example: with offset_ 3150, facing right and a draw of
// 450, the wanted point is 3450, which is exactly gate 1 (300+3150). Index 10 is skipped because
// it would sit at world place 3000.
void Director::Spawn(Foe k) {
    // Gates stand at fixed world places (x 0, 300 ... but none at 3000 under the transporter); take
    // the one that is on screen ahead of the ship.
    const bool ground = k == Foe::Cannon || k == Foe::Tank || k == Foe::Spike || k == Foe::Crusher;
    const double want = kShipX + nose_ * rnd_.Range(380, 540);
    double best = want, bestScore = 1e9;
    for (int i = 0; i < 20; ++i) {
        if (i == 10) continue;
        double x = Wrap6000(i * 300.0 + offset_);
        double score = std::abs(x - want);
        if (score < bestScore) bestScore = score, best = x;
    }
    // Ground foes arrive at 632. Flyers arrive in the upper lane (182) or the lower lane (482),
    // each with even chance.
    double y = ground ? 632 : (rnd_.Chance(0.5) ? 182 : 482);
    if (k == Foe::Pooper || k == Foe::Cargo) y = 182;
    const std::string name = NameOf(k);
    // The gate is scaled to the foe's size against 112 px. Example: a 56 px saucer gets a
    // half-size gate, and a mine gets 32/112*2 ≈ 0.57.
    float scale = float(Size(name) / 112.0);
    if (k == Foe::Mine) scale *= 2;
    if (k == Foe::Cannon || k == Foe::Tank) scale = 1;
    // The crusher starts five image heights below the screen bottom (768 + 5*64 = 1088 with the
    // fallback height). It is added directly instead of through a gate. Its very large Hp, and its
    // exclusion from shots and the laser, keep it alive until it sinks away.
    if (k == Foe::Crusher) {
        // Crushers need no gate: they rise out of the ground.
        Actor a{k, best, 768.0 + 5 * Info("her").Height};
        a.Hp = 1 << 20;
        Add(a);
        return;
    }
    // The fields are, in order: X, Y, Scale, Age and the foe it brings.
    gates_.push_back({best, y, scale, 0, k});
}

// Pushes three kinds of effect: the animated explosion (two updates per frame), a ring that starts
// at scale 0 and grows while fading out over 50 updates, and ten particles in random directions.
// tint % 3 picks the colour of the ring and the particles. Example: size 56 gives an explosion
// scale of 56/64*1.3 ≈ 1.14.
void Director::Explode(double x, double y, double size, int tint) {
    static const int tints[3][3] = {{255, 170, 80}, {255, 90, 200}, {110, 190, 255}};
    const int* c = tints[tint % 3];
    Effect e{"aex", x, y};
    e.Life = Info("aex").Frames * 2;
    e.Scale = float(size / 64.0 * 1.3);
    e.Rotation = float(rnd_.Int(0, 359));
    e.FrameDelay = 2;
    effects_.push_back(e);
    Effect ring{"blw", x, y};
    ring.Life = 50;
    ring.Scale = 0;
    ring.Grow = size > 80 ? 0.016f : 0.008f;
    ring.Fade = 1.0f / 50;
    ring.Red = c[0], ring.Green = c[1], ring.Blue = c[2];
    effects_.push_back(ring);
    for (int i = 0; i < 10; ++i) {
        // The angle and the speed (1.5-5 px per update) are drawn separately, so the particles fly
        // out evenly in all directions.
        double a = rnd_.Range(0, 2 * 3.14159265), v = rnd_.Range(1.5, 5.0);
        Effect p{"lp", x, y, std::cos(a) * v, std::sin(a) * v};
        p.Life = rnd_.Int(20, 40);
        p.Scale = float(rnd_.Range(0.04, 0.08));
        p.Fade = 1.0f / float(p.Life);
        p.Red = c[0], p.Green = c[1], p.Blue = c[2];
        effects_.push_back(p);
    }
}

// The three tables are indexed by weapon_. The shot starts 40 px ahead of the ship's centre and
// moves at its own speed, independent of the scroll. The cooldown (5, 7 or 9 updates) stops
// UpdateSmoke from firing again until it runs out.
void Director::Fire() {
    static const char* const bullets[3] = {"las", "pb", "blb"};
    static const char* const flashes[3] = {"spa", "spp", "spb"};
    static const double speeds[3] = {22, 18, 16};
    static const float scales[3] = {1.0f, 1.5f, 2.0f};
    static const int delays[3] = {5, 7, 9};
    // The fields are, in order: Name, X, Y, Vx, Vy, Scale.
    Shot s{bullets[weapon_], kShipX + 40 * nose_, shipY_ + 3, speeds[weapon_] * nose_, 0, scales[weapon_]};
    s.World = false;
    shots_.push_back(s);
    Effect flash{flashes[weapon_], kShipX + 16 * nose_, shipY_ + 3};
    flash.Life = 3;
    flash.Scale = 1;
    flash.Fade = 0.3f;
    effects_.push_back(flash);
    cooldown_ = delays[weapon_];
}

void Director::Kill(Actor& a) {
    const std::string name = a.What == Foe::Tank ? "tnk" : NameOf(a.What);
    a.Alive = false;
    Explode(a.X, a.What == Foe::Cannon ? 611 : a.Y, Size(name), level_ + int(a.What));
    if (a.What == Foe::PodSucker && a.Pod >= 0) pods_[std::size_t(a.Pod)].Carried = false;
    if (a.What == Foe::Cargo) {
        Effect pick{"ic", a.X, a.Y, 0, 0.6};
        pick.Life = 400;
        pick.Scale = 1;
        effects_.push_back(pick);
    }
}

// Sets the scroll speed, the ship's height and tilt, then calls UpdateSmoke, which also fires and
// locks the laser. Example: level 4 turns back at frame 330 and forward again at 480; level 23 (23
// % 4 = 3) does so at 390 and 540.
void Director::UpdateShip() {
    // The course: right most of the time, a turn back halfway, then right again.
    const int turnAt = 330 + level_ % 4 * 20, backAt = turnAt + 150;
    const int wanted = frame_ >= turnAt && frame_ < backAt ? -1 : 1;
    // Steering taps: full steering (the game damps any speed that rounds to 0, so smaller pushes
    // never get going) only while slower than 6 px per update, slow enough to watch things happen.
    double ax = frame_ < 10 || speed_ * wanted >= 6 ? 0 : 0.7 * wanted;
    if (ax != 0) nose_ = ax > 0 ? 1 : -1;
    speed_ += ax;
    // Example, from rest: 0 + 0.7 = 0.7, which rounds to 1, so it is kept and damped to 0.658.
    // While braking, a speed of -0.3 rounds to 0 and is zeroed.
    speed_ = std::lround(speed_) != 0 ? speed_ * 0.94 : 0;

    // Go for the nearest enemy ahead; cruise along a wave when there is none.
    double target = 300 + 170 * std::sin(frame_ / 80.0);
    double nearest = 800;
    for (const Actor& a : actors_) {
        if (!a.Alive || a.What == Foe::Crusher || a.Age < 10) continue;
        double dx = (a.X - kShipX) * nose_;
        if (dx > 60 && dx < nearest) nearest = dx, target = a.What == Foe::Cannon ? 560 : a.Y;
    }
    target = std::clamp(target, 40.0, 600.0);
    // A damped pull toward the target, clamped to ±0.75 per update. Example: target 300, ship at
    // 112, at rest: 188*0.012 = 2.26, clamped to 0.75.
    double ay = std::clamp((target - shipY_) * 0.012 - shipVy_ * 0.12, -0.75, 0.75);
    shipVy_ += ay;
    // Drag of 0.94 plus a small downward drift of 0.01 per update. The ship is kept between 16 and
    // 633.
    shipVy_ = shipVy_ * 0.94 + 0.01;
    shipY_ = std::clamp(shipY_ + shipVy_, 16.0, 633.0);
    // The tilt steps one frame per update: toward 0 while climbing hard, toward 16 while diving,
    // and back to 8 when the push is small.
    if (ay <= -0.1 && tilt_ > 0)
        --tilt_;
    else if (ay >= 0.1 && tilt_ < 16)
        ++tilt_;
    else if (ay > -0.1 && ay < 0.1)
        tilt_ += tilt_ < 8 ? 1 : tilt_ > 8 ? -1 : 0;
    UpdateSmoke();
}

// The flame's smoke as the ship makes it in play: a puff per update while the world flies past
// faster than a pixel per update, drifting back from the flame and shrinking away.
void Director::UpdateSmoke() {
    // Puffs start 10 px behind the flame and up to 22 px to either side. They drift back at a
    // fifth of the scroll speed. Vy is Y times a negative factor, which pulls each puff toward the
    // flame's centre line. Losing 0.002 scale per update, a puff lives about 16-24 updates.
    if (std::abs(speed_) > 1) {
        Puff p{-10, smoke_.Range(-22, 22), std::abs(speed_) * 0.2, 0, 0, 0};
        p.Vy = p.Y * smoke_.Range(-0.01, -0.09);
        p.Scale = float(smoke_.Range(0.032, 0.048));
        p.Alpha = float(smoke_.Range(0.05, 1.0)) * FlameAlpha();
        puffs_.push_back(p);
    }
    for (Puff& p : puffs_) {
        p.X += p.Vx;
        p.Y += p.Vy;
        p.Vx *= 0.94;
        p.Vy *= 0.94;
        p.Scale -= 0.002f;
    }
    std::erase_if(puffs_, [](const Puff& p) { return p.Scale <= 0; });

    // Fires at most one shot per update, and only when the cooldown is 0. The target must be a
    // live enemy, older than 10 updates and not a crusher, 40-700 px ahead and within 44 px of the
    // ship's height. The cannon's height counts as 611.
    if (cooldown_ > 0) --cooldown_;
    if (cooldown_ == 0)
        for (const Actor& a : actors_) {
            double dx = (a.X - kShipX) * nose_;
            if (a.Alive && a.Age > 10 && a.What != Foe::Crusher && dx > 40 && dx < 700 &&
                std::abs((a.What == Foe::Cannon ? 611 : a.Y) - shipY_) < 44) {
                Fire();
                break;
            }
        }
    // Now and then the laser locks on to an enemy ahead and burns it down.
    if (laserCooldown_ > 0) --laserCooldown_;
    // A new lock needs the cooldown run out and no beam active. It takes the first enemy in
    // actors_ order that is 150-650 px ahead and within 220 px vertically.
    if (laserCooldown_ == 0 && laserLeft_ == 0)
        for (const Actor& a : actors_) {
            double dx = (a.X - kShipX) * nose_;
            if (a.Alive && a.Age > 10 && a.What != Foe::Crusher && dx > 150 && dx < 650 &&
                std::abs(a.Y - shipY_) < 220) {
                laserTarget_ = a.Id;
                laserLeft_ = 24;
                laserCooldown_ = 200;
                break;
            }
        }
}

// Applies each enemy's own motion, then adds Vx to X. Run applies the world's scroll afterwards,
// so toShip is measured before the scroll.
void Director::UpdateActors() {
    for (Actor& a : actors_) {
        if (!a.Alive) continue;
        ++a.Age;
        if (a.Hit > 0) --a.Hit;
        const double toShip = kShipX - a.X;
        // Accelerates toward the ship only while it is more than 120 px away horizontally; inside
        // that band the speed is kept. The speed is capped at ±top.
        auto chase = [&](double accel, double top) {
            a.Vx += toShip > 120 ? accel : toShip < -120 ? -accel : 0;
            a.Vx = std::clamp(a.Vx, -top, top);
        };
        switch (a.What) {
            case Foe::Saucer:
                chase(0.05, 2.5);
                a.Y = a.BaseY + 70 * std::sin(a.Age * 0.04);
                // Fires a photon every 110 updates (at Age 60, 170, 280 …), aimed at the ship at
                // 4.5 px per update. The distance is at least 1, so the division is never by zero.
                if (a.Age % 110 == 60) {
                    double dx = kShipX - a.X, dy = shipY_ - a.Y, d = std::max(1.0, std::hypot(dx, dy));
                    // The fields are Name, X, Y, Vx, Vy, Scale, Age, World. World is true so the
                    // shot moves with the scroll.
                    shots_.push_back({"pho", a.X, a.Y, dx / d * 4.5, dy / d * 4.5, 1.0f, 0, true});
                }
                break;
            case Foe::Sawcer:
                // Waits until Age 30, then dashes at 7 px per update toward the ship's side and
                // never turns. Meanwhile it eases 2% of the gap toward the ship's height each
                // update.
                if (a.Age == 30) a.Vx = toShip > 0 ? 7 : -7;
                a.Y += (shipY_ - a.Y) * 0.02;
                break;
            case Foe::PodSucker: {
                // Picks the nearest live pod that nobody is carrying. If there is none, it keeps
                // its current Vx this update.
                if (a.Pod < 0 || !pods_[std::size_t(a.Pod)].Alive) {
                    double best = 1e9;
                    for (std::size_t i = 0; i < pods_.size(); ++i)
                        if (pods_[i].Alive && !pods_[i].Carried && std::abs(pods_[i].X - a.X) < best)
                            best = std::abs(pods_[i].X - a.X), a.Pod = int(i);
                    if (a.Pod < 0) break;
                }
                Pod& p = pods_[std::size_t(a.Pod)];
                // Phase 0: line up above the pod (at most 3 px per update) at height 420, until
                // within 12 px. Phase 1: drop 3 px per update, moving with the pod, until it
                // reaches 580 and grabs the pod. Phase 2: climb 1.2 px per update with the pod
                // hanging 65 px below. Both are gone above -80.
                if (a.State == 0) {
                    a.Vx = std::clamp((p.X - a.X) * 0.03, -3.0, 3.0);
                    a.Y += (420 - a.Y) * 0.03;
                    if (std::abs(p.X - a.X) < 12) a.State = 1;
                } else if (a.State == 1) {
                    a.Vx = p.Vx;
                    a.Y += 3;
                    if (a.Y >= 580) a.Y = 580, a.State = 2, p.Carried = true;
                } else {
                    a.Vx = 0;
                    a.Y -= 1.2;
                    p.X = a.X - 2;
                    p.Y = a.Y + 65;
                    if (a.Y < -80) a.Alive = false, p.Alive = false;
                }
                break;
            }
            case Foe::Pyramid:
            case Foe::Robo:
                chase(0.03, 1.0);
                a.Y = a.BaseY + 30 * std::sin(a.Age * 0.03);
                break;
            case Foe::Spike:
                chase(0.05, 1.6);
                // Gravity is 0.4 per update, and it bounces at 649 with -9. That makes each hop
                // about 81/0.8 ≈ 100 px high.
                a.Vy += 0.4;
                a.Y += a.Vy;
                if (a.Y >= 649) a.Y = 649, a.Vy = -9;
                break;
            // Mines have no motion of their own; they only move with the scroll.
            case Foe::Mine: break;
            case Foe::Hoops:
                // The horizontal swing adds up to about 60 px (1.8/0.03). It runs in the same
                // phase as the 60 px vertical swing.
                a.Vx = 1.8 * std::cos(a.Age * 0.03);
                a.Y = a.BaseY + 60 * std::sin(a.Age * 0.03);
                break;
            case Foe::Cannon:
            case Foe::Tank: {
                if (a.What == Foe::Tank) chase(0.02, 0.8);
                const double gunY = a.What == Foe::Tank ? 613 : 611;
                // The angle from the gun to the ship is clamped to the upper half (0-180°) and
                // mapped onto gun frames 0-35. Example: the ship straight above gives 90°, and
                // lround(17.5) = 18.
                double angle = std::atan2(gunY - shipY_, kShipX - a.X) * 180 / 3.14159265;
                angle = std::clamp(angle, 0.0, 180.0);
                a.State = int(std::lround(angle / 180 * 35));
                // Fires every 90 updates (at Age 45, 135 …), only while the ship is above 584. The
                // shot starts 44 px out along the barrel and moves at 6 px per update.
                if (a.Age % 90 == 45 && shipY_ < 584) {
                    double r = angle * 3.14159265 / 180;
                    shots_.push_back({"las", a.X + 44 * std::cos(r), gunY - 44 * std::sin(r), 6 * std::cos(r),
                                      -6 * std::sin(r), 0.75f, 0, true});
                }
                break;
            }
            case Foe::Crusher: {
                const double h = Info("her").Height;
                const double top = 768 - h / 2;
                // Phase 0: rise 2 px per update until the centre is at 768 - h/2 (736 with the
                // fallback 64). Phase 1: hold while BaseY counts to 141. Phase 2: sink 2 px per
                // update until five heights below the screen, then die.
                if (a.State == 0) {
                    a.Y -= 2;
                    if (a.Y <= top) a.Y = top, a.State = 1;
                } else if (a.State == 1) {
                    if (++a.BaseY > 140) a.State = 2;
                } else {
                    a.Y += 2;
                    if (a.Y > 768 + 5 * h) a.Alive = false;
                }
                break;
            }
            case Foe::Mushroom:
                chase(0.03, 1.2);
                a.Y = a.BaseY + 40 * std::sin(a.Age * 0.03);
                break;
            case Foe::Pooper:
                // A steady 1.5 px per update to the left, bobbing ±20 around BaseY, which Run sets
                // to 200.
                a.Vx = -1.5;
                a.Y = a.BaseY + 20 * std::sin(a.Age * 0.05);
                break;
            // Cargo always drifts against the ship's nose at 2.5 px per update.
            case Foe::Cargo: a.Vx = -2.5 * nose_; break;
        }
        a.X += a.Vx;
    }
}

namespace {

// The pods a level starts with, as the game's level table gives them: SetupLevel hands the count
// to the pods' maker, as it does in the game.
int LevelPods(int level) {
    // Temporarily swaps the global LevelObjects for one whose Pods hook only records the count. It
    // then runs the level setup and restores the saved hooks. If setup never calls Pods, the count
    // is 0.
    int pods = 0;
    const TLevelObjects kept = std::exchange(LevelObjects, TLevelObjects{});
    LevelObjects.Pods = [&pods](int count) { pods = count; };
    SetupLevel(level);
    ResetLevelSpawns();
    LevelObjects = kept;
    return pods;
}

}  // namespace

// Runs 660 frames. Each frame does the ship, the scroll record and spawning, then emits every
// visible sprite in the recorder's order, then moves everything on by one update. StartX example:
// level 4 (4 % 3 = 1) starts at 2400, level 6 at 3150, and level 23 at 1650.
Recording Director::Run() {
    const std::vector<Foe> cast = Cast();
    weapon_ = level_ % 3;
    rec_.StartX = float(Wrap6000(3150.0 - 750.0 * (level_ % 3)));
    offset_ = rec_.StartX;
    // Levels outside the game's table are clamped into it before setup.
    const int pods = LevelPods(std::clamp(level_, kFirstLevel, kLastLevel));
    for (int k = 0; k < pods; ++k) {
        // Pods stand 750 world px apart from offset_. Each walks at 0.4 px per update in a random
        // direction. A random Age puts their walk cycles out of step.
        Pod p{Wrap6000(k * 750.0 + offset_), 645, rnd_.Chance(0.5) ? 0.4 : -0.4};
        p.Age = rnd_.Int(0, 40);
        pods_.push_back(p);
    }

    // Scrolling gets one value per frame plus the closing 0, which is 661 values.
    constexpr int kFrames = 660;
    for (frame_ = 0; frame_ < kFrames; ++frame_) {
        UpdateShip();
        // This is the speed that the end of this same frame subtracts from offset_ and every
        // object, so the recorded scroll matches the recorded sprites.
        rec_.Scrolling.push_back(float(speed_));
        // No spawns in the last 140 frames (from frame 520 on), so the gates can finish.
        if (frame_ == nextSpawn_ && frame_ < kFrames - 140) {
            Spawn(cast[castIndex_++ % cast.size()]);
            nextSpawn_ += rnd_.Int(35, 60);
        }
        if (frame_ == 250) {
            // Cargo appears directly, 760 px ahead of the nose, near the top, with 3 Hp.
            Actor cargo{Foe::Cargo, kShipX + 760 * nose_, 120};
            cargo.Hp = 3;
            Add(cargo);
        }

        // Draw this frame, in the recorder's order: gates (layer 9), then the actors, then effects.
        for (const Gate& g : gates_) {
            // The hole's glow ramps from 0 to 1 over Age 0-98, holds until 150, and fades back to
            // 0 at 248. Example: Age 49 gives 0.5.
            double glow = g.Age < 99 ? g.Age / 98.0 : g.Age < 150 ? 1.0 : std::max(0.0, (248 - g.Age) / 98.0);
            Emit("bh", g.X, g.Y, 0, 1, 3, 0, float(0.495 * g.Scale * glow), float(0.495 * g.Scale * glow));
            Emit("sta", g.X, g.Y, g.Age, 1, 4, 0, g.Scale, g.Scale);
        }
        for (const Pod& p : pods_) {
            if (!p.Alive) continue;
            // Nine walk frames, one step every 4 updates. They are played backwards while the pod
            // walks left.
            int walk = (p.Age / 4) % 9;
            Emit("pod", p.X, p.Y, p.Vx >= 0 ? walk : 8 - walk);
            Emit("pos", p.X, p.Y - 18, 0, 1, 4, float(p.Age * 12 % 360), 0.7f, 0.7f);
        }
        for (const Actor& a : actors_) {
            if (!a.Alive) continue;
            // Enemies from gates grow in over their first 20 updates (0.05 per update). Crushers
            // and cargo are drawn full size at once.
            const float grow =
                a.What == Foe::Crusher || a.What == Foe::Cargo ? 1.0f : float(std::min(1.0, a.Age * 0.05));
            const int ghost = a.Hit > 0 ? 1 : 0;
            const int f = a.Age;
            switch (a.What) {
                case Foe::Saucer: Emit("sau", a.X, a.Y, f, 1, 3, 0, grow, grow, 255, 255, 255, ghost); break;
                case Foe::Sawcer: Emit("saw", a.X, a.Y, f, 1, 3, 0, grow, grow, 255, 255, 255, ghost); break;
                case Foe::PodSucker: Emit("suc", a.X, a.Y, f / 2, 1, 3, 0, grow, grow, 255, 255, 255, ghost); break;
                case Foe::Pyramid:
                    Emit("pyr", a.X, a.Y, f / 3, 1, 3, float(f * 3 % 360), grow, grow, 255, 255, 255, ghost);
                    break;
                case Foe::Robo: Emit("rob", a.X, a.Y, f / 2, 1, 3, 0, grow, grow, 255, 255, 255, ghost); break;
                case Foe::Spike: Emit("spk", a.X, a.Y, f / 4, 1, 3, 0, grow, grow, 255, 255, 255, ghost); break;
                case Foe::Mine:
                    // Shows only frames 12 and 13, switching every 12 updates.
                    Emit("min", a.X, a.Y, 12 + f / 12 % 2, 1, 3, 0, grow, grow, 255, 255, 255, ghost);
                    break;
                case Foe::Hoops: Emit("hoo", a.X, a.Y, f / 2, 1, 3, 0, grow, grow, 255, 255, 255, ghost); break;
                case Foe::Cannon:
                    Emit("rls", a.X, 648, 0, 1, 3, 0, grow, grow);
                    Emit("top", a.X, 611, a.State, 1, 3, 0, grow, grow, 255, 255, 255, ghost);
                    break;
                case Foe::Tank:
                    // The wheels run through 24 frames, backwards while the tank moves left (23 -
                    // f % 24).
                    Emit("tnk", a.X, 613, a.Vx >= 0 ? f : 23 - f % 24, 1, 3, 0, grow, grow, 255, 255, 255, ghost);
                    Emit("top", a.X, 613, a.State, 1, 3, 0, grow, grow, 255, 255, 255, ghost);
                    break;
                case Foe::Crusher: {
                    const double h = Info("her").Height;
                    // Five segments are stacked one image height apart. Odd segments run their
                    // animation backwards (1000 - f/3); Emit's modulo keeps the frame in range.
                    for (int k = 0; k < 5; ++k) Emit("her", a.X, a.Y - k * h, k % 2 ? 1000 - f / 3 : f / 3);
                    break;
                }
                case Foe::Mushroom:
                    Emit("mus", a.X, a.Y, f / 2, 1, 3, float(5 * std::sin(f * 0.05)), grow, grow, 255, 255, 255, ghost);
                    for (int k = 0; k < 3; ++k) {
                        // Three engines sit 120° apart (2.0943951 rad) and circle 44 px out. Each
                        // is rotated 90° from its angle so it faces along its path.
                        double ang = f * 0.06 + k * 2.0943951;
                        Emit("mro", a.X + 44 * std::cos(ang) * grow, a.Y + 44 * std::sin(ang) * grow, f, 1, 3,
                             float(std::fmod(ang * 180 / 3.14159265 + 90, 360.0)), grow, grow);
                    }
                    break;
                case Foe::Pooper: Emit("prp", a.X, a.Y, f / 5, 1, 3, 0, grow, grow, 255, 255, 255, ghost); break;
                case Foe::Cargo:
                    Emit("crg", a.X, a.Y, f / 6, 1, 3, float(15 * std::sin(f * 0.05)), 1, 1, 255, 255, 255, ghost);
                    break;
            }
        }
        for (const Shot& s : shots_) {
            if (!s.Alive) continue;
            // Bullets are turned to their heading, while the photon strip animates every 3 updates
            // without turning. For "pb", the Y scale is 1.4/1.5 of the X scale, so at scale 1.5 it
            // is 1.4.
            float rot = float(std::atan2(s.Vy, s.Vx) * 180 / 3.14159265);
            if (s.Name == "pho")
                Emit("pho", s.X, s.Y, s.Age / 3, 1, 3);
            else
                Emit(s.Name, s.X, s.Y, 0, 1, 3, rot, s.Scale, s.Name == "pb" ? 1.4f * s.Scale / 1.5f : s.Scale);
        }
        // The flame's smoke right before the flame, one record per puff, as the recorder writes it.
        const double flameX = kShipX - (nose_ > 0 ? 38 : -37);
        for (const Puff& p : puffs_)
            Emit("lp", flameX - nose_ * p.X, shipY_ + p.Y, 0, p.Alpha, 4, 0, p.Scale, p.Scale, 180, 180, 255);
        // The flame's height flickers between 0.75 and 1. Its X scale is nose_, which mirrors it
        // when facing left.
        const float flicker = float(0.75 + 0.25 * std::abs(std::sin(frame_ * 1.7)));
        Emit("bo1", flameX, shipY_, 0, FlameAlpha(), 4, 0, float(nose_), flicker);
        Emit(nose_ > 0 ? "plr" : "pll", kShipX, shipY_, tilt_);
        for (const Effect& e : effects_) {
            if (!e.Alive) continue;
            // Example: a ring with Fade 1/50 reaches alpha 0 at Age 50, just as its Life runs out.
            float alpha = std::max(0.0f, e.Alpha - e.Fade * float(e.Age));
            // Two updates per frame, so Life = frames*2 plays each explosion frame exactly once.
            if (e.Name == "aex")
                Emit("aex", e.X, e.Y, e.Age / e.FrameDelay, 1, 4, e.Rotation, e.Scale, e.Scale);
            else if (e.Name == "ic") {
                // A red glow behind the pickup pulses between 0.2 and 0.8 alpha.
                Emit("cig", e.X, e.Y, 0, float(0.5 + 0.3 * std::sin(e.Age * 0.2)), 4, 0, 2, 2, 255, 80, 80);
                Emit("ic", e.X, e.Y, e.Age / 3);
            } else
                Emit(e.Name, e.X, e.Y, 0, alpha, 4, e.Rotation, e.Scale + e.Grow * float(e.Age),
                     e.Scale + e.Grow * float(e.Age), e.Red, e.Green, e.Blue);
        }
        // The beam (layer 12, recorded last), stretched to its target by the record's width.
        if (const Actor* t = laserLeft_ > 0 ? Find(laserTarget_) : nullptr) {
            const double mx = kShipX + 16 * nose_, my = shipY_ + 3;
            const double ty = t->What == Foe::Cannon ? 611 : t->Y;
            const double length = std::hypot(t->X - mx, ty - my);
            const std::size_t before = rec_.Sprites.size();
            Emit("gla", mx, my, 0, 1, 4, float(std::atan2(ty - my, t->X - mx) * 180 / 3.14159265), 1,
                 float(0.8 + 0.4 * std::abs(std::sin(frame_ * 0.9))));
            // Width is set only if Emit kept the record. Otherwise back() would be some other
            // sprite.
            if (rec_.Sprites.size() > before) rec_.Sprites.back().Width = int(length);
            Emit("spa", mx, my, 0, 1, 4, 0, 0.8f, 0.8f);
            Emit("spa", t->X, ty, 0, 1, 4, float(frame_ * 37 % 360), 1.3f, 1.3f);
        }

        // Move everything on to the next frame: own motion, then the world's scroll.
        offset_ -= speed_;
        for (Gate& g : gates_) {
            g.X -= speed_;
            // The enemy appears when the gate reaches Age 60. Saucers, sawcers and mines get 1 Hp
            // and tanks 3; the rest get 2. Tanks and spikes are moved to their ground heights, and
            // poopers bob around 200.
            if (++g.Age == 60) {
                Actor a{g.Brings, g.X, g.Y};
                a.BaseY = g.Y;
                a.Hp = g.Brings == Foe::Mine || g.Brings == Foe::Sawcer || g.Brings == Foe::Saucer ? 1 : 2;
                if (g.Brings == Foe::Cannon) a.Hp = 2;
                if (g.Brings == Foe::Tank) a.Y = 613, a.Hp = 3;
                if (g.Brings == Foe::Spike) a.Y = 600;
                if (g.Brings == Foe::Pooper) a.BaseY = 200;
                Add(a);
            }
            // The gate lives for one pass through the stargate's frames (249 with the fallback).
            if (g.Age >= Info("sta").Frames) g.Alive = false;
        }
        for (Pod& p : pods_) {
            if (!p.Alive) continue;
            ++p.Age;
            // A free pod above the ground (just dropped) falls 4 px per update. On the ground it
            // turns around every 230 updates. Carried pods skip this, because the sucker sets
            // their place in UpdateActors.
            if (!p.Carried) {
                if (p.Y < 645)
                    p.Y = std::min(645.0, p.Y + 4);
                else if (p.Age % 230 == 0)
                    p.Vx = -p.Vx;
                p.X += p.Vx;
            }
            p.X = Wrap6000(p.X - speed_);
        }
        // Each update the target flashes. On the 24th update it is killed whatever its Hp. If the
        // target is already gone, the beam simply ends.
        if (laserLeft_ > 0) {
            Actor* t = Find(laserTarget_);
            if (!t)
                laserLeft_ = 0;
            else if (--laserLeft_ == 0)
                Kill(*t);
            else
                t->Hit = 2;
        }
        UpdateActors();
        for (Actor& a : actors_) a.X = Wrap6000(a.X - speed_);
        // Enemy shots move with the scroll and end after 160 updates or below 661. The ship's
        // shots end once 760 px from the ship and hit the first eligible enemy within a square box
        // of 0.45 times its size. Example: a 56 px saucer gives ±25.2 px.
        for (Shot& s : shots_) {
            if (!s.Alive) continue;
            ++s.Age;
            s.X += s.Vx - (s.World ? speed_ : 0);
            s.Y += s.Vy;
            if (s.World ? s.Age > 160 || s.Y > 661 : std::abs(s.X - kShipX) > 760) s.Alive = false;
            if (s.World || !s.Alive) continue;
            for (Actor& a : actors_) {
                if (!a.Alive || a.Age < 10 || a.What == Foe::Crusher) continue;
                const std::string name = a.What == Foe::Tank ? "tnk" : NameOf(a.What);
                const double radius = Size(name) * 0.45;
                const double ay = a.What == Foe::Cannon ? 611 : a.Y;
                if (std::abs(s.X - a.X) > radius || std::abs(s.Y - ay) > radius) continue;
                s.Alive = false;
                a.Hit = 3;
                Effect spark{"spa", s.X, s.Y};
                spark.Life = 4;
                spark.Scale = 0.8f;
                spark.Fade = 0.25f;
                effects_.push_back(spark);
                if (--a.Hp <= 0) Kill(a);
                break;
            }
        }
        // A pickup is collected (removed) once within 40 px of the ship, and stops falling below
        // 600.
        for (Effect& e : effects_) {
            if (!e.Alive) continue;
            e.X += e.Vx - speed_;
            e.Y += e.Vy;
            if (e.Name == "ic" && std::abs(e.X - kShipX) < 40 && std::abs(e.Y - shipY_) < 40) e.Alive = false;
            if (e.Name == "ic" && e.Y > 600) e.Vy = 0;
            if (++e.Age >= e.Life) e.Alive = false;
        }
        // Dead objects are removed only here, after all updates, so the loops above never erase
        // from the vectors they are walking.
        std::erase_if(shots_, [](const Shot& s) { return !s.Alive; });
        std::erase_if(effects_, [](const Effect& e) { return !e.Alive; });
        std::erase_if(gates_, [](const Gate& g) { return !g.Alive; });
        std::erase_if(actors_, [](const Actor& a) { return !a.Alive; });
    }
    // The closing 0 after the last frame's scroll.
    rec_.Scrolling.push_back(0.0f);
    return rec_;
}

}  // namespace

// Replaces the cache. It must run before BuildRecording or GenerateRecordings for the recordings
// to use the manifest's counts and sizes.
void SetArtManifest(const std::vector<ManifestEntry>* art) { ArtInfos = BuildInfos(art); }

// Writes each record little-endian. The order is frame, name as a CR LF line, alpha, blend, blue,
// clip offset, green, frame pointer, ghost, red, rotation, the two scales, width, x and y.
// Colours, blend and ghost are cut to 8 bits and width to 16 bits. A record takes 43 bytes plus
// the name and its line end, so a "sau" record is 48 bytes.
std::vector<std::uint8_t> EncodeRecording(const std::vector<RecordedSprite>& records) {
    ByteBuilder b;
    for (const RecordedSprite& r : records) {
        b.I32(r.Frame);
        b.Line(r.Name);
        b.F32(r.Alpha);
        b.U8(std::uint8_t(r.Blend));
        b.U8(std::uint8_t(r.Blue));
        b.I32(r.ClipBottomOffset);
        b.U8(std::uint8_t(r.Green));
        b.I32(r.FramePointer);
        b.U8(std::uint8_t(r.Ghost));
        b.U8(std::uint8_t(r.Red));
        b.F32(r.Rotation);
        b.F32(r.ScaleX);
        b.F32(r.ScaleY);
        b.U16(std::uint16_t(r.Width));
        b.F32(r.X);
        b.F32(r.Y);
    }
    return b.Take();
}

// A fresh Director per call, so the same level always gives the same recording.
Recording BuildRecording(int level) { return Director(level).Run(); }

// Writes three files per attract level under video/N/: startx.dat (one float), scrolling.dat (one
// float per frame plus the closing 0) and sprites.dat.
void GenerateRecordings(Writer& out) {
    for (int level : kAttractLevels) {
        Recording rec = BuildRecording(level);
        const std::string dir = "video/" + std::to_string(level) + "/";
        ByteBuilder start;
        start.F32(rec.StartX);
        out.Bytes(dir + "startx.dat", start.Take(), Kind::Dat);
        ByteBuilder scrolling;
        for (float v : rec.Scrolling) scrolling.F32(v);
        out.Bytes(dir + "scrolling.dat", scrolling.Take(), Kind::Dat);
        out.Bytes(dir + "sprites.dat", EncodeRecording(rec.Sprites), Kind::Dat);
    }
}

}  // namespace assetgen
