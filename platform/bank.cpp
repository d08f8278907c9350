/*
 * Loads, saves and compresses byte banks, reads and writes little-endian values in them, and packs
 * many copies into large blocks. LoadBank picks its path by the source's prefix: built-in files,
 * HTTP, plain paths, or any other "::" name opened as a stream and read to its end under the
 * network body cap. Deflate wraps zlib, and InflateExact wraps a per-thread libdeflate
 * decompressor with its output sized up front. ByteStore appends into blocks from the large-page
 * allocator and frees them all together in Clear.
 */
#include "platform/bank.h"

#include "platform/builtin_files.h"
#include "platform/detail/large_buffer.h"
#include "platform/files.h"
#include "platform/os/net.h"
#include "platform/stream.h"

#include <libdeflate.h>
#include <zlib.h>
#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace platform {

namespace {

template <typename T>
T Peek(const Bank& bank, std::size_t offset) {
    // The check uses two comparisons so that offset plus sizeof(T) is never computed and cannot
    // overflow. Reads out of range give zero.
    if (offset > bank.size() || bank.size() - offset < sizeof(T)) return T{};
    std::make_unsigned_t<T> v = 0;
    // The lowest byte comes first: bytes 0x01 and 0x02 at the offset give 0x0201 as a uint16.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= std::make_unsigned_t<T>(std::make_unsigned_t<T>(bank[offset + i]) << (8 * i));
    return static_cast<T>(v);
}

template <typename T>
void Poke(Bank& bank, std::size_t offset, T value) {
    if (offset > bank.size() || bank.size() - offset < sizeof(T)) return;
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) bank[offset + i] = std::uint8_t(v >> (8 * i));
}

}  // namespace

BankPtr LoadBank(const std::string& source, std::size_t maxBytes) {
    // rfind with position 0 tests for a prefix. The built-in bytes are copied into a fresh bank,
    // and one larger than maxBytes gives null.
    if (source.rfind("incbin::", 0) == 0) {
        auto bytes = FindBuiltinFile(source.substr(8));
        return bytes && bytes->size() <= maxBytes ? std::make_shared<Bank>(bytes->begin(), bytes->end()) : nullptr;
    }
    // maxBytes is not applied on this path.
    if (source.rfind("http::", 0) == 0) return HttpGet(source.substr(6)).Body;
    // A name with no "::" at all is treated as a plain file path.
    if (source.find("::") == std::string::npos) {
        auto bytes = ReadWholeFile(source, maxBytes);
        return bytes ? std::make_shared<Bank>(std::move(*bytes)) : nullptr;
    }
    StreamPtr stream = OpenStream(source);
    return stream ? LoadBank(*stream) : nullptr;
}

BankPtr LoadBank(Stream& stream) {
    auto bank = CreateBank();
    // A stream's size is unknown beforehand, so the total is held to the network body limit. Going
    // past it discards everything read and gives null.
    const std::size_t cap = GetNetLimits().MaxBody;
    std::uint8_t chunk[65536];
    for (;;) {
        std::size_t got = stream.Read(chunk, sizeof chunk);
        // A read of zero bytes ends the loop; the data arrives in chunks of up to 64 KiB.
        if (got == 0) break;
        if (bank->size() + got > cap) return nullptr;
        bank->insert(bank->end(), chunk, chunk + got);
    }
    return bank;
}

bool SaveBank(const Bank& bank, const std::string& path) { return WriteFileAtomic(path, bank.data(), bank.size()); }

BankPtr Deflate(const std::uint8_t* data, std::size_t size, int level) {
    // zlib counts lengths in uLong. Capping the size here keeps compressBound's result within that
    // type.
    if (size > UINT_MAX / 2) return nullptr;
    uLongf capacity = compressBound(uLong(size));
    auto result = std::make_shared<Bank>(capacity);
    // compress2 writes the real compressed length back into capacity, and the bank is trimmed to
    // it below. Levels outside -1..9 are clamped to the nearest end.
    if (compress2(result->data(), &capacity, data, uLong(size), std::clamp(level, -1, 9)) != Z_OK)
        return nullptr;  // -1: zlib default
    result->resize(capacity);
    return result;
}

namespace {
// A decompressor holds tables of its own and serves one thread at a time.
libdeflate_decompressor* Decompressor() {
    // Each thread gets its own decompressor, freed by the deleter when the thread ends. A failed
    // allocation leaves null, which InflateExact checks.
    thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    return decompressor.get();
}

// No DEFLATE stream gives more than 1032 bytes per byte (a 258-byte match in two bits).
constexpr std::size_t kMostInflatedPerByte = 1032;
}  // namespace

// libdeflate inflates a whole buffer at two to three times zlib's speed, which counts for an
// update's files. The buffer takes the stated length at once, but only a length the data could
// possibly back: a larger one is refused before anything is allocated.
BankPtr InflateExact(const std::uint8_t* data, std::size_t size, std::size_t expected) {
    if (size > UINT_MAX || expected > UINT_MAX) return nullptr;
    // For example, expecting 2,064,000 bytes needs at least 2,000 input bytes (2,064,000 / 1032).
    // With 1,999 bytes the call is refused before any allocation.
    if (expected / kMostInflatedPerByte > size) return nullptr;
    libdeflate_decompressor* decompressor = Decompressor();
    if (!decompressor) return nullptr;
    // The bank takes the full expected length at once and is filled in place.
    auto result = CreateBank(expected);
    // Without a place for the actual length, anything but exactly `expected` bytes fails.
    if (libdeflate_zlib_decompress(decompressor, data, size, result->data(), expected, nullptr) != LIBDEFLATE_SUCCESS)
        return nullptr;
    return result;
}

std::uint8_t PeekByte(const Bank& bank, std::size_t offset) { return Peek<std::uint8_t>(bank, offset); }
std::uint16_t PeekShort(const Bank& bank, std::size_t offset) { return Peek<std::uint16_t>(bank, offset); }
std::int32_t PeekInt(const Bank& bank, std::size_t offset) { return Peek<std::int32_t>(bank, offset); }
// The value is the 32-bit little-endian bit pattern read as a float, so an out-of-range read gives
// 0.0f.
float PeekFloat(const Bank& bank, std::size_t offset) { return std::bit_cast<float>(PeekInt(bank, offset)); }
void PokeByte(Bank& bank, std::size_t offset, std::uint8_t v) { Poke(bank, offset, v); }
void PokeShort(Bank& bank, std::size_t offset, std::uint16_t v) { Poke(bank, offset, v); }
void PokeInt(Bank& bank, std::size_t offset, std::int32_t v) { Poke(bank, offset, v); }
void PokeFloat(Bank& bank, std::size_t offset, float v) { PokeInt(bank, offset, std::bit_cast<std::int32_t>(v)); }

// Returns every block to the large-page allocator through Clear.
ByteStore::~ByteStore() { Clear(); }

std::span<const std::uint8_t> ByteStore::Add(const std::uint8_t* data, std::size_t size) {
    // Blocks hold 32 MiB. An Add larger than that gets a block of exactly its own size, and
    // whatever was left in the previous block stays unused.
    constexpr std::size_t kBlock = std::size_t(32) << 20;
    if (blocks_.empty() || blocks_.back().Capacity - blocks_.back().Used < size) {
        const std::size_t capacity = std::max(kBlock, size);
        blocks_.push_back({static_cast<std::uint8_t*>(detail::AllocateLarge(capacity)), capacity, 0});
    }
    Block& block = blocks_.back();
    std::uint8_t* copy = block.Data + block.Used;
    // A zero-length copy is skipped, so data may be null. The span then points at the block's
    // current end, and a block is still allocated if none exists yet.
    if (size > 0) std::memcpy(copy, data, size);
    block.Used += size;
    size_ += size;
    return {copy, size};
}

void ByteStore::Clear() {
    // Each block is freed with the capacity it was allocated with. Every span returned by Add
    // becomes invalid.
    for (const Block& block : blocks_) detail::FreeLarge(block.Data, block.Capacity);
    blocks_.clear();
    size_ = 0;
}

}  // namespace platform
