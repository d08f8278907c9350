// "launcher.sig": the maintainers' signature of one update, served beside "launcher.dat". The
// list keeps its byte sums; this file adds a SHA-256 per listed file and an Ed25519 signature
// that binds them to the exact bytes of the list.
//
// Lines end with LF, and the file has exactly this form (nothing else is accepted, so reader and
// writer agree byte for byte):
//
//   quellar-update-signature 1
//   list <size of launcher.dat in bytes: decimal, no leading zeros>
//   file <SHA-256 of the unpacked file: 64 lower-case hex digits> <the name as listed>
//   ...  (one "file" line per listed name, each name once)
//   signature <Ed25519 signature: 128 lower-case hex digits>
//
// A name is the rest of its line, at least one byte: this file only repeats the list's names, which
// the list's own rules judge (launcher/download_manager.h). The signature is
// made over the bytes of launcher.sig before its "signature" line (from the first byte through the
// LF that ends the last "file" line, or the "list" line when no file is listed), immediately
// followed by the bytes of launcher.dat as served. The list's size stands in the signed part, so
// there is no doubt where the one ends and the other begins. The whole file is bounded like the
// list (8 MB).
#pragma once
#include "platform/bank.h"
#include "platform/signing.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct SignedFile {
    std::string Name;
    platform::Sha256Digest Digest{};
};

struct UpdateSignature {
    std::uint64_t ListSize = 0;
    std::vector<SignedFile> Files;
    platform::Signature Signature{};
    std::size_t SignedSize = 0;  // the bytes of launcher.sig the signature covers
};

inline constexpr std::size_t kMaxUpdateSignatureSize = std::size_t(8) << 20;

// Nullopt unless the bytes have exactly the form above (names may not repeat).
std::optional<UpdateSignature> ReadUpdateSignature(const std::uint8_t* data, std::size_t size);
// The signed part: the version, "list" and "file" lines.
std::string UpdateSignatureHead(std::uint64_t listSize, const std::vector<SignedFile>& files);
std::string UpdateSignatureLine(const platform::Signature& signature);
// The whole launcher.sig for these bytes of launcher.dat and these files, signed with the key.
std::string MakeUpdateSignature(const platform::Bank& list, const std::vector<SignedFile>& files,
                                const platform::SigningSecretKey& key);

// The signed digests by name when launcher.sig is well formed, its signature was made with the
// key over its head and exactly these bytes of launcher.dat, and its names are exactly `names`
// (the list's names: the same set, none missing, none more, none twice). Nullopt otherwise.
std::optional<std::map<std::string, platform::Sha256Digest>> VerifyUpdateSignature(
    const std::uint8_t* signature, std::size_t size, const platform::Bank& list, const std::vector<std::string>& names,
    const platform::SigningPublicKey& key);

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
