// mTPlayfield: a rectangular view on the screen. It has a position, a size and a scale relative to
// the virtual resolution, a camera that scrolls its layers (each by its own parallax factor), a
// zoom about a point, a rotation for sprites that ask for it, six fade channels, the layers it
// draws, an array of widget pages with a current page, and an overlay drawn on top. The engine
// updates and draws its playfields in list order.
//
// Make playfields with New<T>() (framework/object.h): a new playfield becomes the current engine's
// PlayfieldPointer while AutoSetEnabled is set. It joins no engine until AddFirst or AddLast.
//
// Widget pages: page numbers name entries of Guilist. A number that names no page (below 0, or
// past the pages SetGuiPages made) is ignored by every operation here: nothing is switched,
// named, cleared or merged, and a playfield whose current page is such a number draws and
// navigates no widgets.
#pragma once
#include "framework/list.h"
#include "framework/numbers.h"
#include "framework/object.h"

#include <memory>
#include <string>
#include <vector>

class mTEngine;
class mTGui;
class mTGuiPage;
class mTLayer;

namespace platform {
class Image;
}

// The values every new playfield copies.
struct mTPlayfieldDefaults {
    float Alpha = 1.0f;
    int Blend = 3;
    float Blue = 0.0f, Green = 0.0f, Red = 0.0f;
    byte ClearScreenEnabled = 1;
    byte Enabled = 1;
    byte FillEnabled = 0;
    byte GuiEnabled = 1;
    float ScaleX = 1.0f, ScaleY = 1.0f;
    byte Tattoo = 0;
};
inline const mTPlayfieldDefaults PlayfieldDefaults;

// Most widget pages a playfield makes (a guard against a runaway page count).
inline constexpr int kMaxGuiPages = 4096;

class mTPlayfield : public mTObject {
public:
    mTPlayfield();
    ~mTPlayfield() override;

    float Alpha = PlayfieldDefaults.Alpha;  // of the fill rectangle; multiplies every sprite's alpha
    float AlphaFade = 1.0f;                 // fade channel: multiplies sprite alpha
    int Blend = PlayfieldDefaults.Blend;    // blend mode of the fill rectangle
    float Blue = PlayfieldDefaults.Blue;    // clear and fill colour, 0-255
    float CameraX = 0;                      // in layer units, scaled by each layer's parallax
    float CameraY = 0;
    byte ClearScreenEnabled = PlayfieldDefaults.ClearScreenEnabled;
    float ColorFade = 1.0f;                    // fade channel: multiplies sprite colour
    byte Enabled = PlayfieldDefaults.Enabled;  // updated and drawn by the engine
    mTObjectPtr Extension;
    byte FillEnabled = PlayfieldDefaults.FillEnabled;  // a filled rectangle over the view before the layers
    float GuiAlphaFade = 1.0f;                         // fade channels of the widgets
    float GuiColorFade = 1.0f;
    byte GuiEnabled = PlayfieldDefaults.GuiEnabled;  // draw the current widget page
    std::shared_ptr<mTGui> GuiLastObject;            // drawn last and alone active (an open drop-down list)
    int GuiJoyPort = 0;
    byte GuiJoySupportEnabled = 0;
    int GuiKeyConfirm = 13;  // Enter
    int GuiKeyDown = 40;
    int GuiKeyLeft = 37;
    int GuiKeyRight = 39;
    int GuiKeyUp = 38;
    std::vector<std::shared_ptr<mTGuiPage>> Guilist;  // the widget pages; one empty page at first
    int GuiPageAfterFadeOutDone = 0;                  // made current when a fade-out ends
    int GuiPagePointer = 0;                           // the current page
    float Green = PlayfieldDefaults.Green;
    int Height = 0;             // view size in playfield pixels; the virtual size at first
    mTList<mTLayer> Layerlist;  // layers drawn here, in draw order
    std::string Name;
    float OffsetAlphaFade = 0;  // per-step rates of the fade channels (0: still)
    float OffsetColorFade = 0;
    float OffsetGuiAlphaFade = 0;
    float OffsetGuiColorFade = 0;
    float OffsetOverlayAlphaFade = 0;
    float OffsetOverlayColorFade = 0;
    float OverlayAlphaFade = 1.0f;  // fade channels of the overlay drawing
    float OverlayColorFade = 1.0f;
    byte OverlayEnabled = 0;    // call Overlay() after the widgets
    float PreviousCameraX = 0;  // camera and position at the start of the step
    float PreviousCameraY = 0;
    float PreviousX = 0;
    float PreviousY = 0;
    float Red = PlayfieldDefaults.Red;
    float Rotation = 0;      // degrees, for sprites that follow the playfield's rotation
    int RotationPointX = 0;  // offset added after that rotation
    int RotationPointY = 0;
    float ScaleX = PlayfieldDefaults.ScaleX;  // virtual-screen pixels per playfield pixel
    float ScaleY = PlayfieldDefaults.ScaleY;
    byte Tattoo = PlayfieldDefaults.Tattoo;  // Remove only disables the playfield
    int Width = 0;
    float x = 0;  // the view's top-left corner
    float y = 0;
    float z = 0;  // sort key among playfields
    float ZoomY = 1.0f;
    float ZoomPointX = 0;  // the point (playfield pixels) that stays put when zooming
    float ZoomPointY = 0;
    float ZoomX = 1.0f;

    // Front / back of the engine's Playfieldlist (null: the current engine); no test for presence.
    virtual int AddFirst(mTEngine* engine = nullptr);
    virtual int AddLast(mTEngine* engine = nullptr);
    // The six fade channels, every step while enabled. A fade-out of the scene or widget channels
    // ends by switching to GuiPageAfterFadeOutDone (the widget channels also clear that page's
    // untattooed widgets) and calling OnFadeOutDone; the channel is already at rest then, so the
    // hook may start the next fade.
    virtual int AutoFades();
    // Takes the widgets off a page (-1: the current page). With force: every widget, the page's
    // name and its keyboard support go. Without: only the untattooed widgets go.
    virtual int ClearGui(byte force, int page);
    // Drawing that follows the playfield's scale and zoom (for overlays).
    virtual int DrawImage_(const std::shared_ptr<platform::Image>& image, float x, float y);
    virtual int DrawText_(const std::string& text, float x, float y);
    virtual int DrawRect_(float x, float y, int width, int height);  // the size follows the render scale
    virtual int DrawLine_(int x1, int y1, int x2, int y2, byte lastPixel);
    virtual int GetHeight();
    virtual int GetWidth();
    // 1 when a button of any joystick was pressed (joystick navigation on), else 0.
    virtual byte GuiJoyHits();
    virtual int GuiJoyX();  // -1, 0 or 1 with auto-repeat, from every port (joystick navigation on)
    virtual int GuiJoyY();
    virtual int GuiKeyboardSupport();                  // widget navigation, every step after the page's widgets
    virtual int GuiKeyboardSupportEnabled(int page);   // page 0: the current page
    virtual int GuiKeyboardSupportDisabled(int page);  // page 0: the current page
    // Appends every widget of fromPage to toPage (-1: the current page); the widgets keep their
    // own page number.
    virtual int GuiMergePages(int fromPage, int toPage);
    // Joystick navigation on, unless the stick already leans (it would run off at once).
    virtual int GuiSetJoyPort(int port);
    virtual int OnFadeOutDone();    // hook: a fade-out of the scene or widget channels ended
    virtual int Overlay();          // hook: drawing on top of everything
    virtual int PosX(int percent);  // centres the view on that fraction of the screen (slides there)
    virtual int PosY(int percent);
    virtual int Previous();  // saves camera and position for interpolation, every step, enabled or not
    // Tattooed: only disabled. Otherwise disabled, its untattooed widgets cleared, its layers
    // removed (tattooed or not: out of the engine, emptied), and out of the engine's list (null:
    // the current engine).
    virtual int Remove(mTEngine* engine = nullptr);
    virtual int Render(bool pushRenderState);
    virtual int Resize(int width, int height);  // 0: the virtual size
    // The logical size that fills the screen: both scales multiplied so width x height covers the
    // virtual resolution. A size of 0 or less changes nothing (it would make the scale infinite).
    virtual int Scale(int width, int height);
    virtual int Set();                                          // becomes the current engine's PlayfieldPointer
    virtual int SetAlpha_(float alpha);                         // alpha x OverlayAlphaFade
    virtual int SetColor_(float red, float green, float blue);  // each x OverlayColorFade
    // Switches to a page (see the navigation notes in guipage.h for the focus it gets).
    virtual int SetGuiPage(int page, const std::shared_ptr<mTGui>& focus = nullptr);
    virtual int SetGuiPageName(const std::string& name, int page);  // page 0: the current page
    virtual int SetGuiPages(int count);         // keeps existing pages, adds empty ones, drops extra ones
    virtual int SetPosition(float x, float y);  // no slide: the previous position moves too
    virtual int SetScale_(float sx, float sy);
    virtual int SetViewport_(float x, float y, int width, int height);
    virtual int SetX(float x);
    virtual int SetY(float y);
    // Halves of the view for two players, with a two-pixel gap between them.
    virtual int SplitScreenBottom();
    virtual int SplitScreenLeft();
    virtual int SplitScreenRight();
    virtual int SplitScreenTop();
    // Camera and position between the last two steps while fixed-step timing is active.
    virtual float TweenCameraX();
    virtual float TweenCameraY();
    virtual float TweenX();
    virtual float TweenY();
    virtual int Update();  // hook, every step while enabled, after AutoFades

    // Draws one layer with the origin already set for its parallax; Render calls it for each
    // enabled layer of Layerlist in order. Layer drawing itself belongs to the layer.
    virtual int RenderLayer(mTLayer& layer);

    // The drawing origin of a layer with parallax factor mulu, and of the widgets (no camera).
    void LayerOrigin(double mulu, double& ox, double& oy);
    void GuiOrigin(double& ox, double& oy);
    // Where a point of a layer with parallax mulu lands on the virtual screen (interpolated).
    double ScreenX(double layerX, double mulu);
    double ScreenY(double layerY, double mulu);

    // The page with that number, or null when the number names none.
    std::shared_ptr<mTGuiPage> GuiPage(int page) const;
    std::shared_ptr<mTGuiPage> CurrentGuiPage() const { return GuiPage(GuiPagePointer); }

    void OnCreated() override;  // becomes current while AutoSetEnabled

private:
    void FadeChannel(float& value, float& rate, int endAction);
    void DrawGuiPage();
};
using mTPlayfieldPtr = std::shared_ptr<mTPlayfield>;
