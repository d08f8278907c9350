// The widget gallery: one page holding one of every widget, drawn headless with the installation's
// fonts and pictures and saved to build/screenshots/widgets.png for people to look at. The checks
// are what a picture can show: every widget's area holds something, and a ghosted button is
// darker than a live one.
//
// A widget joins the gallery with one row of Exhibits: its name, how to make it with its top-left
// at (x, y), and the size of the area it must cover.
#include "framework/media/image_loaders.h"
#include "interface/widgets/checkbox.h"
#include "interface/widgets/combo.h"
#include "interface/widgets/creditbox.h"
#include "interface/widgets/input_field.h"
#include "interface/widgets/links.h"
#include "interface/widgets/look.h"
#include "interface/widgets/scrollbox.h"
#include "interface/widgets/simple.h"
#include "interface/widgets/slider.h"
#include "platform/codecs/freetype.h"
#include "tests/support/pictures.h"
#include "tests/support/widget_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace {

// The installation's art, with stand-ins when a file is missing (the gallery then still shows the
// widgets, in the default font and plain images).
struct Art {
    // Two fonts are shared by every exhibit. Menu, at 18 pixels, is for links, the input field and
    // the check box, and Text, at 14, is for the gallery's labels and the lines inside the boxes.
    platform::FontPtr Menu, Text;
    platform::ImagePtr Logo, Start, StartOver;

    // Every path is built from QUELLAR_DIST_DIR when it is set. When it is unset the root is
    // empty, so "fonts/bd.ttf" is looked up relative to the working directory.
    Art() {
        const char* dist = std::getenv("QUELLAR_DIST_DIR");
        // A set value is joined with a slash, so a directory named dist gives "dist/fonts/bd.ttf".
        const std::string root = dist ? std::string(dist) + "/" : std::string();
        Menu = platform::LoadImageFont(root + "fonts/bd.ttf", 18, platform::SmoothFont);
        Text = platform::LoadImageFont(root + "fonts/md.ttf", 14, platform::SmoothFont);
        // Each fallback colour differs, so even the plain images light their area and the ghosted
        // button can still be compared with the live one.
        Logo = Picture(root + "gfx/quellarlogo.png", 120, 40, platform::Argb(255, 90, 160, 255));
        Start = Picture(root + "gfx/gui/buttonstart.png", 120, 60, platform::Argb(255, 60, 200, 90));
        StartOver = Picture(root + "gfx/gui/buttonstartmouseover.png", 120, 60, platform::Argb(255, 160, 255, 180));
    }
    // Loading is tried only when the path exists on disk. If the path is absent or loading yields
    // no image, control falls through to a plain w by h pixmap filled with the colour.
    static platform::ImagePtr Picture(const std::string& path, int w, int h, std::uint32_t colour) {
        if (std::filesystem::exists(path))
            if (auto image = LoadResourceImage(path, -1)) return image;
        return platform::CreateImage(platform::Pixmap(w, h, colour), 0);
    }
};

// The area is what the brightness check scans, starting at the widget's own x and y. An area of
// zero fails the first expectation.
struct Placed {
    std::shared_ptr<mTGui> Widget;
    int Width = 0, Height = 0;  // the area it must cover, in screen pixels
};

// A widget showing an image, scaled down to fit 150 pixels across.
Placed FitToCell(const std::shared_ptr<mTGui>& widget, const platform::ImagePtr& image) {
    // The scale is taken from the width alone and applied to both axes, which keeps the shape. A
    // 300 by 100 image gets 0.5 and an area of 150 by 50, and a 120 by 60 image keeps scale 1 and
    // covers 120 by 60.
    const int w = platform::ImageWidth(image);
    widget->ScaleX = widget->ScaleY = w > 150 ? 150.0f / float(w) : 1.0f;
    return Placed{widget, int(float(w) * widget->ScaleX), int(float(platform::ImageHeight(image)) * widget->ScaleY)};
}

// Make receives the top-left corner below the label and returns the widget with the area it must
// light.
struct Exhibit {
    const char* Name;
    std::function<Placed(const Art& art, float x, float y)> Make;
};

// The widget is only created and positioned here. Each cell is joined to the playfield later, in
// the test loop.
template <class T>
std::shared_ptr<T> At(float x, float y) {
    auto widget = New<T>();
    widget->x = x;
    widget->y = y;
    return widget;
}

// The order of the rows sets each widget's cell, left to right, then top to bottom. The number of
// rows also decides how many screen rows the gallery needs.
const Exhibit Exhibits[] = {
    {"text",
     [](const Art& art, float x, float y) {
         auto w = At<mTGuiText>(x, y);
         w->Font = art.Menu;
         w->Text = "HIGH SCORES";
         return Placed{w, w->GetWidth(), w->GetHeight()};
     }},
    {"line",
     [](const Art&, float x, float y) {
         auto w = At<mTGuiLine>(x, y);
         // The line runs 150 across and 50 down from its start, so the area is 151 by 51 to
         // include both end pixels.
         w->x1 = int(x) + 150;
         w->y1 = int(y) + 50;
         w->LineWidth = 2;
         w->Red = 255;
         return Placed{w, 151, 51};
     }},
    {"rectangle",
     [](const Art&, float x, float y) {
         auto w = At<mTGuiRectangle>(x, y);
         w->Width = 150;
         w->Height = 50;
         w->Red = 60;
         w->Green = 90;
         return Placed{w, 150, 50};
     }},
    {"picture",
     [](const Art& art, float x, float y) {
         auto w = At<mTGuiPicture>(x, y);
         w->ImagePointer = art.Logo;
         return FitToCell(w, art.Logo);
     }},
    {"separator",
     [](const Art&, float x, float y) {
         // The separator sits 20 below the widget origin, and its area is exactly its 2-pixel line
         // width across the 151 pixels it spans.
         auto w = At<mTGuiSeparator>(x, y + 20);
         w->Width = 150;
         w->LineWidth = 2;
         w->Red = w->Green = w->Blue = 200;
         return Placed{w, 151, 2};
     }},
    {"level bar",
     [](const Art&, float x, float y) {
         auto w = At<mTGuiVU>(x, y + 20);
         w->Width = 150;
         w->Height = 10;
         w->Value = 65;
         return Placed{w, 150, 10};
     }},
    {"typing link",
     [](const Art& art, float x, float y) {
         auto w = At<mTGuiTyperLink>(x, y);
         w->Font = art.Menu;
         w->Text = "START GAME";
         return Placed{w, w->GetWidth(), w->GetHeight()};
     }},
    {"retyping link",
     [](const Art& art, float x, float y) {
         auto w = At<mTGuiTyperLink2>(x, y);
         w->Font = art.Menu;
         w->Text = "OPTIONS";
         return Placed{w, w->GetWidth(), w->GetHeight()};
     }},
    {"button",
     [](const Art& art, float x, float y) {
         auto w = At<mTGuiButton>(x, y);
         w->ImagePointer = art.Start;
         return FitToCell(w, art.Start);
     }},
    {"ghosted button",
     [](const Art& art, float x, float y) {
         // This uses the same image and the same fit as the plain button, so the only difference
         // between the two is Ghost. That lets the final expectation compare their sums directly.
         auto w = At<mTGuiButton>(x, y);
         w->ImagePointer = art.Start;
         w->Ghost = 1;
         return FitToCell(w, art.Start);
     }},
    {"skinned button",
     [](const Art& art, float x, float y) {
         // The area is measured from the normal image, not the mouse-over one.
         auto w = At<mTGuiSkinnedButton>(x, y);
         w->ImagePointer = art.Start;
         w->ImagePointerMouseOver = art.StartOver;
         return FitToCell(w, art.Start);
     }},
    {"input field",
     [](const Art& art, float x, float y) {
         auto w = At<mTGuiInput>(x, y);
         w->Font = art.Menu;
         w->Text = "PILOT";
         w->Red = w->Green = w->Blue = 255;
         return Placed{w, w->GetWidth(), w->GetHeight()};
     }},
    {"credit box",
     [](const Art& art, float x, float y) {
         auto w = At<mTGuiCreditBox>(x, y);
         w->Width = 150;
         w->Height = 60;
         w->AddText("CREDITS", art.Menu, 3, 1, 255, 200, 0, 0);
         // This line is longer than 150 pixels in the Text font, so the box wraps it. The area is
         // the box's fixed size, not the height of the text.
         w->AddText("THE FRAMEWORK TEAM, THE ART TEAM AND THE SOUND TEAM", art.Text, 3, 1, 200, 200, 200, 0);
         return Placed{w, 150, 60};
     }},
    {"check box",
     [](const Art& art, float x, float y) {
         auto w = At<mTGuiCheckBox>(x, y);
         w->Font = art.Menu;
         w->Text = "MUSIC";
         w->Checked = 1;
         return Placed{w, w->GetWidth(), w->GetHeight()};
     }},
    {"horizontal slider",
     [](const Art& art, float x, float y) {
         auto w = At<mTGuiHorizontalSlider>(x, y + 10);
         w->Width = 150;
         w->Font = art.Text;
         w->Position = 40;
         w->TextEnabled = 1;
         return Placed{w, 150, 16};
     }},
    {"vertical slider",
     [](const Art&, float x, float y) {
         auto w = At<mTGuiVerticalSlider>(x, y);
         w->Width = 16;
         w->Height = 60;
         w->Position = 40;
         return Placed{w, 16, 60};
     }},
    {"scroll box",
     [](const Art& art, float x, float y) {
         auto w = At<mTGuiScrollBox>(x, y);
         w->Width = 130;
         w->Height = 56;
         w->FillEnabled = 1;
         w->SelectionBarVisible = 1;
         // The list is cleared before filling, so the scroll box holds exactly the four lines.
         w->Clear();
         for (const char* line : {"EASY", "NORMAL", "HARD", "INSANE"}) w->AddText(line, art.Text);
         w->SelectOther(1);
         w->AddButtons(10);
         return Placed{w, 130, 56};
     }},
    {"combo box",
     [](const Art& art, float x, float y) {
         auto w = At<mTGuiCombo>(x, y);
         w->Font = art.Text;
         w->Width = 110;
         w->Height = 40;
         for (const char* line : {"640 x 480", "800 x 600", "1024 x 768"}) w->AddText(line);
         // The area is one text line high, from TextHeightIn, rather than the widget's Height of
         // 40.
         return Placed{w, 110, TextHeightIn(art.Text, "")};
     }},
};

class GalleryTest : public widgettest::WidgetTest {};

TEST_F(GalleryTest, OneOfEveryWidget) {
    const Art art;
    // Four columns; the rows share the screen's height (at most 115 each).
    constexpr int kColumns = 4, kCellWidth = 160;
    // This is a ceiling division. The 18 exhibits give (18 + 3) / 4 = 5 rows.
    const int rows = (int(std::size(Exhibits)) + kColumns - 1) / kColumns;
    // Each row gets an equal share of the screen's height, capped at 115. A 480-pixel screen, for
    // example, gives 96.
    const int CellHeight = std::min(115, kScreenHeight / rows);
    // Widgets start 30 below their cell's top, and the tallest fixed areas are 60 high, so a cell
    // needs at least 90.
    ASSERT_GE(CellHeight, 90) << "the gallery needs a bigger screen";
    std::map<std::string, Placed> placed;
    int cell = 0;
    for (const auto& exhibit : Exhibits) {
        // Cell 5, for example, is column 1 and row 1, so its corner is at (160, CellHeight).
        const float cx = float(cell % kColumns * kCellWidth), cy = float(cell / kColumns * CellHeight);
        ++cell;
        // The label starts 4 below the cell's top and the widget starts 30 below it.
        auto label = At<mTGuiText>(cx + 5, cy + 4);
        label->Text = exhibit.Name;
        label->Font = art.Text;
        label->Red = label->Green = label->Blue = 110;
        label->AddLast(playfield.get(), 0);
        Placed p = exhibit.Make(art, cx + 5, cy + 30);
        ASSERT_NE(p.Widget, nullptr) << exhibit.Name;
        p.Widget->AddLast(playfield.get(), 0);
        // Widgets made before they joined the playfield take the gallery's.
        p.Widget->Playfield = playfield;
        // The map is keyed by name, so the final comparison can look up the plain and ghosted
        // buttons.
        placed[exhibit.Name] = p;
    }

    Pass(15);  // the links have typed their texts in; the field's cursor shows
    const platform::Pixmap screen = Screen();
    std::filesystem::create_directories("screenshots");
    testsupport::WritePng("screenshots/widgets.png", screen);

    // Each pixel's level is the sum of its red, green and blue, so a pure red pixel adds 255 to
    // the sum and 1 to the count of lit pixels.
    auto brightness = [&](const Placed& p) {
        const auto& w = *p.Widget;
        double sum = 0;
        int lit = 0;
        for (int y = int(w.y); y < int(w.y) + p.Height; ++y)
            for (int x = int(w.x); x < int(w.x) + p.Width; ++x) {
                const std::uint32_t c = screen.Read(x, y);
                const int level = platform::RedOf(c) + platform::GreenOf(c) + platform::BlueOf(c);
                sum += level;
                lit += level > 0;
            }
        return std::pair<double, int>(sum, lit);
    };
    // Every exhibit must have a non-empty area holding at least one non-black pixel.
    for (const auto& [name, p] : placed) {
        EXPECT_GT(p.Width * p.Height, 0) << name;
        EXPECT_GT(brightness(p).second, 0) << name << " left its area empty";
    }
    // The sums are compared rather than the counts, because a darker picture can light just as
    // many pixels.
    EXPECT_LT(brightness(placed["ghosted button"]).first, brightness(placed["button"]).first);
}

}  // namespace
