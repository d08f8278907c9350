// makeupdate: makes the maintainers' signing key, and builds a signed update server folder from an
// installation folder.
//   makeupdate keygen <secret key file>
//   makeupdate [--key <secret key file> [--serial <n>]] <installation folder> <server folder>
//              [--exclude <name>]...
// keygen writes a new secret key (mode 0600, never over an existing file) and prints the public
// key. The second form writes <server folder>/launcher.dat, one compressed file per installed file
// and, with --key, launcher.sig with the update's serial: n (a decimal of at most 19 digits), or
// else the signing time in seconds; see the README.
#include "launcher/update_folder.h"
#include "launcher/update_signature.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: makeupdate keygen <secret key file>\n"
                 "       makeupdate [--key <secret key file> [--serial <n>]] <installation folder> "
                 "<server folder> [--exclude <name>]...\n");
    return 2;
}

int KeyGen(const std::string& path) {
    platform::SigningPublicKey publicKey{};
    platform::SigningSecretKey secretKey;
    if (!platform::MakeSigningKeys(publicKey, secretKey)) {
        std::fprintf(stderr, "makeupdate: no random source for a new key\n");
        return 1;
    }
    if (!WriteSecretKeyFile(path, secretKey)) {
        std::fprintf(stderr, "makeupdate: cannot write %s (an existing file is never replaced)\n", path.c_str());
        return 1;
    }
    std::fprintf(stderr,
                 "makeupdate: secret key written to %s; keep it private and out of the repository.\n"
                 "makeupdate: the public key follows: build with -DQUELLAR_UPDATE_PUBLIC_KEY=<it>, or put "
                 "\"key = <it>\" in launcher.ini\n",
                 path.c_str());
    std::printf("%s\n", HexText(publicKey.data(), publicKey.size()).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc), exclude, folders;
    if (!args.empty() && args[0] == "keygen") return args.size() == 2 ? KeyGen(args[1]) : Usage();
    std::string keyFile;
    bool keyGiven = false;
    std::optional<std::uint64_t> serial;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--exclude" && i + 1 < args.size()) {
            exclude.push_back(args[++i]);
        } else if (args[i] == "--key" && i + 1 < args.size() && !keyGiven) {
            keyFile = args[++i];
            keyGiven = true;
        } else if (args[i] == "--serial" && i + 1 < args.size() && !serial) {
            serial = SerialFromText(args[++i]);
            if (!serial) {
                std::fprintf(stderr, "makeupdate: the serial must be a decimal of at most 19 digits: %s\n",
                             args[i].c_str());
                return Usage();
            }
        } else {
            folders.push_back(args[i]);
        }
    }
    // A serial signs nothing without a key.
    if (folders.size() != 2 || (serial && !keyGiven)) return Usage();
    std::optional<platform::SigningSecretKey> key;
    if (keyGiven) {
        std::string error;
        key = ReadSecretKeyFile(keyFile, error);
        if (!key) {
            std::fprintf(stderr, "makeupdate: %s\n", error.c_str());
            return 1;
        }
    }
    UpdateFolderResult result = MakeUpdateFolder(folders[0], folders[1], exclude, key ? &*key : nullptr, serial);
    for (const std::string& name : result.Skipped) std::fprintf(stderr, "makeupdate: left out %s\n", name.c_str());
    if (!result.Ok) {
        std::fprintf(stderr, "makeupdate: %s\n", result.Error.c_str());
        return 1;
    }
    std::printf("makeupdate: %d files listed in %s/launcher.dat\n", result.Files, folders[1].c_str());
    if (result.Signed) {
        auto publicKey = platform::PublicKeyOf(*key);
        std::printf("makeupdate: signed in %s/launcher.sig with the key %s, serial %llu\n", folders[1].c_str(),
                    HexText(publicKey->data(), publicKey->size()).c_str(), (unsigned long long)result.Serial);
    } else {
        std::fprintf(stderr,
                     "makeupdate: no --key given, so no launcher.sig was written: the update manager installs "
                     "only signed updates\n");
    }
    return 0;
}
