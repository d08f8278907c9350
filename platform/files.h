// Files and folders. Paths use "/"; relative paths are taken from the current folder (the programs
// set it to their own folder at start). Nothing here follows symbolic links when it lists, copies
// or deletes a tree, and nothing throws: failures are reported by the result.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Folder;

enum class FileKind { None = 0, File = 1, Folder = 2, Other = 3 };

// The kind of what the path names, without following a final symbolic link only when nofollow.
FileKind GetFileKind(const std::string& path, bool nofollow = false);
inline bool FileExists(const std::string& path) { return GetFileKind(path) == FileKind::File; }
inline bool FolderExists(const std::string& path) { return GetFileKind(path) == FileKind::Folder; }
std::int64_t FileSize(const std::string& path);                // -1 when it is not a readable file
std::optional<std::time_t> FileTime(const std::string& path);  // modification time

// The path to open for reading: the path itself when it exists; for a missing relative path, the
// first entry matching each component without regard to case; else the path unchanged.
std::string ResolveReadPath(const std::string& path);

// The whole file when it holds at most maxBytes bytes; nullopt when it cannot be read or is larger
// (judged before anything is allocated, and again while reading a file that grows), with one line
// on stderr naming the file and the bound. Every reader passes the bound that fits what it reads.
// Only a regular file is read: a FIFO or a device under the name counts as missing and is never
// opened, so nothing waits for a writer that never comes.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes);
// Writes the bytes atomically: a temporary file in the same folder, flushed to disk, then renamed
// over the target, so the target is either the old or the new file, never half of one. The new
// file takes the permission bits of the regular file it replaces, that file's own (a link in its
// place is replaced, and its target's bits never taken), but never a set-user-ID, set-group-ID
// or sticky bit; a new file gets 0666 less the umask. Every save goes through here.
bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size);
// The same for the file at relative below the folder, reached through its handle without passing a
// link (see Folder).
bool WriteFileAtomic(const Folder& folder, const std::string& relative, const void* data, std::size_t size);

// Writes a new file that only this user may read or write (mode 0600), for secrets. False, and
// nothing changed, when anything already stands at the path (a link included); a file whose write
// failed is removed again.
bool WriteNewPrivateFile(const std::string& path, const void* data, std::size_t size);

// The atomic write as a stream of pieces: Write appends (buffered), Commit makes the file appear
// under its name; destroying it uncommitted leaves the target untouched and removes the temporary.
class AtomicWriter {
public:
    explicit AtomicWriter(const std::string& path);
    AtomicWriter(const Folder& folder, const std::string& relative);
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    bool Ok() const { return fd_ >= 0 && !failed_; }
    bool Write(const void* data, std::size_t size);
    bool Commit();  // false when anything failed; the target is then unchanged
    void Discard();

private:
    bool Flush();
    int folder_ = -1;          // a handle of the writer's own on the folder that holds the file
    std::string name_, temp_;  // the file's and the temporary file's names in that folder
    int fd_ = -1;
    bool failed_ = false;
    std::vector<std::uint8_t> buffer_;
};

struct FolderEntry {
    std::string Name;
    FileKind Kind;  // a symbolic link counts as Other, whatever it points to
};
// The folder's entries without "." and "..", in the order the system lists them; empty on failure.
std::vector<FolderEntry> ListFolder(const std::string& path);

bool MakeFolder(const std::string& path);                       // one level; true when the folder exists afterwards
bool MakeFolders(const std::string& path);                      // with its parents
bool CopyFile(const std::string& from, const std::string& to);  // replaces the target atomically
bool CopyTree(const std::string& from, const std::string& to);  // links are skipped; never into itself
bool DeleteFile(const std::string& path);
// A link is removed, never followed; the tree is walked through folder handles (see Folder), so
// nothing renamed or swapped for a link meanwhile leads the deletion outside it.
bool DeleteTree(const std::string& path);

// The exclusive lock of a lock file (Folder::TakeLockFile), held until this is destroyed or
// moved from. Never passed on to a started program.
class LockFile {
public:
    enum class State {
        Taken,       // held here
        Busy,        // another holder kept it for the whole wait
        Unavailable  // no lock file could be had (the folder not writable, something else under the
                     // name, another user's lock file)
    };
    LockFile() = default;
    ~LockFile();
    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&& other) noexcept;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    State GetState() const { return state_; }
    bool Taken() const { return state_ == State::Taken; }

private:
    friend class Folder;
    LockFile(int fd, State state) : fd_(fd), state_(state) {}
    int fd_ = -1;
    State state_ = State::Unavailable;
};

// A folder held open by its handle. Whatever is renamed or swapped for a link on the way to it
// afterwards, work done through the handle stays in the folder that was opened. Relative names
// below it ("a/b/c") are resolved one part at a time from the handle, never through a symbolic
// link and never with an empty, "." or ".." part; nothing here follows a link, and a FIFO or
// device is never opened. Moving it leaves the handle with its new owner.
class Folder {
public:
    Folder() = default;
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool Valid() const { return fd_ >= 0; }
    explicit operator bool() const { return Valid(); }
    // The path it was opened by, for messages; work goes through the handle, never this path.
    const std::string& Path() const { return path_; }

    // The folder at path. Links in the path itself are followed: it is for a folder the caller
    // trusts by its path (the installation, the temporary folder). Invalid when it is no folder.
    static Folder Open(const std::string& path);

    // The real folder below this one ("" gives this folder again); invalid when a part is missing,
    // a link or no folder.
    Folder OpenFolder(const std::string& relative) const;
    // The same, making every missing part with exactly this mode (whatever the umask); folders
    // that exist keep theirs.
    Folder MakeFolders(const std::string& relative, unsigned mode) const;

    struct Entry {
        FileKind Kind = FileKind::None;  // a link is Other; None when missing
        unsigned Mode = 0;               // permission bits (07777)
        unsigned Owner = 0;              // user id
        std::int64_t Size = 0;
    };
    // What stands at relative, not following a final link; None also when a folder on the way is
    // missing, Other when one is no real folder.
    Entry Status(const std::string& relative) const;
    Entry Status() const;  // of this folder itself
    // The entries without "." and ".."; empty on failure.
    std::vector<FolderEntry> List() const;

    // The folder checks for work with raised rights in shared places, each of this folder itself:
    // owned by this process's user with mode 0700 exactly;
    bool IsPrivate() const;
    // owned by this process's user and writable by nobody else;
    bool IsOwnClosed() const;
    // owned by root or this process's user, and writable by others only with the sticky bit (as
    // /tmp is), so that nobody else can rename or replace what this user puts there.
    bool IsSafeRoot() const;

    // Takes the exclusive lock of the lock file name directly in this folder (one holder at a
    // time, in this process or another), waiting up to waitMs for another holder. Nobody but who
    // may write the folder can hold it: the file is made where missing, exclusively, with mode
    // 0600 for this process's user (root's, in a folder of another user's, goes to that user, whose
    // own runs take it as well); it is opened without following a link, never when it is not a
    // regular file, and close-on-exec. A file system without such locks counts as taken.
    LockFile TakeLockFile(const std::string& name, double waitMs = 0) const;

    // The real file at relative whole, when it holds at most maxBytes bytes (as ReadWholeFile).
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& relative, std::size_t maxBytes) const;
    // A handle open for reading on the real file at relative, or -1 (for the streams).
    int OpenFileHandle(const std::string& relative) const;
    // Writes a new file at relative (its folder must exist) with exactly this mode: whatever else
    // stands there (a file or a link, never a folder) is removed first, and the file is created
    // exclusively, so it is never written through a link planted meanwhile. Not flushed to disk.
    // False, and nothing left behind, on any failure.
    bool WriteFile(const std::string& relative, const void* data, std::size_t size, unsigned mode) const;
    // Renames within this folder's tree (both relative), replacing a file or link at `to`.
    bool Rename(const std::string& from, const std::string& to) const;
    // Removes what stands at relative: a file or a link itself, or a folder with everything in
    // it. True when nothing stands there afterwards.
    bool Remove(const std::string& relative) const;
    // Removes the folder at relative only when it is empty (never a file, never a link).
    bool RemoveEmptyFolder(const std::string& relative) const;
    // Removes everything inside this folder.
    bool Clear() const;
    // A new empty folder directly inside this one that only this user can enter (mode 0700), made
    // by mkdtemp under a name that starts with prefix; its name is put into name. Invalid when it
    // cannot be made or is not what was made.
    Folder MakeTemporaryFolder(const std::string& prefix, std::string& name) const;

private:
    friend class AtomicWriter;
    Folder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::string path_;
};
// The folder at relative below root that only this user can enter, made with mode 0700 where
// missing: every folder on the way must be a real folder (not a link) of this user's that nobody
// else can write, and the last one must have mode 0700 exactly. Invalid otherwise, and a folder
// that fails is never changed (nor is anything in it).
Folder OpenPrivateFolder(const Folder& root, const std::string& relative);
bool RenameFile(const std::string& from, const std::string& to);

std::string ProgramFolder();  // the folder of the running program
// Whether this process may create and replace files in the folder (as its user, by the folder's
// permissions, a read-only mount counting as not).
bool FolderWritable(const std::string& path);
// Whether this process runs as root (what it writes is root's).
bool RunningAsRoot();
std::string CurrentFolder();
bool ChangeFolder(const std::string& path);

// Path fixing: "\" becomes "/", repeated "/" and "." components go, a trailing "/" goes (except
// for the root). ".." is kept: it is resolved by the system, not by text.
std::string FixPath(const std::string& path);
// The folder part (text before the last "/", "" when none) and the name part.
std::string ExtractFolder(const std::string& path);
std::string StripFolder(const std::string& path);

}  // namespace platform
