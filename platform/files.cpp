// Files and folders over POSIX calls. Atomic writes: a temporary file created beside the target
// (same file system, so rename is atomic), written, fsync'ed, renamed, then the folder fsync'ed.
#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Folds only the ASCII letters A to Z; every other byte, including each byte of a multi-byte UTF-8
// character, is compared exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Folding never changes a byte count, so names of different lengths can never match. Example:
// "Data.PAK" and "data.pak" are equal here, but "Ä.png" and "ä.png" are not.
bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// Anything neither a regular file nor a directory (device, pipe, socket) counts as Other.
FileKind KindOf(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return FileKind::File;
    if (S_ISDIR(st.st_mode)) return FileKind::Folder;
    return FileKind::Other;
}

// write may take fewer bytes than asked, so it loops until all are out. An interrupted call is
// retried. Any other error returns false, possibly after part of the data was written.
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

// Syncing the folder makes the creation or rename itself durable, not only the file's data. A bare
// name syncs the current folder. Failures are ignored.
void SyncFolderOf(const std::string& path) {
    const std::string folder = ExtractFolder(path);
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Joined with the process id in temporary names, so writers in one process never pick the same
// name.
std::atomic<unsigned> tempCounter{0};

}  // namespace

// With nofollow, a symbolic link counts as Other even when it points at a folder. A path that
// cannot be examined counts as None.
FileKind GetFileKind(const std::string& path, bool nofollow) {
    struct stat st {};
    int rc = nofollow ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    if (rc != 0) return FileKind::None;
    if (nofollow && S_ISLNK(st.st_mode)) return FileKind::Other;
    return KindOf(st);
}

// -1 for a missing path or anything that is not a regular file, so a folder never reports a size.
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
    while (struct dirent* e = ::readdir(dir)) {
        if (EqualNoCase(e->d_name, part)) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Absolute paths and paths that already exist come back unchanged. Otherwise each component is
// kept when it exists exactly, or replaced by a case-insensitive match in the folder built so far.
// Example: "Data/Gfx/hero.png" on a disk holding "data/gfx/Hero.PNG" resolves step by step to
// "data", "data/gfx" and then "data/gfx/Hero.PNG". When a component has no match, the original
// path returns, so the caller's open fails on the name it gave.
std::string ResolveReadPath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return path;
    std::string resolved;
    std::size_t start = 0;
    // Running to path.size() inclusive handles the part after the last slash. Empty parts from
    // "//" or a trailing slash are dropped, while "." and ".." are kept as written.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        start = slash + 1;
        if (part.empty() || part == "." || part == "..") {
            if (!part.empty()) resolved += resolved.empty() ? part : "/" + part;
            continue;
        }
        std::string exact = resolved.empty() ? part : resolved + "/" + part;
        // lstat accepts a link under its own name without following it.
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

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    int fd = ::open(ResolveReadPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    auto refuse = [&] {
        std::fprintf(stderr, "%s: larger than %zu bytes, not read\n", path.c_str(), maxBytes);
        ::close(fd);
        return std::nullopt;
    };
    // The bound is checked against the size first, so an oversized file is refused before any
    // memory is taken.
    if (std::uint64_t(st.st_size) > maxBytes) return refuse();
    // Read straight into place; a file that grows meanwhile is read on to its end or the bound.
    std::vector<std::uint8_t> bytes(std::size_t(st.st_size));
    std::size_t filled = 0;
    for (;;) {
        // The buffer grows in 64 KiB steps to at most maxBytes + 1, so one byte past the bound
        // proves the file too large. Example: with maxBytes 100 and a file that grows past 100
        // bytes, the buffer grows to 101, the 101st byte is read, and the next pass refuses it.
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

AtomicWriter::AtomicWriter(const std::string& path) : path_(path) {
    // The new file keeps the mode of the file it replaces; a new one gets 0666 less the umask.
    struct stat st {};
    bool replacing = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // The loop stops at the first name that opens. O_EXCL never reuses an existing file, and any
    // error other than EEXIST gives up at once.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter++);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        temp_.clear();
        return;
    }
    // The replaced file's permission bits carry over. Its stat followed links, so the mode is that
    // of the link's target.
    if (replacing) ::fchmod(fd_, st.st_mode & 07777);
    // This capacity is the threshold Write uses to decide between buffering and writing straight
    // through.
    buffer_.reserve(65536);
}

AtomicWriter::~AtomicWriter() { Discard(); }

bool AtomicWriter::Flush() {
    if (!Ok()) return false;
    if (!WriteAll(fd_, buffer_.data(), buffer_.size())) failed_ = true;
    buffer_.clear();
    return !failed_;
}

// Small writes collect in the buffer. One that would overflow it flushes first, and one at least
// as large as the capacity goes straight to the file. Example: with 60000 bytes buffered, a
// 10000-byte write flushes the 60000 and then buffers the 10000.
bool AtomicWriter::Write(const void* data, std::size_t size) {
    if (!Ok()) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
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

// The order matters. The data is flushed and fsync'ed before the rename, so the target never names
// a file whose contents are not on disk. If closing or renaming fails, the temporary file is
// removed and the target is left as it was.
bool AtomicWriter::Commit() {
    if (!Flush() || ::fsync(fd_) != 0) {
        Discard();
        return false;
    }
    bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!closed || ::rename(temp_.c_str(), path_.c_str()) != 0) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    temp_.clear();
    SyncFolderOf(path_);
    return true;
}

// The destructor calls this, so an uncommitted writer removes its temporary file. After Commit,
// fd_ is -1 and temp_ is empty, so nothing is touched.
void AtomicWriter::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    buffer_.clear();
}

bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size) {
    AtomicWriter writer(path);
    return writer.Write(data, size) && writer.Commit();
}

// The fchmod sets exactly 0600 whatever the umask did at creation. On any failure the partly
// written file is removed, and success also syncs the folder.
bool WriteNewPrivateFile(const std::string& path, const void* data, std::size_t size) {
    // O_EXCL refuses whatever stands there, a link even when it dangles.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, static_cast<const std::uint8_t*>(data), size) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(path.c_str());
    else SyncFolderOf(path);
    return ok;
}

// fstatat does not follow links and links are excluded, so a link, or an entry that cannot be
// examined, is reported as Other. An unreadable folder gives an empty list, and entries come in
// readdir's order.
std::vector<FolderEntry> ListFolder(const std::string& path) {
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
    if (!dir) return entries;
    while (struct dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        FileKind kind = FileKind::Other;
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode))
            kind = KindOf(st);
        entries.push_back({name, kind});
    }
    ::closedir(dir);
    return entries;
}

// An existing path counts as made only when FolderExists accepts it.
bool MakeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    return errno == EEXIST && FolderExists(path);
}

// Each prefix is made in turn, and failures on the way are ignored because the last mkdir decides.
// Starting the search at 1 skips the root slash of an absolute path. Example: "a/b/c" makes "a",
// then "a/b", then "a/b/c".
bool MakeFolders(const std::string& path) {
    std::string fixed = FixPath(path);
    if (fixed.empty()) return false;
    for (std::size_t slash = fixed.find('/', 1); slash != std::string::npos; slash = fixed.find('/', slash + 1))
        MakeFolder(fixed.substr(0, slash));
    return MakeFolder(fixed);
}

// Only folders strictly below the trusted base are made. The check on fixed[from - 1] rejects a
// mere string prefix, so base "/home/u" refuses "/home/user2". Each component is created 0700,
// then must be a real directory owned by the effective user, and its mode is forced to 0700.
// FixPath keeps "..", so such a component is refused here.
bool MakePrivateFolder(const std::string& trusted, const std::string& path) {
    const std::string base = FixPath(trusted), fixed = FixPath(path);
    const std::size_t from = base == "/" ? 1 : base.size() + 1;
    if (base.empty() || fixed.size() <= from || fixed.compare(0, base.size(), base) != 0 || fixed[from - 1] != '/')
        return false;
    std::vector<char> part(fixed.begin(), fixed.end());
    part.push_back('\0');
    for (std::size_t end = from; end <= fixed.size(); ++end) {
        if (end < fixed.size() && fixed[end] != '/') continue;
        std::size_t start = fixed.rfind('/', end - 1) + 1;
        if (end - start == 2 && fixed[start] == '.' && fixed[start + 1] == '.') return false;
        // Cutting the copy at end turns the prefix into a C string for mkdir. The slash is put
        // back afterwards.
        part[end] = '\0';
        const char* folder = part.data();
        if (::mkdir(folder, 0700) != 0 && errno != EEXIST) return false;
        struct stat st {};
        if (::lstat(folder, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
        if ((st.st_mode & 07777) != 0700 && ::chmod(folder, 0700) != 0) return false;
        if (end < fixed.size()) part[end] = '/';
    }
    return true;
}

// The copy goes through an AtomicWriter, so on a read or write failure the writer's destructor
// discards the temporary file and the target stays untouched.
bool CopyFile(const std::string& from, const std::string& to) {
    int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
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

// The source must be a real folder, not a link. Links and special entries are skipped, and after a
// failed entry the copy carries on but the result is false.
bool CopyTree(const std::string& from, const std::string& to) {
    if (GetFileKind(from, true) != FileKind::Folder) return false;
    // A copy into the source's own tree would copy itself without end.
    auto absolute = [](const std::string& p) { return FixPath(p.empty() || p[0] != '/' ? CurrentFolder() + "/" + p : p) + "/"; };
    if (absolute(to).rfind(absolute(from), 0) == 0) return false;
    if (!MakeFolder(to)) return false;
    bool ok = true;
    for (const FolderEntry& e : ListFolder(from)) {
        std::string src = from + "/" + e.Name, dst = to + "/" + e.Name;
        if (e.Kind == FileKind::Folder) ok = CopyTree(src, dst) && ok;
        else if (e.Kind == FileKind::File) ok = CopyFile(src, dst) && ok;
    }
    return ok;
}

// Without following links, a link to a folder is unlinked here while a real folder is refused.
bool DeleteFile(const std::string& path) {
    return GetFileKind(path, true) != FileKind::Folder && ::unlink(path.c_str()) == 0;
}

bool DeleteTree(const std::string& path) {
    struct stat st {};
    // A path that is already gone counts as deleted. A file or link is simply unlinked.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0;
    bool ok = true;
    for (const FolderEntry& e : ListFolder(path)) {
        std::string child = path + "/" + e.Name;
        // ListFolder reports links as Other, so a link to a folder is unlinked, not entered.
        ok = (e.Kind == FileKind::Folder ? DeleteTree(child) : ::unlink(child.c_str()) == 0) && ok;
    }
    return ::rmdir(path.c_str()) == 0 && ok;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    // readlink does not terminate the buffer, so only the n bytes it reports are used. Any failure
    // falls back to the current folder.
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return CurrentFolder();
    return ExtractFolder(std::string(buffer.data(), std::size_t(n)));
}

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    // When getcwd fails, for instance on a path longer than the buffer, "." is returned.
    if (!::getcwd(buffer.data(), buffer.size())) return ".";
    return buffer.data();
}

bool ChangeFolder(const std::string& path) { return ::chdir(path.c_str()) == 0; }

// Backslashes become slashes, and empty and "." parts are dropped while ".." stays. Examples:
// "a\\.\\b//c/" gives "a/b/c", "./" gives ".", "/" stays "/" and "" stays "".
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
        if (!out.empty() && out.back() != '/') out += '/';
        out += part;
    }
    if (out.empty() && !s.empty()) return ".";
    return out;
}

// A bare name gives "" and a file at the root gives "/". For example, "a/b/c" gives "a/b" and "/f"
// gives "/".
std::string ExtractFolder(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Everything after the last slash, so "a/b/" gives "".
std::string StripFolder(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform
