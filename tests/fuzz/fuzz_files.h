// For fuzz targets whose reader takes a path: a private folder made once per process and removed
// at its end, and the input written there as a file.
#pragma once
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzfiles {

inline const std::string& Folder() {
    static const struct Holder {
        std::string Path;
        Holder() {
            Path = (std::filesystem::temp_directory_path() / "quellar-fuzz-XXXXXX").string();
            if (!::mkdtemp(Path.data())) std::abort();
        }
        ~Holder() {
            std::error_code ignored;
            std::filesystem::remove_all(Path, ignored);
        }
    } holder;
    return holder.Path;
}

// Writes the bytes as the file of that name in Folder() (sub-folders made as needed); its path.
inline std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = std::filesystem::path(Folder()) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    out.close();
    if (!out) std::abort();
    return path.string();
}

}  // namespace fuzzfiles
