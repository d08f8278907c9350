// The contact sheet: every generated picture on one page, labelled by path, for people to look at.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/writer.h"

namespace assetgen {

// Draws the pictures listed in the manifest (read back from dist and builtin) into the PNG `file`.
// Returns 0 on success, a non-zero exit code otherwise.
int WriteContactSheet(const std::vector<ManifestEntry>& manifest, const std::filesystem::path& dist,
                      const std::filesystem::path& builtin, const std::string& file);

}  // namespace assetgen
