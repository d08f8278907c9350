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
#include <cstring>
#include <cstdint>

namespace {

mTLayer* LayerOrCurrent(mTLayer* layer) {
    if (!layer && CurrentEngine) layer = CurrentEngine->LayerPointer.get();
    return layer;
}

std::string NumberedFile(const std::string& dir, int n, const char* ext) {
    return dir + "/" + std::to_string(n) + ext;
}

void PutInt(Bank& bank, std::int32_t v) {
    const auto u = std::uint32_t(v);
    for (int shift = 0; shift < 32; shift += 8) bank.push_back(std::uint8_t(u >> shift));
}

// Toward zero, as an int conversion would, but without its overflow; -0.9 gives 0, not -0.
float WholePart(float v) {
    const float t = std::trunc(v);
    return t == 0 ? 0.0f : t;
}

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

int CountSceneLayerFiles(const std::string& dir) {
    for (int n = 0; n < MaxSceneLayerFiles; ++n)
        if (!FileLoadable(NumberedFile(dir, n, ".ini"))) return n;
    return 0;
}

void ApplyLayerSettings(mTLayer& layer, const TextList& lines) {
    layer.Detail = IniGetBool(lines, "detail", 0);
    layer.Mulu = IniGetFloat(lines, "mulu", 0.0f);
    layer.Name = IniGetString(lines, "name", "");
}

int LoadSceneLayers(const std::string& dir) {
    const int count = CountSceneLayerFiles(dir);
    SceneLayers.resize(std::size_t(count));
    for (int n = 0; n < count; ++n) {
        std::shared_ptr<mTLayer>& slot = SceneLayers[std::size_t(n)];
        if (!slot) slot = New<mTLayer>();
        Bank bytes;
        const ReadResult read = ReadLimited(NumberedFile(dir, n, ".ini"), MaxLayerSettingsFileSize, bytes);
        if (read == ReadResult::Missing) continue;
        // An oversized file is read as one without keys: the layer gets the settings' defaults.
        if (read == ReadResult::TooLarge) bytes.clear();
        ApplyLayerSettings(*slot, SplitTextLines(bytes.data(), bytes.size()));
    }
    return 0;
}

int AddSceneLayers(mTPlayfield* playfield) {
    for (const std::shared_ptr<mTLayer>& layer : SceneLayers)
        if (layer) layer->AddLast(playfield);
    return 0;
}

// ---- Scene sprites ------------------------------------------------------------------------

int ReadLayerSprites(const Bank& bytes, mTLayer* layer) {
    layer = LayerOrCurrent(layer);
    if (!layer) return 0;
    std::size_t pos = 0;
    int records = 0;
    while (pos < bytes.size()) {
        // A whole record: the detail byte, a name line with its LF, and 40 bytes of numbers. One cut
        // short ends the file; the records before it stay.
        const auto nameStart = bytes.begin() + std::ptrdiff_t(pos + 1);
        const auto lf = std::find(nameStart, bytes.end(), std::uint8_t('\n'));
        if (lf == bytes.end() || std::size_t(bytes.end() - lf - 1) < LayerSpriteRecordSize - 1) break;
        const byte detail = bytes[pos];
        std::size_t at = std::size_t(lf - bytes.begin()) + 1;
        ++records;
        pos = at + LayerSpriteRecordSize - 1;
        if (detail > DetailLevel) continue;

        auto sprite = New<mTLayerSprite>();
        sprite->Detail = detail;
        for (auto it = nameStart; it != lf; ++it)
            if (*it != '\r') sprite->Name.push_back(char(*it));
        sprite->Blend = platform::PeekInt(bytes, at);
        float* const fields[] = {&sprite->Alpha,  &sprite->Red,    &sprite->Green, &sprite->Blue, &sprite->Rotation,
                                 &sprite->ScaleX, &sprite->ScaleY, &sprite->x,     &sprite->y};
        for (float* field : fields) *field = platform::PeekFloat(bytes, at += 4);
        sprite->AddLast(layer);
    }
    return records;
}

int LoadLayerSprites(const std::string& path, mTLayer* layer) {
    Bank bytes;
    if (ReadLimited(path, MaxSceneFileSize, bytes) != ReadResult::Read) throw mTRuntimeError(path + " could not be opened!");
    ReadLayerSprites(bytes, layer);
    return 0;
}

int LoadSceneSprites(const std::string& dir) {
    for (int n = 0; n < int(SceneLayers.size()); ++n) {
        const std::shared_ptr<mTLayer> layer = SceneLayers[std::size_t(n)];
        if (!layer || !layer->Spritelist.IsEmpty() || layer->Detail > DetailLevel) continue;
        const std::string path = NumberedFile(dir, n, ".dat");
        if (FileLoadable(path)) LoadLayerSprites(path, layer.get());
    }
    return 0;
}

int LinkLayerSpriteImages(const std::string& imageDir, mTLayer* layer) {
    layer = LayerOrCurrent(layer);
    if (!layer || !CurrentEngine) return 0;
    for (const std::shared_ptr<mTLayerSprite>& sprite : layer->Spritelist) {
        if (!sprite) continue;
        const std::string& name = sprite->Name;
        if (!name.empty() && !FindSpriteImage(name) && FileLoadable(imageDir + "/" + name)) {
            if (mTSpriteImagePtr image = LoadSpriteImage(imageDir + "/" + name, 0, 3, 1)) {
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
    Bank block(LevelProgressFileSize, 0);
    for (std::size_t offset : LevelProgressOffsets) platform::PokeInt(block, offset, level);
    ScrambleBank(block, key);
    return block;
}

int ReadLevelProgress(const Bank& block) {
    if (block.size() < LevelProgressOffsets[2] + 4) return 0;
    const int level = platform::PeekInt(block, LevelProgressOffsets[0]);
    if (level == 0) return 0;
    if (platform::PeekInt(block, LevelProgressOffsets[1]) != platform::PeekInt(block, LevelProgressOffsets[2])) return 0;
    return level;
}

int LoadLevelProgress(const std::string& key) {
    // Scrambling runs from the first byte on, so the first 128 bytes unscramble the same alone;
    // whatever follows them means nothing and is never read.
    platform::StreamPtr stream = platform::ReadStream(LevelProgressPath());
    if (!stream) return 0;
    Bank block(LevelProgressFileSize, 0);
    block.resize(stream->Read(block.data(), block.size()));
    UnscrambleBank(block, key);
    return ReadLevelProgress(block);
}

int SaveLevelProgress(const std::string& key, int level) {
    if (LoadLevelProgress(key) >= level) return 0;
    LevelProgress = level;
    const Bank block = LevelProgressBytes(level, key);
    return platform::SaveBank(block, LevelProgressPath()) ? 0 : -1;
}

int InitLevelProgress(const std::string& key) {
    const int level = LoadLevelProgress(key);
    if (level != 0) LevelProgress = level;
    return 0;
}
