/*
 * Implements the file utilities on top of the platform layer's streams, banks and folder listings.
 * FileLoadable and FileSum open a stream, and ReadLimited reads one under a size bound. The int
 * arrays go through a bank of 4-byte slots. Both folder listings share the recursive ListTree,
 * which keeps the path it opens apart from the path it reports.
 */
#include "framework/files/fileutils.h"

#include "framework/text.h"
#include "platform/bank.h"
#include "platform/files.h"
#include "platform/stream.h"

#include <cstdint>
#include <ctime>

namespace {

// folder: the real path to open; shown: the path as it is reported.
void ListTree(const std::string& folder, const std::string& shown, TextList& list, bool lower, bool files) {
    for (const platform::FolderEntry& e : platform::ListFolder(folder)) {
        std::string full = shown + "/" + e.Name;
        if (lower) full = LowerCase(full);
        if (e.Kind == platform::FileKind::Folder) {
            if (!files) list.push_back(full);
            // Deeper levels always pass lower as true. The reported prefix is the full path
            // already built, while the folder is opened by its real name.
            ListTree(folder + "/" + e.Name, full, list, true, files);
        } else if (files) {
            list.push_back(full);
        }
    }
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
    // A leading "/" already marks an absolute path. Otherwise "data/x" with current folder "/game"
    // becomes FixPath("/game/data/x").
    if (!path.empty() && path[0] == '/') return platform::FixPath(path);
    return platform::FixPath(platform::CurrentFolder() + "/" + path);
}

byte FileLoadable(const std::string& path) { return platform::OpenStream(path) ? 1 : 0; }

int FileSum(const std::string& path) {
    platform::StreamPtr stream = platform::OpenStream(path);
    if (!stream) return 0;
    std::uint32_t sum = 0;
    std::uint8_t chunk[65536];
    while (std::size_t got = stream->Read(chunk, sizeof chunk)) sum = platform::ByteSum(chunk, got, sum);
    return int(sum);
}

std::string FileTimeString(const std::string& path, const std::string& format) {
    std::optional<std::time_t> time = platform::FileTime(platform::ResolveReadPath(path));
    if (!time) return "";
    std::tm local{};
    if (!localtime_r(&*time, &local)) return "";
    char text[256] = {};
    // strftime returns 0 when the text does not fit in 256 bytes, and that gives "".
    std::size_t n = std::strftime(text, sizeof text, format.c_str(), &local);
    return std::string(text, n);
}

TextList& ListFolders(const std::string& path, TextList& list, bool lower) {
    ListTree(path, AbsolutePath(path), list, lower, false);
    return list;
}

TextList& ListFiles(const std::string& path, TextList& list, bool lower) {
    ListTree(path, AbsolutePath(path), list, lower, true);
    return list;
}

std::vector<int> LoadIntArray(const std::string& path) {
    std::vector<int> values;
    // The level progress and such: a few ints, never megabytes.
    platform::BankPtr bank = platform::LoadBank(path, std::size_t(1) << 20);
    if (!bank) return values;
    values.reserve(bank->size() / 4);
    // Trailing bytes short of a whole int are dropped: a 10-byte file gives 2 ints.
    for (std::size_t offset = 0; offset + 4 <= bank->size(); offset += 4)
        values.push_back(platform::PeekInt(*bank, offset));
    return values;
}

bool SaveIntArray(const std::vector<int>& values, const std::string& path) {
    platform::Bank bank(values.size() * 4);
    for (std::size_t i = 0; i < values.size(); ++i) platform::PokeInt(bank, i * 4, values[i]);
    return platform::SaveBank(bank, path);
}

ReadResult ReadLimited(const std::string& path, std::size_t limit, Bank& out) {
    platform::StreamPtr stream = platform::ReadStream(path);
    if (!stream) return ReadResult::Missing;
    // The stated size turns away a large source before anything is read; out is left untouched
    // then.
    if (stream->Size() > std::int64_t(limit)) return ReadResult::TooLarge;
    out.clear();
    std::uint8_t chunk[16384];
    for (;;) {
        const std::size_t got = stream->Read(chunk, sizeof chunk);
        if (got == 0) break;
        // The running count bounds what is actually read, in case the stream yields more than it
        // stated; out then holds the bytes read so far.
        if (out.size() + got > limit) return ReadResult::TooLarge;
        out.insert(out.end(), chunk, chunk + got);
    }
    return ReadResult::Read;
}
