/*
 * Builds the game's load list and loads it behind a progress screen. GameResourceItems turns
 * music, effects, dashboard pictures, image fonts and the sprite table into LoaderItems, each
 * holding a path, a source kind and a closure that fills a global. The same list, together with
 * the pickup and voice sounds, feeds a decoding ahead on worker threads; the start-up starts it
 * early, or LoadGameResources starts it. LoadGameResources opens a 640x480 window, runs every
 * closure in list order, redraws the bar after each one, and then closes the window.
 * NameGameSpriteImages later walks the same sprite table to register the short names.
 */
#include "game/startup/loader.h"

#include "framework/media/decode_ahead.h"
#include "framework/media/image_loaders.h"
#include "framework/media/sound_loaders.h"
#include "framework/scene/drawing.h"
#include "framework/scene/particles.h"
#include "game/world/resources.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"

#include <array>
#include <memory>

namespace {

// Kind chooses the loader call: one picture, a sequence, or a strip cut with fixed strip
// parameters. Handle chooses between a centred handle and one at the left edge, halfway down.
enum class Kind { kSingle, kSequence, kStrip };
enum class Handle { kCentre, kLeftMiddle };

// Target points at the global that receives the loaded image. Mask is passed to the loader
// unchanged. An empty ShortName leaves the image out of SpriteImageNames.
struct SpriteEntry {
    const char* Path;
    Kind Type;
    byte Mask;
    Handle Place;
    mTSpriteImagePtr* Target;
    const char* ShortName;  // "" for none
};

// The game's sprite images in loading order; image flags 3 (masked and filtered) for all.
const std::array<SpriteEntry, 65>& SpriteTable() {
    using enum Kind;
    // Function-local static, built on first use. The load closures capture references to its
    // entries, so it must outlive the item list. Two files appear twice with different targets or
    // kinds, and each entry is loaded separately.
    static const std::array<SpriteEntry, 65> table = {{
        {"gfx/greenlaser.png", kSingle, 0, Handle::kLeftMiddle, &GreenLaserImage, "gla"},
        {"gfx/purplelaser.png", kSingle, 0, Handle::kLeftMiddle, &PurpleLaserImage, "pla"},
        {"gfx/redlaser.png", kSingle, 0, Handle::kLeftMiddle, &RedLaserImage, "rla"},
        {"gfx/playershipboost1.png", kSingle, 0, Handle::kCentre, &BoostImages[0], "bo1"},
        {"gfx/playershipboost2.png", kSingle, 0, Handle::kCentre, &BoostImages[1], "bo2"},
        {"gfx/playershipboost3.png", kSingle, 0, Handle::kCentre, &BoostImages[2], "bo3"},
        {"gfx/explosion.png", kSequence, 0, Handle::kCentre, &ExplosionImage, "aex"},
        {"gfx/stargate.png", kSequence, 0, Handle::kCentre, &StargateImage, "sta"},
        {"gfx/hole.png", kSingle, 0, Handle::kCentre, &HoleImage, "bh"},
        {"gfx/trnsprtrbm.png", kSingle, 0, Handle::kCentre, &TransporterBeamImage, ""},
        {"gfx/trnsprtrglw.png", kSingle, 0, Handle::kCentre, &TransporterGlowImage, ""},
        {"gfx/trnsprtr.png", kSequence, 0, Handle::kCentre, &TransporterImage, ""},
        {"gfx/playershipright.png", kSequence, 1, Handle::kCentre, &ShipRightImage, "plr"},
        {"gfx/playershipleft.png", kSequence, 1, Handle::kCentre, &ShipLeftImage, "pll"},
        {"gfx/shield.png", kSingle, 0, Handle::kCentre, &ShieldImage, "shl"},
        {"gfx/redbullet.png", kSingle, 0, Handle::kCentre, &RedBulletImage, "las"},
        {"gfx/sparkr.png", kSingle, 0, Handle::kCentre, &SparkImages[0], "spa"},
        {"gfx/sparkp.png", kSingle, 0, Handle::kCentre, &SparkImages[1], "spp"},
        {"gfx/sparkb.png", kSingle, 0, Handle::kCentre, &SparkImages[2], "spb"},
        {"gfx/scollector.png", kSequence, 1, Handle::kCentre, &PodSuckerImage, "suc"},
        {"gfx/pod.png", kSequence, 1, Handle::kCentre, &PodImage, "pod"},
        {"gfx/podlght.png", kSingle, 0, Handle::kCentre, &PodLightImage, "pos"},
        {"gfx/photon.png", kStrip, 1, Handle::kCentre, &PhotonImage, "pho"},
        {"gfx/purplebullet.png", kSingle, 0, Handle::kCentre, &PurpleBulletImage, "pb"},
        {"gfx/bluebullet.png", kSingle, 0, Handle::kCentre, &BlueBulletImage, "blb"},
        {"gfx/cargo.png", kSequence, 1, Handle::kCentre, &CargoImage, "crg"},
        {"gfx/pickup.png", kSequence, 1, Handle::kCentre, &PickupImage, "ic"},
        {"gfx/trnsprtrglw.png", kSingle, 0, Handle::kCentre, &PickupGlowImage, "cig"},
        {"gfx/laser.png", kSequence, 0, Handle::kCentre, &PickupLaserImage, "crl"},
        {"gfx/health.png", kSequence, 0, Handle::kCentre, &PickupHealthImage, "crh"},
        {"gfx/life.png", kSequence, 0, Handle::kCentre, &PickupLifeImage, "crv"},
        {"gfx/nuke.png", kSequence, 0, Handle::kCentre, &PickupNukeImage, "crk"},
        {"gfx/shield.png", kSequence, 0, Handle::kCentre, &PickupShieldImage, "crs"},
        {"gfx/tracker.png", kSequence, 0, Handle::kCentre, &PickupTrackerImage, "crt"},
        {"gfx/rocketde.png", kSequence, 0, Handle::kCentre, &PickupRocketImage, "crr"},
        {"gfx/saucer.png", kSequence, 1, Handle::kCentre, &SaucerImage, "sau"},
        {"gfx/saw.png", kSequence, 1, Handle::kCentre, &SawImage, "saw"},
        {"gfx/spk.png", kSequence, 1, Handle::kCentre, &SpikeImage, "spk"},
        {"gfx/mine.png", kSequence, 1, Handle::kCentre, &MineImage, "min"},
        {"gfx/tankwheels.png", kSequence, 1, Handle::kCentre, &TankWheelsImage, "tnk"},
        {"gfx/tankgun.png", kSequence, 1, Handle::kCentre, &TankGunImage, "top"},
        {"gfx/mshrm.png", kSequence, 1, Handle::kCentre, &MushroomImage, "mus"},
        {"gfx/mshrmengine.png", kSequence, 1, Handle::kCentre, &MushroomEngineImage, "mro"},
        {"gfx/lwllclsd.png", kSequence, 1, Handle::kCentre, &LaserWallClosedImage, ""},
        {"gfx/lwtop.png", kSequence, 1, Handle::kCentre, &LaserWallTopImage, "lwt"},
        {"gfx/lwbottom.png", kSequence, 1, Handle::kCentre, &LaserWallBottomImage, "lwb"},
        {"gfx/lwbeam.png", kSingle, 0, Handle::kCentre, &LaserWallBeamImage, "lwm"},
        {"gfx/dome.png", kSequence, 1, Handle::kCentre, &DomeImage, "rl"},
        {"gfx/foot.png", kSingle, 0, Handle::kCentre, &FootImage, "rls"},
        {"gfx/radar.png", kSequence, 1, Handle::kCentre, &RadarImage, "rad"},
        {"gfx/rocket.png", kSequence, 1, Handle::kCentre, &RocketImage, "rck"},
        {"gfx/spherebody.png", kSequence, 1, Handle::kCentre, &SphereBodyImage, "hoo"},
        {"gfx/sphereparts.png", kSequence, 1, Handle::kCentre, &SpherePartsImage, "hop"},
        {"gfx/pyra.png", kSequence, 1, Handle::kCentre, &PyramidImage, "pyr"},
        {"gfx/jellyfish.png", kSequence, 1, Handle::kCentre, &JellyfishImage, "jel"},
        {"gfx/hunter.png", kSequence, 1, Handle::kCentre, &HunterImage, "bal"},
        {"gfx/crusher.png", kSequence, 0, Handle::kCentre, &CrusherImage, "her"},
        {"gfx/star.png", kSequence, 1, Handle::kCentre, &StarImage, "dts"},
        {"gfx/cube.png", kSequence, 1, Handle::kCentre, &CubeImage, "cub"},
        {"gfx/rcntnr.png", kSequence, 1, Handle::kCentre, &RocketContainerImage, "cnr"},
        {"gfx/bluesaucer.png", kSequence, 1, Handle::kCentre, &BlueSaucerImage, "prp"},
        {"gfx/spdr.png", kSequence, 1, Handle::kCentre, &SpiderImage, "rob"},
        {"gfx/spdrturning.png", kSequence, 1, Handle::kCentre, &SpiderTurningImage, "rov"},
        {"gfx/spdrspinning.png", kSequence, 1, Handle::kCentre, &SpiderSpinningImage, "spi"},
        {"gfx/bullet.png", kSingle, 0, Handle::kCentre, &BulletImage, ""},
    }};
    return table;
}

// Passed as the flags argument to every sprite loader call below.
constexpr int kSpriteImageFlags = 3;

// A single picture gets a centred handle only for kCentre. Sequences and strips always pass 1 in
// that position. A kLeftMiddle entry then has its handle moved to x 0 and half the image height: a
// picture 20 pixels high gets the handle (0, 10). In the table only kSingle lasers use
// kLeftMiddle.
mTSpriteImagePtr LoadSpriteEntry(const SpriteEntry& entry) {
    mTSpriteImagePtr image;
    switch (entry.Type) {
        case Kind::kSingle:
            image = LoadSpriteImage(entry.Path, entry.Mask, kSpriteImageFlags, entry.Place == Handle::kCentre);
            break;
        case Kind::kSequence: image = LoadSpriteImageSequence(entry.Path, entry.Mask, kSpriteImageFlags, 1); break;
        case Kind::kStrip:
            image = LoadSpriteImageStrip(entry.Path, 16, 7, 0, 16, entry.Mask, kSpriteImageFlags, 1);
            break;
    }
    if (entry.Place == Handle::kLeftMiddle)
        platform::SetImageHandle(image->ImagePointer, 0, float(platform::ImageHeight(image->ImagePointer)) / 2);
    return image;
}

// Music that loops as one sound cut from its whole sample (the sample's memory is shared).
SoundPtr LoadLoopingMusic(const std::string& path) {
    return SoundFromSampleSlice(LoadResourceAudioSample(path), 0, 0, platform::LoopSound);
}

// Creates the sequencer in slot n the first time it is asked for, so a cue closure works even if
// the start-up made no sequencers. n is used unchecked as an index; only 0 and 1 are passed.
mTAudioSequencerPtr& Sequencer(int n) {
    if (!MusicSequencers[std::size_t(n)]) MusicSequencers[std::size_t(n)] = New<mTAudioSequencer>();
    return MusicSequencers[std::size_t(n)];
}

// kAudio makes DecodeAheadList queue the path for audio decoding.
void AddAudio(std::vector<LoaderItem>& items, const std::string& path, std::function<void()> load) {
    items.push_back({path, LoaderItem::Source::kAudio, std::move(load)});
}

// The path is copied into the closure. The target is captured by reference, so it must be a global
// or something else that outlives the item list.
void AddSound(std::vector<LoaderItem>& items, const std::string& path, SoundPtr& target, int flags) {
    AddAudio(items, path, [path, &target, flags] { target = LoadResourceSound(path, flags); });
}

// Same pattern as AddSound, for a picture with the default image flags, queued as a picture for
// decoding ahead.
void AddPicture(std::vector<LoaderItem>& items, const std::string& path, platform::ImagePtr& target) {
    items.push_back({path, LoaderItem::Source::kPicture,
                     [path, &target] { target = LoadResourceImage(path, platform::DefaultImageFlags); }});
}

// Adds folder0.png up to folder(count-1).png into set[0] to set[count-1]. For example,
// "gfx/font/go/" with 8 gives go/0.png to go/7.png. count must not exceed N, because the index is
// unchecked.
template <std::size_t N>
void AddFontPictures(std::vector<LoaderItem>& items, const std::string& folder, std::array<platform::ImagePtr, N>& set,
                     int count) {
    for (int n = 0; n < count; ++n) AddPicture(items, folder + std::to_string(n) + ".png", set[std::size_t(n)]);
}

// LoadPickupSounds maps rows 3 to 5 onto the first three of these files, and rows 7 and 8 onto the
// last two.
const char* const kPickupSoundFiles[] = {"sfx/s4.wav", "sfx/s5.wav", "sfx/s6.wav", "sfx/s8.wav", "sfx/s9.wav"};

// Row 0 gives "sfx/v1.wav" and row 8 gives "sfx/v9.wav".
std::string VoiceFile(int row) { return "sfx/v" + std::to_string(row + 1) + ".wav"; }

// The pickup and voice files come first, because LoadGameResources loads them before any item.
// After them come the item paths in item order. Built-in items are skipped, since they name no
// file in the resources.
std::vector<DecodeAheadFile> DecodeAheadList(const std::vector<LoaderItem>& items) {
    using enum DecodeAheadFile::Kind;
    std::vector<DecodeAheadFile> files;
    for (const char* path : kPickupSoundFiles) files.push_back({Audio, path});
    for (int row = 0; row < 9; ++row) files.push_back({Audio, VoiceFile(row)});
    for (const LoaderItem& item : items) switch (item.Kind) {
            case LoaderItem::Source::kBuiltIn: break;
            case LoaderItem::Source::kAudio: files.push_back({Audio, item.Path}); break;
            case LoaderItem::Source::kPicture: files.push_back({Picture, item.Path}); break;
            case LoaderItem::Source::kSequence: files.push_back({Sequence, item.Path}); break;
        }
    return files;
}

// The decoding ahead of the loader's files, from its start until the load is done.
std::unique_ptr<ResourceDecodeAhead> Decoding;

}  // namespace

// Builds a throwaway item list only for its paths. A decoding already running is replaced by the
// new one.
void StartDecodingGameResources() {
    Decoding = std::make_unique<ResourceDecodeAhead>(DecodeAheadList(GameResourceItems()));
}

// Reads the sounds under the "incbin::" prefix, from the built-in files the start-up registers. It
// must run before LoadGameResources, because the merge and warning cue items and LoadPickupSounds
// copy these pointers as they stand when they run.
void LoadBuiltinSounds() {
    const std::array<std::pair<const char*, SoundPtr*>, 20> sounds = {{
        {"glaspoof.wav", &GlaspoofSound}, {"peeeooop_x.wav", &PeeeooopSound},   {"laserblast.wav", &LaserblastSound},
        {"laservr.wav", &LaservrSound},   {"bounce.wav", &BounceSound},         {"shoot.wav", &ShootSound},
        {"impact.wav", &ImpactSound},     {"explosion1.wav", &Explosion1Sound}, {"explosion2.wav", &Explosion2Sound},
        {"whoosh.wav", &WhooshSound},     {"warning1.wav", &Warning1Sound},     {"warning2.wav", &Warning2Sound},
        {"merge.wav", &MergeSound},       {"swoof.wav", &SwoofSound},           {"spark.wav", &SparkSound},
        {"charge1.wav", &Charge1Sound},   {"pwrup.wav", &PwrupSound},           {"burnout.wav", &BurnoutSound},
        {"timert.wav", &TimertSound},     {"pooghrr.wav", &PooghrrSound},
    }};
    for (const auto& [name, target] : sounds) *target = LoadSound(std::string("incbin::") + name, 0);
}

// Column 0 is each row's effect and column 1 its voice. Rows 0 to 2 share PeeeooopSound and row 6
// takes PwrupSound; the remaining rows load files.
void LoadPickupSounds() {
    for (int row : {0, 1, 2}) PickupSounds[std::size_t(row)][0] = PeeeooopSound;
    for (int row : {3, 4, 5}) PickupSounds[std::size_t(row)][0] = LoadResourceSound(kPickupSoundFiles[row - 3], 0);
    PickupSounds[6][0] = PwrupSound;
    // Row 7 takes kPickupSoundFiles[3] ("s8") and row 8 takes kPickupSoundFiles[4] ("s9").
    for (int row : {7, 8}) PickupSounds[std::size_t(row)][0] = LoadResourceSound(kPickupSoundFiles[row - 4], 0);
    for (int row = 0; row < 9; ++row) PickupSounds[std::size_t(row)][1] = LoadResourceSound(VoiceFile(row), 0);
}

// The item order is both the load order and the bar's counting order. reserve only sets capacity,
// so more or fewer items are fine.
std::vector<LoaderItem> GameResourceItems() {
    std::vector<LoaderItem> items;
    items.reserve(176);
    using Source = LoaderItem::Source;

    // Music and the effects the actors play by name.
    AddAudio(items, "Music/title.ogg", [] { Sequencer(0)->AddCue(LoadLoopingMusic("Music/title.ogg")); });
    // Cues are added in item order: sequencer 0 gets title, merge, in-game, and sequencer 1 gets
    // warning, boss theme. Reordering these items reorders the cues.
    items.push_back({"merge.wav", Source::kBuiltIn, [] { Sequencer(0)->AddCue(MergeSound); }});
    AddAudio(items, "Music/ingame.ogg", [] { Sequencer(0)->AddCue(LoadLoopingMusic("Music/ingame.ogg")); });
    items.push_back({"warning1.wav", Source::kBuiltIn, [] { Sequencer(1)->AddCue(Warning1Sound); }});
    // The boss theme loads as a looping resource sound, not through LoadLoopingMusic.
    AddAudio(items, "Music/bosstheme.ogg",
             [] { Sequencer(1)->AddCue(LoadResourceSound("Music/bosstheme.ogg", platform::LoopSound)); });
    AddSound(items, "Music/descent1.ogg", DescentSound, 0);
    AddSound(items, "Music/gameover.ogg", GameOverSound, 0);
    AddSound(items, "sfx/podalarm.wav", PodAlarmSound, 0);
    AddSound(items, "sfx/portal.wav", PortalSound, 0);
    AddSound(items, "sfx/trail.wav", TrailSound, 0);
    AddSound(items, "sfx/arm.wav", ArmSound, 0);
    AddSound(items, "sfx/extend.wav", ExtendSound, 0);
    AddSound(items, "sfx/psaved.wav", PodSavedSound, 0);
    AddSound(items, "sfx/nop.wav", NopSound, 0);
    AddSound(items, "sfx/thruster.wav", ThrusterSound, platform::LoopSound);
    AddSound(items, "sfx/mine.wav", MineSound, 0);

    // Dashboard, HUD digits and image fonts.
    const std::array<std::pair<const char*, platform::ImagePtr*>, 12> dashboard = {{
        {"gfx/db/podsurface.png", &DashPodSurfaceImage},
        {"gfx/db/pod.png", &DashPodImage},
        {"gfx/db/sb.png", &DashSbImage},
        {"gfx/db/shipsurface.png", &DashShipSurfaceImage},
        {"gfx/db/ship.png", &DashShipImage},
        {"gfx/db/shipshield.png", &DashShipShieldImage},
        {"gfx/db/booston.png", &DashBoostOnImage},
        {"gfx/db/ledoff.png", &DashLedOffImage},
        {"gfx/db/ledon.png", &DashLedOnImage},
        {"gfx/db/laseron.png", &DashLaserOnImage},
        {"gfx/db/trackeron.png", &DashTrackerOnImage},
        {"gfx/db/nukeon.png", &DashNukeOnImage},
    }};
    // These pictures are loaded as they are; their handles are centred later, by the radar glow
    // item.
    for (const auto& [path, target] : dashboard) AddPicture(items, path, *target);
    // Each digit is mid-handled as soon as it loads.
    for (int n = 0; n < 10; ++n) {
        const std::string path = "gfx/db/" + std::to_string(n) + ".png";
        platform::ImagePtr& digit = DashDigitImages[std::size_t(n)];
        items.push_back({path, Source::kPicture, [path, &digit] {
                             digit = LoadResourceImage(path, platform::DefaultImageFlags);
                             platform::MidHandleImage(digit);
                         }});
    }
    AddFontPictures(items, "gfx/font/grnum/", GrnumFontImages, 10);
    // After digits 0 to 9 in slots 0 to 9, the tens go to slot 9 + n/10. So 10 goes to slot 10 and
    // 50 to slot 14, and GrnumFontImages needs at least 15 slots.
    for (int n = 10; n <= 50; n += 10)
        AddPicture(items, "gfx/font/grnum/" + std::to_string(n) + ".png", GrnumFontImages[std::size_t(9 + n / 10)]);
    AddFontPictures(items, "gfx/font/gr/", GrFontImages, 16);
    AddFontPictures(items, "gfx/font/lc/", LcFontImages, 14);
    AddFontPictures(items, "gfx/font/go/", GoFontImages, 8);
    AddFontPictures(items, "gfx/font/fa/", FaFontImages, 13);
    AddFontPictures(items, "gfx/font/te/", TeFontImages, 6);
    // The local dashboard array is copied into the closure, because it is gone by the time the
    // item runs. Centring the dashboard pictures here works only because this item comes after all
    // of their items.
    items.push_back({"gfx/radarglow.png", Source::kPicture, [dashboard] {
                         RadarGlowImage = LoadResourceImage("gfx/radarglow.png", platform::DefaultImageFlags);
                         for (const auto& entry : dashboard) platform::MidHandleImage(*entry.second);
                         platform::MidHandleImage(RadarGlowImage);
                     }});

    // Sprite images.
    for (const SpriteEntry& entry : SpriteTable())
        items.push_back({entry.Path, entry.Type == Kind::kSequence ? Source::kSequence : Source::kPicture,
                         [&entry] { *entry.Target = LoadSpriteEntry(entry); }});
    return items;
}

// Resets alpha, blend, scale, rotation and colour on every call, even when count is 0 or less and
// nothing is drawn. The drawn width comes from ProgressBarFill; the drawn height is the bar
// image's own. Always returns 0.
int DrawLoaderBar(int x, int y, int width, int height, int count, int total) {
    platform::SetAlpha(1);
    platform::SetBlend(platform::SolidBlend);
    platform::SetScale(1, 1);
    platform::SetRotation(0);
    platform::SetColor(255, 255, 255);
    if (count <= 0) return 0;
    platform::DrawImageRect(LoaderBarImage, float(x), float(y), float(ProgressBarFill(count, total, width)),
                            float(platform::ImageHeight(LoaderBarImage)));
    return 0;
}

// Redraws a whole frame: it clears the screen, centres the loader picture, and places the bar 168
// left of and 133 below the centre, which is (152, 373) on 640x480. A request to close the window
// ends the process with 0 before the flip.
int LoaderStep() {
    const int w = int(platform::VirtualResolutionWidth()), h = int(platform::VirtualResolutionHeight());
    platform::Cls();
    platform::SetBlend(platform::AlphaBlend);
    platform::SetAlpha(1);
    platform::SetColor(255, 255, 255);
    platform::SetScale(1, 1);
    platform::DrawImage(LoaderImage, float(w / 2), float(h / 2));
    DrawLoaderBar(w / 2 - 168, h / 2 + 133, 320, 16, LoaderCounter, kLoaderBarTotal);
    if (platform::AppTerminate()) platform::End(0);
    platform::Flip(0);
    return 0;
}

// The first LoaderStep shows the empty bar before anything is loaded. Inside the loop the step
// comes before the increment, so the frame after item k (counting from 0) draws k. The final step
// draws the full item count.
int LoadGameResources() {
    platform::OpenGraphics(640, 480, 0, 60);
    platform::ToggleWindowCaption();
    platform::SetWindowTopmost(true);

    LoaderImage = LoadResourceImage("gfx/gui/loader.png", platform::MaskedImage);
    platform::MidHandleImage(LoaderImage);
    LoaderBarImage = LoadResourceImage("gfx/gui/loaderbar.png", platform::MaskedImage);
    LoaderCounter = 0;
    LoaderStep();

    // The files are decoded ahead on worker threads; the loading, counting and drawing below keep
    // their order on this one.
    const std::vector<LoaderItem> items = GameResourceItems();
    // Keeps a decoding the start-up already began. Otherwise, as when SetupGraphics runs without
    // it, decoding starts here.
    if (!Decoding) StartDecodingGameResources();
    // However the load ends (a missing sprite image, a closed window), the decoding ends with it.
    const struct EndDecoding {
        // Runs on every way out of this function, including an exception from an item's load, so
        // no worker outlives the load.
        ~EndDecoding() { Decoding.reset(); }
    } endDecoding;
    // Runs before the items, in the same order as the front of the decode-ahead list.
    LoadPickupSounds();
    for (const LoaderItem& item : items) {
        item.Load();
        LoaderStep();
        ++LoaderCounter;
    }
    LoaderStep();

    // The loader's pictures are dropped before the window they were loaded for closes.
    LoaderImage = nullptr;
    LoaderBarImage = nullptr;
    platform::CloseGraphics();
    return 0;
}

// Rebuilds SpriteImageNames from scratch. The particle and ring images come from the start-up
// rather than the table, so they are named separately. Null images are skipped.
void NameGameSpriteImages() {
    SpriteImageNames.clear();
    const auto name = [](const mTSpriteImagePtr& image, const char* shortName) {
        if (!image) return;
        image->Name = shortName;
        SpriteImageNames[shortName] = image;
    };
    name(ParticleImage, "lp");
    name(RingImage, "blw");
    // Only table entries with a non-empty short name are registered.
    for (const SpriteEntry& entry : SpriteTable())
        if (*entry.ShortName) name(*entry.Target, entry.ShortName);
}
