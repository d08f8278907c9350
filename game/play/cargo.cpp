// The cargo ship, its timetable and the pick-ups.
#include "game/play/cargo.h"

#include "framework/files/playerprofile.h"
#include "framework/files/scenefiles.h"
#include "framework/media/sound.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/settings.h"
#include "game/play/playership.h"
#include "game/world/effects.h"
#include "game/world/globals.h"
#include "game/world/leveltable.h"
#include "game/world/scrolling.h"
#include "game/world/stargates.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>

namespace {

// What each pick-up kind looks like and how long its voice waits after the pick-up sound.
struct TPickupLook {
    const char* Image;      // short name of the sprite image
    byte Red, Green, Blue;  // glow colour
    int VoiceDelay;         // milliseconds
};

// Indexed by kind - 1, so kind 5 reads the fourth entry ("crl"); both Outro and Collisions check
// that the kind lies in 1 to 9 before indexing. VoiceDelay is how long QueueSfx waits before
// playing the pick-up's second sound.
constexpr TPickupLook kPickupLooks[9] = {
    {"ic", 255, 0, 0, 100},    {"ic", 255, 0, 255, 100},  {"ic", 0, 0, 255, 100},
    {"crl", 0, 128, 0, 400},   {"crt", 64, 64, 0, 600},   {"crk", 128, 128, 0, 700},
    {"crs", 96, 96, 128, 400}, {"crv", 96, 96, 128, 400}, {"crh", 96, 96, 96, 400},
};

// The ammunition of kinds 1 to 4: the ship's field and the level up to which ships are sent.
struct TAmmunition {
    // A pointer to member, read as ship.*Field, so one table row serves each of the four
    // ammunition fields.
    int TPlayerShip::*Field;
    int SendUpTo;
};

// Indexed by kind - 1 for kinds 1 to 4. A kind 2 ship is sent only while Weapons2 is at most 240.
constexpr TAmmunition kAmmunition[4] = {
    {&TPlayerShip::Weapons1, 600},
    {&TPlayerShip::Weapons2, 240},
    {&TPlayerShip::Weapons3, 200},
    {&TPlayerShip::Weapons4, 160},
};

// Whether a ship of the kind may be sent now, besides the schedule.
bool MaySend(int kind, const TPlayerShip& ship) {
    // Ammunition kinds wait while the ship holds more than SendUpTo; for example, kind 1 is held
    // back at Weapons1 = 601.
    if (kind >= 1 && kind <= 4) {
        const TAmmunition& ammo = kAmmunition[kind - 1];
        return ship.*ammo.Field <= ammo.SendUpTo;
    }
    // Stamina is sent only when the ship is at 150 or below; kinds 5 to 8 have no condition
    // besides the schedule.
    if (kind == 9) return ship.Stamina <= 150;
    return true;
}

// The effect of a collected pick-up on the ship.
void Apply(int kind, TPlayerShip& ship) {
    if (kind >= 1 && kind <= 4) {
        const TCargoEntry* entry = CargoEntry(kind);
        // The amount comes from the kind's cargo entry; with no entry, 0 is added.
        ship.AddAmmunition(kind, entry ? entry->CargoAmount : 0);  // never beyond the weapon's cap
        return;
    }
    switch (kind) {
        case 5: ship.Weapons5 = 1; break;
        case 6: ship.Weapons6 = 1; break;
        case 7:
            // A ship without a shield gains nothing from kind 7.
            if (ship.Shield) {
                ship.Shield->Stamina = 400;
                ship.Shield->Enabled = 1;
            }
            break;
        case 8:
            // The extra life goes to the first player profile.
            if (PlayerProfiles[0]) PlayerProfiles[0]->Lives += 1;
            break;
        case 9: ship.Stamina = 400; break;
        default: break;
    }
}

}  // namespace

// ---- TCargoShip ---------------------------------------------------------------------------------

int TCargoShip::Timing() {
    if (!PlayerShip) return 0;
    for (int kind = 1; kind <= 9; ++kind) {
        // Each kind keeps its own countdown and flight flag.
        if (!MaySend(kind, *PlayerShip)) continue;
        TCargoEntry& entry = *CargoEntry(kind);
        // Nothing new is sent while a ship or pick-up of this kind is still in play (CargoInFlight
        // is cleared only on collection) or when the level's count for it is used up.
        if (entry.CargoInFlight != 0 || entry.CargoCount == 0) continue;
        if (entry.CargoCountdown > 0) {
            entry.CargoCountdown -= 1;
        } else if (Setup(byte(kind)) == 0) {
            entry.CargoInFlight = 1;
            entry.CargoCountdown = 750;
        }
    }
    return 0;
}

int TCargoShip::Setup(byte kind) {
    // -1 leaves the entry untouched, so Timing tries again later.
    if (!CurrentEngine || StargateOrder.empty()) return -1;
    float ox = 0, oy = 0;
    if (TQuellarLayerExtension* scroll = LayerScroll(CurrentEngine->LayerPointer.get())) {
        ox = scroll->SpriteRealOffsetX;
        oy = scroll->SpriteRealOffsetY;
    }
    const int g = NextStargate();
    // The next gate's point in scrolled coordinates, moved by up to 75 px either way.
    const int x = TruncToInt(double(StargateX[std::size_t(g)]) + ox + platform::Rnd(-75, 75));
    const int y = TruncToInt(double(StargateY[std::size_t(g)]) + oy + platform::Rnd(-75, 75));
    auto gate = mTStargate::Setup(x, y, SceneLayer(kGatesLayer).get());

    auto ship = New<TCargoShip>();
    ship->AddLast();
    ship->SetCollisionName("Attacker");
    ship->SetPosition(float(x - CosDeg(ship->Cosine) * ship->CosineRadius),
                      float(y - SinDeg(ship->Sine) * ship->SineRadius));
    ship->SpriteImage = GameSpriteImage("crg");
    ship->VisibleOnRadar = 1;
    ship->Stamina = 15;
    ship->Points = 1;
    ship->RotationOffset = float(platform::Rnd(0.1, 0.4));
    ship->ArrivalSize = 1;
    // It starts at scale 0 with ArrivalSize set, and Update moves it only once ArrivalSize reaches
    // 0.
    ship->ScaleX = ship->ScaleY = 0;
    ship->Enabled = 125;
    ship->Countdown = 1;
    ship->Weapon = kind;
    ship->Direction = float(platform::Rnd(1, 2)) * float(TakeSpawnDirectionSign());
    // This counts the ship toward the level's pending sprites; Outro counts the pick-up the same
    // way.
    CurrentEngine->SpriteCountdown += 1;
    // The gate matches the ship's larger side; a ship 56 px wide and 40 px high gives 56 / 112 =
    // 0.5.
    if (gate) gate->ScaleX = gate->ScaleY = float(std::max(ship->GetWidth(), ship->GetHeight())) / 112.0f;
    return 0;
}

int TCargoShip::Update() {
    Arrive();
    Animation(0, 16, 1, 5);
    // The rocking reverses once Rotation passes ±15. With a step of 0.1 to 0.4, it stays within
    // about ±15.4 degrees.
    if (Rotation > 15) RotationOffset = -RotationOffset;
    if (Rotation < -15) RotationOffset = -RotationOffset;
    if (ArrivalSize == 0) {
        Move();
        Rotation += RotationOffset;
        // The drift is the base speed plus a sway of up to 4 px. For example, Direction -1.5 at
        // Rotation 15 gives -1.5 + 4 × 0.259 ≈ -0.46.
        OffsetX = Direction + 4 * float(SinDeg(Rotation));
    }
    return 0;
}

int TCargoShip::Outro() {
    if (CurrentEngine) {
        auto icon = New<TCargoIcon>();
        icon->AddLast();
        // Putting it in the collision list is what lets its Collisions see the player's ship.
        CurrentEngine->Collisionlist.AddLast(icon);
        icon->SetPosition(x, y);
        icon->VisibleOnRadar = 1;
        // Update uses this as the flicker step of the glow.
        icon->OffsetAlpha = 0.025f;
        icon->Countdown = 1;
        icon->SetPartner(1);
        icon->WriteMask = 0;
        icon->Weapon = Weapon;
        CurrentEngine->SpriteCountdown += 1;
        // A kind outside 1 to 9 leaves the pick-up with no image and no glow.
        if (Weapon >= 1 && Weapon <= 9) {
            const TPickupLook& look = kPickupLooks[Weapon - 1];
            icon->SpriteImage = GameSpriteImage(look.Image);
            icon->AddGlow(look.Red, look.Green, look.Blue, 2.0f);
        }
    }
    TExplosion::Setup(this, 1, 1.0f, nullptr);
    // Extra debris and rings appear only at higher effect levels.
    if (FxLevel >= 2) SpawnExplosion2Throttled(this, 15, 8);
    if (FxLevel >= 1) SpawnRing8Clipped(this);
    PlaySfx(Explosion1Sound, 1, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 0.4f, 200));
    return 0;
}

// ---- TCargoIcon ---------------------------------------------------------------------------------

int TCargoIcon::AddGlow(byte red, byte green, byte blue, float scale) {
    SetPartner(1);
    auto glow = New<TQuellarSprite>();
    glow->AddLast();
    glow->SpriteImage = GameSpriteImage("cig");
    glow->Blend = platform::LightBlend;
    glow->Alpha = 0;
    glow->Red = red;
    glow->Green = green;
    glow->Blue = blue;
    glow->ScaleX = glow->ScaleY = scale;
    // The glow is removed along with the pick-up; Update finds it through slot 0.
    glow->AllowDestructionByPartners = 1;
    Partnerlist.AddLast(glow);
    Partner[0] = glow;
    glow->SetPosition(0, 0, this);
    return 0;
}

int TCargoIcon::Update() {
    AnimationLoop(2);
    if (!Partner.empty()) {
        // The glow is re-centred on the pick-up every update and pulsed by Flicker.
        if (auto glow = PartnerAt(0)) {
            glow->SetPosition(0, 0, this);
            Flicker(*glow, OffsetAlpha, 0.5f, 1);
        }
    }
    return 0;
}

int TCargoIcon::Collisions() {
    // Only an enabled pick-up can be collected, and only while a player ship exists.
    if (Enabled != 1 || !PlayerShip) return 0;
    for (const auto& hit : Collides()) {
        auto sprite = std::dynamic_pointer_cast<mTLayerSprite>(hit);
        // Hits by anything other than the enabled, collidable player ship are ignored.
        if (!sprite || sprite.get() != PlayerShip.Get() || sprite->Enabled != 1 || sprite->CollisionEnabled == 0)
            continue;
        if (TCargoEntry* entry = CargoEntry(Weapon)) {
            // Kinds 4 and up use up one of the level's count. Ammunition kinds 1 to 3 do not, so
            // they keep coming whenever MaySend allows. Clearing CargoInFlight lets Timing start
            // the next countdown.
            if (Weapon >= 4 && entry->CargoCount > 0) entry->CargoCount -= 1;
            entry->CargoInFlight = 0;
        }
        Apply(Weapon, *PlayerShip);
        if (Weapon >= 1 && Weapon <= 9) {
            const auto& sounds = PickupSounds[std::size_t(Weapon - 1)];
            PlaySfx(sounds[0], 1, 0, 0, 1);
            // The second sound follows after the kind's delay; kind 5 waits 600 ms.
            QueueSfx(kPickupLooks[Weapon - 1].VoiceDelay, sounds[1], 1, 0, 0, 1);
        }
        // It is removed right after the first valid hit, so the effect is applied only once.
        Remove();
        return 0;  // collected: the pick-up has left the game
    }
    return 0;
}

int TCargoIcon::Outro() {
    TExplosion::Setup(this, 1, 1.0f, nullptr);
    if (FxLevel >= 2) SpawnExplosion3Throttled(this, 0, 8);
    if (FxLevel >= 1) SpawnRing4Clipped(this);
    PlaySfx(Explosion1Sound, 1.2f, SoundPanBySide(this), 0, SoundVolumeByDistance(this, 0.4f, 200));
    return 0;
}

// ---- Registration -------------------------------------------------------------------------------

int RegisterCargo() {
    // Timing then runs with the spawners on every update.
    SpawnTimings.CargoShip = [] { return TCargoShip::Timing(); };
    return 0;
}
