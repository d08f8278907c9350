// The scripted pilot plays levels 12 to 19 (jellyfish, rocket launchers, mushrooms, cubes, death
// stars, a laser wall) headless, each from its start to the start of the next level: the level ends
// with every counted actor gone, the engine's count at 0, no pod left out and a score that never
// went below 0. A level whose record needs an actor kind without a registered maker fails, naming
// the kinds.
#include "tests/support/bot_levels.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Third, BotLevel,
                         ::testing::Values(BotCase{12, 20000}, BotCase{13, 20000}, BotCase{14, 20000},
                                           BotCase{15, 20000}, BotCase{16, 20000}, BotCase{17, 20000},
                                           BotCase{18, 20000}, BotCase{19, 20000}),
                         BotCaseName);

}  // namespace
