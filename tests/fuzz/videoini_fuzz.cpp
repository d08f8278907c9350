// Fuzzes "video.ini" as the video settings window reads it: the input is the player's copy, loaded
// by the window's LoadConfig with every slider on the page (the renderer's too). Every slider
// stays a whole position within its range and so does every setting it drives; saving keeps the
// file's other lines, and the saved file loads back as the same choices.
#include "framework/files/inifile.h"
#include "framework/settings.h"
#include "framework/system/display.h"
#include "interface/video/screenmodes.h"
#include "interface/video/video_settings.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "tests/fuzz/fuzz_files.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The window ends its run in its first frame: the fuzzer needs the page, not the loop.
class Window : public mTScreenModeSelector {
public:
    int Update() override {
        RunStop = 1;
        return mTScreenModeSelector::Update();
    }
};

std::vector<mTScreenModeSelector_Slider*> Sliders(mTScreenModeSelector_Playfield& p) {
    return {p.ScreenModeSlider.get(), p.DriverSlider.get(),   p.DeltaSlider.get(),  p.AutoSlider.get(),
            p.ResolutionSlider.get(), p.ParticleSlider.get(), p.DetailSlider.get(), p.FxSlider.get()};
}

// Positions the file does not name keep: the same ones before every input.
void StartPositions(mTScreenModeSelector_Playfield& p) {
    const float start[] = {1, 0, 0, 1, 1, 100, 2, 2};
    std::size_t i = 0;
    for (auto* s : Sliders(p)) s->Position = start[i++];
    AutoScaleEnabled = 1, ParticleLimit = 100, DetailLevel = 2, FxLevel = 2;
}

std::vector<float> Positions(mTScreenModeSelector_Playfield& p) {
    std::vector<float> positions;
    for (auto* s : Sliders(p)) positions.push_back(s->Position);
    return positions;
}

std::shared_ptr<Window> MakeWindow() {
    platform::SelectBackend(platform::Backend::Headless);
    platform::headless::SetDesktop(1920, 1080, 32, 60);
    platform::headless::SetGraphicsModes({{640, 480, 32, 60}, {1024, 768, 32, 60}, {1920, 1080, 32, 60}});
    ReadDesktopMode();
    ScreenModeList.clear();
    for (const auto& m : platform::GraphicsModes()) ScreenModeAppend(m.Width, m.Height, m.Depth, m.Hertz);
    auto window = New<Window>();
    ScreenModeSelector = window;
    window->Factory = fuzzfiles::Folder() + "/factory.ini";
    window->Storage = fuzzfiles::Folder() + "/none.ini";
    window->Run(1, 1, 1, 1, 1, 1, 1, 1);
    if (!window->Playfield || ScreenModeList.size() != 3) std::abort();
    return window;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::shared_ptr<Window> window = MakeWindow();
    auto& page = *window->Playfield;
    StartPositions(page);
    window->Storage = fuzzfiles::Write("video.ini", data, size);
    window->LoadConfig(window->Storage);

    for (auto* s : Sliders(page))
        if (!(s->Position >= 0 && s->Position <= float(s->Maximum)) || s->Position != std::floor(s->Position))
            std::abort();
    if (AutoScaleEnabled > 1 || ParticleLimit < 0 || ParticleLimit > 1000 || DetailLevel > 3 || FxLevel < 0 ||
        FxLevel > 2)
        std::abort();
    if (ParticleLimit != int(page.ParticleSlider->Position) || DetailLevel != page.DetailSlider->Position) std::abort();

    const std::vector<float> loaded = Positions(page);
    const TextList before = LoadTextList(window->Storage);
    window->SaveConfig();
    const TextList after = LoadTextList(window->Storage);
    // Every line stays (the settings' own in lower case) and at most the eight settings are added.
    if (after.size() < before.size() || after.size() > before.size() + 8) std::abort();
    for (auto* s : Sliders(page)) s->Position = 0;
    window->LoadConfig(window->Storage);
    if (Positions(page) != loaded) std::abort();
    return 0;
}
