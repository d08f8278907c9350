// Fuzzes the reader of the user's "launcher.serials". Whatever the input, every serial it takes
// stands on a line of its own in the input, under a key of 64 lower-case hex digits; and what it
// takes, written again, reads back as the same.
#include "launcher/known_serials.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = ReadKnownSerials(data, size);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const auto& [key, serial] : read) {
        if (key.size() != 64 || key.find_first_not_of("0123456789abcdef") != std::string::npos) std::abort();
        const std::string line = key + " " + std::to_string(serial) + "\n";
        if (input.find(line) == std::string_view::npos) std::abort();
    }
    const std::string again = KnownSerialsText(read);
    if (ReadKnownSerials(reinterpret_cast<const std::uint8_t*>(again.data()), again.size()) != read) std::abort();
    return 0;
}
