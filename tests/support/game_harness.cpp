// The game harness: the start-up with a scripted video settings window, the steps and clicks of a
// test, and the game's globals put back afterwards.
#include "tests/support/game_harness.h"

#include <utility>

namespace gametest {

namespace {

// The video settings window with the chosen mode set on its sliders in its first frame and START
// clicked in its second (press and release in one pump).
class ScriptedVideoWindow : public mTScreenModeSelector {
public:
    explicit ScriptedVideoWindow(ScreenChoice choice) : choice_(choice) {}

    // The selector's own frame runs first. On frame 0 the sliders are set and the mouse is moved
    // over START, and on frame 1 the button is pressed. Past 300 frames, RunStop is set to 99,
    // which bounds how long the script can wait.
    int Update() override {
        const int result = mTScreenModeSelector::Update();
        const auto& start = Playfield->StartGameButtont;
        if (frames_ == 0) {
            Playfield->ScreenModeSlider->Position = choice_.Windowed ? 1.0f : 0.0f;
            if (!choice_.Windowed) {
                bool found = false;
                // The resolution slider's position is the index into ScreenModeList, so a match at
                // index 2 sets 2.0f. The first match wins. If nothing matches, the failure is
                // recorded and the slider keeps its position.
                for (std::size_t i = 0; i < ScreenModeList.size(); ++i)
                    if (ScreenModeList[i]->Width == choice_.Width && ScreenModeList[i]->Height == choice_.Height) {
                        Playfield->ResolutionSlider->Position = float(i);
                        found = true;
                        break;
                    }
                EXPECT_TRUE(found) << choice_.Width << " x " << choice_.Height << " is not offered";
            }
            // Aims at the middle of START: a button at x 100 that is 80 wide gets x 140.
            platform::headless::SetMousePosition(start->x + float(start->GetWidth()) / 2,
                                                 start->y + float(start->GetHeight()) / 2);
        }
        if (frames_ == 1) {
            // A real window's mouse is the player's: there, START is pressed for them.
            if (platform::IsHeadless()) {
                platform::headless::TapMouseButton(1);  // pressed and released at once
            } else {
                start->OnMouseHit1();
            }
        }
        if (++frames_ > 300) RunStop = 99;
        return result;
    }

private:
    ScreenChoice choice_;
    int frames_ = 0;
};

}  // namespace

// Runs the same frame script without touching the sliders. On frame 1 it holds the button down
// without releasing it and calls OnPressed, so a test can act while START is held.
int StartPressingWindow::Update() {
    const int result = mTScreenModeSelector::Update();
    const auto& start = Playfield->StartGameButtont;
    if (frames_ == 0)
        platform::headless::SetMousePosition(start->x + float(start->GetWidth()) / 2,
                                             start->y + float(start->GetHeight()) / 2);
    if (frames_ == 1) {
        platform::headless::SetMouseButton(1, true);
        if (OnPressed) OnPressed();
    }
    if (++frames_ > 300) RunStop = 99;
    return result;
}

// A non-empty ReplacedFiles asks GameDataFolder for a private copy, because Write refuses to write
// into the shared installation.
GameHarness::GameHarness(GameOptions options)
    : options_(std::move(options)),
      data_(options_.RemovedFiles, !options_.ReplacedFiles.empty()),
      xdg_("XDG_DATA_HOME", home_.Path().string()) {
    for (const auto& [name, bytes] : options_.ReplacedFiles) data_.Write(name, bytes);
    // The headless back-end is reset first, so the desktop and modes set afterwards are the ones
    // the start-up finds. An empty Modes keeps the back-end's own list.
    testsupport::ResetFrameworkState();
    ClearGameGlobals();
    platform::headless::SetDesktop(options_.DesktopWidth, options_.DesktopHeight, 32, options_.DesktopHertz);
    if (!options_.Modes.empty()) platform::headless::SetGraphicsModes(options_.Modes);
}

// Releases the mouse button first, in case StartPressingWindow left it held. Then it clears the
// globals, graphics and framework state.
GameHarness::~GameHarness() {
    platform::headless::SetMouseButton(1, false);
    ClearGameGlobals();
    platform::CloseGraphics();
    testsupport::ResetFrameworkState();
}

void GameHarness::Boot() {
    GameStartupHooks hooks;
    const ScreenChoice choice = options_.Screen;
    hooks.MakeVideoSettingsWindow = [choice] { return New<ScriptedVideoWindow>(choice); };
    GameStartup(options_.Args, hooks);
    platform::headless::SetMouseButton(1, false);
    platform::headless::SetRefreshRate(options_.RefreshRate);
    if (!Transporter) PlaceStandInTransporter();
    dataFolder_ = DataFolder;
}

void GameHarness::BackToTitle() {
    for (int key : {kKeyEscape, Profile().ControlA->Key}) platform::headless::SetKey(key, false);
    platform::headless::SetMouseButton(1, false);
    ResetInputLatches();
    platform::headless::ClearDialogs();
    DataFolder = dataFolder_;
    // Deletes the saved progress and puts the round, score and pod counters back, so a level
    // reached in one test does not carry into the next. ExitGame runs last, after all of this is
    // reset.
    std::filesystem::remove(LevelProgressPath());
    LevelProgress = 1;
    ResetHighScores("?", 10);
    StartLevel = 1;
    GameRound = 1;
    LastScore = 0;
    PodsOut = PodIn = PodsSaved = 0;
    if (VideoPlayer) {
        VideoPlayer->Erase();
        VideoPlayer->Enabled = 0;
    }
    AttractVideoIndex = 0;
    TGamePlayfield& p = Playfield();
    p.Timer = 0;
    p.ScrollOffsetX = p.ScrollOffsetY = 0;
    p.ScrollCounter = 0;
    p.DBPodsOut = p.DBPodsTimer = 0;
    p.ProgressNotSavedTold = 0;
    GameEngine->ExitGame();
}

void GameHarness::Step(int count) {
    for (int i = 0; i < count; ++i) CurrentEngine->Update();
}

void GameHarness::Pass(int count) { testsupport::StepAndRender(count); }

// done is checked before each step. The result is the number of steps taken: 0 if done already
// held, and with budget 3 it is checked at most four times around three steps. It returns -1 if
// done never held.
int GameHarness::StepUntil(const std::function<bool()>& done, int budget) {
    for (int i = 0; i <= budget; ++i) {
        if (done()) return i;
        if (i < budget) Step();
    }
    return -1;
}

// The same as Pass, with a flip after each render.
void GameHarness::Frame(int count) {
    for (int i = 0; i < count; ++i) {
        Pass();
        EngineFlip();
    }
}

// The key is held down for exactly one engine step.
void GameHarness::Press(int key) {
    platform::headless::SetKey(key, true);
    Step();
    platform::headless::SetKey(key, false);
}

// Widget coordinates are relative to the playfield. The playfield at x 0 and a widget at x 100
// that is 200 wide give 200. Hover, press and release each get their own pass, because widgets
// react as they are drawn.
void GameHarness::Click(mTGui& widget) {
    const float x = Playfield().x + widget.x + float(widget.GetWidth()) / 2;
    const float y = Playfield().y + widget.y + float(widget.GetHeight()) / 2;
    platform::headless::SetMousePosition(x, y);
    Pass();
    platform::headless::SetMouseButton(1, true);
    Pass();
    platform::headless::SetMouseButton(1, false);
    Pass();
}

void GameHarness::ClickStartGame() {
    // Waits up to 200 steps for the menu's fade to finish before looking for START GAME. A failed
    // assert returns from here without clicking.
    ASSERT_GE(StepUntil([&] { return Playfield().GuiAlphaFade >= 1 && Playfield().OffsetGuiAlphaFade == 0; }, 200), 0);
    ASSERT_TRUE(MenuShows(Playfield().ButtonStartGame)) << "START GAME is not on the menu";
    Click(*Playfield().ButtonStartGame);
}

int GameHarness::StartGameAndPlay(int budget) {
    ClickStartGame();
    // Steps from the click until play begins, or -1 if play does not begin within the budget.
    return StepUntil([&] { return Mode() == TDirectorMode::kPlay; }, budget);
}

bool GameHarness::MenuShows(const std::shared_ptr<mTGui>& widget) {
    const auto page = Playfield().CurrentGuiPage();
    return widget && page && page->Contains(widget);
}

// Stops further spawns and zeroes the counters the level's end waits on.
void GameHarness::ClearLevel() {
    ResetLevelSpawns();
    CurrentEngine->SpriteCountdown = 0;
    PodsOut = PodIn = 0;
}

// Leaves a single thing to count: one end boss, with no delay before it comes.
void GameHarness::LeaveOnlyEndBoss() {
    ClearLevel();
    LevelParameters->EndBossMax = 1;
    LevelParameters->EndBossDelayCounter = 0;
    CurrentEngine->SpriteCountdown = 1;
}

// A plain sprite at x 3000 on the actors' layer, with its start position recorded as its origin.
void GameHarness::PlaceStandInTransporter() {
    auto transporter = New<TQuellarSprite>();
    transporter->Tattoo = 1;
    transporter->AddLast(SceneLayer(kActorsLayer).get());
    transporter->SetPosition(3000, TransporterHomeY());
    auto origin = std::make_shared<TQuellarSpriteExtension>();
    origin->OriginX = transporter->x;
    origin->OriginY = transporter->y;
    transporter->Extension = origin;
    Transporter = transporter;
}

void GameHarness::ClearGameGlobals() {
    worldtest::ClearSpawnTables();
    // Each sequencer is paused before the array is emptied.
    if (MusicSequencers[0]) MusicSequencers[0]->Pause();
    if (MusicSequencers[1]) MusicSequencers[1]->Pause();
    MusicSequencers = {};
    SfxQueue.Clear();
    StopSfxChannels();
    SceneLayers.clear();
    VideoPlayer.reset();
    VideoRecorder.reset();
    LogoPicture.reset();
    Transporter.reset();
    PlayerShip = nullptr;
    PlayerProfiles = {};
    GamePlayfield = nullptr;
    GameEngine.reset();
    ScreenModeSelector.reset();
    ScreenModeList.clear();
    CurrentEngine.reset();
    DefaultEngine.reset();
    // A fresh default record rather than null, so code that reads LevelParameters after the reset
    // still finds one.
    LevelParameters = std::make_shared<TLevelParameter>();
    ResetLevelSpawns();
    AttractVideos.clear();
    AttractVideoIndex = 0;
    SavedTitleScrollY = 0;
    PodsSaved = PodIn = PodsOut = PodsTransported = Playtime = SpawnPause = 0;
    GameRound = 1;
    LastScore = 0;
    ScrollSpeedX = ScrollSpeedY = 0;
    StartLevel = 1;
    LevelProgress = 1;
    MusicVolume = SfxVolume = 1.0f;
    MenuTitleFont = MenuItemFont = MenuTextFont = nullptr;
    MenuSeparatorImage = nullptr;
    DescentChannel = GameOverChannel = nullptr;
}

}  // namespace gametest
