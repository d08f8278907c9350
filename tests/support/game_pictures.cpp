// What a test reads of the game's sprites and pictures, and the common steps of a boss fight.
#include "tests/support/game_pictures.h"

#include "framework/media/images.h"
#include "framework/numbers.h"
#include "game/bosses/bigboss.h"
#include "game/play/gameplayfield.h"
#include "game/world/globals.h"
#include "game/world/leveltable.h"
#include "platform/codecs/png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace gametest {

namespace {

// The build folder: tests start there, and the game's start-up moves into the installation.
const std::filesystem::path kBuildFolder = std::filesystem::current_path();

}  // namespace

// The layer's Mulu scales how far the camera shifts the sprite, and a sprite whose layer is gone
// moves with the camera in full (1). For example RealX 500, CameraX 200, Mulu 0.5 and playfield x
// 16 give 500 - 100 + 16 = 416 before TruncToInt.
OnScreen ScreenPlace(mTLayerSprite& sprite) {
    const auto layer = sprite.Layer.lock();
    const float mulu = layer ? layer->Mulu : 1.0f;
    return {TruncToInt(sprite.RealX() - GamePlayfield->CameraX * mulu + GamePlayfield->x),
            TruncToInt(sprite.RealY() - GamePlayfield->CameraY * mulu + GamePlayfield->y)};
}

double ChangedShare(const platform::Pixmap& a, const platform::Pixmap& b, OnScreen centre, int half, int threshold) {
    int changed = 0, all = 0;
    // The box is 2 * half + 1 pixels wide and tall around the centre, sampled at every other
    // column and row.
    for (int y = centre.Y - half; y <= centre.Y + half; y += 2)
        for (int x = centre.X - half; x <= centre.X + half; x += 2) {
            // Places outside a are neither counted nor read; b is read at the same places, so it
            // must be at least as large as a.
            if (x < 0 || y < 0 || x >= a.Width || y >= a.Height) continue;
            ++all;
            const std::uint32_t p = a.Read(x, y), q = b.Read(x, y);
            // For example (10, 20, 30) against (40, 20, 0) differs by 30 + 0 + 30 = 60, which is
            // over the default threshold of 48.
            const int d = std::abs(int(platform::RedOf(p)) - int(platform::RedOf(q))) +
                          std::abs(int(platform::GreenOf(p)) - int(platform::GreenOf(q))) +
                          std::abs(int(platform::BlueOf(p)) - int(platform::BlueOf(q)));
            if (d > threshold) ++changed;
        }
    // A box wholly off the picture has no sampled pixel and gives 0.
    return all ? double(changed) / all : 0;
}

double LitShare(const platform::Pixmap& pixels, int left, int top, int right, int bottom) {
    int lit = 0, all = 0;
    // Nothing is clipped here, so the box must lie inside the picture; for example (40, 30, 21)
    // sums to 91 and counts as lit.
    for (int y = top; y < bottom; y += 2)
        for (int x = left; x < right; x += 2, ++all) {
            const std::uint32_t p = pixels.Read(x, y);
            if (platform::RedOf(p) + platform::GreenOf(p) + platform::BlueOf(p) > 90) ++lit;
        }
    return all ? double(lit) / all : 0;
}

TwoPictures DrawWithoutAndWith(const std::vector<mTLayerSprite*>& sprites) {
    // Both pictures come from the same frame: only Visible changes between the two renders, and no
    // engine update runs.
    const auto pictureWith = [&](byte visible) {
        for (mTLayerSprite* sprite : sprites) sprite->Visible = visible;
        EngineRender();
        return GrabScreen();
    };
    TwoPictures pictures;
    pictures.Without = pictureWith(0);
    // The sprites are left Visible afterwards, whatever they were before.
    pictures.With = pictureWith(1);
    return pictures;
}

void SaveScreenshot(const platform::Pixmap& picture, const std::string& name) {
    // kBuildFolder was taken when the program started, so the file lands in the build folder even
    // after the start-up has changed the working directory.
    const auto folder = kBuildFolder / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::SavePng(picture, (folder / name).string())) << name;
}

void LeaveOnly(GameHarness& game, std::initializer_list<int> keptKinds) {
    for (int kind = 0; kind < kEnemyKindCount; ++kind)
        if (std::find(keptKinds.begin(), keptKinds.end(), kind) == keptKinds.end())
            *LevelParameters->Kind(kind).Max = 0;
    for (const auto& s : SceneLayer(kActorsLayer)->Spritelist)
        if (s && s->Countdown != 0) s->Remove();
    CurrentEngine->SpriteCountdown = 1;
    PodsOut = PodIn = 0;
    game.Ship().CollisionEnabled = 0;
}

void ShootDownRingBoss(GameHarness& game, std::shared_ptr<TQuellarSprite> boss, int stamina,
                       const std::vector<std::weak_ptr<mTLayerSprite>>& parts) {
    // ASSERT returns from this function at once, so nothing below runs when the player has already
    // lost a life.
    ASSERT_EQ(game.Mode(), TDirectorMode::kPlay) << "the fight took a life";
    EXPECT_EQ(boss->Stamina, stamina);
    boss->FakeCollision(&game.Ship(), stamina);
    EXPECT_EQ(boss->Enabled, 0);
    // Drops this function's own reference, so the check on parts after 120 updates is not kept
    // alive by it.
    boss.reset();
    EXPECT_EQ(CurrentEngine->SpriteCountdown, 0);
    // Collisions come back on before stepping, because LeaveOnly turned them off.
    game.Ship().CollisionEnabled = 1;
    ASSERT_GE(game.StepUntil([&] { return game.Mode() != TDirectorMode::kPlay; }, 5), 0);
    EXPECT_TRUE(InLevelEnd(game.Mode())) << "the level ends: " << game.Mode();
    game.Step(120);
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_TRUE(parts[i].expired()) << i;
    EXPECT_EQ(EngineSpritesOf<TBigBoss1Bullit>() + EngineSpritesOf<TBigBoss1ExplosionShrapnel>() +
                  EngineSpritesOf<TBigBossSpark>(),
              0);
}

}  // namespace gametest
