/*
 * Declares CleanSfxChannels, whose definition returns 0 and does nothing else.
 */
#pragma once

int CleanSfxChannels();
