/*
 * Runs a drop-down choice built from three widgets. Each frame DrawField places the button right
 * of the field and the list below it, sized from the font's line height, and draws the field with
 * the chosen text clipped to it. The button's Render2 opens the list on a click and makes it the
 * playfield's GuiLastObject. The list's OnSelect stores the chosen line, closes the list and
 * releases GuiLastObject. The combo then compares the list's Index with its own and calls OnChange
 * when they differ.
 */
#include "interface/widgets/combo.h"

#include "framework/scene/playfield.h"
#include "framework/scene/stack2d.h"
#include "framework/system/input.h"
#include "interface/widgets/look.h"
#include "platform/graphics.h"

// ---- The list -----------------------------------------------------------------------------------

int mTGuiComboScrollBox::OnSelect(int index, const std::string& text) {
    Index = index;
    Text = text;
    // Closing here and releasing GuiLastObject lets the page's other widgets react again.
    Enabled = 0;
    if (const auto p = GetPlayfield()) p->GuiLastObject.reset();
    return 0;
}

// ---- The drop-down button -----------------------------------------------------------------------

mTGuiComboButton::mTGuiComboButton() { Red = Green = Blue = 128; }

// An image, when set, decides the size; Width and Height then serve only the drawn rectangle.
int mTGuiComboButton::GetWidth() { return ImagePointer ? platform::ImageWidth(ImagePointer) : Width; }
int mTGuiComboButton::GetHeight() { return ImagePointer ? platform::ImageHeight(ImagePointer) : Height; }

int mTGuiComboButton::MidPosx(int percent) {
    GuiMidPosX(*this, percent);
    return 0;
}

int mTGuiComboButton::MidPosy(int percent) {
    GuiMidPosY(*this, percent);
    return 0;
}

int mTGuiComboButton::MouseOver() {
    if (PointerInside(x, y, double(GetWidth()) * ScaleX, double(GetHeight()) * ScaleY)) {
        if (MouseHitOnce(1)) {
            OnMouseHit1();
            return 1;
        }
        return 3;
    }
    // Away from the button, the result is whatever KeyBoardSupport returns.
    return KeyBoardSupport();
}

int mTGuiComboButton::Poly() {
    const int cx = TruncToInt(x + float(Width / 2)), cy = TruncToInt(y + float(Height / 2));
    // The arrow's half-width is a third of Width: Width 18 gives s 6 and h 3, so the points (0,
    // 3), (-6, -3) and (6, -3) around the centre make a downward tip.
    const int s = Width / 3, h = s / 2;
    DrawTriangle(*this, cx, cy, {0, h, -s, h - s, s, h - s});
    return 0;
}

void mTGuiComboButton::DrawFace(const platform::ImagePtr& image, float shade) {
    if (image) {
        DrawImage_(image, x, y);
        return;
    }
    SetColor_(Red * shade, Green * shade, Blue * shade);
    DrawRect_(x, y, Width, Height);
    SetColor_(PolyRed * shade, PolyGreen * shade, PolyBlue * shade);
    Poly();
}

int mTGuiComboButton::Render2(mTGuiComboScrollBox& list) {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    ApplyLook(*this, Blend, Alpha, Red, Green, Blue);
    platform::SetImageFont(Font);
    const int r = MouseOver();
    // The hover image is used only when there is one and the pointer reacts.
    DrawFace(r != 0 && ImagePointerOver ? ImagePointerOver : ImagePointer, 1.0f);
    if (r == 1) {
        list.Enabled = 1;
        if (const auto p = GetPlayfield()) p->GuiLastObject = list.Self();
    }
    return 0;
}

int mTGuiComboButton::RenderStatic() {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    ApplyLook(*this, Blend, Alpha, Red, Green, Blue);
    DrawFace(ImagePointer, 1.0f);
    return 0;
}

int mTGuiComboButton::RenderGhost() {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    ApplyLook(*this, 3, Alpha * 0.25f, Red * 0.5f, Green * 0.5f, Blue * 0.5f);
    DrawFace(ImagePointer, 0.5f);
    return 0;
}

// ---- The combo ----------------------------------------------------------------------------------

mTGuiCombo::mTGuiCombo() : DropDownButton(New<mTGuiComboButton>()), ScrollBox(New<mTGuiComboScrollBox>()) {
    // The list starts closed.
    ScrollBox->Enabled = 0;
    Red = 0;
    Green = 255;
    Blue = 0;
}

int mTGuiCombo::AddButtons(int size) { return ScrollBox->AddButtons(size); }
int mTGuiCombo::AddSquareButtons(int size) { return ScrollBox->AddSquareButtons(size); }

int mTGuiCombo::AddText(const std::string& text) {
    ScrollBox->AddText(text, Font);
    // A line becomes the shown text only while the field is empty, so after Clear the next line
    // added is shown again.
    if (ScrollBox->Text.empty()) ScrollBox->Text = text;
    return 0;
}

void mTGuiCombo::Close() {
    ScrollBox->Enabled = 0;
    // A closed list must not keep the page: every other widget would stay frozen.
    if (const auto p = GetPlayfield(); p && p->GuiLastObject == ScrollBox) p->GuiLastObject.reset();
}

int mTGuiCombo::Clear() {
    Close();
    ScrollBox->Clear();
    // The combo's own Index is left as it was, so when it was not 0 the next Render reports a
    // change through OnChange.
    ScrollBox->Index = 0;
    ScrollBox->Text.clear();
    return 0;
}

int mTGuiCombo::GetIndex() { return ScrollBox->Index; }
std::string mTGuiCombo::GetText() { return ScrollBox->Text; }
int mTGuiCombo::OnChange() { return 0; }

void mTGuiCombo::DrawField(Mode mode) {
    const int fh = TextHeightIn(Font, "");
    // List and button are placed again every frame, so moving the combo moves them too; they share
    // its playfield and alpha.
    ScrollBox->Playfield = Playfield;
    ScrollBox->Alpha = Alpha;
    ScrollBox->x = x;
    ScrollBox->y = y + float(fh) + 4;
    ScrollBox->Width = Width;
    ScrollBox->Height = Height;
    const int barWidth = ScrollBox->VerticalSlider->Width;
    DropDownButton->Playfield = Playfield;
    DropDownButton->Alpha = Alpha;
    DropDownButton->x = x + float(Width) + 4;
    DropDownButton->y = y - 2;
    // The button is as wide as the list's scroll bar: with Width 100 and a 16-wide bar, the
    // outline (Width + barWidth + 8 = 124 wide from x - 3) encloses the field and the button at x
    // + 104 to x + 120.
    DropDownButton->Width = barWidth;
    DropDownButton->Height = fh + 2;

    const bool ghost = mode == Mode::kGhost;
    platform::SetRotation(0);
    SetScale_(ScaleX, ScaleY);
    if (FillEnabled) {
        if (OutlineEnabled) {
            const float shade = ghost ? 0.5f : 1.0f;
            ApplyLook(*this, OutlineBlend, ghost ? OutlineAlpha * 0.25f : OutlineAlpha, OutlineRed * shade,
                      OutlineGreen * shade, OutlineBlue * shade);
            DrawRect_(x - 3, y - 3, Width + barWidth + 8, fh + 4);
        }
        if (ghost)
            ApplyLook(*this, 3, Alpha * 0.25f, Red * 0.125f, Green * 0.125f, Blue * 0.125f);
        else
            ApplyLook(*this, Blend, Alpha, Red * 0.25f, Green * 0.25f, Blue * 0.25f);
        DrawRect_(x - 2, y - 2, Width + 4, fh + 2);
    }
    if (ghost)
        ApplyLook(*this, Blend, 0.25f, Red * 0.5f, Green * 0.5f, Blue * 0.5f);
    else
        ApplyLook(*this, Blend, 1.0f, Red, Green, Blue);
    platform::SetImageFont(Font);
    Stack2d->In();
    // The viewport cuts the chosen text at the field's width and one line's height.
    SetViewport_(x, y, Width, fh);
    DrawText_(ScrollBox->Text, x, y);
    Stack2d->Out();
}

int mTGuiCombo::Render() {
    const auto keep = Self();  // OnChange may take the combo off its page
    DrawField(Mode::kLive);
    const auto list = ScrollBox;
    DropDownButton->Render2(*list);
    // An open list is drawn right after the button, within the combo's own render.
    if (list->Enabled != 0) list->Render();
    // A choice made in this frame's list render is reported in this same frame.
    if (list->Index != Index) {
        Index = list->Index;
        OnChange();
    }
    return 0;
}

int mTGuiCombo::RenderStatic() {
    DrawField(Mode::kStatic);
    DropDownButton->RenderStatic();
    return 0;
}

int mTGuiCombo::RenderGhost() {
    DrawField(Mode::kGhost);
    DropDownButton->RenderGhost();
    return 0;
}
