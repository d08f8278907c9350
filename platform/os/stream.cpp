// The stream base's typed reads and writes, the file and memory streams, the prefix dispatch, and
// the bank helpers built on them.
#include "platform/stream.h"

#include "platform/builtin_files.h"
#include "platform/files.h"
#include "platform/os/net.h"
#include "platform/os/os.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <exception>

namespace platform {

namespace {

// Values are stored little-endian whatever the host; the build targets little-endian hosts, but
// the conversion keeps that assumption in one place.
template <typename T>
T FromLittle(const std::uint8_t* p) {
    // Bytes are combined in the unsigned type so no shift touches a sign bit; byte i fills bits 8i
    // to 8i+7, so {0x34, 0x12} gives 0x1234, and the cast back to T restores a negative int32 from
    // its two's-complement bits.
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::make_unsigned_t<T>(std::make_unsigned_t<T>(p[i]) << (8 * i));
    return static_cast<T>(v);
}

template <typename T>
void ToLittle(std::uint8_t* p, T value) {
    // Converting to unsigned first makes the right shifts logical, so a negative value is written
    // as its two's-complement bytes, lowest first.
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// A read-only stream over a descriptor it owns and closes on destruction; position and size are
// asked of the kernel (lseek, fstat) on each call rather than kept.
class FileReadStream final : public Stream {
public:
    explicit FileReadStream(int fd) : fd_(fd) {}
    ~FileReadStream() override { Close(); }

    std::size_t Read(void* data, std::size_t n) override {
        auto* out = static_cast<std::uint8_t*>(data);
        std::size_t done = 0;
        // Loops because read may return fewer bytes than asked; end of file or an error stops it,
        // so a short count means no more data, and after Close it returns 0.
        while (done < n && fd_ >= 0) {
            ssize_t got = ::read(fd_, out + done, n - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += std::size_t(got);
        }
        return done;
    }
    std::size_t Write(const void*, std::size_t) override { return 0; }
    // After Close both Pos and Size are -1, so Eof reports true.
    bool Eof() override { return Pos() >= Size(); }
    std::int64_t Pos() override { return fd_ < 0 ? -1 : std::int64_t(::lseek(fd_, 0, SEEK_CUR)); }
    std::int64_t Seek(std::int64_t pos) override {
        if (fd_ < 0) return -1;
        // The target is clamped to the file size, so Seek(500) on a 200-byte file lands at 200;
        // lseek's -1 on failure is returned as is.
        return std::int64_t(::lseek(fd_, off_t(std::clamp<std::int64_t>(pos, 0, Size())), SEEK_SET));
    }
    std::int64_t Size() override {
        struct stat st {};
        return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? std::int64_t(st.st_size) : -1;
    }
    // The descriptor is set to -1 so a second Close or the destructor does not close it again.
    bool Close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return true;
    }

private:
    int fd_;
};

// Writes go to a temporary file; Close (or destruction outside an exception) commits it.
class FileWriteStream final : public Stream {
public:
    explicit FileWriteStream(const std::string& path) : writer_(path) {}
    // Destruction during stack unwinding discards the temporary file, so an exception mid-write
    // never commits partial data.
    ~FileWriteStream() override {
        if (std::uncaught_exceptions() > 0)
            writer_.Discard();
        else
            Close();
    }
    bool Ok() const { return writer_.Ok(); }

    std::size_t Read(void*, std::size_t) override { return 0; }
    std::size_t Write(const void* data, std::size_t n) override {
        // After Close every write returns 0; pos_ counts only accepted bytes, so Pos and Size both
        // equal the bytes written so far.
        if (closed_ || !writer_.Write(data, n)) return 0;
        pos_ += std::int64_t(n);
        return n;
    }
    bool Eof() override { return true; }
    std::int64_t Pos() override { return pos_; }
    std::int64_t Size() override { return pos_; }
    // Commit runs only on the first Close; later calls return its stored result.
    bool Close() override {
        if (!closed_) {
            closed_ = true;
            committed_ = writer_.Commit();
        }
        return committed_;
    }

private:
    AtomicWriter writer_;
    std::int64_t pos_ = 0;
    bool closed_ = false;
    bool committed_ = false;
};

// Over a bank (writable) or a view (read-only memory that outlives the stream).
class MemoryStream final : public Stream {
public:
    // With growing, writes past the end enlarge the bank; otherwise writes stop at its current
    // size. The view constructor leaves bank_ null, which makes Write refuse everything.
    MemoryStream(BankPtr bank, bool growing) : bank_(std::move(bank)), growing_(growing) {}
    explicit MemoryStream(std::span<const std::uint8_t> view) : view_(view) {}

    std::size_t Read(void* data, std::size_t n) override {
        std::span<const std::uint8_t> bytes = Bytes();
        // take is 0 at or past the end, so no memory is touched there; 10 bytes at position 7
        // asked for 5 gives 3.
        std::size_t take = pos_ < bytes.size() ? std::min(n, bytes.size() - pos_) : 0;
        if (take) std::memcpy(data, bytes.data() + pos_, take);
        pos_ += take;
        return take;
    }
    std::size_t Write(const void* data, std::size_t n) override {
        if (!bank_) return 0;
        // A growing bank is resized to pos_ + n first, so take below covers all of n; a fixed
        // 8-byte bank at position 6 asked to write 5 copies 2 and returns 2.
        if (growing_ && pos_ + n > bank_->size()) bank_->resize(pos_ + n);
        std::size_t take = pos_ < bank_->size() ? std::min(n, bank_->size() - pos_) : 0;
        if (take) std::memcpy(bank_->data() + pos_, data, take);
        pos_ += take;
        return take;
    }
    bool Eof() override { return pos_ >= Bytes().size(); }
    std::int64_t Pos() override { return std::int64_t(pos_); }
    std::int64_t Seek(std::int64_t pos) override {
        pos_ = std::size_t(std::clamp<std::int64_t>(pos, 0, Size()));
        return std::int64_t(pos_);
    }
    std::int64_t Size() override { return std::int64_t(Bytes().size()); }

private:
    // Reads through the bank when there is one, so bytes added by a growing write are visible at
    // once.
    std::span<const std::uint8_t> Bytes() const {
        return bank_ ? std::span<const std::uint8_t>(bank_->data(), bank_->size()) : view_;
    }

    BankPtr bank_;
    std::span<const std::uint8_t> view_;
    bool growing_ = false;
    std::size_t pos_ = 0;
};

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// The typed reads ignore the count: bytes not read stay zero, so at end of stream ReadByte gives 0
// and ReadInt keeps whatever low bytes arrived.
std::uint8_t Stream::ReadByte() {
    std::uint8_t v = 0;
    Read(&v, 1);
    return v;
}

std::uint16_t Stream::ReadShort() {
    std::uint8_t b[2] = {};
    Read(b, 2);
    return FromLittle<std::uint16_t>(b);
}

std::int32_t Stream::ReadInt() {
    std::uint8_t b[4] = {};
    Read(b, 4);
    return FromLittle<std::int32_t>(b);
}

// Reuses the bit pattern of the int, so it reads back exactly what WriteFloat wrote.
float Stream::ReadFloat() { return std::bit_cast<float>(ReadInt()); }

// Reads a byte at a time up to '\n' or end of stream; every '\r' is dropped, and bytes past
// kMaxLineLength are consumed but discarded, so an overlong line is cut yet the next call starts
// on the following line.
std::string Stream::ReadLine() {
    std::string line;
    for (;;) {
        std::uint8_t c = 0;
        if (Read(&c, 1) != 1 || c == '\n') break;
        if (c != '\r' && line.size() < kMaxLineLength) line.push_back(char(c));
    }
    return line;
}

std::string Stream::ReadString(std::size_t n) {
    std::string s;
    char chunk[4096];
    while (n > 0) {
        // A read of 0 ends the loop, so the result may be shorter than n.
        std::size_t got = Read(chunk, std::min(n, sizeof chunk));
        s.append(chunk, got);
        if (got == 0) break;
        n -= got;
    }
    return s;
}

bool Stream::WriteByte(std::uint8_t v) { return Write(&v, 1) == 1; }

bool Stream::WriteShort(std::uint16_t v) {
    std::uint8_t b[2];
    ToLittle(b, v);
    return Write(b, 2) == 2;
}

bool Stream::WriteInt(std::int32_t v) {
    std::uint8_t b[4];
    ToLittle(b, v);
    return Write(b, 4) == 4;
}

bool Stream::WriteFloat(float v) { return WriteInt(std::bit_cast<std::int32_t>(v)); }

// Lines end in CRLF; ReadLine drops the '\r', so the two round-trip.
bool Stream::WriteLine(const std::string& line) { return WriteString(line + "\r\n"); }

// True only when every byte was accepted; a partial write still leaves its bytes behind.
bool Stream::WriteString(const std::string& text) { return Write(text.data(), text.size()) == text.size(); }

StreamPtr CreateBankStream(BankPtr bank, bool growing) {
    if (!bank) return nullptr;
    return std::make_shared<MemoryStream>(std::move(bank), growing);
}

StreamPtr CreateViewStream(std::span<const std::uint8_t> bytes) { return std::make_shared<MemoryStream>(bytes); }

StreamPtr OpenStreamIn(const Folder& folder, const std::string& relative) {
    const int fd = folder.OpenFileHandle(relative);
    return fd < 0 ? nullptr : std::make_shared<FileReadStream>(fd);
}

// Only http:: addresses are passed on, without the prefix; any other address passes an empty one.
void PrepareStream(const std::string& url) { PrepareHttpConnection(StartsWith(url, "http::") ? url.substr(6) : ""); }

// Prefixes are tested before the empty check and before file paths, so these schemes never reach
// the file system; incbin and http are read-only, while tcp opens in any mode.
StreamPtr OpenStream(const std::string& url, OpenMode mode) {
    if (StartsWith(url, "incbin::")) {
        if (mode != OpenMode::Read) return nullptr;
        auto bytes = FindBuiltinFile(url.substr(8));
        return bytes ? CreateViewStream(*bytes) : nullptr;
    }
    if (StartsWith(url, "tcp::")) return OpenTcpStream(url.substr(5));
    if (StartsWith(url, "http::")) return mode == OpenMode::Read ? OpenHttpStream(url.substr(6)) : nullptr;
    if (url.empty()) return nullptr;
    if (mode == OpenMode::Read) {
        // OpenRegularFile refuses a FIFO or device path instead of blocking on it; links are
        // followed here.
        const int fd = detail::os::OpenRegularFile(AT_FDCWD, ResolveReadPath(url).c_str(), false);
        return fd < 0 ? nullptr : std::make_shared<FileReadStream>(fd);
    }
    if (mode == OpenMode::Write) {
        auto stream = std::make_shared<FileWriteStream>(url);
        return stream->Ok() ? stream : nullptr;
    }
    return nullptr;
}

}  // namespace platform
