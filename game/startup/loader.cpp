#include "game/startup/loader.h"

#include "framework/media/decode_ahead.h"
#include "framework/media/image_loaders.h"
#include "framework/media/sound_loaders.h"
#include "framework/scene/drawing.h"
#include "framework/scene/particles.h"
#include "game/startup/resources.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"

#include <array>
#include <memory>

namespace {

enum class Kind { Single, Sequence, Strip };
enum class Handle { Centre, LeftMiddle };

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
    static const std::array<SpriteEntry, 65> table = {{
        {"gfx/greenlaser.png", Single, 0, Handle::LeftMiddle, &GreenLaserImage, "gla"},
        {"gfx/purplelaser.png", Single, 0, Handle::LeftMiddle, &PurpleLaserImage, "pla"},
        {"gfx/redlaser.png", Single, 0, Handle::LeftMiddle, &RedLaserImage, "rla"},
        {"gfx/playershipboost1.png", Single, 0, Handle::Centre, &BoostImages[0], "bo1"},
        {"gfx/playershipboost2.png", Single, 0, Handle::Centre, &BoostImages[1], "bo2"},
        {"gfx/playershipboost3.png", Single, 0, Handle::Centre, &BoostImages[2], "bo3"},
        {"gfx/explosion.png", Sequence, 0, Handle::Centre, &ExplosionImage, "aex"},
        {"gfx/stargate.png", Sequence, 0, Handle::Centre, &StargateImage, "sta"},
        {"gfx/hole.png", Single, 0, Handle::Centre, &HoleImage, "bh"},
        {"gfx/trnsprtrbm.png", Single, 0, Handle::Centre, &TransporterBeamImage, ""},
        {"gfx/trnsprtrglw.png", Single, 0, Handle::Centre, &TransporterGlowImage, ""},
        {"gfx/trnsprtr.png", Sequence, 0, Handle::Centre, &TransporterImage, ""},
        {"gfx/playershipright.png", Sequence, 1, Handle::Centre, &ShipRightImage, "plr"},
        {"gfx/playershipleft.png", Sequence, 1, Handle::Centre, &ShipLeftImage, "pll"},
        {"gfx/shield.png", Single, 0, Handle::Centre, &ShieldImage, "shl"},
        {"gfx/redbullet.png", Single, 0, Handle::Centre, &RedBulletImage, "las"},
        {"gfx/sparkr.png", Single, 0, Handle::Centre, &SparkImages[0], "spa"},
        {"gfx/sparkp.png", Single, 0, Handle::Centre, &SparkImages[1], "spp"},
        {"gfx/sparkb.png", Single, 0, Handle::Centre, &SparkImages[2], "spb"},
        {"gfx/scollector.png", Sequence, 1, Handle::Centre, &PodSuckerImage, "suc"},
        {"gfx/pod.png", Sequence, 1, Handle::Centre, &PodImage, "pod"},
        {"gfx/podlght.png", Single, 0, Handle::Centre, &PodLightImage, "pos"},
        {"gfx/photon.png", Strip, 1, Handle::Centre, &PhotonImage, "pho"},
        {"gfx/purplebullet.png", Single, 0, Handle::Centre, &PurpleBulletImage, "pb"},
        {"gfx/bluebullet.png", Single, 0, Handle::Centre, &BlueBulletImage, "blb"},
        {"gfx/cargo.png", Sequence, 1, Handle::Centre, &CargoImage, "crg"},
        {"gfx/pickup.png", Sequence, 1, Handle::Centre, &PickupImage, "ic"},
        {"gfx/trnsprtrglw.png", Single, 0, Handle::Centre, &PickupGlowImage, "cig"},
        {"gfx/laser.png", Sequence, 0, Handle::Centre, &PickupLaserImage, "crl"},
        {"gfx/health.png", Sequence, 0, Handle::Centre, &PickupHealthImage, "crh"},
        {"gfx/life.png", Sequence, 0, Handle::Centre, &PickupLifeImage, "crv"},
        {"gfx/nuke.png", Sequence, 0, Handle::Centre, &PickupNukeImage, "crk"},
        {"gfx/shield.png", Sequence, 0, Handle::Centre, &PickupShieldImage, "crs"},
        {"gfx/tracker.png", Sequence, 0, Handle::Centre, &PickupTrackerImage, "crt"},
        {"gfx/rocketde.png", Sequence, 0, Handle::Centre, &PickupRocketImage, "crr"},
        {"gfx/saucer.png", Sequence, 1, Handle::Centre, &SaucerImage, "sau"},
        {"gfx/saw.png", Sequence, 1, Handle::Centre, &SawImage, "saw"},
        {"gfx/spk.png", Sequence, 1, Handle::Centre, &SpikeImage, "spk"},
        {"gfx/mine.png", Sequence, 1, Handle::Centre, &MineImage, "min"},
        {"gfx/tankwheels.png", Sequence, 1, Handle::Centre, &TankWheelsImage, "tnk"},
        {"gfx/tankgun.png", Sequence, 1, Handle::Centre, &TankGunImage, "top"},
        {"gfx/mshrm.png", Sequence, 1, Handle::Centre, &MushroomImage, "mus"},
        {"gfx/mshrmengine.png", Sequence, 1, Handle::Centre, &MushroomEngineImage, "mro"},
        {"gfx/lwllclsd.png", Sequence, 1, Handle::Centre, &LaserWallClosedImage, ""},
        {"gfx/lwtop.png", Sequence, 1, Handle::Centre, &LaserWallTopImage, "lwt"},
        {"gfx/lwbottom.png", Sequence, 1, Handle::Centre, &LaserWallBottomImage, "lwb"},
        {"gfx/lwbeam.png", Single, 0, Handle::Centre, &LaserWallBeamImage, "lwm"},
        {"gfx/dome.png", Sequence, 1, Handle::Centre, &DomeImage, "rl"},
        {"gfx/foot.png", Single, 0, Handle::Centre, &FootImage, "rls"},
        {"gfx/radar.png", Sequence, 1, Handle::Centre, &RadarImage, "rad"},
        {"gfx/rocket.png", Sequence, 1, Handle::Centre, &RocketImage, "rck"},
        {"gfx/spherebody.png", Sequence, 1, Handle::Centre, &SphereBodyImage, "hoo"},
        {"gfx/sphereparts.png", Sequence, 1, Handle::Centre, &SpherePartsImage, "hop"},
        {"gfx/pyra.png", Sequence, 1, Handle::Centre, &PyramidImage, "pyr"},
        {"gfx/jellyfish.png", Sequence, 1, Handle::Centre, &JellyfishImage, "jel"},
        {"gfx/hunter.png", Sequence, 1, Handle::Centre, &HunterImage, "bal"},
        {"gfx/crusher.png", Sequence, 0, Handle::Centre, &CrusherImage, "her"},
        {"gfx/star.png", Sequence, 1, Handle::Centre, &StarImage, "dts"},
        {"gfx/cube.png", Sequence, 1, Handle::Centre, &CubeImage, "cub"},
        {"gfx/rcntnr.png", Sequence, 1, Handle::Centre, &RocketContainerImage, "cnr"},
        {"gfx/bluesaucer.png", Sequence, 1, Handle::Centre, &BlueSaucerImage, "prp"},
        {"gfx/spdr.png", Sequence, 1, Handle::Centre, &SpiderImage, "rob"},
        {"gfx/spdrturning.png", Sequence, 1, Handle::Centre, &SpiderTurningImage, "rov"},
        {"gfx/spdrspinning.png", Sequence, 1, Handle::Centre, &SpiderSpinningImage, "spi"},
        {"gfx/bullet.png", Single, 0, Handle::Centre, &BulletImage, ""},
    }};
    return table;
}

constexpr int SpriteImageFlags = 3;

mTSpriteImagePtr LoadSpriteEntry(const SpriteEntry& entry) {
    mTSpriteImagePtr image;
    switch (entry.Type) {
        case Kind::Single:
            image = LoadSpriteImage(entry.Path, entry.Mask, SpriteImageFlags, entry.Place == Handle::Centre);
            break;
        case Kind::Sequence:
            image = LoadSpriteImageSequence(entry.Path, entry.Mask, SpriteImageFlags, 1);
            break;
        case Kind::Strip:
            image = LoadSpriteImageStrip(entry.Path, 16, 7, 0, 16, entry.Mask, SpriteImageFlags, 1);
            break;
    }
    if (entry.Place == Handle::LeftMiddle)
        platform::SetImageHandle(image->ImagePointer, 0, float(platform::ImageHeight(image->ImagePointer)) / 2);
    return image;
}

// Music that loops as one sound cut from its whole sample (the sample's memory is shared).
SoundPtr LoadLoopingMusic(const std::string& path) {
    return SoundFromSampleSlice(LoadResourceAudioSample(path), 0, 0, platform::LoopSound);
}

mTAudioSequencerPtr& Sequencer(int n) {
    if (!MusicSequencers[std::size_t(n)]) MusicSequencers[std::size_t(n)] = New<mTAudioSequencer>();
    return MusicSequencers[std::size_t(n)];
}

void AddAudio(std::vector<LoaderItem>& items, const std::string& path, std::function<void()> load) {
    items.push_back({path, LoaderItem::Source::Audio, std::move(load)});
}

void AddSound(std::vector<LoaderItem>& items, const std::string& path, SoundPtr& target, int flags) {
    AddAudio(items, path, [path, &target, flags] { target = LoadResourceSound(path, flags); });
}

void AddPicture(std::vector<LoaderItem>& items, const std::string& path, platform::ImagePtr& target) {
    items.push_back({path, LoaderItem::Source::Picture, [path, &target] {
                         target = LoadResourceImage(path, platform::DefaultImageFlags);
                     }});
}

template <std::size_t N>
void AddFontPictures(std::vector<LoaderItem>& items, const std::string& folder, std::array<platform::ImagePtr, N>& set,
                     int count) {
    for (int n = 0; n < count; ++n) AddPicture(items, folder + std::to_string(n) + ".png", set[std::size_t(n)]);
}

const char* const PickupSoundFiles[] = {"sfx/s4.wav", "sfx/s5.wav", "sfx/s6.wav", "sfx/s8.wav", "sfx/s9.wav"};

std::string VoiceFile(int row) { return "sfx/v" + std::to_string(row + 1) + ".wav"; }

std::vector<DecodeAheadFile> DecodeAheadList(const std::vector<LoaderItem>& items) {
    using enum DecodeAheadFile::Kind;
    std::vector<DecodeAheadFile> files;
    for (const char* path : PickupSoundFiles) files.push_back({Audio, path});
    for (int row = 0; row < 9; ++row) files.push_back({Audio, VoiceFile(row)});
    for (const LoaderItem& item : items) switch (item.Kind) {
            case LoaderItem::Source::BuiltIn: break;
            case LoaderItem::Source::Audio: files.push_back({Audio, item.Path}); break;
            case LoaderItem::Source::Picture: files.push_back({Picture, item.Path}); break;
            case LoaderItem::Source::Sequence: files.push_back({Sequence, item.Path}); break;
        }
    return files;
}

// The decoding ahead of the loader's files, from its start until the load is done.
std::unique_ptr<ResourceDecodeAhead> Decoding;

}  // namespace

void StartDecodingGameResources() {
    Decoding = std::make_unique<ResourceDecodeAhead>(DecodeAheadList(GameResourceItems()));
}

void LoadBuiltinSounds() {
    const std::array<std::pair<const char*, SoundPtr*>, 20> sounds = {{
        {"glaspoof.wav", &GlaspoofSound},     {"peeeooop_x.wav", &PeeeooopSound}, {"laserblast.wav", &LaserblastSound},
        {"laservr.wav", &LaservrSound},       {"bounce.wav", &BounceSound},       {"shoot.wav", &ShootSound},
        {"impact.wav", &ImpactSound},         {"explosion1.wav", &Explosion1Sound}, {"explosion2.wav", &Explosion2Sound},
        {"whoosh.wav", &WhooshSound},         {"warning1.wav", &Warning1Sound},   {"warning2.wav", &Warning2Sound},
        {"merge.wav", &MergeSound},           {"swoof.wav", &SwoofSound},         {"spark.wav", &SparkSound},
        {"charge1.wav", &Charge1Sound},       {"pwrup.wav", &PwrupSound},         {"burnout.wav", &BurnoutSound},
        {"timert.wav", &TimertSound},         {"pooghrr.wav", &PooghrrSound},
    }};
    for (const auto& [name, target] : sounds) *target = LoadSound(std::string("incbin::") + name, 0);
}

void LoadPickupSounds() {
    for (int row : {0, 1, 2}) PickupSounds[std::size_t(row)][0] = PeeeooopSound;
    for (int row : {3, 4, 5}) PickupSounds[std::size_t(row)][0] = LoadResourceSound(PickupSoundFiles[row - 3], 0);
    PickupSounds[6][0] = PwrupSound;
    for (int row : {7, 8}) PickupSounds[std::size_t(row)][0] = LoadResourceSound(PickupSoundFiles[row - 4], 0);
    for (int row = 0; row < 9; ++row) PickupSounds[std::size_t(row)][1] = LoadResourceSound(VoiceFile(row), 0);
}

std::vector<LoaderItem> GameResourceItems() {
    std::vector<LoaderItem> items;
    items.reserve(176);
    using Source = LoaderItem::Source;

    // Music and the effects the actors play by name.
    AddAudio(items, "Music/title.ogg", [] { Sequencer(0)->AddCue(LoadLoopingMusic("Music/title.ogg")); });
    items.push_back({"merge.wav", Source::BuiltIn, [] { Sequencer(0)->AddCue(MergeSound); }});
    AddAudio(items, "Music/ingame.ogg", [] { Sequencer(0)->AddCue(LoadLoopingMusic("Music/ingame.ogg")); });
    items.push_back({"warning1.wav", Source::BuiltIn, [] { Sequencer(1)->AddCue(Warning1Sound); }});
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
    for (const auto& [path, target] : dashboard) AddPicture(items, path, *target);
    for (int n = 0; n < 10; ++n) {
        const std::string path = "gfx/db/" + std::to_string(n) + ".png";
        platform::ImagePtr& digit = DashDigitImages[std::size_t(n)];
        items.push_back({path, Source::Picture, [path, &digit] {
                             digit = LoadResourceImage(path, platform::DefaultImageFlags);
                             platform::MidHandleImage(digit);
                         }});
    }
    AddFontPictures(items, "gfx/font/grnum/", GrnumFontImages, 10);
    for (int n = 10; n <= 50; n += 10)
        AddPicture(items, "gfx/font/grnum/" + std::to_string(n) + ".png", GrnumFontImages[std::size_t(9 + n / 10)]);
    AddFontPictures(items, "gfx/font/gr/", GrFontImages, 16);
    AddFontPictures(items, "gfx/font/lc/", LcFontImages, 14);
    AddFontPictures(items, "gfx/font/go/", GoFontImages, 8);
    AddFontPictures(items, "gfx/font/fa/", FaFontImages, 13);
    AddFontPictures(items, "gfx/font/te/", TeFontImages, 6);
    items.push_back({"gfx/radarglow.png", Source::Picture, [dashboard] {
                         RadarGlowImage = LoadResourceImage("gfx/radarglow.png", platform::DefaultImageFlags);
                         for (const auto& entry : dashboard) platform::MidHandleImage(*entry.second);
                         platform::MidHandleImage(RadarGlowImage);
                     }});

    // Sprite images.
    for (const SpriteEntry& entry : SpriteTable())
        items.push_back({entry.Path, entry.Type == Kind::Sequence ? Source::Sequence : Source::Picture,
                         [&entry] { *entry.Target = LoadSpriteEntry(entry); }});
    return items;
}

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

int LoaderStep() {
    const int w = int(platform::VirtualResolutionWidth()), h = int(platform::VirtualResolutionHeight());
    platform::Cls();
    platform::SetBlend(platform::AlphaBlend);
    platform::SetAlpha(1);
    platform::SetColor(255, 255, 255);
    platform::SetScale(1, 1);
    platform::DrawImage(LoaderImage, float(w / 2), float(h / 2));
    DrawLoaderBar(w / 2 - 168, h / 2 + 133, 320, 16, LoaderCounter, LoaderBarTotal);
    if (platform::AppTerminate()) platform::End(0);
    platform::Flip(0);
    return 0;
}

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
    if (!Decoding) StartDecodingGameResources();
    // However the load ends (a missing sprite image, a closed window), the decoding ends with it.
    const struct EndDecoding {
        ~EndDecoding() { Decoding.reset(); }
    } endDecoding;
    LoadPickupSounds();
    for (const LoaderItem& item : items) {
        item.Load();
        LoaderStep();
        ++LoaderCounter;
    }
    LoaderStep();

    LoaderImage = nullptr;
    LoaderBarImage = nullptr;
    platform::CloseGraphics();
    return 0;
}

void NameGameSpriteImages() {
    SpriteImageNames.clear();
    const auto name = [](const mTSpriteImagePtr& image, const char* shortName) {
        if (!image) return;
        image->Name = shortName;
        SpriteImageNames[shortName] = image;
    };
    name(ParticleImage, "lp");
    name(RingImage, "blw");
    for (const SpriteEntry& entry : SpriteTable())
        if (*entry.ShortName) name(*entry.Target, entry.ShortName);
}
