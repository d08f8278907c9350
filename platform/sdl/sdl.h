// Internal to platform/: the SDL back-end's operations, which its table (sdl/backend.cpp) puts in the
// slots of detail::Driver, and what its parts share. The clock and process starts of this back-end
// are the operating system's own (os/os.h).
#pragma once
#include "platform/graphics.h"
#include "platform/pixmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::detail {

// Input (sdl/input.cpp): the event queue into the input state; the joysticks opened once.
void PumpSdlEvents();
void OpenSdlJoysticks();
void ReopenSdlJoysticks();
void CloseSdlInput();
// Settles the mouse buttons with the pointer's own when SDL believes one down that is up (see
// sdl/input.cpp); the second form takes both button masks (SDL_BUTTON bits) as given.
void MatchPointerButtons();
void MatchPointerButtons(std::uint32_t believed, std::uint32_t real);

namespace sdl {

// Display (sdl/display.cpp): a real window with SDL's renderer.
bool Open(int width, int height, int depth, int hertz);
void Close();
void Present(int sync);
DisplayMode Desktop();
std::vector<DisplayMode> Modes();
void SetTitle(const std::string& title);
bool SetIcon(const Pixmap& icon);
void SetTopmost(bool topmost);
void ToggleCaption();
void ShowPointer(bool show);
bool WindowSize(float& width, float& height);

// System (sdl/system.cpp): the system clipboard, and an end that closes everything and exits.
std::string GetClipboard();
void SetClipboard(const std::string& text);
[[noreturn]] void End(int code);

// Video (sdl/video.cpp): SDL's video system started on the display the environment names.
bool StartVideo();

// Dialogs (sdl/dialogs.cpp).
std::optional<bool> Confirm(const std::string& text, bool serious, std::string& whyNotShown);
void Notify(const std::string& text, bool serious);

// Audio (sdl/audio.cpp).
std::uint32_t OpenAudioDevice(int rate, int frames, void (*mix)(void* mixer, float* out, int frames), void* mixer);
void CloseAudioDevice(std::uint32_t device);

}  // namespace sdl
}  // namespace platform::detail
