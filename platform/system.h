// System facilities: clipboard and program end.
#pragma once
#include <string>

namespace platform {

std::string GetClipboardText();
void SetClipboardText(const std::string& text);

// Ends the program with the code after closing audio and the window. In the headless back-end
// the end is recorded and a ProgramEnd exception is thrown instead, so tests can observe it.
[[noreturn]] void End(int code);
// Registers a clean-up that End runs first, newest first (an audio mixer stops its device here).
void AtProgramEnd(void (*cleanUp)());

struct ProgramEnd {
    int Code;
};

}  // namespace platform
