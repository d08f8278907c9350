/*
 * CleanSfxChannels does no work and always returns 0.
 */
#include "framework/sound.h"

int CleanSfxChannels() { return 0; }
