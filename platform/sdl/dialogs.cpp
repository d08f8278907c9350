// The SDL back-end's dialogs: SDL message boxes, or the answers of QUELLAR_DIALOG_ANSWERS (see
// platform/dialogs.h); once the program is asked to end, nothing more is shown.
#include "platform/dialogs.h"
#include "platform/detail/input_state.h"
#include "platform/os/termination.h"
#include "platform/sdl/sdl.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

namespace platform::detail::sdl {

namespace {

std::mutex lock;
bool environmentRead = false;
bool environmentScripted = false;
std::deque<bool> environmentAnswers;

// Reads QUELLAR_DIALOG_ANSWERS once: comma-separated yes/no (also 1/0, y/n, true/false).
bool EnvironmentScript() {
    if (!environmentRead) {
        environmentRead = true;
        if (const char* text = std::getenv("QUELLAR_DIALOG_ANSWERS")) {
            environmentScripted = true;
            std::string all = text, word;
            all += ',';
            for (char c : all) {
                if (c == ',') {
                    if (!word.empty())
                        environmentAnswers.push_back(word == "yes" || word == "y" || word == "1" || word == "true");
                    word.clear();
                } else if (c != ' ') {
                    word += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                }
            }
        }
    }
    return environmentScripted;
}

// The program is being asked to end (a signal, or a close of the window that came meanwhile): every
// dialog from then on counts as answered no, or closed, without being shown.
bool Ending() {
    PumpSdlEvents();
    return TerminationRequested() || Input().CloseRequested;
}

// SDL shows a box through the running video driver's own, else through its X11 and then its
// Wayland box. Those two take the running video driver's first display for one of their own: under
// another driver (offscreen, dummy, KMS) the X11 box reads that driver's data as its own, and its
// process crashes. So under such a driver no box is tried (without a video system they are fine).
bool BoxesCanShow(std::string& why) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0) return true;
    why = std::string("no message box under the video driver ") + driver;
    return false;
}

bool Pop(std::deque<bool>& answers) {
    if (answers.empty()) return false;
    bool answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace

std::optional<bool> Confirm(const std::string& text, bool serious, std::string& whyNotShown) {
    std::unique_lock guard(lock);
    if (Ending()) {
        std::fprintf(stderr, "question: %s -> no (the program is ending)\n", text.c_str());
        return false;
    }
    if (EnvironmentScript()) {
        bool answer = Pop(environmentAnswers);
        std::fprintf(stderr, "question: %s -> %s\n", text.c_str(), answer ? "yes" : "no");
        return answer;
    }
    guard.unlock();
    if (!BoxesCanShow(whyNotShown)) return std::nullopt;
    const std::string shown = WrapDialogText(text);
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    SDL_MessageBoxData box{};
    box.flags = serious ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    box.title = "Quellar";
    box.message = shown.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int pressed = 0;
    WatchTerminationRequests();
    DialogChildren children;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        if (Ending()) return false;
        whyNotShown = SDL_GetError();
        return std::nullopt;
    }
    return pressed == 1 && !Ending();
}

void Notify(const std::string& text, bool serious) {
    std::unique_lock guard(lock);
    if (Ending() || EnvironmentScript()) {
        std::fprintf(stderr, "notice: %s\n", text.c_str());
        return;
    }
    guard.unlock();
    std::string why;
    if (!BoxesCanShow(why)) {
        std::fprintf(stderr, "cannot show a notice (%s): %s\n", why.c_str(), text.c_str());
        return;
    }
    WatchTerminationRequests();
    DialogChildren children;
    if (SDL_ShowSimpleMessageBox(serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, "Quellar",
                                 WrapDialogText(text).c_str(), nullptr) != 0 &&
        !Ending())
        std::fprintf(stderr, "cannot show a notice (%s): %s\n", SDL_GetError(), text.c_str());
}

}  // namespace platform::detail::sdl
