#include "launcher/download_manager.h"

#include "framework/files/fileutils.h"
#include "framework/system/environment.h"
#include "framework/system/process.h"
#include "framework/text.h"
#include "launcher/art.h"
#include "launcher/update_signature.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/system.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>


byte StripUpdateSuffix = 0;
std::string BuiltInUpdateKey = QUELLAR_UPDATE_PUBLIC_KEY;

namespace fs = std::filesystem;

namespace {

constexpr char TemporarySuffix[] = ".launcher-new";

std::string RemoveAll(std::string text, const std::string& part) {
    for (std::size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
    return text;
}

std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

// Net limits for one download, put back when it ends.
class ScopedBodyLimit {
public:
    explicit ScopedBodyLimit(std::size_t maxBody) : saved_(platform::GetNetLimits()) {
        platform::NetLimits limits = saved_;
        limits.MaxBody = std::min(limits.MaxBody, maxBody);
        platform::SetNetLimits(limits);
    }
    ~ScopedBodyLimit() { platform::SetNetLimits(saved_); }
    ScopedBodyLimit(const ScopedBodyLimit&) = delete;
    ScopedBodyLimit& operator=(const ScopedBodyLimit&) = delete;

private:
    platform::NetLimits saved_;
};

// Makes every folder of a relative path below the current folder, refusing to pass through
// anything that is not a real folder (a link could lead outside the installation).
bool MakeRealFolders(const std::string& relative) {
    if (relative.empty()) return true;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = relative.find('/', start);
        std::string part = relative.substr(0, slash);
        platform::FileKind kind = platform::GetFileKind(part, true);
        if (kind == platform::FileKind::None) {
            if (!platform::MakeFolder(part) || platform::GetFileKind(part, true) != platform::FileKind::Folder)
                return false;
        } else if (kind != platform::FileKind::Folder) {
            return false;
        }
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// Cache files are written without waiting for the disk: the cache is private, and every file is
// checked against its listed size and sum again before it is installed (which is durable).
bool SaveToCache(const Bank& bank, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bank.data()), std::streamsize(bank.size()));
    out.close();
    return bool(out);
}

// Replaces the file by a temporary file beside it and a rename, so it is always either the old or
// the new file. Not flushed to disk file by file: a file torn by a power cut no longer matches its
// listed sum, so the next check finds it and fetches it again.
bool InstallFile(const std::string& target, const std::vector<std::uint8_t>& bytes, fs::perms mode) {
    const std::string temp = target + TemporarySuffix;
    std::error_code error;
    fs::remove(temp, error);   // a link left there is removed, never written through
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(temp, error);
            return false;
        }
    }
    fs::permissions(temp, mode, fs::perm_options::replace, error);
    fs::rename(temp, target, error);
    if (error) fs::remove(temp, error);
    return !error;
}

// The programs of the installation are made executable when they are new.
bool IsProgramName(const std::string& name) { return name == "quellar" || name == "launcher"; }

// Installs bytes as target: a file keeps its mode, a new one is readable by all (and executable
// when it is one of the programs). False when a folder stands there or the write fails.
bool InstallBytes(const std::string& target, const std::vector<std::uint8_t>& bytes, bool program) {
    platform::FileKind kind = platform::GetFileKind(target, true);
    if (kind == platform::FileKind::Folder) return false;
    auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    if (kind == platform::FileKind::File)
        mode = fs::status(target).permissions() & fs::perms::all;
    else if (program)
        mode |= fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return InstallFile(target, bytes, mode);
}

}  // namespace

bool SafeListedName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    if (name.size() >= sizeof TemporarySuffix - 1 &&
        name.compare(name.size() - (sizeof TemporarySuffix - 1), std::string::npos, TemporarySuffix) == 0)
        return false;   // the installer's own temporary name
    for (unsigned char c : name)
        if (c < 32 || c == 127 || c == '\\' || c == ':' || c == ',') return false;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = name.find('/', start);
        std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part.find("..") != std::string::npos) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

std::string StreamAddress(const std::string& address) {
    std::string result = address;
    if (result.compare(0, 7, "http://") == 0) result = "http::" + result.substr(7);
    while (!result.empty() && result.back() == '/') result.pop_back();
    if (result.compare(0, 6, "http::") != 0 || result.size() == 6) return "";
    for (unsigned char c : result)
        if (c <= 32 || c == 127 || c == '\\') return "";
    return result;
}

std::optional<std::int64_t> ListedNumber(const std::string& text, bool allowNegative) {
    std::size_t at = 0;
    bool negative = false;
    if (allowNegative && !text.empty() && text[0] == '-') {
        negative = true;
        at = 1;
    }
    if (at >= text.size() || text.size() - at > 10) return std::nullopt;
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return std::nullopt;
        value = value * 10 + (text[at] - '0');
    }
    return negative ? -value : value;
}

std::vector<std::string> ListedNames(const TextList& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        std::vector<std::string> fields = SplitFields(line);
        if (fields.size() == 4) names.push_back(fields[0]);
    }
    return names;
}

// ---- mTDownloadManager --------------------------------------------------------------------------

mTDownloadManager::mTDownloadManager() : Cache(TempFolder + "/brinmoor/cache"), CacheRoot(TempFolder) {}

bool mTDownloadManager::InstalledMatches(const mTDownloadManager_Database& entry) {
    if (platform::GetFileKind(entry.InstalledRootFile, true) != platform::FileKind::File) return false;
    // A file of another size than the listed one differs: no need to read it.
    if (platform::FileSize(entry.InstalledRootFile) != entry.Size) return false;
    return FileSum(entry.InstalledRootFile) == entry.Checksum;
}

std::vector<bool> mTDownloadManager::Differing(int& total) const {
    std::vector<bool> differs;
    std::int64_t sum = 0;
    for (const auto& entry : Database) {
        differs.push_back(!InstalledMatches(*entry));
        if (differs.back()) sum += entry->SizeCompressed;
    }
    total = int(std::min<std::int64_t>(sum, INT_MAX));
    return differs;
}

int mTDownloadManager::CalculateTotalBytes() {
    int total = 0;
    Differing(total);
    return total;
}

bool ListedNameSet::Add(const std::string& name) {
    const std::string key = LowerCase(name);
    bool clash = files_.count(key) || folders_.count(key);
    for (std::size_t slash = key.find('/'); !clash && slash != std::string::npos; slash = key.find('/', slash + 1))
        clash = files_.count(key.substr(0, slash)) > 0;
    if (clash) return false;
    files_.insert(key);
    for (std::size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1))
        folders_.insert(key.substr(0, slash));
    return true;
}

int mTDownloadManager::CreateDataBase() {
    ListedNameSet names;
    for (const std::string& line : Filelist) {
        if (line.empty()) continue;
        std::vector<std::string> fields = SplitFields(line);
        if (fields.size() != 4) continue;
        const std::string& name = fields[0];
        auto checksum = ListedNumber(fields[1], true);
        auto size = ListedNumber(fields[2], false);
        auto packed = ListedNumber(fields[3], false);
        std::string installed = StripUpdateSuffix ? RemoveAll(name, ".update") : name;
        if (!SafeListedName(name) || !SafeListedName(installed) || !checksum || !size || !packed ||
            *checksum < INT_MIN || *checksum > UINT_MAX || *size > MaxListedSize || *packed > MaxListedSize ||
            *packed < 4 || !names.Add(installed)) {
            Refused.push_back(name);
            continue;
        }
        auto entry = New<mTDownloadManager_Database>();
        entry->SourcePath = Path.empty() ? Home + "/" + name : Home + "/" + Path + "/" + name;
        entry->IncomingFile = Cache + "/" + name;
        entry->InstalledRootFile = installed;
        entry->Checksum = int(std::uint32_t(*checksum));
        entry->Size = int(*size);
        entry->SizeCompressed = int(*packed);
        entry->IncomingDir = platform::ExtractFolder(entry->IncomingFile);
        entry->InstalledRootDir = platform::ExtractFolder(entry->InstalledRootFile);
        if (auto digest = SignedDigests.find(name); digest != SignedDigests.end()) entry->Digest = digest->second;
        Database.push_back(entry);
    }
    return 0;
}

int mTDownloadManager::ClearCache() {
    CacheReady = false;
    platform::DeleteTree(Cache);
    return 0;
}

int mTDownloadManager::CreateIncomingDirs() {
    // The cache itself is private: made (or taken over) only when it is a real folder of ours.
    CacheReady = platform::MakePrivateFolder(CacheRoot, Cache);
    if (!CacheReady) return 0;
    for (const auto& entry : Database) {
        if (entry->IncomingDir.empty() || entry->IncomingDir == Cache) continue;
        platform::MakePrivateFolder(Cache, entry->IncomingDir);
    }
    return 0;
}

int mTDownloadManager::CreateInstallationDirs() {
    for (const auto& entry : Database)
        if (!entry->UnInstalledRootDir.empty()) MakeRealFolders(entry->UnInstalledRootDir);
    return 0;
}

void mTDownloadManager::AddFilelistText(const Bank& bank) {
    TextList lines = SplitTextLines(bank.data(), bank.size());
    Filelist.insert(Filelist.end(), lines.begin(), lines.end());
}

std::string mTDownloadManager::ServerBase() const { return Path.empty() ? Home : Home + "/" + Path; }

byte mTDownloadManager::DownloadFilelist() {
    BankPtr bank;
    {
        ScopedBodyLimit limit(MaxFilelistSize);
        bank = LoadBank(ServerBase() + "/launcher.dat");
    }
    if (!bank) return 0;
    FilelistBytes = *bank;
    if (FilelistCompressionEnabled) {
        if (bank->size() < 4 || std::uint32_t(platform::PeekInt(*bank, 0)) > MaxFilelistSize) return 0;
        bank = UncompressBank(*bank);
        if (!bank) return 0;
    }
    AddFilelistText(*bank);
    return 1;
}

int mTDownloadManager::LoadFilelist() {
    auto bytes = platform::ReadWholeFile("launcher.dat", MaxFilelistSize);
    if (bytes) {
        FilelistBytes = *bytes;
        AddFilelistText(*bytes);
    }
    return 0;
}

byte mTDownloadManager::VerifyFilelist() {
    SignedDigests.clear();
    if (!PublicKey) return 0;
    BankPtr signature;
    {
        ScopedBodyLimit limit(MaxUpdateSignatureSize);
        signature = LoadBank(ServerBase() + "/launcher.sig", MaxUpdateSignatureSize);
    }
    if (!signature) return 0;
    auto digests =
        VerifyUpdateSignature(signature->data(), signature->size(), FilelistBytes, ListedNames(Filelist), *PublicKey);
    if (!digests) return 0;
    SignedDigests = std::move(*digests);
    return 1;
}

void mTDownloadManager::Progress(std::size_t bytes) {
    ByteCounter += int(bytes);
    sinceCheck_ += bytes;
    sinceRedraw_ += bytes;
    if (sinceCheck_ >= std::size_t(RedrawBytes)) {
        sinceCheck_ = 0;
        if (platform::AppTerminate()) platform::End(0);
    }
    if (sinceRedraw_ >= std::size_t(RedrawBytes)) Redraw(false);
}

void mTDownloadManager::Redraw(bool always) {
    // Many small files may never reach RedrawBytes: the close request is looked at here as well.
    if (platform::AppTerminate()) platform::End(0);
    // A fast connection is not slowed to the drawing rate: at most one redraw a display frame.
    const double now = platform::PreciseMillisecs();
    if (!always && now - lastRedraw_ < RedrawIntervalMs) return;
    lastRedraw_ = now;
    sinceRedraw_ = 0;
    Render();
}

int mTDownloadManager::DownloadEntry(mTDownloadManager_Database& entry) {
    if (!CacheReady) return 0;
    // One byte over the listed size is enough to tell a body that is too long.
    const std::size_t cap = std::size_t(entry.SizeCompressed) + 1;
    platform::StreamPtr stream;
    {
        ScopedBodyLimit limit(cap);
        stream = platform::OpenStream(entry.SourcePath);
    }
    if (!stream) return 0;
    Redraw(false);
    // The body goes from the socket into the bank as it arrives, RedrawBytes at most at a time, so
    // the progress and the close request are looked at while it arrives. The bank takes the room
    // the server states (within the listed size) or grows with the data, never beyond the list.
    platform::Bank packed;
    const std::int64_t stated = stream->Size();
    packed.reserve(stated >= 0 ? std::min(cap, std::size_t(stated) + 1) : std::min(cap, std::size_t(65536)));
    std::uint8_t chunk[RedrawBytes];
    sinceCheck_ = 0;
    while (packed.size() < cap) {
        const std::size_t want = std::min(std::size_t(RedrawBytes) - sinceCheck_, cap - packed.size());
        const std::size_t got = stream->Read(chunk, want);
        if (got == 0) break;
        if (packed.size() + got > packed.capacity())
            packed.reserve(std::min(cap, std::max(packed.size() + got, packed.capacity() * 2)));
        packed.insert(packed.end(), chunk, chunk + got);
        Progress(got);
    }
    stream->Close();
    Redraw(false);
    // The stated length is checked against the list before anything is unpacked.
    if (packed.size() >= cap || packed.size() < 4 || platform::PeekInt(packed, 0) != entry.Size) return 0;
    BankPtr unpacked = UncompressBank(packed);
    if (!unpacked || BankSum(*unpacked) != entry.Checksum) return 0;
    // The listed sum only tells a broken transfer; a file that matches it but not the signed
    // digest is another file than the one signed.
    if (!entry.Digest || platform::Sha256(unpacked->data(), unpacked->size()) != *entry.Digest) {
        Unverified.push_back(entry.InstalledRootFile);
        return 0;
    }
    return SaveToCache(*unpacked, entry.IncomingFile) ? 1 : 0;
}

int mTDownloadManager::Downloading() {
    // The installed files are summed once per pass: the total and the choice of files agree.
    const std::vector<bool> differs = Differing(TotalBytes);
    ByteCounter = 0;
    int failed = 0;
    Redraw(true);
    std::vector<mTDownloadManager_DatabasePtr> waiting;
    for (std::size_t i = 0; i < Database.size(); ++i) {
        if (!differs[i]) {
            waiting.push_back(Database[i]);
        } else if (!Unverified.empty()) {
            ++failed;   // the update is not the one signed: nothing more is fetched
            waiting.push_back(Database[i]);
        } else if (DownloadEntry(*Database[i])) {
            Fetched.push_back(Database[i]);
        } else {
            ++failed;
            waiting.push_back(Database[i]);
        }
    }
    Database.swap(waiting);
    Redraw(true);
    return failed;
}

byte CopyUpdateDir(const std::string& source, const std::string& destination) {
    const std::string from = platform::FixPath(source), to = platform::FixPath(destination);
    if (platform::GetFileKind(from, true) != platform::FileKind::Folder) return 0;
    return CopyUpdateDirTree(from, to);
}

byte CopyUpdateDirTree(const std::string& source, const std::string& destination) {
    // Every folder written into is a real one: a link in the destination could lead anywhere.
    if (platform::GetFileKind(destination, true) == platform::FileKind::None) platform::MakeFolder(destination);
    if (platform::GetFileKind(destination, true) != platform::FileKind::Folder) return 0;
    const bool installation = platform::FixPath(destination) == platform::FixPath(platform::CurrentFolder());
    for (const platform::FolderEntry& entry : platform::ListFolder(source)) {
        const std::string target = RemoveAll(entry.Name, ".update");
        // A name of nothing but ".update" parts would stand for the folder itself or its parent.
        if (target.empty() || target == "." || target == "..") return 0;
        const std::string from = source + "/" + entry.Name, to = destination + "/" + target;
        if (entry.Kind == platform::FileKind::Folder) {
            if (!CopyUpdateDirTree(from, to)) return 0;
        } else if (entry.Kind == platform::FileKind::File) {
            auto bytes = platform::ReadWholeFile(from, std::size_t(mTDownloadManager::MaxListedSize));
            if (!bytes || !InstallBytes(to, *bytes, installation && IsProgramName(target))) return 0;
        }
        // Links are neither followed nor copied.
    }
    return 1;
}

int mTDownloadManager::InstallUpdates() {
    // The cache holds only files whose sum matched (it is emptied at the start of the run and
    // private to it), so with the suffix stripped the whole cache is copied over the installation.
    if (StripUpdateSuffix) {
        CopyUpdateDir(Cache, platform::CurrentFolder());
        return 0;
    }
    // Only called once every listed file arrived with its sum and signed digest. Each cached copy is
    // read again and must still have the listed size, sum and digest; its folders must be real
    // folders inside the installation. A copy larger than listed is not read past its listed size.
    for (const auto& entry : Fetched) {
        if (entry->Size < 0) continue;
        auto bytes = platform::ReadWholeFile(entry->IncomingFile, std::size_t(entry->Size));
        if (!bytes || bytes->size() != std::size_t(entry->Size) || BankSum(*bytes) != entry->Checksum ||
            !entry->Digest || platform::Sha256(bytes->data(), bytes->size()) != *entry->Digest)
            continue;
        if (!MakeRealFolders(entry->InstalledRootDir)) continue;
        InstallBytes(entry->InstalledRootFile, *bytes, IsProgramName(entry->InstalledRootFile));
    }
    return 0;
}

int mTDownloadManager::ExecuteMain(const std::string& file) {
    std::string folder = platform::ExtractFolder(file);
    if (!folder.empty()) platform::ChangeFolder(folder);
    // The platform's detached start runs the game as the invoking user when this run is elevated.
    StartDetachedProcess(platform::StripFolder(file));
    return 0;
}

byte mTDownloadManager::LocalINI() {
    // The cache is never taken from the file: an installation-folder file must not choose where a
    // run with raised rights writes.
    if (!platform::FileExists("launcher.ini")) return 0;
    TextList ini = LoadTextList("launcher.ini");
    std::string home = StreamAddress(IniGetString(ini, "home", ""));
    if (!home.empty()) Home = home;
    std::string path = IniGetString(ini, "path", "");
    while (!path.empty() && path.back() == '/') path.pop_back();
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    if (!path.empty()) Path = path;
    // A key that is no key is ignored, as a home that is no web address is.
    if (auto key = PublicKeyFromHex(IniGetString(ini, "key", ""))) PublicKey = key;
    return 0;
}

int mTDownloadManager::Render() {
    if (!LauncherDrawingEnabled || !platform::GraphicsOpen()) return 0;
    platform::Cls();
    DrawLauncherBar(170, 8, 300, 4, ByteCounter, TotalBytes, 0, 128, 255);
    platform::SetColor(0, 128, 255);
    platform::DrawText("Bytes remaining: " + std::to_string(TotalBytes - ByteCounter), 170, 16);
    platform::Flip(0);
    return 0;
}

// ---- TDownloadManager ---------------------------------------------------------------------------

TDownloadManager::TDownloadManager() : Timer(platform::Millisecs() + 500) {}

byte TDownloadManager::LocalINI() {
    Cache = TempFolder + "/brinmoor/quellar";
    CacheRoot = TempFolder;
    Home = StreamAddress(std::string("http://") + QUELLAR_UPDATE_HOST);
    Path = "sub/updates/quellar/linux";
    PublicKey = PublicKeyFromHex(BuiltInUpdateKey);
    mTDownloadManager::LocalINI();
    return 0;
}

int TDownloadManager::Render() {
    if (!LauncherDrawingEnabled || !platform::GraphicsOpen()) return 0;
    const platform::ImagePtr& background = LauncherImages[3];
    float w = platform::VirtualResolutionWidth(), h = platform::VirtualResolutionHeight();
    float x = w / 2 - 104, y = h / 2 - 11;
    if (background) y = h - 54;

    platform::Cls();
    platform::SetBlend(platform::AlphaBlend);
    platform::SetAlpha(1);
    platform::SetColor(255, 255, 255);
    platform::SetScale(1, 1);
    if (background) platform::DrawImage(background, 0, 0);

    if (LauncherImages[0] && LauncherImages[1] && LauncherImages[2]) {
        platform::DrawImage(LauncherImages[0], x - 24, y - 24);
        platform::SetScale(12, 1);
        platform::DrawImage(LauncherImages[1], x + 8, y - 24);
        platform::SetScale(1, 1);
        platform::DrawImage(LauncherImages[2], x + 200, y - 24);
    } else {
        DrawGlowFrame(x - 24, y - 24, 256, 71);
    }

    platform::SetColor(0, 64, 128);
    if (OnOff) {
        platform::SetImageFont(LauncherBigFont);
        DrawCentredText("UPDATING", 16);
    }
    if (platform::Millisecs() >= Timer) {
        OnOff = !OnOff;
        Timer = platform::Millisecs() + 500;
    }
    platform::SetImageFont(LauncherFont);
    platform::DrawText("REMAINING BYTES : " + std::to_string(TotalBytes - ByteCounter), x, y - 24);

    DrawLauncherBar(x, y, 208, 23, ByteCounter, TotalBytes, 0, 128, 255);
    platform::Flip(0);
    return 0;
}
