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
