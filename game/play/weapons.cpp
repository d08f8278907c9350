// The ship's weapons: the three guns and the turbo control, the shots, the laser beam with its
// target search, the nuke, the default and the ammunition (the tracker missile is
// game/enemies/tracker.h).
#include "game/play/weapons.h"

#include "framework/files/playerprofile.h"
#include "framework/files/scenefiles.h"
#include "framework/media/sound.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/particles.h"
#include "framework/settings.h"
#include "framework/system/input.h"
#include "game/play/gameplayfield.h"
#include "game/play/playership.h"
#include "game/world/globals.h"

#include <cmath>
#include <cstdlib>

namespace {

// Any gun number other than 2 or 3 gets the red bullet, and gun 1 relies on that default. GunSound
// maps the numbers the same way.
const mTSpriteImagePtr& GunImage(int gun) {
    switch (gun) {
        case 2: return PurpleBulletImage;
        case 3: return BlueBulletImage;
        default: return RedBulletImage;
    }
}

const SoundPtr& GunSound(int gun) {
    switch (gun) {
        case 2: return LaserblastSound;
        case 3: return LaservrSound;
        default: return ShootSound;
    }
}

// Sparks and the impact sound of a shot that hit an enemy.
void Impact(mTLayerSprite& shot, mTLayerSprite* other) {
    // Only an "Attacker" gives sparks and sound. A null other or a pod gives nothing. Pan and
    // volume follow the struck sprite's position.
    if (!other || other->CollisionName != "Attacker") return;
    SpawnSparks(&shot, 4, 0.9f, 0, 0);
    PlaySfx(ImpactSound, 1, SoundPanBySide(other), 0, SoundVolumeByDistance(other, 0.4f, 200));
}

}  // namespace

// ---- The guns -------------------------------------------------------------------------------------

int TPlayerShip::Between(int value, int low, int high) { return low < value && value <= high ? 1 : 0; }

// Gun 1 starts with 375 rounds, and every other weapon count starts at 0.
int TPlayerShip::WeaponsDefault() {
    Weapons1 = 375;
    Weapons2 = Weapons3 = Weapons4 = 0;
    Weapons5 = Weapons6 = 0;
    return 0;
}

int TPlayerShip::WeaponsPenaltyWhenKilled() { return 0; }

// The bullet is added to the engine's collision list and hits attackers and pods. It ignores world
// scrolling. With Nose -1 the shot is mirrored: dx 40 becomes -40, and angle 10 becomes 170.
int TPlayerShip::Bullit(const mTSpriteImagePtr& image, float scaleX, float scaleY, int dx, int dy, int angle,
                        float speed, int timer, int stamina) {
    auto bullet = New<TPlayerShipBullet>();
    bullet->AddLast();
    if (CurrentEngine) CurrentEngine->Collisionlist.AddLast(bullet);
    bullet->CollisionNamelist = {"Attacker", "Pod"};
    bullet->ScrollingEnabled = 0;
    bullet->Alpha = 1;
    bullet->SetScoreCollector(this);
    bullet->CollisionMonitor = 1;
    bullet->SpriteImage = image;
    bullet->Timer = timer;
    bullet->Stamina = stamina;
    if (Nose == -1) angle = 180 - angle;
    bullet->SetPosition(float(dx * Nose), float(dy), this);
    bullet->ScaleX *= scaleX;
    bullet->ScaleY *= scaleY;
    ClipOffDashboard(*bullet);
    // Angle 0 at speed s gives OffsetX s and OffsetY 0. The mirrored angle 180 gives -s.
    bullet->OffsetX = float(CosDeg(angle) * speed);
    bullet->OffsetY = float(SinDeg(angle) * speed);
    bullet->Rotation = float(angle);
    // The counter goes up once per bullet, so a two-shot volley adds 2.
    FiredCounter += 1;
    return 0;
}

namespace {

int& DelayOf(TPlayerShip& ship, int gun) {
    switch (gun) {
        case 2: return ship.Autofire2DelayCounter;
        case 3: return ship.Autofire3DelayCounter;
        default: return ship.Autofire1DelayCounter;
    }
}

int& AmmunitionOf(TPlayerShip& ship, int gun) {
    switch (gun) {
        case 2: return ship.Weapons2;
        case 3: return ship.Weapons3;
        default: return ship.Weapons1;
    }
}

// Gun 1 has no spread step, so its stages never alternate.
int* SpreadStepOf(TPlayerShip& ship, int gun) {
    switch (gun) {
        case 2: return &ship.Weapons2Angle;
        case 3: return &ship.Weapons3Angle;
        default: return nullptr;
    }
}

}  // namespace

namespace {

// Fires the gun's stages in order; a stage that fires sets the delay, so later stages wait.
int FireGun(TPlayerShip& ship, int gun) {
    int fired = 0;
    for (const TGunStage& stage : kGunStages) {
        if (stage.Gun != gun) continue;
        int& delay = DelayOf(ship, gun);
        int& ammunition = AmmunitionOf(ship, gun);
        // A stage fires only while its delay is 0 and the ammunition lies in (Low, High]. For
        // example, 0 rounds never satisfies Low 0.
        if (delay != 0 || !ship.Between(ammunition, stage.Low, stage.High)) continue;
        const auto& image = GunImage(gun);
        if (stage.Shots == 1) {
            ship.Bullit(image, stage.ScaleX, stage.ScaleY, 40, 3, 0, kGunShotSpeed, kGunShotTimer, stage.Stamina);
        } else if (gun == 1) {
            ship.Bullit(image, stage.ScaleX, stage.ScaleY, 32, -5, 0, kGunShotSpeed, kGunShotTimer, stage.Stamina);
            ship.Bullit(image, stage.ScaleX, stage.ScaleY, 32, 11, 0, kGunShotSpeed, kGunShotTimer, stage.Stamina);
        } else {
            int spread = stage.Angle;
            int* step = SpreadStepOf(ship, gun);
            // An alternating volley uses Angle times the step, then toggles the step. With Angle 5
            // the spreads go 5, 10, 5, and so on. Any step other than 1 becomes 1.
            if (stage.Alternating && step) spread *= *step;
            ship.Bullit(image, stage.ScaleX, stage.ScaleY, 32, -10, -spread, kGunShotSpeed, kGunShotTimer,
                        stage.Stamina);
            ship.Bullit(image, stage.ScaleX, stage.ScaleY, 32, 16, spread, kGunShotSpeed, kGunShotTimer, stage.Stamina);
            if (stage.Alternating && step) *step = *step == 1 ? 2 : 1;
        }
        PlaySfx(GunSound(gun), stage.Rate, 0, 0, stage.Volume);
        // Spending is one round per volley, not per bullet.
        if (stage.Spends) ammunition -= 1;
        delay = stage.Delay;
        fired = gun;
    }
    // The result is the gun number if any stage fired, else 0.
    return fired;
}

}  // namespace

int TPlayerShip::Weapons() {
    const auto& profile = PlayerProfiles[0];
    if (!profile) return 0;
    lastGunFired_ = 0;
    const auto& fire = profile->ControlA;
    // Guns 1 to 3 are all tried in one call. lastGunFired_ ends as the highest gun that fired.
    if (InputDown(fire->Key, fire->JoystickButton, profile->JoyPort) && ControlsEnabled == 1 && TurboEnabled == 0) {
        // Holding fire must never count as a fresh press of the fire control elsewhere.
        KeyHitOnce(fire->Key);
        JoyHitOnce(fire->JoystickButton, profile->JoyPort);
        for (int gun = 1; gun <= 3; ++gun)
            if (int fired = FireGun(*this, gun)) lastGunFired_ = fired;
    }

    const auto& boost = profile->ControlC;
    // Turbo starts only on a fresh press while the ship is alive and Turbo's integer part equals
    // kTurboFull's.
    if (InputHit(boost->Key, boost->JoystickButton, profile->JoyPort) && ControlsEnabled == 1 && Dead == 0 &&
        TruncToInt(Turbo) == TruncToInt(kTurboFull)) {
        BoosterSize = 0.75f;
        TurboEnabled = 1;
    }

    // The counters count down on every call, held fire or not, and stop at 0. A stage with Delay 3
    // fires every third call, because the counter falls to 2 in the same call. Delay 0 allows a
    // shot on every call.
    for (int* delay : {&Autofire1DelayCounter, &Autofire2DelayCounter, &Autofire3DelayCounter})
        if (*delay > 0) *delay -= 1;

    if (lastGunFired_ > 0) {
        // The spark image is chosen by gun minus 1, so gun 3 uses index 2. The spark sits 16
        // pixels ahead on the nose side.
        Spark->SpriteImage = SparkImages[std::size_t(lastGunFired_ - 1)];
        Spark->x = Spark->PreviousX = x + float(Nose * 16);
        Spark->y = Spark->PreviousY = y;
        Spark->Enabled = 1;
    }
    return 0;
}

// ---- The laser beam -------------------------------------------------------------------------------

TQuellarSpritePtr TPlayerShip::Closest(mTLayerSprite* from, const std::string& name, int range) {
    // A candidate wins only if it is nearer than the best on both axes, starting from range on
    // each axis. This is not a distance test: with a best of (10, 50), a candidate at (5, 60) is
    // rejected.
    if (!from || !CurrentEngine) return nullptr;
    double bestX = range, bestY = range;
    TQuellarSpritePtr result;
    const double fx = from->RealX(), fy = from->RealY();
    for (const auto& entry : CurrentEngine->Collisionlist) {
        auto sprite = std::dynamic_pointer_cast<TQuellarSprite>(entry);
        if (!sprite || sprite->Trackable == 0 || sprite->Enabled != 1 || sprite->CollisionEnabled == 0 ||
            sprite->CollisionName != name)
            continue;
        const double dx = std::fabs(fx - sprite->RealX()), dy = std::fabs(fy - sprite->RealY());
        if (dx < bestX && dy < bestY) {
            bestX = dx;
            bestY = dy;
            result = sprite;
        }
    }
    return result;
}

int TPlayerShip::LaserbeamUpdate() {
    auto beamSprites = [this](auto&& act) {
        act(*Flash);
        act(*TargetFlash);
        act(*LaserBeam);
    };
    const auto& profile = PlayerProfiles[0];
    // With charges left and no locked target, the beam sprites hide. A held laser control then
    // locks the nearest enabled attacker within kLaserRange and spends one charge. A missing
    // profile fires nothing.
    if (Weapons4 > 0 && !LaserBeamTarget.Raw()) {
        beamSprites([](mTLayerSprite& s) { s.Enabled = 0; });
        const auto& laser = profile ? profile->ControlB : nullptr;
        if (laser && InputDown(laser->Key, laser->JoystickButton, profile->JoyPort) && Enabled == 1 &&
            ControlsEnabled == 1 && TurboEnabled == 0) {
            auto target = Closest(this, "Attacker", kLaserRange);
            if (target && target->Enabled == 1) {
                LaserBeamTarget = target;
                PlaySfx(SparkSound, 1, 0, 0, 0.5f);
                beamSprites([](mTLayerSprite& s) {
                    s.Alpha = 1;
                    s.Enabled = 1;
                });
                Weapons4 -= 1;
            }
        }
    }
    // Raw shows that a target is held, while Get can still return null or a disabled sprite. In
    // that case the beam hides and releases with no damage.
    if (LaserBeamTarget.Raw()) {
        auto target = LaserBeamTarget.Get();
        if (!target || target->Enabled == 0) {
            beamSprites([](mTLayerSprite& s) { s.Enabled = 0; });
            LaserBeamTarget.Reset();
            return 0;
        }
        Flash->SetPosition(0, 0, this);
        TargetFlash->SetPosition(0, 0, target.get());
        LaserBeam->SetPosition(0, 0, this);
        LaserBeam->SetPosition1(0, 0, target.get());
        // All three sprites fade by the step on each update. When Flash drops below 0 the target
        // takes kLaserDamage. With step 0.1 that is about 11 updates after the lock.
        const float step = LaserBeamOffsetAlpha;
        beamSprites([step](mTLayerSprite& s) { s.Alpha -= step; });
        if (Flash->Alpha < 0) {
            LaserBeamTarget.Reset();
            target->FakeCollision(this, kLaserDamage);
        }
    }
    return 0;
}

// ---- Shots ----------------------------------------------------------------------------------------

int TPlayerShipBullet::Update() {
    Move();
    OnTimerFade();
    return 0;
}

// Each update lowers Timer by one. From -1 to -9 the alpha fades, so -5 gives 0.5. At -10 the shot
// is removed and counted as missed. A shot with Timer 5 goes on its 16th update.
int TPlayerShipBullet::OnTimerFade() {
    if (Timer <= -10) {
        if (PlayerShip) PlayerShip->MissedCounter += 1;
        Remove();
        return 0;
    }
    if (Timer < 0) Alpha = 1.0f - float(-Timer) / 10.0f;
    Timer -= 1;
    return 0;
}

int TPlayerShipBullet::OnCollision(mTLayerSprite* other) {
    Impact(*this, other);
    return 0;
}

int TPlayerShipBigLaser::Update() {
    Move();
    OnTimerFade();
    return 0;
}

// A Remove call while Timer is above 0 does nothing. Removal happens only once OnTimerFade has run
// the timer down.
int TPlayerShipBigLaser::Remove() {
    if (Timer <= 0) return TQuellarSprite::Remove();
    return 0;
}

// The big laser makes no sparks or impact sound.
int TPlayerShipBigLaser::OnCollision(mTLayerSprite*) { return 0; }

int TPlayerShipBouncingBullet::Update() {
    Move();
    // The radius grows by 2 per update while it is below 20.
    if (SineRadius < 20) SineRadius += 2;
    OnTimerFade();
    return 0;
}

int TPlayerShipBouncingBullet::OnCollision(mTLayerSprite* other) {
    Impact(*this, other);
    return 0;
}

// ---- The nuke ------------------------------------------------------------------------------------

int NukeCheck() {
    // A nuke needs the ship, the playfield and the engine, enabled controls, a nuke in Weapons6,
    // play mode and a fresh press of control D. Firing empties Weapons6 and sets SpawnPause to
    // 300.
    if (!PlayerShip || !GamePlayfield || !CurrentEngine) return 0;
    if (PlayerShip->ControlsEnabled == 0 || PlayerShip->Weapons6 == 0 || GamePlayfield->Mode != TDirectorMode::kPlay)
        return 0;
    const auto& profile = PlayerProfiles[0];
    if (!profile || !profile->ControlD) return 0;
    if (!InputHit(profile->ControlD->Key, profile->ControlD->JoystickButton, profile->JoyPort)) return 0;
    PlayerShip->Weapons6 = 0;
    SpawnPause = 300;
    const auto cargo = GameSpriteImage("crg");
    // On every layer, enabled, non-invincible attackers are hit, except those drawn with the "crg"
    // image. Actors are Nuked and other sprites are removed. If "crg" is not found, nothing is
    // exempt.
    for (const auto& layer : CurrentEngine->Layerlist) {
        if (!layer) continue;
        for (const auto& sprite : layer->Spritelist) {
            if (!sprite || sprite->CollisionName != "Attacker" || sprite->Enabled == 0 || sprite->Invincible != 0)
                continue;
            if (cargo && sprite->SpriteImage == cargo) continue;
            if (auto* actor = dynamic_cast<TQuellarSprite*>(sprite.get()))
                actor->Nuked();
            else
                sprite->Remove();
        }
    }
    // Every warp gate goes; a machine standing on the gates' layer stays whole. (A missing gate
    // layer must not turn into "every layer".)
    if (auto gates = SceneLayer(kGatesLayer)) {
        for (const auto& entry : gates->Spritelist) {
            if (!entry) continue;
            auto sprite = entry;
            if (auto* actor = dynamic_cast<TQuellarSprite*>(sprite.get()); actor && actor->SparedByNukeClear) continue;
            // Enabled is saved before Remove so that it can be restored for tattooed sprites.
            const int enabled = sprite->Enabled;
            sprite->Remove();
            if (sprite->Tattoo) sprite->Enabled = enabled;  // tattooed sprites stay as they were
        }
    }
    PlaySfx(Explosion1Sound, 0.2f, 0, 0, 0.5f);
    // NukeAlpha starts at 1 here. ExitGame sets it back to 0.
    GamePlayfield->NukeAlpha = 1.0f;
    return 0;
}
