// Builds an update server folder from an installation folder: every plain file (links skipped)
// as a CompressedBank under its own relative name, and the list "launcher.dat" with one line per
// file: name, byte sum, size, compressed size. Names the download manager would refuse (unsafe
// names, and names that differ only in case from an earlier one or clash with it as file and
// folder) are left out and reported. Given the maintainers' secret key, it signs the update:
// "launcher.sig" beside the list holds each listed file's SHA-256, the update's serial and the
// signature over them and the list (see launcher/update_signature.h).
#pragma once
#include "platform/signing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct UpdateFolderResult {
    bool Ok = false;
    int Files = 0;                     // files listed
    std::vector<std::string> Skipped;  // names left out (unsafe names, unreadable files)
    bool Signed = false;               // launcher.sig written
    std::uint64_t Serial = 0;          // the serial it was signed with
    std::string Error;
};

// Names in `exclude` (relative, exact) are not listed, nor are these at the top: "launcher.ini", the
// installation's own server setting, the installed update's serial file (kSerialFileName), its lock
// file (kLockFileName), and "launcher.dat" and "launcher.sig", where the list and its signature go.
// With a key, launcher.sig is written after launcher.dat, with the serial given or else the signing
// time in seconds since 1970 (so it grows with every signing); without one, a launcher.sig left
// from an earlier run is removed (it would no longer match).
UpdateFolderResult MakeUpdateFolder(const std::string& installation, const std::string& server,
                                    const std::vector<std::string>& exclude = {},
                                    const platform::SigningSecretKey* key = nullptr,
                                    std::optional<std::uint64_t> serial = std::nullopt);
