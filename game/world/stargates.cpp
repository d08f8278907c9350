// Gate grids, their shuffle, the gate sprite and the spawners.
#include "game/world/stargates.h"

#include "framework/files/scenefiles.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "game/world/globals.h"
#include "game/world/scrolling.h"
#include "game/world/views.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>

// ---- Grids and their order -----------------------------------------------------------------------

int BuildStargateGrid(int x0, int y0, int columns, int rows, int spacing, int skipColumn) {
    // Rows outer, columns inner, and appended without clearing. For example, 3 columns, 2 rows,
    // skipColumn 1 give four gates: columns 0 and 2 of row 0, then of row 1. A skipColumn outside
    // 0 .. columns - 1 skips nothing.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            if (column == skipColumn) continue;
            StargateX.push_back(x0 + column * spacing);
            StargateY.push_back(y0 + row * spacing);
        }
    return 0;
}

// The ground grid is a single row, so only x is kept; its y comes from each kind's GroundHeight.
int BuildGroundStargates(int x0, int columns, int spacing, int skipColumn) {
    for (int column = 0; column < columns; ++column)
        if (column != skipColumn) GroundStargateX.push_back(x0 + column * spacing);
    return 0;
}

namespace {

// Draws until an index not yet taken comes up: every index once, in the generator's order.
void Shuffle(std::vector<int>& order, std::size_t gates) {
    // The order is rebuilt from scratch at the size of the gate list. Zero gates leave it empty,
    // so Next returns -1.
    order.assign(gates, 0);
    std::vector<bool> taken(gates, false);
    for (std::size_t slot = 0; slot < gates; ++slot) {
        int i;
        do {
            // Rejection drawing: as indices fill up, each slot needs more draws. The last slot
            // waits for the one free index out of all gates.
            i = TruncToInt(platform::Rnd(0, double(gates)));
        } while (taken[std::size_t(i)]);
        taken[std::size_t(i)] = true;
        order[slot] = i;
    }
}

int Next(const std::vector<int>& order, int& cursor) {
    // A cursor left out of range (for example, after a reshuffle into a shorter order) starts
    // again at slot 0. After the last slot it wraps to 0. With 3 slots and cursor 2, order[2] is
    // returned and the cursor becomes 0.
    if (order.empty()) return -1;
    if (cursor < 0 || cursor >= int(order.size())) cursor = 0;
    const int gate = order[std::size_t(cursor)];
    cursor = cursor + 1 >= int(order.size()) ? 0 : cursor + 1;
    return gate;
}

}  // namespace

int ShuffleStargates() {
    Shuffle(StargateOrder, StargateX.size());
    return 0;
}

int ShuffleGroundStargates() {
    Shuffle(GroundStargateOrder, GroundStargateX.size());
    return 0;
}

byte StargateOrderContains(int index) {
    return std::find(StargateOrder.begin(), StargateOrder.end(), index) != StargateOrder.end() ? 1 : 0;
}

byte GroundStargateOrderContains(int index) {
    return std::find(GroundStargateOrder.begin(), GroundStargateOrder.end(), index) != GroundStargateOrder.end() ? 1
                                                                                                                 : 0;
}

int NextStargate() { return Next(StargateOrder, StargateCursor); }
int NextGroundStargate() { return Next(GroundStargateOrder, GroundStargateCursor); }

// Successive calls give 1, -1, 1, … starting from the stored sign.
int TakeSpawnDirectionSign() {
    const int sign = SpawnDirectionSign;
    SpawnDirectionSign = -SpawnDirectionSign;
    return sign;
}

// ---- The gate ------------------------------------------------------------------------------------

std::shared_ptr<mTStargate> mTStargate::Setup(int x, int y, mTLayer* layer) {
    // The glow starts at scale 0 and is swelled by the gate's Update through Partner[0].
    auto glow = New<TQuellarSprite>();
    glow->AddLast(layer);
    glow->SpriteImage = GameSpriteImage("bh");
    glow->Blend = platform::AlphaBlend;
    glow->SetPosition(float(x), float(y));
    glow->ScaleX = glow->ScaleY = 0;
    ClipOffDashboard(*glow);
    glow->AllowDestructionByPartners = 1;

    auto gate = New<mTStargate>();
    gate->AddLast(layer);
    gate->SpriteImage = GameSpriteImage("sta");
    gate->Blend = platform::LightBlend;
    gate->SetPosition(float(x), float(y));
    ClipOffDashboard(*gate);
    gate->SetPartner(1);
    gate->Partner[0] = glow;
    return gate;
}

int mTStargate::Update() {
    if (auto glow = PartnerAt(0)) {
        // The glow grows by 0.005 times the gate's scale during frames 0 to 98. With gate scale 1,
        // it reaches about 0.495 by frame 99. From frame 150 it shrinks at the same rate while it
        // is still above 0.
        if (FramePointer < 99) {
            glow->ScaleX += 0.005f * ScaleX;
            glow->ScaleY += 0.005f * ScaleY;
        }
        if (FramePointer > 149 && glow->ScaleX > 0) {
            glow->ScaleX -= 0.005f * ScaleX;
            glow->ScaleY -= 0.005f * ScaleY;
        }
    }
    FramePointer += 1;
    // The gate removes itself after its last frame; this code does not remove the glow.
    if (FramePointer > LastFrame()) Remove();
    return 0;
}

// A part grows in through the same Arrive as the enemy body it belongs to.
int TStargatePart::Update() { return Arrive(); }

// ---- The spawners --------------------------------------------------------------------------------

TSpawnPlace SpawnPlace(int kind) {
    switch (kind) {
        case kDeathStar:
        case kMiniBoss1:
        case kMiniBoss2: return TSpawnPlace::kAirFixedY;
        case kBigSaucer: return TSpawnPlace::kAirY350;
        case kPooper: return TSpawnPlace::kAirJitteredAbove;
        case kPodSucker: return TSpawnPlace::kAirRaised;
        case kTank:
        case kCannon:
        case kRocketLauncher: return TSpawnPlace::kGround;
        default: return TSpawnPlace::kAirJittered;
    }
}

TGateSize GateSize(int kind) {
    switch (kind) {
        case kMine: return TGateSize::kTwiceImage;
        case kRocketContainer: return TGateSize::kCarrierImage;
        case kCannon:
        case kRocketLauncher: return TGateSize::kUnit;
        default: return TGateSize::kFromImage;
    }
}

// 0 for non-ground kinds; SpawnEnemy reads it only on the ground path.
int GroundHeight(int kind) {
    switch (kind) {
        case kTank: return 613;
        case kCannon:
        case kRocketLauncher: return 632;
        default: return 0;
    }
}

namespace {

// The enemies each kind has spawned, for counting those still in the game.
std::array<std::vector<TActorLink>, kEnemyKindCount> Spawned;

// The two mini bosses wait until every other counted enemy is down and nothing else is pending.
// They wait on the bosses still to come plus those alive, so a boss killed before the next one
// warps in cannot leave the level waiting for a count it will never reach again.
bool BossMayCome(int kind, TLevelParameter& level) {
    // A boss with no Last flag does not wait. One that passes has its delay zeroed, so the same
    // SpawnEnemy call can bring it in at once.
    byte last = 0;
    if (kind == kMiniBoss1) last = level.MiniBoss1Last;
    if (kind == kMiniBoss2) last = level.MiniBoss2Last;
    if (last == 0) return true;
    TLevelParameter::Counters counters = level.Kind(kind);
    if (!ReadyForNextPhase(*counters.Max + EnemiesAlive(kind))) return false;
    *counters.DelayCounter = 0;
    return true;
}

}  // namespace

int EnemiesAlive(int kind) {
    // A kind out of range counts 0. Dead links are dropped before counting.
    if (kind < 0 || kind >= kEnemyKindCount) return 0;
    auto& links = Spawned[std::size_t(kind)];
    std::erase_if(links, [](const TActorLink& link) { return !link; });
    return int(links.size());
}

void PlaceSpawnedEnemy(const TEnemySpawner& spawner, const TQuellarSpritePtr& enemy, double x, double y) {
    if (!enemy) return;
    enemy->AddLast();
    // The collision name is what puts an actor into the engine's collision list.
    if (CurrentEngine && !CurrentEngine->Collisionlist.Contains(enemy)) enemy->CollisionName.clear();
    enemy->SetCollisionName("Attacker");
    // Sway offset taken off, so the sway puts the enemy at (x, y). For example, x 500, Cosine 0,
    // CosineRadius 20 gives 480, and the sway adds 20 back.
    enemy->SetPosition(float(x - CosDeg(enemy->Cosine) * enemy->CosineRadius),
                       float(y - SinDeg(enemy->Sine) * enemy->SineRadius));
    enemy->VisibleOnRadar = 1;
    enemy->Points = 1;
    enemy->ArrivalSize = 1.0f;
    enemy->ScaleX = enemy->ScaleY = 0;
    enemy->Enabled = 125;
    enemy->Countdown = 1;
    // Arrived gets the truncated place, not the sway-corrected one.
    if (spawner.Arrived) spawner.Arrived(*enemy, TruncToInt(x), TruncToInt(y));
}

TQuellarSpritePtr SpawnEnemy(int kind) {
    if (kind < 0 || kind >= kEnemyKindCount || !LevelParameters || !CurrentEngine) return nullptr;
    const TEnemySpawner& spawner = EnemySpawners[std::size_t(kind)];
    if (!spawner.Create) return nullptr;
    TLevelParameter& level = *LevelParameters;
    // A waiting boss returns before its delay counter is touched.
    if ((kind == kMiniBoss1 || kind == kMiniBoss2) && !BossMayCome(kind, level)) return nullptr;
    TLevelParameter::Counters counters = level.Kind(kind);
    // Max at 0 or below means this kind has nothing left to send in the level.
    if (*counters.Max <= 0) return nullptr;
    // One step per call. A DelayCounter of 3 makes three calls return null and the fourth spawn.
    if (*counters.DelayCounter != 0) {
        *counters.DelayCounter -= 1;
        return nullptr;
    }
    const TSpawnPlace place = SpawnPlace(kind);
    const bool ground = place == TSpawnPlace::kGround;
    // With no gates of the needed kind, nothing is spent: Max and the delay stay as they are.
    if ((ground ? GroundStargateOrder : StargateOrder).empty()) return nullptr;

    *counters.Max -= 1;
    float ox = 0, oy = 0;
    // Gate positions are world positions at zero scroll. The current layer's offsets move them to
    // where that part of the world now is.
    if (TQuellarLayerExtension* scroll = LayerScroll(CurrentEngine->LayerPointer.get())) {
        ox = scroll->SpriteRealOffsetX;
        oy = scroll->SpriteRealOffsetY;
    }
    int x, y;
    if (ground) {
        const int gate = NextGroundStargate();
        x = TruncToInt(double(GroundStargateX[std::size_t(gate)]) + ox + platform::Rnd(-75, 75));
        y = TruncToInt(double(GroundHeight(kind)) + oy);
    } else {
        const int gate = NextStargate();
        x = TruncToInt(double(StargateX[std::size_t(gate)]) + ox + platform::Rnd(-75, 75));
        const double gy = StargateY[std::size_t(gate)];
        // kAirY350 ignores both the gate's y and the scroll offset: y is always 350.
        if (place == TSpawnPlace::kAirJittered)
            y = TruncToInt(gy + oy + platform::Rnd(-75, 75));
        else if (place == TSpawnPlace::kAirJitteredAbove)
            y = TruncToInt(gy + oy + platform::Rnd(-75, 0));
        else if (place == TSpawnPlace::kAirRaised)
            y = TruncToInt(gy + oy - platform::Rnd(0, 75));
        else if (place == TSpawnPlace::kAirFixedY)
            y = TruncToInt(gy + oy);
        else
            y = 350;
    }

    auto gate = mTStargate::Setup(x, y, SceneLayer(kGatesLayer).get());
    TQuellarSpritePtr enemy = spawner.Create();
    if (enemy) {
        PlaceSpawnedEnemy(spawner, enemy, x, y);
        // A link to a gone enemy still holds the memory it was made in (one block with its count):
        // drop those before adding, so the list stays as long as the enemies alive.
        auto& spawned = Spawned[std::size_t(kind)];
        std::erase_if(spawned, [](const TActorLink& link) { return !link; });
        spawned.push_back(enemy);
    }
    *counters.DelayCounter = TruncToInt(platform::Rnd(*counters.MinimumDelay, *counters.MaximumDelay));
    const TGateSize size = GateSize(kind);
    if (gate && enemy && size != TGateSize::kUnit) {
        // For an enemy 56 by 84, scale is 84 / 112 = 0.75. A mine of that size gets 1.5, and a
        // rocket container gets 1.2.
        float scale = float(std::max(enemy->GetWidth(), enemy->GetHeight())) / 112.0f;
        if (size == TGateSize::kTwiceImage) scale *= 2;
        if (size == TGateSize::kCarrierImage) scale *= 1.6f;
        gate->ScaleX = gate->ScaleY = scale;
    }
    return enemy;
}

int SpawnTick() {
    // Fixed order each tick. The two mini bosses come last, after every table kind has had its
    // chance in the same update.
    static constexpr TEnemyKind kOrder[] = {
        kCube,   kPooper,         kDeathStar, kRocketContainer, kSaucer,  kSawcer,    kRobo, kPodSucker,
        kTank,   kFlyingMushroom, kMine,      kHoops,           kPyramid, kBigSaucer, kBall, kSpike,
        kCannon, kRocketLauncher, kMiniBoss1, kMiniBoss2};
    // The self-timed makers run around the table kinds: the crusher and the cargo ship before
    // them, the big bosses after.
    if (SpawnTimings.Crusher) SpawnTimings.Crusher();
    if (SpawnTimings.CargoShip) SpawnTimings.CargoShip();
    for (TEnemyKind kind : kOrder) SpawnEnemy(kind);
    if (SpawnTimings.BigBoss1) SpawnTimings.BigBoss1();
    if (SpawnTimings.EndBoss) SpawnTimings.EndBoss();
    return 0;
}
