// The menu's look classes: a menu text link, a main-menu button, a separator and a slider in the
// menu's colours, whose highlight breathes while the menu's Flicker is set. Every menu entry is
// one of them; they reach their menu through their playfield (MenuOf).
#pragma once
#include "interface/widgets/links.h"
#include "interface/widgets/simple.h"
#include "interface/widgets/slider.h"

#include <memory>
#include <string>

class mTInterface_Playfield;

// The menu playfield a widget belongs to; null outside one.
std::shared_ptr<mTInterface_Playfield> MenuOf(const mTGui& widget);

// A typing text link in the menu's colours whose highlight breathes while Flicker is set.
class mTInterface_TyperLink : public mTGuiTyperLink {
public:
    mTInterface_TyperLink();

    float AlphaOffset = -0.02f;  // step of the highlight pulse per drawn frame

    int Render() override;
    // 1 while the pointer is on the text or the entry has the focus (the pulse only).
    virtual int MouseOver2();
    // The text, re-centred.
    void SetCentredText(const std::string& text);

protected:
    std::shared_ptr<mTInterface_Playfield> Menu() const { return MenuOf(*this); }
    // The entry's action for Esc: on a press of Esc, OnMouseHit1.
    int EscapeActs();
};

// A main-menu entry with the playfield's ButtonImage behind it.
class mTInterface_Button : public mTInterface_TyperLink {
public:
    int Render() override;
    int RenderGhost() override;

private:
    void DrawButtonImage(int blend, float alpha, float red, float green, float blue);
};

// A separator drawn as a picture when it has one.
class mTInterface_Separator : public mTGuiSeparator {
public:
    platform::ImagePtr ImagePointer;

    int GetWidth() override;
    int GetHeight() override;
    int Render() override;
};

// A slider whose knob breathes under the pointer while the menu's Flicker is set.
class mTInterface_Slider : public mTGuiHorizontalSlider {
public:
    float AlphaOffset = -0.02f;
    float ColorOffset = -5;

    int OnMouseOver() override;
};

// The highlight pulse both the links and the slider use: alpha moves by offset and turns at 0.5
// and 1.0.
void PulseAlpha(float& alpha, float& offset);
