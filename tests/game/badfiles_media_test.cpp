// The installation's pictures, sounds, music and fonts, each cut short and garbled in turn
// (tests/support/bad_files.h).
#include "tests/support/bad_files.h"

namespace badfiles {

INSTANTIATE_TEST_SUITE_P(EveryKind, BadFiles, Cases({kSpritePng, kSceneryPng, kFontPng, kMenuPng, kWav, kOgg, kFont}),
                         CaseName);

}  // namespace badfiles
