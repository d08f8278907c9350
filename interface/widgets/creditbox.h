// mTGuiCreditBox: a box with widget pages of its own. It draws its current page inside its own
// rectangle, clipped to it and shifted by a camera: the page's point (CameraX, CameraY) lands on
// the box's top-left corner. Text goes in paragraph by paragraph (AddText word-wraps it to the
// box's width into one text widget per line, stacked downwards); other widgets go in with AddItem
// at their own page coordinates.
//
// Items are drawn with their Render (never the ghost or static look), so interactive items keep
// their hover and click behaviour; their hit tests are not clipped by the box. The camera shift is
// applied through the drawing origin, so an item's own position is never moved back and forth.
// A ghosted or static credit box draws nothing.
#pragma once
#include "framework/gui/gui.h"
#include "framework/list.h"
#include "platform/font.h"

#include <memory>
#include <string>
#include <vector>

class mTGuiCreditBox : public mTGui {
public:
    using Page = mTList<mTGui>;

    std::vector<std::shared_ptr<Page>> Guilist{std::make_shared<Page>()};  // the box's pages
    // The page that is drawn. (Its own name: mTGui::GuiPagePointer is the playfield page the box
    // itself sits on.)
    int BoxPagePointer = 0;
    float CameraX = 0, CameraY = 0;
    float CursorY = 0;  // page y of the next line of AddText
    int Height = 0;     // the box in widget units; Width is also the wrap width of AddText
    int Width = 0;

    int Render() override;
    int GetHeight() override;
    int GetWidth() override;

    // Appends the widget to the page (its playfield becomes the box's); it keeps its own position.
    // -1 and nothing for a null item or a page number that names no page.
    virtual int AddItem(const std::shared_ptr<mTGui>& item, int page);
    // Word-wraps the text to Width in font and adds one text widget per line at x 0 from CursorY
    // down, each line's height below the one before. Returns 0 (-1 for a page that is not there).
    virtual int AddText(const std::string& text, const platform::FontPtr& font, int blend, float alpha, byte red,
                        byte green, byte blue, int page);
    // Empties the drawn page and puts camera and cursor back to 0 (the number is not used).
    virtual int Clear(int unused);
    // Empties every page and puts camera and cursor back to 0.
    virtual int ClearAll();
    // Centre an item at percent of the box's width / height.
    virtual int ItemMidPosX(const std::shared_ptr<mTGui>& item, int percent);
    virtual int ItemMidPosY(const std::shared_ptr<mTGui>& item, int percent);
    // Centre the box at percent of its playfield's width / height.
    virtual int MidPosX(int percent);
    virtual int MidPosY(int percent);
    // count pages, the existing ones kept in place (0 to kMaxGuiPages).
    virtual int SetGuiPages(int count);

    // The page with that number, or null.
    std::shared_ptr<Page> BoxPage(int page) const;
};
