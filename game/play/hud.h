// What the game playfield draws over the scene besides the banner letters: the tally lines under
// a banner (TScoreText) and the dashboard's blink phase. The banners, the dashboard, the radar
// and the nuke flash themselves are operations of TGamePlayfield (hud.cpp).
#pragma once
#include "interface/widgets/simple.h"

// The dashboard's blink phase: one step per dashboard drawing, 0 to 40 and round again. Ammunition
// lamps blink on below 20, the laser lamp and the ship and shield icons below 25.
inline byte HudBlinkCounter = 0;

// One line of a tally (or the tip under the first banner of a game). It waits Timer frames, then
// either fades in with a swoosh or, with Flicker, pulses between half and full brightness.
// Frames here are drawn frames: the line counts in its Render. A paused engine freezes it.
class TScoreText : public mTGuiText {
public:
    TScoreText();  // starts invisible (Alpha 0)

    float AlphaOffset = 0.02f;  // alpha step of the pulse
    byte Flicker = 0;           // pulse instead of fading in
    int Timer = 0;              // frames before the line is first drawn

    int Render() override;
};

// The state of an ammunition lamp for a gun's ammunition: lit above onAbove, blinking above
// blinkAbove, else off.
enum class HudLamp { kOff, kBlinking, kOn };
HudLamp AmmunitionLamp(int ammunition, int onAbove, int blinkAbove);
