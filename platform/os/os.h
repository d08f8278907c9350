// Internal to platform/: what the back-ends take from the operating system as it is (the SDL back-end
// for its clock and process starts; the headless back-end to judge a start it only records).
#pragma once
#include "platform/process.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace platform::detail::os {

// The monotonic clock since the program started, and a sleep that ends within a fraction of a
// millisecond of its time (os/clock.cpp).
std::int64_t SteadyNanoseconds();
double SteadyMilliseconds();
void PreciseSleep(double ms);

// Whom the start would run as (the user id), judged exactly as a real start judges it; false, with
// the reason in why when given, when it must not happen (os/process.cpp).
bool JudgeStart(const ProcessStart& start, long& uid, std::string* why);

// Opens the regular file at name (relative to the folder handle, or a path with AT_FDCWD) for
// reading, close-on-exec; -1 for anything else. A FIFO or a device is never opened (nothing waits
// for a writer or wakes a device), and with nofollow a link is not followed (os/files.cpp).
int OpenRegularFile(int folder, const char* name, bool nofollow);

// A start closes the starter's open files one by one instead of by range (os/process.cpp); set
// only by the headless back-end's controls for tests.
inline std::atomic<bool> closeFilesOneByOne{false};

}  // namespace platform::detail::os
