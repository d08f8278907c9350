/*
 * Builds and runs the video settings window: a playfield of up to eight sliders and a start
 * button, whose sliders push their values into the game's globals through the Sync callbacks. Run
 * opens graphics if none are open, makes sure ScreenModeList holds at least one mode and builds
 * the playfield once. It seeds the sliders from the globals, then from the factory file and then
 * from the user's config file, and runs the engine until the start button stops it. Afterwards it
 * saves the config, closes graphics and returns a copy of the chosen mode.
 */
#include "interface/video/video_settings.h"

#include "framework/files/inifile.h"
#include "framework/gui/guipage.h"
#include "framework/media/resourcemanager.h"
#include "framework/numbers.h"
#include "framework/scene/stack.h"
#include "framework/settings.h"
#include "framework/system/display.h"
#include "interface/widgets/look.h"
#include "interface/widgets/simple.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constexpr const char* kBackgroundPath = "gfx/gui/background.png";
constexpr const char* kSeparatorPath = "gfx/gui/separator.png";
constexpr const char* kFontPath = "fonts/md.ttf";
constexpr int kFontSize = 14, kFontStyle = 4;
// The window's size when its background picture is missing: the size the layout is made for.
constexpr int kFallbackWidth = 560, kFallbackHeight = 620;
// The particle slider's range is 0 to this value, and its position is the limit itself.
constexpr int kParticleMaximum = 1000;

// A picture or font of the window through the resource manager, registered on first use so the
// window also works before (or without) the game's own registrations.
platform::ImagePtr GuiImage(const std::string& path) {
    // Find before AddLast means repeated calls register each path only once.
    if (!ResourceManager->Find(path)) ResourceManager->AddLast(path, "");
    return ResourceManager->Image(path, 1);
}

platform::FontPtr GuiFont() {
    if (!ResourceManager->Find(kFontPath)) ResourceManager->AddLast(kFontPath, "");
    return ResourceManager->ImageFont(kFontPath, kFontSize, kFontStyle);
}

// The two slider looks: a small one for on/off choices, a big one for ranges.
struct SliderLook {
    // TitleDx and TextDx place the title and the value text relative to the slider's left edge.
    // SetNames overrides Maximum for named sliders.
    int Width, Maximum, GrabSize, TitleDx, TextDx;
    const char* Size;  // in the image names
};
// Traced: a small slider at x 244 gets its title at 36 and its value at 352. A big one at x 161
// gets 37 and 353. Both sizes end at about x 320.
constexpr SliderLook kSmallLook{77, 1, 38, -208, 108, "small"};
constexpr SliderLook kBigLook{159, 1000, 50, -124, 192, "big"};

int SkinSlider(mTGuiHorizontalSlider& slider, int x, int y, const platform::FontPtr& font, const std::string& title,
               const SliderLook& look) {
    slider.Width = look.Width;
    slider.Maximum = look.Maximum;
    slider.Height = 12;
    slider.GrabSize = look.GrabSize;
    slider.Font = font;
    // A negative coordinate is not set directly: it is negated and passed to MidPosx or MidPosy.
    if (x >= 0)
        slider.x = float(x);
    else
        slider.MidPosx(-x);
    if (y >= 0)
        slider.y = float(y);
    else
        slider.MidPosy(-y);
    const std::string size = look.Size;
    slider.DefaultRender = 0;
    slider.SurfaceImagePointer = GuiImage("gfx/gui/slidersurface" + size + ".png");
    slider.SurfaceImageCorrectionX = slider.SurfaceImageCorrectionY = -30;
    slider.SliderImagePointer = GuiImage("gfx/gui/slider" + size + ".png");
    slider.SliderImageMouseOverPointer = GuiImage("gfx/gui/slider" + size + "mouseover.png");
    slider.SliderImageCorrectionX = slider.SliderImageCorrectionY = -14;
    slider.SliderImageGhostRed = slider.SliderImageGhostGreen = slider.SliderImageGhostBlue = 128;
    slider.Title = title;
    slider.TitleEnabled = 1;
    slider.TitleRed = 48, slider.TitleGreen = 96, slider.TitleBlue = 144;
    slider.TitleGhostRed = 32, slider.TitleGhostGreen = 80, slider.TitleGhostBlue = 128;
    slider.TextCenter = 0;
    slider.TextEnabled = 1;
    slider.TextRed = 48, slider.TextGreen = 96, slider.TextBlue = 144;
    slider.TextGhostRed = 32, slider.TextGhostGreen = 80, slider.TextGhostBlue = 128;
    // The title and the value text sit beside the slider's final place.
    slider.TitleX = TruncToInt(slider.x) + look.TitleDx;
    slider.TitleY = TruncToInt(slider.y) - 3;
    slider.TextX = TruncToInt(slider.x) + look.TextDx;
    slider.TextY = TruncToInt(slider.y) - 3;
    return 0;
}

// Steps a pulsing colour by offset, turning at 128 and 255.
void PulseColor(float& red, float& green, float& blue, float& offset) {
    // All three channels move together, but only red is tested, and either clamp sets all three
    // equal. Traced: red 252 with offset 5 becomes 257, is clamped to 255, and the offset turns to
    // -5. The offset is stored in the widget, so each widget pulses on its own.
    red += offset;
    green += offset;
    blue += offset;
    if (red < 128) {
        red = green = blue = 128;
        offset = 5;
    } else if (red > 255) {
        red = green = blue = 255;
        offset = -5;
    }
}

// Decimal text with an optional sign (what the particle limit is written as).
bool IsNumber(const std::string& text) {
    // Only the character after an optional sign is tested. "+5" and "-3" pass, while "", "+" and
    // "abc" fail, so a missing particles key (the line-feed default) is ignored.
    const std::size_t first = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    return first < text.size() && std::isdigit(static_cast<unsigned char>(text[first]));
}

// Gives a raw pointer for ClampPositions' list. It is null when the slider was never made or has
// been released.
mTScreenModeSelector_Slider* Slider(const mTScreenModeSelector_SliderPtr& s) { return s.get(); }

// The rows as the look puts them: titles from x 36, the sliders of both sizes ending at x 321, the
// values some 31 pixels after the sliders. A font whose titles or values are wider than the window
// was drawn for would run a title under its knob or a value out of the window: the values then move
// left as far as they must to end inside the window's frame, and the sliders with them (keeping a
// gap), but never over the widest title. A font too wide for all of that keeps titles, sliders and
// values apart and lets the longest values reach the window's edge.
constexpr int kRowMargin = 36;  // the titles' left edge, and the values' right limit from the right
constexpr int kRowGap = 16;     // the least room between a title, a slider and a value

// A numeric slider is measured only at its two ends, 0 and Maximum. A named slider measures each
// name after its Text prefix.
int WidestValue(const mTGuiHorizontalSlider& s) {
    int widest = 0;
    auto measure = [&](const std::string& text) { widest = std::max(widest, TextWidthIn(s.Font, text)); };
    if (s.Names.empty()) {
        measure(SliderValueText(s.Text, s.Names, 0));
        measure(SliderValueText(s.Text, s.Names, float(s.Maximum)));
    } else {
        for (const std::string& name : s.Names) measure(s.Text + name);
    }
    return widest;
}

// Traced with a 560-pixel window, widest title 100, widest value 80 and the looks' places (sliders
// ending at 321, values at 353): titleEnd is 152, valueX stays 353, sliderEnd stays 321, and big
// sliders start at 162, past 152. With a widest value of 200 instead, valueX drops to 324 and
// sliderEnd to 308. That would start a big slider at 149, so sliderEnd becomes 311 and valueX
// becomes 327.
void LayOutRows(const std::vector<mTGuiHorizontalSlider*>& rows, int windowWidth) {
    // With no shown rows there is nothing to align.
    if (rows.empty()) return;
    int widestTitle = 0, widestValue = 0, widestSlider = 0, sliderEnd = 0, valueX = 0;
    for (const auto* s : rows) {
        widestTitle = std::max(widestTitle, TextWidthIn(s->Font, s->Title));
        widestValue = std::max(widestValue, WidestValue(*s));
        widestSlider = std::max(widestSlider, s->Width);
        sliderEnd = std::max(sliderEnd, TruncToInt(s->x) + s->Width);
        valueX = std::max(valueX, s->TextX);
    }
    const int titleEnd = kRowMargin + widestTitle + kRowGap;
    valueX = std::min(valueX, windowWidth - kRowMargin - widestValue);
    sliderEnd = std::min(sliderEnd, valueX - kRowGap);
    if (sliderEnd - widestSlider < titleEnd) {
        sliderEnd = titleEnd + widestSlider;
        valueX = std::max(valueX, sliderEnd + kRowGap);
    }
    // Every slider is right-aligned to one shared end, and every title and every value gets one
    // shared x. The rows' y values stay where they were placed.
    for (auto* s : rows) {
        s->x = float(sliderEnd - s->Width);
        s->TitleX = kRowMargin;
        s->TextX = valueX;
    }
}

}  // namespace

// Thin entry points for each look. Both return SkinSlider's 0.
int SkinSliderSmall(mTGuiHorizontalSlider& slider, int x, int y, const platform::FontPtr& font,
                    const std::string& title) {
    return SkinSlider(slider, x, y, font, title, kSmallLook);
}

int SkinSliderBig(mTGuiHorizontalSlider& slider, int x, int y, const platform::FontPtr& font,
                  const std::string& title) {
    return SkinSlider(slider, x, y, font, title, kBigLook);
}

// ---- Sliders and playfield ---------------------------------------------------------------------

int mTScreenModeSelector_Slider::OnMouseOver() {
    // Pulsing only runs while the window exists and its Flicker is set. Without a mouse-over
    // image, the alpha swings between 0.5 and 1 by 0.02 per call, which takes 25 calls each way.
    if (!ScreenModeSelector || !ScreenModeSelector->Flicker) return 0;
    if (SliderImageMouseOverPointer) {
        PulseColor(SliderImageMouseOverRed, SliderImageMouseOverGreen, SliderImageMouseOverBlue, ColorOffset);
    } else {
        MouseOverAlpha += AlphaOffset;
        if (MouseOverAlpha < 0.5f) {
            MouseOverAlpha = 0.5f;
            AlphaOffset = 0.02f;
        } else if (MouseOverAlpha > 1) {
            MouseOverAlpha = 1;
            AlphaOffset = -0.02f;
        }
    }
    return 0;
}

int mTScreenModeSelector_StartGame::OnMouseHit1() {
    // Setting RunStop ends the current engine's loop, which is how the window's EngineRun call
    // returns.
    if (CurrentEngine) CurrentEngine->RunStop = 1;
    return 0;
}

int mTScreenModeSelector_StartGame::OnMouseOver() {
    if (ScreenModeSelector && ScreenModeSelector->Flicker)
        PulseColor(MouseOverRed, MouseOverGreen, MouseOverBlue, ColorOffset);
    return 0;
}

void mTScreenModeSelector_Playfield::OnCreated() {
    mTPlayfield::OnCreated();
    // Widgets join the current playfield, which this one has just become.
    AutoSlider = New<mTScreenModeSelector_Slider>();
    DeltaSlider = New<mTScreenModeSelector_Slider>();
    DetailSlider = New<mTScreenModeSelector_Slider>();
    DriverSlider = New<mTScreenModeSelector_Slider>();
    FxSlider = New<mTScreenModeSelector_Slider>();
    ParticleSlider = New<mTScreenModeSelector_Slider>();
    ResolutionSlider = New<mTScreenModeSelector_Slider>();
    ScreenModeSlider = New<mTScreenModeSelector_Slider>();
    AddLast(nullptr);
}

int mTScreenModeSelector_Playfield::Update() {
    // Returns without doing anything until OnCreated has made the sliders, and again after Destroy
    // has released them.
    if (!AutoSlider || !ResolutionSlider || !ScreenModeSlider) return 0;
    bool desktopAspect = false;
    const int chosen = Round(ResolutionSlider->Position);
    if (chosen >= 0 && std::size_t(chosen) < ScreenModeList.size()) {
        const auto& mode = *ScreenModeList[std::size_t(chosen)];
        desktopAspect = AspectRatioName(mode.Width, mode.Height) == DesktopAspectRatioName();
    }
    // Auto scale is ghosted when the chosen mode already has the desktop's aspect, or when the
    // screen-mode slider is on WINDOWED (position 1). A resolution position outside the list
    // counts as a different aspect.
    AutoSlider->Ghost = desktopAspect || Round(ScreenModeSlider->Position) == 1 ? 1 : 0;
    return 0;
}

int mTScreenModeSelector_Playfield::AddScreenModes() {
    if (!ResolutionSlider) return 0;
    std::string names;
    for (std::size_t i = 0; i < ScreenModeList.size(); ++i) {
        // The names are joined with "|" because ResolutionText itself contains commas, which is
        // the separator the other sliders use.
        if (i > 0) names += "|";
        names += ResolutionText(*ScreenModeList[i]);
    }
    // The resolution slider's positions are therefore the list's indices, which Update and Run use
    // to look modes up.
    ResolutionSlider->SetNames(names, "|");
    return 0;
}

int mTScreenModeSelector_Playfield::Destroy() {
    // Once ScreenModeSlider is released, Run sees the playfield as taken down and builds a new
    // one.
    ClearGui(0, -1);
    AutoSlider.reset();
    DeltaSlider.reset();
    DetailSlider.reset();
    DriverSlider.reset();
    FxSlider.reset();
    ParticleSlider.reset();
    ResolutionSlider.reset();
    ScreenModeSlider.reset();
    StartGameButtont.reset();
    return 0;
}

// ---- The window ----------------------------------------------------------------------------------

mTScreenModeSelector::mTScreenModeSelector() {
    PermitAppPause = 0;
    PermitAppTerminateKey = 0;
    PermitTiming = 0;
    PermitDeltaTime = 0;
}

// AddScreenModesInRange goes through this method whenever a window exists.
int mTScreenModeSelector::AddScreenMode(int width, int height, int depth, int hertz) {
    return ScreenModeAppend(width, height, depth, hertz);
}

int AddScreenModesInRange(int minWidth, int maxWidth, int minHeight, int maxHeight, int minDepth, int maxDepth,
                          int minHertz, int maxHertz, byte desktopAspectOnly) {
    const std::string desktopAspect = DesktopAspectRatioName();
    for (const auto& mode : platform::GraphicsModes()) {
        // A mode that reports rate 0 is checked and stored with the desktop's rate. For example,
        // 1280 x 720 at 0 Hz on a 60 Hz desktop passes a 60 to 75 range and is stored as 60.
        const int hertz = mode.Hertz == 0 ? DesktopHertz : mode.Hertz;
        if (mode.Width < minWidth || mode.Width > maxWidth || mode.Height < minHeight || mode.Height > maxHeight)
            continue;
        // All bounds are inclusive.
        if (mode.Depth < minDepth || mode.Depth > maxDepth || hertz < minHertz || hertz > maxHertz) continue;
        if (desktopAspectOnly && AspectRatioName(mode.Width, mode.Height) != desktopAspect) continue;
        if (ScreenModeSelector)
            ScreenModeSelector->AddScreenMode(mode.Width, mode.Height, mode.Depth, hertz);
        else
            ScreenModeAppend(mode.Width, mode.Height, mode.Depth, hertz);
    }
    return 0;
}

int mTScreenModeSelector::ModesList(int minWidth, int maxWidth, int minHeight, int maxHeight, int minDepth,
                                    int maxDepth, int minHertz, int maxHertz) {
    // Unlike AddScreenModesInRange, this compares the raw rate, so a rate of 0 fails any minHertz
    // above 0. It also appends modes without ScreenModeAppend's availability and repeat checks.
    for (const auto& m : platform::GraphicsModes()) {
        if (m.Width < minWidth || m.Width > maxWidth || m.Height < minHeight || m.Height > maxHeight) continue;
        if (m.Depth < minDepth || m.Depth > maxDepth || m.Hertz < minHertz || m.Hertz > maxHertz) continue;
        auto mode = New<mTScreenmode>();
        mode->Width = m.Width;
        mode->Height = m.Height;
        mode->Depth = m.Depth;
        mode->Hertz = m.Hertz;
        ScreenModeList.push_back(mode);
    }
    return 0;
}

int mTScreenModeSelector::Destroy() {
    if (Playfield) Playfield->Destroy();
    // The global is cleared only when it names this window. The playfield object is kept, so Run
    // can detect that it was taken down and replace it.
    if (ScreenModeSelector.get() == this) ScreenModeSelector.reset();
    return 0;
}

void mTScreenModeSelector::ClampPositions() {
    // Playfield must be set. A missing slider is skipped, and a negative Maximum clamps positions
    // to 0.
    for (auto* s : {Slider(Playfield->AutoSlider), Slider(Playfield->DeltaSlider), Slider(Playfield->DetailSlider),
                    Slider(Playfield->DriverSlider), Slider(Playfield->FxSlider), Slider(Playfield->ParticleSlider),
                    Slider(Playfield->ResolutionSlider), Slider(Playfield->ScreenModeSlider)})
        if (s) s->Position = std::clamp(s->Position, 0.0f, float(std::max(s->Maximum, 0)));
}

int mTScreenModeSelector::LoadConfig(const std::string& path) {
    if (!Playfield) return 0;
    const IniFile ini = LoadTextList(path);
    // A missing or empty file leaves every slider and every global unchanged.
    if (ini.empty()) return 0;
    auto& p = *Playfield;
    const std::pair<const char*, mTScreenModeSelector_Slider*> named[] = {
        {"driver", p.DriverSlider.get()},  {"screen mode", p.ScreenModeSlider.get()},
        {"autoscale", p.AutoSlider.get()}, {"resolution", p.ResolutionSlider.get()},
        {"delta", p.DeltaSlider.get()},    {"detail", p.DetailSlider.get()},
        {"fx", p.FxSlider.get()}};
    // Only a key with a value counts: a stray word in a damaged file changes nothing. (No value
    // can hold a line feed, so it marks a missing one.)
    const std::string none = "\n";
    for (const auto& [key, slider] : named) {
        const std::string value = IniGetString(ini, key, none);
        if (slider && value != none) slider->Position = float(slider->NameToPosition(value));
    }
    const std::string particles = IniGetString(ini, "particles", none);
    // Particles are stored as a number rather than a name, so they are parsed instead of looked
    // up.
    if (p.ParticleSlider && IsNumber(particles)) p.ParticleSlider->Position = float(TextToInt(particles));
    // Whatever the file says, every slider stays within its range (a position past the
    // resolution list reads as the first mode).
    if (p.ResolutionSlider && Round(p.ResolutionSlider->Position) > p.ResolutionSlider->Maximum)
        p.ResolutionSlider->Position = 0;
    ClampPositions();
    // The globals are set here as well, so they match the loaded file before the sliders' first
    // frame writes them.
    if (p.AutoSlider) AutoScaleEnabled = byte(TruncToInt(p.AutoSlider->Position));
    if (p.ParticleSlider) ParticleLimit = TruncToInt(p.ParticleSlider->Position);
    if (p.DetailSlider) DetailLevel = byte(TruncToInt(p.DetailSlider->Position));
    if (p.FxSlider) FxLevel = TruncToInt(p.FxSlider->Position);
    return 0;
}

int mTScreenModeSelector::SaveConfig() {
    // With no storage path or no playfield, nothing is written.
    if (Storage.empty() || !Playfield) return 0;
    auto& p = *Playfield;
    // The existing file is read first, and IniAddLine adds the lines to it.
    IniFile lines = LoadTextList(Storage);
    // A missing slider writes an empty value.
    auto name = [](const mTScreenModeSelector_SliderPtr& s) {
        return s ? s->PositionToName(Round(s->Position)) : std::string();
    };
    IniAddLine(lines, "Screen Mode = " + name(p.ScreenModeSlider));
    // The Driver line is written only when the slider has names, and Build gives it names only
    // when the driver row is shown.
    if (p.DriverSlider && !p.DriverSlider->Names.empty()) IniAddLine(lines, "Driver = " + name(p.DriverSlider));
    IniAddLine(lines, "AutoScale = " + name(p.AutoSlider));
    IniAddLine(lines, "Resolution = " + name(p.ResolutionSlider));
    IniAddLine(lines, "Delta = " + name(p.DeltaSlider));
    IniAddLine(lines,
               "Detail = " + (p.DetailSlider ? p.DetailSlider->PositionToName(TruncToInt(p.DetailSlider->Position))
                                             : std::string()));
    IniAddLine(lines, "FX = " + name(p.FxSlider));
    // Particles come from the global, which the particle slider keeps in step.
    IniAddLine(lines, "Particles = " + std::to_string(ParticleLimit));
    // A data folder that cannot be written loses the settings; the game goes on.
    SaveTextList(lines, Storage);
    return 0;
}

void mTScreenModeSelector::Build(byte showScreenMode, byte showDriver, byte showDelta, byte showResolution,
                                 byte showParticles, byte showDetail, byte showFx, byte showAutoScale) {
    // Creating the playfield runs OnCreated, which makes all eight sliders whether or not their
    // rows are shown, so Run can always set their positions.
    Playfield = New<mTScreenModeSelector_Playfield>();
    auto& p = *Playfield;
    // Joystick port 0 is taken only when a joystick is attached.
    if (platform::JoystickCount() > 0) p.GuiSetJoyPort(0);
    p.GuiKeyboardSupportEnabled(0);

    const auto font = GuiFont();
    auto background = New<mTGuiPicture>();
    background->ImagePointer = GuiImage(kBackgroundPath);
    background->Blend = platform::SolidBlend;
    background->AddLast(&p, 0);
    background->MidPosx(50);
    background->MidPosy(50);
    auto heading = New<mTGuiText>();
    heading->Font = font;
    heading->Text = "VIDEO SETTINGS";
    heading->Red = 64, heading->Green = 160, heading->Blue = 255;
    heading->AddLast(&p, 0);
    heading->MidPosx(50);
    heading->y = 128;
    // cursor is the y of the next item. The first separator is at 160, then cursor moves by the
    // separator's height plus 32, then by 40 per shown row, so hidden rows leave no gap. With a
    // separator 4 pixels high, the first row sits at 196.
    int cursor = 160;
    const auto separator = GuiImage(kSeparatorPath);
    auto AddSeparator = [&] {
        auto line = New<mTGuiPicture>();
        line->ImagePointer = separator;
        line->AddLast(&p, 0);
        line->MidPosx(50);
        line->y = float(cursor);
    };
    AddSeparator();
    // A missing separator image adds no height.
    cursor += (separator ? platform::ImageHeight(separator) : 0) + 32;

    struct Row {
        byte shown;
        mTScreenModeSelector_SliderPtr slider;
        bool big;
        const char* title;
        const char* names;  // null: a number
    };
    const Row rows[] = {
        {showScreenMode, p.ScreenModeSlider, false, "SCREEN MODE", "FULLSCREEN,WINDOWED"},
        {showDriver, p.DriverSlider, false, "DRIVER", "DIRECTX,OPENGL"},
        {showDelta, p.DeltaSlider, false, "DELTA TIMING", "OFF,ON"},
        {showAutoScale, p.AutoSlider, false, "AUTO SCALE", "OFF,ON"},
        {showResolution, p.ResolutionSlider, true, "RESOLUTION", nullptr},
        {showParticles, p.ParticleSlider, true, "PARTICLES", nullptr},
        {showDetail, p.DetailSlider, true, "DETAIL", "LOW,MEDIUM,HIGH,VERY HIGH"},
        {showFx, p.FxSlider, true, "FX", "NONE,NORMAL,ALL"},
    };
    for (const auto& row : rows) {
        if (!row.shown) continue;
        auto& s = *row.slider;
        // Big sliders start at x 161 and small ones at x 244. LayOutRows moves both afterwards.
        if (row.big)
            SkinSliderBig(s, 161, cursor, font, row.title);
        else
            SkinSliderSmall(s, 244, cursor, font, row.title);
        s.AddLast(&p, 0);
        // Two names give positions 0 and 1; four names give 0 to 3.
        if (row.names) s.SetNames(row.names, ",");
        s.GuiKeyboardSupportEnabled = 1;
        cursor += 40;
    }
    AddSeparator();
    auto start = New<mTScreenModeSelector_StartGame>();
    start->ImagePointer = GuiImage("gfx/gui/buttonstart.png");
    start->ImagePointerMouseOver = GuiImage("gfx/gui/buttonstartmouseover.png");
    start->AddLast(&p, 0);
    start->MidPosx(50);
    // The start button sits 16 pixels above the playfield's bottom edge.
    start->y = float(p.Height - start->GetHeight() - 16);
    start->MouseOverCorrectionLeft = start->MouseOverCorrectionRight = 28;
    start->MouseOverCorrectionTop = start->MouseOverCorrectionBottom = 28;
    start->GuiKeyboardSupportEnabled = 1;
    p.StartGameButtont = start;
    // Stored so Run takes the driver choice only when the driver row was offered.
    DriverShown = showDriver;
    // The bound settings, written by the sliders at every frame.
    const std::weak_ptr<mTScreenModeSelector_Slider> resolution = p.ResolutionSlider;
    // The weak pointer keeps the callback from holding the resolution slider alive after Destroy
    // releases it. A screen-mode value of 1 ghosts the resolution slider.
    p.ScreenModeSlider->SyncByte = [resolution](byte v) {
        if (const auto r = resolution.lock()) r->Ghost = v;
    };
    p.AutoSlider->SyncByte = [](byte v) { AutoScaleEnabled = v; };
    p.DeltaSlider->SyncByte = [](byte v) { DeltaTimingSwitch = v; };
    p.DetailSlider->SyncByte = [](byte v) { DetailLevel = v; };
    p.FxSlider->SyncInt = [](int v) { FxLevel = v; };
    p.ParticleSlider->SyncInt = [](int v) { ParticleLimit = v; };
    // SetNames gives the named sliders their maximum; the numbers' ranges are fixed.
    p.DetailSlider->Maximum = 3;
    p.FxSlider->Maximum = 2;
    p.ParticleSlider->Maximum = kParticleMaximum;

    // Names the resolution slider from the list as it stands now. Modes added later are not
    // offered until the window is built again.
    p.AddScreenModes();
    std::vector<mTGuiHorizontalSlider*> shown;
    for (const auto& row : rows)
        if (row.shown) shown.push_back(row.slider.get());
    // Only the shown sliders are aligned, against the playfield's width.
    LayOutRows(shown, p.Width);
}

mTScreenmodePtr mTScreenModeSelector::Run(byte showScreenMode, byte showDriver, byte showDelta, byte showResolution,
                                          byte showParticles, byte showDetail, byte showFx, byte showAutoScale) {
    Stack->In();
    Set();
    if (!platform::GraphicsOpen()) {
        const auto background = GuiImage(kBackgroundPath);
        const int w = background ? platform::ImageWidth(background) : kFallbackWidth;
        const int h = background ? platform::ImageHeight(background) : kFallbackHeight;
        ::OpenGraphics(w, h, 0, 60, 0);
        SetWindowIcon("quellar.ico");
    }
    if (ScreenModeList.empty()) {
        // Nothing to offer: the desktop's own mode, or else a window.
        auto mode = New<mTScreenmode>();
        // The desktop counts as known only when both of its sizes are above 0.
        const bool desktop = DesktopWidth > 0 && DesktopHeight > 0;
        mode->Width = desktop ? DesktopWidth : 1152;
        mode->Height = desktop ? DesktopHeight : 768;
        mode->Depth = desktop ? DesktopDepth : 0;
        mode->Hertz = desktop ? DesktopHertz : 60;
        ScreenModeList.push_back(mode);
    }
    if (Playfield && !Playfield->ScreenModeSlider) {
        // Taken down by Destroy: build afresh rather than beside the old one.
        Playfield->Remove(this);
        Playfield.reset();
    }
    if (!Playfield)
        Build(showScreenMode, showDriver, showDelta, showResolution, showParticles, showDetail, showFx, showAutoScale);
    auto& p = *Playfield;
    // Positions start from the globals and are clamped. The factory file and then the user's
    // Storage file override them, so the user's choice wins over both.
    p.AutoSlider->Position = float(AutoScaleEnabled);
    p.ParticleSlider->Position = float(ParticleLimit);
    p.DetailSlider->Position = float(DetailLevel);
    p.FxSlider->Position = float(FxLevel);
    ClampPositions();
    LoadConfig(Factory);
    LoadConfig(Storage);

    EngineRun();

    SaveConfig();
    // Cleared so the next run of the window does not stop at once.
    RunStop = 0;
    Stack->Out();
    // Graphics are closed so the caller can open the chosen mode.
    platform::CloseGraphics();
    // DIRECTX is position 0. Any other driver position sets SecondRendererChosen, but only when
    // the driver row was shown.
    SecondRendererChosen = DriverShown && Round(p.DriverSlider->Position) != 0 ? 1 : 0;

    int chosen = Round(p.ResolutionSlider->Position);
    // A position outside the list falls back to the first mode, which Run has already made sure
    // exists.
    if (chosen < 0 || std::size_t(chosen) >= ScreenModeList.size()) chosen = 0;
    const mTScreenmode& listed = *ScreenModeList[std::size_t(chosen)];
    auto mode = New<mTScreenmode>();
    *mode = listed;
    // Any screen-mode position other than 0 (FULLSCREEN) returns the mode with depth 0.
    if (Round(p.ScreenModeSlider->Position) != 0) mode->Depth = 0;
    return mode;
}
