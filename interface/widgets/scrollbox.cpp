/*
 * Implements a scrolling list box and its parts. mTGuiGroup moves its children by the change in
 * its own position. mTGuiScrollBox adds a camera: it draws its fill and outline, clips to its
 * view, shifts each child by CameraX and CameraY while drawing it and then puts it back, and draws
 * the scroll bars and arrow buttons outside the view. The bars and buttons reach the box through a
 * weak reference or a parameter and change only the camera, clamped to RangeX and RangeY. Lines
 * from AddText can be selected; words from AddPage are laid out in wrapped lines and never react.
 */
#include "interface/widgets/scrollbox.h"

#include "framework/scene/playfield.h"
#include "framework/scene/stack2d.h"
#include "framework/system/input.h"
#include "interface/widgets/look.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <algorithm>

// ---- Group ------------------------------------------------------------------------------------

int mTGuiGroup::ScrollX(float d) {
    // Null entries are skipped; each other child moves by d.
    for (const auto& child : Guilist)
        if (child) child->x += d;
    return 0;
}

int mTGuiGroup::ScrollY(float d) {
    for (const auto& child : Guilist)
        if (child) child->y += d;
    return 0;
}

// Example: x going from 100 to 110 since the last call moves every child 10 to the right. Clear
// sets PreviousX to x, so children placed after it are not shifted.
int mTGuiGroup::AutoFollow() {
    ScrollX(x - PreviousX);
    ScrollY(y - PreviousY);
    PreviousX = x;
    PreviousY = y;
    return 0;
}

int mTGuiGroup::Render() {
    AutoFollow();
    for (const auto& entry : Guilist) {
        const auto child = entry;  // held: a child's hook may empty the group
        if (child && child->Enabled != 0) child->Render();
    }
    return 0;
}

// ---- Scroll bars --------------------------------------------------------------------------------

namespace {

// Keeps a camera inside 0 .. range; a range of 0 or less leaves nothing to scroll.
float ClampScroll(float camera, float range) {
    // Example with range 200: camera -5 gives 0, 250 gives 200, 80 stays 80.
    if (range <= 0 || camera <= 0) return 0;
    return camera >= range ? range : camera;
}

// The knob length of a track over a world: the track's share of the world, at least 16; a knob
// that would fill the track takes half of it.
int KnobLength(int world, int track) {
    // Example: world 1000 over track 200 gives q 5 and a knob of 40; world 100 gives q 0 and 16;
    // track 0 also gives 16.
    const int q = track > 0 ? world / track : 0;
    if (q == 0) return 16;  // the world fits: the knob length is unbounded, so the minimum
    const int g = TruncToInt(double(track) / q);
    if (g < 16) return 16;
    // Example: world 3500 gives 200 / 17 = 11, raised to 16; world 300 gives q 1 and g 200, which
    // fills the track, so 100.
    return g < track ? g : track / 2;
}

// Where the knob sits along its track for the camera.
float KnobPlace(float camera, float range, int track, int knob) {
    // Example: camera 100 of range 400 on track 200 with knob 40 puts the knob 0.25 x 160 = 40 in.
    if (range <= 0) return 0;
    return camera / range * float(track - knob);
}

// One step of a drag: the camera follows the pointer's motion along the track, scaled from the
// knob's free travel to the scroll range. pointer is already in playfield pixels.
void DragStep(byte& follow, int& previous, int pointer, float& camera, float range, int track, int knob) {
    // Releasing ends the drag only after this step has been applied.
    if (!MouseDownClearHit(1)) follow = 0;
    // A previous position of 0 marks the first step after a grab: it only records the pointer.
    // Example: range 400, track 200, knob 40 leave 160 of travel, so an 8-pixel move scrolls 8 x
    // 400 / 160 = 20.
    if (previous != 0 && track - knob > 0)
        camera = ClampScroll(camera + float(pointer - previous) * range / float(track - knob), range);
    previous = pointer;
}

// The platform pointer is divided by the widget's scale factor to give playfield pixels.
int MouseInPlayfieldX(mTGui& widget) { return TruncToInt(double(platform::MouseX()) / widget.ScaleFactorX()); }
int MouseInPlayfieldY(mTGui& widget) { return TruncToInt(double(platform::MouseY()) / widget.ScaleFactorY()); }

}  // namespace

mTGuiScrollBoxBar::mTGuiScrollBoxBar() { Red = Green = Blue = 128; }

float mTGuiScrollBoxBar::KnobOffset(mTGuiScrollBox& box) {
    const Axis a = BarAxis();
    return a.Vertical ? KnobPlace(box.CameraY, box.RangeY(), a.Track, a.Knob)
                      : KnobPlace(box.CameraX, box.RangeX(), a.Track, a.Knob);
}

int mTGuiScrollBoxBar::Scroll(float d) {
    // The bar holds the box weakly; once the box is gone, scrolling does nothing.
    const auto box = ScrollBox.lock();
    if (!box) return 0;
    if (BarAxis().Vertical)
        box->CameraY = ClampScroll(box->CameraY + d, box->RangeY());
    else
        box->CameraX = ClampScroll(box->CameraX + d, box->RangeX());
    return 0;
}

int mTGuiScrollBoxBar::MouseOver() {
    const auto box = ScrollBox.lock();
    if (!box) return 0;
    const Axis a = BarAxis();
    const float k = KnobOffset(*box);
    // The bar's thickness follows the widget's own scale; the knob's length does not.
    const bool over = a.Vertical ? PointerInside(x, y + k, double(a.Thickness) * ScaleX, a.Knob)
                                 : PointerInside(x + k, y, a.Knob, double(a.Thickness) * ScaleY);
    // A press on the knob starts the drag; PreviousPosition 0 makes the first drag step only
    // record the pointer.
    if (over && MouseHitOnce(1)) {
        PreviousPosition = 0;
        FollowMouse = 1;
    }
    return 0;
}

int mTGuiScrollBoxBar::OnMouseHit1() {
    const auto box = ScrollBox.lock();
    if (!box) return 0;
    const Axis a = BarAxis();
    if (a.Vertical)
        DragStep(FollowMouse, PreviousPosition, MouseInPlayfieldY(*this), box->CameraY, box->RangeY(), a.Track, a.Knob);
    else
        DragStep(FollowMouse, PreviousPosition, MouseInPlayfieldX(*this), box->CameraX, box->RangeX(), a.Track, a.Knob);
    return 0;
}

int mTGuiScrollBoxBar::Render() {
    // A bar whose box cannot be locked neither draws nor reacts; while dragging, each frame runs a
    // drag step in place of the hover test.
    if (!DrawTrack()) return 0;
    if (FollowMouse)
        OnMouseHit1();
    else
        MouseOver();
    return 0;
}

int mTGuiScrollBoxBar::RenderStatic() {
    DrawTrack();
    return 0;
}

bool mTGuiScrollBoxBar::DrawTrack() {
    const auto box = ScrollBox.lock();
    if (!box) return false;
    const Axis a = BarAxis();
    // The knob length comes from the world size along the bar and its track.
    a.Knob = KnobLength(a.Vertical ? box->WorldHeight : box->WorldWidth, a.Track);
    const float k = KnobOffset(*box);
    const int thickness = a.Thickness;
    platform::SetRotation(0);
    // The track is drawn at half the bar colour, under the playfield's fades.
    ApplyLook(*this, Blend, Alpha, Red * 0.5f, Green * 0.5f, Blue * 0.5f);
    SetScale_(ScaleX, ScaleY);
    if (a.Vertical)
        DrawRect_(x, y, thickness, a.Track);
    else
        DrawRect_(x, y, a.Track, thickness);
    // The knob keeps its full colour through a page's colour fade.
    platform::SetColor(TruncToInt(Red), TruncToInt(Green), TruncToInt(Blue));
    if (a.Vertical)
        DrawRect_(x, y + k, thickness, a.Knob);
    else
        DrawRect_(x + k, y, a.Knob, thickness);
    return true;
}

int mTGuiScrollBoxBar::RenderGhost() {
    const Axis a = BarAxis();
    const int thickness = a.Thickness;
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    // Needs no box: only the track is drawn, at a quarter of the alpha and half the colour, with
    // no knob.
    ApplyLook(*this, 3, Alpha * 0.25f, Red * 0.5f, Green * 0.5f, Blue * 0.5f);
    if (a.Vertical)
        DrawRect_(x, y, thickness, a.Track);
    else
        DrawRect_(x, y, a.Track, thickness);
    return 0;
}

// ---- Lines and words ----------------------------------------------------------------------------

mTGuiScrollBoxText::mTGuiScrollBoxText() { Red = Green = Blue = 255; }

// The size already includes the widget's own scale; AddText advances its cursor by it and Draw
// uses the height for its visibility test.
int mTGuiScrollBoxText::GetWidth() { return TruncToInt(TextWidthIn(Font, Text) * double(ScaleX)); }
int mTGuiScrollBoxText::GetHeight() { return TruncToInt(TextHeightIn(Font, Text) * double(ScaleY)); }

// Answers 0 away, 1 on the click frame after OnMouseHit1 has run, and 3 while hovered.
int mTGuiScrollBoxText::MouseOver() {
    const double w = double(TextWidthIn(Font, Text)) * ScaleX, h = double(TextHeightIn(Font, Text)) * ScaleY;
    if (!PointerInside(x, y, w, h)) return 0;
    if (MouseHitOnce(1)) {
        OnMouseHit1();
        return 1;
    }
    return 3;
}

int mTGuiScrollBoxText::OnMouseHit1() {
    const auto box = ScrollBox.lock();
    if (!box) return 0;
    // The index counts only the non-null entries before this line, as SelectOther does, so
    // OnSelect's index can be passed back to it. Example: [a, null, this] gives 1.
    int index = 0;
    bool found = false;
    for (const auto& item : box->Guilist) {
        if (!item) continue;
        if (item.get() == this) {
            found = true;
            break;
        }
        ++index;
    }
    if (!found) return 0;
    // The selection is switched before the hook runs, so OnSelect sees the new state.
    box->SelectSwitch(*this);
    const std::string text = Text;  // the hook may change or drop the line
    box->OnSelect(index, text);
    return 0;
}

namespace {

// A line: its selection bar when selected, then its text; shade dims both for the ghost look.
// react: the pointer test between the two, whose result also lights the text.
template <class React>
int DrawLine(mTGuiScrollBoxText& line, bool ghost, React react) {
    line.SetScale_(line.ScaleX, line.ScaleY);
    platform::SetRotation(0);
    platform::SetImageFont(line.Font);
    platform::SetBlend(ghost ? platform::AlphaBlend : line.Blend);
    line.SetAlpha_(ghost ? line.Alpha * 0.25f : line.Alpha);
    const float shade = ghost ? 0.5f : 1.0f;
    // The bar is drawn behind the text, as the image when one is set, otherwise as a rectangle of
    // the line's size.
    if (line.SelectionBarEnabled) {
        line.SetColor_(line.SelectionBarRed * shade, line.SelectionBarGreen * shade, line.SelectionBarBlue * shade);
        if (line.SelectionBarImagePointer)
            line.DrawImage_(line.SelectionBarImagePointer, line.x, line.y);
        else
            line.DrawRect_(line.x, line.y, line.GetWidth(), line.GetHeight());
    }
    const int r = react();
    // Only a hovered or clicked line gets its full colour; static and ghost lines always have
    // half.
    const float textShade = r != 0 ? 1.0f : 0.5f;
    line.SetColor_(line.Red * textShade, line.Green * textShade, line.Blue * textShade);
    line.DrawText_(line.Text, line.x, line.y);
    return r;
}

}  // namespace

int mTGuiScrollBoxText::Render() {
    // The live render passes MouseOver as the pointer test, so a click selects the line.
    return DrawLine(*this, false, [this] { return MouseOver(); });
}

int mTGuiScrollBoxText::RenderStatic() {
    DrawLine(*this, false, [] { return 0; });
    return 0;
}

int mTGuiScrollBoxText::RenderGhost() {
    DrawLine(*this, true, [] { return 0; });
    return 0;
}

int mTGuiScrollBoxWord::GetWidth() { return TruncToInt(TextWidthIn(Font, Text) * double(ScaleX)); }
int mTGuiScrollBoxWord::GetHeight() { return TruncToInt(TextHeightIn(Font, Text) * double(ScaleY)); }

// Words never react; the live render draws like the static one.
int mTGuiScrollBoxWord::Render() { return RenderStatic(); }

int mTGuiScrollBoxWord::RenderStatic() {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    platform::SetImageFont(Font);
    ApplyLook(*this, Blend, Alpha, Red, Green, Blue);
    DrawText_(Text, x, y);
    return 0;
}

int mTGuiScrollBoxWord::RenderGhost() {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    platform::SetImageFont(Font);
    ApplyLook(*this, 3, Alpha * 0.25f, Red * 0.5f, Green * 0.5f, Blue * 0.5f);
    DrawText_(Text, x, y);
    return 0;
}

// ---- Arrow buttons ----------------------------------------------------------------------------

mTGuiScrollBoxButton::mTGuiScrollBoxButton() { Red = Green = Blue = 128; }

// The size comes from the Width and Height fields, not from an image.
int mTGuiScrollBoxButton::GetWidth() { return Width; }
int mTGuiScrollBoxButton::GetHeight() { return Height; }

int mTGuiScrollBoxButton::MidPosx(int percent) {
    GuiMidPosX(*this, percent);
    return 0;
}

int mTGuiScrollBoxButton::MidPosy(int percent) {
    GuiMidPosY(*this, percent);
    return 0;
}

int mTGuiScrollBoxButton::MouseOver() {
    // Over the button, a true MouseDownClearHit(1) gives 1 on every frame it stays true, so
    // Render2 keeps scrolling while it is held; away from it the result is KeyBoardSupport's.
    if (PointerInside(x, y, double(Width) * ScaleX, double(Height) * ScaleY)) return MouseDownClearHit(1) ? 1 : 3;
    return KeyBoardSupport();
}

int mTGuiScrollBoxButton::Poly() {
    // The centre uses halves rounded down in integer arithmetic.
    const int cx = TruncToInt(x + float(Width / 2)), cy = TruncToInt(y + float(Height / 2));
    // s is a quarter of the button's width for the vertical arrows (90 and 270) and a quarter of
    // its height for the horizontal ones.
    const int s = (Angle == 90 || Angle == 270) ? Width / 4 : Height / 4;
    const int h = s / 2;
    switch (Angle) {
        // Example: Height 16 gives s 4 and h 2, so corners (-2,-4), (-2,4) and (2,0): an arrow
        // pointing right. 180 mirrors it, 90 points down and 270 up.
        case 0: DrawTriangle(*this, cx, cy, {-h, -s, -h, s, s - h, 0}); break;
        case 90: DrawTriangle(*this, cx, cy, {0, h, -s, h - s, s, h - s}); break;
        case 180: DrawTriangle(*this, cx, cy, {h, -s, h, s, h - s, 0}); break;
        case 270: DrawTriangle(*this, cx, cy, {0, -h, -s, s - h, s, s - h}); break;
        default: break;  // no other direction has an arrow
    }
    return 0;
}

void mTGuiScrollBoxButton::DrawCanvas(float shade) {
    // The canvas rectangle and the arrow are both dimmed by shade, 0.5 for the ghost look.
    if (!CanvasEnabled) return;
    SetColor_(Red * shade, Green * shade, Blue * shade);
    DrawRect_(x, y, Width, Height);
    SetColor_(PolyRed * shade, PolyGreen * shade, PolyBlue * shade);
    Poly();
}

// dx and dy are the camera steps per frame while the button is held; Draw passes 1 or -1 on one
// axis.
int mTGuiScrollBoxButton::Render2(mTGuiScrollBox& box, float dx, float dy) {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    platform::SetBlend(Blend);
    SetAlpha_(Alpha);
    const int r = MouseOver();
    DrawCanvas(1.0f);
    if (ImagePointer) {
        SetColor_(255, 255, 255);
        DrawImage_(r != 0 ? ImagePointerOver : ImagePointer, x, y);
    }
    // A hover alone never scrolls; only result 1 does.
    if (r == 1) {
        if (dx != 0) box.CameraX = ClampScroll(box.CameraX + dx, box.RangeX());
        if (dy != 0) box.CameraY = ClampScroll(box.CameraY + dy, box.RangeY());
    }
    return 0;
}

int mTGuiScrollBoxButton::RenderStatic() {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    platform::SetBlend(Blend);
    SetAlpha_(Alpha);
    DrawCanvas(1.0f);
    if (ImagePointer) {
        SetColor_(255, 255, 255);
        DrawImage_(ImagePointer, x, y);
    }
    return 0;
}

int mTGuiScrollBoxButton::RenderGhost() {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    platform::SetBlend(platform::AlphaBlend);
    SetAlpha_(Alpha * 0.25f);
    DrawCanvas(0.5f);
    if (ImagePointer) {
        // Half of full white, dimming the image for the ghost look.
        SetColor_(127.5f, 127.5f, 127.5f);
        DrawImage_(ImagePointer, x, y);
    }
    return 0;
}

// ---- Scroll box -------------------------------------------------------------------------------

mTGuiScrollBox::mTGuiScrollBox()
    : HorizontalSlider(New<mTGuiScrollBoxHorizontalSlider>()), VerticalSlider(New<mTGuiScrollBoxVerticalSlider>()) {
    // The sliders are made in the member initializers; the box fill defaults to dark grey.
    Red = Green = Blue = 32;
}

// The sliders get their back reference here, from Self(); a bar without it stays hidden and inert.
void mTGuiScrollBox::OnCreated() {
    mTGuiGroup::OnCreated();
    const auto self = std::static_pointer_cast<mTGuiScrollBox>(Self());
    HorizontalSlider->ScrollBox = self;
    VerticalSlider->ScrollBox = self;
}

// Example: world 500 in a box 300 wide can scroll 200; a narrower world gives 0.
float mTGuiScrollBox::RangeX() const { return std::max(0.0f, float(WorldWidth - Width)); }
float mTGuiScrollBox::RangeY() const { return std::max(0.0f, float(WorldHeight - Height)); }

// Parts drawn by the box use the box's playfield.
void mTGuiScrollBox::Adopt(mTGui& part) { part.Playfield = Playfield; }

// ButtonSize also shortens the sliders and offsets them in Draw.
int mTGuiScrollBox::AddButtons(int size) {
    ButtonSize = size;
    const auto make = [&](int angle, int width, int height) {
        auto button = New<mTGuiScrollBoxButton>();
        button->Angle = angle;
        button->Width = width;
        button->Height = height;
        Adopt(*button);
        return button;
    };
    // Buttons 1 and 2 scroll up and down with the vertical slider's width; 3 and 4 scroll left and
    // right with the horizontal slider's height, read at the time of this call.
    Button1 = make(270, VerticalSlider->Width, size);
    Button2 = make(90, VerticalSlider->Width, size);
    Button3 = make(180, size, HorizontalSlider->Height);
    Button4 = make(0, size, HorizontalSlider->Height);
    return 0;
}

int mTGuiScrollBox::AddSquareButtons(int size) {
    VerticalSlider->Width = size;
    HorizontalSlider->Height = size;
    return AddButtons(size);
}

int mTGuiScrollBox::AddText(const std::string& text, const platform::FontPtr& font) {
    auto line = New<mTGuiScrollBoxText>();
    Adopt(*line);
    line->ScrollBox = std::static_pointer_cast<mTGuiScrollBox>(Self());
    line->Text = text;
    // A null font leaves the line's own default.
    if (font) line->Font = font;
    line->x = float(CursorX);
    line->y = float(CursorY);
    // The selection settings are copied now; changing the box's fields later leaves existing lines
    // unchanged.
    line->SelectionBarVisible = SelectionBarVisible;
    line->SelectionBarRed = SelectionBarRed;
    line->SelectionBarGreen = SelectionBarGreen;
    line->SelectionBarBlue = SelectionBarBlue;
    line->SelectionBarImagePointer = SelectionBarImagePointer;
    Guilist.AddLast(line);
    const int height = line->GetHeight();
    CursorY += height;
    WorldHeight += height;
    WorldWidth = std::max(WorldWidth, line->GetWidth());
    return 0;
}

// Replaces the contents with the text laid out word by word, wrapped at the box's width.
// WorldWidth stays 0 from Clear, so a page never shows a horizontal bar.
int mTGuiScrollBox::AddPage(const std::string& text, const platform::FontPtr& font) {
    Clear();
    // Slider lengths of 0 default to the box size plus the 4 pixels of the fill's border.
    if (VerticalSlider->Height == 0) VerticalSlider->Height = Height + 4;
    if (HorizontalSlider->Width == 0) HorizontalSlider->Width = Width + 4;
    const auto self = std::static_pointer_cast<mTGuiScrollBox>(Self());
    const int left = TruncToInt(x);
    int lastHeight = 0;
    for (const auto& piece : SplitText(text, " ")) {
        auto word = New<mTGuiScrollBoxWord>();
        Adopt(*word);
        word->ScrollBox = self;
        // Each word keeps its trailing space, so widths include the gap.
        word->Text = piece + " ";
        if (font) word->Font = font;
        Guilist.AddLast(word);
        // Example: box x 0 and Width 100 with three words 40 wide put them at 0 and 40; the third
        // would end at 120, so it opens the next line at 0.
        const int width = word->GetWidth(), height = word->GetHeight();
        // A word wider than the box starts no empty line of its own: it stays on the line it opens.
        if (CursorX > left && double(CursorX) + width > double(Width) + x) {
            CursorX = left;
            CursorY += height;
            WorldHeight += height;
        }
        word->x = float(CursorX);
        word->y = float(CursorY);
        CursorX += width;
        lastHeight = height;
    }
    // Each wrap adds one line height; this adds the last line's.
    WorldHeight += lastHeight;
    return 0;
}

// Restarts the layout at the box's own position with the camera at the top left.
int mTGuiScrollBox::Clear() {
    Guilist.Clear();
    CursorX = TruncToInt(x);
    CursorY = TruncToInt(y);
    WorldWidth = WorldHeight = 0;
    CameraX = CameraY = 0;
    VerticalSlider->PreviousPosition = 0;
    HorizontalSlider->PreviousPosition = 0;
    // PreviousX and PreviousY are set to the current position, so the next AutoFollow does not
    // shift the new children.
    PreviousX = x;
    PreviousY = y;
    return 0;
}

int mTGuiScrollBox::ClearSelections() {
    for (const auto& item : Guilist)
        if (item) item->SelectionBarEnabled = 0;
    return 0;
}

// Sets the chosen item's bar without regard to SelectionBarVisible; an index out of range leaves
// every item cleared.
int mTGuiScrollBox::SelectOther(int index) {
    int i = 0;
    for (const auto& item : Guilist)
        if (item) item->SelectionBarEnabled = (i++ == index) ? 1 : 0;
    return 0;
}

// In single-selection mode a click on the selected line clears it and then switches it back on, so
// it stays selected; with AllowMultipleSelections it switches off.
int mTGuiScrollBox::SelectSwitch(mTGui& item) {
    if (!AllowMultipleSelections) ClearSelections();
    if (item.SelectionBarVisible) item.SelectionBarEnabled = item.SelectionBarEnabled ? 0 : 1;
    return 0;
}

// Does nothing by default; lines call it after every click.
int mTGuiScrollBox::OnSelect(int index, const std::string& text) { return 0; }

int mTGuiScrollBox::ObjectAddLast(const std::shared_ptr<mTGui>& object) {
    if (object) Guilist.AddLast(object);
    return 0;
}

// During Draw, Width and Height are already reduced for the bars, so the bars' room does not count
// as inside.
int mTGuiScrollBox::MouseOver() { return PointerInside(x, y, double(Width) * ScaleX, double(Height) * ScaleY) ? 3 : 0; }

int mTGuiScrollBox::UpdateButtons() {
    // Draw calls this with the reduced size. Example: Height 200, less 12 for a 10-pixel
    // horizontal bar, with ButtonSize 12 gives a vertical slider of 188 - 24 = 164.
    VerticalSlider->Height = Button1 ? Height - 2 * ButtonSize : Height + 4;
    HorizontalSlider->Width = Button3 ? Width - 2 * ButtonSize : Width + 4;
    return 0;
}

int mTGuiScrollBox::Render() { return Draw(Mode::kLive); }
int mTGuiScrollBox::RenderStatic() { return Draw(Mode::kStatic); }
int mTGuiScrollBox::RenderGhost() { return Draw(Mode::kGhost); }

int mTGuiScrollBox::Draw(Mode mode) {
    const auto keep = Self();  // a line's hook may drop the last other reference to the box
    // The bars borrow room from Width and Height only while drawing; the end of Draw puts both
    // back.
    const int savedWidth = Width, savedHeight = Height;
    // The bars take their room from the box while it is drawn.
    if (WorldWidth > Width) Height -= HorizontalSlider->Height + 2;
    // This test uses the height already reduced for a horizontal bar. Example: Height 100 and
    // world height 95, with a 10-pixel horizontal bar, leave 88, so the vertical bar also shows.
    if (WorldHeight > Height) Width -= VerticalSlider->Width + 2;
    const bool vertical = WorldHeight > Height, horizontal = WorldWidth > Width;

    Stack2d->In();
    UpdateButtons();
    const bool ghost = mode == Mode::kGhost;
    if (FillEnabled) {
        platform::SetRotation(0);
        SetScale_(ScaleX, ScaleY);
        if (OutlineEnabled) {
            const float shade = ghost ? 0.5f : 1.0f;
            ApplyLook(*this, OutlineBlend, ghost ? OutlineAlpha * 0.25f : OutlineAlpha, OutlineRed * shade,
                      OutlineGreen * shade, OutlineBlue * shade);
            // The outline frames the fill 1 pixel further out and also covers the room of any bar
            // that shows.
            DrawRect_(x - 3, y - 3, Width + 6 + (vertical ? VerticalSlider->Width + 2 : 0),
                      Height + 6 + (horizontal ? HorizontalSlider->Height + 2 : 0));
        }
        if (ghost)
            ApplyLook(*this, 3, Alpha * 0.25f, Red * 0.5f, Green * 0.5f, Blue * 0.5f);
        else
            ApplyLook(*this, Blend, Alpha, Red, Green, Blue);
        // The fill reaches 2 pixels beyond the view on each side.
        DrawRect_(x - 2, y - 2, Width + 4, Height + 4);
    }
    // Children follow any move of the box before they are positioned for drawing.
    AutoFollow();
    // Children are clipped to the view, which excludes the bars.
    SetViewport_(x, y, Width, Height);
    // Lines react only in the live mode and only while the pointer is inside the view.
    const bool react = mode == Mode::kLive && MouseOver() != 0;
    for (const auto& entry : Guilist) {
        const auto item = entry;  // held: a hook may empty the box
        if (!item) continue;
        const float itemX = item->x, itemY = item->y;
        item->x -= CameraX;
        item->y -= CameraY;
        const float h = float(item->GetHeight());
        // Example: y 0, Height 100 and an item 20 high: it is drawn while its shifted top lies
        // from -20 to 120. The ghost mode draws disabled items too.
        if (item->y >= y - h && item->y <= y + float(Height) + h && (ghost || item->Enabled != 0)) {
            if (ghost || item->Ghost)
                item->RenderGhost();
            else if (react)
                item->Render();
            else
                item->RenderStatic();
        }
        // Put back exactly: a camera that moves by fractions must not make the item drift.
        item->x = itemX;
        item->y = itemY;
    }
    Stack2d->Out();

    // Buttons are adopted and placed anew on every frame, so they follow a moved or resized box.
    const auto drawButton = [&](mTGuiScrollBoxButton& button, float bx, float by, float dx, float dy) {
        Adopt(button);
        button.x = bx;
        button.y = by;
        if (mode == Mode::kLive)
            button.Render2(*this, dx, dy);
        else if (ghost)
            button.RenderGhost();
        else
            button.RenderStatic();
    };
    const auto drawBar = [&](mTGui& bar) {
        Adopt(bar);
        if (mode == Mode::kLive)
            bar.Render();
        else if (ghost)
            bar.RenderGhost();
        else
            bar.RenderStatic();
    };
    const bool buttons = ButtonSize != 0;
    if (vertical) {
        // The vertical bar sits right of the view. Example: y 0, Height 100, ButtonSize 12 put
        // Button1 at -2, Button2 at 90 and the slider from 12 with length 76.
        VerticalSlider->x = x + float(Width) + 4;
        VerticalSlider->y = y - 2;
        if (buttons && Button1 && Button2) {
            drawButton(*Button1, x + float(Width) + 4, y - 2, 0, -1);
            drawButton(*Button2, x + float(Width) + 4, y + float(Height - ButtonSize) + 2, 0, 1);
            // With buttons, the slider starts below the top button.
            VerticalSlider->y = y + float(ButtonSize);
        }
        drawBar(*VerticalSlider);
    }
    if (horizontal) {
        HorizontalSlider->x = x - 2;
        HorizontalSlider->y = y + float(Height) + 4;
        if (buttons && Button3 && Button4) {
            drawButton(*Button3, x - 2, y + float(Height) + 4, -1, 0);
            drawButton(*Button4, x + float(Width - ButtonSize) + 2, y + float(Height) + 4, 1, 0);
            HorizontalSlider->x = x + float(ButtonSize);
        }
        drawBar(*HorizontalSlider);
    }
    // Without this the reductions for the bars would pile up frame after frame.
    Width = savedWidth;
    Height = savedHeight;
    return 0;
}
