// Byte banks: resizable byte buffers shared by reference. A null BankPtr means "no bank".
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

using Bank = std::vector<std::uint8_t>;
using BankPtr = std::shared_ptr<Bank>;

inline BankPtr CreateBank(std::size_t size = 0) { return std::make_shared<Bank>(size); }

}  // namespace platform
