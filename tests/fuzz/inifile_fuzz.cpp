// Fuzzes the settings-file parser and its lookups and edits with arbitrary file contents.
#include "framework/files/inifile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TextList lines = SplitTextLines(data, size);
    for (const char* key : {"detail", "screen mode", "", " x", "a"}) {
        IniGetInt(lines, key, 1);
        IniGetFloat(lines, key, 1.0f);
        IniGetBool(lines, key, 1);
        IniGetString(lines, key, "d");
        IniHasKey(lines, key);
    }
    if (!lines.empty()) {
        TextList copy = lines;
        IniAddLine(copy, lines.front());
        IniSetValue(copy, lines.back(), "1");
        if (copy.size() < lines.size()) std::abort();
    }
    IniSetValue(lines, "detail", "3");
    // Every line keyed "detail" now reads 3.
    if (IniHasKey(lines, "detail") && IniGetInt(lines, "detail", -1) != 3) std::abort();
    return 0;
}
