// The laser wall.
#include "game/enemies/laserwall.h"

#include "framework/scene/engine.h"
#include "framework/scene/particles.h"
#include "game/world/globals.h"
#include "game/world/views.h"
#include "platform/graphics.h"

const TEnemyOutro& TLaserwallEmitter::Death() const { return kMediumEnemyOutro; }

int TLaserwallEmitter::Remove() {
    // A tattooed emitter leaves alone, without its twin.
    if (Tattoo != 0) return TEnemy::Remove();
    auto self = SelfActor();
    auto twin = Twin.Get();
    Twin.Reset();
    TEnemy::Remove();
    // Taken down as a partner would be: only while it is still in play and may go.
    if (twin && twin->Enabled != 0 && twin->CollisionEnabled != 0 && twin->AllowDestructionByPartners != 0) {
        if (twin->AllowOutroByPartners != 0) twin->Outro();
        twin->Remove();
    }
    return 0;
}

namespace {

// The emitters' common values; the caller places them.
void Emitter(TLaserwallEmitter& emitter, const char* image, int delay) {
    // Emitters stay off the scroll and out of update until the wall's Always turns them on.
    // Enabled holds the wall's shared delay.
    emitter.AddLast();
    emitter.SetCollisionName("Attacker");
    emitter.SpriteImage = GameSpriteImage(image);
    emitter.VisibleOnRadar = 1;
    emitter.Stamina = 500;
    emitter.Points = 1;
    emitter.AllowDestructionByPartners = 1;
    emitter.AllowOutroByPartners = 1;
    emitter.UpdateEnabled = 0;
    emitter.ScrollingEnabled = 0;
    emitter.Enabled = delay;
    emitter.ArrivalSize = 0;
}

// A flat, yellowish, light-blended glow. It stays disabled until Update enables it while the beam
// has height.
std::shared_ptr<TQuellarSprite> Glow(float x, float y) {
    auto glow = New<TQuellarSprite>();
    glow->AddLast();
    glow->SpriteImage = ParticleImage;
    glow->SetPosition(x, y);
    glow->Blend = platform::LightBlend;
    glow->Red = glow->Green = 224;
    glow->ScaleX = 0.25f;
    glow->ScaleY = 0.125f;
    glow->AllowDestructionByPartners = 1;
    glow->UpdateEnabled = 0;
    glow->ScrollingEnabled = 0;
    glow->Enabled = 0;
    return glow;
}

}  // namespace

// The beam, both emitters, two glows and the closed piece share one position and delay. Only the
// beam counts toward the level, once for the whole wall.
std::shared_ptr<TLaserwall> TLaserwall::Setup(int x, int y, int delay, int heightMax, int offset) {
    const float fx = float(x), fy = float(y);
    auto beam = New<TLaserwall>();
    beam->AddLast();
    beam->SetCollisionName("Attacker");
    beam->SpriteImage = GameSpriteImage("lwm");
    beam->SetPosition(fx, fy);
    beam->Blend = platform::LightBlend;
    beam->OffsetAlpha = -0.05f;
    beam->VisibleOnRadar = 1;
    beam->Invincible = 1;
    beam->AllowDestructionByPartners = 1;
    beam->Countdown = 1;
    beam->Trackable = 0;
    beam->UpdateEnabled = 0;
    beam->ScrollingEnabled = 0;
    beam->Enabled = delay;
    beam->ArrivalSize = 0;
    beam->HeightMax = heightMax;
    beam->Offset = offset;

    auto top = New<TLaserwallTop>();
    Emitter(*top, "lwt", delay);
    // The top emitter starts at y + 5 and the bottom one at y - 5; Update spreads them from there.
    top->SetPosition(fx, fy + 5);
    auto bottom = New<TLaserwallBottom>();
    Emitter(*bottom, "lwb", delay);
    bottom->SetPosition(fx, fy - 5);
    auto firstGlow = Glow(fx, fy);
    auto secondGlow = Glow(fx, fy);

    // The closed-wall piece is in the collision list without a name: nothing hits it, the
    // emitters behind it take the shots.
    auto closed = New<TQuellarSprite>();
    closed->AddLast();
    if (CurrentEngine) CurrentEngine->Collisionlist.AddLast(closed);
    closed->SpriteImage = LaserWallClosedImage;
    closed->SetPosition(fx, fy);
    closed->VisibleOnRadar = 1;
    closed->AllowDestructionByPartners = 1;
    closed->ScrollingEnabled = 0;
    closed->Enabled = delay;
    closed->ArrivalSize = 0;

    // WallPart links all five parts for Update, Always, PostCollisions and Remove.
    beam->WallPart[kTop] = TQuellarSpritePtr(top);
    beam->WallPart[kBottom] = TQuellarSpritePtr(bottom);
    beam->WallPart[kFirstGlow] = firstGlow;
    beam->WallPart[kSecondGlow] = secondGlow;
    beam->WallPart[kClosedPiece] = closed;
    // Each emitter lists the beam, its own glow and the closed piece as partners, and the other
    // emitter as its twin.
    top->Partnerlist.AddLast(beam);
    top->Partnerlist.AddLast(firstGlow);
    top->Partnerlist.AddLast(closed);
    top->Twin = TQuellarSpritePtr(bottom);
    bottom->Partnerlist.AddLast(beam);
    bottom->Partnerlist.AddLast(secondGlow);
    bottom->Partnerlist.AddLast(closed);
    bottom->Twin = TQuellarSpritePtr(top);
    if (CurrentEngine) CurrentEngine->SpriteCountdown += 1;
    return beam;
}

int TLaserwall::Close() {
    if (!ShipView) return 0;
    // Returns 1 once the ship is ahead of the wall in its direction of travel. With a positive
    // Offset the wall moves right and the ship must be to its right. An Offset of 0 or less needs
    // the ship to its left. Without a ship it returns 0.
    if (Offset > 0) return x < ShipView->x ? 1 : 0;
    return x > ShipView->x ? 1 : 0;
}

int TLaserwall::Always() {
    // Enabled at 1 with scrolling still off is the moment the delay ends. The wall then switches
    // on, once, every part it still links to.
    if (Enabled == 1 && ScrollingEnabled == 0) {
        ScrollingEnabled = 1;
        UpdateEnabled = 1;
        for (const auto& link : WallPart)
            if (auto part = link.Get()) {
                part->ScrollingEnabled = 1;
                part->UpdateEnabled = 1;
            }
    }
    return 0;
}

int TLaserwall::PostCollisions() {
    auto top = Part(kTop), bottom = Part(kBottom);
    // One ghosted emitter makes the closed piece a ghost too.
    if ((top && top->Ghost != 0) || (bottom && bottom->Ghost != 0))
        if (auto closed = Part(kClosedPiece)) closed->Ghost = 1;
    return 0;
}

int TLaserwall::Update() {
    auto top = Part(kTop), bottom = Part(kBottom);
    auto firstGlow = Part(kFirstGlow), secondGlow = Part(kSecondGlow);
    auto closed = Part(kClosedPiece);
    // Animation runs even before the wall is grown; everything else waits for ScaleX to be exactly
    // 1.
    for (const auto& part : {top, bottom, closed})
        if (part) part->AnimationLoop(2);
    if (ScaleX != 1) return 0;

    // The wall and every part travel Offset px each update.
    x += float(Offset);
    for (const auto& link : WallPart)
        if (auto part = link.Get()) part->x += float(Offset);

    // The emitters and their glows draw apart by Speed per step, or back together.
    auto spread = [&](float step) {
        if (top) top->y -= step;
        if (firstGlow) firstGlow->y -= step;
        if (bottom) bottom->y += step;
        if (secondGlow) secondGlow->y += step;
    };
    auto show = [&](byte open) {
        Visible = open;
        for (const auto& part : {top, bottom, firstGlow, secondGlow})
            if (part) part->Visible = open;
        if (closed) closed->Visible = open ? 0 : 1;
    };
    if (Close() == 1) {
        // Each opening step adds kOpenStep times Speed to the beam's height and moves each emitter
        // and glow Speed px outward, for up to HeightMax steps. Closing undoes the same steps one
        // by one, so a HeightMax of 20 takes 20 updates each way.
        if (HeightCounter < HeightMax) {
            HeightCounter += 1;
            ScaleY += kOpenStep * float(Speed);
            spread(float(Speed));
            show(1);
        }
    } else {
        if (HeightCounter > 0) {
            HeightCounter -= 1;
            ScaleY -= kOpenStep * float(Speed);
            spread(-float(Speed));
        }
        // The beam and emitters hide, and the closed piece shows, only once the wall is fully
        // shut. show(1) runs on every opening step.
        if (HeightCounter == 0) show(0);
    }
    // Glows are enabled while the beam has any height.
    for (const auto& glow : {firstGlow, secondGlow})
        if (glow) glow->Enabled = HeightCounter > 0 ? 1 : 0;

    // A flicker between half and full strength.
    Alpha += OffsetAlpha;
    for (const auto& glow : {firstGlow, secondGlow})
        if (glow) glow->Alpha += OffsetAlpha;
    // The step flips whenever alpha leaves the range 0.5 to 1. The glows take the same steps as
    // the beam.
    if (Alpha > 1 || Alpha < 0.5f) OffsetAlpha = -OffsetAlpha;
    return 0;
}

int TLaserwall::Remove() {
    // A glow that is dark while the beam is shut is disabled, so an emitter's fall passes it by;
    // it would stay behind for the rest of the level.
    if (Tattoo != 0) return TQuellarSprite::Remove();
    // Keeps the wall alive while its glows are removed.
    auto self = SelfActor();
    for (TPart glow : {kFirstGlow, kSecondGlow})
        if (auto part = Part(glow)) part->Remove();
    return TQuellarSprite::Remove();
}

void RegisterLaserwall() {
    LevelObjects.Laserwall = [](int x, int y, int delay, int height, int offset) {
        TLaserwall::Setup(x, y, delay, height, offset);
    };
}
