// The game's command line: the game writes it itself when it restarts from the VIDEO SETTINGS
// entry, as the music volume, the effects volume and the start level. Any other number of
// arguments is a normal start and changes nothing.
#pragma once
#include <string>
#include <vector>

// With exactly three arguments (after the program name) sets MusicVolume, SfxVolume and
// StartLevel from them; text that is no number reads as 0, and so does a volume that is not
// finite; a start level beyond the levels 0 to 50 becomes the nearer of the two. Returns 1 when the arguments were
// taken over, else 0.
int ReadCommandLine(const std::vector<std::string>& args);
