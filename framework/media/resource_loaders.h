// Resource loaders: each reads its path through ReadPackedFile with ResourcePassword (the shared
// step is ReadResource in framework/files/container.h) and hands the bytes to a platform decoder,
// returning null when the file or the decoding fails. The image, pixmap and font loaders and the
// sound and sample loaders live beside their decoders; this file holds the plain bank loader.
#pragma once
#include "framework/files/container.h"

#include <string>

// A plain LoadBank of the path: no container handling.
BankPtr LoadResourceBank(const std::string& path);
