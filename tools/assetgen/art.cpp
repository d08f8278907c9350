// The art part of the generator: every picture of both programs. The look is described in the
// README's "Look" section; the areas live in the art_*.cpp files.
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/art_common.h"
#include "tools/assetgen/art_parts.h"

namespace assetgen {

Rgba IconPicture(int size) {
    using namespace art;
    Canvas canvas(size, size);
    cairo_t* cr = canvas.Cr();
    const double k = size / 48.0;
    cairo_translate(cr, size / 2.0, size / 2.0);
    cairo_scale(cr, k, k);
    Circle(cr, 0, 0, 22.5);
    RadialFill(cr, 0, -4, 24, Hex(0x1b2a5a), pal::Night);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 20.5, 0, 2 * kPi);
    GlowStroke(cr, pal::Cyan, 2.2, 1.5);
    cairo_scale(cr, 0.42, 0.42);
    cairo_rotate(cr, -12 * kDeg);
    DrawPlayerShip(cr, 0);
    return canvas.Take();
}

void GenerateArt(Writer& out) {
    art::ShipArt(out);
    art::EffectArt(out);
    art::EnemyArt(out);
    art::BossArt(out);
    art::GuiArt(out);
    art::DashboardArt(out);
    art::HelpArt(out);
    art::SceneryArt(out);
}

}  // namespace assetgen
