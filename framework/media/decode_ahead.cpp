/*
 * Runs two kinds of loading ahead on worker threads for the thread that set them up. A
 * ResourceDecodeAhead gives each listed file a slot that its job fills with a decoded picture,
 * frame sequence or audio sample. Take then hands each slot out once, waiting for its job and
 * rethrowing any error the decode caught. The sprite-image list makes whole sprite images, matched
 * by file description and mask colour. It keeps finished files across list changes and retires
 * unfinished work without waiting for it.
 */
#include "framework/media/decode_ahead.h"

#include "framework/files/container.h"
#include "framework/media/image_loaders.h"
#include "framework/media/sound_loaders.h"
#include "framework/media/spriteimage.h"
#include "framework/runtime_error.h"
#include "framework/text.h"
#include "platform/graphics.h"
#include "platform/image_loaders.h"

#include <algorithm>
#include <exception>
#include <map>
#include <thread>
#include <tuple>
#include <utility>

// One slot per listed file, at the same index as its job in Work, so a slot index doubles as the
// job to wait for.
struct ResourceDecodeAhead::Slots {
    struct Slot {
        DecodeAheadFile File;
        // Set before the wait, so a second take of the same path moves on to the next slot with
        // that key.
        bool Taken = false;
        platform::PixmapPtr Picture;
        std::vector<platform::Pixmap> Frames;
        platform::AudioSamplePtr Audio;
        // The decode's exception, rethrown by the first take and then cleared.
        std::exception_ptr Error;
    };
    std::vector<Slot> List;
    // A multimap, so a file listed twice has two slots, found in the order they were listed.
    std::multimap<std::pair<DecodeAheadFile::Kind, std::string>, std::size_t> Index;
    // Takes from any other thread find nothing.
    std::thread::id Owner;
    platform::WorkAhead* Work = nullptr;
};

namespace {

// The decode-ahead that Take serves from; a newer one replaces it, and only the one it points at
// clears it.
ResourceDecodeAhead::Slots* active = nullptr;

// The loaders are the same functions the main thread would call; on a worker they must not look
// for decoded results themselves.
thread_local bool onWorker = false;

// Runs as one job on a worker; each slot is written only by its own job and is read by Take only
// after waiting for that job.
void Decode(ResourceDecodeAhead::Slots::Slot& slot) {
    // Marks this thread, so the loaders called below decode the file instead of taking it from the
    // list.
    onWorker = true;
    try {
        switch (slot.File.What) {
            case DecodeAheadFile::Kind::Picture: slot.Picture = LoadResourcePixmap(slot.File.Path); break;
            case DecodeAheadFile::Kind::Sequence: slot.Frames = LoadFrameSequence(slot.File.Path, true); break;
            case DecodeAheadFile::Kind::Audio: slot.Audio = LoadResourceAudioSample(slot.File.Path); break;
        }
    } catch (...) {
        // Errors are kept for the take instead of escaping the worker.
        slot.Error = std::current_exception();
    }
}

ResourceDecodeAhead::Slots::Slot* Take(DecodeAheadFile::Kind kind, const std::string& path) {
    // Null sends the loader to its usual load: with no decode-ahead, on a worker, or on a thread
    // other than the creator's.
    if (!active || onWorker || std::this_thread::get_id() != active->Owner) return nullptr;
    auto [from, to] = active->Index.equal_range({kind, path});
    for (auto it = from; it != to; ++it) {
        auto& slot = active->List[it->second];
        if (slot.Taken) continue;
        slot.Taken = true;
        active->Work->Wait(it->second);
        // std::exchange clears the kept error, and the slot stays taken, so the error surfaces
        // once.
        if (slot.Error) std::rethrow_exception(std::exchange(slot.Error, nullptr));
        return &slot;
    }
    return nullptr;
}

}  // namespace

ResourceDecodeAhead::ResourceDecodeAhead(std::vector<DecodeAheadFile> files, int threads)
    : slots_(std::make_unique<Slots>()) {
    slots_->Owner = std::this_thread::get_id();
    // Sized once before the jobs capture slot references; the vector is never resized afterwards,
    // so those references stay valid.
    slots_->List.resize(files.size());
    std::vector<std::function<void()>> jobs;
    jobs.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        Slots::Slot& slot = slots_->List[i];
        slot.File = std::move(files[i]);
        slots_->Index.emplace(std::make_pair(slot.File.What, slot.File.Path), i);
        // Job i decodes slot i, which Take relies on when it waits for job it->second.
        jobs.emplace_back([&slot] { Decode(slot); });
    }
    work_ = std::make_unique<platform::WorkAhead>(std::move(jobs), threads);
    slots_->Work = work_.get();
    active = slots_.get();
}

ResourceDecodeAhead::~ResourceDecodeAhead() {
    // Cleared first, so no take reaches slots whose work is being torn down; an older object
    // leaves a newer active one alone.
    if (active == slots_.get()) active = nullptr;
    // The work goes before slots_, since its jobs write into the slots.
    work_.reset();
}

std::optional<platform::PixmapPtr> TakeDecodedPicture(const std::string& path) {
    // The result is moved out; a picture that decoded to null still comes back as a present null.
    if (auto* slot = Take(DecodeAheadFile::Kind::Picture, path)) return std::move(slot->Picture);
    return std::nullopt;
}

std::optional<std::vector<platform::Pixmap>> TakeDecodedSequence(const std::string& path) {
    if (auto* slot = Take(DecodeAheadFile::Kind::Sequence, path)) return std::move(slot->Frames);
    return std::nullopt;
}

std::optional<platform::AudioSamplePtr> TakeDecodedAudio(const std::string& path) {
    if (auto* slot = Take(DecodeAheadFile::Kind::Audio, path)) return std::move(slot->Audio);
    return std::nullopt;
}

// ---- Sprite images made ahead ---------------------------------------------------------------------

namespace {

// One listed file as it is made: with the flash copy as it will be made (wanted and enabled) and the
// mask colour of the moment.
struct MadeFile {
    // Stored with the flash flag already cut by AsMadeNow and the path lower-cased.
    SpriteImageFile File;
    int MaskR = 0, MaskG = 0, MaskB = 0;
    mTSpriteImagePtr Made;  // set by the job
    std::exception_ptr Error;

    // A load matches only with the same file description and the mask colour in force when it
    // takes.
    bool Serves(const SpriteImageFile& f, int r, int g, int b) const {
        return File == f && std::tie(MaskR, MaskG, MaskB) == std::tie(r, g, b);
    }
};

struct MadeEntry {
    std::shared_ptr<MadeFile> File;
    std::shared_ptr<platform::WorkAhead> Work;  // null once the file is made
    // The job's index within Work.
    std::size_t Job = 0;
};

struct MadeAhead {
    std::thread::id Owner;
    std::vector<MadeEntry> Entries;
    // Lists replaced while work for them was under way: kept until that work is over.
    std::vector<std::shared_ptr<platform::WorkAhead>> Retired;
};

MadeAhead& madeAhead = *new MadeAhead;  // never destroyed: workers are stopped at the program's end

// The file as the loaders make it: LoadSpriteImage and LoadSpriteImageSequence without the drawing
// thread's state. Runs on a worker; the images are handed to the drawing thread only at the end.
void MakeFile(MadeFile& made) {
    try {
        const SpriteImageFile& file = made.File;
        auto sprite = New<mTSpriteImage>();
        std::vector<platform::Pixmap> frames;
        // A sequence reads its frames before its side file and sets the frame counts from them,
        // e.g. 8 frames give TotalFrames 8 and LastFrame 7; a single picture gives at most one
        // frame.
        if (file.What == SpriteImageFile::Kind::Sequence) {
            frames = LoadFrameSequence(file.Path, true);
            sprite->LoadConfig(file.Path);
            sprite->TotalFrames = int(frames.size());
            sprite->LastFrame = sprite->TotalFrames - 1;
        } else {
            sprite->LoadConfig(file.Path);
            if (platform::PixmapPtr pixels = LoadResourcePixmap(file.Path)) frames.push_back(std::move(*pixels));
        }
        const int count = int(frames.size());
        platform::ImagePtr image =
            platform::CreateImage(std::move(frames), file.Flags, made.MaskR, made.MaskG, made.MaskB);
        // A null image becomes the loader's run-time error, kept for each take.
        if (!image) throw mTRuntimeError(file.Path + " could not be opened!");
        platform::ImagePtr flash;
        if (file.Mask) {
            std::vector<platform::Pixmap> white;
            white.reserve(std::size_t(count));
            for (int frame = 0; frame < count; ++frame)
                white.push_back(platform::WhiteMaskCopy(*platform::ImagePixels(image, frame)));
            flash = platform::CreateImage(std::move(white), file.Flags, made.MaskR, made.MaskG, made.MaskB);
            if (!flash) throw mTRuntimeError(file.Path + " could not be opened!");
        }
        if (file.Centre) {
            platform::MidHandleImage(image);
            platform::MidHandleImage(flash);
        }
        // Done with them here: the drawing thread may make their textures between frames.
        platform::MakeTexturesSoon(image);
        platform::MakeTexturesSoon(flash);
        sprite->ImagePointer = std::move(image);
        sprite->MaskPointer = std::move(flash);
        // Made is set last, only when every step has succeeded.
        made.Made = std::move(sprite);
    } catch (...) {
        made.Error = std::current_exception();
    }
}

// An entry already waited for has null Work and counts as finished, as does one whose job is done.
bool Unfinished(const MadeEntry& entry) { return entry.Work && !entry.Work->Done(entry.Job); }

void ForgetIdleWork() {
    // Retired work that has gone idle is released here.
    std::erase_if(madeAhead.Retired, [](const auto& work) { return work->Idle(); });
}

// The flash copy as a load would make it now.
SpriteImageFile AsMadeNow(SpriteImageFile file) {
    // With masks off, a listed flash copy is dropped so the entry matches loads made now, e.g.
    // Mask 1 with SpriteMaskEnabled 0 becomes 0.
    file.Mask = file.Mask && SpriteMaskEnabled ? 1 : 0;
    return file;
}

}  // namespace

void MakeSpriteImagesAhead(const std::vector<SpriteImageFile>& files, int threads) {
    int r = 0, g = 0, b = 0;
    // One mask colour for the whole list; a load made under another colour misses every entry.
    platform::GetMaskColor(r, g, b);
    std::vector<MadeEntry> entries;
    std::vector<std::size_t> fresh;  // entries made by the new jobs
    std::vector<std::function<void()>> jobs;
    for (const SpriteImageFile& listed : files) {
        SpriteImageFile file = AsMadeNow(listed);
        // Lower-cased to match the lower-cased paths the loaders pass.
        file.Path = LowerCase(file.Path);
        MadeEntry entry;
        // Only the old list is searched, so a file named twice in the new list gets two jobs; an
        // old file still being made is not reused.
        for (const MadeEntry& old : madeAhead.Entries)
            if (!Unfinished(old) && old.File->Serves(file, r, g, b)) {
                entry.File = old.File;
                break;
            }
        if (!entry.File) {
            entry.File = std::make_shared<MadeFile>(MadeFile{file, r, g, b, nullptr, nullptr});
            entry.Job = jobs.size();
            jobs.emplace_back([made = entry.File] { MakeFile(*made); });
            // The work does not exist yet, so the entries that need it are noted and get it once
            // it is built.
            fresh.push_back(entries.size());
        }
        entries.push_back(std::move(entry));
    }
    if (!jobs.empty()) {
        const auto work = std::make_shared<platform::WorkAhead>(std::move(jobs), threads);
        for (std::size_t i : fresh) entries[i].Work = work;
    }
    // What was under way for the old list finishes on its own; nothing waits for it here.
    for (const MadeEntry& old : madeAhead.Entries)
        if (Unfinished(old) &&
            std::find(madeAhead.Retired.begin(), madeAhead.Retired.end(), old.Work) == madeAhead.Retired.end()) {
            // Several old entries can share one work, so the search puts each work in Retired only
            // once; the cancelled work stays alive there until ForgetIdleWork finds it idle.
            old.Work->Cancel();
            madeAhead.Retired.push_back(old.Work);
        }
    // Replacing Entries lets go of the made files no longer named; reused ones live on through the
    // new entries.
    madeAhead.Entries = std::move(entries);
    // From now on takes are served only on this thread.
    madeAhead.Owner = std::this_thread::get_id();
    ForgetIdleWork();
}

void DropSpriteImagesAhead() {
    madeAhead.Entries.clear();
    madeAhead.Retired.clear();  // waits for work under way
}

std::vector<SpriteImageFile> SpriteImagesAheadList() {
    std::vector<SpriteImageFile> files;
    // Gives the files as made, with lower-cased paths and the flash flag as masks stood at naming,
    // not as they were passed.
    for (const MadeEntry& entry : madeAhead.Entries) files.push_back(entry.File->File);
    return files;
}

mTSpriteImagePtr TakeSpriteImageMadeAhead(const SpriteImageFile& wanted) {
    // On another thread, or with an empty list, the load runs as usual.
    if (madeAhead.Entries.empty() || std::this_thread::get_id() != madeAhead.Owner) return nullptr;
    ForgetIdleWork();
    // The wanted path is compared as given, so it must already be lower-case; the flash flag is
    // cut as it was at naming.
    const SpriteImageFile file = AsMadeNow(wanted);
    int r = 0, g = 0, b = 0;
    platform::GetMaskColor(r, g, b);
    for (MadeEntry& entry : madeAhead.Entries) {
        if (!entry.File->Serves(file, r, g, b)) continue;
        if (entry.Work) {
            entry.Work->Wait(entry.Job);
            // Cleared after the wait, so later takes of this file do not wait again.
            entry.Work = nullptr;
        }
        // The error is kept, so every load of a failed file raises it.
        if (entry.File->Error) std::rethrow_exception(entry.File->Error);
        auto sprite = New<mTSpriteImage>();
        *sprite = *entry.File->Made;
        return sprite;
    }
    // Not listed, or listed under another flash setting or mask colour.
    return nullptr;
}
