// The SDL back-end's clipboard and program end.
#include "platform/detail/driver.h"
#include "platform/graphics.h"
#include "platform/sdl/sdl.h"

#include <SDL.h>

#include <cstdlib>

namespace platform::detail::sdl {

std::string GetClipboard() {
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

void SetClipboard(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    char* utf8 = SDL_iconv_string("UTF-8", "ISO-8859-1", text.c_str(), text.size() + 1);
    SDL_SetClipboardText(utf8 ? utf8 : text.c_str());
    SDL_free(utf8);
}

void End(int code) {
    RunProgramEndCleanUps();
    CloseGraphics();
    CloseSdlInput();
    SDL_Quit();  // closes the audio device with every other subsystem
    std::exit(code);
}

}  // namespace platform::detail::sdl
