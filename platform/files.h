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

enum class FileKind { None = 0, File = 1, Folder = 2, Other = 3 };

// The kind of what the path names, without following a final symbolic link only when nofollow.
FileKind GetFileKind(const std::string& path, bool nofollow = false);
inline bool FileExists(const std::string& path) { return GetFileKind(path) == FileKind::File; }
inline bool FolderExists(const std::string& path) { return GetFileKind(path) == FileKind::Folder; }
std::int64_t FileSize(const std::string& path);   // -1 when it is not a readable file
std::optional<std::time_t> FileTime(const std::string& path);  // modification time

// The path to open for reading: the path itself when it exists; for a missing relative path, the
// first entry matching each component without regard to case; else the path unchanged.
std::string ResolveReadPath(const std::string& path);

// The whole file when it holds at most maxBytes bytes; nullopt when it cannot be read or is larger
// (judged before anything is allocated, and again while reading a file that grows), with one line
// on stderr naming the file and the bound. Every reader passes the bound that fits what it reads.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes);
// Writes the bytes atomically: a temporary file in the same folder, flushed to disk, then renamed
// over the target, so the target is either the old or the new file, never half of one.
bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size);

// Writes a new file that only this user may read or write (mode 0600), for secrets. False, and
// nothing changed, when anything already stands at the path (a link included); a file whose write
// failed is removed again.
bool WriteNewPrivateFile(const std::string& path, const void* data, std::size_t size);

// The atomic write as a stream of pieces: Write appends (buffered), Commit makes the file appear
// under its name; destroying it uncommitted leaves the target untouched and removes the temporary.
class AtomicWriter {
public:
    explicit AtomicWriter(const std::string& path);
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    bool Ok() const { return fd_ >= 0 && !failed_; }
    bool Write(const void* data, std::size_t size);
    bool Commit();     // false when anything failed; the target is then unchanged
    void Discard();

private:
    bool Flush();
    std::string path_, temp_;
    int fd_ = -1;
    bool failed_ = false;
    std::vector<std::uint8_t> buffer_;
};

struct FolderEntry {
    std::string Name;
    FileKind Kind;     // a symbolic link counts as Other, whatever it points to
};
// The folder's entries without "." and "..", in the order the system lists them; empty on failure.
std::vector<FolderEntry> ListFolder(const std::string& path);

bool MakeFolder(const std::string& path);          // one level; true when the folder exists afterwards
bool MakeFolders(const std::string& path);         // with its parents
// A folder only this user can enter, for downloads made with raised rights in a shared temporary
// folder: every folder below `trusted` down to `path` is made with mode 0700 where missing; each
// must then be a real folder (not a link) owned by this user, and is set to 0700. False otherwise
// (then nothing should be written there). `path` must lie below `trusted`.
bool MakePrivateFolder(const std::string& trusted, const std::string& path);
bool CopyFile(const std::string& from, const std::string& to);  // replaces the target atomically
bool CopyTree(const std::string& from, const std::string& to);  // links are skipped; never into itself
bool DeleteFile(const std::string& path);
bool DeleteTree(const std::string& path);          // a link is removed, never followed
bool RenameFile(const std::string& from, const std::string& to);

std::string ProgramFolder();                       // the folder of the running program
std::string CurrentFolder();
bool ChangeFolder(const std::string& path);

// Path fixing: "\" becomes "/", repeated "/" and "." components go, a trailing "/" goes (except
// for the root). ".." is kept: it is resolved by the system, not by text.
std::string FixPath(const std::string& path);
// The folder part (text before the last "/", "" when none) and the name part.
std::string ExtractFolder(const std::string& path);
std::string StripFolder(const std::string& path);

}  // namespace platform
