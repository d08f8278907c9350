// Fuzzes the container reader and the compressed-bank reader with arbitrary bytes: whatever the
// input, they must return a bank or null without crashing, and never allocate beyond the bound.
#include "framework/files/container.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bank = std::make_shared<Bank>(data, data + size);
    BankPtr unwrapped = UnwrapPackedBank(bank, "Hq3vRk9W");
    if (!unwrapped) std::abort();
    if (IsPackedBank(*bank) && unwrapped->size() != size - kPackedFileHeaderSize) std::abort();
    if (BankPtr inflated = UncompressBank(*bank)) {
        if (inflated->size() != std::uint32_t(platform::PeekInt(*bank, 0))) std::abort();
        // What unpacks must pack and unpack to the same bytes again.
        BankPtr again = UncompressBank(CompressBank(*inflated, 1));
        if (!again || *again != *inflated) std::abort();
    }
    UncompressBank(*unwrapped);
    return 0;
}
