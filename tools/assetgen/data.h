// The data part of the generator: fonts, layer settings, scenes, recorded sequences, video.ini and
// the icon. Split over data.cpp (everything but the recordings) and data_video.cpp.
#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/writer.h"

namespace assetgen {

// Scene layers 0-13: parallax factor and detail of each (data/config/N.ini).
struct LayerSetting {
    double Mulu;
    int Detail;
    const char* Name;
};
extern const LayerSetting LayerSettings[14];

// The scene files each level folder holds, and the levels the attract mode plays.
inline constexpr int kSceneLayerNumbers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 13};
inline constexpr int kAttractLevels[] = {4, 6, 9, 19, 21, 23, 46, 48};
inline constexpr int kLevelCount = 51;

// One record of a scene file.
struct SceneRecord {
    int Detail = 0;
    std::string Name;
    int Blend = 3;
    float Alpha = 1.0f;
    float Red = 255.0f, Green = 255.0f, Blue = 255.0f;
    float Rotation = 0.0f;
    float ScaleX = 1.0f, ScaleY = 1.0f;
    float X = 0.0f, Y = 0.0f;
};
std::vector<std::uint8_t> EncodeScene(const std::vector<SceneRecord>& records);
// The scene of one level: records per layer number (index = layer, 0-13; 9, 11, 12 stay empty).
std::vector<std::vector<SceneRecord>> BuildScene(int level);

// The sprite images a recording can name, in the game's order, with the file each is loaded from.
struct ShortName {
    const char* Name;
    const char* Path;  // as the game opens it; for sequences the base path
    enum Type { Single, Strip, Sequence } Kind;
};
extern const ShortName ShortNames[62];

// One record of sprites.dat.
struct RecordedSprite {
    int Frame = 0;
    std::string Name;
    float Alpha = 1.0f;
    int Blend = 3;
    int Red = 255, Green = 255, Blue = 255;
    int ClipBottomOffset = 106;
    int FramePointer = 0;
    int Ghost = 0;
    float Rotation = 0.0f;
    float ScaleX = 1.0f, ScaleY = 1.0f;
    int Width = 0;
    float X = 0.0f, Y = 0.0f;
};
std::vector<std::uint8_t> EncodeRecording(const std::vector<RecordedSprite>& records);

struct Recording {
    float StartX = 0.0f;
    std::vector<float> Scrolling;         // frames + 1 values, the last 0
    std::vector<RecordedSprite> Sprites;  // frames in increasing order
};
// The scripted attract sequence over the scenery of `level`.
Recording BuildRecording(int level);

void GenerateRecordings(Writer& out);

}  // namespace assetgen

namespace assetgen {

// The pictures the art part wrote, so the recordings use the frame counts and sizes that exist.
// Without it (the art part not run) the recordings assume the smallest counts the game needs. The
// counts and sizes are copied: the manifest need not outlive the call.
void SetArtManifest(const std::vector<ManifestEntry>* art);

}  // namespace assetgen
