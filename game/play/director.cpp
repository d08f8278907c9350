// The director: the game playfield's per-frame state machine over its modes
// (game/world/director_modes.h), one function per phase group.
//
// The descent and the level-end flight move the world in one-pixel steps until the transporter
// stands where it belongs. A step can jump over an exact position (a layer whose parallax is not 1,
// a position with a fraction), so each such wait also ends when the position is passed, and after
// one whole turn of the world at most: no wait goes on for ever.
#include "game/play/gameplayfield.h"

#include "framework/files/container.h"
#include "framework/files/playerprofile.h"
#include "framework/files/scenefiles.h"
#include "framework/media/decode_ahead.h"
#include "framework/media/sound.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "framework/settings.h"
#include "framework/system/input.h"
#include "game/play/gameengine.h"
#include "game/play/playership.h"
#include "game/play/recording.h"
#include "game/play/weapons.h"
#include "game/world/actor.h"
#include "game/world/globals.h"
#include "game/world/leveltable.h"
#include "game/world/resources.h"
#include "game/world/stargates.h"
#include "interface/widgets/simple.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <string>

namespace {

constexpr int kEscape = 27;

// Where the transporter stands below the ship once the descent is over, and where it must be for
// the flight to load the next level and to dive into it.
constexpr int kTransporterDescentOffset = 2080;
constexpr int kTransporterApproach = 2081;
constexpr int kShipX = 3000;

const std::string kProgressNotSaved =
    "The level you reached could not be saved. You can go on playing; it will be tried again later.";

void ShowLayers(const int* begin, const int* end, byte enabled) {
    for (const int* n = begin; n != end; ++n)
        if (const auto layer = SceneLayer(*n)) layer->Enabled = enabled;
}
void ShowTitleLayers(byte enabled) { ShowLayers(std::begin(kTitleLayers), std::end(kTitleLayers), enabled); }
void ShowGameLayers(byte enabled) { ShowLayers(std::begin(kGameLayers), std::end(kGameLayers), enabled); }

void ClearLayers(std::initializer_list<int> layers) {
    for (int n : layers)
        if (const auto layer = SceneLayer(n)) ClearSprites(0, layer.get(), 1);
}
void ClearGameLayers() {
    for (int n : kGameLayers)
        if (const auto layer = SceneLayer(n)) ClearSprites(0, layer.get(), 1);
}

// What a level loads while it runs (its bosses' and big saucers' pictures) and the scenery of the
// level after it, made ahead on worker threads so that neither stops the game when it comes.
void MakeLevelImagesAhead(int level) {
    std::vector<SpriteImageFile> files;
    const auto add = [&files](const SpriteImageFile& file) {
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    };
    for (int kind = 0; kind < kEnemyKindCount; ++kind)
        if (LevelSends(level, kind))
            for (const SpriteImageFile& file : ImagesAtSpawn[std::size_t(kind)]) add(file);
    const int next = level >= kLastLevel ? kFirstLevel + 1 : level + 1;
    const std::vector<int> layers(std::begin(kGameLayers), std::end(kGameLayers));
    for (const SpriteImageFile& file : SceneSpriteImageFiles(LevelSceneFolder(next), kSceneImageFolder, layers))
        add(file);
    MakeSpriteImagesAhead(files);
}

// The level whose pictures are to be made ahead at the next update (-1: none): the update that
// loads a level's scenery has enough to do.
int levelImagesAheadDue = -1;

// A level's start: its table, and what it and the next one will load made ahead (from the next
// update on).
void BeginLevel(int level) {
    SetupLevel(level);
    levelImagesAheadDue = level;
}

mTPlayerProfile* Player() { return PlayerProfiles[0].get(); }

int CurrentLevel() { return Player() ? Player()->Level : StartLevel; }

bool FireHit() {
    const mTPlayerProfile* player = Player();
    if (!player || !player->ControlA) return false;
    return InputHit(player->ControlA->Key, player->ControlA->JoystickButton, player->JoyPort) != 0;
}

// The steps a scroll speed takes in one frame: none at 0, else Int(v - 1) + 1 (one for every speed
// between 0 and 2). A speed that is not a number takes none.
int StepsOf(float v) {
    if (v == 0 || !std::isfinite(v)) return 0;
    const double last = std::trunc(double(v) - 1);
    if (last < 0) return 0;
    return last > 1e6 ? 1000001 : int(last) + 1;
}

// The way the ship faces; a ship that has not looked either way yet faces right, as it is drawn.
int Facing() { return PlayerShip && PlayerShip->Nose < 0 ? -1 : 1; }

// The parallax of the layer that holds the sprite; 0 when it has none (it never scrolls).
float MuluOf(const mTLayerSprite* sprite) {
    if (!sprite || sprite->ScrollingEnabled == 0) return 0;
    const auto layer = sprite->Layer.lock();
    if (!layer || !std::isfinite(layer->Mulu)) return 0;
    return std::fabs(layer->Mulu);
}

// Steps a sprite of that parallax needs for one whole turn of the world, one-pixel steps at Mulu 1.
int StepsPerTurn(float mulu) { return mulu <= 0 ? 0 : int(std::ceil(6000.0 / mulu)) + 1; }

// True when a position that moved from `before` to `after` in one step stands at the target or went
// past it. A move of more than one step is the wrap around the world, which passes nothing.
bool ReachedBy(float before, float after, int target, float step) {
    const long long a = (long long)std::trunc(after), b = (long long)std::trunc(before);
    if (a == target) return true;
    if (std::fabs(double(after) - double(before)) > std::fabs(double(step)) + 1) return false;
    return (b < target && a > target) || (b > target && a < target);
}

float LayerMulu(int n) {
    const auto layer = SceneLayer(n);
    return layer && std::isfinite(layer->Mulu) ? layer->Mulu : 0;
}

// ---- Shared moves -------------------------------------------------------------------------------

void VerticalSteps(TGamePlayfield& p, float direction) {
    for (int i = StepsOf(p.ScrollOffsetY); i > 0; --i) ScrollWorld(0, direction);
}

void HorizontalSteps(const TGamePlayfield& p) {
    const float nose = float(Facing());
    for (int i = StepsOf(p.ScrollOffsetX); i > 0; --i) ScrollWorld(nose, 0);
}

void Climb() {
    if (!PlayerShip) return;
    TPlayerShip& ship = *PlayerShip;
    if (ship.RealY() > 112) ship.y -= 0.5f;
    if (ship.RealY() > 160) ship.y -= 1;
    if (ship.RealY() > 208) ship.y -= 1;
    if (ship.RealY() > 296) ship.y -= 1;
}

void FlightSpeed(TGamePlayfield& p) {
    if (p.ScrollOffsetX < 40) p.ScrollOffsetX += 0.25f;
}

void BoosterDimming() {
    if (PlayerShip && PlayerShip->Booster && PlayerShip->Booster->Alpha > 0.5f) PlayerShip->Booster->Alpha -= 0.01f;
}

void BoosterBrightening() {
    if (PlayerShip && PlayerShip->Booster && PlayerShip->Booster->Alpha < 1) PlayerShip->Booster->Alpha += 0.01f;
}

// The menu (or the life-lost banner) fades out while the backdrop starts to fall.
void DescentStart(TGamePlayfield& p, TDirectorMode next) {
    p.ScrollingY(int(p.ScrollOffsetY));
    if (p.ScrollOffsetY < 64) p.ScrollOffsetY += 0.5f;
    if (p.OffsetGuiAlphaFade == 0) {
        p.Mode = next;
        p.GetReady();
    }
}

// Down through the world twice over: the offset of the actors' layer passes the world's lower edge
// once a turn. A layer that does not scroll has no turns to wait for.
void Descent(TGamePlayfield& p, TDirectorMode next) {
    const auto actors = SceneLayer(kActorsLayer);
    TQuellarLayerExtension* scroll = LayerScroll(actors.get());
    const float mulu = LayerMulu(kActorsLayer);
    for (int i = StepsOf(p.ScrollOffsetY); i > 0; --i) {
        const float before = scroll ? scroll->SpriteRealOffsetY : 0;
        ScrollWorld(0, 1);
        if (!scroll || mulu == 0) {
            ++p.ScrollCounter;
            continue;
        }
        const float after = scroll->SpriteRealOffsetY;
        const float edge = -3000 * std::fabs(mulu);
        if (before > edge && (after <= edge || after > before)) ++p.ScrollCounter;
    }
    if (p.ScrollOffsetY < 64) p.ScrollOffsetY += 0.5f;
    if (p.ScrollCounter > 1) {
        p.ScrollCounter = 0;
        ShowGameLayers(1);
        BeginLevel(CurrentLevel());
        p.Timer = 0;
        p.Mode = next;
    }
}

// Down until the transporter stands at its place under the ship. Timer counts the steps.
void DescentToTransporter(TGamePlayfield& p, TDirectorMode next) {
    const float mulu = MuluOf(Transporter.get());
    const int target = p.Height - 155 + kTransporterDescentOffset;
    for (int i = StepsOf(p.ScrollOffsetY); i > 0; --i) {
        if (!Transporter || p.Timer >= StepsPerTurn(mulu) || int(std::trunc(Transporter->y)) == target) {
            p.Timer = 0;
            p.Mode = next;
            return;
        }
        const float before = Transporter->y;
        ScrollWorld(0, 1);
        ++p.Timer;
        if (ReachedBy(before, Transporter->y, target, mulu)) {
            p.Timer = 0;
            p.Mode = next;
            return;
        }
    }
}

void Braking(TGamePlayfield& p) {
    VerticalSteps(p, 1);
    if (p.ScrollOffsetY > 0) {
        p.ScrollOffsetY -= 1;
        return;
    }
    ShowTitleLayers(0);
    p.OffsetGuiAlphaFade = -0.025f;
    p.OffsetOverlayAlphaFade = 0.025f;
    p.OverlayEnabled = 1;
    if (PlayerShip) PlayerShip->Intro();
    p.Mode = TDirectorMode::kPlay;
}

// Horizontal steps of the flight until the transporter's x reaches the target; true when it did.
// Timer counts the steps.
bool FlyUntilTransporterAt(TGamePlayfield& p, int target) {
    const float mulu = MuluOf(Transporter.get());
    const float nose = float(Facing());
    for (int i = StepsOf(p.ScrollOffsetX); i > 0; --i) {
        const float before = Transporter ? Transporter->x : 0;
        ScrollWorld(nose, 0);
        ++p.Timer;
        if (!Transporter || p.Timer >= StepsPerTurn(mulu) || ReachedBy(before, Transporter->x, target, mulu)) {
            p.Timer = 0;
            return true;
        }
    }
    return false;
}

// A save that is over (or, when asked to wait, any save): a failed write is said once.
void ProgressSaved(TGamePlayfield& p, bool wait) {
    if (!p.ProgressSave.valid()) return;
    if (!wait && p.ProgressSave.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    if (p.ProgressSave.get() >= 0 || p.ProgressNotSavedTold) return;
    p.ProgressNotSavedTold = 1;
    platform::Notify(kProgressNotSaved);
}

// The level reached is kept in memory whatever happens and written while the game goes on; a
// failed write is said once, and the next level that saves tries the file again.
void SaveProgress(TGamePlayfield& p, int level) {
    ProgressSaved(p, true);
    p.ProgressSave = SaveLevelProgressSoon(ResourcePassword, level);
}

// The attract sequence takes the place of the title: its recorded scene, faded in, with the logo dim.
void StartAttract(TGamePlayfield& p, int video, const std::string& folder) {
    p.Timer = 0;
    p.OffsetColorFade = 0;
    p.ColorFade = 0;
    ShowTitleLayers(0);
    ShowGameLayers(1);
    VideoPlayer->FramePointer = 0;
    VideoPlayer->Enabled = 1;
    ScrollSpeedX = ScrollSpeedY = 0;
    ClearGameLayers();
    const TQuellarLayerExtension* scroll = CurrentEngine ? LayerScroll(CurrentEngine->LayerPointer.get()) : nullptr;
    SavedTitleScrollY = scroll && std::isfinite(scroll->SpriteRealOffsetY) ? int(scroll->SpriteRealOffsetY) : 0;
    ResetWorldScroll();
    LoadLevelScene(video);
    p.OffsetColorFade = 0.025f;
    if (LogoPicture) LogoPicture->Alpha = 0.25f;
    VideoPlayer->LoadStart(folder + "/startx.dat");
}

}  // namespace

// ---- The frame ----------------------------------------------------------------------------------

int TGamePlayfield::Update() {
    if (levelImagesAheadDue >= 0) {
        MakeLevelImagesAhead(levelImagesAheadDue);
        levelImagesAheadDue = -1;
    }
    mTInterface_Playfield::Update();
    NukeCheck();
    if (Playtime > 0) --Playtime;

    using enum TDirectorMode;
    if (CurrentEngine) {
        const bool clipping = Mode == kPlay || (Mode >= kLevelCleared && Mode <= kLiftOff) || Mode == kAttract;
        CurrentEngine->SpriteClippingModeEnabled = clipping ? 1 : 0;
    }

    // Esc leaves a running game (not the title, the attract sequences or the game-over banner).
    // Where it is ignored, its release is still noticed, so that the next press counts again.
    const bool escapable = Mode != kTitle && Mode != kAttract && Mode != kAttractEnd && !InGameOver(Mode);
    if (!escapable) KeyDownClearHit(kEscape);
    if (escapable && KeyHitOnce(kEscape)) {
        Mode = kPlay;
        GameRound = 1;
        ScrollCounter = 0;
        ScrollOffsetX = ScrollOffsetY = 0;
        LastScore = 0;
        ColorFade = 0;
        GuiAlphaFade = 0;
        if (GameEngine) GameEngine->ExitGame();
    }

    // A write of the level reached that is over: a failure is said now.
    ProgressSaved(*this, false);

    // The level is over once its counted enemies are down and nothing else is pending.
    if (ReadyForNextPhase(0) && Player()) {
        int& level = Player()->Level;
        if (level >= kLastLevel) {
            GameRound += 1;
            level = 0;
            Mode = kCompletion;
        } else {
            if (level >= 5 && level <= 45 && level % 5 == 0) SaveProgress(*this, level + 1);
            Mode = kLevelCleared;
        }
    }

    Director();

    if (SpawnPause > 0)
        --SpawnPause;
    else
        Stargates();

    if (DBPodsTimer > 0) {
        --DBPodsTimer;
    } else {
        DBPodsTimer = 25;
        if (DBPodsOut > PodsOut)
            --DBPodsOut;
        else if (DBPodsOut < PodsOut)
            ++DBPodsOut;
    }
    return 0;
}

// ---- Starting a game ----------------------------------------------------------------------------

int TGamePlayfield::OnGameStart() {
    if (GameEngine) GameEngine->PermitAppPause = 1;
    if (MusicSequencers[0]) MusicSequencers[0]->Pause();
    if (DescentChannel) StopChannel(DescentChannel);
    DescentChannel = DescentSound ? CueSound(DescentSound) : platform::AllocChannel();
    SetChannelVolume(DescentChannel, SfxVolume);
    ResumeChannel(DescentChannel);

    // The levels are 0 to 50; a start level beyond them (a hand-made command line, a damaged
    // progress file) would play empty levels that never reach the end of the game.
    StartLevel = std::clamp(StartLevel, kFirstLevel, kLastLevel);

    Timer = 0;
    OffsetGuiAlphaFade = -0.025f;
    if (Mode == TDirectorMode::kTitle) {
        if (VideoPlayer) VideoPlayer->Erase();
        if (Player() && Player()->Level != StartLevel) {
            ClearGameLayers();
            Player()->Level = StartLevel;
            LoadLevelScene(StartLevel);
        }
        Mode = TDirectorMode::kDescentStart;
    } else {
        // An attract sequence is running: the director puts the start level's scene in its place.
        if (VideoPlayer) VideoPlayer->Enabled = 0;
        OffsetColorFade = 0;
        ColorFade = 0;
        ShowTitleLayers(1);
        ShowGameLayers(0);
        if (Player()) Player()->Level = StartLevel;
        Mode = TDirectorMode::kAttractToGame;
    }
    return 0;
}

int TGamePlayfield::NextLevel() {
    ClearGameLayers();
    if (Player()) Player()->Level += 1;
    const int level = CurrentLevel();
    LoadLevelScene(level);
    ResetLevelSpawns();
    BeginLevel(level);
    return 0;
}

int TGamePlayfield::ScrollingY(int n) {
    const float step = n > 0 ? 1.0f : -1.0f;
    for (long long i = std::llabs((long long)n); i > 0; --i) ScrollWorld(0, step);
    return 0;
}

// ---- The modes, one function per phase group ----------------------------------------------------

int TGamePlayfield::Director() {
    using enum TDirectorMode;
    switch (Mode) {
        case kPlay: break;
        case kTitle: TitlePhase(); break;
        case kDescentStart:
        case kDescent:
        case kDescentToTransporter:
        case kBraking: DescentPhase(); break;
        case kLevelCleared:
        case kLevelEndPause:
        case kTally:
        case kTallyShown:
        case kLiftOff:
        case kRise:
        case kLevelOff:
        case kFlightToTransporter:
        case kApproach:
        case kDive:
        case kLanding:
        case kSlowdown: LevelEndPhase(); break;
        case kLeaveStart:
        case kLeave: LeavePhase(); break;
        case kAttract:
        case kAttractEnd:
        case kAttractToGame: AttractPhase(); break;
        case kGameOver:
        case kGameOverBanner:
        case kGameOverFade: GameOverPhase(); break;
        case kLifeLost:
        case kLifeLostPause:
        case kLifeLostBanner:
        case kRetryDescentStart:
        case kRetryDescent:
        case kRetryDescentToTransporter:
        case kRetryBraking: LifeLostPhase(); break;
        case kCompletion:
        case kCompletionPause:
        case kTheEnd:
        case kTheEndBanner: CompletionPhase(); break;
    }
    return 0;
}

// The title scrolls; once it has shown for a while (at 60 Hz only) the next attract sequence is
// streamed in and takes over as soon as it is loaded.
void TGamePlayfield::TitlePhase() {
    const int hertz = platform::GraphicsHertz();
    if ((hertz == 0 || hertz == 60) && VideoPlayer && !AttractVideos.empty()) {
        if (Timer <= 750) {
            ++Timer;
        } else {
            if (AttractVideoIndex < 0 || AttractVideoIndex >= int(AttractVideos.size())) AttractVideoIndex = 0;
            const int video = AttractVideos[std::size_t(AttractVideoIndex)];
            const std::string folder = "video/" + std::to_string(video);
            if (VideoPlayer->Loaded()) {
                StartAttract(*this, video, folder);
                Mode = TDirectorMode::kAttract;
                return;
            }
            VideoPlayer->Streamer(folder);
        }
    }
    ScrollingY(1);
}

// From the menu down into the start level.
void TGamePlayfield::DescentPhase() {
    using enum TDirectorMode;
    if (Mode == kDescentStart)
        DescentStart(*this, kDescent);
    else if (Mode == kDescent)
        Descent(*this, kDescentToTransporter);
    else if (Mode == kDescentToTransporter)
        DescentToTransporter(*this, kBraking);
    else if (Mode == kBraking)
        Braking(*this);
}

// Level cleared: the tally, then the flight to the next level. The first modes run on into the
// next ones within one frame.
void TGamePlayfield::LevelEndPhase() {
    using enum TDirectorMode;
    TPlayerShip* ship = PlayerShip.Get();
    if (Mode == kLevelCleared) {
        ResetLevelSpawns();
        if (ship) ship->ControlsEnabled = 0;
        Timer = 50;
        Mode = kLevelEndPause;
    }
    if (Mode == kLevelEndPause) {
        if (Timer > 0)
            --Timer;
        else
            Mode = kTally;
    }
    if (Mode == kTally) {
        BoosterDimming();
        ShowTitleLayers(1);
        WaveCompleted();
        ScrollCounter = 0;
        Timer = 150;
        Mode = kTallyShown;
        return;
    }
    if (Mode == kTallyShown) {
        BoosterDimming();
        if (Timer > 0) {
            --Timer;
        } else {
            ScrollSpeedX = ScrollSpeedY = 0;
            if (ship) ship->TakeOverEnabled = 1;
            Timer = 50;
            Mode = kLiftOff;
        }
        return;
    }
    if (Mode == kLiftOff) {
        BoosterBrightening();
        if (ship) ship->AnimGoingUp();
        Climb();
        HorizontalSteps(*this);
        FlightSpeed(*this);
        if (Timer > 0) {
            --Timer;
        } else {
            Timer = 0;
            Mode = kRise;
        }
        return;
    }
    if (Mode == kRise) {
        if (ship) ship->AnimGoingUp();
        Climb();
        HorizontalSteps(*this);
        FlightSpeed(*this);
        VerticalSteps(*this, -1);
        if (ScrollOffsetY < 40)
            ScrollOffsetY += 0.5f;
        else
            Mode = kLevelOff;
        return;
    }
    if (Mode == kLevelOff) {
        if (ship) ship->AnimGoingStable();
        Climb();
        HorizontalSteps(*this);
        FlightSpeed(*this);
        VerticalSteps(*this, -1);
        if (ScrollOffsetY > 0) {
            ScrollOffsetY -= 0.5f;
        } else {
            Timer = 0;
            Mode = kFlightToTransporter;
        }
        return;
    }
    if (Mode == kFlightToTransporter) {
        if (ship) ship->AnimGoingStable();
        Climb();
        if (FlyUntilTransporterAt(*this, kShipX)) {
            NextLevel();
            Mode = kApproach;
            return;
        }
        FlightSpeed(*this);
        return;
    }
    if (Mode == kApproach) {
        if (FlyUntilTransporterAt(*this, Facing() * kTransporterApproach + kShipX)) {
            Mode = kDive;
            return;
        }
        FlightSpeed(*this);
        return;
    }
    if (Mode == kDive) {
        HorizontalSteps(*this);
        VerticalSteps(*this, 1);
        if (ScrollOffsetY < 40) {
            ScrollOffsetY += 0.5f;
            if (ship) ship->AnimGoingDown();
        } else {
            GetReady();
            Mode = kLanding;
        }
        return;
    }
    if (Mode == kLanding) {
        HorizontalSteps(*this);
        VerticalSteps(*this, 1);
        if (ScrollOffsetY > 0) {
            ScrollOffsetY -= 0.5f;
            if (ship) ship->AnimGoingStable();
        } else {
            Mode = kSlowdown;
        }
        return;
    }
    if (Mode == kSlowdown) {
        HorizontalSteps(*this);
        if (ScrollOffsetX > 0) {
            ScrollOffsetX -= 0.5f;
        } else {
            ShowTitleLayers(0);
            OffsetGuiAlphaFade = -0.025f;
            if (ship) {
                ship->ControlsEnabled = 1;
                ship->TakeOverEnabled = 0;
            }
            ResetWorldScroll();
            Mode = kPlay;
        }
    }
}

// Back to the menu: the game fades out, then is left.
void TGamePlayfield::LeavePhase() {
    if (Mode == TDirectorMode::kLeaveStart) {
        OffsetColorFade = -0.025f;
        OffsetOverlayAlphaFade = -0.025f;
        Mode = TDirectorMode::kLeave;
    }
    if (Mode == TDirectorMode::kLeave && OffsetColorFade == 0 && GameEngine) GameEngine->ExitGame();
}

// The attract sequence and the way back to the title; or, when a game was started over it, the
// way into the start level.
void TGamePlayfield::AttractPhase() {
    using enum TDirectorMode;
    if (Mode == kAttract) {
        if (VideoPlayer) VideoPlayer->Play();
        if (!VideoPlayer || VideoPlayer->Finished()) {
            if (VideoPlayer) VideoPlayer->Enabled = 0;
            ScrollSpeedX = ScrollSpeedY = 0;
            OffsetColorFade = 0;
            ColorFade = 0;
            if (LogoPicture) LogoPicture->Alpha = 1;
            ShowTitleLayers(1);
            ShowGameLayers(0);
            Mode = kAttractEnd;
        }
        return;
    }
    if (Mode == kAttractEnd) {
        if (VideoPlayer) VideoPlayer->Erase();
        ClearGameLayers();
        ResetWorldScroll();
        LoadLevelScene(CurrentLevel());
        ScrollWorld(0, -float(SavedTitleScrollY));
        OffsetColorFade = 0.025f;
        AttractVideoIndex += 1;
        if (AttractVideoIndex >= int(AttractVideos.size())) AttractVideoIndex = 0;
        Mode = kTitle;
        return;
    }
    if (Mode == kAttractToGame) {
        if (VideoPlayer) VideoPlayer->Erase();
        ClearGameLayers();
        ResetWorldScroll();
        LoadLevelScene(CurrentLevel());
        OffsetColorFade = 0.025f;
        Mode = kDescentStart;
    }
}

// Game over: the tune, the banner until fire, Esc or its time, then back to the menu. The modes
// run on into the next ones within one frame.
void TGamePlayfield::GameOverPhase() {
    using enum TDirectorMode;
    TPlayerShip* ship = PlayerShip.Get();
    if (Mode == kGameOver) {
        for (const auto& sequencer : MusicSequencers)
            if (sequencer) sequencer->Pause();
        if (GameOverChannel) StopChannel(GameOverChannel);
        GameOverChannel = GameOverSound ? CueSound(GameOverSound) : platform::AllocChannel();
        SetChannelVolume(GameOverChannel, MusicVolume);
        ResumeChannel(GameOverChannel);
        ResetLevelSpawns();
        GameOver();
        LastScore = ship ? ship->ScoreBoard : 0;
        GameRound = 1;
        Timer = 1500;
        Mode = kGameOverBanner;
    }
    if (Mode == kGameOverBanner) {
        if (Timer > 0) --Timer;
        if (FireHit() || KeyHitOnce(kEscape) || Timer == 0) {
            Timer = 0;
            OffsetGuiAlphaFade = -0.025f;
            Mode = kGameOverFade;
        }
    }
    if (Mode == kGameOverFade && OffsetGuiAlphaFade == 0) Mode = kLeaveStart;
}

// A life lost: the banner until fire, then the same level again from its start, down the way the
// game began.
void TGamePlayfield::LifeLostPhase() {
    using enum TDirectorMode;
    if (Mode == kLifeLost) {
        ResetLevelSpawns();
        Timer = 125;
        Mode = kLifeLostPause;
    } else if (Mode == kLifeLostPause) {
        if (Timer > 0) {
            --Timer;
        } else {
            Failed();
            Mode = kLifeLostBanner;
        }
    } else if (Mode == kLifeLostBanner) {
        if (FireHit()) {
            ShowTitleLayers(1);
            ShowGameLayers(0);
            ClearLayers({kGatesLayer, kActorsLayer, kBeamLayer});
            if (const auto ground = SceneLayer(kGroundLayer)) RemoveSpritesWithImage(ground.get(), CrusherImage.get());
            ResetLevelSpawns();
            ResetWorldScroll();
            ScrollCounter = 0;
            ScrollOffsetY = 1;
            ColorFade = 0;
            OffsetColorFade = 0.025f;
            OffsetGuiAlphaFade = -0.025f;
            OffsetOverlayAlphaFade = -0.025f;
            Mode = kRetryDescentStart;
        }
    } else if (Mode == kRetryDescentStart) {
        DescentStart(*this, kRetryDescent);
    } else if (Mode == kRetryDescent) {
        Descent(*this, kRetryDescentToTransporter);
    } else if (Mode == kRetryDescentToTransporter) {
        DescentToTransporter(*this, kRetryBraking);
    } else if (Mode == kRetryBraking) {
        Braking(*this);
    }
}

// The last level cleared: the end banner until fire, then the level-end flight into the first level
// of the next round. The first modes run on into the next ones within one frame.
void TGamePlayfield::CompletionPhase() {
    using enum TDirectorMode;
    TPlayerShip* ship = PlayerShip.Get();
    if (Mode == kCompletion) {
        ResetLevelSpawns();
        if (ship) ship->ControlsEnabled = 0;
        Timer = 50;
        Mode = kCompletionPause;
    }
    if (Mode == kCompletionPause) {
        if (Timer > 0)
            --Timer;
        else
            Mode = kTheEnd;
    }
    if (Mode == kTheEnd) {
        BoosterDimming();
        ShowTitleLayers(1);
        TheEnd();
        ScrollCounter = 0;
        Mode = kTheEndBanner;
    }
    if (Mode == kTheEndBanner && FireHit()) {
        ClearGui(1, 0);
        Timer = 25;
        Mode = kTallyShown;
    }
}
