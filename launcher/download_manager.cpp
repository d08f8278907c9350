#include "launcher/download_manager.h"

#include "framework/files/fileutils.h"
#include "framework/system/environment.h"
#include "framework/system/process.h"
#include "framework/text.h"
#include "launcher/art.h"
#include "launcher/known_serials.h"
#include "launcher/update_list.h"
#include "launcher/update_signature.h"
#include "platform/bank.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/process.h"
#include "platform/stream.h"
#include "platform/system.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <new>
#include <set>

byte StripUpdateSuffix = 0;
std::string BuiltInUpdateKey = QUELLAR_UPDATE_PUBLIC_KEY;

namespace {

std::string RemoveAll(std::string text, const std::string& part) {
    for (std::size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
    return text;
}

// Net limits for one download, put back when it ends: the body is capped at maxBody (which
// replaces the streams' own cap, so a body one byte over a listed 256 MB is still seen as over),
// and every wait asks the interrupt.
class ScopedNetLimits {
public:
    ScopedNetLimits(std::size_t maxBody, std::function<bool()> interrupt) : saved_(platform::GetNetLimits()) {
        platform::NetLimits limits = saved_;
        limits.MaxBody = maxBody;
        limits.Interrupt = std::move(interrupt);
        platform::SetNetLimits(limits);
    }
    ~ScopedNetLimits() { platform::SetNetLimits(saved_); }
    ScopedNetLimits(const ScopedNetLimits&) = delete;
    ScopedNetLimits& operator=(const ScopedNetLimits&) = delete;

private:
    platform::NetLimits saved_;
};

// Modes given explicitly, whatever the umask: the cache is private; the installation's new
// folders and files are readable by all, its programs executable by all.
constexpr unsigned kCacheFolderMode = 0700, CacheFileMode = 0600;
constexpr unsigned kInstalledFolderMode = 0755, InstalledFileMode = 0644, InstalledProgramMode = 0755;

// The programs of the installation are made executable when they are new.
bool IsProgramName(const std::string& name) { return name == "quellar" || name == "launcher"; }

}  // namespace

unsigned InstalledFileModeFor(std::optional<unsigned> replaced, bool program, bool root) {
    // The new file is the installing user's: a set-user-ID or set-group-ID bit kept from the old
    // one would hand that user's rights (root's) to whoever may run it, and a file of root's that
    // others may write is a program they can change.
    unsigned mode = replaced ? *replaced & 0777u : program ? InstalledProgramMode : InstalledFileMode;
    if (root) mode &= ~0022u;
    return mode;
}

namespace {

// Puts bytes beside name in the folder as its temporary file: with the permissions of the file it
// will replace, or those of a new one (see InstalledFileModeFor). False when a folder stands at
// the name or the write fails (nothing is then left behind).
bool StageFile(const platform::Folder& folder, const std::string& name, std::span<const std::uint8_t> bytes,
               bool program) {
    const platform::Folder::Entry there = folder.Status(name);
    if (there.Kind == platform::FileKind::Folder) return false;
    const unsigned mode = InstalledFileModeFor(
        there.Kind == platform::FileKind::File ? std::optional<unsigned>(there.Mode) : std::nullopt, program,
        platform::RunningAsRoot());
    return folder.WriteFile(name + kTemporarySuffix, bytes.data(), bytes.size(), mode);
}

// Replaces name by its staged temporary file, so it is always either the old or the new file; a
// temporary file that cannot take its place is removed. Not flushed to disk file by file: a file
// torn by a power cut no longer matches its listed sum, so the next check fetches it again.
bool CommitFile(const platform::Folder& folder, const std::string& name) {
    if (folder.Rename(name + kTemporarySuffix, name)) return true;
    folder.Remove(name + kTemporarySuffix);
    return false;
}

bool InstallBytes(const platform::Folder& folder, const std::string& name, std::span<const std::uint8_t> bytes,
                  bool program) {
    return StageFile(folder, name, bytes, program) && CommitFile(folder, name);
}

// The byte sum of what the stream gives, read in pieces.
int StreamSum(platform::Stream& stream) {
    std::uint32_t sum = 0;
    std::uint8_t chunk[65536];
    while (std::size_t got = stream.Read(chunk, sizeof chunk)) sum = platform::ByteSum(chunk, got, sum);
    return int(sum);
}

// Copies the source folder's entries into the destination (both held by their handles) with every
// ".update" removed from their names; see CopyUpdateDirTree. failed gets the name (relative to
// the copy) of what could not be copied.
byte CopyTreeBetween(const platform::Folder& source, const platform::Folder& destination, bool installation,
                     const std::string& prefix, std::string& failed) {
    for (const platform::FolderEntry& entry : source.List()) {
        const std::string target = RemoveAll(entry.Name, ".update");
        failed = prefix + (target.empty() ? entry.Name : target);
        // A name of nothing but ".update" parts would stand for the folder itself or its parent.
        if (target.empty() || target == "." || target == "..") return 0;
        if (entry.Kind == platform::FileKind::Folder) {
            // Every folder written into is a real one: a link in the destination could lead anywhere.
            platform::Folder into = destination.OpenFolder(target);
            if (!into && destination.Status(target).Kind == platform::FileKind::None)
                into = destination.MakeFolders(target, kInstalledFolderMode);
            const platform::Folder from = source.OpenFolder(entry.Name);
            if (!into || !from || !CopyTreeBetween(from, into, false, prefix + target + "/", failed)) return 0;
        } else if (entry.Kind == platform::FileKind::File) {
            auto bytes = source.ReadFile(entry.Name, std::size_t(mTDownloadManager::kMaxListedSize));
            if (!bytes || !InstallBytes(destination, target, *bytes, installation && IsProgramName(target))) return 0;
        }
        // Links are neither followed nor copied.
    }
    failed.clear();
    return 1;
}

}  // namespace

std::string StreamAddress(const std::string& address) {
    std::string result = address;
    if (result.compare(0, 7, "http://") == 0) result = "http::" + result.substr(7);
    while (!result.empty() && result.back() == '/') result.pop_back();
    if (result.compare(0, 6, "http::") != 0 || result.size() == 6) return "";
    for (unsigned char c : result)
        if (c <= 32 || c == 127 || c == '\\') return "";
    return result;
}

// ---- mTDownloadManager --------------------------------------------------------------------------

mTDownloadManager::mTDownloadManager() : Cache(TempFolder + "/brinmoor/cache"), CacheRoot(TempFolder) {}

mTDownloadManager::~mTDownloadManager() { ReleaseCache(); }

bool mTDownloadManager::InstalledMatches(const mTDownloadManager_Database& entry) {
    // Looked at from the installation's handle: a link, in place of the file or of a folder on the
    // way, is never followed (and so always differs).
    const platform::Folder installation = platform::Folder::Open(".");
    const platform::Folder::Entry installed = installation.Status(entry.InstalledRootFile);
    // A file of another size than the listed one differs: no need to read it.
    if (installed.Kind != platform::FileKind::File || installed.Size != entry.Size) return false;
    // The byte sum cannot tell the same bytes in another order: where the file's SHA-256 is
    // signed, that decides.
    if (entry.Digest) {
        const auto bytes = installation.ReadFile(entry.InstalledRootFile, std::size_t(entry.Size));
        return bytes && bytes->size() == std::size_t(entry.Size) &&
               platform::Sha256(bytes->data(), bytes->size()) == *entry.Digest;
    }
    const platform::StreamPtr stream = platform::OpenStreamIn(installation, entry.InstalledRootFile);
    return stream && StreamSum(*stream) == entry.Checksum;
}

std::optional<std::uint64_t> mTDownloadManager::InstalledSerial() {
    // Read from the installation's handle, never through a link. A serial file that is unreadable
    // or malformed counts as none, so any update is taken (and its install writes the file anew):
    // only someone who can write the installation can spoil it, and they could replace the
    // programs as well; refusing every update instead would leave the installation stuck for good,
    // as nothing but an install writes the file.
    const auto bytes = platform::Folder::Open(".").ReadFile(kSerialFileName, 64);
    return bytes ? ReadSerialFile(bytes->data(), bytes->size()) : std::nullopt;
}

std::vector<bool> mTDownloadManager::Differing(std::int64_t& total) const {
    std::vector<bool> differs;
    total = 0;
    for (const auto& entry : Database) {
        differs.push_back(!InstalledMatches(*entry));
        if (differs.back()) total += entry->SizeCompressed;
    }
    return differs;
}

int mTDownloadManager::CalculateTotalBytes() {
    std::int64_t total = 0;
    Differing(total);
    return int(std::min<std::int64_t>(total, INT_MAX));
}

std::int64_t mTDownloadManager::RemainingBytes() const {
    return std::clamp<std::int64_t>(TotalBytes - ByteCounter, 0, std::max<std::int64_t>(TotalBytes, 0));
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
        // The installation's own serial and lock files are the runs' to write, never the list's.
        if (!SafeListedName(name) || !SafeListedName(installed) || installed == kSerialFileName ||
            installed == kLockFileName || !checksum || !size || !packed || *checksum < INT_MIN ||
            *checksum > UINT_MAX || *size > kMaxListedSize || *packed > kMaxListedSize || *packed < 4 ||
            !names.Add(installed)) {
            Refused.push_back(name);
            continue;
        }
        auto entry = New<mTDownloadManager_Database>();
        entry->ListedName = name;
        // The name goes into the request line percent-encoded: a blank, "%", "?" or "#" in it
        // would otherwise ask for another file.
        entry->SourcePath = ServerBase() + "/" + EncodedListedName(name);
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

bool mTDownloadManager::OpenCache(bool clear) {
    ReleaseCache();
    cacheRoot_ = platform::Folder::Open(CacheRoot);
    // The named cache serves only when nobody else can steer any folder on the way to it: the
    // temporary folder (its owner root or this user, writable by others only when sticky), and
    // below it folders of this user's that nobody else can write, the cache itself of mode 0700.
    // It is looked at and emptied only through the handles so checked, never by its path. A
    // named cache that fails is left exactly as it is.
    const std::string root = platform::FixPath(CacheRoot), named = platform::FixPath(Cache);
    const bool below = !root.empty() && root != "/" && named.size() > root.size() + 1 &&
                       named.compare(0, root.size() + 1, root + "/") == 0;
    if (cacheRoot_ && cacheRoot_.IsSafeRoot() && below) {
        platform::Folder cache = platform::OpenPrivateFolder(cacheRoot_, named.substr(root.size() + 1));
        if (cache && (!clear || cache.Clear())) cacheHandle_ = std::move(cache);
    }
    // Otherwise the run works in a fresh folder of its own, removed again at its end.
    if (!cacheHandle_ && cacheRoot_) {
        std::string name;
        platform::Folder fresh = cacheRoot_.MakeTemporaryFolder("quellar-update-", name);
        if (fresh) {
            cacheHandle_ = std::move(fresh);
            TemporaryCache = name;
            Cache = CacheRoot + "/" + name;
            for (const auto& entry : Database) {
                entry->IncomingFile = Cache + "/" + entry->ListedName;
                entry->IncomingDir = platform::ExtractFolder(entry->IncomingFile);
            }
        }
    }
    CacheReady = bool(cacheHandle_);
    return CacheReady;
}

void mTDownloadManager::ReleaseCache() {
    if (!TemporaryCache.empty() && cacheHandle_ && cacheRoot_) {
        // Emptied through its own handle; by its name only the empty folder is removed.
        cacheHandle_.Clear();
        cacheRoot_.RemoveEmptyFolder(TemporaryCache);
    }
    TemporaryCache.clear();
    ForgetKept();
    cacheHandle_ = {};
    cacheRoot_ = {};
    CacheReady = false;
}

void mTDownloadManager::ForgetKept() {
    kept_.clear();
    keptBytes_.Clear();
}

int mTDownloadManager::ClearCache() {
    OpenCache(true);
    return 0;
}

int mTDownloadManager::CreateIncomingDirs() {
    if (!CacheReady) OpenCache(false);
    if (!CacheReady) return 0;
    for (const auto& entry : Database) {
        const std::string folder = platform::ExtractFolder(entry->ListedName);
        if (!folder.empty()) cacheHandle_.MakeFolders(folder, kCacheFolderMode);
    }
    return 0;
}

int mTDownloadManager::CreateInstallationDirs() {
    const platform::Folder installation = platform::Folder::Open(".");
    for (const auto& entry : Database)
        if (!entry->UnInstalledRootDir.empty())
            installation.MakeFolders(entry->UnInstalledRootDir, kInstalledFolderMode);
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
        ScopedNetLimits limits(kMaxFilelistSize, Interrupt());
        bank = LoadBank(ServerBase() + "/launcher.dat");
    }
    if (closeRequested_) EndRun();
    if (!bank) return 0;
    FilelistBytes = *bank;
    if (FilelistCompressionEnabled) {
        if (bank->size() < 4 || std::uint32_t(platform::PeekInt(*bank, 0)) > kMaxFilelistSize) return 0;
        bank = UncompressBank(*bank);
        if (!bank) return 0;
    }
    AddFilelistText(*bank);
    return 1;
}

int mTDownloadManager::LoadFilelist() {
    auto bytes = platform::ReadWholeFile("launcher.dat", kMaxFilelistSize);
    if (bytes) {
        FilelistBytes = *bytes;
        AddFilelistText(*bytes);
    }
    return 0;
}

byte mTDownloadManager::VerifyFilelist() {
    SignedDigests.clear();
    SignedSerial.reset();
    SignatureMissing = false;
    if (!PublicKey) return 0;
    BankPtr signature;
    {
        ScopedNetLimits limits(kMaxUpdateSignatureSize, Interrupt());
        signature = LoadBank(ServerBase() + "/launcher.sig", kMaxUpdateSignatureSize);
    }
    if (closeRequested_) EndRun();
    if (!signature) {
        SignatureMissing = true;
        return 0;
    }
    auto verified =
        VerifyUpdateSignature(signature->data(), signature->size(), FilelistBytes, ListedNames(Filelist), *PublicKey);
    if (!verified) return 0;
    // An update older than the installed one is an older signed update served again: it would put
    // old files back and call them the latest. One of the same serial is the installed update. Nor
    // is an update taken that is older than one a run before verified for this installation.
    if (verified->Serial < SerialFloor()) return 0;
    SignedDigests = std::move(verified->Digests);
    SignedSerial = verified->Serial;
    return 1;
}

std::uint64_t mTDownloadManager::SerialFloor() const {
    return std::max(InstalledSerial().value_or(0), MinimumSerial.value_or(0));
}

bool mTDownloadManager::LockInstallation() {
    if (installationLock_.Taken()) return true;
    platform::LockFile lock = platform::Folder::Open(".").TakeLockFile(kLockFileName);
    if (lock.GetState() == platform::LockFile::State::Busy) return false;
    // Without a lock file of its own to take (the installation not writable by this run, or
    // someone else's lock file, which only someone who may write the installation could have
    // made), the run goes on as before there were locks: it can replace nothing where it cannot
    // write.
    installationLock_ = std::move(lock);
    return true;
}

void mTDownloadManager::UnlockInstallation() { installationLock_ = {}; }

void mTDownloadManager::KeepVerifiedSerial(bool installationMatches) {
    if (!SignedSerial) return;
    if (!platform::FolderWritable(".")) {
        RememberSerial(DataFolder, platform::CurrentFolder(), *SignedSerial);
        return;
    }
    // Recorded as an install run records it, under the installation's lock (an install run that
    // holds it records its own), and never over a higher serial installed meanwhile.
    if (!installationMatches || !LockInstallation()) return;
    const auto installed = InstalledSerial();
    if (!installed || *installed < *SignedSerial) RecordSerial(platform::Folder::Open("."));
    UnlockInstallation();
}

bool mTDownloadManager::CloseRequested() {
    if (!closeRequested_ && platform::AppTerminate()) closeRequested_ = true;
    return closeRequested_;
}

bool mTDownloadManager::CloseSeen() {
    if (closeRequested_) return true;
    // Fetching the window's events costs microseconds: once per kilobyte it would cost a fast
    // connection a large part of its speed, so they are fetched only once per interval.
    const double now = platform::PreciseMillisecs();
    if (now - lastEvents_ < kCloseCheckIntervalMs) return false;
    lastEvents_ = now;
    return CloseRequested();
}

std::function<bool()> mTDownloadManager::Interrupt() {
    return [this] { return CloseRequested(); };
}

void mTDownloadManager::EndRun() {
    ReleaseCache();
    platform::End(0);
}

void mTDownloadManager::Progress(std::size_t bytes) {
    ByteCounter += std::int64_t(bytes);
    sinceCheck_ += bytes;
    sinceRedraw_ += bytes;
    if (sinceCheck_ >= std::size_t(kRedrawBytes)) {
        sinceCheck_ = 0;
        if (CloseSeen()) EndRun();
    }
    if (sinceRedraw_ >= std::size_t(kRedrawBytes)) Redraw(false);
}

void mTDownloadManager::Redraw(bool always) {
    // Many small files may never reach kRedrawBytes: the close request is looked at here as well.
    if (CloseSeen()) EndRun();
    // A fast connection is not slowed to the drawing rate: at most one redraw a display frame.
    const double now = platform::PreciseMillisecs();
    if (!always && now - lastRedraw_ < kRedrawIntervalMs) return;
    lastRedraw_ = now;
    sinceRedraw_ = 0;
    Render();
}

int mTDownloadManager::DownloadEntry(mTDownloadManager_Database& entry, const std::string& next) {
    if (!CacheReady) return 0;
    // One byte over the listed size is enough to tell a body that is too long.
    const std::size_t cap = std::size_t(entry.SizeCompressed) + 1;
    platform::StreamPtr stream;
    {
        // Every wait of the stream, to connect and for data, looks at the close request.
        ScopedNetLimits limits(cap, Interrupt());
        stream = platform::OpenStream(entry.SourcePath);
    }
    // A file that could not be opened still lets the close request be seen and the screen be kept.
    Redraw(false);
    if (!stream) return 0;
    platform::PrepareStream(next);
    // The body goes from the socket into the bank as it arrives, kRedrawBytes at most at a time and
    // whatever has come without waiting for more, so the progress and the close request are looked
    // at while it arrives, however slowly. The bank takes the room the server states (within the
    // listed size) or grows with the data, never beyond the list.
    platform::Bank packed;
    const std::int64_t stated = stream->Size();
    packed.reserve(stated >= 0 ? std::min(cap, std::size_t(stated) + 1) : std::min(cap, std::size_t(65536)));
    std::uint8_t chunk[kRedrawBytes];
    sinceCheck_ = 0;
    while (packed.size() < cap) {
        const std::size_t want = std::min(std::size_t(kRedrawBytes) - sinceCheck_, cap - packed.size());
        const std::size_t got = stream->ReadSome(chunk, want);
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
    // Cache files are written without waiting for the disk. The checked bytes stay in memory for
    // the install as far as MaxKeptBytes allows; a file beyond is checked against its listed size,
    // sum and digest again when it is read back to be installed (which is durable).
    if (!cacheHandle_.WriteFile(entry.ListedName, unpacked->data(), unpacked->size(), CacheFileMode)) return 0;
    if (unpacked->size() <= MaxKeptBytes - std::min(keptBytes_.Size(), MaxKeptBytes)) {
        try {
            kept_[entry.ListedName] = {keptBytes_.Add(unpacked->data(), unpacked->size()), *entry.Digest};
        } catch (const std::bad_alloc&) {
            // Without the memory the file is read back from the cache and checked again.
        }
    }
    return 1;
}

int mTDownloadManager::Downloading() {
    // The installed files are summed once per pass: the total and the choice of files agree.
    const std::vector<bool> differs = Differing(TotalBytes);
    ByteCounter = 0;
    int failed = 0;
    Redraw(true);
    std::vector<mTDownloadManager_DatabasePtr> waiting;
    for (std::size_t i = 0, next = 0; i < Database.size(); ++i) {
        next = std::max(next, i + 1);
        while (next < Database.size() && !differs[next]) ++next;
        if (!differs[i]) {
            waiting.push_back(Database[i]);
        } else if (!Unverified.empty()) {
            ++failed;  // the update is not the one signed: nothing more is fetched
            waiting.push_back(Database[i]);
        } else if (DownloadEntry(*Database[i], next < Database.size() ? Database[next]->SourcePath : "")) {
            Fetched.push_back(Database[i]);
        } else {
            ++failed;
            waiting.push_back(Database[i]);
        }
    }
    platform::PrepareStream("");  // a connection opened ahead for nothing goes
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
    if (platform::GetFileKind(destination, true) == platform::FileKind::None) platform::MakeFolder(destination);
    if (platform::GetFileKind(destination, true) != platform::FileKind::Folder) return 0;
    const bool installation = platform::FixPath(destination) == platform::FixPath(platform::CurrentFolder());
    const platform::Folder from = platform::Folder::Open(source), to = platform::Folder::Open(destination);
    std::string failed;
    return from && to ? CopyTreeBetween(from, to, installation, "", failed) : 0;
}

int mTDownloadManager::InstallUpdates() {
    NotInstalled.clear();
    SerialOvertaken = false;
    // The bytes kept from the downloads serve this install only.
    struct Forget {
        mTDownloadManager& Manager;
        ~Forget() { Manager.ForgetKept(); }
    } forget{*this};
    // One install at a time. Under the lock the installed serial is read again: another install
    // run may have put in a newer update since this one's was verified, and this one would take
    // it back.
    if (!LockInstallation()) {
        for (const auto& entry : Fetched) NotInstalled.push_back(entry->InstalledRootFile);
        if (NotInstalled.empty()) NotInstalled.push_back(kSerialFileName);
        return 0;
    }
    if (const auto installed = InstalledSerial(); installed && (!SignedSerial || *SignedSerial < *installed)) {
        SerialOvertaken = true;
        return 0;
    }
    const platform::Folder installation = platform::Folder::Open(".");
    // The cache holds only files whose sum matched (it is emptied at the start of the run and
    // private to it), so with the suffix stripped the whole cache is copied over the installation.
    if (StripUpdateSuffix) {
        std::string failed;
        if (!CacheReady || !installation || !CopyTreeBetween(cacheHandle_, installation, true, "", failed))
            NotInstalled.push_back(failed.empty() ? Cache : failed);
        RecordSerial(installation);
        return 0;
    }
    // Only called once every listed file arrived with its sum and signed digest. In two steps, so
    // that the installation stays as consistent as renames allow: first every file is put beside
    // its target as a temporary file (the bytes checked on arrival, or the cached copy read again
    // and checked for the listed size, sum and digest), its folders real folders inside the
    // installation, made where missing. Should any of that fail, the temporary files go again and
    // nothing is replaced. Then each temporary file takes its target's place, the programs last;
    // should one rename fail, the rest stay as they were. Either way NotInstalled names the files
    // not installed, the failed one first.
    std::vector<mTDownloadManager_DatabasePtr> order = Fetched;
    std::stable_partition(order.begin(), order.end(),
                          [](const auto& entry) { return !IsProgramName(entry->InstalledRootFile); });
    struct Staged {
        platform::Folder Folder;
        std::string Name;
    };
    std::vector<Staged> staged;
    auto giveUp = [&](std::size_t failed, std::size_t from) {
        for (std::size_t i = from; i < staged.size(); ++i) staged[i].Folder.Remove(staged[i].Name + kTemporarySuffix);
        NotInstalled.push_back(order[failed]->InstalledRootFile);
        for (std::size_t i = from; i < order.size(); ++i)
            if (i != failed) NotInstalled.push_back(order[i]->InstalledRootFile);
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        const mTDownloadManager_Database& entry = *order[i];
        // The bytes checked when they arrived, or the cached copy read back and checked again.
        std::span<const std::uint8_t> bytes;
        std::optional<platform::Bank> read;
        bool intact = false;
        if (const auto kept = kept_.find(entry.ListedName); kept != kept_.end() && entry.Digest &&
                                                            kept->second.Digest == *entry.Digest &&
                                                            kept->second.Bytes.size() == std::size_t(entry.Size)) {
            bytes = kept->second.Bytes;
            intact = true;
        } else if (CacheReady && entry.Size >= 0) {
            read = cacheHandle_.ReadFile(entry.ListedName, std::size_t(entry.Size));
            if (read) bytes = *read;
            intact = read && read->size() == std::size_t(entry.Size) && BankSum(*read) == entry.Checksum &&
                     entry.Digest && platform::Sha256(read->data(), read->size()) == *entry.Digest;
        }
        platform::Folder folder;
        if (intact && installation)
            folder = entry.InstalledRootDir.empty()
                         ? installation.OpenFolder("")
                         : installation.MakeFolders(entry.InstalledRootDir, kInstalledFolderMode);
        const std::string name = platform::StripFolder(entry.InstalledRootFile);
        if (!folder || !StageFile(folder, name, bytes, IsProgramName(entry.InstalledRootFile))) {
            giveUp(i, 0);
            return 0;
        }
        staged.push_back({std::move(folder), name});
    }
    for (std::size_t i = 0; i < staged.size(); ++i)
        if (!CommitFile(staged[i].Folder, staged[i].Name)) {
            giveUp(i, i + 1);
            break;
        }
    RecordSerial(installation);
    return 0;
}

void mTDownloadManager::RecordSerial(const platform::Folder& installation) {
    // Only once every fetched file took its place, after the programs: an install that stopped
    // half-way keeps the serial of the update before, which still takes this one again. Written
    // like the files (a temporary file, then a rename), so it is the old serial or the new one; a
    // file torn by a power cut reads as none, which takes any update.
    if (!NotInstalled.empty() || !SignedSerial) return;
    const std::string text = SerialFileText(*SignedSerial);
    if (!InstallBytes(installation, kSerialFileName,
                      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), false))
        NotInstalled.push_back(kSerialFileName);
}

int mTDownloadManager::ExecuteMain(const std::string& file) {
    std::string folder = platform::ExtractFolder(file);
    if (!folder.empty()) platform::ChangeFolder(folder);
    // The game never runs with more rights than the user who asked for the update: a run raised
    // through pkexec starts it as that user, and when that user is not known it is not started at
    // all. StartRefused says why it did not start.
    const std::string program = platform::FixPath(platform::CurrentFolder() + "/" + platform::StripFolder(file));
    StartRefused.clear();
    if (!platform::StartDetached(program, {}, &StartRefused) && StartRefused.empty())
        StartRefused = "it could not be started";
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
    DrawLauncherBar(170, 8, 300, 4, TotalBytes - RemainingBytes(), TotalBytes, 0, 128, 255);
    platform::SetColor(0, 128, 255);
    platform::DrawText("Bytes remaining: " + std::to_string(RemainingBytes()), 170, 16);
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
    platform::DrawText("REMAINING BYTES : " + std::to_string(RemainingBytes()), x, y - 24);

    DrawLauncherBar(x, y, 208, 23, TotalBytes - RemainingBytes(), TotalBytes, 0, 128, 255);
    platform::Flip(0);
    return 0;
}
