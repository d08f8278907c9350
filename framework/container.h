// The framework's container and byte-bank utilities: every resource is read through
// ReadPackedFile, which accepts a plain file, a built-in file ("incbin::" + name) or a file
// wrapped in the container, whose payload may be scrambled with the resource password.
#pragma once
#include "platform/bank.h"

#include <string>

using platform::Bank;
using platform::BankPtr;

// The key every resource loader passes to ReadPackedFile; set once at start-up.
extern std::string ResourcePassword;

// Loads the source (path, "incbin::" name) and unwraps the container if it is one; null when the
// source cannot be read.
BankPtr ReadPackedFile(const std::string& source, const std::string& key);
