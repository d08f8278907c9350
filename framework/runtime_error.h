// The framework's run-time error: raised where a missing resource makes going on pointless (an
// image the game relies on that cannot be opened). Only the program's main catches it, through
// RunCatchingRuntimeErrors: the text goes to standard error and the program ends with exit code
// 255 (-1).
#pragma once
#include <cstdio>
#include <stdexcept>
#include <string>

class mTRuntimeError : public std::runtime_error {
public:
    explicit mTRuntimeError(const std::string& text) : std::runtime_error(text) {}
};

// Runs a program's body; a run-time error that reaches it is written to standard error (one
// line) and gives the exit code 255.
template <class Body>
int RunCatchingRuntimeErrors(Body&& body) {
    try {
        return body();
    } catch (const mTRuntimeError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::fflush(stderr);
        return 255;
    }
}
