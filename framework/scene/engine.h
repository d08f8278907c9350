// mTEngine: the running scene. It owns the lists of playfields, layers, sprite images and
// collision candidates, the fixed-step and delta timing state, and the pause, stop and terminate
// keys. Exactly one engine is current (CurrentEngine); EngineRun updates, renders and presents it
// until its RunStop is set.
//
// Timing (EngineUpdate), per pass:
//  - fixed step: every pass counts as one display refresh, 1000 / GraphicsHertz ms; a refresh
//    rate reported as 0 (or below) counts as 60 Hz, so the step count stays bounded;
//  - delta: the clock's difference since the last pass, at most 250 ms (a stall, such as a paused
//    debugger or a dragged window, costs 15 steps instead of thousands) and never below 0;
//  - whole steps of UpdateTime ms run while the accumulator holds one (up to rounding error, so a
//    75 Hz display runs its fourth step in the fifth pass as it should); Tween is the fraction of
//    the next step already elapsed, for drawing between steps. A step time that is not positive
//    (a frequency of 0 or below) runs no steps.
// Make engines with New<T>() (framework/object.h): a new engine makes itself current then.
#pragma once
#include "framework/list.h"
#include "framework/object.h"
#include "framework/scene/stack.h"

#include <memory>
#include <string>

class mTPlayfield;
class mTLayer;
class mTLayerSprite;
class mTSpriteImage;

// The values every new engine copies. One flag serves both ClearScreenEnabled and
// FilteredCollisionlistEnabled.
struct mTEngineDefaults {
    float Blue = 0.0f;
    float Green = 0.0f;
    float Red = 0.0f;
    byte ClearScreenEnabled = 0;
    int Sync = -2;
};
inline const mTEngineDefaults EngineDefaults;

// Longest time a delta-timed pass may account for.
inline constexpr double kMaxDeltaTime = 250.0;

class mTEngine : public mTObject {
public:
    int AppTerminateCombinationKey = 162;  // left Ctrl; 0: AppTerminateKey alone ends the program
    int AppTerminateKey = 81;              // Q
    float Blue = EngineDefaults.Blue;      // clear colour, 0-255
    byte ClearScreenEnabled = EngineDefaults.ClearScreenEnabled;
    int CollisionClearMask = 1073741824;  // collision layers reset before each collision pass
    mTList<mTLayerSprite> Collisionlist;
    double DeltaTime = 0;  // ms accounted for by the last delta-timed pass
    byte DeltaTimeEnabled = 0;
    mTObjectPtr Extension;
    byte FilteredCollisionlistEnabled = EngineDefaults.ClearScreenEnabled;
    float Green = EngineDefaults.Green;
    mTList<mTLayer> Layerlist;  // every layer of the engine, in update order
    std::shared_ptr<mTLayer> LayerPointer;
    int Mode = 0;
    std::string Name;
    int ParticleCounter = 0;
    byte Paused = 0;
    int PauseKey = 80;  // P
    byte PermitAppPause = 1;
    byte PermitAppTerminate = 1;
    byte PermitAppTerminateKey = 1;
    byte PermitStop = 0;
    byte PermitDeltaTime = 1;
    byte PermitTiming = 1;
    mTList<mTPlayfield> Playfieldlist;  // in update and draw order
    std::shared_ptr<mTPlayfield> PlayfieldPointer;
    double PreviousTime = 0;  // clock reading (ms) of the last timed pass
    float Red = EngineDefaults.Red;
    byte RunStop = 0;  // non-zero ends the run loop with this result
    byte SpriteClippingModeEnabled = 0;
    int SpriteCountdown = 0;
    mTList<mTSpriteImage> SpriteImagelist;
    int StopKey = 27;                // Esc
    int Sync = EngineDefaults.Sync;  // handed to the platform's Flip after each pass
    byte TimingEnabled = 0;
    double Tween = 0;                 // fraction of the next step already elapsed
    double UpdateAccumulator = 0;     // ms not yet consumed by steps
    int UpdateFrequency = 60;         // steps per second
    double UpdateTime = 1000.0 / 60;  // ms per step
    int WorldHeight = 0;
    int WorldWidth = 0;

    // Hides the pointer when no enabled playfield of the current engine shows a widget.
    static int AutoMouse();
    virtual int Collisions();
    virtual int OnAppTerminate();  // hook: just before the program ends by a close request or key
    virtual int OnPause();         // hook: at the pause key's press that pauses
    virtual int OnResume();        // hook: at the press that resumes
    virtual int Render();          // draws the current engine
    virtual int Set();             // makes this engine current
    virtual int SetFrequency(int frequency);
    virtual int Update();  // one fixed step of the whole current scene

    // An engine that goes takes the untattooed widgets off the current page of each playfield.
    ~mTEngine() override;
    void OnCreated() override;
};
using mTEnginePtr = std::shared_ptr<mTEngine>;

inline std::shared_ptr<mTEngine> CurrentEngine;
inline std::shared_ptr<mTEngine> DefaultEngine;
inline byte AutoSetEnabled = 1;     // new engines, playfields and layers make themselves current
inline byte AutoMouseEnabled = 1;   // AutoMouse may hide the pointer
inline byte TimingActive = 0;       // fixed-step timing is in force for this pass
inline byte DeltaTimingActive = 0;  // delta timing is in force for this pass

// Free functions on CurrentEngine; with no current engine they do nothing and return 0.
int EngineRun();           // the run loop; returns the final RunStop
int EngineUpdate();        // one pass: steps, then keys and channel clean-up
int EngineSelectTiming();  // sets TimingActive and DeltaTimingActive for this pass
int EngineRender();
int EngineFlip();
int EngineStop(int code);  // Paused = 0; RunStop = code (low 8 bits)
int EngineCheckPauseKey();
int EngineCheckStopKeys();  // the stop key; the close request and the terminate keys end the program
byte EnginePaused();
int EngineSuspendedAndPaused();
byte TakeEngineStop();  // RunStop, reset to 0
