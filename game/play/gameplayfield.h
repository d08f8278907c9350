// TGamePlayfield: the game's one playfield. It is also the menu playfield, so the menus and the
// game share one object: the menu pages are its GUI pages and the game fills the menu hooks.
// Its own work is the director, a frame-driven state machine held in Mode (title, attract
// sequences, descent, play, level-end flight, life lost, game over, game completed, back to the
// menu: game/world/director_modes.h). Actors read Mode and NukeAlpha through its world view,
// TPlayfieldView (game/world/views.h).
//
// The director lives in director.cpp, the banners, tallies and dashboard in hud.cpp, the help
// pages and the menu hooks in menuhooks.cpp.
#pragma once
#include "game/world/views.h"
#include "interface/menu/menu_playfield.h"
#include "platform/image.h"

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

class mTGuiPicture;
class mTLayer;

class TGamePlayfield : public TPlayfieldView {
public:
    int DBPodsTimer = 0;  // frames until the displayed pod count takes its next step
    int DBPodsOut = 0;    // pod count shown by the dashboard; follows PodsOut
    float DeadAlpha = 0;
    int Timer = 0;  // frame counter of the current mode
    std::int64_t Flags = 0;
    byte GameOn = 0;
    float ScrollOffsetX = 0;        // horizontal speed of the level-end flight, one-pixel steps per frame
    float ScrollOffsetY = 0;        // vertical speed of the descent and the flight
    int ScrollCounter = 0;          // how often the descent's vertical scroll wrapped
    byte ProgressNotSavedTold = 0;  // the player was told that the level reached could not be saved
    std::future<int> ProgressSave;  // the level reached, while it is written

    // Per frame: nuke check, play time, clipping mode, Esc, level completion, Director, spawn
    // tick, displayed pods.
    int Update() override;
    int OnGameStart() override;

    // Menu hooks and help pages.
    int OnAbout() override;
    int OnHelp() override;
    int OnQuit() override;
    int SkinJob() override;
    int MyGui() override;
    virtual int HelpBoxAddSprite(const platform::ImagePtr& image, const std::string& text, byte a, byte b, byte c);

    // Banners, tallies and dashboard.
    int Overlay() override;
    int Render(bool pushRenderState) override;
    // A scene layer, and where the playfield is wider than the layer's turn of the world reaches,
    // the turns beside it too (TurnsBeside), so every layer spans the playfield.
    int RenderLayer(mTLayer& layer) override;
    virtual int NukeUpdate();
    virtual int Readings();
    virtual int Radar();

    // The director: runs the current mode's phase group (below), once per frame.
    virtual int NextLevel();
    virtual int Director();

    virtual int GetReady();
    virtual int TheEnd();
    virtual int GameOver();
    // The left x that centres a width w on the playfield.
    virtual float Pos(int w);
    virtual int AddLetter(float x, const platform::ImagePtr& image, int delay, int dx, int dy, byte addLast);
    virtual int WaveCompleted();
    virtual int Scores(int y, const std::string& label, byte final);
    virtual int Failed();

    // Scrolls the world vertically by |n| one-pixel steps.
    virtual int ScrollingY(int n);
    // Clips the scenery off the dashboard when the loaded scene has no ground.
    virtual int SmartClipping();
    // The spawn tick: every spawner once.
    virtual int Stargates();

private:
    // The director's phase groups (game/world/director_modes.h), one function each.
    void TitlePhase();       // kTitle
    void DescentPhase();     // kDescentStart to kBraking
    void LevelEndPhase();    // kLevelCleared to kSlowdown
    void LeavePhase();       // kLeaveStart, kLeave
    void AttractPhase();     // kAttract, kAttractEnd, kAttractToGame
    void GameOverPhase();    // kGameOver to kGameOverFade
    void LifeLostPhase();    // kLifeLost to kRetryBraking
    void CompletionPhase();  // kCompletion to kTheEndBanner
};

// The game playfield, whole: the same object as PlayfieldView.
inline TWholeOf<TGamePlayfield, TPlayfieldView> GamePlayfield{PlayfieldView};

// The game's logo on the title and menu pages.
inline std::shared_ptr<mTGuiPicture> LogoPicture;

// The attract sequences ("video/" + n) and the scenes they play over; the next one to play.
inline std::vector<int> AttractVideos;
inline int AttractVideoIndex = 0;
// The title backdrop's vertical scroll offset, kept while an attract sequence plays.
inline int SavedTitleScrollY = 0;

// Layer 10 holds the ground sprite "grnd2.png".
bool SceneHasGround();
// Layer 5 holds one of the three planets ("prplplanet.png", "earth.png", "greenplanet.png") with
// its y greater than 384.
bool SceneHasPlanet();
// Layer 5 holds one of the brick walls ("brck1lft.png", "brck1rght.png", "brck2lft.png",
// "brck2rght.png").
bool SceneHasBricks();
// Every sprite of the layer: clipping mode 1 with the dashboard's bottom offset.
int ClipLayerSprites(mTLayer* layer);
