// Scene files and the player's level progress.
//
// A scene is a fixed set of parallax layers, SceneLayers, numbered from 0. Their settings come from
// one folder of settings files, dir + "/" + n + ".ini" for n = 0, 1, 2 ... up to the first missing
// number, with the keys "detail" (low 8 bits of an int, default 0), "mulu" (float, default 0.0)
// and "name" (default empty). Their decoration sprites come from one file per layer and scene,
// dir + "/" + n + ".dat": records one after another to the end of the file, little-endian, each
//   Detail byte, Name line (8-bit characters, CR LF), Blend int32, then float32 Alpha, Red, Green,
//   Blue, Rotation, ScaleX, ScaleY, x, y
// (41 bytes plus the name line). Name is the file name of the sprite's image. Layers and sprites
// whose detail is above DetailLevel are skipped; a record cut short at the end of the file ends it.
// Scene files are untrusted: one larger than kMaxSceneFileSize is refused like one that cannot be
// opened, and a settings file larger than kMaxLayerSettingsFileSize reads as one without keys.
//
// Level progress: DataFolder + "/level.dat", a 128-byte block scrambled with the key; after
// unscrambling it holds the level as a 32-bit little-endian int at offsets 0, 24 and 80 (the other
// bytes are written as zero and mean nothing). It is valid when the int at 0 is not 0 and the ints
// at 24 and 80 are equal (the int at 0 is not compared with them); a shorter file than 84 bytes is
// invalid. Only the first 128 bytes of a file are ever read. Saving is atomic: a failed save leaves
// the previous file as it was.
//
// The stored level is returned as it is, whatever its value: code that indexes a table with a
// level must guard the bounds itself.
#pragma once
#include "framework/files/inifile.h"
#include "framework/list.h"
#include "framework/media/image_loaders.h"
#include "framework/object.h"
#include "platform/bank.h"

#include <cstddef>
#include <future>
#include <memory>
#include <string>
#include <vector>

class mTLayer;
class mTPlayfield;

inline std::vector<std::shared_ptr<mTLayer>> SceneLayers;

inline constexpr int kMaxSceneLayerFiles = 1000;
inline constexpr std::size_t kMaxSceneFileSize = std::size_t(2) << 20;
inline constexpr std::size_t kMaxLayerSettingsFileSize = std::size_t(64) << 10;
inline constexpr std::size_t kLayerSpriteRecordSize = 41;  // without the name line

// Scene layer n; null for a number outside SceneLayers.
std::shared_ptr<mTLayer> SceneLayer(int n);
// The first n (0 .. 999) for which dir + "/" + n + ".ini" cannot be loaded; 0 when all 1000 can.
int CountSceneLayerFiles(const std::string& dir);
// Resizes SceneLayers to CountSceneLayerFiles(dir), keeping the layers below that count, makes a
// layer for every empty slot and reads each layer's settings file into it. Returns 0.
int LoadSceneLayers(const std::string& dir);
// Reads a settings file's keys into the layer (missing keys give their defaults).
void ApplyLayerSettings(mTLayer& layer, const TextList& lines);
// Adds every scene layer, in order, to the playfield (null: the current playfield). Returns 0.
int AddSceneLayers(mTPlayfield* playfield);
// Fills every scene layer that holds no sprite, whose Detail is at most DetailLevel and whose
// dir + "/" + n + ".dat" exists, from that file. Returns 0.
int LoadSceneSprites(const std::string& dir);
// Appends the sprites of a layer sprite file (a path or "incbin::" name) to the layer (null: the
// current layer). Raises mTRuntimeError "<path> could not be opened!" when the file cannot be
// read or is larger than kMaxSceneFileSize. Returns 0.
int LoadLayerSprites(const std::string& path, mTLayer* layer);
// The sprites such bytes hold, appended to the layer; returns how many records were read (the
// dropped ones of a higher detail included).
int ReadLayerSprites(const platform::Bank& bytes, mTLayer* layer);
// Gives every sprite of the layer(s) the current engine's sprite image named by its Name, loading
// image dir + "/" + Name first when the engine has none of that name (masked, filtered, centred).
// A sprite whose image is found nowhere keeps the image it had. Returns 0.
int LinkSceneSpriteImages(const std::string& imageDir);
int LinkLayerSpriteImages(const std::string& imageDir, mTLayer* layer);
// The image file of a scene sprite of that name, as the linking loads it.
SpriteImageFile SceneSpriteImageFile(const std::string& imageDir, const std::string& name);
// The sprite images that loading dir's sprites into the given layers (were they empty) and linking
// them would load now: each once, in file order, none the current engine already has. For making
// them ahead (framework/media/decode_ahead.h).
std::vector<SpriteImageFile> SceneSpriteImageFiles(const std::string& dir, const std::string& imageDir,
                                                   const std::vector<int>& layers);
// Writes dir + "/" + n + ".dat" for every scene layer, each atomically. Raises mTRuntimeError
// dir + "/" + n + " could not be saved!" when a file cannot be written. Returns 0.
int SaveSceneSprites(const std::string& dir);
// One layer's file bytes: a record per sprite. The name written is the sprite image's name, or the
// sprite's own Name while it has no named image (a scene saved before its images were linked
// keeps its names); x and y are truncated toward zero.
platform::Bank LayerSpriteBytes(const mTLayer& layer);

inline constexpr std::size_t kLevelProgressFileSize = 128;
inline constexpr std::size_t kLevelProgressOffsets[3] = {0, 24, 80};

std::string LevelProgressPath();  // DataFolder + "/level.dat"
// Records the level (LevelProgress and the file) when it is higher than the stored one. 0 when
// nothing was needed or the file was written; -1 when the write failed (the old file stays).
int SaveLevelProgress(const std::string& key, int level);
// The same without waiting for the disk: LevelProgress is set at once, and the file is written on a
// thread of its own; the future gives what SaveLevelProgress returns. Its destruction waits for the
// write.
std::future<int> SaveLevelProgressSoon(const std::string& key, int level);
// The stored level; 0 when the file is missing or invalid.
int LoadLevelProgress(const std::string& key);
// LevelProgress = LoadLevelProgress(key) unless that is 0. Returns 0.
int InitLevelProgress(const std::string& key);
// The block the save writes for a level (scrambled with key), and the level such a block holds
// (already unscrambled; 0 when invalid).
platform::Bank LevelProgressBytes(int level, const std::string& key);
int ReadLevelProgress(const platform::Bank& block);
