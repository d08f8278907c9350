// The crusher: a column of blocks that rises, sinks and rises again elsewhere.
#include "game/enemies/crusher.h"

#include "framework/files/scenefiles.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "game/world/globals.h"
#include "game/world/leveltable.h"
#include "game/world/scrolling.h"
#include "game/world/stargates.h"
#include "game/world/views.h"
#include "platform/clock.h"

#include <algorithm>

namespace {

mTSpriteImagePtr CrusherBlockImage() { return GameSpriteImage("her"); }

// The values every block of a column shares.
void MakeBlock(TQuellarSprite& block, mTLayer* ground, float x, float y, const mTSpriteImagePtr& image) {
    block.AddFirst(ground);
    block.SetCollisionName("Attacker");  // also puts it into the collision list
    block.SetPosition(x, y);
    block.SpriteImage = image;
    block.VisibleOnRadar = 1;
    block.Invincible = 1;
    block.Trackable = 0;
}

float PlayfieldHeight() { return PlayfieldView ? float(PlayfieldView->Height) : 0.0f; }

}  // namespace

int TCrusher::Timing() {
    if (!LevelParameters) return 0;
    TLevelParameter& level = *LevelParameters;
    if (level.CrusherMax <= 0) return 0;
    if (level.CrusherDelayCounter != 0) {
        level.CrusherDelayCounter -= 1;
        return 0;
    }
    level.CrusherMax -= 1;
    // When the counter reaches 0, one crusher is spent even if Setup then builds nothing for lack
    // of ground points. The next delay is drawn between the level's minimum and maximum.
    level.CrusherDelayCounter = TruncToInt(platform::Rnd(level.CrusherMinimumDelay, level.CrusherMaximumDelay));
    Setup(level.Crusher_Stack);
    return 0;
}

std::shared_ptr<TCrusher> TCrusher::Setup(int stack) {
    const auto ground = SceneLayer(kGroundLayer);
    if (!ground || GroundStargateOrder.empty()) return nullptr;
    // A negative stack counts as 0, which gives a lone base block.
    const int n = std::max(stack, 0);
    const mTSpriteImagePtr image = CrusherBlockImage();
    const int h = image ? image->GetHeight() : 0;
    float ox = 0, oy = 0;
    if (TQuellarLayerExtension* scroll = LayerScroll(ground.get())) {
        ox = scroll->SpriteRealOffsetX;
        oy = scroll->SpriteRealOffsetY;
    }
    const int gate = NextGroundStargate();
    const int x = TruncToInt(double(GroundStargateX[std::size_t(gate)]) + ox + platform::Rnd(-75, 75));
    // The base goes n blocks below the bottom edge, so the top block starts right at it. Example:
    // a view 768 high, no scroll offset, h 64 and n 2 put the base at 896 and the blocks at 832
    // and 768.
    int y = TruncToInt(double(PlayfieldHeight()) + oy) + h * n;

    auto crusher = New<TCrusher>();
    MakeBlock(*crusher, ground.get(), float(x), float(y), image);
    crusher->FrameOffset = 1;
    crusher->OffsetY = -kRiseSpeed;
    crusher->SetPartner(n);
    for (int i = 0; i < n; ++i) {
        y -= h;
        auto block = New<TQuellarSprite>();
        MakeBlock(*block, ground.get(), float(x), float(y), image);
        // The base has FrameOffset 1 and the blocks -1, 1, -1 going upward, so each pair of
        // neighbours animates in opposite directions.
        block->FrameOffset = i % 2 == 0 ? -1 : 1;
        crusher->Partner[std::size_t(i)] = block;
    }
    return crusher;
}

int TCrusher::Update() {
    const int h = GetHeight();
    AnimationLoop(1);
    y += OffsetY;
    Trackable = y < kTrackableAbove ? 1 : 0;
    for (std::size_t i = 0; i < Partner.size(); ++i) {
        auto block = PartnerAt(i);
        if (!block) continue;
        block->AnimationLoop(1);
        // Blocks copy the base's x, so a respawn's jump to a new gate carries the whole column
        // with it.
        block->x = x;
        block->y += OffsetY;
        block->Trackable = block->y < kTrackableAbove ? 1 : 0;
    }

    // Sunk below the bottom edge: up again at the next ground point while the level is played.
    const float height = PlayfieldHeight();
    // top is the top block's position after the next step. Example: a base at 1000 sinking by 5,
    // with h 64 and two blocks above, gives 877. The column counts as gone once this is half a
    // block below the bottom edge.
    const float top = y + OffsetY - float(h) * float(Partner.size());
    if (top >= height + float(h / 2)) {
        if (PlayfieldView && PlayfieldView->Mode == TDirectorMode::kPlay && !GroundStargateOrder.empty()) {
            float ox = 0;
            if (CurrentEngine)
                if (TQuellarLayerExtension* scroll = LayerScroll(CurrentEngine->LayerPointer.get()))
                    ox = scroll->SpriteRealOffsetX;
            const int gate = NextGroundStargate();
            x = float(double(GroundStargateX[std::size_t(gate)]) + ox + platform::Rnd(-75, 75));
            OffsetY = -kRiseSpeed;
        } else {
            // Outside play mode, or with no ground points, the column stops updating where it
            // lies.
            UpdateEnabled = 0;
        }
    }
    // The base block half out of the ground: back down.
    if (y + OffsetY <= height - float(h / 2)) OffsetY = kRiseSpeed;
    return 0;
}

void RegisterCrusher() {
    SpawnTimings.Crusher = [] { return TCrusher::Timing(); };
}
