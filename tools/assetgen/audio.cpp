#include "tools/assetgen/writer.h"

namespace assetgen {

void GenerateAudio(Writer&) {}

}  // namespace assetgen
