// The framework's run-time error: raised where a missing resource makes going on pointless (an
// image the game relies on that cannot be opened). Only the program's main catches it: it writes
// the text to standard error and ends the program with exit code 255 (-1).
#pragma once
#include <stdexcept>
#include <string>

class mTRuntimeError : public std::runtime_error {
public:
    explicit mTRuntimeError(const std::string& text) : std::runtime_error(text) {}
};
