// mTPlayfield: a rectangular view on the screen with its layers and widget pages. The engine
// updates and draws its playfields in list order.
#pragma once
#include "framework/list.h"
#include "framework/object.h"

#include <memory>
#include <vector>

class mTEngine;
class mTGuiPage;
class mTLayer;

class mTPlayfield : public mTObject {
public:
    mTPlayfield();

    float Alpha = 1.0f;          // multiplies the alpha of every sprite drawn here
    float AlphaFade = 1.0f;      // fade channel: multiplies sprite alpha
    float CameraX = 0;           // camera position in layer units (scaled by each layer's Mulu)
    float CameraY = 0;
    float ColorFade = 1.0f;      // fade channel: multiplies sprite colour
    byte Enabled = 1;  // updated and drawn by the engine
    std::vector<std::shared_ptr<mTGuiPage>> Guilist;  // the widget pages; one empty page at first
    int GuiPagePointer = 0;                            // the current page
    int Height = 0;              // view height in playfield pixels (the virtual height at first)
    mTList<mTLayer> Layerlist;   // layers drawn here, in draw order
    float PreviousCameraX = 0;   // camera at the start of the step
    float PreviousCameraY = 0;
    float PreviousX = 0;         // position at the start of the step
    float PreviousY = 0;
    float Rotation = 0;          // degrees; applied to sprites with PlayfieldRotation
    int RotationPointX = 0;      // offset added after that rotation
    int RotationPointY = 0;
    float ScaleX = 1.0f;         // virtual-screen pixels per playfield pixel
    float ScaleY = 1.0f;
    byte Tattoo = 0;             // Remove only disables the playfield
    int Width = 0;               // view width in playfield pixels (the virtual width at first)
    float x = 0;                 // the view's top-left corner
    float y = 0;
    float z = 0;                 // sort key among playfields
    float ZoomY = 1.0f;
    float ZoomPointX = 0;        // point (playfield pixels) that stays fixed when zooming
    float ZoomPointY = 0;
    float ZoomX = 1.0f;

    virtual int AutoFades();           // the fade channels, every step while enabled
    // Takes the widgets off a page (-1: the current page). With force: every widget, the page's
    // name and its keyboard support go. Without: only the untattooed widgets go.
    virtual int ClearGui(byte force, int page);
    virtual int GuiKeyboardSupport();  // widget navigation, every step after the page's widgets
    virtual int Previous();            // saves positions for interpolation, every step, enabled or not
    // Not tattooed: disabled, its widgets and layers cleared out of it, and out of the engine's
    // list (null: the current engine). Tattooed: only disabled.
    virtual int Remove(mTEngine* engine = nullptr);
    virtual int Render(bool pushRenderState);
    // The camera and position interpolated between steps.
    virtual float TweenCameraX();
    virtual float TweenCameraY();
    virtual float TweenX();
    virtual float TweenY();
    virtual int Update();              // hook, every step while enabled
};
