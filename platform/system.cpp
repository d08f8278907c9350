// Clipboard and program end, through the back-end in force.
#include "platform/system.h"

#include "platform/detail/driver.h"

#include <cstdlib>
#include <vector>

namespace platform {

namespace {
std::vector<void (*)()> cleanUps;
}  // namespace

std::string GetClipboardText() { return detail::CurrentDriver().GetClipboard(); }

void SetClipboardText(const std::string& text) {
    if (text.empty()) return;
    detail::CurrentDriver().SetClipboard(text);
}

void AtProgramEnd(void (*cleanUp)()) {
    if (cleanUp) cleanUps.push_back(cleanUp);
}

void End(int code) {
    detail::CurrentDriver().End(code);
    std::abort();  // a back-end's End never comes back
}

namespace detail {
void RunProgramEndCleanUps() {
    for (auto it = cleanUps.rbegin(); it != cleanUps.rend(); ++it) (*it)();
}
}  // namespace detail

}  // namespace platform
