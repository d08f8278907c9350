// The headless back-end's dialogs: questions take the scripted answers (no when none is left) and
// every text shown is recorded, for tests (platform/dialogs.h).
#include "platform/dialogs.h"
#include "platform/headless/state.h"

#include <deque>
#include <mutex>

namespace platform::detail::headless {

namespace {
std::mutex lock;
std::deque<bool> scripted;
std::vector<platform::headless::DialogRecord> records;
}  // namespace

bool Confirm(const std::string& text, bool) {
    std::lock_guard guard(lock);
    records.push_back({true, text});
    if (scripted.empty()) return false;
    const bool answer = scripted.front();
    scripted.pop_front();
    return answer;
}

void Notify(const std::string& text, bool) {
    std::lock_guard guard(lock);
    records.push_back({false, text});
}

}  // namespace platform::detail::headless

namespace platform::headless {

using detail::headless::lock;
using detail::headless::records;
using detail::headless::scripted;

void ScriptDialogAnswers(const std::vector<bool>& answers) {
    std::lock_guard guard(lock);
    scripted.assign(answers.begin(), answers.end());
}

std::vector<DialogRecord> RecordedDialogs() {
    std::lock_guard guard(lock);
    return records;
}

void ClearDialogs() {
    std::lock_guard guard(lock);
    records.clear();
    scripted.clear();
}

}  // namespace platform::headless
