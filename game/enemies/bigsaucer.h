// The big saucer: a large saucer that crosses the world sideways at a fixed height, bobbing, and,
// when the ship comes within 640 px, catches it in a red tractor beam: the ship cannot steer for
// 300 updates while the world is dragged along with the saucer. After a catch the beam rests for
// 100 to 399 updates of the ship being free. Destroying the saucer frees a held ship at once; its
// beam and glows go with it. Successive big saucers cross in alternate directions.
//
// Its image is loaded when a big saucer comes and released when one goes (sprites still showing
// it keep it alive).
// Depends on: the common enemy life (game/enemies/enemy.h), the ship, the world scroll.
#pragma once
#include "framework/scene/layerline.h"
#include "game/enemies/enemy.h"

// "gfx/bsaucer.png": loaded when a big saucer comes, released when one goes (null in between).
inline mTSpriteImagePtr BigSaucerImage;

class TBigSaucer : public TEnemy {
public:
    static constexpr int kSpeed = 4;           // pixels per update
    static constexpr float kCatchRange = 640;  // the ship strictly this close across
    static constexpr int kHoldTime = 300;      // updates the ship stays held
    static constexpr float kBeamRise = 40;     // the beam and glow start this far above its centre

    int Direction = 0;                           // horizontal speed, +4 or -4
    std::shared_ptr<mTLayerLine> LaserBeam;      // the tractor beam
    std::shared_ptr<mTLayerSprite> Flash;        // red glow under the saucer
    std::shared_ptr<mTLayerSprite> TargetFlash;  // red glow on the ship
    float TractorBeamOffsetAlpha = 0.1f;         // alpha step of the beam's pulse
    int TractorBeamPause = 100;                  // updates of the ship being free before a catch

    const TEnemyOutro& Death() const override;
    int Update() override;
    // Releases its image, frees a held ship and takes its beam and glows along.
    int Remove() override;
    // The kind's spawner: one step of its countdown, and a big saucer at a gate when due.
    static int Stargate();
    // Makes the beam and the two glows, off, in the saucer's layer.
    virtual int SetupTractorBeam();

private:
    void Catch();
    void Hold();
    void DropTractorBeam();
};

// Registers the big saucer with the spawners.
void RegisterBigSaucer();
