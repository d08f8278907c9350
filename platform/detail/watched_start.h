// Internal to platform/: what a look at the child of a watched start finds (os/process.cpp), made
// replaceable for tests by the headless back-end's controls (WatchedStartLooksForTests).
#pragma once
#include <atomic>
#include <string>

namespace platform::detail {

// Given the child's process id and the name the system keeps for it, the name the look counts;
// null: that name.
using ProcessNameLook = std::string (*)(long pid, const std::string& name);
inline std::atomic<ProcessNameLook> watchedStartLook{nullptr};

}  // namespace platform::detail
