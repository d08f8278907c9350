// The game world of WorldTest with the real ship in the game's layers: the ship, its flash, flame
// and shield in layer 11 (the ship and shield in the collision list), the beam and its glows in
// layer 12. The ship's pictures, the shot and flame images are small solid images, so collisions
// and the facing of the ship work; the ship has arrived (no warp-in growth) and player profile 0
// has the game's default keys. Helpers hold keys, run ship updates and find the sprites of a class.
// Header-only: the support library does not link the game.
#pragma once
#include "framework/scene/particles.h"
#include "framework/system/input.h"
#include "game/play/playership.h"
#include "game/play/weapons.h"
#include "game/world/resources.h"
#include "platform/headless.h"
#include "tests/support/world_fixture.h"

#include <memory>
#include <vector>

namespace shiptest {

using worldtest::SolidImage;

inline constexpr int kKeyUp = 38, kKeyDown = 40, kKeyLeft = 37, kKeyRight = 39;
inline constexpr int kKeyGuns = 77, kKeyLaser = 188, kKeyBoost = 190, kKeyNuke = 191;

class ShipTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        // The images first: the ship takes its pictures when it is made.
        ShipRightImage = SolidImage(64, 32, 17);
        ShipLeftImage = SolidImage(64, 32, 17);
        ShieldImage = SolidImage(96, 96);
        RedBulletImage = SolidImage(16, 4);
        PurpleBulletImage = SolidImage(16, 4);
        BlueBulletImage = SolidImage(16, 4);
        for (auto& image : SparkImages) image = SolidImage(8, 8);
        for (auto& image : BoostImages) image = SolidImage(16, 8);
        GreenLaserImage = SolidImage(8, 4);
        PickupRocketImage = SolidImage(16, 8);
        worldtest::WorldTest::SetUp();
        ParticleImage = SolidImage(8, 8);
        auto& profile = *PlayerProfiles[0];
        SetControl(*profile.ControlUp, kKeyUp, -1);
        SetControl(*profile.ControlDown, kKeyDown, -1);
        SetControl(*profile.ControlLeft, kKeyLeft, -1);
        SetControl(*profile.ControlRight, kKeyRight, -1);
        SetControl(*profile.ControlA, kKeyGuns, 0);
        SetControl(*profile.ControlB, kKeyLaser, 1);
        SetControl(*profile.ControlC, kKeyBoost, 2);
        SetControl(*profile.ControlD, kKeyNuke, 3);
        // The world fixture's ship, remade so it takes the pictures above.
        Layer(kActorsLayer).Spritelist.Remove(ship);
        ship = New<TPlayerShip>();
        PlayerShip = ship;
        ship->PlaceCompanions(&Layer(kActorsLayer), &Layer(kBeamLayer));
        ship->SetPosition(3000, 400);
        ship->ArrivalSize = 0;
        ship->Stamina = 400;
        ship->Enabled = 1;
    }

    void TearDown() override {
        ShipRightImage.reset();
        ShipLeftImage.reset();
        ShieldImage.reset();
        RedBulletImage.reset();
        PurpleBulletImage.reset();
        BlueBulletImage.reset();
        for (auto& image : SparkImages) image.reset();
        for (auto& image : BoostImages) image.reset();
        GreenLaserImage.reset();
        PickupRocketImage.reset();
        platform::headless::Reset();
        ResetInputLatches();
        MusicVolume = 1.0f;
        SfxVolume = 1.0f;
        ParticleLimit = 100;
        worldtest::WorldTest::TearDown();
    }

    static void SetControl(mTPlayerControlSet& control, int key, int button) {
        control.Key = key;
        control.JoystickButton = button;
    }

    static void Hold(int key, bool down = true) { platform::headless::SetKey(key, down); }
    static void Release(int key) { platform::headless::SetKey(key, false); }

    // Ship updates on their own, without the rest of the engine.
    void Fly(int count = 1) {
        for (int i = 0; i < count; ++i) {
            ship->Previous();
            ship->Update();
        }
    }

    // The live sprites of class T in the layer.
    template <class T>
    std::vector<std::shared_ptr<T>> All(int layer = 11) {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& sprite : Layer(layer).Spritelist)
            if (auto typed = std::dynamic_pointer_cast<T>(sprite)) found.push_back(typed);
        return found;
    }

    // An enemy as the game makes them: collision name "Attacker", in the collision list.
    std::shared_ptr<TQuellarSprite> Enemy(float x, float y, int stamina = 1, int size = 32) {
        auto enemy = Add<TQuellarSprite>(x, y);
        enemy->SpriteImage = SolidImage(size, size);
        enemy->Stamina = stamina;
        enemy->SetCollisionName("Attacker");
        return enemy;
    }
};

}  // namespace shiptest
