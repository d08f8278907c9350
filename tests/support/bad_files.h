// Every kind of file the game reads, spoiled in turn: cut to half its length, or with everything
// after its first bytes garbled. The game must reach its title (and from there the attract sequence
// or the first level in play, where those files are read), or end its start-up with a clear error;
// it never crashes, and the player's own files (settings, scores, progress, controls) are all still there afterwards.
//
// Each test program instantiates BadFiles over its share of the kinds (the start-ups are slow
// under the sanitizers):
//   INSTANTIATE_TEST_SUITE_P(Media, BadFiles, badfiles::Cases({badfiles::kWav}), badfiles::CaseName);
// Header-only: the support library does not link the game.
#pragma once
#include "framework/files/container.h"
#include "framework/files/highscore.h"
#include "framework/files/scenefiles.h"
#include "interface/menu/control_files.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace badfiles {

namespace fs = std::filesystem;

enum class Spoil { Truncated, Garbled };

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string Spoiled(const std::string& bytes, Spoil how) {
    if (how == Spoil::Truncated) return bytes.substr(0, bytes.size() / 2);
    // Garbled: the first bytes (a format's signature) stay, so the readers get past it.
    std::string out = bytes;
    std::uint32_t state = 2463534242u;
    for (std::size_t i = std::min<std::size_t>(8, out.size() / 2); i < out.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        out[i] = char(state & 0xff);
    }
    return out;
}

// Installation files with the extension in a folder and its subfolders (or in the folder only).
inline std::vector<std::string> InstalledFiles(const std::string& folder, const std::string& extension,
                                               bool nested = true) {
    std::vector<std::string> names;
    const fs::path dist = testsupport::DistFolder();
    auto take = [&](const fs::directory_entry& entry) {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            names.push_back(fs::relative(entry.path(), dist).generic_string());
    };
    if (nested) {
        for (const auto& entry : fs::recursive_directory_iterator(dist / folder)) take(entry);
    } else {
        for (const auto& entry : fs::directory_iterator(dist / folder)) take(entry);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> Joined(std::vector<std::vector<std::string>> lists) {
    std::vector<std::string> all;
    for (auto& list : lists) all.insert(all.end(), list.begin(), list.end());
    return all;
}

// A valid side file: the optional settings of a sprite image.
inline const char kSideFile[] =
    "alpha = 0.9\r\nblend = light\r\nred = 255\r\nscalex = 1.5\r\nscaley = 1.5\r\nrotation = 0\r\n";

// The player's files as the game writes them: settings, a score, progress at level 7, controls.
inline std::map<std::string, std::string> MakeUserFiles() {
    gametest::GameHarness game;
    game.Boot();
    AddHighScore("SWEEP", 12345);
    EXPECT_EQ(SaveHighScores(DataFolder + "/highscores", ResourcePassword), 0);
    EXPECT_EQ(SaveLevelProgress(ResourcePassword, 7), 0);
    const mTPlayerProfile& profile = game.Profile();
    const ControlList controls = {profile.ControlUp, profile.ControlDown, profile.ControlLeft, profile.ControlRight,
                                  profile.ControlA,  profile.ControlB,    profile.ControlC,    profile.ControlD};
    EXPECT_EQ(SaveKeyboardControls(0, controls), 0);
    EXPECT_EQ(SaveJoystickControls(0, controls), 0);
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(game.UserFolder()))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
}

// How far the game is taken: the files of most kinds are all read by the start-up, the recordings
// by the attract sequence, the level's scene, layers, music and progress when play starts.
enum class Reach { Title, Attract, Play };

struct Kind {
    const char* name;
    // Files of the installation, or of the player's data folder (user = true).
    std::function<std::vector<std::string>()> files;
    bool user = false;
    Reach reach = Reach::Title;
};

inline const Kind kScene{"scene", [] { return InstalledFiles("data/scenes", ".dat"); }, false, Reach::Play};
inline const Kind kLayerSettings{"layer settings", [] { return InstalledFiles("data/config", ".ini"); }, false,
                                 Reach::Play};
inline const Kind kSideFiles{"side file", [] {
                                 return std::vector<std::string>{"gfx/photon.ini", "gfx/shield.ini", "gfx/lp.ini"};
                             }};
inline const Kind kRecordings{"recorded sequence", [] { return InstalledFiles("video", ".dat"); }, false,
                              Reach::Attract};
// Sprite images the game cannot do without stop the start-up: one case for them all.
inline const Kind kSpritePng{"sprite image PNG", [] { return InstalledFiles("gfx", ".png", false); }};
inline const Kind kSceneryPng{"scenery PNG", [] { return InstalledFiles("gfx/scene", ".png"); }};
inline const Kind kFontPng{"font letter PNG", [] { return InstalledFiles("gfx/font", ".png"); }};
inline const Kind kMenuPng{"menu, dashboard and help PNG", [] {
                               return Joined({InstalledFiles("gfx/gui", ".png"), InstalledFiles("gfx/db", ".png"),
                                              InstalledFiles("gfx/help", ".png")});
                           }};
inline const Kind kWav{"WAV", [] { return InstalledFiles("sfx", ".wav"); }};
inline const Kind kOgg{"Ogg", [] { return InstalledFiles("Music", ".ogg"); }, false, Reach::Play};
inline const Kind kFont{"font", [] { return InstalledFiles("fonts", ".ttf"); }};
inline const Kind kVideoIni{"video.ini", [] { return std::vector<std::string>{"video.ini"}; }};
inline const Kind kPlayersVideoIni{"player's video.ini", [] { return std::vector<std::string>{"video.ini"}; }, true};
inline const Kind kHighScores{"high scores", [] { return std::vector<std::string>{"highscores"}; }, true};
inline const Kind kLevelProgress{"level progress", [] { return std::vector<std::string>{"level.dat"}; }, true,
                                 Reach::Play};
inline const Kind kControlFiles{"control files",
                                [] {
                                    return std::vector<std::string>{"player 1.keyboard", "player 1.joystick.ini"};
                                },
                                true, Reach::Play};

inline std::ostream& operator<<(std::ostream& out, const Kind& kind) { return out << kind.name; }

class BadFiles : public ::testing::TestWithParam<std::tuple<Kind, Spoil>> {
protected:
    static void SetUpTestSuite() { userFiles_ = new std::map<std::string, std::string>(MakeUserFiles()); }
    static void TearDownTestSuite() {
        delete userFiles_;
        userFiles_ = nullptr;
    }
    static std::map<std::string, std::string>* userFiles_;
};
inline std::map<std::string, std::string>* BadFiles::userFiles_ = nullptr;

TEST_P(BadFiles, TheGameReachesPlayOrEndsWithAClearErrorAndKeepsThePlayersFiles) {
    const auto& [kind, how] = GetParam();
    const std::map<std::string, std::string>& valid = *userFiles_;
    ASSERT_EQ(valid.count("highscores") + valid.count("level.dat") + valid.count("player 1.keyboard") +
                  valid.count("player 1.joystick.ini") + valid.count("video.ini"),
              5u)
        << "the player's files were not all written";

    const std::vector<std::string> names = kind.files();
    ASSERT_FALSE(names.empty()) << "no " << kind.name << " files to spoil";
    gametest::GameOptions options;
    std::map<std::string, std::string> user = valid;
    for (const std::string& name : names) {
        if (kind.user) {
            user[name] = Spoiled(valid.at(name), how);
        } else {
            const fs::path original = testsupport::DistFolder() / name;
            const std::string bytes = fs::exists(original) ? ReadBytes(original) : std::string(kSideFile);
            options.ReplacedFiles.emplace_back(name, Spoiled(bytes, how));
        }
    }
    gametest::GameHarness game(options);
    for (const auto& [name, bytes] : user) WriteBytes(game.UserFolder() / name, bytes);

    std::string error;
    try {
        game.Boot();
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error.empty()) {
        EXPECT_EQ(game.Mode(), TDirectorMode::kTitle) << "the title";
        std::string reached = "title";
        if (kind.reach == Reach::Attract) {
            // The title's attract sequence comes after its idle time, when the recordings can be read.
            const bool attract = game.StepUntil([&] { return game.Mode() == TDirectorMode::kAttract; }, 1000) >= 0;
            game.Step(120);
            reached += attract ? ", attract sequence" : ", no attract sequence";
        } else if (kind.reach == Reach::Play) {
            game.Playfield().OnGameStart();
            EXPECT_GE(game.StepUntil([&] { return game.Mode() == TDirectorMode::kPlay; }, 3000), 0)
                << "play on level 1";
            game.Step(120);
            EXPECT_EQ(game.Mode(), TDirectorMode::kPlay);
            reached += ", play";
        } else {
            game.Step(60);
            EXPECT_EQ(game.Mode(), TDirectorMode::kTitle);
        }
        std::cout << kind.name << ": " << reached << std::endl;
    } else {
        // Only the game's own installation may stop it, and then with a message saying why.
        EXPECT_FALSE(kind.user) << "the player's " << kind.name << " stopped the game: " << error;
        EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                [&](const std::string& name) { return error.find(name) != std::string::npos; }))
            << "the message names none of the spoiled files: " << error;
        std::cout << kind.name << ": the start-up ends with \"" << error << "\"" << std::endl;
    }

    // Every file of the player's is still there; those the game had no reason to rewrite are
    // unchanged, spoiled or not.
    for (const auto& [name, bytes] : user) {
        const fs::path path = game.UserFolder() / name;
        ASSERT_TRUE(fs::exists(path)) << name << " was lost";
        if (name != "video.ini") {
            EXPECT_EQ(ReadBytes(path), bytes) << name << " was changed";
        }
    }
}

// Every kind of the list, cut short and garbled.
inline auto Cases(std::vector<Kind> kinds) {
    return ::testing::Combine(::testing::ValuesIn(kinds), ::testing::Values(Spoil::Truncated, Spoil::Garbled));
}

inline std::string CaseName(const ::testing::TestParamInfo<std::tuple<Kind, Spoil>>& info) {
    std::string name = std::get<0>(info.param).name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + (std::get<1>(info.param) == Spoil::Truncated ? "_truncated" : "_garbled");
}

}  // namespace badfiles
