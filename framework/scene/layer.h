// mTLayer: an ordered list of layer sprites with a parallax factor. Each layer is held twice:
// once in the engine's Layerlist, which drives updates (every layer is updated once per step),
// and once in the Layerlist of each playfield that shows it, which drives drawing (a layer may be
// drawn on several playfields, each with its own camera). Draw order is list order.
//
// Also here: the z sorting of layers, playfields and sprites (our own stable merge sort: the z
// comparators truncate differences to int and are not a strict ordering), and the clearing
// operations that empty a scene while sparing tattooed objects. Clearing acts on the engine,
// playfield or layer it is given; null means the current one.
#pragma once
#include "framework/list.h"
#include "framework/object.h"

#include <memory>
#include <string>

class mTEngine;
class mTLayerSprite;
class mTPlayfield;
class mTSpriteImage;

// The values every new layer copies.
struct mTLayerDefaults {
    byte Enabled = 1;
    byte Tattoo = 0;
};
inline const mTLayerDefaults LayerDefaults;

class mTLayer : public mTObject {
public:
    byte Detail = 0;                       // detail level the layer belongs to (scene loading)
    byte Enabled = LayerDefaults.Enabled;  // updated and drawn
    mTObjectPtr Extension;
    float Mulu = 1.0f;  // parallax: the camera moves the layer by Mulu times its movement
    std::string Name;
    mTList<mTLayerSprite> Spritelist;    // the sprites, in update and draw order
    byte Tattoo = LayerDefaults.Tattoo;  // Remove and clearing only disable the layer
    float z = 0;                         // sort key

    // Joins the current engine's Layerlist (front / back) unless already there, then the
    // playfield's Layerlist (null: the current playfield) without a test for presence.
    virtual int AddFirst(mTPlayfield* playfield = nullptr);
    virtual int AddLast(mTPlayfield* playfield = nullptr);
    // Joins the current engine's Layerlist at the back unless already there, then the playfield's
    // Layerlist right after / before other (appended when other is not there).
    virtual int InsertAfter(mTLayer* other, mTPlayfield* playfield = nullptr);
    virtual int InsertBefore(mTLayer* other, mTPlayfield* playfield = nullptr);
    // Tattooed: only disabled. Otherwise disabled, emptied of every sprite (tattooed ones too) and
    // taken out of the current engine's and the playfield's lists (null: the current playfield).
    virtual int Remove(mTPlayfield* playfield = nullptr);
    // Draws the visible, active sprites with the origin already set for this layer.
    virtual int Render(mTPlayfield* playfield);
    virtual int Set();  // makes this the current engine's LayerPointer

    void OnCreated() override;  // becomes the current layer while AutoSetEnabled

    std::shared_ptr<mTLayer> Self();
};
using mTLayerPtr = std::shared_ptr<mTLayer>;

// Z sorting; null = the current playfield, engine or layer. The comparators give
// Int(a.z - b.z), truncated toward zero.
int SortLayers(mTPlayfield* playfield, byte ascending);
int SortPlayfields(mTEngine* engine, byte ascending);
int SortSprites(mTLayer* layer, byte ascending);
int CompareLayersZ(const std::shared_ptr<mTLayer>& a, const std::shared_ptr<mTLayer>& b);
int ComparePlayfieldsZ(const std::shared_ptr<mTPlayfield>& a, const std::shared_ptr<mTPlayfield>& b);
int CompareSpritesZ(const std::shared_ptr<mTLayerSprite>& a, const std::shared_ptr<mTLayerSprite>& b);

// Scene clearing. force first clears each object's Tattoo.
int ClearPlayfields(byte force, mTEngine* engine);
int ClearLayers(byte force, mTPlayfield* playfield);
// A null layer means every layer of every playfield of the current engine. With
// keepTattooedEnabled, tattooed sprites keep the Enabled value they had.
int ClearSprites(byte force, mTLayer* layer, byte keepTattooedEnabled);
int RemoveSpritesWithImage(mTLayer* layer, const mTSpriteImage* spriteImage);
// Draws a sprite (on the current playfield); widgets draw through their own page walk.
int RenderGuiOrSprite(mTObject* object);
