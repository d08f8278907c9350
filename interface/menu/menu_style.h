// The menu's look and its player settings: globals read by the menu playfield, its entries, the
// high-score board and the control editors. The game's start-up sets them before the menu is
// first built; the values here are the ones it uses, so a menu built without it looks the same.
#pragma once
#include "framework/object.h"
#include "platform/font.h"
#include "platform/image.h"

struct MenuColor {
    float Red = 0, Green = 0, Blue = 0;
};

inline platform::FontPtr MenuTitleFont;        // window titles; null: the current font at Init
inline platform::FontPtr MenuItemFont;         // entries and control rows
inline platform::FontPtr MenuTextFont;         // texts, the high-score table, slider labels
inline platform::ImagePtr MenuSeparatorImage;  // drawn instead of the separator lines when set
inline float MenuSeparatorAlpha = 1.0f;
inline MenuColor MenuTitleColor{64, 160, 255};
inline MenuColor MenuHighlightColor{64, 160, 255};
inline MenuColor MenuTextColor{48, 96, 144};
inline MenuColor MenuMouseOverColor{144, 224, 255};
inline float MenuGhostAlpha = 0.5f;
inline MenuColor MenuGhostColor{32, 80, 128};
inline float MenuLineSpacing = 1.1f;    // entry pitch, times the item font's height
inline float WindowLineSpacing = 1.2f;  // text pitch in windows, times the text font's height
inline int MenuSeparatorGap = 3;        // pixels below a separator

inline int PlayerCount = 1;     // 2 shows the second player's entries
inline int GameMode = 1;        // the GAME MODE entry's choice: 1 or 2 players
inline int StartLevelStep = 1;  // LEVEL START's step
