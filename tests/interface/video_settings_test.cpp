// The video settings window, run headless in the installation folder with a scripted desktop and
// mode list: the mode list's filter and sort, the resolution texts, loading and saving
// "video.ini", the automatic-scaling ghost, the fallbacks, and Run ending on a START click.
#include "interface/video/video_settings.h"

#include "framework/files/inifile.h"
#include "framework/gui/guipage.h"
#include "framework/media/fonts.h"
#include "framework/media/images.h"
#include "framework/scene/engine.h"
#include "framework/settings.h"
#include "framework/system/display.h"
#include "interface/widgets/look.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"

#include "tests/support/framework_state.h"
#include "tests/support/full_disk.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::DisplayMode;

struct Mode {
    int w, h, d, hz;
    bool operator==(const Mode&) const = default;
};

std::vector<Mode> Listed() {
    std::vector<Mode> modes;
    for (const auto& m : ScreenModeList) modes.push_back({m->Width, m->Height, m->Depth, m->Hertz});
    return modes;
}

void SetList(const std::vector<Mode>& modes) {
    ScreenModeList.clear();
    for (const auto& m : modes) {
        auto mode = New<mTScreenmode>();
        mode->Width = m.w, mode->Height = m.h, mode->Depth = m.d, mode->Hertz = m.hz;
        ScreenModeList.push_back(mode);
    }
}

std::ostream& operator<<(std::ostream& os, const Mode& m) {
    return os << m.w << "x" << m.h << "x" << m.d << "@" << m.hz;
}

// The window with a frame script: Script runs after each update; a frame budget ends a run that
// the script never ends.
struct Harness : mTScreenModeSelector {
    std::function<void(Harness&, int frame)> Script;
    std::function<void(Harness&, int frame)> AfterRender;
    int Frames = 0;
    static constexpr int kBudget = 300;
    int Update() override {
        const int result = mTScreenModeSelector::Update();
        if (Script) Script(*this, Frames);
        if (++Frames >= kBudget) RunStop = 99;
        return result;
    }
    int Render() override {
        const int result = mTScreenModeSelector::Render();
        if (AfterRender) AfterRender(*this, Frames - 1);
        return result;
    }
};

class VideoSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetFrameworkState();
        RegisterStreamFontLoader();  // as the game's start-up does before it shows the window
        buildDir = std::filesystem::current_path();
        const char* dist = std::getenv("QUELLAR_DIST_DIR");
        ASSERT_NE(dist, nullptr);
        std::filesystem::current_path(dist);
        platform::headless::SetDesktop(1920, 1080, 32, 60);
        platform::headless::SetGraphicsModes({{640, 480, 32, 60}, {1024, 768, 32, 60}, {1366, 768, 32, 60}});
        ReadDesktopMode();
        SetList({{640, 480, 32, 60}, {1024, 768, 32, 60}, {1366, 768, 32, 60}});
        AutoScaleEnabled = 1;
        DeltaTimingSwitch = 0;
        DetailLevel = 2;
        FxLevel = 2;
        ParticleLimit = 100;
        Fresh();
    }
    // A new window, as in a new process.
    void Fresh() {
        if (window) window->Destroy();
        window = New<Harness>();
        ScreenModeSelector = window;
        window->Factory = dir / "factory.ini";
        window->Storage = dir / "video.ini";
        window->Flicker = 1;
    }
    void TearDown() override {
        if (ScreenModeSelector) ScreenModeSelector->Destroy();
        window.reset();
        CurrentEngine.reset();
        while (Stack->Out()) {
        }
        ScreenModeList.clear();
        if (platform::GraphicsOpen()) platform::CloseGraphics();
        std::filesystem::current_path(buildDir);
    }
    // Runs the window as the game does (every slider but the renderer) until START is clicked in
    // the second frame.
    mTScreenmodePtr RunToStart() {
        if (!window->Script) window->Script = [](Harness& h, int frame) { PressStart(h, frame, 0); };
        window->Frames = 0;
        auto mode = window->Run(1, 0, 1, 1, 1, 1, 1, 1);
        EXPECT_LT(window->Frames, Harness::kBudget) << "START never ended the run";
        return mode;
    }
    // The pointer goes to the middle of START; the button goes down a frame later.
    static void PressStart(Harness& h, int frame, int at) {
        const auto& start = h.Playfield->StartGameButtont;
        if (frame == at) {
            platform::headless::SetMouseButton(1, false);
            platform::headless::SetMousePosition(start->x + float(start->GetWidth()) / 2,
                                                 start->y + float(start->GetHeight()) / 2);
        }
        if (frame == at + 1) platform::headless::SetMouseButton(1, true);
    }
    mTScreenModeSelector_Playfield& Page() { return *window->Playfield; }

    std::filesystem::path buildDir;
    testsupport::TempDir dir;
    std::shared_ptr<Harness> window;
};

}  // namespace

TEST(ScreenModeList, TheBubbleSortMovesOnlyModesBothWiderAndTallerAndOrdersRatesOfOneSize) {
    const struct {
        std::vector<Mode> in, out;
    } cases[] = {
        // Wider but not taller: left as it is.
        {{{1280, 720, 32, 60}, {1024, 768, 32, 60}}, {{1280, 720, 32, 60}, {1024, 768, 32, 60}}},
        {{{1920, 1080, 32, 60}, {640, 480, 32, 60}, {800, 600, 32, 60}},
         {{640, 480, 32, 60}, {800, 600, 32, 60}, {1920, 1080, 32, 60}}},
        // The comparison is no ordering: the passes decide where 1280 x 1024 ends up.
        {{{1280, 1024, 32, 60}, {1280, 720, 32, 60}, {1024, 768, 32, 60}, {800, 600, 32, 60}},
         {{800, 600, 32, 60}, {1280, 1024, 32, 60}, {1280, 720, 32, 60}, {1024, 768, 32, 60}}},
        // One size: the lower rate first; depth is not compared.
        {{{1024, 768, 32, 85}, {1024, 768, 16, 75}, {1024, 768, 32, 60}},
         {{1024, 768, 32, 60}, {1024, 768, 16, 75}, {1024, 768, 32, 85}}},
        {{{1024, 768, 32, 60}, {1024, 768, 16, 60}}, {{1024, 768, 32, 60}, {1024, 768, 16, 60}}},
        {{}, {}},
        {{{800, 600, 32, 60}}, {{800, 600, 32, 60}}},
    };
    for (const auto& c : cases) {
        SetList(c.in);
        SortScreenModes();
        EXPECT_EQ(Listed(), c.out) << "from " << testing::PrintToString(c.in);
    }
    // A swap exchanges the values only: the flags stay with their places.
    SetList({{1920, 1080, 32, 60}, {640, 480, 32, 60}});
    ScreenModeList[0]->Flags = 7;
    SortScreenModes();
    EXPECT_EQ(ScreenModeList[0]->Width, 640);
    EXPECT_EQ(ScreenModeList[0]->Flags, 7);
    ScreenModeList.clear();
}

TEST(ScreenModeList, TheResolutionTextNamesDepthAndRateOnlyWhenKnown) {
    const struct {
        mTScreenmode mode;
        const char* text;
    } cases[] = {
        // clang-format off
        {[] { mTScreenmode m; m.Width = 1024, m.Height = 768, m.Depth = 32, m.Hertz = 60; return m; }(),
         "1024 x 768, 32 Bit, 60Hz"},
        {[] { mTScreenmode m; m.Width = 800, m.Height = 600, m.Depth = 16; return m; }(), "800 x 600, 16 Bit, "},
        {[] { mTScreenmode m; m.Width = 1152, m.Height = 768, m.Hertz = 60; return m; }(), "1152 x 768, 60Hz"},
        {[] { mTScreenmode m; m.Width = 640, m.Height = 480; return m; }(), "640 x 480"},
        // clang-format on
    };
    for (const auto& c : cases) EXPECT_EQ(ResolutionText(c.mode), c.text);
}

TEST(ScreenModeList, TheGamesTwoRangesFilterTheDisplayModes) {
    testsupport::ResetFrameworkState();
    platform::headless::SetDesktop(1920, 1080, 32, 60);
    platform::headless::SetGraphicsModes({
        {640, 480, 32, 60},
        {800, 600, 16, 60},
        {1024, 768, 32, 0},   // no rate: the desktop's
        {1024, 768, 32, 60},  // the same again
        {1024, 768, 8, 60},   // depth too low
        {800, 600, 32, 85},   // rate out of range
        {1280, 720, 32, 60},  // too wide for the first range, too low for the second
        {1366, 768, 32, 60},  // the desktop's 16:9
        {1440, 900, 32, 60},  // 16:10
        {1280, 1024, 32, 60},
    });
    ReadDesktopMode();
    ScreenModeList.clear();
    AddScreenModesInRange(640, 1024, 480, 768, 16, 32, 60, 60, 0);
    AddScreenModesInRange(1152, 1440, 768, 900, 16, 32, 60, 60, 1);
    EXPECT_EQ(Listed(),
              (std::vector<Mode>{{640, 480, 32, 60}, {800, 600, 16, 60}, {1024, 768, 32, 60}, {1366, 768, 32, 60}}));
    ScreenModeList.clear();
    platform::headless::Reset();
}

TEST_F(VideoSettingsTest, SettingsLoadFromTheFactoryFileThenThePlayersCopy) {
    const char* factory =
        "Screen Mode = WINDOWED\r\nAutoScale = ON\r\nDelta = OFF\r\nDetail = HIGH\r\nFX = ALL\r\n"
        "Particles = 200\r\n";
    const struct {
        const char* what;
        const char* factory;  // null: no file
        const char* user;     // null: no file
        int screenMode, resolution, particles, detail, fx, autoScale, delta;
    } cases[] = {
        {"no files: the globals", nullptr, nullptr, 0, 0, 100, 2, 2, 1, 0},
        {"factory only", factory, nullptr, 1, 0, 200, 2, 2, 1, 0},
        {"lower-case lines", factory, "screen mode = fullscreen\nfx = normal\ndelta = on\n", 0, 0, 200, 2, 1, 1, 1},
        {"upper-case WINDOWED", nullptr, "SCREEN MODE = WINDOWED\r\n", 1, 0, 100, 2, 2, 1, 0},
        {"a known resolution in any case", factory, "Resolution = 1024 X 768, 32 bit, 60HZ\r\n", 1, 1, 200, 2, 2, 1, 0},
        {"an unknown resolution", factory, "Resolution = 2560 x 1440, 32 Bit, 60Hz\r\n", 1, 0, 200, 2, 2, 1, 0},
        {"particles in range", factory, "Particles = 350\r\n", 1, 0, 350, 2, 2, 1, 0},
        {"too many particles", factory, "Particles = 5000\r\n", 1, 0, 1000, 2, 2, 1, 0},
        {"negative particles", factory, "Particles = -20\r\n", 1, 0, 0, 2, 2, 1, 0},
        {"an unknown name", factory, "Detail = ULTRA\r\nAutoScale = maybe\r\n", 1, 0, 200, 0, 2, 0, 0},
        {"garbage", factory, "\x01\x02\xff=\n==\nScreen Mode\nDetail\n = 7\nParticles = lots\n", 1, 0, 200, 2, 2, 1, 0},
        {"detail and effects", factory, "Detail = very high\r\nFX = none\r\nAutoScale = OFF\r\n", 1, 0, 200, 3, 0, 0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(window->Factory);
        std::filesystem::remove(window->Storage);
        if (c.factory) testsupport::WriteText(window->Factory, c.factory);
        if (c.user) testsupport::WriteText(window->Storage, c.user);
        AutoScaleEnabled = 1, DeltaTimingSwitch = 0, DetailLevel = 2, FxLevel = 2, ParticleLimit = 100;
        Fresh();
        const auto mode = RunToStart();
        auto& p = Page();
        EXPECT_EQ(p.ScreenModeSlider->Position, c.screenMode);
        EXPECT_EQ(p.ResolutionSlider->Position, c.resolution);
        EXPECT_EQ(p.ParticleSlider->Position, c.particles);
        EXPECT_EQ(ParticleLimit, c.particles);
        EXPECT_EQ(DetailLevel, c.detail);
        EXPECT_EQ(FxLevel, c.fx);
        EXPECT_EQ(AutoScaleEnabled, c.autoScale);
        EXPECT_EQ(DeltaTimingSwitch, c.delta);
        ASSERT_TRUE(mode);
        const auto& listed = *ScreenModeList[std::size_t(c.resolution)];
        EXPECT_EQ(mode->Width, listed.Width);
        EXPECT_EQ(mode->Depth, c.screenMode == 1 ? 0 : 32);  // a window has no depth
        EXPECT_EQ(listed.Depth, 32);                         // the list keeps its own
        EXPECT_EQ(p.ResolutionSlider->Ghost, c.screenMode);
    }
}

TEST_F(VideoSettingsTest, AutoScaleIsGhostedInAWindowAndAtTheDesktopsAspect) {
    const struct {
        const char* user;
        byte ghost;
    } cases[] = {
        {"Screen Mode = FULLSCREEN\r\nResolution = 1366 x 768, 32 Bit, 60Hz\r\n", 1},  // 16:9 like the desktop
        {"Screen Mode = FULLSCREEN\r\nResolution = 1024 x 768, 32 Bit, 60Hz\r\n", 0},  // 4:3
        {"Screen Mode = WINDOWED\r\nResolution = 1024 x 768, 32 Bit, 60Hz\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        testsupport::WriteText(window->Storage, c.user);
        Fresh();
        RunToStart();
        EXPECT_EQ(Page().AutoSlider->Ghost, c.ghost);
    }
}

TEST_F(VideoSettingsTest, SavingKeepsOtherLinesAndASecondSaveWritesLowerCase) {
    testsupport::WriteText(window->Storage, "; my notes\r\nVsync = 1\r\nScreen Mode = WINDOWED\r\n");
    RunToStart();
    EXPECT_EQ(LoadTextList(window->Storage), (TextList{"; my notes", "Vsync = 1", "screen mode = windowed",
                                                       "AutoScale = on", "Resolution = 640 x 480, 32 bit, 60hz",
                                                       "Delta = off", "Detail = high", "FX = all", "Particles = 100"}));
    EXPECT_EQ(testsupport::ReadRaw(window->Storage).substr(0, 12), "; my notes\r\n");
    RunToStart();
    const TextList second = LoadTextList(window->Storage);
    EXPECT_EQ(second.size(), 9u);
    EXPECT_EQ(second[3], "autoscale = on");
    EXPECT_EQ(second[8], "particles = 100");
    EXPECT_EQ(Page().ScreenModeSlider->Position, 1);  // and it reads back the same
}

TEST_F(VideoSettingsTest, AFullDiskLeavesThePlayersFileAsItWas) {
    const std::string before = "Screen Mode = WINDOWED\r\n";
    testsupport::WriteText(window->Storage, before);
    {
        testsupport::FullDisk full;
        RunToStart();
    }
    EXPECT_EQ(testsupport::ReadRaw(window->Storage), before);
}

TEST_F(VideoSettingsTest, ASecondRunReusesTheWidgetsAndRereadsTheFiles) {
    testsupport::WriteText(window->Storage, "Screen Mode = WINDOWED\r\n");
    RunToStart();
    const auto slider = Page().ScreenModeSlider;
    const auto page = Page().CurrentGuiPage();
    const auto widgets = page->Count();
    testsupport::WriteText(window->Storage, "Screen Mode = FULLSCREEN\r\nParticles = 640\r\n");
    const auto mode = RunToStart();
    EXPECT_EQ(Page().ScreenModeSlider, slider);
    EXPECT_EQ(Page().CurrentGuiPage(), page);
    EXPECT_EQ(page->Count(), widgets);
    EXPECT_EQ(slider->Position, 0);
    EXPECT_EQ(ParticleLimit, 640);
    EXPECT_EQ(mode->Depth, 32);
    EXPECT_EQ(window->Playfieldlist.Count(), 1u);
}

TEST_F(VideoSettingsTest, AShortModeListStillGivesAMode) {
    // One mode: a slider with nothing to slide over.
    SetList({{1024, 768, 32, 60}});
    auto mode = RunToStart();
    ASSERT_TRUE(mode);
    EXPECT_EQ(Page().ResolutionSlider->Maximum, 0);
    EXPECT_EQ(mode->Width, 1024);
    window->Destroy();
    ScreenModeSelector = window;
    // None at all: the desktop's mode.
    ScreenModeList.clear();
    mode = RunToStart();
    EXPECT_EQ((Mode{mode->Width, mode->Height, mode->Depth, mode->Hertz}), (Mode{1920, 1080, 32, 60}));
    window->Destroy();
    ScreenModeSelector = window;
    // And without a known desktop: a window of the game's size.
    ScreenModeList.clear();
    DesktopWidth = DesktopHeight = 0;
    mode = RunToStart();
    EXPECT_EQ((Mode{mode->Width, mode->Height, mode->Depth, mode->Hertz}), (Mode{1152, 768, 0, 60}));
}

TEST_F(VideoSettingsTest, TheWindowShowsEverySliderAndEndsOnAStartClick) {
    testsupport::WriteText(window->Factory,
                           "Screen Mode = WINDOWED\r\nDetail = HIGH\r\nFX = ALL\r\nParticles = 200\r\n");
    platform::Pixmap shot;
    int clickedAt = -1;
    window->Script = [&](Harness& h, int frame) {
        PressStart(h, frame, 5);
        if (h.RunStop == 0 && frame == 6) clickedAt = frame;
    };
    window->AfterRender = [&](Harness&, int frame) {
        if (frame == 4) shot = GrabScreen();
    };
    const auto mode = RunToStart();
    EXPECT_EQ(window->Frames, 7);  // the loop ended in the frame of the click
    EXPECT_EQ(clickedAt, 6);
    EXPECT_EQ(mode->Depth, 0);
    EXPECT_FALSE(platform::GraphicsOpen());  // the window closes behind it
    ASSERT_EQ(shot.Width, 560);
    ASSERT_EQ(shot.Height, 620);
    std::filesystem::create_directories(buildDir / "screenshots");
    testsupport::WritePng((buildDir / "screenshots/video-settings.png").string(), shot);

    // What the picture shows: a lit background, a knob on each slider's track, and the
    // RESOLUTION slider (ghosted by WINDOWED) darker than the PARTICLES slider below it.
    auto level = [&](int left, int top, int width, int height) {
        double sum = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) {
                const auto c = shot.Read(x, y);
                sum += platform::RedOf(c) + platform::GreenOf(c) + platform::BlueOf(c);
            }
        return sum / (width * height);
    };
    EXPECT_GT(level(0, 0, 560, 620), 10);
    auto& p = Page();
    const auto knob = [&](const mTScreenModeSelector_SliderPtr& s) {
        return level(int(s->x + s->KnobOffset()), int(s->y), s->GrabSize, s->Height);
    };
    for (const auto& s : {p.ScreenModeSlider, p.DeltaSlider, p.AutoSlider, p.ResolutionSlider, p.ParticleSlider,
                          p.DetailSlider, p.FxSlider})
        EXPECT_GT(knob(s), level(0, 0, 40, 40)) << s->Title << " shows no knob";
    EXPECT_LT(knob(p.ResolutionSlider), knob(p.ParticleSlider));
}

// Each row reads title, slider, value from left to right, apart, and the value ends inside the
// window's frame: with the game's font and the longest resolution text the game can offer.
// START clicked with press and release in one pump, as a touchpad tap or a synthetic click
// sends them: the run ends in that frame.
TEST_F(VideoSettingsTest, AClickWithinOnePumpOnStartEndsTheRun) {
    window->Script = [](Harness& h, int frame) {
        const auto& start = h.Playfield->StartGameButtont;
        if (frame == 3)
            platform::headless::SetMousePosition(start->x + float(start->GetWidth()) / 2,
                                                 start->y + float(start->GetHeight()) / 2);
        if (frame == 5) platform::headless::TapMouseButton(1);
    };
    const auto mode = RunToStart();
    ASSERT_TRUE(mode);
    EXPECT_EQ(window->Frames, 6);  // the loop ended in the frame of the click
}

// START pressed while a frame is presented and released during the next frame's update, before
// START is drawn (a busy machine delays the render): the click ends the run in that frame.
TEST_F(VideoSettingsTest, AClickReleasedBeforeStartIsDrawnEndsTheRun) {
    window->Script = [](Harness& h, int frame) {
        const auto& start = h.Playfield->StartGameButtont;
        if (frame == 3)
            platform::headless::SetMousePosition(start->x + float(start->GetWidth()) / 2,
                                                 start->y + float(start->GetHeight()) / 2);
        if (frame == 6) platform::headless::ReleaseMouseButton(1);
    };
    window->AfterRender = [](Harness&, int frame) {
        if (frame == 5) platform::headless::SetMouseButton(1, true);
    };
    const auto mode = RunToStart();
    ASSERT_TRUE(mode);
    EXPECT_EQ(window->Frames, 7) << "the click was lost";
}

TEST_F(VideoSettingsTest, TitlesSlidersAndValuesStandApartInsideTheWindow) {
    SetList({{640, 480, 32, 60}, {1024, 768, 32, 60}, {1440, 900, 32, 120}});
    RunToStart();
    auto& p = Page();
    const int frame = 24;  // the rows' panels in the background picture end this far from the sides
    const float sliderEnd = p.FxSlider->x + float(p.FxSlider->Width);
    for (const auto& s : {p.ScreenModeSlider, p.DeltaSlider, p.AutoSlider, p.ResolutionSlider, p.ParticleSlider,
                          p.DetailSlider, p.FxSlider}) {
        SCOPED_TRACE(s->Title);
        std::vector<std::string> values = s->Names;
        if (values.empty()) values = {"0", std::to_string(s->Maximum)};
        int widest = 0;
        for (const auto& v : values) widest = std::max(widest, TextWidthIn(s->Font, v));
        EXPECT_GE(s->TitleX, frame);
        EXPECT_LT(float(s->TitleX + TextWidthIn(s->Font, s->Title)), s->x) << "the title runs under the slider";
        EXPECT_LT(s->x + float(s->Width), float(s->TextX)) << "the value runs over the slider";
        EXPECT_LE(s->TextX + widest, p.Width - frame) << "the value runs out of the window";
        EXPECT_FLOAT_EQ(s->x + float(s->Width), sliderEnd) << "the sliders end in one column";
        EXPECT_EQ(s->TextX, p.FxSlider->TextX) << "the values stand in one column";
    }
    EXPECT_EQ(p.ResolutionSlider->Names.back(), "1440 x 900, 32 Bit, 120Hz");
}

TEST_F(VideoSettingsTest, AHoveredSliderPulsesOnlyWhileTheWindowFlickers) {
    for (const byte flicker : {byte(1), byte(0)}) {
        SCOPED_TRACE(int(flicker));
        Fresh();
        window->Flicker = flicker;
        float reds[2] = {0, 0};
        window->Script = [&](Harness& h, int frame) {
            const auto& s = h.Playfield->ParticleSlider;
            if (frame == 0)
                platform::headless::SetMousePosition(s->x + s->KnobOffset() + float(s->GrabSize) / 2,
                                                     s->y + float(s->Height) / 2);
            // Hovered from the first drawn frame on (the script runs before each frame is drawn):
            // 25 steps of -5 reach 130, the 26th turns at 128, the 27th climbs again.
            if (frame == 26) reds[0] = s->SliderImageMouseOverRed;
            if (frame == 27) reds[1] = s->SliderImageMouseOverRed;
            PressStart(h, frame, 28);
        };
        RunToStart();
        if (flicker) {
            EXPECT_EQ(reds[0], 128);
            EXPECT_EQ(reds[1], 133);
        } else {
            EXPECT_EQ(reds[0], 255);
            EXPECT_EQ(reds[1], 255);
        }
    }
}

TEST_F(VideoSettingsTest, TheRendererIsReadAndSavedOnlyWhenItsSliderIsShown) {
    testsupport::WriteText(window->Storage, "Driver = OPENGL\r\n");
    window->Script = [](Harness& h, int frame) { PressStart(h, frame, 0); };
    window->Run(1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(Page().DriverSlider->Position, 1);
    EXPECT_EQ(SecondRendererChosen, 1);
    EXPECT_EQ(LoadTextList(window->Storage).front(), "driver = opengl");
    // The game's way: no renderer slider, and the file's line is left alone.
    Fresh();
    RunToStart();
    EXPECT_EQ(SecondRendererChosen, 0);
    EXPECT_EQ(LoadTextList(window->Storage).front(), "driver = opengl");
}
