#include "game/startup/gamemain.h"

#include "framework/files/container.h"
#include "framework/files/highscore.h"
#include "framework/files/playerprofile.h"
#include "framework/files/scenefiles.h"
#include "framework/gui/guipage.h"
#include "framework/media/fonts.h"
#include "framework/media/image_loaders.h"
#include "framework/media/resourcemanager.h"
#include "framework/media/sound_loaders.h"
#include "framework/media/spriteimage.h"
#include "framework/runtime_error.h"
#include "framework/scene/collisions.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "framework/scene/particles.h"
#include "framework/scene/stack.h"
#include "framework/settings.h"
#include "framework/system/display.h"
#include "framework/system/environment.h"
#include "game/play/gameengine.h"
#include "game/play/gameplayfield.h"
#include "game/play/playership.h"
#include "game/play/recording.h"
#include "game/startup/actor_families.h"
#include "game/startup/commandline.h"
#include "game/startup/loader.h"
#include "game/startup/screen.h"
#include "game/world/globals.h"
#include "game/world/letters.h"
#include "game/world/leveltable.h"
#include "game/world/resources.h"
#include "game/world/stargates.h"
#include "interface/menu/entries.h"
#include "interface/menu/menu_style.h"
#include "interface/video/screenmodes.h"
#include "interface/widgets/simple.h"
#include "platform/builtin_files.h"
#include "platform/graphics.h"
#include "platform/system.h"

#include <string>

namespace {

// The widget pictures and fonts the menus and the video settings window ask for by path.
constexpr const char* kGuiResources[] = {
    // clang-format off
    "gfx/gui/background.png",         "gfx/gui/separator.png",          "gfx/gui/separatorb.png",
    "gfx/gui/slidersurfacesmall.png", "gfx/gui/slidersurfacebig.png",   "gfx/gui/slidersmall.png",
    "gfx/gui/slidersmallmouseover.png", "gfx/gui/sliderbig.png",        "gfx/gui/sliderbigmouseover.png",
    "gfx/gui/buttonstart.png",        "gfx/gui/buttonstartmouseover.png", "gfx/gui/glowboxleftpart.png",
    "gfx/gui/glowboxcenterpart.png",  "gfx/gui/glowboxrightpart.png",   "fonts/md.ttf",
    "fonts/bd.ttf",
    // clang-format on
};

void SetControl(const mTPlayerControlSetPtr& control, const char* label, int key, int button) {
    control->Text = label;
    control->Key = key;
    if (button >= 0) control->JoystickButton = button;
}

void DefaultControls(mTPlayerProfile& profile) {
    SetControl(profile.ControlUp, "UP", 38, -1);
    SetControl(profile.ControlDown, "DOWN", 40, -1);
    SetControl(profile.ControlLeft, "LEFT", 37, -1);
    SetControl(profile.ControlRight, "RIGHT", 39, -1);
    SetControl(profile.ControlA, "GUNS", 77, 0);
    SetControl(profile.ControlB, "LASER", 188, 1);
    SetControl(profile.ControlC, "BOOST", 190, 2);
    SetControl(profile.ControlD, "NUKE", 191, 3);
}

// The screen-mode list of the video settings window: the small modes of any aspect, the large
// ones of the desktop's aspect only; 60 Hz when the display offers it, else 60 to 120.
void BuildScreenModeList() {
    const int maxHertz = HertzAvailable(60) ? 60 : 120;
    AddScreenModesInRange(640, 1024, 480, 768, 16, 32, 60, maxHertz, 0);
    AddScreenModesInRange(1152, 1440, 768, 900, 16, 32, 60, maxHertz, 1);
    SortScreenModes();
}

// The scene layers in drawing order: 0 to 9 by number, the recorded-sequence player, layer 11 (the
// actors) and layer 10 (the ground, in front of the actors) after them, then the beam layer 12 and
// layer 13 on top. Each scene layer carries its scroll state.
void ArrangeSceneLayers() {
    VideoRecorder = std::make_shared<TVideoRecorder>();
    VideoPlayer = InstallVideoPlayer(GamePlayfield.Get());
    for (int n = 0; n < kGameSceneLayerCount; ++n) {
        const auto layer = SceneLayer(n);
        layer->z = float(n);
        layer->Extension = std::make_shared<TQuellarLayerExtension>();
    }
    // The actors take the ground's place in the order, the ground theirs.
    SceneLayer(kActorsLayer)->z = float(kGroundLayer);
    SceneLayer(kGroundLayer)->z = float(kActorsLayer);
    SortLayers(GamePlayfield.Get(), 1);
}

// The menu's colours, spacing and separator, and one player: the second player's entries stay off.
void SetMenuStyle() {
    MenuTitleColor = {64, 160, 255};
    MenuHighlightColor = {64, 160, 255};
    MenuTextColor = {48, 96, 144};
    MenuMouseOverColor = {144, 224, 255};
    MenuGhostAlpha = 0.5f;
    MenuGhostColor = {32, 80, 128};
    MenuLineSpacing = 1.1f;
    WindowLineSpacing = 1.2f;
    MenuSeparatorGap = 3;
    MenuSeparatorImage = ResourceManager->Image("gfx/gui/separatorb.png", 1);
    MenuSeparatorAlpha = 1.0f;
    PlayerCount = 1;
}

void PlaceGamePlayfield() {
    TGamePlayfield& p = *GamePlayfield;
    if (JoystickCount > 0) p.GuiSetJoyPort(0);
    p.ColorFade = 0;
    p.OverlayAlphaFade = 0;
    p.CameraX = float(3000 - p.Width / 2);
    p.ZoomPointX = float(p.Width / 2);
    p.Height = 768;
    p.ClearScreenEnabled = 0;
    p.ZoomPointY = 384;
    p.PosY(50);
}

}  // namespace

int SetupGraphics() {
    const std::string aspect = DesktopAspectRatioName();
    const mTScreenmodePtr mode = ScreenModeSelector->Run(1, 0, 1, 1, 1, 1, 1, 1);
    ScreenModeSelector->Destroy();
    if (FxLevel == 0) SpriteMaskEnabled = 0;
    LoadGameResources();
    const GameScreen screen = GameScreenFor(mode ? *mode : mTScreenmode(), AutoScaleEnabled, aspect);
    if (!OpenGameScreen(screen)) throw mTRuntimeError("The game's screen could not be opened!");
    return 0;
}

int GameStartup(const std::vector<std::string>& args, const GameStartupHooks& hooks) {
    platform::RegisterBuiltinFiles();
    InitEnvironmentGlobals();
    ReadDesktopMode();
    InitGuiJoysticks();
    HighScores.Clear();
    RegisterStreamFontLoader();
    platform::SetWindowTitle("Quellar");
    SetDataFolder("Quellar", "Brinmoor");

    DefaultEngine = New<mTEngine>();
    InitSpriteImages();
    CreatePlayerProfiles();
    for (const char* path : kGuiResources) ResourceManager->AddLast(path, "");

    ResourcePassword = DefaultResourcePassword();
    ParticleLimit = 200;
    DetailLevel = 2;
    FxLevel = 2;
    DefaultGhostFrames = 1;
    FilteredCollisionsEnabled = 1;
    // Nothing the window changes alters a decoded file, so decoding starts now.
    StartDecodingGameResources();

    LoadBuiltinSounds();
    ParticleImage = LoadSpriteImage("incbin::gfx/lp.png", 0, 3, 1);
    RingImage = LoadSpriteImage("incbin::gfx/bw.png", 0, 3, 1);

    Stack->In();
    ScreenModeSelector = hooks.MakeVideoSettingsWindow ? hooks.MakeVideoSettingsWindow() : New<mTScreenModeSelector>();
    Stack->Out();

    ReadCommandLine(args);

    GuiHoverSound = LoadResourceSound("sfx/move.wav", 0);
    GuiHoverRate = 3.0f;
    GuiHoverVolume = 0.5f;
    GuiClickSound = LoadResourceSound("sfx/click.wav", 0);
    GuiClickRate = 5.0f;
    GuiClickVolume = 0.25f;
    GuiRightClickSound = GuiClickSound;
    GuiRightClickRate = 5.0f;
    GuiRightClickVolume = 0.25f;

    LetterScaleCurve = {0.0f};
    LetterOffsetCurve = {0.0f};
    PickupSounds = {};
    DescentChannel = platform::AllocChannel();
    GameOverChannel = platform::AllocChannel();

    ResetHighScores("?", 10);
    LoadHighScores(DataFolder + "/highscores", ResourcePassword);

    AttractVideos = {4, 6, 9, 19, 21, 23, 46, 48};
    MusicSequencers = {New<mTAudioSequencer>(), New<mTAudioSequencer>()};

    BuildStargateGrid(0, 182, 20, 2, 300, 10);
    ShuffleStargates();
    BuildGroundStargates(0, 20, 300, 10);
    ShuffleGroundStargates();
    ReadLetterCurves();

    ScreenModeSelector->Flicker = 1;
    ScreenModeSelector->Factory = "video.ini";
    ScreenModeSelector->Storage = DataFolder + "/video.ini";
    InitLevelProgress(ResourcePassword);
    BuildScreenModeList();

    SetupGraphics();

    GameEngine = New<TQuellarEngine>();
    GameEngine->ClearScreenEnabled = 1;
    GameEngine->SpriteClippingModeEnabled = 1;
    GameEngine->PermitAppPause = 0;
    TimingSwitch = 1;

    SetMenuStyle();

    GamePlayfield = New<TGamePlayfield>();
    PlaceGamePlayfield();
    MenuTitleFont = ResourceManager->ImageFont("fonts/bd.ttf", 24, 4);
    MenuItemFont = ResourceManager->ImageFont("fonts/bd.ttf", 18, 4);
    MenuTextFont = ResourceManager->ImageFont("fonts/md.ttf", 14, 4);
    GamePlayfield->ButtonGameMode->Enabled = 0;
    if (platform::GraphicsHeight() > 768) GamePlayfield->y = (platform::VirtualResolutionHeight() - 768) / 2;
    // The menu's layout, before it is first built (by the title).
    GamePlayfield->MenuPosition = 50;
    GamePlayfield->WindowPosition = 63;
    GamePlayfield->GuiSurfaceAlpha = 0.75f;
    GamePlayfield->Flicker = 1;
    GamePlayfield->AutoButtonImage = 0;

    DefaultControls(*PlayerProfiles[0]);

    LogoPicture = New<mTGuiPicture>();
    LogoPicture->ImagePointer = LoadResourceImage("gfx/quellarlogo.png", platform::DefaultImageFlags);

    LoadSceneLayers("data/config");
    // Every later step addresses the layers by number.
    if (int(SceneLayers.size()) < kGameSceneLayerCount)
        throw mTRuntimeError("data/config holds " + std::to_string(SceneLayers.size()) +
                             " scene layers; the game needs " + std::to_string(kGameSceneLayerCount) + "!");
    AddSceneLayers(GamePlayfield.Get());
    NameGameSpriteImages();
    ArrangeSceneLayers();

    LevelParameters = std::make_shared<TLevelParameter>();
    GameEngine->LayerPointer = SceneLayer(kActorsLayer);
    SpawnDirectionSign = 1;

    GamePlayfield->AddLast(GameEngine.get());
    CreatePlayerShip();
    RegisterActorFamilies();

    GameEngine->Start();
    MusicSequencers[0]->Play(0, 0);
    return 0;
}

void GameMain(const std::vector<std::string>& args) {
    GameStartup(args);
    EngineRun();
    // VIDEO SETTINGS and CHECK FOR UPDATES stop the loop after their frame; the other program is
    // started only now, with nothing of the frame left on the stack.
    FinishMenuExit();
    platform::End(0);
}
