// Fuzzes the reader of "launcher.sig" and its checks. The input is the signature file, then
// (after the first 0 byte, when there is one) the list. Whatever the input:
//  - what the reader takes is in the one written form of its version: writing it again gives the
//    same bytes;
//  - no signature of the fuzzer's holds for the key, which it never saw;
//  - signed afresh with that key over the list (in its own version), the file holds exactly when
//    its names are the list's names (each once), and then gives its own serial and digests.
#include "framework/files/inifile.h"
#include "launcher/download_manager.h"
#include "launcher/update_signature.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Keys {
    platform::SigningPublicKey Public{};
    platform::SigningSecretKey Secret;
    Keys() {
        if (!platform::MakeSigningKeys(Public, Secret)) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Keys keys;
    const std::uint8_t* split = std::find(data, data + size, std::uint8_t(0));
    const std::size_t signatureSize = std::size_t(split - data);
    const platform::Bank list(split == data + size ? split : split + 1, data + size);
    const std::vector<std::string> names = ListedNames(SplitTextLines(list.data(), list.size()));

    if (VerifyUpdateSignature(data, signatureSize, list, names, keys.Public)) std::abort();

    auto read = ReadUpdateSignature(data, signatureSize);
    if (!read) return 0;
    if ((read->Version != 1 && read->Version != kUpdateSignatureVersion) || (read->Version == 1 && read->Serial != 0))
        std::abort();
    const std::string head = UpdateSignatureHead(read->Serial, read->ListSize, read->Files, read->Version);
    if (read->SignedSize != head.size()) std::abort();
    const std::string again = head + UpdateSignatureLine(read->Signature);
    if (again.size() != signatureSize || std::memcmp(again.data(), data, signatureSize) != 0) std::abort();

    const std::string resigned = MakeUpdateSignature(list, read->Files, read->Serial, keys.Secret, read->Version);
    auto verified = VerifyUpdateSignature(reinterpret_cast<const std::uint8_t*>(resigned.data()), resigned.size(), list,
                                          names, keys.Public);
    std::vector<std::string> listed = names, signedNames;
    for (const SignedFile& file : read->Files) signedNames.push_back(file.Name);
    std::sort(listed.begin(), listed.end());
    std::sort(signedNames.begin(), signedNames.end());
    const bool same = listed == signedNames && std::adjacent_find(listed.begin(), listed.end()) == listed.end();
    if (bool(verified) != same) std::abort();
    if (verified) {
        if (verified->Serial != read->Serial) std::abort();
        for (const SignedFile& file : read->Files)
            if (verified->Digests.at(file.Name) != file.Digest) std::abort();
    }
    return 0;
}
