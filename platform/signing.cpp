#include "platform/signing.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <cstring>

namespace platform {

namespace {

// sodium_init is safe to call again; it fails only when the system gives no randomness.
bool Ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

SigningSecretKey::~SigningSecretKey() { sodium_memzero(Bytes.data(), Bytes.size()); }

// OpenSSL's SHA-256 uses the processor's SHA instructions where it has them, several times the
// speed of libsodium's portable one; an update is hashed twice per file on its way in.
Sha256Digest Sha256(const void* data, std::size_t size) {
    Sha256Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest.data(), &length, EVP_sha256(), nullptr) != 1 || length != digest.size()) {
        // Only a library that cannot start fails here; libsodium's digest is the same function.
        Ready();
        crypto_hash_sha256(digest.data(), static_cast<const unsigned char*>(data), size);
    }
    return digest;
}

bool MakeSigningKeys(SigningPublicKey& publicKey, SigningSecretKey& secretKey) {
    static_assert(crypto_sign_PUBLICKEYBYTES == std::tuple_size_v<SigningPublicKey>);
    static_assert(crypto_sign_SECRETKEYBYTES == sizeof secretKey.Bytes);
    static_assert(crypto_sign_BYTES == std::tuple_size_v<Signature>);
    return Ready() && crypto_sign_keypair(publicKey.data(), secretKey.Bytes.data()) == 0;
}

std::optional<SigningPublicKey> PublicKeyOf(const SigningSecretKey& secretKey) {
    if (!Ready()) return std::nullopt;
    // The key made again from its seed must be the key as stored.
    SigningPublicKey publicKey{};
    SigningSecretKey again;
    if (crypto_sign_seed_keypair(publicKey.data(), again.Bytes.data(), secretKey.Bytes.data()) != 0 ||
        sodium_memcmp(again.Bytes.data(), secretKey.Bytes.data(), again.Bytes.size()) != 0)
        return std::nullopt;
    return publicKey;
}

Signature Sign(const void* message, std::size_t size, const SigningSecretKey& secretKey) {
    Signature signature{};
    if (!Ready()) return signature;
    crypto_sign_detached(signature.data(), nullptr, static_cast<const unsigned char*>(message), size,
                         secretKey.Bytes.data());
    return signature;
}

bool VerifySignature(const Signature& signature, const void* message, std::size_t size,
                     const SigningPublicKey& publicKey) {
    return Ready() && crypto_sign_verify_detached(signature.data(), static_cast<const unsigned char*>(message), size,
                                                  publicKey.data()) == 0;
}

}  // namespace platform
