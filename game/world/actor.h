// TQuellarSprite: the base of every actor of the game (enemies, bosses and their parts, pods, the
// ship, shots, pick-ups, warp gates). On top of the framework's layer sprite it adds the warp-in
// growth (Arrive), aimed fire (Photon, with the shot in game/world/photon.cpp), links to partners
// and a master, and a Remove that keeps the level-clear count right. Also here: the explosion
// animation TExplosion and the clipped particle wrappers.
//
// Links between actors are TActorLink handles: they never keep an actor alive and read as empty
// once the actor is removed, so nothing ever acts on an actor that has left the game.
// Depends on: framework layer sprites, particles and sounds; game/world/globals.h.
#pragma once
#include "framework/list.h"
#include "framework/scene/layersprite.h"

#include <memory>
#include <vector>

class mTLayer;
class TQuellarSprite;

// A link to another actor. It reads as empty when the actor is gone: released, or removed from
// the game (a tattooed actor is only disabled by Remove and stays reachable).
template <class T>
class TLink {
public:
    TLink() = default;
    TLink(const std::shared_ptr<T>& target) : target_(target) {}  // NOLINT: links are set like pointers

    // The actor, or null when the link is empty or the actor is gone.
    std::shared_ptr<T> Get() const;
    // The actor even when removed (null only when released): for undoing links to it.
    std::shared_ptr<T> Raw() const { return target_.lock(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { target_.reset(); }
    bool Is(const T* actor) const { return actor && target_.lock().get() == actor; }

private:
    std::weak_ptr<T> target_;
};
using TActorLink = TLink<TQuellarSprite>;

class TQuellarSprite : public mTLayerSprite {
public:
    byte AllowDestructionByPartners = 0;  // removed with a sprite whose Partnerlist holds it
    byte AllowOutroByPartners = 0;        // and runs its Outro first
    float ArrivalSize = 1.0f;             // target scale of the warp-in growth; 0 once reached
    int FireDelay = 0;                    // updates until the next aimed shot
    TActorLink Master;                    // holds up the master's Invincible count
    std::vector<TActorLink> Partner;      // partner slots (may be empty)
    mTList<TQuellarSprite> Partnerlist;   // go down with this sprite
    float RadarSize = 0.1f;
    byte Trackable = 1;  // may be targeted by the ship's weapons
    byte VisibleOnRadar = 0;
    // Part of a machine that stands on the gates' layer: the nuke's clear of that layer spares it.
    byte SparedByNukeClear = 0;

    // Leaves the game: counts down once, releases its master, unlinks its partners, takes its
    // partner list down with it and leaves its layer and the collision list. Tattooed: disabled only.
    int Remove() override;
    // Rejoining a layer brings a removed actor back into the game.
    int AddFirst(mTLayer* layer = nullptr) override;
    int AddLast(mTLayer* layer = nullptr) override;

    virtual int Arrive();  // one step of the warp-in growth toward ArrivalSize
    // Fires an aimed shot at the target when it is within 640 px horizontally and FireDelay is 0;
    // otherwise counts FireDelay down (only while in range).
    virtual int Photon(mTLayerSprite* target, int minimumDelay, int maximumDelay, int speed);
    virtual int SetPartner(int count);  // resizes Partner, keeping the existing slots
    // What the nuke does to an actor it catches: removes it, without farewell or points. A part
    // whose plain removal would tear its machine apart dies as if shot instead.
    virtual int Nuked();

    // The partner in slot i, or null (empty slot, out of range or gone).
    std::shared_ptr<TQuellarSprite> PartnerAt(std::size_t i) const;
    // One update of a fading leftover (a spark, a spent shot, a shard): while its alpha is above 0
    // it loses step; the update that finds it at 0 or below lets go of its partners and removes
    // it. True once it has gone; the caller's Update returns then.
    bool FadeAway(float step);
    // True once Remove took the actor out of the game (until it joins a layer again).
    bool Gone() const { return gone_; }

    std::shared_ptr<TQuellarSprite> SelfActor();

private:
    bool gone_ = false;
};
using TQuellarSpritePtr = std::shared_ptr<TQuellarSprite>;

template <class T>
std::shared_ptr<T> TLink<T>::Get() const {
    auto target = target_.lock();
    if (target && static_cast<const TQuellarSprite*>(target.get())->Gone()) return nullptr;
    return target;
}

// The explosion animation of every outro.
class TExplosion : public mTLayerSprite {
public:
    int FrameDelay = 0;  // each frame shows FrameDelay + 1 updates

    int Update() override;
    // An explosion over the sprite, sized from its image, randomly mirrored, on the layer (null:
    // the current layer). Null when there is no sprite to explode.
    static std::shared_ptr<TExplosion> Setup(mTLayerSprite* sprite, int frameDelay, float size, mTLayer* layer);
};

// Every second call (the first, third ...) a particle explosion clipped off the dashboard.
int SpawnExplosionThrottled(mTLayerSprite* sprite, int delay, int count);
int SpawnExplosion2Throttled(mTLayerSprite* sprite, int delay, int count);
int SpawnExplosion3Throttled(mTLayerSprite* sprite, int delay, int count);
// One ring particle clipped off the dashboard.
int SpawnRing4Clipped(mTLayerSprite* sprite);
int SpawnRing8Clipped(mTLayerSprite* sprite);
int SpawnRing16Clipped(mTLayerSprite* sprite);

// Clipping that keeps actors and their effects off the dashboard.
inline constexpr int kDashboardClip = 106;
void ClipOffDashboard(mTLayerSprite& sprite);
