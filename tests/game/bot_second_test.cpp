// The scripted pilot plays levels of the second wave of invaders (pyramids, robos, cannons, mines,
// hoops, tanks) headless, each from its start to the start of the next level: the level ends with
// every counted actor gone, the engine's count at 0, no pod left out and a score that never went
// below 0. A level whose record needs an actor kind without a registered maker fails, naming the
// kinds.
#include "tests/support/bot_levels.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Second, BotLevel,
                         ::testing::Values(BotCase{4, 20000}, BotCase{6, 20000}, BotCase{7, 20000}, BotCase{8, 20000},
                                           BotCase{9, 20000}, BotCase{11, 20000}),
                         BotCaseName);

}  // namespace
