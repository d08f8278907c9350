// The installation's scenes, layer settings, sprite-image side files, recorded sequences and video
// settings, each cut short and garbled in turn (tests/support/bad_files.h).
#include "tests/support/bad_files.h"

namespace badfiles {

INSTANTIATE_TEST_SUITE_P(EveryKind, BadFiles, Cases({kScene, kLayerSettings, kSideFiles, kRecordings, kVideoIni}),
                         CaseName);

}  // namespace badfiles
