// World scrolling: moving every scene layer and its scenery, wrapping around the world.
#include "game/world/scrolling.h"

#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"

#include <algorithm>
#include <cmath>

TQuellarLayerExtension* LayerScroll(const mTLayer* layer) {
    return layer ? dynamic_cast<TQuellarLayerExtension*>(layer->Extension.get()) : nullptr;
}

namespace {

// The wrap in double, so that even a step near the float range wraps exactly.
double Wrap(double v, double lowAtOne, double mulu) {
    const double m = std::fabs(mulu);
    if (!std::isfinite(m) || m == 0) return v;
    const double turn = LayerTurn(m);
    const double lo = lowAtOne * m;
    const double hi = lo + 5999.0 * m;
    if (!std::isfinite(v)) return lo;
    // One wrap each way, as a scroll step of less than a turn needs ...
    if (v < lo) v += turn;
    if (v > hi) v -= turn;
    // ... and for a larger one, the remainder of the whole turns.
    if (v <= lo - m || v > hi) {
        v = lo + std::fmod(v - lo, turn);
        if (v < lo) v += turn;
        if (v > hi) v -= turn;
    }
    return v;
}

// Moves one value by the step and wraps it; true when it wrapped.
bool ScrollValue(float& value, double step, double lowAtOne, double mulu) {
    const double moved = double(value) - step;
    const double wrapped = Wrap(moved, lowAtOne, mulu);
    value = float(wrapped);
    return wrapped != moved;
}

}  // namespace

float WrapWorld(float value, float lowAtOne, float mulu) { return float(Wrap(value, lowAtOne, mulu)); }

double LayerTurn(double mulu) { return 6000.0 * std::fabs(mulu); }

std::vector<int> TurnsBeside(float mulu, double left, double right) {
    std::vector<int> turns;
    const double turn = LayerTurn(mulu);
    if (!std::isfinite(turn) || turn <= 0 || !std::isfinite(left) || !std::isfinite(right) || right <= left)
        return turns;
    // Turn k spans [k x turn, (k + 1) x turn).
    const double first = std::max(std::floor(left / turn), double(-kMostTurnsBeside));
    const double last = std::min(std::ceil(right / turn) - 1, double(kMostTurnsBeside));
    for (double k = first; k <= last; ++k)
        if (k != 0) turns.push_back(int(k));
    return turns;
}

int ScrollWorld(float dx, float dy) {
    if (!CurrentEngine || !std::isfinite(dx) || !std::isfinite(dy)) return 0;
    for (const auto& layer : CurrentEngine->Layerlist) {
        TQuellarLayerExtension* scroll = LayerScroll(layer.get());
        if (!scroll) continue;
        const float mulu = layer->Mulu;
        if (!std::isfinite(mulu) || mulu == 0) continue;
        const double sx = double(dx) * mulu, sy = double(dy) * mulu;
        ScrollValue(scroll->SpriteRealOffsetX, sx, 0, mulu);
        ScrollValue(scroll->SpriteRealOffsetY, sy, -3000, mulu);
        for (const auto& sprite : layer->Spritelist) {
            if (!sprite || sprite->ScrollingEnabled == 0) continue;
            // A wrapped sprite starts its tween where it now is, not across the world.
            if (ScrollValue(sprite->x, sx, 0, mulu)) sprite->PreviousX = sprite->x;
            if (ScrollValue(sprite->y, sy, -3000, mulu)) sprite->PreviousY = sprite->y;
        }
    }
    return 0;
}

int ResetWorldScroll() {
    if (!CurrentEngine) return 0;
    for (const auto& layer : CurrentEngine->Layerlist) {
        if (!layer) continue;
        for (const auto& sprite : layer->Spritelist) {
            if (!sprite || sprite->ScrollingEnabled == 0) continue;
            if (auto* origin = dynamic_cast<TQuellarSpriteExtension*>(sprite->Extension.get())) {
                sprite->x = origin->OriginX;
                sprite->y = origin->OriginY;
            }
        }
        if (TQuellarLayerExtension* scroll = LayerScroll(layer.get()))
            scroll->SpriteRealOffsetX = scroll->SpriteRealOffsetY = 0;
    }
    return 0;
}

int OffsetLayerSprites(mTLayer* layer) {
    TQuellarLayerExtension* scroll = LayerScroll(layer);
    if (!scroll) return 0;
    for (const auto& sprite : layer->Spritelist) {
        if (!sprite || sprite->Extension) continue;
        auto origin = std::make_shared<TQuellarSpriteExtension>();
        origin->OriginX = sprite->x;
        origin->OriginY = sprite->y;
        sprite->Extension = origin;
        sprite->x += scroll->SpriteRealOffsetX;
        sprite->y += scroll->SpriteRealOffsetY;
    }
    return 0;
}
