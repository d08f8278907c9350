// The director's modes by name in test messages.
#include "tests/support/director_mode_names.h"

// Gives each enumerator its own spelling; the switch has no default case, so a value that matches
// no enumerator leaves it and falls to the return below.
const char* DirectorModeName(TDirectorMode mode) {
    switch (mode) {
        case TDirectorMode::kPlay: return "kPlay";
        case TDirectorMode::kTitle: return "kTitle";
        case TDirectorMode::kDescentStart: return "kDescentStart";
        case TDirectorMode::kDescent: return "kDescent";
        case TDirectorMode::kDescentToTransporter: return "kDescentToTransporter";
        case TDirectorMode::kBraking: return "kBraking";
        case TDirectorMode::kLevelCleared: return "kLevelCleared";
        case TDirectorMode::kLevelEndPause: return "kLevelEndPause";
        case TDirectorMode::kTally: return "kTally";
        case TDirectorMode::kTallyShown: return "kTallyShown";
        case TDirectorMode::kLiftOff: return "kLiftOff";
        case TDirectorMode::kRise: return "kRise";
        case TDirectorMode::kLevelOff: return "kLevelOff";
        case TDirectorMode::kFlightToTransporter: return "kFlightToTransporter";
        case TDirectorMode::kApproach: return "kApproach";
        case TDirectorMode::kDive: return "kDive";
        case TDirectorMode::kLanding: return "kLanding";
        case TDirectorMode::kSlowdown: return "kSlowdown";
        case TDirectorMode::kLeaveStart: return "kLeaveStart";
        case TDirectorMode::kLeave: return "kLeave";
        case TDirectorMode::kAttract: return "kAttract";
        case TDirectorMode::kAttractEnd: return "kAttractEnd";
        case TDirectorMode::kAttractToGame: return "kAttractToGame";
        case TDirectorMode::kGameOver: return "kGameOver";
        case TDirectorMode::kGameOverBanner: return "kGameOverBanner";
        case TDirectorMode::kGameOverFade: return "kGameOverFade";
        case TDirectorMode::kLifeLost: return "kLifeLost";
        case TDirectorMode::kLifeLostPause: return "kLifeLostPause";
        case TDirectorMode::kLifeLostBanner: return "kLifeLostBanner";
        case TDirectorMode::kRetryDescentStart: return "kRetryDescentStart";
        case TDirectorMode::kRetryDescent: return "kRetryDescent";
        case TDirectorMode::kRetryDescentToTransporter: return "kRetryDescentToTransporter";
        case TDirectorMode::kRetryBraking: return "kRetryBraking";
        case TDirectorMode::kCompletion: return "kCompletion";
        case TDirectorMode::kCompletionPause: return "kCompletionPause";
        case TDirectorMode::kTheEnd: return "kTheEnd";
        case TDirectorMode::kTheEndBanner: return "kTheEndBanner";
    }
    // Reached only for a value outside the listed enumerators, such as TDirectorMode(999) made by
    // a cast, so callers always get a printable string.
    return "an unknown mode";
}

// Prints the name and then the underlying integer, so a mode with no name still shows its number:
// TDirectorMode(999) prints as "an unknown mode (999)". gtest prints values through this operator
// in failed expectations.
std::ostream& operator<<(std::ostream& out, TDirectorMode mode) {
    return out << DirectorModeName(mode) << " (" << int(mode) << ")";
}
