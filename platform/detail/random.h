// Internal to platform/: the state of the process-wide random generator (clock.cpp draws from it;
// the headless back-end's controls for tests set it).
#pragma once
#include <cstdint>

namespace platform::detail {

inline std::uint32_t randomState = 4660;

}  // namespace platform::detail
