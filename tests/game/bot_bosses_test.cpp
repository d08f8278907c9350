// The scripted pilot plays the last two levels: 49 and 50 with the end boss, whose completion ends
// the round and goes on to level 1 of the next, headless, each from its start to the start of the
// next level: the level ends with every counted actor gone, the engine's count at 0, no pod left
// out and a score that never went below 0. A level whose record needs an actor kind without a
// registered maker fails, naming the kinds.
#include "tests/support/bot_levels.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Last, BotLevel, ::testing::Values(BotCase{49, 40000}, BotCase{50, 40000}), BotCaseName);

}  // namespace
