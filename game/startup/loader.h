// The resource loader: loads every sound, piece of music and picture of game/world/resources.h
// in a fixed order, in a 640 x 480 window of its own (no caption, kept above other windows) that
// shows the loader picture and a progress bar. It runs once, between the video settings window and
// the game's screen, and needs the built-in sounds and MusicSequencers made first.
//
// A sprite image that cannot be opened ends the program through the framework's run-time error
// ("<path> could not be opened!"); a missing sound, piece of music or plain picture leaves its
// global null. Closing the loader window ends the program at once.
#pragma once
#include "framework/object.h"
#include "platform/image.h"

#include <functional>
#include <string>
#include <vector>

// One counted item of the loader, in loading order. Files says what it reads, so the pictures and
// audio can be decoded ahead while earlier items are still being taken.
struct LoaderItem {
    enum class Source { kBuiltIn, kAudio, kPicture, kSequence };
    std::string Path;  // the file, or the built-in sound's name
    Source Kind = Source::kPicture;
    std::function<void()> Load;  // loads the item into its global
};

// The bar's total: one less than the items counted, so the bar is full at the last item.
inline constexpr int kLoaderBarTotal = 175;
// Items counted so far by the running (or last) load.
inline int LoaderCounter = 0;
// The loader window's pictures, held only while LoadGameResources runs.
inline platform::ImagePtr LoaderImage, LoaderBarImage;

// The twenty built-in sounds into their globals (a sound that does not load stays null).
void LoadBuiltinSounds();

// The counted items, in order (176).
std::vector<LoaderItem> GameResourceItems();
// The pick-up sounds and voices (not counted).
void LoadPickupSounds();

// Starts decoding the loader's files on worker threads, so that the time spent in the video
// settings window is not lost to the load. Needs the resource password set. LoadGameResources
// starts it itself when it was not started, and ends it when the load is done.
void StartDecodingGameResources();
// Loads everything, drawing a loader frame before the first item, after each one and at the end.
int LoadGameResources();
// One frame of the loader window; ends the program when the window is closed.
int LoaderStep();
// The bar image at (x, y) stretched to count * width / total (full from total on); nothing for a
// count of 0 or less.
int DrawLoaderBar(int x, int y, int width, int height, int count, int total);

// Gives ParticleImage, RingImage and the loaded sprite images their short names and lists them in
// SpriteImageNames (62 names; an image that is not loaded is left out).
void NameGameSpriteImages();
