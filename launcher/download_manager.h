// The download manager: fetches the update server's file list "launcher.dat", compares each listed
// file with the installed one by its signed SHA-256 (by its byte sum where none is signed),
// downloads the differing ones (each a CompressedBank) into a private cache in bounded passes, and
// installs only the files whose sum and digest matched.
//
// Everything from the server is untrusted. A listed name is refused (and never requested) when it
// is empty, absolute, contains "..", ".", an empty folder part, "\", ":" or a control character,
// is longer than the file systems take, repeats an earlier name (without regard to case) or clashes
// with one as file and folder, or is the installation's own serial file; numbers
// must be plain decimals and sizes at most kMaxListedSize. A name is requested percent-encoded. Each
// body is capped at the listed compressed size, its stated unpacked length must equal the listed
// size, and nothing larger is allocated.
//
// The install run may be root, so nothing it writes or deletes is reached through a path that
// someone else could steer: the cache and the installation are worked in through folder handles
// (platform::Folder), never through a link. The named cache ($TMPDIR/brinmoor/quellar) serves
// only when it and every folder on the way to it pass the checks (see OpenCache); otherwise it is
// left alone and the run works in a fresh private folder of its own, removed at its end.
//
// Updates are signed (see launcher/update_signature.h): the list counts only once "launcher.sig"
// beside it was signed with the trusted public key over the list's exact bytes and names exactly
// the list's files; a download is kept only when its SHA-256 is the signed one as well as its byte
// sum the listed one. Updates never go back: launcher.sig's serial may not be lower than the one
// the installation keeps (kSerialFileName, written by the install once every file is in).
#pragma once
#include "framework/files/container.h"
#include "framework/files/inifile.h"
#include "framework/object.h"
#include "launcher/update_list.h"
#include "platform/files.h"
#include "platform/signing.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

// Set: ".update" is removed from installed names. 0 in the update manager.
extern byte StripUpdateSuffix;

class mTDownloadManager_Database : public mTObject {
public:
    int Checksum = 0;                 // the listed byte sum of the unpacked file
    std::string InstalledRootDir;     // folder part of InstalledRootFile
    std::string InstalledRootFile;    // the installed file, relative to the installation
    std::string IncomingDir;          // folder part of IncomingFile
    std::string IncomingFile;         // Cache + "/" + name: the unpacked download
    int Size = 0;                     // the listed unpacked size
    int SizeCompressed = 0;           // the listed size on the server
    std::string SourcePath;           // the file's address on the server
    std::string UnInstalledRootDir;   // never set
    std::string UnInstalledRootFile;  // never set
    std::string ListedName;           // the name as listed: the file's place in the cache
    // The signed SHA-256 of the unpacked file; none: the file is never taken.
    std::optional<platform::Sha256Digest> Digest;
};
using mTDownloadManager_DatabasePtr = std::shared_ptr<mTDownloadManager_Database>;

class mTDownloadManager : public mTObject {
public:
    mTDownloadManager();
    ~mTDownloadManager() override;

    std::int64_t ByteCounter = 0;                         // bytes received in the current pass
    std::string Cache;                                    // TempFolder + "/brinmoor/cache"
    byte FilelistCompressionEnabled = 0;                  // the list itself is a CompressedBank
    std::vector<mTDownloadManager_DatabasePtr> Database;  // listed files still to be handled
    std::string Home;                                     // "http::" + host[:port]
    TextList Filelist;                                    // the lines of the list
    std::int64_t TotalBytes = 0;                          // bytes to fetch in the current pass
    std::string Path;                                     // the folder on the server below Home

    // Entries whose download arrived with the listed sum, in the cache, ready to install.
    std::vector<mTDownloadManager_DatabasePtr> Fetched;
    // Names of list lines refused by CreateDataBase (four fields, but unsafe or malformed).
    std::vector<std::string> Refused;
    // Set by InstallUpdates: the installed names of the files it could not install, the one that
    // failed first; empty when every file is in.
    std::vector<std::string> NotInstalled;
    // Set by ExecuteMain when the game did not start: why (the user who asked is not known, or the
    // program could not be executed).
    std::string StartRefused;

    // The public key that updates must be signed with; none: updates are not set up.
    std::optional<platform::SigningPublicKey> PublicKey;
    platform::Bank FilelistBytes;  // the list exactly as it came
    // Set by VerifyFilelist: the signed SHA-256 of every listed file by name. CreateDataBase gives
    // each entry its digest from here.
    std::map<std::string, platform::Sha256Digest> SignedDigests;
    // Set by VerifyFilelist: the serial of the update it verified; none until one holds. The
    // install writes it into the installation once every file is in.
    std::optional<std::uint64_t> SignedSerial;
    // The lowest serial this run takes besides the installed one (none: only that): the serial
    // the check run verified, for the install run it starts; the serial the user's check runs
    // remember for this installation, for a check run.
    std::optional<std::uint64_t> MinimumSerial;
    // Set by InstallUpdates: meanwhile the installation took an update of a higher serial than
    // SignedSerial (another install run), so nothing was installed.
    bool SerialOvertaken = false;
    // Set by VerifyFilelist: launcher.sig did not arrive (no answer, another status than 200, cut
    // short or beyond its bound). That is a download that failed, to be tried again, not a forgery.
    bool SignatureMissing = false;
    // Files that arrived with their listed size and sum but not their signed digest (or with none
    // signed): the update is not the one signed, and no further file is fetched in the pass.
    std::vector<std::string> Unverified;

    virtual int CalculateTotalBytes();
    virtual int CreateDataBase();
    virtual int ClearCache();
    virtual int CreateIncomingDirs();
    virtual int CreateInstallationDirs();
    virtual int Downloading();
    virtual byte DownloadFilelist();
    virtual int ExecuteMain(const std::string& file);
    virtual byte LocalINI();
    virtual int InstallUpdates();
    virtual int LoadFilelist();
    virtual int Render();
    // Fetches "launcher.sig" from beside the list (bounded like the list) and checks it against
    // PublicKey, FilelistBytes and the names of Filelist, and its serial against the installed one
    // and MinimumSerial (a lower one is refused as an older update served again); 1, SignedDigests
    // and SignedSerial filled when it holds. One try: SignatureMissing tells a signature that
    // never arrived.
    virtual byte VerifyFilelist();

    // One install run per installation at a time: takes the lock of the installation's lock file
    // (kLockFileName in the current folder) for this manager, without waiting; false only while
    // another run holds it (a run that cannot have the file, as it cannot write the installation,
    // goes on without). InstallUpdates takes it as well, and reads the installed serial again
    // under it before anything is replaced.
    bool LockInstallation();
    void UnlockInstallation();
    // The check run, once SignedSerial was verified: where this process can write the
    // installation, SignedSerial is recorded there when every listed file matches (unless a higher
    // serial is there, or an install run holds the installation); where it cannot, the user's data
    // folder (DataFolder) remembers it for the installation (see launcher/known_serials.h).
    void KeepVerifiedSerial(bool installationMatches);

    // The most bytes of checked downloads held in memory until they are installed: the install
    // then writes those very bytes. A file beyond it is read back from the cache and checked again
    // (size, sum and signed digest) before it is installed.
    std::size_t MaxKeptBytes = std::size_t(kMaxListedSize);

    // The folder that holds Cache (TempFolder).
    std::string CacheRoot;
    // Set once the run holds a private cache folder (by ClearCache or CreateIncomingDirs); nothing
    // is saved before.
    bool CacheReady = false;
    // The name (below CacheRoot) of the fresh private folder the run works in when the named cache
    // failed its checks; empty when the named cache serves. Cache then names that folder.
    std::string TemporaryCache;
    // Chooses the cache and holds it: the named Cache when CacheRoot is a folder nobody else can
    // steer (owned by root or this user, writable by others only when sticky) and every folder
    // from there to Cache is a real folder of this user's that nobody else can write, Cache itself
    // of mode 0700 (missing ones are made so); emptied first when clear is set, through its handle.
    // Otherwise a fresh private folder made by mkdtemp below CacheRoot. False when neither can be
    // had. A named cache that fails is never changed.
    bool OpenCache(bool clear);
    // Lets go of the cache; the run's own fresh folder is removed with everything in it.
    void ReleaseCache();
    // Ends the program (with code 0) after releasing the cache: the window was asked to close.
    [[noreturn]] void EndRun();
    // True once the window was asked to close (the platform's AppTerminate, remembered). Asked
    // while data arrives and, through the network's interrupt, while any download waits.
    virtual bool CloseRequested();
    // The same for the checks while data arrives: the window's events are fetched for it at most
    // once per kCloseCheckIntervalMs.
    bool CloseSeen();
    // What is left to fetch in the pass, for display: never below 0, never above TotalBytes.
    std::int64_t RemainingBytes() const;
    // True when the installed file is a plain file of the listed size whose SHA-256 is the entry's
    // signed digest (or, for an entry without one, whose byte sum is the entry's checksum); a
    // missing file (or a link, or one of another size) always differs.
    static bool InstalledMatches(const mTDownloadManager_Database& entry);
    // The serial the installation keeps (kSerialFileName in the current folder); none when there
    // is none, or none that can be read as one.
    static std::optional<std::uint64_t> InstalledSerial();

    static constexpr int kMaxListedSize = 256 << 20;          // per file, packed or unpacked
    static constexpr std::size_t kMaxFilelistSize = 8 << 20;  // the list itself
    // While data arrives: the close request is looked at every kRedrawBytes bytes and at the start
    // and end of every file, the window's events being fetched for it at most once per
    // kCloseCheckIntervalMs (so a close ends the run within kRedrawBytes of that interval); the
    // screen is redrawn once at least kRedrawBytes bytes came since the last redraw and at the start
    // and end of every file, but at most once per kRedrawIntervalMs (only the start and end of a
    // pass always draw).
    static constexpr int kRedrawBytes = 1024;
    static constexpr double kRedrawIntervalMs = 1000.0 / 60;
    static constexpr double kCloseCheckIntervalMs = 5;

protected:
    std::string ServerBase() const;  // Home + "/" + Path, or Home alone
    void AddFilelistText(const Bank& bank);
    // 1 when it arrived intact. Once its request is answered, the connection for next (the source
    // to fetch after it, if any) is opened ahead; nothing is asked for on it before this one is
    // checked and the next one fetched.
    int DownloadEntry(mTDownloadManager_Database& entry, const std::string& next = {});
    void Progress(std::size_t bytes);  // bytes arrived
    void Redraw(bool always);          // looks at the close request, then draws when it is time
    // Per entry of Database whether its installed file differs; total: their listed packed sizes.
    std::vector<bool> Differing(std::int64_t& total) const;
    // The network's interrupt for this manager's downloads: CloseRequested.
    std::function<bool()> Interrupt();

private:
    std::size_t sinceCheck_ = 0, sinceRedraw_ = 0;  // bytes since the last close check / redraw
    double lastRedraw_ = -1e9;                      // when (milliseconds)
    double lastEvents_ = -1e9;                      // when the window's events were last fetched
    bool closeRequested_ = false;
    platform::Folder cacheRoot_, cacheHandle_;  // CacheRoot and the cache, while held
    platform::LockFile installationLock_;       // the installation's lock file, while held
    // The checked content of fetched files by listed name, with the digest it was checked against,
    // kept for the install (MaxKeptBytes in all) while the cache they were saved to is held.
    struct Kept {
        std::span<const std::uint8_t> Bytes;
        platform::Sha256Digest Digest;
    };
    std::map<std::string, Kept> kept_;
    platform::ByteStore keptBytes_;
    void ForgetKept();
    // Once every fetched file is in: writes SignedSerial into the installation (when there is
    // one), or names the serial file in NotInstalled.
    void RecordSerial(const platform::Folder& installation);
    // The lowest serial the served update may have: the installed one or MinimumSerial, the higher
    // (0, which takes any, without either).
    std::uint64_t SerialFloor() const;
};
using mTDownloadManagerPtr = std::shared_ptr<mTDownloadManager>;

// The update manager's own manager: built-in server, cache and public key, then "launcher.ini"
// (home, path, key).
class TDownloadManager : public mTDownloadManager {
public:
    TDownloadManager();

    byte OnOff = 0;      // the blinking title is shown
    std::int64_t Timer;  // when OnOff flips next (milliseconds)

    byte LocalINI() override;
    int Render() override;
};
using TDownloadManagerPtr = std::shared_ptr<TDownloadManager>;

// Copies the source folder over the destination (both paths fixed first); 0 when the source is no
// folder, else CopyUpdateDirTree.
byte CopyUpdateDir(const std::string& source, const std::string& destination);
// Makes the destination where it is missing, then copies every entry of the source into it with
// every ".update" removed from its name: folders by recursion, files each by a temporary file and
// a rename. Links are skipped; a destination folder that is a link, a name that leaves nothing
// but "." or "..", or any failed copy returns 0 at once; else 1.
byte CopyUpdateDirTree(const std::string& source, const std::string& destination);

// The permissions of a file the install writes: those of the file it replaces (none: a new file,
// 0755 for a program, else 0644), never with set-user-ID, set-group-ID or sticky bits, and, for a
// file written by root, never writable by group or others.
unsigned InstalledFileModeFor(std::optional<unsigned> replaced, bool program, bool root);

// "http://" turned into the stream form "http::"; a trailing "/" dropped. Empty when the result
// is no "http::" address.
std::string StreamAddress(const std::string& address);

// The public key built into the update manager (64 hex digits, the build setting
// QUELLAR_UPDATE_PUBLIC_KEY); empty: none.
extern std::string BuiltInUpdateKey;
