#include "tools/assetgen/writer.h"

namespace assetgen {

void GenerateData(Writer&) {}

}  // namespace assetgen
