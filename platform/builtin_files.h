// Built-in files: data compiled into the program by the build's embed step
// (quellar_embed_files in cmake/Embed.cmake) and opened as "incbin::" + name.
// The generated source registers its files while the program starts (static initialisation), and
// the embed step makes every program that links the target keep that source. RegisterBuiltinFiles
// is the start-up's explicit step: it makes sure that has happened and reports the count.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Registers (or replaces) a built-in file. The bytes must outlive the program's use of them.
void RegisterBuiltinFile(const std::string& name, const void* data, std::size_t size);
// The bytes of a built-in file; nullopt when no file has that name (names match exactly).
std::optional<std::span<const std::uint8_t>> FindBuiltinFile(const std::string& name);
std::vector<std::string> BuiltinFileNames();
// The program's start-up step: returns how many built-in files are registered.
std::size_t RegisterBuiltinFiles();

}  // namespace platform
