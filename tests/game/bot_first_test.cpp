// The scripted pilot plays the first levels of the game (saucers, sawcers, spikes, pod suckers)
// headless, each from its start to the start of the next level: the level ends with every counted
// actor gone, the engine's count at 0, no pod left out and a score that never went below 0. A level
// whose record needs an actor kind without a registered maker fails, naming the kinds.
#include "tests/support/bot_levels.h"

namespace {

INSTANTIATE_TEST_SUITE_P(First, BotLevel, ::testing::Values(BotCase{1, 20000}, BotCase{2, 20000}, BotCase{3, 20000}),
                         BotCaseName);

}  // namespace
