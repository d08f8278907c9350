// The headless back-end's clipboard and program end.
// Cannot do: the system clipboard (a private text stands in for it) or a real end (End records the
// code and throws ProgramEnd).
#include "platform/headless.h"
#include "platform/headless/state.h"
#include "platform/system.h"

#include <optional>

namespace platform::detail::headless {

namespace {
std::optional<int> recordedEnd;
std::string clipboard;
}  // namespace

std::string GetClipboard() { return clipboard; }

void SetClipboard(const std::string& text) { clipboard = text; }

void End(int code) {
    recordedEnd = code;
    throw ProgramEnd{code};
}

void ResetSystem() {
    recordedEnd.reset();
    clipboard.clear();
}

}  // namespace platform::detail::headless

namespace platform::headless {
std::optional<int> RecordedEnd() { return detail::headless::recordedEnd; }
}  // namespace platform::headless
