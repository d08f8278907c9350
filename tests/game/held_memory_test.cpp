// What the game holds on to over time: every allocation of this test program goes through the
// counting operator new below, so a test can see the number of blocks still held return to where it
// was after actors have come and gone, or after whole games.
#include "game/enemies/saucers.h"
#include "platform/headless.h"
#include "tests/support/enemy_fixture.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<long> liveBlocks{0};

void* Allocate(std::size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    liveBlocks.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void Release(void* block) noexcept {
    if (!block) return;
    liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    std::free(block);
}

long LiveBlocks() { return liveBlocks.load(std::memory_order_relaxed); }

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

namespace {

using enemytest::EnemyTest;

// An enemy that came through its gate and left the game again leaves nothing behind, however many
// came before it: the spawner's count of the living must not keep the memory of the dead.
TEST_F(EnemyTest, EnemiesThatCameAndWentLeaveNoMemoryBehind) {
    auto comeAndGo = [&](int times) {
        for (int i = 0; i < times; ++i) {
            auto saucer = Spawn<TSaucer>(kSaucer);
            ASSERT_TRUE(saucer);
            saucer->Remove();
            ClearSprites(1, &Layer(kGatesLayer), 0);  // its gate
        }
    };
    comeAndGo(50);  // lists and pools at their working size
    const long before = LiveBlocks();
    comeAndGo(400);
    EXPECT_LE(LiveBlocks() - before, 20) << "blocks still held after 400 saucers came and went";
    EXPECT_EQ(EnemiesAlive(kSaucer), 0);
}

// Whole games, each left with Esc after a stretch of play: back at the title the game holds as
// many blocks as after the game before.
TEST(HeldMemory, AGameLeftForTheTitleHoldsNoMoreThanTheOneBefore) {
    gametest::GameHarness game;
    game.Boot();
    // On the game's clock, as the run loop runs it: sounds queued for later come due.
    auto tick = [&](int updates) {
        for (int i = 0; i < updates; ++i) {
            platform::headless::AdvanceTime(CurrentEngine->UpdateTime);
            game.Step();
        }
    };
    auto playAndLeave = [&] {
        StartLevel = 1;
        ASSERT_GE(game.StartGameAndPlay(5000), 0);
        platform::headless::SetKey(game.Profile().ControlA->Key, true);  // GUNS
        tick(3000);
        platform::headless::SetKey(game.Profile().ControlA->Key, false);
        game.Press(gametest::GameHarness::kKeyEscape);
        ASSERT_EQ(game.Mode(), TDirectorMode::kTitle);
        tick(300);
        game.BackToTitle();
    };
    std::vector<long> held;
    for (int n = 0; n < 6; ++n) {
        playAndLeave();
        held.push_back(LiveBlocks());
    }
    // The first game brings caches and lists to their working size. What a title holds differs a
    // little with what it was doing when left: the least of a few games is compared.
    const long early = std::min(held[1], held[2]);
    const long late = std::min({held[3], held[4], held[5]});
    EXPECT_LE(late - early, 10) << "held after each game: " << held[0] << ", " << held[1] << ", " << held[2] << ", "
                                << held[3] << ", " << held[4] << ", " << held[5];
}

}  // namespace
