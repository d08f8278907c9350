/*
 * Loads and saves scene layer settings, the layers' decoration sprites and the scrambled
 * level-progress block. LoadSceneLayers sizes and fills SceneLayers from the numbered settings
 * files. The other scene functions walk that vector by index n and use the matching dir/n file
 * names. Sprite records are parsed by one walker, ForEachLayerSprite, which serves both loading
 * and SceneSpriteImageFiles. LayerSpriteBytes writes records back in the same layout. Level
 * progress is written at three offsets and checked on reading; a save can run on a thread of its
 * own.
 */
#include "framework/files/scenefiles.h"

#include "framework/files/container.h"
#include "framework/files/fileutils.h"
#include "framework/media/image_loaders.h"
#include "framework/media/spriteimage.h"
#include "framework/runtime_error.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/layersprite.h"
#include "framework/settings.h"
#include "framework/system/environment.h"
#include "platform/stream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Null falls back to the current engine's layer; with no current engine it stays null, and callers
// then return early.
mTLayer* LayerOrCurrent(mTLayer* layer) {
    if (!layer && CurrentEngine) layer = CurrentEngine->LayerPointer.get();
    return layer;
}

// For example ("scenes/1", 3, ".ini") gives "scenes/1/3.ini".
std::string NumberedFile(const std::string& dir, int n, const char* ext) { return dir + "/" + std::to_string(n) + ext; }

// Little-endian, low byte first: 258 gives 02 01 00 00 and -1 gives FF FF FF FF.
void PutInt(Bank& bank, std::int32_t v) {
    const auto u = std::uint32_t(v);
    for (int shift = 0; shift < 32; shift += 8) bank.push_back(std::uint8_t(u >> shift));
}

// Toward zero, as an int conversion would, but without its overflow; -0.9 gives 0, not -0.
float WholePart(float v) {
    const float t = std::trunc(v);
    return t == 0 ? 0.0f : t;
}

// Stores the float's bit pattern as four little-endian bytes through PutInt, the float32 layout
// that the reader's PeekFloat calls take apart.
void PutFloat(Bank& bank, float v) {
    std::uint32_t u = 0;
    static_assert(sizeof u == sizeof v);
    std::memcpy(&u, &v, sizeof u);
    PutInt(bank, std::int32_t(u));
}

}  // namespace

// ---- Scene layers -------------------------------------------------------------------------

std::shared_ptr<mTLayer> SceneLayer(int n) {
    return n >= 0 && n < int(SceneLayers.size()) ? SceneLayers[std::size_t(n)] : nullptr;
}

// A gap hides every later file: with 0.ini, 1.ini and 3.ini present the count is 2.
int CountSceneLayerFiles(const std::string& dir) {
    for (int n = 0; n < kMaxSceneLayerFiles; ++n)
        if (!FileLoadable(NumberedFile(dir, n, ".ini"))) return n;
    return 0;
}

void ApplyLayerSettings(mTLayer& layer, const TextList& lines) {
    layer.Detail = IniGetBool(lines, "detail", 0);
    layer.Mulu = IniGetFloat(lines, "mulu", 0.0f);
    layer.Name = IniGetString(lines, "name", "");
}

// Slots below the new count keep their layers, so sprites already in them survive, and only
// settings from a file that is read overwrite them.
int LoadSceneLayers(const std::string& dir) {
    const int count = CountSceneLayerFiles(dir);
    SceneLayers.resize(std::size_t(count));
    for (int n = 0; n < count; ++n) {
        std::shared_ptr<mTLayer>& slot = SceneLayers[std::size_t(n)];
        if (!slot) slot = New<mTLayer>();
        Bank bytes;
        const ReadResult read = ReadLimited(NumberedFile(dir, n, ".ini"), kMaxLayerSettingsFileSize, bytes);
        // A file that can no longer be read since counting leaves this layer's settings as they
        // were.
        if (read == ReadResult::Missing) continue;
        // An oversized file is read as one without keys: the layer gets the settings' defaults.
        if (read == ReadResult::TooLarge) bytes.clear();
        ApplyLayerSettings(*slot, SplitTextLines(bytes.data(), bytes.size()));
    }
    return 0;
}

// Layers go in SceneLayers order, so layer 0 is added first; null slots are skipped.
int AddSceneLayers(mTPlayfield* playfield) {
    for (const std::shared_ptr<mTLayer>& layer : SceneLayers)
        if (layer) layer->AddLast(playfield);
    return 0;
}

// ---- Scene sprites ------------------------------------------------------------------------

namespace {

// Calls record(detail, name, at) for every whole record of a layer sprite file, at being where its
// numbers start; returns the number of records. A record is the detail byte, a name line with its
// LF (CRs dropped from the name) and 40 bytes of numbers; one cut short ends the file.
template <class Record>
int ForEachLayerSprite(const Bank& bytes, Record record) {
    std::size_t pos = 0;
    int records = 0;
    while (pos < bytes.size()) {
        // pos is below size, so pos + 1 is at most end and the name search starts just past the
        // detail byte.
        const auto nameStart = bytes.begin() + std::ptrdiff_t(pos + 1);
        const auto lf = std::find(nameStart, bytes.end(), std::uint8_t('\n'));
        // The LF must be followed by 40 more bytes; a record named "a" with CR LF takes 1 + 3 + 40
        // = 44 bytes, and with fewer left the walk stops.
        if (lf == bytes.end() || std::size_t(bytes.end() - lf - 1) < kLayerSpriteRecordSize - 1) break;
        const byte detail = bytes[pos];
        const std::size_t at = std::size_t(lf - bytes.begin()) + 1;
        ++records;
        // The next record starts right after the 40 number bytes, at at + 40.
        pos = at + kLayerSpriteRecordSize - 1;
        std::string name;
        for (auto it = nameStart; it != lf; ++it)
            if (*it != '\r') name.push_back(char(*it));
        record(detail, std::move(name), at);
    }
    return records;
}

}  // namespace

int ReadLayerSprites(const Bank& bytes, mTLayer* layer) {
    layer = LayerOrCurrent(layer);
    if (!layer) return 0;
    return ForEachLayerSprite(bytes, [&](byte detail, std::string name, std::size_t at) {
        // A record above DetailLevel is still counted by the walker but makes no sprite.
        if (detail > DetailLevel) return;
        auto sprite = New<mTLayerSprite>();
        sprite->Detail = detail;
        sprite->Name = std::move(name);
        sprite->Blend = platform::PeekInt(bytes, at);
        float* const fields[] = {&sprite->Alpha,  &sprite->Red,    &sprite->Green, &sprite->Blue, &sprite->Rotation,
                                 &sprite->ScaleX, &sprite->ScaleY, &sprite->x,     &sprite->y};
        // at is advanced before each read, so Alpha comes from at + 4 and y from at + 36, the last
        // four of the 40 bytes.
        for (float* field : fields) *field = platform::PeekFloat(bytes, at += 4);
        sprite->AddLast(layer);
    });
}

int LoadLayerSprites(const std::string& path, mTLayer* layer) {
    Bank bytes;
    // A missing file and one over kMaxSceneFileSize raise the same error.
    if (ReadLimited(path, kMaxSceneFileSize, bytes) != ReadResult::Read)
        throw mTRuntimeError(path + " could not be opened!");
    ReadLayerSprites(bytes, layer);
    return 0;
}

int LoadSceneSprites(const std::string& dir) {
    for (int n = 0; n < int(SceneLayers.size()); ++n) {
        const std::shared_ptr<mTLayer> layer = SceneLayers[std::size_t(n)];
        // A layer that already holds sprites is not reloaded, so a second call adds no duplicates.
        if (!layer || !layer->Spritelist.IsEmpty() || layer->Detail > DetailLevel) continue;
        const std::string path = NumberedFile(dir, n, ".dat");
        if (FileLoadable(path)) LoadLayerSprites(path, layer.get());
    }
    return 0;
}

SpriteImageFile SceneSpriteImageFile(const std::string& imageDir, const std::string& name) {
    // Linking and the ahead-of-time list both build their descriptor here, so both name the same
    // file in the same way.
    return {SpriteImageFile::Kind::Single, imageDir + "/" + name, 0, 3, 1};
}

std::vector<SpriteImageFile> SceneSpriteImageFiles(const std::string& dir, const std::string& imageDir,
                                                   const std::vector<int>& layers) {
    std::vector<SpriteImageFile> files;
    // Names already listed, so an image used by many sprites or layers is listed once; the search
    // is linear.
    std::vector<std::string> names;
    for (int n : layers) {
        const std::shared_ptr<mTLayer> layer = SceneLayer(n);
        if (!layer || layer->Detail > DetailLevel) continue;
        Bank bytes;
        if (ReadLimited(NumberedFile(dir, n, ".dat"), kMaxSceneFileSize, bytes) != ReadResult::Read) continue;
        ForEachLayerSprite(bytes, [&](byte detail, std::string name, std::size_t) {
            // Skips a hidden record, a record with no name, a name the engine already has and a
            // name already in the list.
            if (detail > DetailLevel || name.empty() || FindSpriteImage(name) ||
                std::find(names.begin(), names.end(), name) != names.end())
                return;
            files.push_back(SceneSpriteImageFile(imageDir, name));
            names.push_back(std::move(name));
        });
    }
    return files;
}

int LinkLayerSpriteImages(const std::string& imageDir, mTLayer* layer) {
    layer = LayerOrCurrent(layer);
    if (!layer || !CurrentEngine) return 0;
    for (const std::shared_ptr<mTLayerSprite>& sprite : layer->Spritelist) {
        if (!sprite) continue;
        const std::string& name = sprite->Name;
        // An image is loaded only when none of that name exists yet. Naming it afterwards lets
        // FindSpriteImage find it, so the next sprite with the same name reuses it.
        if (!name.empty() && !FindSpriteImage(name) && FileLoadable(imageDir + "/" + name)) {
            if (mTSpriteImagePtr image = LoadSpriteImageFile(SceneSpriteImageFile(imageDir, name))) {
                AddSpriteImage(image);
                image->Name = name;
            }
        }
        if (mTSpriteImagePtr image = mTSpriteImage::Property(name)) sprite->SpriteImage = image;
    }
    return 0;
}

int LinkSceneSpriteImages(const std::string& imageDir) {
    for (const std::shared_ptr<mTLayer>& layer : SceneLayers)
        if (layer) LinkLayerSpriteImages(imageDir, layer.get());
    return 0;
}

Bank LayerSpriteBytes(const mTLayer& layer) {
    Bank bank;
    for (const std::shared_ptr<mTLayerSprite>& sprite : layer.Spritelist) {
        if (!sprite) continue;
        bank.push_back(sprite->Detail);
        const std::string& name =
            sprite->SpriteImage && !sprite->SpriteImage->Name.empty() ? sprite->SpriteImage->Name : sprite->Name;
        bank.insert(bank.end(), name.begin(), name.end());
        // Always CR LF; the reader drops CRs, so a saved file reads back with the same names.
        bank.push_back('\r');
        bank.push_back('\n');
        PutInt(bank, sprite->Blend);
        for (float v : {sprite->Alpha, sprite->Red, sprite->Green, sprite->Blue, sprite->Rotation, sprite->ScaleX,
                        sprite->ScaleY, WholePart(sprite->x), WholePart(sprite->y)})
            PutFloat(bank, v);
    }
    return bank;
}

int SaveSceneSprites(const std::string& dir) {
    for (int n = 0; n < int(SceneLayers.size()); ++n) {
        const std::shared_ptr<mTLayer>& layer = SceneLayers[std::size_t(n)];
        if (!layer) continue;
        if (!platform::SaveBank(LayerSpriteBytes(*layer), NumberedFile(dir, n, ".dat")))
            throw mTRuntimeError(dir + "/" + std::to_string(n) + " could not be saved!");
    }
    return 0;
}

// ---- Level progress -----------------------------------------------------------------------

std::string LevelProgressPath() { return DataFolder + "/level.dat"; }

platform::Bank LevelProgressBytes(int level, const std::string& key) {
    // Bytes outside the three offsets stay zero before scrambling.
    Bank block(kLevelProgressFileSize, 0);
    for (std::size_t offset : kLevelProgressOffsets) platform::PokeInt(block, offset, level);
    ScrambleBank(block, key);
    return block;
}

int ReadLevelProgress(const Bank& block) {
    if (block.size() < kLevelProgressOffsets[2] + 4) return 0;
    const int level = platform::PeekInt(block, kLevelProgressOffsets[0]);
    if (level == 0) return 0;
    if (platform::PeekInt(block, kLevelProgressOffsets[1]) != platform::PeekInt(block, kLevelProgressOffsets[2]))
        return 0;
    return level;
}

int LoadLevelProgress(const std::string& key) {
    // Scrambling runs from the first byte on, so the first 128 bytes unscramble the same alone;
    // whatever follows them means nothing and is never read.
    platform::StreamPtr stream = platform::ReadStream(LevelProgressPath());
    if (!stream) return 0;
    Bank block(kLevelProgressFileSize, 0);
    // The block shrinks to what was read; a 50-byte file gives a 50-byte block, which
    // ReadLevelProgress rejects for being under 84 bytes.
    block.resize(stream->Read(block.data(), block.size()));
    UnscrambleBank(block, key);
    return ReadLevelProgress(block);
}

std::future<int> SaveLevelProgressSoon(const std::string& key, int level) {
    // The check reads the file, not LevelProgress. An equal or lower level writes nothing, leaves
    // LevelProgress unchanged and resolves to 0 at once.
    if (LoadLevelProgress(key) >= level) {
        std::promise<int> nothing;
        nothing.set_value(0);
        return nothing.get_future();
    }
    LevelProgress = level;
    // A safe write waits for the disk (tens of milliseconds on a busy one), which a frame cannot.
    return std::async(std::launch::async, [block = LevelProgressBytes(level, key), path = LevelProgressPath()] {
        return platform::SaveBank(block, path) ? 0 : -1;
    });
}

// get() blocks until the worker's write finishes.
int SaveLevelProgress(const std::string& key, int level) { return SaveLevelProgressSoon(key, level).get(); }

int InitLevelProgress(const std::string& key) {
    const int level = LoadLevelProgress(key);
    // A missing or invalid file leaves LevelProgress at whatever value it already held.
    if (level != 0) LevelProgress = level;
    return 0;
}
