// assetgen: writes the installation's data tree and the programs' built-in files.
//
//   assetgen DIST BUILTIN MANIFEST                       generate everything, then write the manifest
//   assetgen DIST BUILTIN MANIFEST --contact-sheet FILE  also draw every picture onto FILE (a PNG)
//
// The three parts run on their own threads, each with its own writer; the manifest joins them in a
// fixed order, so the output does not depend on scheduling.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/contact_sheet.h"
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

    using Part = void (*)(assetgen::Writer&);
    const Part parts[] = {assetgen::GenerateArt, assetgen::GenerateAudio, assetgen::GenerateData};
    std::vector<assetgen::Writer> writers;
    for (std::size_t i = 0; i < std::size(parts); ++i) writers.emplace_back(dist, builtin);
    std::vector<std::exception_ptr> errors(std::size(parts));
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < std::size(parts); ++i)
            threads.emplace_back([&, i] {
                try {
                    parts[i](writers[i]);
                } catch (...) {
                    errors[i] = std::current_exception();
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
    for (const assetgen::Writer& w : writers)
        manifest.insert(manifest.end(), w.Manifest().begin(), w.Manifest().end());
    try {
        assetgen::WriteManifestFile(manifest, manifestFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    if (!contactSheet.empty()) return assetgen::WriteContactSheet(manifest, dist, builtin, contactSheet);
    return 0;
}
