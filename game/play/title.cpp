// The game engine's way to the title and back from a running game.
#include "framework/files/playerprofile.h"
#include "framework/files/scenefiles.h"
#include "framework/media/sound.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/layer.h"
#include "framework/settings.h"
#include "game/play/gameengine.h"
#include "game/play/gameplayfield.h"
#include "game/play/playership.h"
#include "game/world/globals.h"
#include "game/world/leveltable.h"
#include "game/world/resources.h"
#include "interface/widgets/simple.h"

// Only scene layers 0 and 2 stay enabled; each other layer that exists is disabled, and missing
// layers are skipped. The ship gets the default weapons and zeroed counters, and lives are reset
// to 3 only when profile 0 exists.
int TQuellarEngine::Start() {
    for (int n = 0; n < kGameSceneLayerCount; ++n)
        if (const auto layer = SceneLayer(n)) layer->Enabled = (n == 0 || n == 2) ? 1 : 0;
    ResetWorldScroll();
    PodsSaved = 0;
    const auto& profile = PlayerProfiles[0];
    if (profile) profile->Lives = 3;
    if (PlayerShip) {
        PlayerShip->WeaponsDefault();
        PlayerShip->ScoreBoard = PlayerShip->FiredCounter = PlayerShip->MissedCounter = 0;
    }
    // The level scene comes from the profile's Level. ExitGame sets that to StartLevel first, so
    // returning from a game loads the starting level behind the title.
    if (profile) LoadLevelScene(profile->Level);
    if (GamePlayfield) GamePlayfield->Mode = TDirectorMode::kTitle;
    if (LogoPicture) LogoPicture->Alpha = 1.0f;
    // The last game's score is offered to the high-score board, which then stays on screen for the
    // name; otherwise the main menu shows.
    const int score = LastScore;
    // LastScore is cleared before the score is offered, so a later Start does not offer the same
    // score again.
    LastScore = 0;
    if (GamePlayfield) {
        if (!GamePlayfield->NewHighScore(score)) GamePlayfield->Start();
        GamePlayfield->OffsetColorFade = GamePlayfield->OffsetGuiAlphaFade = 0.025f;
    }
    return 0;
}

// The order matters: sound and music are switched first, then every scene layer's sprites are
// cleared, and only then unused images are flushed. Level is set before Start, whose scene load
// reads it.
int TQuellarEngine::ExitGame() {
    PermitAppPause = 0;
    StopSfxChannels();
    if (PlayerShip) PlayerShip->ThrusterVolume = 0;
    if (MusicSequencers[1]) MusicSequencers[1]->Pause();
    if (MusicSequencers[0]) MusicSequencers[0]->Play(0, 0);
    PauseChannel(DescentChannel);
    ResetLevelSpawns();
    // This runs before FlushUnusedSpriteImages, so images that only the cleared sprites held no
    // longer count as in use.
    for (int n = 0; n < kGameSceneLayerCount; ++n) ClearSprites(0, SceneLayer(n).get(), 1);
    FlushUnusedSpriteImages();
    if (GamePlayfield) {
        GamePlayfield->NukeAlpha = 0;
        GamePlayfield->OverlayAlphaFade = 0;
        GamePlayfield->OverlayEnabled = 0;
    }
    if (PlayerShip) PlayerShip->Disable();
    if (PlayerProfiles[0]) PlayerProfiles[0]->Level = StartLevel;
    return Start();
}
