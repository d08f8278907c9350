// The manifest file: one line per generated file, read back by the tests and the contact sheet.
// Line format (tab-separated): kind, program, path, width, height, same-as.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/writer.h"

namespace assetgen {

const char* KindName(Kind kind);
std::optional<Kind> KindFromName(const std::string& name);

void WriteManifestFile(const std::vector<ManifestEntry>& entries, const std::filesystem::path& file);
// Empty when the file is missing; lines that do not parse are skipped.
std::vector<ManifestEntry> ReadManifestFile(const std::filesystem::path& file);

// Where a file of the manifest lies on disk. Built-in names may hold ".." components (the update
// manager's names do); on disk each ".." becomes "dotdot" so nothing escapes the built-in folder.
std::filesystem::path BuiltinDiskName(const std::string& name);
std::filesystem::path EntryFile(const ManifestEntry& entry, const std::filesystem::path& dist,
                                const std::filesystem::path& builtin);

// PNG encoding shared by the writer and the contact sheet: 8-bit RGBA, no time chunk.
std::vector<std::uint8_t> EncodePng(const Rgba& picture);

}  // namespace assetgen
