// makeupdate: builds an update server folder from an installation folder.
//   makeupdate <installation folder> <server folder> [--exclude <name>]...
// Writes <server folder>/launcher.dat and one compressed file per installed file; see the README.
#include "launcher/update_folder.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc), exclude, folders;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--exclude" && i + 1 < args.size())
            exclude.push_back(args[++i]);
        else
            folders.push_back(args[i]);
    }
    if (folders.size() != 2) {
        std::fprintf(stderr, "usage: makeupdate <installation folder> <server folder> [--exclude <name>]...\n");
        return 2;
    }
    UpdateFolderResult result = MakeUpdateFolder(folders[0], folders[1], exclude);
    for (const std::string& name : result.Skipped) std::fprintf(stderr, "makeupdate: left out %s\n", name.c_str());
    if (!result.Ok) {
        std::fprintf(stderr, "makeupdate: %s\n", result.Error.c_str());
        return 1;
    }
    std::printf("makeupdate: %d files listed in %s/launcher.dat\n", result.Files, folders[1].c_str());
    return 0;
}
