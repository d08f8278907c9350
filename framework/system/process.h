// Starting other programs.
#pragma once
#include "framework/object.h"

#include <string>
#include <vector>

// Starts the program detached (never through a shell). A relative program is taken from the
// current folder. 1 when it started.
byte StartDetachedProcess(const std::string& program, const std::vector<std::string>& args = {});
