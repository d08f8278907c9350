// Fuzzes the update list "launcher.dat" as the download manager reads it: the input's lines go
// through the manager's own list reader and CreateDataBase (the name rules and the number fields),
// with and without the ".update" suffix stripped. Every accepted entry has names that stay below
// the cache and the installation, an address whose name is percent-encoded (and decodes back to
// the name), sizes within the limits, and no two entries land on one file or
// one on a folder of another; every line of four fields is either accepted or refused, and its
// number fields read as plain decimals or not at all.
#include "framework/text.h"
#include "launcher/download_manager.h"
#include "launcher/update_list.h"
#include "tests/support/percent.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace {

class Manager : public mTDownloadManager {
public:
    using mTDownloadManager::AddFilelistText;
};

std::size_t Count(const std::string& text, char c) { return std::size_t(std::count(text.begin(), text.end(), c)); }

// A name that stays inside the folder it is put below, whatever the system makes of it: relative,
// already in its plainest form (no ".", "..", or empty parts), and free of what other systems
// read as folder or drive separators and of control characters.
bool StaysInside(const std::string& name) {
    const std::filesystem::path path(name);
    if (name.empty() || !path.is_relative() || path.lexically_normal() != path || *path.begin() == "..") return false;
    for (const auto& part : path)
        if (part == "." || part == ".." || part.empty()) return false;
    for (unsigned char c : name)
        if (c < 32 || c == 127 || c == '\\' || c == ':') return false;
    return true;
}

// A number field as the list writes it: an optional minus where one is allowed, then one to ten
// decimal digits.
std::optional<std::int64_t> PlainNumber(const std::string& text, bool allowNegative) {
    const std::size_t digits = text.size() - (allowNegative && !text.empty() && text[0] == '-' ? 1 : 0);
    if (digits < 1 || digits > 10 || text.find_first_not_of("0123456789", text.size() - digits) != std::string::npos)
        return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// What may stand in a request path as it is: letters, digits, "-", ".", "_", "~", "/" and "%".
bool PlainRequest(const std::string& text) {
    for (unsigned char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
              c == '_' || c == '~' || c == '/' || c == '%'))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bank bank(data, data + size);
    for (byte strip : {byte(0), byte(1)}) {
        StripUpdateSuffix = strip;
        Manager manager;
        manager.Home = "http::updates.example";
        manager.Path = "quellar";
        manager.AddFilelistText(bank);
        manager.CreateDataBase();

        std::size_t fourFields = 0;
        for (const std::string& line : manager.Filelist) {
            if (line.empty() || Count(line, ',') != 3) continue;
            ++fourFields;
            std::size_t at = line.find(',');
            for (bool negative : {true, false, false}) {
                const std::size_t next = line.find(',', at + 1);
                const std::string field = line.substr(at + 1, next == std::string::npos ? next : next - at - 1);
                if (ListedNumber(field, negative) != PlainNumber(field, negative)) std::abort();
                at = next;
            }
        }
        if (manager.Database.size() + manager.Refused.size() != fourFields) std::abort();

        std::set<std::string> files, folders;
        for (const auto& entry : manager.Database) {
            const std::string& installed = entry->InstalledRootFile;
            const std::string name =
                entry->IncomingFile.substr(std::min(entry->IncomingFile.size(), manager.Cache.size() + 1));
            if (entry->IncomingFile != manager.Cache + "/" + name || !SafeListedName(name) ||
                !SafeListedName(installed) || !StaysInside(name) || !StaysInside(installed))
                std::abort();
            // Requested percent-encoded: only plain characters go into the request line, and the
            // server, decoding, finds the listed name.
            const std::string encoded = EncodedListedName(name);
            if (entry->SourcePath != manager.Home + "/" + manager.Path + "/" + encoded || !PlainRequest(encoded) ||
                testsupport::PercentDecoded(encoded) != name)
                std::abort();
            if (entry->Size < 0 || entry->Size > mTDownloadManager::kMaxListedSize || entry->SizeCompressed < 4 ||
                entry->SizeCompressed > mTDownloadManager::kMaxListedSize)
                std::abort();
            if (strip && installed.find(".update") != std::string::npos) std::abort();
            // Names clash without regard to case, as files and as folders.
            const std::string key = LowerCase(installed);
            if (!files.insert(key).second || folders.count(key)) std::abort();
            for (std::size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1)) {
                if (files.count(key.substr(0, slash))) std::abort();
                folders.insert(key.substr(0, slash));
            }
        }
    }
    StripUpdateSuffix = 0;
    return 0;
}
