#include "framework/files/fileutils.h"
#include "framework/utils.h"

#include "framework/system/input.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/process.h"
#include "platform/stream.h"

#include <algorithm>
#include <ctime>

std::string ComputerName;
std::string UserName;
std::string FontsFolder;
std::string TempFolder;
std::string UserProfileFolder;
std::string LocalAppDataFolder;
std::string CommonAppDataFolder;
std::string DataFolder;
std::string CurrentFolder;

namespace {

std::string Slashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}


std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return platform::CurrentFolder() + "/" + path;
}

// folder: the real path to open; shown: the path as it is reported.
void ListTree(const std::string& folder, const std::string& shown, TextList& list, bool lower, bool files) {
    for (const platform::FolderEntry& e : platform::ListFolder(folder)) {
        std::string full = shown + "/" + e.Name;
        if (lower) full = LowerCase(full);
        if (e.Kind == platform::FileKind::Folder) {
            if (!files) list.push_back(full);
            ListTree(folder + "/" + e.Name, full, list, true, files);
        } else if (files) {
            list.push_back(full);
        }
    }
}

}  // namespace

void InitEnvironmentGlobals() {
    ComputerName = platform::GetEnvironment("COMPUTERNAME");
    UserName = platform::GetEnvironment("USERNAME");
    FontsFolder = GetSpecialFolder(0x14);
    TempFolder = Slashes(platform::GetEnvironment("TEMP"));
    UserProfileFolder = Slashes(platform::GetEnvironment("USERPROFILE"));
    LocalAppDataFolder = GetSpecialFolder(0x1c);
    CommonAppDataFolder = GetSpecialFolder(0x23);
    DataFolder = TempFolder;
    CurrentFolder = Slashes(platform::CurrentFolder());
    JoystickCount = platform::JoystickCount();
}

std::string GetSpecialFolder(int csidl) {
    switch (csidl) {
        case 0x14: return platform::GetSpecialFolder(platform::SpecialFolder::Fonts);
        case 0x1c: return platform::GetSpecialFolder(platform::SpecialFolder::LocalAppData);
        case 0x23: return platform::GetSpecialFolder(platform::SpecialFolder::CommonAppData);
        default: return "";
    }
}

int SetDataFolder(const std::string& application, const std::string& maker) {
    DataFolder = CommonAppDataFolder + "/" + maker + "/" + application;
    platform::MakeFolders(DataFolder);
    return 0;
}

byte StartDetachedProcess(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty()) return 0;
    return platform::StartDetached(platform::FixPath(Absolute(program)), args) ? 1 : 0;
}

byte FileLoadable(const std::string& path) { return platform::OpenStream(path) ? 1 : 0; }

int FileSum(const std::string& path) {
    platform::StreamPtr stream = platform::OpenStream(path);
    if (!stream) return 0;
    std::uint32_t sum = 0;
    std::uint8_t chunk[65536];
    while (std::size_t got = stream->Read(chunk, sizeof chunk))
        for (std::size_t i = 0; i < got; ++i) sum += chunk[i];
    return int(sum);
}

std::string FileTimeString(const std::string& path, const std::string& format) {
    std::optional<std::time_t> time = platform::FileTime(platform::ResolveReadPath(path));
    if (!time) return "";
    std::tm local{};
    if (!localtime_r(&*time, &local)) return "";
    char text[256] = {};
    std::size_t n = std::strftime(text, sizeof text, format.c_str(), &local);
    return std::string(text, n);
}

TextList& ListFolders(const std::string& path, TextList& list, bool lower) {
    ListTree(path, platform::FixPath(Absolute(path)), list, lower, false);
    return list;
}

TextList& ListFiles(const std::string& path, TextList& list, bool lower) {
    ListTree(path, platform::FixPath(Absolute(path)), list, lower, true);
    return list;
}

std::vector<int> LoadIntArray(const std::string& path) {
    std::vector<int> values;
    // The level progress and such: a few ints, never megabytes.
    platform::BankPtr bank = platform::LoadBank(path, std::size_t(1) << 20);
    if (!bank) return values;
    values.reserve(bank->size() / 4);
    for (std::size_t offset = 0; offset + 4 <= bank->size(); offset += 4) values.push_back(platform::PeekInt(*bank, offset));
    return values;
}

bool SaveIntArray(const std::vector<int>& values, const std::string& path) {
    platform::Bank bank(values.size() * 4);
    for (std::size_t i = 0; i < values.size(); ++i) platform::PokeInt(bank, i * 4, values[i]);
    return platform::SaveBank(bank, path);
}

int RemoteFileSize(const std::string& url) {
    std::string rest = url.rfind("http::", 0) == 0 ? url.substr(6) : url;
    std::size_t slash = rest.find('/');
    if (slash == std::string::npos) return -1;
    std::string host = rest.substr(0, slash), path = rest.substr(slash);
    platform::StreamPtr stream = platform::OpenStream("tcp::" + host, platform::OpenMode::ReadWrite);
    if (!stream) return -1;
    if (!stream->WriteLine("HEAD " + path + " HTTP/1.0") || !stream->WriteLine("Host: " + host) ||
        !stream->WriteLine(""))
        return -1;
    // A server that talks without end cannot keep us here: the headers we read are bounded.
    constexpr std::size_t maxHeaderBytes = 65536;
    std::size_t seen = 0;
    while (!stream->Eof() && seen < maxHeaderBytes) {
        std::string line = stream->ReadLine();
        seen += line.size() + 1;
        if (line.find("Content-Length:") != std::string::npos) {
            stream->Close();
            return TextToInt(line.substr(line.find(':') + 1));
        }
    }
    stream->Close();
    return -1;
}
