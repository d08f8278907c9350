/*
 * Reads, writes and unwraps the container around resource files, and holds the byte-bank helpers
 * beside it. ReadPackedFile and UnwrapPackedBank both test the 20-byte magic with IsPackedBank,
 * read the two flag bytes through HasEncryptFlag and drop the 22-byte header. MakePackedBank
 * builds the same layout, so anything it returns reads back. ScrambleBank walks the key through
 * the shared passwordPosition counter, which it resets first, while UnscrambleBank walks a
 * PasswordBank copy of the key with its own index; both start at the key's first byte and cycle,
 * so one undoes the other. CompressBank and UncompressBank frame a deflate stream with its 4-byte
 * length.
 */
#include "framework/files/container.h"

#include <algorithm>
#include <cstring>

#ifndef QUELLAR_RESOURCE_PASSWORD
#error "QUELLAR_RESOURCE_PASSWORD must be defined by the build"
#endif

std::string ResourcePassword;

const std::string& DefaultResourcePassword() {
    // Built once, from the build's macro, on the first call; the #error above stops any build that
    // does not define it.
    static const std::string password = QUELLAR_RESOURCE_PASSWORD;
    return password;
}

namespace {

// The 1-based index of the next key byte NextPasswordChar hands out. It is shared by every caller,
// which is why ScrambleBank resets it before each run.
int passwordPosition = 1;

bool HasEncryptFlag(byte a, byte b) { return a == 'e' || b == 'e'; }

}  // namespace

bool IsPackedBank(const Bank& bank) {
    return bank.size() > kPackedFileHeaderSize && std::memcmp(bank.data(), kPackedFileMagic, 20) == 0;
}

byte IsPackedFile(const std::string& path) {
    BankPtr bank = LoadBank(path);
    return bank && IsPackedBank(*bank) ? 1 : 0;
}

BankPtr UnwrapPackedBank(const BankPtr& bank, const std::string& key) {
    if (!bank || !IsPackedBank(*bank)) return bank;
    // Copies the payload into a new bank, so the caller's bank keeps its header; ReadPackedFile
    // instead erases the header in place.
    auto payload = std::make_shared<Bank>(bank->begin() + kPackedFileHeaderSize, bank->end());
    if (HasEncryptFlag((*bank)[20], (*bank)[21])) UnscrambleBank(*payload, key);
    return payload;
}

BankPtr ReadPackedFile(const std::string& source, const std::string& key, std::size_t maxBytes) {
    // The loaded bank is ours alone, so the payload is unwrapped where it lies.
    BankPtr bank = LoadBank(source, maxBytes);
    if (!bank || !IsPackedBank(*bank)) return bank;
    // The flags are read before the erase below shifts them out of the bank.
    bool scrambled = HasEncryptFlag((*bank)[20], (*bank)[21]);
    bank->erase(bank->begin(), bank->begin() + kPackedFileHeaderSize);
    if (scrambled) UnscrambleBank(*bank, key);
    return bank;
}

BankPtr MakePackedBank(const Bank& source, const std::string& flags, const std::string& key) {
    std::string padded = flags;
    while (padded.size() < 2) padded += ' ';
    // Only what ReadPackedFile reads back is written: an "e" past the two flag bytes would
    // scramble a payload that no byte marks as scrambled, and an empty payload leaves a file of
    // 22 bytes, which reads as plain data.
    const bool scrambled = padded.find('e') != std::string::npos;
    // Flags "e" pad to "e " and scramble. With "xxe" an "e" is found that neither flag byte holds,
    // so the two tests disagree and the result is null.
    if (scrambled != HasEncryptFlag(byte(padded[0]), byte(padded[1])) || source.empty()) return nullptr;
    Bank payload = source;
    if (scrambled) ScrambleBank(payload, key);
    auto result = std::make_shared<Bank>(kPackedFileMagic, kPackedFileMagic + 20);
    result->push_back(byte(padded[0]));
    result->push_back(byte(padded[1]));
    result->insert(result->end(), payload.begin(), payload.end());
    return result;
}

BankPtr MakePackedFile(const std::string& source, const std::string& flags, const std::string& key) {
    BankPtr bank = LoadBank(source);
    return bank ? MakePackedBank(*bank, flags, key) : nullptr;
}

int PackFileInPlace(const std::string& path, const std::string& flags, const std::string& key) {
    BankPtr bank = LoadBank(path);
    if (bank && !IsPackedBank(*bank))
        if (BankPtr packed = MakePackedBank(*bank, flags, key)) SaveBank(*packed, path);
    // Returns 0 whether or not the file was packed. A file that is already a container is left as
    // it is rather than wrapped twice.
    return 0;
}

int UnpackFileInPlace(const std::string& path, const std::string& key) {
    BankPtr bank = LoadBank(path);
    if (bank && IsPackedBank(*bank)) SaveBank(*UnwrapPackedBank(bank, key), path);
    return 0;
}

byte NextPasswordChar(const std::string& key) {
    if (key.empty()) return 0;
    if (passwordPosition < 1 || passwordPosition > int(key.size())) passwordPosition = 1;
    byte b = byte(key[std::size_t(passwordPosition - 1)]);
    if (++passwordPosition > int(key.size())) passwordPosition = 1;
    return b;
}

void ResetPasswordPosition() { passwordPosition = 1; }

int ScrambleBank(Bank& bank, const std::string& key) {
    if (key.empty()) return 0;
    ResetPasswordPosition();
    // Each byte gains the next key byte modulo 256: with key "ab", bytes 10, 200, 5 become 107,
    // 42, 102.
    for (byte& b : bank) b = byte(b + NextPasswordChar(key));
    return 0;
}

int UnscrambleBank(Bank& bank, const std::string& key) {
    BankPtr password = PasswordBank(key);
    if (!password) return 0;
    std::size_t j = 0;
    for (byte& b : bank) {
        // Subtracts the same cycle of key bytes, starting at the first, so 107, 42, 102 with key
        // "ab" return to 10, 200, 5. An empty key gives a null PasswordBank and leaves the bank as
        // it was.
        b = byte(b - (*password)[j]);
        if (++j == password->size()) j = 0;
    }
    return 0;
}

BankPtr PasswordBank(const std::string& key) {
    if (key.empty()) return nullptr;
    return std::make_shared<Bank>(key.begin(), key.end());
}

BankPtr CompressBank(const Bank& bank, int level) {
    BankPtr stream = platform::Deflate(bank.data(), bank.size(), level);
    if (!stream) return nullptr;
    auto result = std::make_shared<Bank>(4);
    // The original length goes in the first 4 bytes, ahead of the stream, so UncompressBank can
    // check it and size its output: 1000 bytes in give a header holding 1000.
    platform::PokeInt(*result, 0, std::int32_t(std::uint32_t(bank.size())));
    result->insert(result->end(), stream->begin(), stream->end());
    return result;
}

BankPtr UncompressBank(const Bank& bank) {
    if (bank.size() < 4) return nullptr;
    std::uint32_t stated = std::uint32_t(platform::PeekInt(bank, 0));
    // Checked before inflating, so a header that states a huge length cannot make it allocate more
    // than kMaxUncompressedSize.
    if (stated > kMaxUncompressedSize) return nullptr;
    return platform::InflateExact(bank.data() + 4, bank.size() - 4, stated);
}

int BankSum(const Bank& bank) { return int(platform::ByteSum(bank.data(), bank.size())); }

int BankSum(const BankPtr& bank) { return bank ? BankSum(*bank) : 0; }

int AppendBank(const Bank& bank, Bank& other) {
    Bank copy = bank;  // the same bank may be appended to itself
    other.insert(other.end(), copy.begin(), copy.end());
    return 0;
}

std::string BankToString(const Bank& bank) { return std::string(bank.begin(), bank.end()); }

std::string BankToString(const BankPtr& bank) { return bank ? BankToString(*bank) : ""; }
