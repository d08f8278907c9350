// Resource files decoded ahead: a loader that knows which pictures, frame sequences and audio files
// it will load lists them here; worker threads read and decode them in list order while the loader
// works through its list, and the resource loaders (image_loaders.h, sound_loaders.h) take each
// finished result instead of reading and decoding the file themselves, waiting for it only when it
// is still under way. What the loader makes of a result (images, handles, flash copies, sounds) and
// the order it does so in stay on its own thread.
//
// A result is taken once, in any order; a file listed twice is decoded twice. A path that is not
// listed, or already taken, is loaded as usual. Results are the same as the loaders' own: a file
// that does not decode gives null, a frame sequence without its first frame raises its run-time
// error when it is taken. One decode-ahead at a time; only its creator's thread takes from it.
#pragma once
#include "framework/media/image_loaders.h"
#include "platform/audio.h"
#include "platform/pixmap.h"
#include "platform/work_ahead.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct DecodeAheadFile {
    enum class Kind { Picture, Sequence, Audio };
    Kind What = Kind::Picture;
    std::string Path;  // as the loader will pass it
};

class ResourceDecodeAhead {
public:
    explicit ResourceDecodeAhead(std::vector<DecodeAheadFile> files,
                                 int threads = platform::WorkAhead::UsefulThreads());
    ~ResourceDecodeAhead();  // unfinished work is dropped (waiting for what is under way)
    ResourceDecodeAhead(const ResourceDecodeAhead&) = delete;
    ResourceDecodeAhead& operator=(const ResourceDecodeAhead&) = delete;

    struct Slots;

private:
    std::unique_ptr<Slots> slots_;
    std::unique_ptr<platform::WorkAhead> work_;
};

// For the resource loaders: the listed file's result (waiting for it), or nothing when no
// decode-ahead lists it untaken.
std::optional<platform::PixmapPtr> TakeDecodedPicture(const std::string& path);
std::optional<std::vector<platform::Pixmap>> TakeDecodedSequence(const std::string& path);
std::optional<platform::AudioSamplePtr> TakeDecodedAudio(const std::string& path);

// ---- Sprite images made ahead ---------------------------------------------------------------------
// A game that knows which sprite images it will load while a scene runs (a level's bosses, the
// next level's scenery) names them here. Worker threads read and decode each file and make the
// sprite image as the loader would (side file, masked frames, the white flash copy, the handle),
// and LoadSpriteImage / LoadSpriteImageSequence, asked for a listed file with the same arguments,
// take the made images instead of reading and decoding the file then, waiting only for what is
// still under way. Each such load gets a sprite image of its own that shares the made images, so
// a listed file serves every load of it until the list is replaced. A file that fails gives each
// load the loader's own error. The flash copies and the mask colour are those in force when the
// list is named; a load made under others reads the file as usual.
//
// Naming a new list keeps what is made of the files it still names and lets go of the rest at
// once (sprites that show an image keep it); work under way for a file no longer named finishes
// on its worker, unwaited. One list at a time, named and taken on one thread.
void MakeSpriteImagesAhead(const std::vector<SpriteImageFile>& files,
                           int threads = platform::WorkAhead::UsefulThreads());
// Lets go of the whole list, waiting for work under way.
void DropSpriteImagesAhead();
// The files of the list in force (in its order).
std::vector<SpriteImageFile> SpriteImagesAheadList();

// For the sprite-image loaders: a new sprite image made from the listed file (waiting for it), or
// null when the list does not name it. The path is lower-cased, as the loaders have it.
std::shared_ptr<mTSpriteImage> TakeSpriteImageMadeAhead(const SpriteImageFile& file);
