// The scripted pilot plays levels 21 to 26 (crushers, rocket containers, the big saucer, the big
// boss) headless, each from its start to the start of the next level: the level ends with every
// counted actor gone, the engine's count at 0, no pod left out and a score that never went below 0.
// A level whose record needs an actor kind without a registered maker fails, naming the kinds.
#include "tests/support/bot_levels.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Fourth, BotLevel,
                         ::testing::Values(BotCase{21, 20000}, BotCase{22, 20000}, BotCase{23, 20000},
                                           BotCase{24, 20000}, BotCase{25, 30000}, BotCase{26, 20000}),
                         BotCaseName);

}  // namespace
