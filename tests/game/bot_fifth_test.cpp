// The scripted pilot plays level 44, with two laser walls travelling opposite ways at two heights,
// headless, from its start to the start of the next level: the walls fall to the pilot's shots
// (the beams cannot be destroyed, only the emitters), the level ends with every counted actor
// gone, the engine's count at 0, no pod left out and a score that never went below 0.
#include "tests/support/bot_levels.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Fifth, BotLevel, ::testing::Values(BotCase{44, 30000}), BotCaseName);

}  // namespace
