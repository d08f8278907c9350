// The framework's container and byte-bank utilities: every resource is read through
// ReadPackedFile, which accepts a plain file, a built-in file ("incbin::" + name) or a file
// wrapped in the container, whose payload may be scrambled with the resource password.
//
// Container layout: 20 bytes of magic text, two flag bytes, then the payload. Only files longer
// than 22 bytes whose first 20 bytes are the magic are containers; anything else is plain data.
// The flag "e" (in either flag byte) marks a scrambled payload. Scrambling adds the key's bytes
// cyclically, modulo 256: it hides data, it protects nothing.
//
// CompressedBank: a 32-bit little-endian length, then a zlib stream of exactly that many bytes.
#pragma once
#include "framework/object.h"
#include "platform/bank.h"

#include <cstddef>
#include <string>

using platform::Bank;
using platform::BankPtr;
using platform::LoadBank;
using platform::SaveBank;

// The key every resource loader passes to ReadPackedFile. Empty until the game's start-up assigns
// DefaultResourcePassword(); the update manager never sets it.
extern std::string ResourcePassword;
// The build's resource password (the CMake setting QUELLAR_RESOURCE_PASSWORD).
const std::string& DefaultResourcePassword();

inline constexpr char kPackedFileMagic[] = "Marrowen File Format";
inline constexpr std::size_t kPackedFileHeaderSize = 22;

// Loads the source (path, "incbin::" name) and unwraps the container if it is one; null when the
// source cannot be read or holds more than maxBytes (judged before it is read).
BankPtr ReadPackedFile(const std::string& source, const std::string& key,
                       std::size_t maxBytes = platform::kMaxLoadBytes);
// The same on bytes already in memory (null in, null out).
BankPtr UnwrapPackedBank(const BankPtr& bank, const std::string& key);
// The bytes the resource loaders hand to the platform decoders: ReadPackedFile with ResourcePassword.
inline BankPtr ReadResource(const std::string& path, std::size_t maxBytes = platform::kMaxLoadBytes) {
    return ReadPackedFile(path, ResourcePassword, maxBytes);
}

byte IsPackedFile(const std::string& path);
bool IsPackedBank(const Bank& bank);
// Header + flag bytes + payload; null when the source cannot be read, and for what ReadPackedFile
// could not read back: an empty source, or flags with an "e" only after their first two characters.
// PackFileInPlace leaves the file alone then.
BankPtr MakePackedFile(const std::string& source, const std::string& flags, const std::string& key);
BankPtr MakePackedBank(const Bank& source, const std::string& flags, const std::string& key);
int PackFileInPlace(const std::string& path, const std::string& flags, const std::string& key);
int UnpackFileInPlace(const std::string& path, const std::string& key);

// In place; an empty key leaves the bank unchanged.
int ScrambleBank(Bank& bank, const std::string& key);
int UnscrambleBank(Bank& bank, const std::string& key);
// The key byte at the shared position counter (1-based), then advances it, wrapping to 1.
byte NextPasswordChar(const std::string& key);
void ResetPasswordPosition();
// One byte per key character (the low 8 bits of its code); null for an empty key.
BankPtr PasswordBank(const std::string& key);

// The largest length UncompressBank accepts: a longer stated length is refused before allocating.
inline constexpr std::size_t kMaxUncompressedSize = std::size_t(256) << 20;

BankPtr CompressBank(const Bank& bank, int level);
// Null for a bank shorter than 4 bytes, a stated length above kMaxUncompressedSize, or a stream that
// does not inflate to exactly the stated length.
BankPtr UncompressBank(const Bank& bank);
inline BankPtr UncompressBank(const BankPtr& bank) { return bank ? UncompressBank(*bank) : nullptr; }

int BankSum(const BankPtr& bank);  // the sum of all bytes (0-255 each), wrapping at 32 bits; 0 for null
int BankSum(const Bank& bank);
int AppendBank(const Bank& bank, Bank& other);
std::string BankToString(const BankPtr& bank);
std::string BankToString(const Bank& bank);
