// Questions and notices, through the back-end in force (platform/dialogs.h says what each does).
#include "platform/dialogs.h"

#include "platform/detail/driver.h"

namespace platform {

bool Confirm(const std::string& text, bool serious) { return detail::CurrentDriver().Confirm(text, serious); }

void Notify(const std::string& text, bool serious) { detail::CurrentDriver().Notify(text, serious); }

}  // namespace platform
