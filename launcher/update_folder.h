// Builds an update server folder from an installation folder: every plain file (links skipped)
// as a CompressedBank under its own relative name, and the list "launcher.dat" with one line per
// file: name, byte sum, size, compressed size. Names the download manager would refuse (unsafe
// names, and names that differ only in case from an earlier one or clash with it as file and
// folder) are left out and reported.
#pragma once
#include <string>
#include <vector>

struct UpdateFolderResult {
    bool Ok = false;
    int Files = 0;                         // files listed
    std::vector<std::string> Skipped;      // names left out (unsafe names, unreadable files)
    std::string Error;
};

// Names in `exclude` (relative, exact) are not listed; "launcher.ini" never is, being the
// installation's own server setting.
UpdateFolderResult MakeUpdateFolder(const std::string& installation, const std::string& server,
                                    const std::vector<std::string>& exclude = {});
