#include "tools/assetgen/contact_sheet.h"

#include <cstdio>

namespace assetgen {

// Placeholder until the contact sheet is drawn.
int WriteContactSheet(const std::vector<ManifestEntry>&, const std::filesystem::path&, const std::filesystem::path&,
                      const std::string& file) {
    std::fprintf(stderr, "assetgen: the contact sheet is not drawn yet (%s)\n", file.c_str());
    return 1;
}

}  // namespace assetgen
