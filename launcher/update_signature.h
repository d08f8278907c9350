// "launcher.sig": the maintainers' signature of one update, served beside "launcher.dat". The
// list keeps its byte sums; this file adds a SHA-256 per listed file, the update's serial number
// and an Ed25519 signature that binds them to the exact bytes of the list.
//
// Lines end with LF, and the file has exactly this form (nothing else is accepted, so reader and
// writer agree byte for byte):
//
//   quellar-update-signature 2
//   serial <the update's serial number: decimal, no leading zeros, at most 19 digits>
//   list <size of launcher.dat in bytes: decimal, no leading zeros, at most 10 digits>
//   file <SHA-256 of the unpacked file: 64 lower-case hex digits> <the name as listed>
//   ...  (one "file" line per listed name, each name once)
//   signature <Ed25519 signature: 128 lower-case hex digits>
//
// A name is the rest of its line, at least one byte: this file only repeats the list's names, which
// the list's own rules judge (launcher/update_list.h). The signature is made over the bytes of
// launcher.sig before its "signature" line (from the first byte through the LF that ends the last
// "file" line, or the "list" line when no file is listed), immediately followed by the bytes of
// launcher.dat as served. The list's size stands in the signed part, so there is no doubt where
// the one ends and the other begins. The whole file is bounded like the list (8 MB).
//
// The serial grows with every signing (makeupdate: the signing time in seconds, or --serial). An
// installation keeps the serial of the update it installed (kSerialFileName) and takes no update
// of a lower one, so an older signed update served again is refused. Files of version 1, written
// before serials, are the same without the "serial" line (and with "1" on the first); they are
// still read, as serial 0.
#pragma once
#include "platform/bank.h"
#include "platform/signing.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SignedFile {
    std::string Name;
    platform::Sha256Digest Digest{};
};

inline constexpr int kUpdateSignatureVersion = 2;  // the version written

struct UpdateSignature {
    int Version = kUpdateSignatureVersion;  // 1: a file from before serials
    std::uint64_t Serial = 0;               // 0 in a version 1 file
    std::uint64_t ListSize = 0;
    std::vector<SignedFile> Files;
    platform::Signature Signature{};
    std::size_t SignedSize = 0;  // the bytes of launcher.sig the signature covers
};

inline constexpr std::size_t kMaxUpdateSignatureSize = std::size_t(8) << 20;

// Nullopt unless the bytes have exactly the form above, of version 1 or 2 (names may not repeat).
std::optional<UpdateSignature> ReadUpdateSignature(const std::uint8_t* data, std::size_t size);
// The signed part: the version, "serial" (not in version 1), "list" and "file" lines.
std::string UpdateSignatureHead(std::uint64_t serial, std::uint64_t listSize, const std::vector<SignedFile>& files,
                                int version = kUpdateSignatureVersion);
std::string UpdateSignatureLine(const platform::Signature& signature);
// The whole launcher.sig for these bytes of launcher.dat, these files and this serial, signed with
// the key (version 1 only for tests of older files: it has no serial).
std::string MakeUpdateSignature(const platform::Bank& list, const std::vector<SignedFile>& files, std::uint64_t serial,
                                const platform::SigningSecretKey& key, int version = kUpdateSignatureVersion);

struct VerifiedUpdate {
    std::uint64_t Serial = 0;
    std::map<std::string, platform::Sha256Digest> Digests;  // by name
};
// The signed serial and digests when launcher.sig is well formed, its signature was made with the
// key over its head and exactly these bytes of launcher.dat, and its names are exactly `names`
// (the list's names: the same set, none missing, none more, none twice). Nullopt otherwise.
std::optional<VerifiedUpdate> VerifyUpdateSignature(const std::uint8_t* signature, std::size_t size,
                                                    const platform::Bank& list, const std::vector<std::string>& names,
                                                    const platform::SigningPublicKey& key);

// The installed update's serial, beside the programs: its decimal digits (as on the "serial"
// line) and an LF. Written last by the install, once every fetched file is in; never listed.
inline constexpr char kSerialFileName[] = "launcher.serial";
// The installation's lock file, beside the programs: one install run at a time (and a check run
// that records the serial) holds it. Made by the run that locks, mode 0600; never listed.
inline constexpr char kLockFileName[] = "launcher.lock";
std::string SerialFileText(std::uint64_t serial);
// Nullopt unless the bytes are exactly what SerialFileText writes.
std::optional<std::uint64_t> ReadSerialFile(const std::uint8_t* data, std::size_t size);
// A serial as written on the command line or the "serial" line: a decimal without sign or leading
// zeros, of at most 19 digits.
std::optional<std::uint64_t> SerialFromText(std::string_view text);

std::string HexText(const std::uint8_t* data, std::size_t size);  // lower case
// A public key written as 64 hex digits (either case, blanks around ignored); nullopt otherwise.
std::optional<platform::SigningPublicKey> PublicKeyFromHex(const std::string& text);

// Secret key files, as makeupdate keygen writes them: the line "quellar-update-secret-key 1", then
// the 64-byte key in 128 lower-case hex digits, each line ended by LF. Written as a new file that
// only its owner may read (mode 0600), never over anything that exists; false then.
bool WriteSecretKeyFile(const std::string& path, const platform::SigningSecretKey& key);
// Nullopt, with the reason in error, when the file is unreadable, malformed or its halves do not
// belong together.
std::optional<platform::SigningSecretKey> ReadSecretKeyFile(const std::string& path, std::string& error);
