// The headless back-end's process starts: recorded, not performed, once judged exactly as a real
// start would be (whom it would run as, and whether it may run at all).
#include "platform/headless/state.h"
#include "platform/os/os.h"

#include <mutex>

namespace platform::detail::headless {

namespace {
std::mutex recordLock;
std::vector<ProcessStart> recorded;
}  // namespace

bool Start(const ProcessStart& start, std::string* why) {
    ProcessStart record = start;
    if (!os::JudgeStart(start, record.Uid, why)) return false;
    std::lock_guard lock(recordLock);
    recorded.push_back(record);
    return true;
}

}  // namespace platform::detail::headless

namespace platform::headless {

std::vector<ProcessStart> RecordedProcessStarts() {
    std::lock_guard lock(detail::headless::recordLock);
    return detail::headless::recorded;
}

void ClearProcessStarts() {
    std::lock_guard lock(detail::headless::recordLock);
    detail::headless::recorded.clear();
}

}  // namespace platform::headless
