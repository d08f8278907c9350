// The engine's collision passes and the collision operations of mTLayerSprite.
//
// Pass 1 writes every active candidate's image into its write layers (WriteMask), with the
// sprite as the id; pass 2 lets every candidate test (monitors read their CollideMask layers);
// pass 3 calls PostCollisions. Positions are layer coordinates, interpolated with the engine's
// Tween and truncated toward zero. The render state's rotation and scale, which the layers read,
// are put back after the passes.
#include "framework/scene/collisions.h"

#include "framework/media/spriteimage.h"
#include "framework/scene/engine.h"
#include "framework/scene/layersprite.h"
#include "framework/scene/playfield.h"
#include "platform/collision.h"
#include "platform/graphics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

const platform::ImagePtr& ImageOf(const mTLayerSprite& sprite) {
    static const platform::ImagePtr none;
    return sprite.SpriteImage ? sprite.SpriteImage->ImagePointer : none;
}

bool HasMask(const mTLayerSprite& sprite) { return sprite.SpriteImage && sprite.SpriteImage->MaskPointer; }

// Stamina and scores saturate instead of wrapping.
int Saturate(std::int64_t value) { return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

void Credit(mTLayerSprite& sprite, int points) {
    mTLayerSprite& board = sprite.ScoreCollector ? *sprite.ScoreCollector : sprite;
    board.ScoreBoard = Saturate(std::int64_t(board.ScoreBoard) + points);
}

// The stamina and points exchange between the monitor a and the sprite b it hit.
void Exchange(mTLayerSprite& a, mTLayerSprite& b) {
    const int staminaA = a.Stamina, staminaB = b.Stamina;
    if (b.Invincible) {
        b.OnCollision(&a);
        if (!a.Invincible) {
            Credit(b, a.Points);
            a.Stamina = 0;
        }
    } else if (staminaA >= 1) {
        if (HasMask(b)) b.Ghost = b.GhostFrames;
        b.Stamina = Saturate(std::int64_t(b.Stamina) - staminaA);
        b.OnCollision(&a);
        if (!a.Invincible) Credit(b, a.Points);
    }
    if (a.Invincible) {
        a.OnCollision(&b);
        if (!b.Invincible) {
            Credit(a, b.Points);
            b.Stamina = 0;
        }
    } else if (staminaB >= 1) {
        if (HasMask(a)) a.Ghost = a.GhostFrames;
        a.Stamina = Saturate(std::int64_t(a.Stamina) - staminaB);
        a.OnCollision(&b);
        if (!b.Invincible) Credit(a, b.Points);
    }
    if (a.Stamina < 1) {
        a.Outro();
        a.Remove();
    }
    if (b.Stamina < 1) {
        b.Outro();
        b.Remove();
    }
}

// The axis-aligned box around the sprite's image as placed: handle, scale and any rotation, with
// a pixel to spare for the truncated position of the pixel test.
struct Box {
    double Left, Top, Right, Bottom;
};

Box PlacedBox(mTLayerSprite& sprite, const platform::ImagePtr& image, double cx, double cy) {
    const double w = platform::ImageWidth(image), h = platform::ImageHeight(image);
    const double hx = platform::ImageHandleX(image), hy = platform::ImageHandleY(image);
    const double s = SinDeg(sprite.Rotation), c = CosDeg(sprite.Rotation);
    const double sx = sprite.ScaleX, sy = sprite.ScaleY;
    Box box{cx, cy, cx, cy};
    const double xs[2] = {-hx, w - hx}, ys[2] = {-hy, h - hy};
    for (double lx : xs)
        for (double ly : ys) {
            const double wx = cx + c * sx * lx - s * sy * ly, wy = cy + s * sx * lx + c * sy * ly;
            box.Left = std::min(box.Left, wx);
            box.Right = std::max(box.Right, wx);
            box.Top = std::min(box.Top, wy);
            box.Bottom = std::max(box.Bottom, wy);
        }
    box.Left -= 1;
    box.Top -= 1;
    box.Right += 1;
    box.Bottom += 1;
    return box;
}

}  // namespace

int RunCollisionPasses(mTEngine& engine) {
    if (engine.CollisionClearMask != -1) platform::ResetCollisions(engine.CollisionClearMask);

    if (FilteredCollisionsEnabled) {
        FilteredCollisionList.Clear();
        for (const auto& sprite : engine.Collisionlist) {
            if (!sprite) continue;
            if (sprite->FilteredCollisionlist) {
                FilteredCollisionList.AddLast(sprite);
                continue;
            }
            // Once for every playfield that shows it.
            for (const auto& playfield : engine.Playfieldlist)
                if (playfield && sprite->OnScreen(playfield.get())) FilteredCollisionList.AddLast(sprite);
        }
        CollisionCandidates = &FilteredCollisionList;
    } else {
        CollisionCandidates = &engine.Collisionlist;
    }
    mTList<mTLayerSprite>& candidates = *CollisionCandidates;

    const float rotation = platform::GetRotation();
    float scaleX = 1, scaleY = 1;
    platform::GetScale(scaleX, scaleY);

    for (const auto& sprite : candidates) {
        if (!sprite || sprite->Enabled != 1 || !sprite->CollisionEnabled || sprite->WriteMask == 0) continue;
        const auto& image = ImageOf(*sprite);
        if (!image) continue;
        platform::SetRotation(sprite->Rotation);
        platform::SetScale(sprite->ScaleX, sprite->ScaleY);
        platform::CollideImage(image, std::trunc(sprite->TweenX()), std::trunc(sprite->TweenY()), sprite->FramePointer,
                               0, sprite->WriteMask, platform::CollisionId(sprite->weak_from_this()));
    }
    for (const auto& entry : candidates)
        if (entry) {
            auto sprite = entry;  // the hook may drop every other reference
            sprite->Collisions();
        }
    for (const auto& entry : candidates)
        if (entry) {
            auto sprite = entry;
            sprite->PostCollisions();
        }

    platform::SetRotation(rotation);
    platform::SetScale(scaleX, scaleY);
    // The filtered list is rebuilt next step; it keeps no sprite alive in between.
    if (&candidates == &FilteredCollisionList) FilteredCollisionList.Clear();
    return 0;
}

int mTEngine::Collisions() { return RunCollisionPasses(*this); }

// ---- mTLayerSprite ------------------------------------------------------------------------------

int mTLayerSprite::SetCollisionName(const std::string& name) {
    if (CollisionName.empty() && CurrentEngine) {
        if (auto self = Self()) {
            CurrentEngine->Collisionlist.AddLast(self);
        }
    }
    CollisionName = name;
    return 0;
}

int mTLayerSprite::AddCollisionMonitor(const std::string& name) {
    CollisionMonitor = 1;
    if (std::find(CollisionNamelist.begin(), CollisionNamelist.end(), name) == CollisionNamelist.end())
        CollisionNamelist.push_back(name);
    if (CurrentEngine) {
        if (auto self = Self()) {
            if (!CurrentEngine->Collisionlist.Contains(self)) CurrentEngine->Collisionlist.AddLast(self);
        }
    }
    return 0;
}

int mTLayerSprite::SetScoreCollector(mTLayerSprite* collector) {
    ScoreCollector = collector ? collector->Self() : nullptr;
    return 0;
}

namespace {

// The sprites whose shapes in the read layers touch the sprite's image, leaving out those stored
// under `self` (the sprite's own shapes, which its test skips anyway).
std::vector<mTObjectPtr> Touched(mTLayerSprite& sprite, const platform::CollisionId& self) {
    std::vector<mTObjectPtr> result;
    const auto& image = ImageOf(sprite);
    if (!image) return result;
    platform::SetRotation(sprite.Rotation);
    platform::SetScale(sprite.ScaleX, sprite.ScaleY);
    auto hits = platform::CollideImage(image, std::trunc(sprite.TweenX()), std::trunc(sprite.TweenY()),
                                       sprite.FramePointer, sprite.CollideMask, 0, self);
    result.reserve(hits.size());
    for (auto& hit : hits) result.push_back(std::static_pointer_cast<mTObject>(std::move(hit)));
    return result;
}

}  // namespace

std::vector<mTObjectPtr> mTLayerSprite::Collides() { return Touched(*this, {}); }

int mTLayerSprite::Collisions() {
    if (!CollisionMonitor) return 0;
    auto self = Self();  // Remove may drop the last list reference
    const auto hits = Touched(*this, platform::CollisionId(weak_from_this()));
    for (const auto& hit : hits) {
        auto other = std::dynamic_pointer_cast<mTLayerSprite>(hit);
        if (!other || other.get() == this || other.get() == ScoreCollector.get()) continue;
        if (other->Enabled != 1 || !other->CollisionEnabled) continue;
        if (std::find(CollisionNamelist.begin(), CollisionNamelist.end(), other->CollisionName) ==
            CollisionNamelist.end())
            continue;
        if (Enabled == 1 && CollisionEnabled && ScoreSystemEnabled && other->ScoreSystemEnabled) {
            Exchange(*this, *other);
        } else {
            other->OnCollision(this);
            OnCollision(other.get());
        }
    }
    return 0;
}

int mTLayerSprite::FakeCollision(mTLayerSprite* other, int damage) {
    if (Enabled == 0) return 0;
    auto self = Self();
    if (Invincible) {
        OnCollision(this);
    } else {
        if (HasMask(*this)) Ghost = GhostFrames;
        Stamina = Saturate(std::int64_t(Stamina) - damage);
        OnCollision(this);
        if (other) other->ScoreBoard = Saturate(std::int64_t(other->ScoreBoard) + Points);
    }
    if (Stamina < 1) {
        Outro();
        Remove();
    }
    return 0;
}

int mTLayerSprite::CheckCollision(mTLayerSprite* other) {
    if (!other || other == this) return 0;
    if (Enabled != 1 || !CollisionEnabled || other->Enabled != 1 || !other->CollisionEnabled) return 0;
    const auto& imageA = ImageOf(*this);
    const auto& imageB = ImageOf(*other);
    if (!imageA || !imageB) return 0;
    const double ax = double(x) + CosDeg(Cosine) * CosineRadius, ay = double(y) + SinDeg(Sine) * SineRadius;
    const double bx = double(other->x) + CosDeg(other->Cosine) * other->CosineRadius;
    const double by = double(other->y) + SinDeg(other->Sine) * other->SineRadius;
    // Quick rejection by the boxes around both images as placed (turned at any angle); touching
    // boxes go on to the pixel test.
    const Box a = PlacedBox(*this, imageA, ax, ay), b = PlacedBox(*other, imageB, bx, by);
    if (a.Right < b.Left || a.Left > b.Right || a.Bottom < b.Top || a.Top > b.Bottom) return 0;
    const bool touch =
        platform::ImagesCollide2(imageA, std::trunc(float(ax)), std::trunc(float(ay)), FramePointer, Rotation, ScaleX,
                                 ScaleY, imageB, std::trunc(float(bx)), std::trunc(float(by)), other->FramePointer,
                                 other->Rotation, other->ScaleX, other->ScaleY);
    return touch ? 1 : 0;
}
