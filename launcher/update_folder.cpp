/*
 * Turns an installation folder into an update server folder in one pass. Walk gathers the relative
 * names of regular files, sorted within each folder. MakeUpdateFolder then filters the names,
 * stores each file compressed under the same name in the server folder, and appends the file's
 * list line. When given a key, it also gathers each file's SHA-256 in the same pass. The list text
 * and the digests come from the same loop, so launcher.sig covers exactly the names in
 * launcher.dat. A write failure ends the run with Error set and Ok false; a file that cannot be
 * read or packed is only skipped.
 */
#include "launcher/update_folder.h"

#include "framework/files/container.h"
#include "launcher/download_manager.h"
#include "launcher/update_list.h"
#include "launcher/update_signature.h"
#include "platform/files.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace {

// Names use "/" and are relative to root. Entries of any kind other than Folder or File are passed
// over.
void Walk(const std::string& root, const std::string& relative, std::vector<std::string>& names) {
    std::string folder = relative.empty() ? root : root + "/" + relative;
    auto entries = platform::ListFolder(folder);
    // Sorting makes the list, and so its signature, independent of the order in which ListFolder
    // returns entries.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
    for (const auto& entry : entries) {
        std::string name = relative.empty() ? entry.Name : relative + "/" + entry.Name;
        if (entry.Kind == platform::FileKind::Folder)
            Walk(root, name, names);
        else if (entry.Kind == platform::FileKind::File)
            names.push_back(name);
    }
}

// Seconds since 1970: a serial that grows with every signing (a second apart).
std::uint64_t SigningTime() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // A clock before 1970 gives 0 rather than turning a negative count into a huge unsigned
    // serial.
    return std::uint64_t(std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(now).count()));
}

}  // namespace

UpdateFolderResult MakeUpdateFolder(const std::string& installation, const std::string& server,
                                    const std::vector<std::string>& exclude, const platform::SigningSecretKey* key,
                                    std::optional<std::uint64_t> serial) {
    UpdateFolderResult result;
    // Both checks come before anything is written.
    if (!platform::FolderExists(installation)) {
        result.Error = "not a folder: " + installation;
        return result;
    }
    if (!platform::MakeFolders(server)) {
        result.Error = "cannot make " + server;
        return result;
    }
    std::vector<std::string> names;
    std::string root = platform::FixPath(installation);
    Walk(root, "", names);
    // A server folder inside the installation is not part of it.
    std::string within = platform::FixPath(server);
    // When the server lies inside the installation, this becomes the server's relative path with a
    // trailing "/". For example, root "/g" and server "/g/out" give "out/", and every name
    // starting with "out/" is skipped. A server at "/g2" does not match, because the compared
    // prefix includes the slash.
    within = within.compare(0, root.size() + 1, root + "/") == 0 ? within.substr(root.size() + 1) + "/" : "";
    std::string list;
    std::vector<SignedFile> signedFiles;
    ListedNameSet listed;
    for (const std::string& name : names) {
        // These are exact compares, so only top-level names match: "sub/launcher.ini" is still
        // listed.
        if (name == "launcher.ini" || name == kSerialFileName || name == kLockFileName || name == "launcher.dat" ||
            name == "launcher.sig" || std::find(exclude.begin(), exclude.end(), name) != exclude.end() ||
            (!within.empty() && name.compare(0, within.size(), within) == 0))
            continue;
        // SafeListedName is checked first, so an unsafe name never enters the set. Of two clashing
        // names, the one walked first is kept and the later one is skipped.
        if (!SafeListedName(name) || !listed.Add(name)) {
            result.Skipped.push_back(name);
            continue;
        }
        // A file that ReadWholeFile does not return within kMaxListedSize is skipped, not counted
        // as an error.
        auto bytes = platform::ReadWholeFile(installation + "/" + name, std::size_t(mTDownloadManager::kMaxListedSize));
        if (!bytes) {
            result.Skipped.push_back(name);
            continue;
        }
        // Level 9 compression. A packed file over the limit is also skipped, so both sizes in the
        // list stay within kMaxListedSize.
        BankPtr packed = CompressBank(*bytes, 9);
        if (!packed || packed->size() > std::size_t(mTDownloadManager::kMaxListedSize)) {
            result.Skipped.push_back(name);
            continue;
        }
        std::string target = server + "/" + name;
        // Unlike an unreadable file, a failed write stops the whole run, before this run's
        // launcher.dat is written.
        if (!platform::MakeFolders(platform::ExtractFolder(target)) || !SaveBank(*packed, target)) {
            result.Error = "cannot write " + target;
            return result;
        }
        // Each line holds four comma-separated fields ended by CRLF. A 10-byte file packed to 8
        // gives "name,<sum>,10,8". Names hold no commas, so the fields always split back cleanly.
        list += name + "," + std::to_string(BankSum(*bytes)) + "," + std::to_string(bytes->size()) + "," +
                std::to_string(packed->size()) + "\r\n";
        // The digest is taken over the uncompressed bytes.
        if (key) signedFiles.push_back({name, platform::Sha256(bytes->data(), bytes->size())});
        ++result.Files;
    }
    const std::string signature = server + "/launcher.sig";
    // The list is written first; launcher.sig follows only once the list is in place.
    if (!platform::WriteFileAtomic(server + "/launcher.dat", list.data(), list.size())) {
        result.Error = "cannot write " + server + "/launcher.dat";
        return result;
    }
    if (key) {
        result.Serial = serial ? *serial : SigningTime();
        const std::string text =
            MakeUpdateSignature(platform::Bank(list.begin(), list.end()), signedFiles, result.Serial, *key);
        if (!platform::WriteFileAtomic(signature, text.data(), text.size())) {
            result.Error = "cannot write " + signature;
            return result;
        }
        result.Signed = true;
    } else if (platform::GetFileKind(signature, true) != platform::FileKind::None && !platform::DeleteFile(signature)) {
        result.Error = "cannot remove the earlier " + signature;
        return result;
    }
    // Ok can be true with Skipped not empty.
    result.Ok = true;
    return result;
}
