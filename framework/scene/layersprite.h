// mTLayerSprite: the base of every object that lives in a layer and is drawn on playfields
// (scenery, the ship, shots, enemies, particles). It carries a position interpolated between
// fixed steps, an image with a frame, colour, blend, rotation and scale, per-step velocity and
// circular motion, animation stepping, bit flags, timers, a start delay, a hit flash, clipping
// offsets, a looping sound, and the data of the collision and scoring system.
//
// The engine calls Previous, Always and Update every step; the layer calls Render; the collision
// passes call Collisions and PostCollisions (framework/scene/collisions.cpp holds those operations).
// Object parameters are plain pointers that may be null; a sprite that hands itself to a list
// must be held by a shared pointer (made with New<T>()).
//
// Remove takes a sprite out of its layer and the collision list at once; every walk of the
// framework tolerates that. It lowers the engine's SpriteCountdown once, however often it is
// called, until the sprite joins a layer again.
#pragma once
#include "framework/list.h"
#include "framework/numbers.h"
#include "framework/object.h"
#include "platform/image.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Channel;
class Sound;
class Stream;
}  // namespace platform

class mTEngine;
class mTLayer;
class mTPlayfield;
class mTSpriteImage;

// The values every new sprite copies.
struct mTSpriteDefaults {
    float Alpha = 1.0f;
    int Blend = 3;
    float Blue = 255.0f;
    int Enabled = 1;
    byte FilteredCollisionlist = 0;
    float Green = 255.0f;
    float Red = 255.0f;
    float Rotation = 0.0f;
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    byte ScoreSystemEnabled = 1;
    byte ScrollingEnabled = 1;
    int Stamina = 1;
    int Tattoo = 0;
};
inline const mTSpriteDefaults SpriteDefaults;
// The value a new sprite's GhostFrames takes (the game's start-up sets it).
inline byte DefaultGhostFrames = 1;

// Everything one draw of a sprite hands to the platform (see mTLayerSprite::DrawState).
struct mTSpriteDraw {
    bool Drawn = false;  // false: nothing is drawn (no image, frame out of range, zero scale)
    float X = 0, Y = 0;  // position relative to the layer's origin
    float Rotation = 0;
    float ScaleX = 1, ScaleY = 1;
    int Red = 255, Green = 255, Blue = 255;
    float Alpha = 1;
    int Blend = 3;
    int Frame = 0;
    platform::ImagePtr Image;  // the image, or its white flash copy while the sprite flashes
};

class mTLayerSprite : public mTObject {
public:
    mTLayerSprite();

    float Alpha = SpriteDefaults.Alpha;          // opacity 0-1
    int Blend = SpriteDefaults.Blend;            // 1 mask, 2 solid, 3 alpha, 4 light, 5 shade
    float Blue = SpriteDefaults.Blue;            // tint 0-255
    std::shared_ptr<platform::Channel> Channel;  // channel of the looping sound
    int ChannelLoopCounter = -1;                 // repeats left for SoundLoop; -1 endless
    int ClipBottomOffset = 0;                    // insets from the playfield's edges in clipping mode 1
    int ClipLeftOffset = 0;
    byte ClippingMode = 0;  // 0 none, 1 clip to the inset playfield, other: hidden
    int ClipRightOffset = 0;
    int ClipTopOffset = 0;
    int CollideMask = 1073741824;  // collision layers read (bit 30)
    byte CollisionEnabled = 1;
    byte CollisionMonitor = 0;                   // looks for hits itself in the collision pass
    std::string CollisionName;                   // the name others look for
    std::vector<std::string> CollisionNamelist;  // names this sprite reacts to
    float Cosine = 0;                            // angle of the horizontal circular offset
    float CosineRadius = 0;
    int Countdown = 0;                     // non-zero: counts toward the engine's SpriteCountdown
    byte Detail = 0;                       // detail level needed to load it from scene files
    int Enabled = SpriteDefaults.Enabled;  // 0 off, 1 active, n > 1 a start delay of n - 1 steps
    mTObjectPtr Extension;
    byte FilteredCollisionlist = SpriteDefaults.FilteredCollisionlist;  // a candidate even off screen
    int Flags = 0;
    int FrameOffset = 1;  // frame step of AnimationLoop/PingPong/Once
    int FramePointer = 0;
    int FrameSkip = 0;  // steps left before the next frame change
    byte Ghost = 0;     // hit flash: while > 0 the white mask is drawn
    byte GhostFrames = DefaultGhostFrames;
    float Green = SpriteDefaults.Green;
    byte Invincible = 0;
    std::weak_ptr<mTLayer> Layer;  // the layer holding the sprite (not kept alive by it)
    float MuluX = 1.0f;            // factor applied to OffsetX after every Move
    float MuluY = 1.0f;
    std::string Name;
    float OffsetAlpha = 0;
    float OffsetCosine = 0;
    float OffsetScaleX = 0;
    float OffsetScaley = 0;
    float OffsetSine = 0;
    float OffsetX = 0;  // velocity, pixels per step
    float OffsetY = 0;
    byte ParticleCount = 0;      // a particle counted by the engine
    byte PlayfieldRotation = 0;  // turns with the playfield's rotation
    int Points = 0;              // points the other side of a collision earns
    float PreviousX = 0;         // position at the start of the step
    float PreviousY = 0;
    float Red = SpriteDefaults.Red;
    float Rotation = SpriteDefaults.Rotation;
    float ScaleX = SpriteDefaults.ScaleX;
    float ScaleY = SpriteDefaults.ScaleY;
    int ScoreBoard = 0;                             // points collected
    std::shared_ptr<mTLayerSprite> ScoreCollector;  // collects this sprite's earnings instead
    byte ScoreSystemEnabled = SpriteDefaults.ScoreSystemEnabled;
    byte ScrollingEnabled = SpriteDefaults.ScrollingEnabled;
    float Sine = 0;  // angle of the vertical circular offset
    float SineRadius = 0;
    std::shared_ptr<mTSpriteImage> SpriteImage;
    int Stamina = SpriteDefaults.Stamina;  // hit points, and the damage dealt to the other side
    int Tattoo = SpriteDefaults.Tattoo;    // non-zero: Remove only disables the sprite
    int Timer = 0;
    byte UpdateEnabled = 1;
    byte Visible = 1;
    int WriteMask = 1073741824;  // collision layers written (bit 30)
    float x = 0;                 // position in layer coordinates (the image handle)
    float y = 0;
    float z = 0;  // sort key within a layer

    // Collisions (framework/scene/collisions.cpp).
    virtual int AddCollisionMonitor(const std::string& name);
    // Layer membership: leaves its old layer, then joins the given one (null: the current layer).
    virtual int AddFirst(mTLayer* layer = nullptr);
    virtual int AddLast(mTLayer* layer = nullptr);
    virtual int Always();  // hook: every step, even during the start delay
    virtual int Animation(int first, int last, int step, int skip);
    virtual int AnimationLoop(int skip);
    virtual int AnimationPingPong(int skip);
    virtual int AnimationOnce(int skip);               // removes the sprite when it steps past either end
    virtual int AutoConfig();                          // copies the image's default look (not its rotation)
    virtual int CheckCollision(mTLayerSprite* other);  // 1 on contact
    virtual std::vector<mTObjectPtr> Collides();       // the sprites touched in the read layers
    virtual int Collisions();
    virtual int FakeCollision(mTLayerSprite* other, int damage);
    virtual int FlagClear(byte bit);
    virtual int FlagCS(byte clearBit, byte setBit);
    virtual int FlagSet(byte bit);
    virtual byte FlagTest(byte bit);
    virtual int GetHeight();
    virtual int GetWidth();
    virtual int LastFrame();
    virtual int LoadEditorFormat(platform::Stream& stream);
    virtual int Move();
    virtual int OnCollision(mTLayerSprite* other);  // hook: every accepted hit
    virtual byte OnScreen(mTPlayfield* playfield);
    virtual int OnTimerFade();
    virtual int OnTimerOutro();
    virtual int OnTimerRemove();
    virtual int Outro();           // hook: the sprite's farewell
    virtual int PostCollisions();  // hook: after all collision tests of a step
    virtual int Previous();
    virtual float RealX();
    virtual float RealY();
    virtual int Render(mTPlayfield* playfield);
    virtual int Remove();
    virtual int SaveEditorFormat(platform::Stream& stream);
    virtual int SetCollisionName(const std::string& name);
    virtual int SetPosition(float x, float y, mTLayerSprite* relativeTo = nullptr);
    virtual int SetScoreCollector(mTLayerSprite* collector);
    virtual int SetX(float x);
    virtual int SetY(float y);
    virtual int SyncTween(mTLayerSprite* other);
    virtual int SoundLoop(const std::shared_ptr<platform::Sound>& sound, float rate, float pan, float depth,
                          float volume);
    virtual int TotalFrames();
    virtual float TweenX();
    virtual float TweenY();
    virtual int Update();  // hook: the per-step behaviour

    // What Render hands to the platform on that playfield (null: neutral factors).
    mTSpriteDraw DrawState(mTPlayfield* playfield) const;

    // The sprite as a shared pointer (null when it is not held by one).
    std::shared_ptr<mTLayerSprite> Self();

protected:
    // Draws the sprite; width > 0 stretches the frame to that many pixels.
    int RenderImage(mTPlayfield* playfield, float width);

private:
    friend class mTLayer;
    using Link = mTList<mTLayerSprite>::Link;
    std::weak_ptr<mTList<mTLayerSprite>::Node> layerLink_;  // the entry in its layer's Spritelist
    bool countedDown_ = false;                              // SpriteCountdown was lowered for this sprite
    void LeaveLayer();
    void JoinLayer(mTLayer* layer, bool first);
};
using mTLayerSpritePtr = std::shared_ptr<mTLayerSprite>;

// Degree-based trigonometry of the framework.
double SinDeg(double degrees);
double CosDeg(double degrees);
double ATan2Deg(double y, double x);
