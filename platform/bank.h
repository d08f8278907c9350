// Byte banks: resizable byte buffers shared by reference. A null BankPtr means "no bank".
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

using Bank = std::vector<std::uint8_t>;
using BankPtr = std::shared_ptr<Bank>;

inline BankPtr CreateBank(std::size_t size = 0) { return std::make_shared<Bank>(size); }

class Stream;

// Whole-source helpers. LoadBank reads everything a source gives (any OpenStream name, or an open
// stream to its end); null when it cannot be opened. A file larger than maxBytes is refused (see
// ReadWholeFile); sources of unknown size (network streams) that give more than NetLimits::MaxBody
// bytes fail. SaveBank writes atomically; false on any failure.
inline constexpr std::size_t kMaxLoadBytes = std::size_t(256) << 20;  // the largest thing any reader takes
BankPtr LoadBank(const std::string& source, std::size_t maxBytes = kMaxLoadBytes);
BankPtr LoadBank(Stream& stream);
bool SaveBank(const Bank& bank, const std::string& path);

// zlib streams (RFC 1950). Deflate: null on failure. InflateExact: null unless the stream is
// whole and gives exactly `expected` bytes (no more, no fewer); bytes after the stream's end are
// ignored. It takes memory for `expected` bytes only when the data is long enough to give them.
BankPtr Deflate(const std::uint8_t* data, std::size_t size, int level);
BankPtr InflateExact(const std::uint8_t* data, std::size_t size, std::size_t expected);

// The sum of the bytes, modulo 2^32, added to `sum`: the byte sums that tell files apart.
std::uint32_t ByteSum(const std::uint8_t* data, std::size_t size, std::uint32_t sum = 0);

// Bytes of many files held together in big blocks of memory, taken in huge pages where the system
// gives them: a fresh small page costs a fault at its first touch, on some machines more than
// filling it, so tens of megabytes written once and read later cost little more than the copy.
// What Add returns stays valid until Clear or the store's end.
class ByteStore {
public:
    ByteStore() = default;
    ~ByteStore();
    ByteStore(const ByteStore&) = delete;
    ByteStore& operator=(const ByteStore&) = delete;

    // A copy of the bytes (throws std::bad_alloc when no memory is given).
    std::span<const std::uint8_t> Add(const std::uint8_t* data, std::size_t size);
    void Clear();
    std::size_t Size() const { return size_; }  // the bytes added since the last Clear

private:
    struct Block {
        std::uint8_t* Data;
        std::size_t Capacity, Used;
    };
    std::vector<Block> blocks_;
    std::size_t size_ = 0;
};

// Little-endian access to banks. Reads outside the bank give 0; writes outside are ignored.
std::uint8_t PeekByte(const Bank& bank, std::size_t offset);
std::uint16_t PeekShort(const Bank& bank, std::size_t offset);
std::int32_t PeekInt(const Bank& bank, std::size_t offset);
float PeekFloat(const Bank& bank, std::size_t offset);
void PokeByte(Bank& bank, std::size_t offset, std::uint8_t v);
void PokeShort(Bank& bank, std::size_t offset, std::uint16_t v);
void PokeInt(Bank& bank, std::size_t offset, std::int32_t v);
void PokeFloat(Bank& bank, std::size_t offset, float v);

}  // namespace platform
