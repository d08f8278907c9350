/*
 * Keeps, per installation, the highest update serial a user's runs verified, as text lines in the
 * user's data folder. Installations are keyed by the SHA-256 hex of their fixed path.
 * ReadKnownSerials parses the file into a map, and KnownSerialsText writes a map back in the same
 * line form. RememberedSerial only reads. RememberSerial reads once without the lock, then takes
 * the lock file, reads again and replaces the file whole. OpenDataFolder decides which folder
 * either of them may use.
 */
#include "launcher/known_serials.h"

#include "launcher/update_signature.h"
#include "platform/files.h"
#include "platform/signing.h"

#include <algorithm>
#include <string_view>

namespace {

// Two hex digits per byte of a SHA-256 digest.
constexpr std::size_t kKeyLength = 64;

bool IsKey(std::string_view text) {
    // Upper-case digits do not form a key, so a line written with them is dropped rather than kept
    // under a second key.
    return text.size() == kKeyLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::map<std::string, std::uint64_t> ReadFrom(const platform::Folder& folder) {
    // When ReadFile gives no bytes (no file, or one over the limit), the result is an empty map:
    // nothing is remembered.
    const auto bytes = folder.ReadFile(kKnownSerialsFileName, kMaxKnownSerialsSize);
    return bytes ? ReadKnownSerials(bytes->data(), bytes->size()) : std::map<std::string, std::uint64_t>{};
}

// The data folder as the memory may use it (see known_serials.h); invalid when it may not.
platform::Folder OpenDataFolder(const std::string& dataFolder, bool make) {
    // An empty name gives an invalid folder, so nothing is read and RememberSerial returns false.
    if (dataFolder.empty()) return {};
    if (platform::RunningAsRoot()) {
        const std::string path = platform::FixPath(dataFolder);
        // The folder is opened one step below "/", so the path must be absolute after FixPath; a
        // relative one is refused.
        if (path.empty() || path[0] != '/') return {};
        platform::Folder folder = platform::Folder::Open("/").OpenFolder(path.substr(1));
        return folder.IsOwnClosed() ? std::move(folder) : platform::Folder();
    }
    // Only a non-root run makes missing folders, and only when asked to, as RememberSerial does;
    // RememberedSerial never makes one.
    if (make && !platform::MakeFolders(dataFolder)) return {};
    return platform::Folder::Open(dataFolder);
}

}  // namespace

std::string InstallationKey(const std::string& installation) {
    const std::string path = platform::FixPath(installation);
    const platform::Sha256Digest digest = platform::Sha256(path.data(), path.size());
    return HexText(digest.data(), digest.size());
}

std::map<std::string, std::uint64_t> ReadKnownSerials(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, std::uint64_t> serials;
    // A null pointer reads as empty, whatever size is given.
    const std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) break;  // a last line without its LF was cut short
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // The shortest line kept is 66 characters before its LF: 64 key digits, the space at index
        // 64, and at least one serial character. For example, "abc 5" is skipped.
        if (line.size() <= kKeyLength + 1 || line[kKeyLength] != ' ' || !IsKey(line.substr(0, kKeyLength))) continue;
        const auto serial = SerialFromText(line.substr(kKeyLength + 1));
        if (!serial) continue;
        // operator[] inserts 0 for a new key, so max keeps the first serial. For a repeated key, 7
        // and then 5 keeps 7.
        std::uint64_t& kept = serials[std::string(line.substr(0, kKeyLength))];
        kept = std::max(kept, *serial);
    }
    return serials;
}

std::string KnownSerialsText(const std::map<std::string, std::uint64_t>& serials) {
    std::string text;
    // std::map goes through its keys in order, so equal maps always give byte-equal files.
    for (const auto& [key, serial] : serials) text += key + " " + std::to_string(serial) + "\n";
    return text;
}

std::optional<std::uint64_t> RememberedSerial(const std::string& dataFolder, const std::string& installation) {
    const auto serials = ReadFrom(OpenDataFolder(dataFolder, false));
    const auto found = serials.find(InstallationKey(installation));
    return found != serials.end() ? std::optional<std::uint64_t>(found->second) : std::nullopt;
}

bool RememberSerial(const std::string& dataFolder, const std::string& installation, std::uint64_t serial,
                    double waitMs) {
    // A missing folder is made here; without a folder nothing is written and the result is false.
    const platform::Folder folder = OpenDataFolder(dataFolder, true);
    if (!folder) return false;
    const std::string key = InstallationKey(installation);
    const auto remembered = [&](const std::map<std::string, std::uint64_t>& serials) {
        const auto found = serials.find(key);
        // An equal serial also counts as remembered, so a repeated run writes nothing.
        return found != serials.end() && found->second >= serial;
    };
    // Nothing to write, so no lock to wait for.
    if (remembered(ReadFrom(folder))) return true;
    const platform::LockFile lock = folder.TakeLockFile(kKnownSerialsLockName, waitMs);
    if (!lock.Taken()) return false;
    // Read again under the lock: another run may have replaced the file since the first read, and
    // writing the older map would drop its entry.
    auto serials = ReadFrom(folder);
    if (remembered(serials)) return true;
    serials[key] = serial;
    const std::string text = KnownSerialsText(serials);
    // The whole map is written back, with the other installations' keys, and the write's success
    // is the result.
    return platform::WriteFileAtomic(folder, kKnownSerialsFileName, text.data(), text.size());
}
