#include "launcher/update_folder.h"

#include "framework/container.h"
#include "framework/inifile.h"
#include "launcher/download_manager.h"
#include "platform/files.h"

#include <algorithm>
#include <cstdint>

namespace {

void Walk(const std::string& root, const std::string& relative, std::vector<std::string>& names) {
    std::string folder = relative.empty() ? root : root + "/" + relative;
    auto entries = platform::ListFolder(folder);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
    for (const auto& entry : entries) {
        std::string name = relative.empty() ? entry.Name : relative + "/" + entry.Name;
        if (entry.Kind == platform::FileKind::Folder)
            Walk(root, name, names);
        else if (entry.Kind == platform::FileKind::File)
            names.push_back(name);
    }
}

}  // namespace

UpdateFolderResult MakeUpdateFolder(const std::string& installation, const std::string& server,
                                    const std::vector<std::string>& exclude) {
    UpdateFolderResult result;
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
    within = within.compare(0, root.size() + 1, root + "/") == 0 ? within.substr(root.size() + 1) + "/" : "";
    TextList list;
    ListedNameSet listed;
    for (const std::string& name : names) {
        if (name == "launcher.ini" || std::find(exclude.begin(), exclude.end(), name) != exclude.end() ||
            (!within.empty() && name.compare(0, within.size(), within) == 0))
            continue;
        if (!SafeListedName(name) || !listed.Add(name)) {
            result.Skipped.push_back(name);
            continue;
        }
        auto bytes = platform::ReadWholeFile(installation + "/" + name, std::size_t(mTDownloadManager::MaxListedSize));
        if (!bytes) {
            result.Skipped.push_back(name);
            continue;
        }
        BankPtr packed = CompressBank(*bytes, 9);
        if (!packed || packed->size() > std::size_t(mTDownloadManager::MaxListedSize)) {
            result.Skipped.push_back(name);
            continue;
        }
        std::string target = server + "/" + name;
        if (!platform::MakeFolders(platform::ExtractFolder(target)) || !SaveBank(*packed, target)) {
            result.Error = "cannot write " + target;
            return result;
        }
        list.push_back(name + "," + std::to_string(BankSum(*bytes)) + "," + std::to_string(bytes->size()) + "," +
                       std::to_string(packed->size()));
        ++result.Files;
    }
    if (!SaveTextList(list, server + "/launcher.dat")) {
        result.Error = "cannot write " + server + "/launcher.dat";
        return result;
    }
    result.Ok = true;
    return result;
}
