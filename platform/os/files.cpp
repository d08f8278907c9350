// Files and folders over POSIX calls. Atomic writes: a temporary file created beside the target
// (same file system, so rename is atomic), written, fsync'ed, renamed, then the folder fsync'ed.
#include "platform/files.h"

#include "platform/os/os.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace platform {

namespace {

// ASCII only: the bytes of multibyte UTF-8 names must match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// A link (seen only through lstat) and any device, FIFO or socket come out as Other.
FileKind KindOf(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return FileKind::File;
    if (S_ISDIR(st.st_mode)) return FileKind::Folder;
    return FileKind::Other;
}

// Loops because write may take only part of the bytes; EINTR is retried.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Makes a new or renamed entry durable; a path with no slash syncs the current folder. Errors are
// ignored.
void SyncFolderOf(const std::string& path) {
    const std::string folder = ExtractFolder(path);
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Separates temporary names within this process; the process ID in the name separates processes.
std::atomic<unsigned> tempCounter{0};

}  // namespace

// With nofollow a link is Other whatever it points to; without it, a dangling link is None.
FileKind GetFileKind(const std::string& path, bool nofollow) {
    struct stat st {};
    int rc = nofollow ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    if (rc != 0) return FileKind::None;
    if (nofollow && S_ISLNK(st.st_mode)) return FileKind::Other;
    return KindOf(st);
}

// -1 for a missing path or anything but a regular file, folders included.
std::int64_t FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return std::int64_t(st.st_size);
}

std::optional<std::time_t> FileTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_mtime;
}

// The name in the folder that equals part but for case, or "" when there is none. Only names are
// read: a missing file (a side file most pictures lack) costs one pass over the folder's names,
// not a status query per entry.
std::string NameNoCase(const std::string& folder, const std::string& part) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return "";
    std::string found;
    // When several names differ only by case, the first in listing order wins.
    while (struct dirent* e = ::readdir(dir)) {
        if (EqualNoCase(e->d_name, part)) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Finds a relative path whose case differs from the names on disk, one part at a time. Example:
// "Data/pic.JPG", with a folder "data" holding "pic.jpg", gives "data/pic.jpg". Absolute paths and
// paths that exist as given come back unchanged, as does the whole path when any part has no
// match, so the later open fails as before.
std::string ResolveReadPath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return path;
    std::string resolved;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        start = slash + 1;
        // Empty, "." and ".." parts are kept as written and never looked up by case.
        if (part.empty() || part == "." || part == "..") {
            if (!part.empty()) resolved += resolved.empty() ? part : "/" + part;
            continue;
        }
        std::string exact = resolved.empty() ? part : resolved + "/" + part;
        // lstat counts an exact link as found even when its target is missing.
        if (::lstat(exact.c_str(), &st) == 0) {
            resolved = exact;
            continue;
        }
        const std::string name = NameNoCase(resolved.empty() ? "." : resolved, part);
        if (name.empty()) return path;
        resolved = resolved.empty() ? name : resolved + "/" + name;
    }
    return resolved;
}

namespace {

// Reads the open file (which it closes) whole when it is a regular file of at most maxBytes.
std::optional<std::vector<std::uint8_t>> ReadOpenFile(int fd, const std::string& path, std::size_t maxBytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // Every size refusal goes through here, so the message and the close happen once.
    auto refuse = [&] {
        std::fprintf(stderr, "%s: larger than %zu bytes, not read\n", path.c_str(), maxBytes);
        ::close(fd);
        return std::nullopt;
    };
    if (std::uint64_t(st.st_size) > maxBytes) return refuse();
    // Read straight into place; a file that grows meanwhile is read on to its end or the bound.
    std::vector<std::uint8_t> bytes(std::size_t(st.st_size));
    std::size_t filled = 0;
    for (;;) {
        // When the buffer is full it grows by 64 KiB up to maxBytes + 1; reading that extra byte
        // is how growth past the bound shows. Example: maxBytes 100 on a file that grew from 80 to
        // 150 bytes reads 80 bytes, grows to 101, fills them and is refused.
        if (filled == bytes.size()) {
            if (bytes.size() >= maxBytes + 1) return refuse();
            bytes.resize(std::min(bytes.size() + 65536, maxBytes + 1));
        }
        ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        filled += std::size_t(n);
    }
    if (filled > maxBytes) return refuse();
    bytes.resize(filled);
    ::close(fd);
    return bytes;
}

}  // namespace

// A link is followed, and only a regular file is opened. The size message names the path as the
// caller gave it.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    const int fd = detail::os::OpenRegularFile(AT_FDCWD, ResolveReadPath(path).c_str(), false);
    if (fd < 0) return std::nullopt;
    return ReadOpenFile(fd, path, maxBytes);
}

bool WriteNewPrivateFile(const std::string& path, const void* data, std::size_t size) {
    // O_EXCL refuses whatever stands there, a link even when it dangles.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // fchmod sets exactly 0600 whatever the umask did to open's mode. fsync makes the data durable
    // before the folder entry is synced.
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, static_cast<const std::uint8_t*>(data), size) && ::fsync(fd) == 0;
    // close can report a write error, so its result counts. It runs even after an earlier failure,
    // so the handle never stays open.
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(path.c_str());
    else
        SyncFolderOf(path);
    return ok;
}

namespace {

// The entries of an open folder listing (which it closes), links as Other.
std::vector<FolderEntry> ListOpenFolder(DIR* dir) {
    std::vector<FolderEntry> entries;
    if (!dir) return entries;
    while (struct dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        FileKind kind = FileKind::Other;
        // The kind is read relative to the listing's own handle without following links. An entry
        // that vanished or cannot be read stays Other.
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode))
            kind = KindOf(st);
        entries.push_back({name, kind});
    }
    ::closedir(dir);
    return entries;
}

}  // namespace

std::vector<FolderEntry> ListFolder(const std::string& path) {
    return ListOpenFolder(::opendir(path.empty() ? "." : path.c_str()));
}

// An existing folder counts as made, a file of that name does not. The mode is reduced by the
// umask.
bool MakeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    return errno == EEXIST && FolderExists(path);
}

// Makes each ancestor in turn, ignores their results and reports only the last. Example: "a/b/c"
// makes "a", then "a/b", then "a/b/c". Starting the search at index 1 skips the leading slash of
// an absolute path.
bool MakeFolders(const std::string& path) {
    std::string fixed = FixPath(path);
    if (fixed.empty()) return false;
    for (std::size_t slash = fixed.find('/', 1); slash != std::string::npos; slash = fixed.find('/', slash + 1))
        MakeFolder(fixed.substr(0, slash));
    return MakeFolder(fixed);
}

// to is replaced only once the copy is whole. After a failed read, Commit is never called and the
// writer's destructor removes its temporary file.
bool CopyFile(const std::string& from, const std::string& to) {
    const int fd = detail::os::OpenRegularFile(AT_FDCWD, from.c_str(), false);
    if (fd < 0) return false;
    AtomicWriter writer(to);
    std::uint8_t chunk[65536];
    bool ok = writer.Ok();
    while (ok) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = writer.Write(chunk, std::size_t(n));
    }
    ::close(fd);
    return ok && writer.Commit();
}

// Copies folders and regular files recursively and skips links and other entries. A failed entry
// does not stop the rest, but makes the result false.
bool CopyTree(const std::string& from, const std::string& to) {
    if (GetFileKind(from, true) != FileKind::Folder) return false;
    // A copy into the source's own tree would copy itself without end.
    auto absolute = [](const std::string& p) {
        return FixPath(p.empty() || p[0] != '/' ? CurrentFolder() + "/" + p : p) + "/";
    };
    // Example: "/a" and "/a/b" become "/a/" and "/a/b/", a prefix, so the copy is refused. The
    // trailing slash keeps "/ab" from matching "/a".
    if (absolute(to).rfind(absolute(from), 0) == 0) return false;
    if (!MakeFolder(to)) return false;
    bool ok = true;
    for (const FolderEntry& e : ListFolder(from)) {
        std::string src = from + "/" + e.Name, dst = to + "/" + e.Name;
        if (e.Kind == FileKind::Folder)
            ok = CopyTree(src, dst) && ok;
        else if (e.Kind == FileKind::File)
            ok = CopyFile(src, dst) && ok;
    }
    return ok;
}

// Removes a file or a link itself, never its target. A folder is refused.
bool DeleteFile(const std::string& path) {
    return GetFileKind(path, true) != FileKind::Folder && ::unlink(path.c_str()) == 0;
}

// The tree is removed through a handle on its parent, so links inside it are removed and never
// followed. "", ".", "..", "/" or a path ending in such a part is refused. A missing parent counts
// as success.
bool DeleteTree(const std::string& path) {
    const std::string fixed = FixPath(path);
    const std::string name = StripFolder(fixed);
    if (fixed.empty() || name.empty() || name == "." || name == "..") return false;
    const std::string parent = ExtractFolder(fixed);
    Folder folder = Folder::Open(parent.empty() ? "." : parent);
    if (!folder) return errno == ENOENT;
    return folder.Remove(name);
}

bool RenameFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    // readlink does not end the text with a zero, so the length n is used. On failure the current
    // folder is the fallback.
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return CurrentFolder();
    return ExtractFolder(std::string(buffer.data(), std::size_t(n)));
}

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    // A working folder longer than the buffer, or one that was removed, gives ".".
    if (!::getcwd(buffer.data(), buffer.size())) return ".";
    return buffer.data();
}

bool ChangeFolder(const std::string& path) { return ::chdir(path.c_str()) == 0; }

bool FolderWritable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

bool RunningAsRoot() { return ::geteuid() == 0; }

// Works on the text only, without asking the file system, so ".." is kept. Examples: "a\.\b//"
// gives "a/b", "./" gives ".", "/" stays "/", and "" stays "".
std::string FixPath(const std::string& path) {
    std::string s = path;
    std::replace(s.begin(), s.end(), '\\', '/');
    bool absolute = !s.empty() && s[0] == '/';
    std::string out = absolute ? "/" : "";
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t slash = s.find('/', start);
        if (slash == std::string::npos) slash = s.size();
        std::string part = s.substr(start, slash - start);
        start = slash + 1;
        if (part.empty() || part == ".") continue;
        // out ends in "/" only while it is the root, so no slash is doubled.
        if (!out.empty() && out.back() != '/') out += '/';
        out += part;
    }
    if (out.empty() && !s.empty()) return ".";
    return out;
}

// Example: "a/b" gives "a", "/a" gives "/", and "a" gives "".
std::string ExtractFolder(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string StripFolder(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---- Folder handles ---------------------------------------------------------------------------

namespace {

// O_NOFOLLOW makes a link fail with ELOOP and O_DIRECTORY makes a non-folder fail with ENOTDIR, so
// a walk enters only real folders.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The parts of a relative name ("" has none); false when it is absolute or has an empty, "." or
// ".." part.
bool SplitParts(const std::string& relative, std::vector<std::string>& parts) {
    parts.clear();
    if (relative.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relative.find('/', start);
        std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        parts.push_back(std::move(part));
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// Builds the path kept in path_; a folder of "." is left out.
std::string Join(const std::string& folder, const std::string& relative) {
    if (relative.empty()) return folder;
    return folder.empty() || folder == "." ? relative : folder + "/" + relative;
}

// Closes the handle and keeps errno as it was (the reason of the failure being reported).
void CloseKeepingErrno(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

// A second handle on the folder, with a reading position of its own.
int Reopen(int fd) { return ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// Walks parts[0, count) from the folder, never through a link; a new handle, or -1 with errno.
int WalkParts(int fd, const std::vector<std::string>& parts, std::size_t count) {
    // Starting from a copy means the caller's fd is never closed, and a count of 0 still gives a
    // new handle.
    int current = Reopen(fd);
    for (std::size_t i = 0; i < count && current >= 0; ++i) {
        const int next = ::openat(current, parts[i].c_str(), kFolderFlags);
        // Each step's parent handle is closed at once, so the walk holds one or two handles; errno
        // from a failed openat survives the close.
        CloseKeepingErrno(current);
        current = next;
    }
    return current;
}

// The folder that holds relative's last part, walked to from fd (a new handle, or -1 with errno),
// and that last part; -1 with EINVAL for a name with no parts or a bad one.
int OpenParent(int fd, const std::string& relative, std::string& last) {
    std::vector<std::string> parts;
    if (fd < 0 || !SplitParts(relative, parts) || parts.empty()) {
        errno = EINVAL;
        return -1;
    }
    last = parts.back();
    // The last part is only named, not opened: it may be a file or not exist yet.
    return WalkParts(fd, parts, parts.size() - 1);
}

// Mode keeps the permission, set-ID and sticky bits; a link gives its own owner and size.
Folder::Entry EntryOf(const struct stat& st) {
    Folder::Entry entry;
    entry.Kind = S_ISLNK(st.st_mode) ? FileKind::Other : KindOf(st);
    entry.Mode = unsigned(st.st_mode & 07777);
    entry.Owner = unsigned(st.st_uid);
    entry.Size = std::int64_t(st.st_size);
    return entry;
}

// Declared ahead because RemoveAt and ClearOpenFolder call each other.
bool RemoveAt(int folder, const char* name);

// Removes everything inside the open folder: the names first, then each of them, as a listing
// does not hold still while the folder changes.
bool ClearOpenFolder(int folder) {
    std::vector<std::string> names;
    // A separate handle, because closedir closes the handle that fdopendir took, while folder must
    // stay open for RemoveAt.
    const int listing = Reopen(folder);
    if (listing < 0) return false;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return false;
    }
    while (struct dirent* e = ::readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    ::closedir(dir);
    bool ok = true;
    // The call comes before "&& ok", so one failure never skips the later entries.
    for (const std::string& name : names) ok = RemoveAt(folder, name.c_str()) && ok;
    return ok;
}

// A file or link is unlinked. A folder is emptied through its own handle and then removed. An
// entry already gone counts as removed.
bool RemoveAt(int folder, const char* name) {
    struct stat st {};
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(folder, name, 0) == 0 || errno == ENOENT;
    const int child = ::openat(folder, name, kFolderFlags);
    if (child < 0) {
        // Swapped for a link or a file meanwhile: that is removed itself, never entered.
        if (errno == ELOOP || errno == ENOTDIR) return ::unlinkat(folder, name, 0) == 0 || errno == ENOENT;
        return errno == ENOENT;
    }
    const bool emptied = ClearOpenFolder(child);
    ::close(child);
    // The folder is removed even when emptying partly failed; then the unlink fails on what is
    // left.
    return (::unlinkat(folder, name, AT_REMOVEDIR) == 0 || errno == ENOENT) && emptied;
}

// Removes what stands at relative below the folder (see Folder::Remove and RemoveEmptyFolder).
bool RemoveBelow(int fd, const std::string& relative, bool onlyEmptyFolder) {
    // With onlyEmptyFolder only an empty folder is removed. A missing entry or parent counts as
    // removed, and a bad name fails with EINVAL.
    std::string name;
    const int parent = OpenParent(fd, relative, name);
    if (parent < 0) return errno == ENOENT;
    const bool ok = onlyEmptyFolder ? ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT
                                    : RemoveAt(parent, name.c_str());
    ::close(parent);
    return ok;
}

// True only for an open handle on a folder, with st filled in.
bool StatusOf(int fd, struct stat& st) { return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode); }

}  // namespace

Folder::~Folder() {
    if (fd_ >= 0) ::close(fd_);
}

// The source gives up its handle, so only one destructor closes it.
Folder::Folder(Folder&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

// Links in path are followed; "" opens the current folder. A failure gives an empty Folder with
// errno from open.
Folder Folder::Open(const std::string& path) {
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? Folder() : Folder(fd, path.empty() ? "." : path);
}

// No part is opened through a link, so a link anywhere below makes the open fail. "" gives a
// second handle on this folder.
Folder Folder::OpenFolder(const std::string& relative) const {
    std::vector<std::string> parts;
    if (fd_ < 0 || !SplitParts(relative, parts)) return {};
    const int fd = WalkParts(fd_, parts, parts.size());
    return fd < 0 ? Folder() : Folder(fd, Join(path_, relative));
}

// Each missing part is made with 0700, checked and given mode. A part that already exists keeps
// its own mode.
Folder Folder::MakeFolders(const std::string& relative, unsigned mode) const {
    std::vector<std::string> parts;
    if (fd_ < 0 || !SplitParts(relative, parts)) return {};
    int current = Reopen(fd_);
    for (std::size_t i = 0; i < parts.size() && current >= 0; ++i) {
        const char* part = parts[i].c_str();
        int next = ::openat(current, part, kFolderFlags);
        if (next < 0 && errno == ENOENT) {
            // Made closed, then opened, then given its mode: only a folder that is still the one
            // made here (ours, closed to others) gets the mode, whatever was renamed meanwhile.
            const bool made = ::mkdirat(current, part, 0700) == 0;
            // EEXIST means another process made the part first; that folder is opened as found.
            if (made || errno == EEXIST) next = ::openat(current, part, kFolderFlags);
            struct stat st {};
            if (made && next >= 0 && StatusOf(next, st) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
                ::fchmod(next, mode_t(mode)) != 0) {
                CloseKeepingErrno(next);
                next = -1;
            }
        }
        CloseKeepingErrno(current);
        current = next;
    }
    return current < 0 ? Folder() : Folder(current, Join(path_, relative));
}

Folder::Entry Folder::Status() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return {};
    return EntryOf(st);
}

// Looks at the entry itself, never a link's target. A bad name or a missing parent gives None. A
// parent that cannot be walked for another reason, such as a link or a lack of permission, gives
// Other.
Folder::Entry Folder::Status(const std::string& relative) const {
    if (relative.empty()) return Status();
    std::string name;
    const int parent = OpenParent(fd_, relative, name);
    if (parent < 0) {
        Entry entry;
        entry.Kind = errno == ENOENT || errno == EINVAL ? FileKind::None : FileKind::Other;
        return entry;
    }
    struct stat st {};
    const bool found = ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(parent);
    return found ? EntryOf(st) : Entry();
}

std::vector<FolderEntry> Folder::List() const {
    // Reopened so each listing starts at the beginning without moving this handle's reading
    // position.
    const int listing = fd_ < 0 ? -1 : Reopen(fd_);
    if (listing < 0) return {};
    DIR* dir = ::fdopendir(listing);
    // ListOpenFolder turns the null into an empty list.
    if (!dir) ::close(listing);
    return ListOpenFolder(dir);
}

// Private means owned by this user with mode exactly 0700, so no set-ID or sticky bit either.
bool Folder::IsPrivate() const {
    struct stat st {};
    return StatusOf(fd_, st) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

// Owned by this user and not writable by group or others; they may still read it.
bool Folder::IsOwnClosed() const {
    struct stat st {};
    return StatusOf(fd_, st) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

// The owner may also be root. A folder others can write passes only with the sticky bit, which
// lets only owners remove or rename its entries.
bool Folder::IsSafeRoot() const {
    struct stat st {};
    return StatusOf(fd_, st) && (st.st_uid == 0 || st.st_uid == ::geteuid()) &&
           ((st.st_mode & 022) == 0 || (st.st_mode & S_ISVTX) != 0);
}

// Returns a raw handle that the caller must close, or -1. The file must be regular and reached
// without any link.
int Folder::OpenFileHandle(const std::string& relative) const {
    std::string name;
    const int parent = OpenParent(fd_, relative, name);
    if (parent < 0) return -1;
    const int fd = detail::os::OpenRegularFile(parent, name.c_str(), true);
    CloseKeepingErrno(parent);
    return fd;
}

std::optional<std::vector<std::uint8_t>> Folder::ReadFile(const std::string& relative, std::size_t maxBytes) const {
    const int fd = OpenFileHandle(relative);
    if (fd < 0) return std::nullopt;
    return ReadOpenFile(fd, Join(path_, relative), maxBytes);
}

// Unlike AtomicWriter, the old file is removed and the data written in place, so a failure after
// the removal leaves no file. A folder at that name makes it fail.
bool Folder::WriteFile(const std::string& relative, const void* data, std::size_t size, unsigned mode) const {
    std::string last;
    const int parent = OpenParent(fd_, relative, last);
    if (parent < 0) return false;
    const char* name = last.c_str();
    // O_EXCL with O_NOFOLLOW refuses whatever stands there, a link even when it dangles: what was
    // there is removed, and should something be put back meanwhile the creation is tried again.
    int fd = -1;
    // Up to three tries. Each removes what stands there and creates anew; EEXIST means something
    // came back in between.
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        struct stat st {};
        if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            (S_ISDIR(st.st_mode) || (::unlinkat(parent, name, 0) != 0 && errno != ENOENT)))
            break;
        fd = ::openat(parent, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    // The mode is set only after writing, so the file stays at most 0600 while it is partly
    // written.
    bool ok = fd >= 0 && WriteAll(fd, static_cast<const std::uint8_t*>(data), size) && ::fchmod(fd, mode_t(mode)) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (fd >= 0 && !ok) ::unlinkat(parent, name, 0);
    ::close(parent);
    return ok;
}

// Both names are walked from this folder without links; to is opened only when from succeeded.
bool Folder::Rename(const std::string& from, const std::string& to) const {
    std::string a, b;
    const int fromFolder = OpenParent(fd_, from, a);
    const int toFolder = fromFolder < 0 ? -1 : OpenParent(fd_, to, b);
    const bool ok = toFolder >= 0 && ::renameat(fromFolder, a.c_str(), toFolder, b.c_str()) == 0;
    if (fromFolder >= 0) ::close(fromFolder);
    if (toFolder >= 0) ::close(toFolder);
    return ok;
}

bool Folder::Remove(const std::string& relative) const { return RemoveBelow(fd_, relative, false); }

bool Folder::RemoveEmptyFolder(const std::string& relative) const { return RemoveBelow(fd_, relative, true); }

bool Folder::Clear() const { return fd_ >= 0 && ClearOpenFolder(fd_); }

Folder Folder::MakeTemporaryFolder(const std::string& prefix, std::string& name) const {
    name.clear();
    if (fd_ < 0 || prefix.find('/') != std::string::npos) return {};
    // mkdtemp needs a path, so path_ is used, and the checks below confirm through the handle that
    // the folder found is the one made.
    std::string pattern = path_ + "/" + prefix + "XXXXXX";
    if (!::mkdtemp(pattern.data())) return {};
    const std::string made = StripFolder(pattern);
    // Taken only when what stands under the new name, seen from this folder's handle, is the
    // empty folder of ours just made.
    const int fd = ::openat(fd_, made.c_str(), kFolderFlags);
    struct stat st {};
    if (fd < 0) return {};
    // Wrapped first, so every refusal below closes the handle through the destructor.
    Folder folder(fd, Join(path_, made));
    if (!StatusOf(fd, st) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0 || !folder.List().empty() ||
        ::fchmod(fd, 0700) != 0)
        return {};
    name = made;
    return folder;
}

// ---- Atomic writes ------------------------------------------------------------------------------

// By path the folder is opened as its path names it (links in it followed); from then on
// everything goes through the folder's handle.
AtomicWriter::AtomicWriter(const std::string& path)
    : AtomicWriter(Folder::Open(ExtractFolder(path)), StripFolder(path)) {}

// Write buffers into a temporary file made beside the target. Commit renames it over the target,
// and Discard or the destructor removes it. When setup fails, no temporary file exists.
AtomicWriter::AtomicWriter(const Folder& folder, const std::string& relative) {
    // The target's folder is reached without links, and the last part names the file.
    folder_ = OpenParent(folder.fd_, relative, name_);
    if (folder_ < 0) return;
    // The permission bits of the regular file replaced, looked at without following a link, and
    // never a set-user-ID, set-group-ID or sticky bit; a new file gets 0666 less the umask.
    struct stat st {};
    const bool replacing = ::fstatat(folder_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        // Example: target "a.txt" in process 1234 tries "a.txt.tmp-1234-0", then the next counter
        // value. EEXIST moves on, for at most 100 tries.
        temp_ = name_ + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter++);
        fd_ = ::openat(folder_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        temp_.clear();
        return;
    }
    if (replacing) ::fchmod(fd_, st.st_mode & 0777);
    // Writes go to buffer_ while it has room; Write treats its capacity as the limit.
    buffer_.reserve(65536);
}

AtomicWriter::~AtomicWriter() {
    Discard();
    if (folder_ >= 0) ::close(folder_);
}

// buffer_ is emptied even when writing failed, and failed_ then stays set.
bool AtomicWriter::Flush() {
    if (!Ok()) return false;
    if (!WriteAll(fd_, buffer_.data(), buffer_.size())) failed_ = true;
    buffer_.clear();
    return !failed_;
}

bool AtomicWriter::Write(const void* data, std::size_t size) {
    if (!Ok()) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Example: with 60000 bytes buffered, a 10000-byte write flushes first. A write at least as
    // large as the capacity skips the buffer.
    if (buffer_.size() + size > buffer_.capacity()) {
        if (!Flush()) return false;
        if (size >= buffer_.capacity()) {
            if (!WriteAll(fd_, bytes, size)) failed_ = true;
            return !failed_;
        }
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return true;
}

bool AtomicWriter::Commit() {
    // The data is flushed and synced before the rename, so the target never names a file whose
    // data may be lost. The folder is synced afterwards, so the rename lasts.
    if (!Flush() || ::fsync(fd_) != 0) {
        Discard();
        return false;
    }
    bool closed = ::close(fd_) == 0;
    fd_ = -1;
    // On a failed rename the temporary file is removed and the target keeps its old content.
    if (!closed || ::renameat(folder_, temp_.c_str(), folder_, name_.c_str()) != 0) {
        ::unlinkat(folder_, temp_.c_str(), 0);
        temp_.clear();
        return false;
    }
    temp_.clear();
    ::fsync(folder_);
    return true;
}

// Each step checks and resets its own state, so a second call, such as the destructor's after
// Commit, does nothing.
void AtomicWriter::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlinkat(folder_, temp_.c_str(), 0);
    temp_.clear();
    buffer_.clear();
}

bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size) {
    AtomicWriter writer(path);
    return writer.Write(data, size) && writer.Commit();
}

bool WriteFileAtomic(const Folder& folder, const std::string& relative, const void* data, std::size_t size) {
    AtomicWriter writer(folder, relative);
    return writer.Write(data, size) && writer.Commit();
}

// ---- Lock files ---------------------------------------------------------------------------------

LockFile::~LockFile() {
    // Closing the last handle on the file releases its flock.
    if (fd_ >= 0) ::close(fd_);
}

// The moved-from object is left Unavailable with no handle, so only one object holds the lock.
LockFile::LockFile(LockFile&& other) noexcept : fd_(other.fd_), state_(other.state_) {
    other.fd_ = -1;
    other.state_ = State::Unavailable;
}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        state_ = other.state_;
        other.fd_ = -1;
        other.state_ = State::Unavailable;
    }
    return *this;
}

// The lock is the flock on the file, not the file's existence; the file is left in place. name
// must be one part. The result is Busy when waitMs ran out, and a default LockFile when the file
// could not be made or opened.
LockFile Folder::TakeLockFile(const std::string& name, double waitMs) const {
    if (fd_ < 0 || name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return {};
    // Made exclusively, it is this user's and nobody else's to open; one that stands there already
    // is opened only as the regular file it should be.
    int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        struct stat folder {};
        bool ok = ::fchmod(fd, 0600) == 0;
        // When root makes the file in a folder that another user owns, the file's owner becomes
        // that user.
        if (ok && ::geteuid() == 0 && ::fstat(fd_, &folder) == 0 && folder.st_uid != 0)
            ok = ::fchown(fd, folder.st_uid, gid_t(-1)) == 0;
        if (!ok) {
            ::close(fd);
            ::unlinkat(fd_, name.c_str(), 0);
            return {};
        }
    } else if (errno == EEXIST) {
        // An existing file is opened only when it is a regular file and not a link.
        fd = detail::os::OpenRegularFile(fd_, name.c_str(), true);
    }
    if (fd < 0) return {};
    // Asked again and again rather than waited for, so the wait has an end.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(waitMs));
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockFile(fd, LockFile::State::Taken);
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return LockFile(fd, LockFile::State::Taken);
        const Clock::time_point now = Clock::now();
        if (now >= until) {
            ::close(fd);
            return LockFile(-1, LockFile::State::Busy);
        }
        // Sleeps at most 10 ms between tries, with the last sleep cut to the time left. Example:
        // waitMs 25 tries near 0, 10, 20 and 25 ms.
        std::this_thread::sleep_for(std::min<Clock::duration>(until - now, std::chrono::milliseconds(10)));
    }
}

// Each part is opened without links. Every folder on the way must be this user's and not writable
// by others, and the last must be private. Only missing parts are made, with 0700.
Folder OpenPrivateFolder(const Folder& root, const std::string& relative) {
    std::vector<std::string> parts;
    if (!root || !SplitParts(relative, parts) || parts.empty()) return {};
    Folder current = root.OpenFolder("");
    for (std::size_t i = 0; i < parts.size() && current; ++i) {
        Folder next = current.OpenFolder(parts[i]);
        // Only a missing part is made. One that exists but would not open, such as a link, ends
        // the walk.
        if (!next && current.Status(parts[i]).Kind == FileKind::None) next = current.MakeFolders(parts[i], 0700);
        const bool last = i + 1 == parts.size();
        if (!next || !(last ? next.IsPrivate() : next.IsOwnClosed())) return {};
        current = std::move(next);
    }
    return current;
}

namespace detail::os {

int OpenRegularFile(int folder, const char* name, bool nofollow) {
    // Looked at before it is opened, so a FIFO or device is never opened at all; opened without
    // blocking and looked at again, should one have been put in its place meanwhile.
    struct stat st {};
    if (::fstatat(folder, name, &st, nofollow ? AT_SYMLINK_NOFOLLOW : 0) != 0 || !S_ISREG(st.st_mode)) return -1;
    const int fd = ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | (nofollow ? O_NOFOLLOW : 0));
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace detail::os

}  // namespace platform
