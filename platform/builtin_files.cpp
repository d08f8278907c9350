/*
 * Keeps a table from names to byte ranges of built-in files behind one mutex, so registration from
 * static initialisers and later lookups may overlap. Registering adds or replaces an entry,
 * lookups and the name list read it, and the start-up step reports how many entries there are.
 */
#include "platform/builtin_files.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

struct Registry {
    std::mutex Lock;
    std::map<std::string, std::span<const std::uint8_t>> Files;
};

// Built on first use: generated sources register from static initialisers in any order.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterBuiltinFile(const std::string& name, const void* data, std::size_t size) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.Lock);
    // Only the pointer and length are stored, so registering a name again just points its entry at
    // the new bytes.
    r.Files[name] = std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data), size);
}

std::optional<std::span<const std::uint8_t>> FindBuiltinFile(const std::string& name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.Lock);
    auto it = r.Files.find(name);
    if (it == r.Files.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> BuiltinFileNames() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.Lock);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : r.Files) names.push_back(name);
    return names;
}

std::size_t RegisterBuiltinFiles() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.Lock);
    return r.Files.size();
}

}  // namespace platform
