/*
 * Reads, writes, signs and verifies launcher.sig, and reads and writes the serial file and secret
 * key files. ReadUpdateSignature walks the text one LF-ended line at a time through a fixed order
 * of states and records where the signed head ends. VerifyUpdateSignature uses that offset to
 * rebuild the message from the received head bytes followed by the list's bytes, checks the
 * signature, then compares the signed names with the list's names. MakeUpdateSignature builds the
 * head with UpdateSignatureHead from the same prefixes, so writer and reader agree byte for byte.
 * Buffers that held secret key text are overwritten with zeros once used.
 */
#include "launcher/update_signature.h"

#include "framework/text.h"
#include "platform/files.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace {

constexpr std::string_view kVersionPrefix = "quellar-update-signature ";
constexpr std::string_view kSerialPrefix = "serial ";
constexpr std::string_view kListPrefix = "list ";
constexpr std::string_view kFilePrefix = "file ";
constexpr std::string_view kSignaturePrefix = "signature ";
constexpr std::string_view kSecretKeyLine = "quellar-update-secret-key 1";

// Returns -1 for anything but a hex digit. With lowerOnly, 'A'-'F' are refused, so each byte of a
// signed or key file has exactly one spelling; PublicKeyFromHex passes false and takes either
// case.
int HexDigit(char c, bool lowerOnly) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (!lowerOnly && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Exactly 2 * size hex digits into out.
bool FromHex(std::string_view text, std::uint8_t* out, std::size_t size, bool lowerOnly) {
    // A 32-byte value needs exactly 64 digits: 63 or 65 fail. A bad digit found later in the text
    // leaves out partly written.
    if (text.size() != 2 * size) return false;
    for (std::size_t i = 0; i < size; ++i) {
        int high = HexDigit(text[2 * i], lowerOnly), low = HexDigit(text[2 * i + 1], lowerOnly);
        if (high < 0 || low < 0) return false;
        // For example "af" gives 10 * 16 + 15 = 175.
        out[i] = std::uint8_t(high * 16 + low);
    }
    return true;
}

// A decimal without sign or leading zeros, of at most maxDigits digits (19 at most: it fits).
std::optional<std::uint64_t> ReadDecimal(std::string_view text, std::size_t maxDigits) {
    // Leading zeros are refused so each value has one spelling: "0" passes, "07" does not.
    // Nineteen digits top out at 9 999 999 999 999 999 999, which is below 2^64, so value * 10 +
    // digit cannot overflow.
    if (text.empty() || text.size() > maxDigits || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + std::uint64_t(c - '0');
    }
    return value;
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of throwing.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

// High nibble first: the byte 0xAB becomes "ab".
std::string HexText(const std::uint8_t* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(digits[data[i] >> 4]);
        text.push_back(digits[data[i] & 15]);
    }
    return text;
}

std::optional<platform::SigningPublicKey> PublicKeyFromHex(const std::string& text) {
    platform::SigningPublicKey key{};
    if (!FromHex(TrimText(text), key.data(), key.size(), false)) return std::nullopt;
    return key;
}

std::optional<UpdateSignature> ReadUpdateSignature(const std::uint8_t* data, std::size_t size) {
    // Because the bytes must end with LF, every find below succeeds and end is never npos.
    if (!data || size == 0 || size > kMaxUpdateSignatureSize || data[size - 1] != '\n') return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    UpdateSignature result;
    std::set<std::string_view> names;
    // Lines must come in this order. After the signature line the state is Nothing, so any further
    // line fails.
    enum class Expect { Version, Serial, List, FileOrSignature, Nothing } expect = Expect::Version;
    for (std::size_t start = 0; start < size;) {
        const std::size_t end = text.find('\n', start);  // found: the text ends with LF
        const std::string_view line = text.substr(start, end - start);
        switch (expect) {
            case Expect::Version:
                // Version 1 has no serial: it reads as serial 0.
                if (line == std::string(kVersionPrefix) + "1") {
                    result.Version = 1;
                    expect = Expect::List;
                } else if (line == std::string(kVersionPrefix) + std::to_string(kUpdateSignatureVersion)) {
                    expect = Expect::Serial;
                } else {
                    return std::nullopt;
                }
                break;
            case Expect::Serial: {
                if (!StartsWith(line, kSerialPrefix)) return std::nullopt;
                auto serial = SerialFromText(line.substr(kSerialPrefix.size()));
                if (!serial) return std::nullopt;
                result.Serial = *serial;
                expect = Expect::List;
                break;
            }
            case Expect::List: {
                if (!StartsWith(line, kListPrefix)) return std::nullopt;
                auto listSize = ReadDecimal(line.substr(kListPrefix.size()), 10);
                if (!listSize) return std::nullopt;
                result.ListSize = *listSize;
                expect = Expect::FileOrSignature;
                break;
            }
            case Expect::FileOrSignature:
                if (StartsWith(line, kFilePrefix)) {
                    SignedFile file;
                    const std::string_view rest = line.substr(kFilePrefix.size());
                    const std::size_t hexSize = 2 * file.Digest.size();
                    // The rest must hold the hex digest, one space and at least one name byte,
                    // hence hexSize + 2. The name is everything after that space, spaces included.
                    if (rest.size() < hexSize + 2 || rest[hexSize] != ' ' ||  // a name of at least one byte
                        !FromHex(rest.substr(0, hexSize), file.Digest.data(), file.Digest.size(), true))
                        return std::nullopt;
                    const std::string_view name = rest.substr(hexSize + 1);
                    // The set keeps views into data, which stay valid for this call. A repeated
                    // name refuses the whole file.
                    if (!names.insert(name).second) return std::nullopt;
                    file.Name = std::string(name);
                    result.Files.push_back(std::move(file));
                } else if (StartsWith(line, kSignaturePrefix)) {
                    if (!FromHex(line.substr(kSignaturePrefix.size()), result.Signature.data(), result.Signature.size(),
                                 true))
                        return std::nullopt;
                    // start is the first byte of the signature line, so SignedSize covers every
                    // byte before it, through the LF ending the last file line or the list line.
                    result.SignedSize = start;
                    expect = Expect::Nothing;
                } else {
                    return std::nullopt;
                }
                break;
            case Expect::Nothing: return std::nullopt;
        }
        start = end + 1;
    }
    // A text that ends before any signature line is refused here.
    if (expect != Expect::Nothing) return std::nullopt;
    return result;
}

std::string UpdateSignatureHead(std::uint64_t serial, std::uint64_t listSize, const std::vector<SignedFile>& files,
                                int version) {
    std::string head = std::string(kVersionPrefix) + std::to_string(version) + "\n";
    // Version 1 gets no serial line, matching what the reader expects for it.
    if (version != 1) head += std::string(kSerialPrefix) + std::to_string(serial) + "\n";
    head += std::string(kListPrefix) + std::to_string(listSize) + "\n";
    for (const SignedFile& file : files)
        head += std::string(kFilePrefix) + HexText(file.Digest.data(), file.Digest.size()) + " " + file.Name + "\n";
    return head;
}

std::string UpdateSignatureLine(const platform::Signature& signature) {
    return std::string(kSignaturePrefix) + HexText(signature.data(), signature.size()) + "\n";
}

namespace {

// What the signature covers: the head of launcher.sig, then launcher.dat.
platform::Bank SignedMessage(std::string_view head, const platform::Bank& list) {
    platform::Bank message(head.begin(), head.end());
    message.insert(message.end(), list.begin(), list.end());
    return message;
}

}  // namespace

std::string MakeUpdateSignature(const platform::Bank& list, const std::vector<SignedFile>& files, std::uint64_t serial,
                                const platform::SigningSecretKey& key, int version) {
    // list.size() goes into the head, which fixes where the head ends and the list begins within
    // the message.
    const std::string head = UpdateSignatureHead(serial, list.size(), files, version);
    const platform::Bank message = SignedMessage(head, list);
    // The signature line is added after signing and is not part of the signed message.
    return head + UpdateSignatureLine(platform::Sign(message.data(), message.size(), key));
}

std::optional<VerifiedUpdate> VerifyUpdateSignature(const std::uint8_t* signature, std::size_t size,
                                                    const platform::Bank& list, const std::vector<std::string>& names,
                                                    const platform::SigningPublicKey& key) {
    auto read = ReadUpdateSignature(signature, size);
    // The size comparison is cheap and runs before the signature check.
    if (!read || read->ListSize != list.size()) return std::nullopt;
    // The head is the bytes as received, not rendered again, so the check covers exactly what was
    // served.
    const std::string_view head(reinterpret_cast<const char*>(signature), read->SignedSize);
    const platform::Bank message = SignedMessage(head, list);
    if (!platform::VerifySignature(read->Signature, message.data(), message.size(), key)) return std::nullopt;
    // The signed names (each once, as read) must be the list's names, each of those once too.
    VerifiedUpdate verified;
    verified.Serial = read->Serial;
    // The reader already refused repeated names, so each emplace adds one entry.
    for (const SignedFile& file : read->Files) verified.Digests.emplace(file.Name, file.Digest);
    // Equal counts plus every name being found and seen once make the two sets equal. For example,
    // signed {a, b} against names [a, a]: the counts match, but the second "a" fails the insert.
    if (names.size() != verified.Digests.size()) return std::nullopt;
    std::set<std::string> listed;
    for (const std::string& name : names)
        if (!verified.Digests.count(name) || !listed.insert(name).second) return std::nullopt;
    return verified;
}

// Nineteen digits at most, the same rule as the "serial" line.
std::optional<std::uint64_t> SerialFromText(std::string_view text) { return ReadDecimal(text, 19); }

std::string SerialFileText(std::uint64_t serial) { return std::to_string(serial) + "\n"; }

std::optional<std::uint64_t> ReadSerialFile(const std::uint8_t* data, std::size_t size) {
    // At least one digit before the LF: "0\n" reads as 0, and "\n" alone is refused.
    if (!data || size < 2 || data[size - 1] != '\n') return std::nullopt;
    return SerialFromText(std::string_view(reinterpret_cast<const char*>(data), size - 1));
}

bool WriteSecretKeyFile(const std::string& path, const platform::SigningSecretKey& key) {
    std::string text = std::string(kSecretKeyLine) + "\n" + HexText(key.Bytes.data(), key.Bytes.size()) + "\n";
    const bool written = platform::WriteNewPrivateFile(path, text.data(), text.size());
    // The hex text is zeroed whether or not the write succeeded.
    std::fill(text.begin(), text.end(), '\0');
    return written;
}

std::optional<platform::SigningSecretKey> ReadSecretKeyFile(const std::string& path, std::string& error) {
    auto bytes = platform::ReadWholeFile(path, 4096);
    if (!bytes) {
        error = "cannot read the key file " + path;
        return std::nullopt;
    }
    std::string text(bytes->begin(), bytes->end());
    // The raw bytes are zeroed once copied into text.
    std::fill(bytes->begin(), bytes->end(), 0);
    platform::SigningSecretKey key;
    const std::string expected = std::string(kSecretKeyLine) + "\n";
    // The size must be exact: the 27-byte header line and its LF, 128 hex digits and a final LF,
    // 157 bytes for a 64-byte key.
    const bool formed = text.size() == expected.size() + 2 * key.Bytes.size() + 1 &&
                        text.compare(0, expected.size(), expected) == 0 && text.back() == '\n' &&
                        FromHex(std::string_view(text).substr(expected.size(), 2 * key.Bytes.size()), key.Bytes.data(),
                                key.Bytes.size(), true);
    // Zeroed before either return, so neither branch leaves the hex text behind.
    std::fill(text.begin(), text.end(), '\0');
    if (!formed) {
        error = path + " is not a secret key file of makeupdate keygen";
        return std::nullopt;
    }
    // A false result here means the key's two halves do not belong together.
    if (!platform::PublicKeyOf(key)) {
        error = "the key in " + path + " is damaged";
        return std::nullopt;
    }
    return key;
}
