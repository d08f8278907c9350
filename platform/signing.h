// Digests and signatures over well-kept libraries: SHA-256 (OpenSSL), and Ed25519 key pairs,
// detached signatures and their checks (libsodium). Nothing here is cryptography of our own. A
// secret key wipes its bytes when it goes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

using Sha256Digest = std::array<std::uint8_t, 32>;
using SigningPublicKey = std::array<std::uint8_t, 32>;
using Signature = std::array<std::uint8_t, 64>;

// An Ed25519 secret key in libsodium's form (the 32-byte seed, then the public key).
class SigningSecretKey {
public:
    SigningSecretKey() = default;
    SigningSecretKey(const SigningSecretKey& other) : Bytes(other.Bytes) {}
    SigningSecretKey& operator=(const SigningSecretKey& other) {
        Bytes = other.Bytes;
        return *this;
    }
    ~SigningSecretKey();

    std::array<std::uint8_t, 64> Bytes{};
};

Sha256Digest Sha256(const void* data, std::size_t size);

// A new key pair from the system's random source; false when the library cannot start.
bool MakeSigningKeys(SigningPublicKey& publicKey, SigningSecretKey& secretKey);
// The public key of a secret key, nullopt when its two halves do not belong together (a damaged
// key file would otherwise sign with a key nobody trusts).
std::optional<SigningPublicKey> PublicKeyOf(const SigningSecretKey& secretKey);
Signature Sign(const void* message, std::size_t size, const SigningSecretKey& secretKey);
// True only when the signature was made over exactly these bytes with the key's secret half.
bool VerifySignature(const Signature& signature, const void* message, std::size_t size,
                     const SigningPublicKey& publicKey);

}  // namespace platform
