// The game's loaded sounds, music and pictures: one global per resource, arrays for numbered
// sets. The built-in sounds are loaded by the start-up, everything else by the resource loader
// (game/startup/loader.h) between the video settings window and the game's screen. Any sound,
// music or plain picture may be null when its file is missing: playing a null sound does nothing
// (PlaySfx), a null cue is skipped by the sequencer, drawing a null image draws nothing. A sprite
// image is never null after loading: a missing one ends the program.
#pragma once
#include "framework/media/sound.h"
#include "framework/media/spriteimage.h"
#include "platform/image.h"

#include <array>
#include <map>
#include <string>

// ---- Built-in sounds ("incbin::" + file name) -------------------------------------------------

inline SoundPtr GlaspoofSound, PeeeooopSound, LaserblastSound, LaservrSound, BounceSound, ShootSound, ImpactSound,
    Explosion1Sound, Explosion2Sound, WhooshSound, Warning1Sound, Warning2Sound, MergeSound, SwoofSound, SparkSound,
    Charge1Sound, PwrupSound, BurnoutSound, TimertSound, PooghrrSound;

// ---- Loaded sounds and music -------------------------------------------------------------------

// Row k - 1 belongs to cargo pick-up kind k: column 0 the pick-up sound, column 1 the voice.
inline std::array<std::array<SoundPtr, 2>, 9> PickupSounds;
// 0: title (cue 0), warp-in (cue 1) and in-game music (cue 2); 1: boss warning (cue 0) and theme (cue 1).
inline std::array<mTAudioSequencerPtr, 2> MusicSequencers;
inline SoundPtr DescentSound, GameOverSound;
inline SoundPtr PodAlarmSound, PortalSound, TrailSound, ArmSound, ExtendSound, PodSavedSound, NopSound;
inline SoundPtr ThrusterSound, MineSound;
// Channels of the descent and game-over music; placeholders (no sound) until those play.
inline ChannelPtr DescentChannel, GameOverChannel;

// ---- Dashboard and HUD pictures ("gfx/db/", "gfx/font/", "gfx/radarglow.png") ----------------

inline platform::ImagePtr DashPodSurfaceImage, DashPodImage, DashSbImage, DashShipSurfaceImage, DashShipImage,
    DashShipShieldImage, DashBoostOnImage, DashLedOffImage, DashLedOnImage, DashLaserOnImage, DashTrackerOnImage,
    DashNukeOnImage;
inline std::array<platform::ImagePtr, 10> DashDigitImages;  // "gfx/db/0.png" .. "9.png"
// Image fonts, one picture per character slot ("gfx/font/<set>/<n>.png").
inline std::array<platform::ImagePtr, 15> GrnumFontImages;  // 0-9, then 10, 20, 30, 40, 50
inline std::array<platform::ImagePtr, 16> GrFontImages;
inline std::array<platform::ImagePtr, 14> LcFontImages;
inline std::array<platform::ImagePtr, 8> GoFontImages;
inline std::array<platform::ImagePtr, 13> FaFontImages;
inline std::array<platform::ImagePtr, 6> TeFontImages;
inline platform::ImagePtr RadarGlowImage;

// ---- Sprite images (file name in the comment where the name does not say it) -----------------

inline mTSpriteImagePtr GreenLaserImage, PurpleLaserImage, RedLaserImage;
inline std::array<mTSpriteImagePtr, 3> BoostImages;  // playershipboost1..3
inline mTSpriteImagePtr ExplosionImage, StargateImage, HoleImage;
inline mTSpriteImagePtr TransporterBeamImage, TransporterGlowImage, TransporterImage;  // trnsprtrbm/glw, trnsprtr
inline mTSpriteImagePtr ShipRightImage, ShipLeftImage, ShieldImage, RedBulletImage;
inline std::array<mTSpriteImagePtr, 3> SparkImages;  // sparkr, sparkp, sparkb
inline mTSpriteImagePtr PodSuckerImage;              // scollector
inline mTSpriteImagePtr PodImage, PodLightImage, PhotonImage, PurpleBulletImage, BlueBulletImage;
inline mTSpriteImagePtr CargoImage, PickupImage;
inline mTSpriteImagePtr PickupGlowImage;  // the second copy of trnsprtrglw
// The pick-up pictures of the cargo kinds: laser, health, life, nuke, shield (a sequence), tracker, rocketde.
inline mTSpriteImagePtr PickupLaserImage, PickupHealthImage, PickupLifeImage, PickupNukeImage, PickupShieldImage,
    PickupTrackerImage, PickupRocketImage;
inline mTSpriteImagePtr SaucerImage, SawImage, SpikeImage, MineImage, TankWheelsImage, TankGunImage;
inline mTSpriteImagePtr MushroomImage, MushroomEngineImage;  // mshrm, mshrmengine
inline mTSpriteImagePtr LaserWallClosedImage, LaserWallTopImage, LaserWallBottomImage, LaserWallBeamImage;
inline mTSpriteImagePtr DomeImage, FootImage, RadarImage, RocketImage, SphereBodyImage, SpherePartsImage;
inline mTSpriteImagePtr PyramidImage, JellyfishImage, HunterImage, CrusherImage, StarImage, CubeImage;
inline mTSpriteImagePtr RocketContainerImage;                                                   // rcntnr
inline mTSpriteImagePtr BlueSaucerImage, SpiderImage, SpiderTurningImage, SpiderSpinningImage;  // spdr*
inline mTSpriteImagePtr BulletImage;

// The sprite images by short name ("aex" the explosion, "sta" the warp gate ...), through which the
// actors and the recorded sequences name them; each image carries its short name as its Name.
// "lp" (ParticleImage), "blw" (RingImage) and the loader's named images (NameGameSpriteImages).
inline std::map<std::string, mTSpriteImagePtr> SpriteImageNames;

// The sprite image of that short name; null when the game has none.
inline mTSpriteImagePtr GameSpriteImage(const std::string& shortName) {
    auto found = SpriteImageNames.find(shortName);
    return found == SpriteImageNames.end() ? nullptr : found->second;
}
