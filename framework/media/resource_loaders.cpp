/*
 * A loader that hands back the plain LoadBank of a path.
 */
#include "framework/media/resource_loaders.h"

BankPtr LoadResourceBank(const std::string& path) { return LoadBank(path); }
