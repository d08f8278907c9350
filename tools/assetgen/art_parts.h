// The areas of the art part; GenerateArt calls each in turn.
#pragma once
#include <cairo.h>

#include "tools/assetgen/writer.h"

namespace assetgen::art {

void ShipArt(Writer& out);       // player ship, flames, shield, shots, lasers, sparks, pick-ups, pods, transporter
void EffectArt(Writer& out);     // explosion, warp gate, hole, particle dot and ring, end boss glows
void EnemyArt(Writer& out);      // every common enemy
void BossArt(Writer& out);       // mini bosses, big boss, big saucer, end boss parts
void GuiArt(Writer& out);        // gfx/gui, logo, loader, launcher pictures
void DashboardArt(Writer& out);  // gfx/db, radar frame, banner letters
void HelpArt(Writer& out);       // gfx/help pages and arrows
void SceneryArt(Writer& out);    // gfx/scene

// The player's ship facing right at the given nose angle (degrees, negative = nose up), centred on
// the origin, about 88 x 40 px. Shared by the ship frames, the dashboard, the help pages and the icon.
void DrawPlayerShip(cairo_t* cr, double pitchDegrees, double glow = 1.0);
// A pod (the little walker the player rescues), centred, about 28 x 32 px; phase 0-1 of its walk.
void DrawPod(cairo_t* cr, double phase);
// The pick-up badges, centred, radius about 18; kind as in the game (1-3 ammunition, 4 laser, 5 tracker,
// 6 nuke, 7 shield, 8 life, 9 stamina); phase 0-1 turns the badge's rim.
void DrawPickup(cairo_t* cr, int kind, double phase);
// The transporter (frame 0-14 of its light chase), centred, 128 x 96.
void DrawTransporter(cairo_t* cr, int frame);
// The pod sucker at phase 0-1 of its pulse, centred, 84 x 66.
void DrawPodSucker(cairo_t* cr, double phase);
// The game's title lettering, centred on the origin, `height` px tall.
void DrawLogoText(cairo_t* cr, double height);

}  // namespace assetgen::art
