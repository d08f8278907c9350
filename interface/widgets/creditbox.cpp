/*
 * Holds a credit box's pages as lists of widgets and draws the current one. AddText and AddItem
 * fill a page by number, with BoxPage guarding the number. Clear, ClearAll and SetGuiPages empty
 * or resize the pages. Render clips drawing to the box and shifts the drawing origin by the camera
 * before each item's Render.
 */
#include "interface/widgets/creditbox.h"

#include "framework/scene/drawing.h"
#include "framework/scene/playfield.h"
#include "framework/scene/stack2d.h"
#include "interface/widgets/look.h"
#include "interface/widgets/simple.h"
#include "platform/graphics.h"

#include <algorithm>

std::shared_ptr<mTGuiCreditBox::Page> mTGuiCreditBox::BoxPage(int page) const {
    // A negative or too large number gives null, which AddItem, AddText, Clear and Render treat as
    // no page.
    if (page < 0 || std::size_t(page) >= Guilist.size()) return nullptr;
    return Guilist[std::size_t(page)];
}

int mTGuiCreditBox::GetWidth() { return Width; }
int mTGuiCreditBox::GetHeight() { return Height; }

int mTGuiCreditBox::AddItem(const std::shared_ptr<mTGui>& item, int page) {
    const auto list = BoxPage(page);
    if (!item || !list) return -1;
    item->Playfield = Playfield;
    list->AddLast(item);
    return 0;
}

int mTGuiCreditBox::AddText(const std::string& text, const platform::FontPtr& font, int blend, float alpha, byte red,
                            byte green, byte blue, int page) {
    if (!BoxPage(page)) return -1;
    // A null font draws in the default font, so the lines are measured in it too.
    for (const std::string& line : WordWrap(text, Width, font ? font : platform::DefaultFont())) {
        auto item = New<mTGuiText>();
        // The item joins the page before its font is set, but its height is read only after the
        // font and text are in.
        AddItem(item, page);
        item->Font = font;
        item->Text = line;
        item->Blend = blend;
        item->Alpha = alpha;
        item->Red = red;
        item->Green = green;
        item->Blue = blue;
        item->x = 0;
        item->y = CursorY;
        // Each line moves the cursor down by its own height, so a later AddText continues below
        // this paragraph.
        CursorY += float(item->GetHeight());
    }
    return 0;
}

int mTGuiCreditBox::Clear(int) {
    if (const auto list = BoxPage(BoxPagePointer)) list->Clear();
    CameraX = CameraY = CursorY = 0;
    return 0;
}

int mTGuiCreditBox::ClearAll() {
    for (const auto& list : Guilist)
        if (list) list->Clear();
    CameraX = CameraY = CursorY = 0;
    return 0;
}

int mTGuiCreditBox::ItemMidPosX(const std::shared_ptr<mTGui>& item, int percent) {
    // A 200-wide box, percent 50 and a 40-wide item at scale 1 give x = 100 - 20 = 80.
    if (item) item->x = float(double(Width) / 100.0 * percent - double(item->GetWidth()) * item->ScaleX / 2.0);
    return 0;
}

int mTGuiCreditBox::ItemMidPosY(const std::shared_ptr<mTGui>& item, int percent) {
    if (item) item->y = float(double(Height) / 100.0 * percent - double(item->GetHeight()) * item->ScaleY / 2.0);
    return 0;
}

int mTGuiCreditBox::MidPosX(int percent) { return GuiMidPosX(*this, percent); }
int mTGuiCreditBox::MidPosY(int percent) { return GuiMidPosY(*this, percent); }

int mTGuiCreditBox::SetGuiPages(int count) {
    // Shrinking drops the pages past the count; growing adds empty ones.
    Guilist.resize(std::size_t(std::clamp(count, 0, kMaxGuiPages)));
    for (auto& list : Guilist)
        if (!list) list = std::make_shared<Page>();
    return 0;
}

int mTGuiCreditBox::Render() {
    // The page is held for the whole walk: an item's action may clear or refill the box.
    const auto list = BoxPage(BoxPagePointer);
    if (!list) return 0;
    const auto p = GetPlayfield();
    Stack2d->In();
    SetViewport_((p ? p->x : 0.0f) + x, (p ? p->y : 0.0f) + y, Width, Height);
    float ox, oy;
    platform::GetOrigin(ox, oy);
    const float shiftedX = float(double(ox) + (double(x) - CameraX) * ScaleFactorX());
    // With x 10, CameraX 30 and a scale factor of 1, drawing is shifted by -20 from the current
    // origin.
    const float shiftedY = float(double(oy) + (double(y) - CameraY) * ScaleFactorY());
    for (const auto& entry : *list) {
        if (!entry || entry->Enabled == 0) continue;
        // The copy keeps the item alive even if its own Render clears the page.
        const auto item = entry;
        // The origin is set again for each item, so one item's changes do not shift the next.
        platform::SetOrigin(shiftedX, shiftedY);
        item->Render();
    }
    Stack2d->Out();
    return 0;
}
