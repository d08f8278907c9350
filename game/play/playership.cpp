// The player's ship in flight: controls, bounds, turbo, tilt, thruster flame and sound, warp-in,
// death, and the shield. The weapons are in weapons.cpp.
#include "game/play/playership.h"

#include "framework/files/playerprofile.h"
#include "framework/files/scenefiles.h"
#include "framework/media/sound.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/particles.h"
#include "framework/scene/playfield.h"
#include "framework/settings.h"
#include "framework/system/input.h"
#include "game/play/gameplayfield.h"
#include "game/world/effects.h"
#include "game/world/globals.h"
#include "game/world/stargates.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>

namespace {

// The lowest y the ship may take: the playfield's height less the dashboard's band.
float BottomY() {
    // Without a game playfield, a height of 768 is assumed.
    const int height = GamePlayfield ? GamePlayfield->Height : 768;
    return float(height - kShipBottomMargin);
}

bool InPlay() { return GamePlayfield && GamePlayfield->Mode == TDirectorMode::kPlay; }

// The turbo charge refills by a quarter per update up to exactly 150.
void RefillTurbo(float& turbo) {
    // Truncated values are compared, so a charge of 149.9 still counts as below 150 and gains
    // 0.25. Once the integer part reaches 150, the charge is set to exactly 150. Example: 149.75
    // truncates to 149 and rises to 150.0.
    if (TruncToInt(turbo) < TruncToInt(kTurboFull))
        turbo += 0.25f;
    else
        turbo = kTurboFull;
}

// Makes a companion sprite with the given image and blend. Like the ship, it has Tattoo set and
// scrolling off.
template <class T>
std::shared_ptr<T> Companion(const mTSpriteImagePtr& image, int blend) {
    auto sprite = New<T>();
    sprite->Tattoo = 1;
    sprite->ScrollingEnabled = 0;
    sprite->SpriteImage = image;
    sprite->Blend = blend;
    return sprite;
}

// Adds the sprite only once, so placing the companions again doesn't register the ship or the
// shield for collisions twice.
void JoinList(mTList<mTLayerSprite>& list, const std::shared_ptr<mTLayerSprite>& sprite) {
    if (sprite && !list.Contains(sprite)) list.AddLast(sprite);
}

}  // namespace

// ---- The shield ------------------------------------------------------------------------------

int TPlayerShipShield::Collisions() {
    // Like the ship, the shield takes no collisions outside play mode or during turbo.
    if (!InPlay() || (PlayerShip && PlayerShip->TurboEnabled != 0)) return 0;
    return TQuellarSprite::Collisions();
}

int TPlayerShipShield::Update() {
    // The shield fades by 0.1 per update while its alpha is above 0.2.
    if (Alpha > 0.2f) Alpha -= 0.1f;
    return 0;
}

int TPlayerShipShield::OnCollision(mTLayerSprite*) {
    // A hit brings the shield back to full brightness only once it has faded to 0.2 or below. Hits
    // that come during the fade don't restart it.
    if (Alpha <= 0.2f) Alpha = 1.0f;
    return 0;
}

// ---- The thruster flame and its smoke ------------------------------------------------------------

int TPlayerShipBooster::Smoke(float speed) {
    // Spawns a part only when the engine has particle room. The part's alpha is a random fraction
    // of the flame's, and its y spreads over ±22 pixels. Its OffsetY is a small fraction of y with
    // the opposite sign, so parts drift toward the flame's centre line.
    if (!ParticleRoom()) return 0;
    auto part = New<TPlayerShipBoosterPart>();
    part->Alpha = float(platform::Rnd(0.05, 1.0)) * Alpha;
    part->x = -10;
    part->y = float(platform::Rnd(-22, 22));
    part->ScaleX = part->ScaleY = float(platform::Rnd(0.032, 0.048));
    part->OffsetX = speed;
    part->OffsetY = part->y * float(platform::Rnd(-0.01, -0.09));
    Partslist.AddLast(part);
    CurrentEngine->ParticleCounter += 1;  // the booster counts its parts back itself
    return 0;
}

int TPlayerShipBooster::ClearSmoke() {
    // Gives back to the engine's counter as many parts as were listed, never taking the counter
    // below zero.
    const int count = int(Partslist.Count());
    Partslist.Clear();
    if (CurrentEngine) CurrentEngine->ParticleCounter = std::max(0, CurrentEngine->ParticleCounter - count);
    return 0;
}

int TPlayerShipBooster::Update() {
    // Each part moves by its offsets, which shrink by 6 percent per update, and its scale shrinks
    // by 0.002 per update. At scale 0 or below, the part is unlinked and the engine counter drops
    // by one. Example: a part that starts at scale 0.04 lasts about 20 updates.
    for (auto it = Partslist.begin(); it != Partslist.end(); ++it) {
        const auto part = *it;
        if (!part) continue;
        part->x += part->OffsetX;
        part->y += part->OffsetY;
        part->OffsetX *= 0.94f;
        part->OffsetY *= 0.94f;
        part->ScaleX -= 0.002f;
        part->ScaleY -= 0.002f;
        if (part->ScaleX <= 0) {
            Partslist.RemoveLink(it.GetLink());
            if (CurrentEngine && CurrentEngine->ParticleCounter > 0) CurrentEngine->ParticleCounter -= 1;
        }
    }
    return 0;
}

// The smoke parts are drawn before the flame sprite, so the flame lies on top of them.
int TPlayerShipBooster::Render(mTPlayfield* playfield) {
    const mTSpriteDraw flame = DrawState(playfield);
    double zx = 1, zy = 1, colorFade = 1;
    if (playfield) {
        // Part positions and sizes are scaled by the playfield's zoom times its scale, and the
        // tint by its ColorFade. Without a playfield, all three factors are 1.
        zx = double(playfield->ZoomX) * playfield->ScaleX;
        zy = double(playfield->ZoomY) * playfield->ScaleY;
        colorFade = playfield->ColorFade;
    }
    // Part x is mirrored by Nose, so the smoke trails behind the ship: leftward when the ship
    // faces right, rightward when it faces left.
    const int nose = PlayerShip ? PlayerShip->Nose : 1;
    // Nothing is drawn when the particle image is missing, the list is empty, or the flame's
    // position isn't finite.
    if (ParticleImage && ParticleImage->ImagePointer && !Partslist.IsEmpty() && std::isfinite(flame.X) &&
        std::isfinite(flame.Y)) {
        platform::SetColor(TruncToInt(180 * colorFade), TruncToInt(180 * colorFade), TruncToInt(255 * colorFade));
        platform::SetBlend(platform::LightBlend);
        platform::SetRotation(0);
        for (const auto& part : Partslist) {
            if (!part) continue;
            platform::SetAlpha(part->Alpha * flame.Alpha);
            platform::SetScale(float(part->ScaleX * zx), float(part->ScaleY * zy));
            platform::DrawImage(ParticleImage->ImagePointer, float(flame.X - nose * part->x * zx),
                                float(flame.Y + part->y * zy), 0);
        }
    }
    return mTLayerSprite::Render(playfield);
}

// ---- The ship --------------------------------------------------------------------------------

TPlayerShip::TPlayerShip() {
    // The ship starts disabled and collides only with sprites named Attacker. The thruster channel
    // is cued from the thruster sound, or is a bare allocated channel when there is no such sound.
    CollisionNamelist = {"Attacker"};
    Tattoo = 1;
    ScrollingEnabled = 0;
    VisibleOnRadar = 1;
    CollisionMonitor = 1;
    SpriteImage = ShipRightImage;
    Enabled = 0;
    ThrusterChannel = ThrusterSound ? CueSound(ThrusterSound) : platform::AllocChannel();

    Spark = Companion<mTLayerSprite>(SparkImages[0], 4);
    Spark->Enabled = 0;

    Shield = Companion<TPlayerShipShield>(ShieldImage, 4);
    Shield->CollisionNamelist = {"Attacker"};
    ClipOffDashboard(*Shield);
    Shield->ScaleX = Shield->ScaleY = 0.75f;
    // The shield starts with 400 stamina, the same figure ResetShield restores, and stays disabled
    // until it is raised.
    Shield->Stamina = 400;
    Shield->CollisionMonitor = 1;
    Shield->Enabled = 0;

    LaserBeam = Companion<mTLayerLine>(GreenLaserImage, 4);
    ClipOffDashboard(*LaserBeam);
    LaserBeam->Enabled = 0;

    Flash = Companion<mTLayerSprite>(ParticleImage, 4);
    Flash->Red = 0;
    Flash->Green = 255;
    Flash->Blue = 0;
    ClipOffDashboard(*Flash);
    Flash->ScaleX = Flash->ScaleY = 0.1f;
    Flash->Enabled = 0;

    TargetFlash = Companion<mTLayerSprite>(ParticleImage, 4);
    // TargetFlash copies Flash's green tint and draws at a larger scale.
    TargetFlash->Red = Flash->Red;
    TargetFlash->Green = Flash->Green;
    TargetFlash->Blue = Flash->Blue;
    ClipOffDashboard(*TargetFlash);
    TargetFlash->ScaleX = TargetFlash->ScaleY = 0.25f;
    TargetFlash->Enabled = 0;

    // The booster is left enabled here. BoosterUpdate later copies the ship's Enabled value to it
    // on every update.
    Booster = Companion<TPlayerShipBooster>(BoostImages[0], 4);
    ClipOffDashboard(*Booster);
}

// Puts the ship, spark, booster and shield on the actors layer in that order. The beam, flash and
// target flash go on the beam layer. The ship and shield are registered for collisions. A null
// layer or a missing engine skips its part.
int TPlayerShip::PlaceCompanions(mTLayer* actors, mTLayer* beams) {
    auto self = Self();
    if (actors) {
        AddLast(actors);
        Spark->AddLast(actors);
        Booster->AddLast(actors);
        Shield->AddLast(actors);
    }
    if (CurrentEngine) {
        JoinList(CurrentEngine->Collisionlist, self);
        JoinList(CurrentEngine->Collisionlist, Shield);
    }
    if (beams) {
        LaserBeam->AddLast(beams);
        Flash->AddLast(beams);
        TargetFlash->AddLast(beams);
    }
    return 0;
}

TPlayerShipPtr CreatePlayerShip() {
    auto ship = New<TPlayerShip>();
    // The ship is stored in the global PlayerShip, which the shield and booster read, before it is
    // placed on the actors and beam layers.
    PlayerShip = ship;
    ship->PlaceCompanions(SceneLayer(kActorsLayer).get(), SceneLayer(kBeamLayer).get());
    return ship;
}

// Only weapons 1 to 4 are accepted; any other number changes nothing and returns 0. The sum is
// formed in 64 bits and clamped to between 0 and that weapon's cap. A negative amount therefore
// removes ammunition without going below zero, and a huge amount can't overflow. Returns the new
// count.
int TPlayerShip::AddAmmunition(int weapon, int amount) {
    int* field = nullptr;
    switch (weapon) {
        case 1: field = &Weapons1; break;
        case 2: field = &Weapons2; break;
        case 3: field = &Weapons3; break;
        case 4: field = &Weapons4; break;
        default: return 0;
    }
    const long long sum = (long long)*field + amount;
    *field = int(std::clamp<long long>(sum, 0, kWeaponCaps[std::size_t(weapon - 1)]));
    return *field;
}

// ---- Tilt ----------------------------------------------------------------------------------------

namespace {

// One frame of tilt, only in the updates in which FrameSkip is 0.
void TiltBy(mTLayerSprite& ship, int step) {
    if (ship.FrameSkip != 0) return;
    // FramePointer stays within the tilt frames 0 to 16.
    ship.FramePointer = std::clamp(ship.FramePointer + step, 0, 16);
}

// FrameSkip cycles 0, 1, 2, so the tilt changes at most once every three updates.
void AdvanceFrameSkip(mTLayerSprite& ship) { ship.FrameSkip = ship.FrameSkip >= 2 ? 0 : ship.FrameSkip + 1; }

// Back toward level flight (frame 8), from frames below it or from frames above it only.
void SettleFromBelow(mTLayerSprite& ship) {
    if (ship.FramePointer < 8) TiltBy(ship, +1);
}
void SettleFromAbove(mTLayerSprite& ship) {
    if (ship.FramePointer > 8) TiltBy(ship, -1);
}

}  // namespace

int TPlayerShip::AnimGoingUp() {
    if (FramePointer > 0) TiltBy(*this, -1);
    AdvanceFrameSkip(*this);
    return 0;
}

int TPlayerShip::AnimGoingDown() {
    if (FramePointer < 16) TiltBy(*this, +1);
    AdvanceFrameSkip(*this);
    return 0;
}

// At most one of the two settles acts, because the frame is below 8, above 8, or at 8.
int TPlayerShip::AnimGoingStable() {
    SettleFromBelow(*this);
    SettleFromAbove(*this);
    AdvanceFrameSkip(*this);
    return 0;
}

// ---- Enabling ------------------------------------------------------------------------------------

int TPlayerShip::Disable() {
    // Switches off the ship and all six companions, shield included, and silences the thruster.
    Enabled = 0;
    for (mTLayerSprite* companion : {(mTLayerSprite*)Booster.get(), Flash.get(), (mTLayerSprite*)LaserBeam.get(),
                                     (mTLayerSprite*)Shield.get(), Spark.get(), TargetFlash.get()})
        companion->Enabled = 0;
    ThrusterVolume = 0;
    return 0;
}

// Turns on every companion except the shield, which keeps its current state.
int TPlayerShip::Enable() {
    Enabled = 1;
    for (mTLayerSprite* companion :
         {(mTLayerSprite*)Booster.get(), Flash.get(), (mTLayerSprite*)LaserBeam.get(), Spark.get(), TargetFlash.get()})
        companion->Enabled = 1;
    return 0;
}

int TPlayerShip::ResetShield() {
    Shield->Stamina = 400;
    Shield->Enabled = 0;
    return 0;
}

// ---- Warp-in and death --------------------------------------------------------------------------

int TPlayerShip::Intro() {
    // Clears the smoke, stops all motion and disables the companions. Setting ScaleX and ScaleY to
    // 0 with ArrivalSize 1 sends Update through Arrive until ArrivalSize is 0.
    Booster->ClearSmoke();
    ScrollSpeedX = ScrollSpeedY = 0;
    OffsetX = OffsetY = 0;
    Disable();

    SetPosition(3000, 112);
    SpriteImage = ShipRightImage;
    Stamina = 400;
    ArrivalSize = 1.0f;
    ScaleX = ScaleY = 0;
    Enabled = 125;
    ControlsEnabled = 1;
    TakeOverEnabled = 0;
    Turbo = 0;
    Booster->SpriteImage = BoostImages[0];
    BoosterSize = 1.0f;
    TurboEnabled = 0;
    Dead = 0;
    Shield->Enabled = 0;

    // A red stargate opens at the ship's starting position.
    if (auto gates = SceneLayer(kGatesLayer)) {
        if (auto gate = mTStargate::Setup(TruncToInt(x), TruncToInt(y), gates.get())) {
            gate->Red = 255;
            gate->Green = 0;
            gate->Blue = 0;
        }
    }

    // Starts the first music sequencer when it has no channel or its channel has stopped;
    // otherwise only the merge sound plays.
    const auto& music = MusicSequencers[0];
    if (music && (!music->Channel || !ChannelPlaying(music->Channel)))
        music->Play(1, 0);
    else
        PlaySfx(MergeSound, 1, 0, 0, 1);
    return 0;
}

int TPlayerShip::Outro() {
    // Returns at once when the ship is already disabled, so a second call for the same death
    // doesn't take another life.
    if (Enabled == 0) return 0;
    Disable();
    Dead = 0;
    WeaponsPenaltyWhenKilled();
    FiredCounter = MissedCounter = 0;
    PodIn = 0;

    // Each death takes one life. At zero or fewer lives the director switches to game over,
    // otherwise to life lost. Example: Lives goes from 1 to 0, which gives kGameOver.
    if (const auto& profile = PlayerProfiles[0]) {
        profile->Lives -= 1;
        if (GamePlayfield)
            GamePlayfield->Mode = profile->Lives <= 0 ? TDirectorMode::kGameOver : TDirectorMode::kLifeLost;
    }

    // The explosion always plays. A second explosion is added at FxLevel 2 or higher, and the ring
    // at FxLevel 1 or higher.
    TExplosion::Setup(this, 1, 1.0f, nullptr);
    if (FxLevel >= 2) SpawnExplosion(this, 15, 20, 0, 0, 0, 0);
    if (FxLevel >= 1) SpawnRing16Clipped(this);
    PlaySfx(Explosion2Sound, 1, 0, 0, 1);
    return 0;
}

int TPlayerShip::Remove() {
    ScrollSpeedX = ScrollSpeedY = 0;
    Enabled = 0;
    // The shield is switched off only while the controls are enabled.
    if (ControlsEnabled == 1) Shield->Enabled = 0;
    return 0;
}

int TPlayerShip::Collisions() {
    if (!InPlay() || TurboEnabled != 0) return 0;
    return TQuellarSprite::Collisions();
}

// ---- Flight --------------------------------------------------------------------------------------

int TPlayerShip::BoosterUpdate() {
    // Resumes the thruster channel if it has stopped. In turbo, the channel rate follows the
    // booster's alpha and the volume is SfxVolume. Otherwise the rate is half the alpha, and the
    // thruster is silent whenever the music volume is above zero.
    if (ThrusterChannel && !ChannelPlaying(ThrusterChannel)) ResumeChannel(ThrusterChannel);
    if (TurboEnabled == 1) {
        if (ThrusterChannel) SetChannelRate(ThrusterChannel, Booster->Alpha);
        ThrusterVolume = SfxVolume;
    } else {
        if (ThrusterChannel) SetChannelRate(ThrusterChannel, Booster->Alpha * 0.5f);
        ThrusterVolume = MusicVolume > 0 ? 0.0f : SfxVolume;
    }

    // The flame sits 38 pixels behind a right-facing ship and 37 pixels behind a left-facing one.
    // It is mirrored by the sign of Nose, and its height jitters between 75 and 100 percent on
    // each update.
    Booster->SetPosition(Nose == 1 ? -38.0f : 37.0f, 0, this);
    Booster->ScaleX = BoosterSize * float(Nose);
    Booster->ScaleY = BoosterSize * float(platform::Rnd(0.75, 1.0));

    // Smoke appears only at FxLevel 2 or higher. During takeover it follows the playfield's scroll
    // offset: speed 2 above 1, and 2.5 from 4. Otherwise it follows horizontal speed above 1, at a
    // fifth of that speed. Example: a ScrollSpeedX of 10 gives a smoke speed of 2.
    if (FxLevel >= 2) {
        if (TakeOverEnabled == 1) {
            const float flight = GamePlayfield ? GamePlayfield->ScrollOffsetX : 0.0f;
            if (flight > 1) Booster->Smoke(flight >= 4 ? 2.5f : 2.0f);
        } else if (std::fabs(ScrollSpeedX) > 1) {
            Booster->Smoke(std::fabs(ScrollSpeedX) * 0.2f);
        }
    }
    Booster->Enabled = Enabled;
    return 0;
}

int TPlayerShip::Update() {
    // Takeover and arrival both skip input and movement. Each still keeps the shield on the ship,
    // and takeover also refills the turbo and runs the booster.
    if (TakeOverEnabled == 1) {
        RefillTurbo(Turbo);
        BoosterUpdate();
        Shield->SetPosition(0, -2, this);
        return 0;
    }
    if (ArrivalSize != 0) {
        Arrive();
        Shield->SetPosition(0, -2, this);
        return 0;
    }

    // drift adds 0.01 to the downward speed on every update. It is zeroed while the ship is at the
    // top and the stick is pushed.
    float ax = 0, ay = 0, drift = 0.01f;
    Nose = SpriteImage == ShipRightImage ? 1 : -1;
    // While the shield is up, the ship itself stops monitoring collisions.
    CollisionMonitor = Shield->Enabled != 0 ? 0 : 1;
    Spark->Enabled = 0;

    const auto& profile = PlayerProfiles[0];
    if (ControlsEnabled == 1 && profile) {
        // Horizontal input is ignored during turbo.
        if (TurboEnabled != 1) ax = InputAxisX(profile->JoyPort, profile->ControlLeft->Key, profile->ControlRight->Key);
        ay = InputAxisY(profile->JoyPort, profile->ControlUp->Key, profile->ControlDown->Key);
    }
    if (!std::isfinite(ax)) ax = 0;
    if (!std::isfinite(ay)) ay = 0;
    // Vertical input is limited to ±0.75 and is zeroed while Dead counts down.
    ay = std::clamp(ay, -0.75f, 0.75f);
    if (Dead > 0) ax = ay = 0;

    const float bottom = BottomY();
    // Climbing.
    if (y > kShipTopY) {
        // The 0.1 thresholds form a dead zone. Without input past them, the tilt settles back
        // toward level.
        if (ay <= -0.1f) {
            OffsetY += ay;
            if (FramePointer > 0) TiltBy(*this, -1);
        } else {
            SettleFromBelow(*this);
        }
    } else {
        if (ay != 0) drift = 0;
        SettleFromBelow(*this);
    }
    // Diving.
    if (y < bottom) {
        if (ay >= 0.1f) {
            OffsetY += ay;
            if (FramePointer < 16) TiltBy(*this, +1);
        } else {
            SettleFromAbove(*this);
        }
    } else {
        SettleFromAbove(*this);
    }

    // Turbo grows the booster's size and alpha up to 1 and swaps boost images at steps 0 and 5 of
    // an 11-step cycle. It speeds up by 1 per update in the nose direction, up to ±50, and spends
    // one charge per update. Example: a full charge of 150 lasts 150 updates.
    if (TurboEnabled == 1) {
        BoosterSize = std::min(BoosterSize + 0.01f, 1.0f);
        Booster->Alpha = std::min(Booster->Alpha + 0.01f, 1.0f);
        if (BoosterFrame == 0) Booster->SpriteImage = BoostImages[1];
        if (BoosterFrame == 5) Booster->SpriteImage = BoostImages[2];
        BoosterFrame = BoosterFrame >= 10 ? 0 : byte(BoosterFrame + 1);
        ScrollSpeedX = std::clamp(ScrollSpeedX + float(Nose), -50.0f, 50.0f);
        Turbo -= 1;
        if (TruncToInt(Turbo) <= 0) {
            Turbo = 0;
            Booster->SpriteImage = BoostImages[0];
            BoosterSize = 1.0f;
            TurboEnabled = 0;
        }
    } else {
        RefillTurbo(Turbo);
        // Horizontal input also turns the ship; the new image sets Nose on the next update.
        if (ax <= -0.1f) {
            SpriteImage = ShipLeftImage;
            ScrollSpeedX += ax;
        }
        if (ax >= 0.1f) {
            SpriteImage = ShipRightImage;
            ScrollSpeedX += ax;
        }
        // The flame brightens to 1 while the ship thrusts and dims to no lower than 0.5 otherwise.
        const bool thrusting = ax <= -0.1f || ax >= 0.1f || (y < bottom && (ay >= 0.1f || (ay <= -0.1f && drift != 0)));
        if (thrusting && Booster->Alpha < 1)
            Booster->Alpha += 0.01f;
        else if (Booster->Alpha > 0.5f)
            Booster->Alpha -= 0.01f;
        if (!std::isfinite(ScrollSpeedX)) ScrollSpeedX = 0;
        // Speed shrinks by 6 percent per update until it rounds to 0, then snaps to exactly 0.
        if (std::lround(ScrollSpeedX) != 0)
            ScrollSpeedX *= 0.94f;
        else
            ScrollSpeedX = 0;
    }

    // While Dead counts down, vertical motion is frozen.
    if (Dead > 0) {
        Dead -= 1;
    } else {
        OffsetY = OffsetY * 0.94f + drift;
        y += OffsetY;
    }
    if (!std::isfinite(y)) y = kShipTopY;
    // y stays between the top and the bottom, and the bottom is never taken above the top.
    y = std::clamp(y, float(kShipTopY), std::max(float(kShipTopY), bottom));

    BoosterUpdate();
    Weapons();
    AdvanceFrameSkip(*this);
    // The shield follows the ship, 2 pixels above it.
    Shield->SetPosition(0, -2, this);
    return 0;
}
