// The video settings window: an engine of its own that shows, before the game opens its screen,
// sliders for screen mode, renderer, delta timing, automatic scaling, resolution, particles,
// detail and effects, and runs the frame loop until START is pressed. The choices are kept in
// "video.ini": factory defaults in the installation folder (Factory), the player's copy in the
// data folder (Storage), read in that order and saved to Storage only, atomically.
//
// Sliders bound to settings write them at every frame (AutoScaleEnabled, DeltaTimingSwitch,
// DetailLevel, FxLevel, ParticleLimit); the SCREEN MODE slider ghosts RESOLUTION when WINDOWED.
//
// A test or the game drives it with Run: the loop ends in the frame whose START button is clicked
// (or confirmed), and Run returns a copy of the chosen mode (depth 0 for a window).
#pragma once
#include "framework/scene/engine.h"
#include "framework/scene/playfield.h"
#include "interface/video/screenmodes.h"
#include "interface/widgets/links.h"
#include "interface/widgets/slider.h"

#include <memory>
#include <string>

class mTScreenModeSelector_Playfield;

class mTScreenModeSelector : public mTEngine {
public:
    mTScreenModeSelector();

    std::string Factory;                                        // the default settings file
    byte Flicker = 0;                                           // sliders and START pulse while hovered or focused
    std::shared_ptr<mTScreenModeSelector_Playfield> Playfield;  // made by the first Run
    std::string Storage;                                        // the player's settings file

    // Appends the mode to ScreenModeList when the display can show it and it is not listed yet.
    virtual int AddScreenMode(int width, int height, int depth, int hertz);
    // Takes the window's widgets down; the next Run builds them again.
    virtual int Destroy();
    // Sets the sliders from a settings file (nothing when it cannot be loaded), then the globals
    // from the sliders.
    virtual int LoadConfig(const std::string& path);
    // Appends every display mode within the bounds, without the availability and duplicate tests.
    virtual int ModesList(int minWidth, int maxWidth, int minHeight, int maxHeight, int minDepth, int maxDepth,
                          int minHertz, int maxHertz);
    // Shows the window with the sliders whose flags are set and runs it until START. Returns the
    // chosen mode (a copy; depth 0 for a window).
    virtual mTScreenmodePtr Run(byte showScreenMode, byte showDriver, byte showDelta, byte showResolution,
                                byte showParticles, byte showDetail, byte showFx, byte showAutoScale);
    // Writes the choices to Storage, keeping its other lines.
    virtual int SaveConfig();

private:
    void Build(byte showScreenMode, byte showDriver, byte showDelta, byte showResolution, byte showParticles,
               byte showDetail, byte showFx, byte showAutoScale);
    void ClampPositions();
    byte DriverShown = 0;
};
using mTScreenModeSelectorPtr = std::shared_ptr<mTScreenModeSelector>;

// A setting slider of the window: it pulses while hovered or focused when the window flickers.
class mTScreenModeSelector_Slider : public mTGuiHorizontalSlider {
public:
    float AlphaOffset = -0.02f;
    float ColorOffset = -5.0f;
    int OnMouseOver() override;
};
using mTScreenModeSelector_SliderPtr = std::shared_ptr<mTScreenModeSelector_Slider>;

// START: ends the window's run loop after the frame in which it is clicked or confirmed.
class mTScreenModeSelector_StartGame : public mTGuiSkinnedButton {
public:
    float AlphaOffset = -0.02f;
    float ColorOffset = -5.0f;
    int OnMouseHit1() override;
    int OnMouseOver() override;
};

class mTScreenModeSelector_Playfield : public mTPlayfield {
public:
    mTScreenModeSelector_SliderPtr AutoSlider;
    mTScreenModeSelector_SliderPtr DeltaSlider;
    mTScreenModeSelector_SliderPtr DetailSlider;
    mTScreenModeSelector_SliderPtr DriverSlider;
    mTScreenModeSelector_SliderPtr FxSlider;
    mTScreenModeSelector_SliderPtr ParticleSlider;
    mTScreenModeSelector_SliderPtr ResolutionSlider;
    mTScreenModeSelector_SliderPtr ScreenModeSlider;
    std::shared_ptr<class mTScreenModeSelector_StartGame> StartGameButtont;

    // AUTO SCALE is ghosted while it cannot matter: in a window, or at the desktop's aspect.
    int Update() override;
    // The RESOLUTION slider's names: the texts of ScreenModeList in order.
    virtual int AddScreenModes();
    // Takes every widget of the current page off and forgets the sliders and the button.
    virtual int Destroy();

    void OnCreated() override;  // makes the sliders, then joins the current engine
};
using mTScreenModeSelector_PlayfieldPtr = std::shared_ptr<mTScreenModeSelector_Playfield>;

// The slider looks of the window: a small (on/off) or big (range) slider at x, y (a negative value:
// centred at that percentage of the screen) with its images, font and title.
int SkinSliderSmall(mTGuiHorizontalSlider& slider, int x, int y, const std::shared_ptr<platform::Font>& font,
                    const std::string& title);
int SkinSliderBig(mTGuiHorizontalSlider& slider, int x, int y, const std::shared_ptr<platform::Font>& font,
                  const std::string& title);

// The window (null until the game makes it).
inline mTScreenModeSelectorPtr ScreenModeSelector;
// 1 when the last Run chose the second renderer (only offered when the renderer slider is shown).
inline byte SecondRendererChosen = 0;

// Appends every display mode whose width, height, depth and rate (0 read as the desktop's rate)
// lie within the bounds (inclusive) and, when desktopAspectOnly is set, whose aspect name is the
// desktop's, through the video settings window's AddScreenMode (ScreenModeAppend without one).
int AddScreenModesInRange(int minWidth, int maxWidth, int minHeight, int maxHeight, int minDepth, int maxDepth,
                          int minHertz, int maxHertz, byte desktopAspectOnly);
