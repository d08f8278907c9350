// Settings globals read across the framework, the menus and the game. Each default is the one
// the framework starts with; the game's start-up sets its own values.
#pragma once
#include "framework/object.h"

inline byte DetailLevel = 0;      // 0 LOW .. 3 VERY HIGH
inline int FxLevel = 2;           // 0 NONE, 1 NORMAL, 2 ALL
inline int ParticleLimit = 100;   // live counted particles at most
inline float MusicVolume = 1.0f;  // 0..1
inline float SfxVolume = 1.0f;    // 0..1
inline int StartLevel = 1;
inline int LevelProgress = 1;
inline byte AutoScaleEnabled = 1;
inline byte DeltaTimingSwitch = 0;  // global request for delta timing
inline byte TimingSwitch = 0;       // global request for fixed-step timing (the game sets 1)
