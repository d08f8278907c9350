// mTLayer, z sorting and scene clearing.
#include "framework/scene/layer.h"

#include "framework/gui/gui.h"
#include "framework/media/spriteimage.h"
#include "framework/numbers.h"
#include "framework/scene/engine.h"
#include "framework/scene/layersprite.h"
#include "framework/scene/playfield.h"
#include "framework/scene/render_state.h"
#include "platform/graphics.h"

namespace {

// A null playfield means the current engine's playfield; with no current engine the result is null
// and callers skip the playfield step.
mTPlayfield* OrCurrentPlayfield(mTPlayfield* playfield) {
    if (playfield) return playfield;
    return CurrentEngine ? CurrentEngine->PlayfieldPointer.get() : nullptr;
}

// Every playfield of the current engine, in list order.
template <class F>
void ForEachPlayfield(F&& f) {
    // The shared pointer is copied so the engine outlives the loop even if f makes another engine
    // current.
    auto engine = CurrentEngine;
    if (!engine) return;
    for (const auto& playfield : engine->Playfieldlist)
        if (playfield) f(*playfield);
}

}  // namespace

// Null when the layer is not owned by a shared pointer; every method below that needs it returns
// early then.
std::shared_ptr<mTLayer> mTLayer::Self() { return std::static_pointer_cast<mTLayer>(weak_from_this().lock()); }

void mTLayer::OnCreated() {
    mTObject::OnCreated();
    if (AutoSetEnabled) Set();
}

int mTLayer::Set() {
    if (CurrentEngine) CurrentEngine->LayerPointer = Self();
    return 0;
}

int mTLayer::AddFirst(mTPlayfield* playfield) {
    auto self = Self();
    if (!self) return 0;
    // The engine list gets the layer only once, but the playfield list has no such check, which is
    // why Remove takes out every copy.
    if (CurrentEngine && !CurrentEngine->Layerlist.Contains(self)) CurrentEngine->Layerlist.AddFirst(self);
    if (auto* target = OrCurrentPlayfield(playfield)) target->Layerlist.AddFirst(self);
    return 0;
}

int mTLayer::AddLast(mTPlayfield* playfield) {
    auto self = Self();
    if (!self) return 0;
    if (CurrentEngine && !CurrentEngine->Layerlist.Contains(self)) CurrentEngine->Layerlist.AddLast(self);
    if (auto* target = OrCurrentPlayfield(playfield)) target->Layerlist.AddLast(self);
    return 0;
}

int mTLayer::InsertAfter(mTLayer* other, mTPlayfield* playfield) {
    auto self = Self();
    if (!self) return 0;
    // In the engine list the layer is appended at the end; only the playfield list gets the
    // relative position.
    if (CurrentEngine && !CurrentEngine->Layerlist.Contains(self)) CurrentEngine->Layerlist.AddLast(self);
    if (auto* target = OrCurrentPlayfield(playfield))
        target->Layerlist.InsertAfter(self, other ? other->Self() : nullptr);
    return 0;
}

int mTLayer::InsertBefore(mTLayer* other, mTPlayfield* playfield) {
    auto self = Self();
    if (!self) return 0;
    if (CurrentEngine && !CurrentEngine->Layerlist.Contains(self)) CurrentEngine->Layerlist.AddLast(self);
    if (auto* target = OrCurrentPlayfield(playfield))
        target->Layerlist.InsertBefore(self, other ? other->Self() : nullptr);
    return 0;
}

// A tattooed layer is only disabled and stays in every list with its sprites.
int mTLayer::Remove(mTPlayfield* playfield) {
    Enabled = 0;
    if (Tattoo) return 0;
    // Taken before clearing, so the layer stays alive while the lists drop their references.
    auto self = Self();  // the lists may hold the last references
    // Force 1 clears each sprite's tattoo first, so every sprite of the layer is removed.
    ClearSprites(1, this, 1);
    if (!self) return 0;
    if (CurrentEngine) CurrentEngine->Layerlist.Remove(self);
    // The loop runs until no copy is left, since the playfield list may hold this layer more than
    // once.
    if (auto* target = OrCurrentPlayfield(playfield))
        while (target->Layerlist.Remove(self)) {
        }
    return 0;
}

int mTLayer::Render(mTPlayfield* playfield) {
    const bool clipping = CurrentEngine && CurrentEngine->SpriteClippingModeEnabled;
    for (const auto& entry : Spritelist) {
        // Sprites whose Enabled is still counting down (above 1) are not drawn.
        if (!entry || !entry->Visible || entry->Enabled != 1) continue;
        auto sprite = entry;  // a hook may drop the list's reference
        // With clipping on, a sprite in ClippingMode 1 is clipped only when a playfield is given,
        // and a sprite in any mode other than 0 or 1 is not drawn at all.
        if (!clipping || sprite->ClippingMode == 0 || (sprite->ClippingMode == 1 && !playfield)) {
            sprite->Render(playfield);
        } else if (sprite->ClippingMode == 1) {
            int vx, vy, vw, vh;
            platform::GetViewport(vx, vy, vw, vh);
            const mTPlayfield& p = *playfield;
            // The viewport is the playfield rectangle shrunk by the clip offsets and then scaled:
            // x = 10, left offset 5, ScaleX 2 gives left 30, and Width 100 with 5 and 5 off gives
            // 180.
            SetViewportClipped(
                TruncToInt((double(p.x) + sprite->ClipLeftOffset) * p.ScaleX),
                TruncToInt((double(p.y) + sprite->ClipTopOffset) * p.ScaleY),
                TruncToInt(double(p.Width - sprite->ClipLeftOffset - sprite->ClipRightOffset) * p.ScaleX),
                TruncToInt(double(p.Height - sprite->ClipTopOffset - sprite->ClipBottomOffset) * p.ScaleY));
            sprite->Render(playfield);
            // The caller's viewport is restored so later sprites are not clipped.
            platform::SetViewport(vx, vy, vw, vh);
        }
    }
    return 0;
}

// ---- Z sorting ---------------------------------------------------------------------------------

int CompareLayersZ(const std::shared_ptr<mTLayer>& a, const std::shared_ptr<mTLayer>& b) {
    // The z difference is truncated, so z values less than 1 apart compare equal (2.7 against 2.2
    // gives 0), and a null entry compares equal to anything.
    return (a && b) ? TruncToInt(double(a->z) - double(b->z)) : 0;
}

int ComparePlayfieldsZ(const std::shared_ptr<mTPlayfield>& a, const std::shared_ptr<mTPlayfield>& b) {
    return (a && b) ? TruncToInt(double(a->z) - double(b->z)) : 0;
}

int CompareSpritesZ(const std::shared_ptr<mTLayerSprite>& a, const std::shared_ptr<mTLayerSprite>& b) {
    return (a && b) ? TruncToInt(double(a->z) - double(b->z)) : 0;
}

int SortLayers(mTPlayfield* playfield, byte ascending) {
    if (auto* target = OrCurrentPlayfield(playfield)) target->Layerlist.Sort(CompareLayersZ, ascending != 0);
    return 0;
}

int SortPlayfields(mTEngine* engine, byte ascending) {
    if (!engine) engine = CurrentEngine.get();
    if (engine) engine->Playfieldlist.Sort(ComparePlayfieldsZ, ascending != 0);
    return 0;
}

int SortSprites(mTLayer* layer, byte ascending) {
    if (!layer && CurrentEngine) layer = CurrentEngine->LayerPointer.get();
    if (layer) layer->Spritelist.Sort(CompareSpritesZ, ascending != 0);
    return 0;
}

// ---- Scene clearing ----------------------------------------------------------------------------

namespace {

// The entry is copied so the sprite lives through its own Remove. Enabled is saved first and
// restored for any sprite still tattooed afterwards.
void ClearLayerSprites(mTLayer& layer, byte force, byte keepTattooedEnabled) {
    for (const auto& entry : layer.Spritelist) {
        if (!entry) continue;
        auto sprite = entry;
        if (force) sprite->Tattoo = 0;
        const int enabled = sprite->Enabled;
        sprite->Remove();
        if (keepTattooedEnabled && sprite->Tattoo) sprite->Enabled = enabled;
    }
}

void ClearPlayfieldLayers(mTPlayfield& playfield, byte force) {
    for (const auto& entry : playfield.Layerlist) {
        if (!entry) continue;
        auto layer = entry;
        // Force clears the tattoo, so every layer of the playfield is removed.
        if (force) layer->Tattoo = 0;
        // The layer leaves the playfield being cleared, whichever playfield is current.
        if (!layer->Tattoo) layer->Remove(&playfield);
    }
}

}  // namespace

int ClearSprites(byte force, mTLayer* layer, byte keepTattooedEnabled) {
    if (layer) {
        // Keeps the layer alive while its sprites are removed.
        auto hold = layer->Self();
        ClearLayerSprites(*layer, force, keepTattooedEnabled);
        return 0;
    }
    // With no layer, every layer of every playfield of the current engine is cleared, and a layer
    // shared by two playfields is cleared twice.
    ForEachPlayfield([&](mTPlayfield& playfield) {
        for (const auto& entry : playfield.Layerlist)
            if (entry) {
                auto each = entry;
                ClearLayerSprites(*each, force, keepTattooedEnabled);
            }
    });
    return 0;
}

int ClearLayers(byte force, mTPlayfield* playfield) {
    if (playfield) {
        ClearPlayfieldLayers(*playfield, force);
        return 0;
    }
    ForEachPlayfield([&](mTPlayfield& each) { ClearPlayfieldLayers(each, force); });
    return 0;
}

// A null engine means the current one. Force clears each playfield's tattoo before the removal
// test.
int ClearPlayfields(byte force, mTEngine* engine) {
    if (!engine) engine = CurrentEngine.get();
    if (!engine) return 0;
    for (const auto& entry : engine->Playfieldlist) {
        if (!entry) continue;
        auto playfield = entry;
        if (force) playfield->Tattoo = 0;
        // The playfield leaves the engine being cleared, whichever engine is current.
        if (!playfield->Tattoo) playfield->Remove(engine);
    }
    return 0;
}

int RemoveSpritesWithImage(mTLayer* layer, const mTSpriteImage* spriteImage) {
    if (!layer && CurrentEngine) layer = CurrentEngine->LayerPointer.get();
    if (!layer) return 0;
    for (const auto& entry : layer->Spritelist) {
        // Sprites are matched by image pointer, so a null image removes the sprites that have no
        // image.
        if (!entry || entry->SpriteImage.get() != spriteImage) continue;
        auto sprite = entry;
        sprite->Remove();
    }
    return 0;
}

int RenderGuiOrSprite(mTObject* object) {
    // GUI objects are tried first; an object that is neither a GUI object nor a sprite is ignored,
    // and a sprite is drawn on the current playfield.
    if (auto* gui = dynamic_cast<mTGui*>(object)) {
        gui->Render();
    } else if (auto* sprite = dynamic_cast<mTLayerSprite*>(object)) {
        sprite->Render(CurrentEngine ? CurrentEngine->PlayfieldPointer.get() : nullptr);
    }
    return 0;
}
