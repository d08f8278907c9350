#include "platform/bank.h"

namespace platform {

// Compiled with the compiler's full effort (see CMakeLists.txt): vectorised, the loop sums about
// seven times as fast, and an update's files are summed when they arrive and again when installed.
std::uint32_t ByteSum(const std::uint8_t* data, std::size_t size, std::uint32_t sum) {
    for (std::size_t i = 0; i < size; ++i) sum += data[i];
    return sum;
}

}  // namespace platform
