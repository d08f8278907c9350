// The director's modes by name in test messages: EXPECT_EQ(game.Mode(), TDirectorMode::kPlay) fails
// with "kTitle (1)", not with the enum's bytes.
#pragma once
#include "game/world/director_modes.h"

#include <ostream>

const char* DirectorModeName(TDirectorMode mode);
std::ostream& operator<<(std::ostream& out, TDirectorMode mode);
