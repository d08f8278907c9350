// mTTask: the smallest updatable, drawable item; mTGui: the base of every on-screen widget.
// A widget lives on one page of a playfield; the engine updates the widgets of each current page
// and the playfield draws them.
//
// Widgets react inside the render pass: a widget's Render draws it in the look of its hover state
// and, in the same call, reacts to the mouse and the keys, so menu actions happen while drawing.
// Render returns 0 (inactive), 1 (activated this frame), 2 (right-clicked this frame, typing text
// links) or 3 (hovered or focused). GuiReact below is that contract for the widget classes.
//
// Make widgets with New<T>(): a new widget belongs to the current playfield and its current page
// number, but sits on no page until AddFirst or AddLast.
#pragma once
#include "framework/object.h"

#include <memory>
#include <string>

class mTPlayfield;
class mTGuiPage;

namespace platform {
class Image;
}

class mTTask : public mTObject {
public:
    byte Enabled = 1;  // 0 off, 1 active, n > 1: a start delay of n - 1 steps counted by the engine
    std::string Name;
    int Priority = 0;  // not used by the framework
    byte Tattoo = 0;   // protected from clearing without force and from Remove

    virtual int Render();
    virtual int Update();  // every step while Enabled is 1 and the widget's page is current
};

// The values every new widget copies.
struct mTGuiDefaults {
    float Alpha = 1.0f;
    int Blend = 3;
    float Blue = 128, Green = 128, Red = 128;
    float GhostAlpha = 0.25f;
    int GhostBlend = 3;
    float GhostBlue = 128, GhostGreen = 128, GhostRed = 128;
    float MouseOverAlpha = 1.0f;
    int MouseOverBlend = 3;
    float MouseOverBlue = 255, MouseOverGreen = 255, MouseOverRed = 255;
    float ScaleX = 1.0f, ScaleY = 1.0f;
};
inline const mTGuiDefaults GuiDefaults;

class mTGui : public mTTask {
public:
    mTGui();
    ~mTGui() override;

    float Alpha = GuiDefaults.Alpha;  // normal look
    int Blend = GuiDefaults.Blend;
    float Blue = GuiDefaults.Blue;
    byte Ghost = 0;  // disabled: the ghost look, takes no focus
    float GhostAlpha = GuiDefaults.GhostAlpha;
    int GhostBlend = GuiDefaults.GhostBlend;
    float GhostBlue = GuiDefaults.GhostBlue;
    float GhostGreen = GuiDefaults.GhostGreen;
    float GhostRed = GuiDefaults.GhostRed;
    float Green = GuiDefaults.Green;
    int GuiPagePointer = 0;                             // the page the widget belongs to
    int GuiKeyboardSupportEnabled = 0;                  // non-zero: can take the keyboard/joystick focus
    float MouseOverAlpha = GuiDefaults.MouseOverAlpha;  // look under the pointer or the focus
    int MouseOverBlend = GuiDefaults.MouseOverBlend;
    float MouseOverBlue = GuiDefaults.MouseOverBlue;
    byte MouseOverCache = 0;  // hovered in the previous frame (the hover sound plays once)
    float MouseOverGreen = GuiDefaults.MouseOverGreen;
    float MouseOverRed = GuiDefaults.MouseOverRed;
    // The owning playfield. Held weakly: the playfield holds its widgets, and a widget must not
    // keep a playfield alive (nor dangle when it goes).
    std::weak_ptr<mTPlayfield> Playfield;
    float Red = GuiDefaults.Red;
    byte SelectionBarBlue = 0;
    byte SelectionBarEnabled = 0;
    byte SelectionBarGreen = 0;
    byte SelectionBarRed = 128;
    byte SelectionBarVisible = 0;
    float ScaleX = GuiDefaults.ScaleX;
    float ScaleY = GuiDefaults.ScaleY;
    byte Visible = 1;
    float x = 0;  // playfield pixels, relative to the playfield's widget origin
    float y = 0;
    float z = 0;

    // Puts the widget at the front / back of a page (null: the current playfield; -1: its current
    // page) and makes it the widget's playfield and page. A page number that names no page
    // changes nothing.
    virtual int AddFirst(mTPlayfield* playfield, int page);
    virtual int AddLast(mTPlayfield* playfield, int page);
    // Drawing that follows the playfield's scale and zoom.
    virtual int DrawImage_(const std::shared_ptr<platform::Image>& image, float x, float y);
    virtual int DrawText_(const std::string& text, float x, float y);
    virtual int DrawRect_(float x, float y, int width, int height);  // the size follows the render scale
    virtual int DrawRectLines_(float x, float y, int width, int height, int grow);
    virtual int DrawLine_(int x1, int y1, int x2, int y2, byte lastPixel);
    virtual int GetHeight();
    virtual int GetWidth();
    // The focus and confirm test: 1 when the widget has the focus and the confirm key or a
    // joystick button was pressed (the click sound, then OnMouseHit1); 3 while focused; else 0.
    virtual int KeyBoardSupport();
    virtual int Keyboard();  // KeyboardHorizontal then KeyboardVertical
    virtual int KeyboardHorizontal();
    virtual int KeyboardVertical();
    virtual int OnMouseHit1();   // hook: activated (left click or confirm)
    virtual int OnMouseHit2();   // hook: right click
    virtual int OnMouseDown1();  // hooks for a held button
    virtual int OnMouseDown2();
    virtual int OnMouseOver();  // hook: every frame while hovered or focused
    // Hooks for the widget classes: a value changed, a static look was drawn, text was entered,
    // an entry was selected.
    virtual int OnChange();
    virtual int OnStatic();
    virtual int OnEnter();
    virtual int OnSelect();
    virtual int PosX(int percent);  // x at that fraction of the playfield's width
    virtual int PosY(int percent);
    virtual int Remove();                // tattooed: only disabled; else off its page
    virtual int RenderGhost();           // the disabled look
    virtual int RenderStatic();          // drawing without reacting, while another widget holds the page
    virtual int SetAlpha_(float alpha);  // alpha x the playfield's GuiAlphaFade
    virtual int SetColor_(float red, float green, float blue);  // each x GuiColorFade
    virtual int SetScale_(float sx, float sy);
    virtual int SetViewport_(float x, float y, int width, int height);
    virtual float x_();  // x on the virtual screen scale (without the origin)
    virtual float y_();

    // The reaction every widget class's Render makes, for a box of width x height widget pixels
    // (before the widget's own scale): 0 during a widget fade; with the mouse in charge and the
    // pointer strictly inside the box: OnMouseOver, then on a left click OnMouseHit1 and the click sound,
    // 1; else 3; otherwise KeyBoardSupport's answer. Call it with the widget origin set.
    int GuiReact(float width, float height);
    // With the mouse in charge: whether the pointer lies strictly inside the rectangle (left, top,
    // width, height) in widget pixels, placed by the drawing origin and the playfield's scale and
    // zoom. Hit boxes that are not the widget's own box (a knob, a square) use it directly.
    bool PointerInside(double left, double top, double width, double height);
    // The same for the box from (left, top) to (right, bottom) in widget pixels from the widget's
    // corner (a box shrunk by margins). With rightClick, a right click inside that is not a left
    // click calls OnMouseHit2, plays the right-click sound and gives 2.
    int GuiReactBox(float left, float top, float right, float bottom, bool rightClick);
    // The hover sound and its cache after a reaction: the sound plays once when the pointer or the
    // focus arrives (result not 0 while MouseOverCache is 0); a result of 0 clears the cache.
    // Returns result.
    int GuiHover(int result);

    // The playfield's scale times its zoom (1 without a playfield).
    float ScaleFactorX();
    float ScaleFactorY();
    std::shared_ptr<mTPlayfield> GetPlayfield() const { return Playfield.lock(); }
    std::shared_ptr<mTGui> Self();

private:
    int AddTo(mTPlayfield* playfield, int page, bool first);
};
using mTGuiPtr = std::shared_ptr<mTGui>;

// The GUI sounds: PlayGuiSoundOf plays GuiClickSound (when set) with GuiClickRate and
// GuiClickVolume, and the hover and right-click sounds likewise, through the sound module.
// GuiSoundPlayer, when set, plays them instead (tests record the order of sound and hook).
enum class GuiSound { Click, Hover, RightClick };
inline void (*GuiSoundPlayer)(GuiSound sound) = nullptr;
void PlayGuiSoundOf(GuiSound sound);
