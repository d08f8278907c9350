// assetgen: writes the installation's data tree and the programs' built-in files.
//
//   assetgen DIST BUILTIN MANIFEST                       generate everything, then write the manifest
//   assetgen DIST BUILTIN MANIFEST --contact-sheet FILE  also draw every picture onto FILE (a PNG)
//
// The parts run on two threads, each part with its own writer; the manifest joins them in a fixed
// order, so the output does not depend on scheduling.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/contact_sheet.h"
#include "tools/assetgen/data.h"
#include "tools/assetgen/manifest.h"
#include "tools/assetgen/writer.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: assetgen DIST BUILTIN MANIFEST [--contact-sheet FILE.png]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string contactSheet;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--contact-sheet") {
            if (i + 1 >= argc) return Usage();
            contactSheet = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 3) return Usage();
    const std::filesystem::path dist = positional[0];
    const std::filesystem::path builtin = positional[1];
    const std::filesystem::path manifestFile = positional[2];

    // The pictures first on one thread, then the data that looks their frame counts up; the sound on
    // another thread meanwhile.
    assetgen::Writer art(dist, builtin), audio(dist, builtin), data(dist, builtin);
    std::exception_ptr errors[2];
    {
        std::jthread pictures([&] {
            try {
                assetgen::GenerateArt(art);
                assetgen::SetArtManifest(&art.Manifest());
                assetgen::GenerateData(data);
            } catch (...) {
                errors[0] = std::current_exception();
            }
        });
        std::jthread sound([&] {
            try {
                assetgen::GenerateAudio(audio);
            } catch (...) {
                errors[1] = std::current_exception();
            }
        });
    }
    for (const std::exception_ptr& error : errors) {
        if (!error) continue;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "assetgen: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "assetgen: unknown error\n");
        }
        return 1;
    }

    std::vector<assetgen::ManifestEntry> manifest;
    for (const assetgen::Writer* w : {&art, &audio, &data})
        manifest.insert(manifest.end(), w->Manifest().begin(), w->Manifest().end());
    try {
        assetgen::WriteManifestFile(manifest, manifestFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    if (!contactSheet.empty()) return assetgen::WriteContactSheet(manifest, dist, builtin, contactSheet);
    return 0;
}
