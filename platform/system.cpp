// Clipboard and program end.
// Headless back-end cannot do: the system clipboard (a private text stands in for it) or a real end
// (End records the code and throws ProgramEnd).
#include "platform/system.h"

#include "platform/backend.h"
#include "platform/detail/input_state.h"
#include "platform/graphics.h"
#include "platform/headless.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace platform {

namespace {
std::optional<int> recordedEnd;
std::string headlessClipboard;
std::vector<void (*)()> cleanUps;
}  // namespace

namespace detail {
void ResetRecordedEnd() {
    recordedEnd.reset();
    headlessClipboard.clear();
}
}  // namespace detail

std::string GetClipboardText() {
    if (IsHeadless()) return headlessClipboard;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    // The clipboard speaks UTF-8; the program's texts are Latin-1.
    std::string out;
    char* latin1 = SDL_iconv_string("ISO-8859-1", "UTF-8", text, SDL_strlen(text) + 1);
    out = latin1 ? latin1 : text;
    SDL_free(latin1);
    SDL_free(text);
    return out;
}

void SetClipboardText(const std::string& text) {
    if (text.empty()) return;
    if (IsHeadless()) {
        headlessClipboard = text;
        return;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    char* utf8 = SDL_iconv_string("UTF-8", "ISO-8859-1", text.c_str(), text.size() + 1);
    SDL_SetClipboardText(utf8 ? utf8 : text.c_str());
    SDL_free(utf8);
}

void AtProgramEnd(void (*cleanUp)()) {
    if (cleanUp) cleanUps.push_back(cleanUp);
}

void End(int code) {
    if (IsHeadless()) {
        recordedEnd = code;
        throw ProgramEnd{code};
    }
    for (auto it = cleanUps.rbegin(); it != cleanUps.rend(); ++it) (*it)();
    CloseGraphics();
    detail::CloseSdlInput();
    SDL_Quit();  // closes the audio device with every other subsystem
    std::exit(code);
}

namespace headless {
std::optional<int> RecordedEnd() { return recordedEnd; }
}  // namespace headless

}  // namespace platform
