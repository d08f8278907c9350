// A headless world for enemy tests, on WorldTest: the game engine and playfield, the game's layers
// (11 the actors', 9 the gates'), the real ship at world x 3000, the gate grids of the start-up,
// every registered enemy kind, stand-in sprite images under the game's short names, a chosen
// effects level and the random generator back at its seed. Sounds stay silent (null) until a
// test loads the ones it listens for with Audible, so every effect channel it sees is one of them.
// Header-only: the support library does not link the game.
#pragma once
#include "game/enemies/bigsaucer.h"
#include "game/enemies/enemy.h"
#include "game/startup/actor_families.h"
#include "platform/audio.h"
#include "platform/bank.h"
#include "tests/support/world_fixture.h"

#include <functional>
#include <memory>
#include <vector>

namespace enemytest {

using worldtest::SolidImage;

class EnemyTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ParticleLimit = 200;
        SfxVolume = 1.0f;
        StopSfxChannels();
        ParticleImage = SolidImage(16, 16);
        RingImage = SolidImage(32, 32);
        const struct {
            const char* name;
            int w, h, frames;
        } images[] = {
            {"aex", 64, 64, 8},  {"sta", 8, 8, 249},  {"bh", 8, 8, 1},     {"pho", 8, 8, 16},     {"spa", 8, 8, 1},
            {"sau", 48, 24, 24}, {"saw", 40, 40, 24}, {"spk", 32, 32, 4},  {"rob", 96, 64, 17},   {"rov", 96, 64, 17},
            {"spi", 96, 64, 16}, {"mus", 66, 52, 20}, {"mro", 8, 26, 12},  {"hoo", 60, 60, 16},   {"hop", 32, 32, 8},
            {"jel", 44, 52, 12}, {"lwt", 32, 20, 4},  {"lwb", 32, 20, 4},  {"lwm", 16, 32, 1},    {"tnk", 96, 48, 24},
            {"top", 96, 48, 36}, {"las", 16, 8, 1},   {"bal", 48, 48, 16}, {"pla", 32, 8, 1},     {"rla", 32, 8, 1},
            {"rls", 64, 32, 1},  {"bb1", 96, 96, 30}, {"bgn", 8, 8, 360},  {"mb1", 224, 160, 32}, {"shl", 64, 64, 1},
            {"min", 48, 48, 14}, {"prp", 64, 40, 16}, {"pyr", 64, 64, 16}, {"cnr", 64, 64, 8},    {"rck", 32, 16, 12},
            {"cub", 48, 48, 24}, {"dts", 40, 40, 16}, {"rl", 64, 48, 13},  {"rad", 32, 32, 24}};
        for (const auto& image : images) SpriteImageNames[image.name] = SolidImage(image.w, image.h, image.frames);
        BigSaucerImage = SolidImage(160, 64, 4);    // loaded as if a big saucer had come
        BulletImage = SolidImage(16, 8);            // the pooper's bomb, the big boss's bullet
        PickupRocketImage = SolidImage(32, 16, 4);  // the tracker
        BuildStargateGrid(0, 182, 20, 2, 300, 10);
        ShuffleStargates();
        BuildGroundStargates(0, 20, 300, 10);
        ShuffleGroundStargates();
        RegisterEnemies();
        ChooseFxLevel(2);
        platform::ResetRandomForTests();
    }

    void TearDown() override {
        StopSfxChannels();
        BounceSound.reset();
        Warning2Sound.reset();
        BigSaucerImage.reset();
        BulletImage.reset();
        PickupRocketImage.reset();
        RingImage.reset();
        ParticleLimit = 100;
        WorldTest::TearDown();
    }

    void ChooseFxLevel(int level) { FxLevel = level; }

    // A short silent sound in the slot, so playing it opens an effect channel.
    void Audible(SoundPtr& slot) {
        auto bank = std::make_shared<platform::Bank>(std::size_t(4000), std::uint8_t(0));
        slot =
            LoadSound(platform::CreateStaticAudioSample(bank, 0, 2000, platform::kMixRate, platform::AudioMono16LE), 0);
    }

    // The effect channels opened so far, in order.
    struct Heard {
        float Rate, Pan, Volume;
    };
    std::vector<Heard> Sounds() {
        std::vector<Heard> heard;
        for (const auto& channel : SfxChannels)
            heard.push_back(
                {platform::ChannelRate(channel), platform::ChannelPan(channel), platform::ChannelVolume(channel)});
        return heard;
    }

    // One spawn of the kind now: one to come, no pause before it, a pause of 100 after it.
    template <class T>
    std::shared_ptr<T> Spawn(TEnemyKind kind) {
        TLevelParameter::Counters counters = LevelParameters->Kind(kind);
        *counters.Max = 1;
        *counters.DelayCounter = 0;
        *counters.MinimumDelay = *counters.MaximumDelay = 100;
        return std::dynamic_pointer_cast<T>(SpawnEnemy(kind));
    }

    // An enemy made by its kind's maker and placed at (x, y) on the actors' layer, already arrived
    // and active, counted toward the level like a spawned one.
    template <class T>
    std::shared_ptr<T> Place(TEnemyKind kind, float x, float y) {
        auto enemy = std::dynamic_pointer_cast<T>(EnemySpawners[std::size_t(kind)].Create());
        enemy->AddLast(&Layer(kActorsLayer));
        enemy->SetCollisionName("Attacker");
        enemy->SetPosition(x, y);
        enemy->ArrivalSize = 0;
        enemy->Points = 1;
        enemy->VisibleOnRadar = 1;
        enemy->Countdown = 1;
        engine->SpriteCountdown += 1;
        return enemy;
    }

    int CountOf(int layer, const std::function<bool(mTLayerSprite&)>& match) {
        int n = 0;
        for (const auto& s : Layer(layer).Spritelist)
            if (s && match(*s)) ++n;
        return n;
    }
    template <class T>
    int CountClass(int layer = 11) {
        return CountOf(layer, [](mTLayerSprite& s) { return dynamic_cast<T*>(&s) != nullptr; });
    }
};

}  // namespace enemytest
