#include "framework/media/decode_ahead.h"

#include "framework/files/container.h"
#include "framework/media/image_loaders.h"
#include "framework/media/sound_loaders.h"
#include "platform/image_loaders.h"

#include <exception>
#include <map>
#include <thread>
#include <utility>

struct ResourceDecodeAhead::Slots {
    struct Slot {
        DecodeAheadFile File;
        bool Taken = false;
        platform::PixmapPtr Picture;
        std::vector<platform::Pixmap> Frames;
        platform::AudioSamplePtr Audio;
        std::exception_ptr Error;
    };
    std::vector<Slot> List;
    std::multimap<std::pair<DecodeAheadFile::Kind, std::string>, std::size_t> Index;
    std::thread::id Owner;
    platform::WorkAhead* Work = nullptr;
};

namespace {

ResourceDecodeAhead::Slots* active = nullptr;

// The loaders are the same functions the main thread would call; on a worker they must not look
// for decoded results themselves.
thread_local bool onWorker = false;

void Decode(ResourceDecodeAhead::Slots::Slot& slot) {
    onWorker = true;
    try {
        switch (slot.File.What) {
            case DecodeAheadFile::Kind::Picture:
                slot.Picture = LoadResourcePixmap(slot.File.Path);
                break;
            case DecodeAheadFile::Kind::Sequence:
                slot.Frames = LoadFrameSequence(slot.File.Path, true);
                break;
            case DecodeAheadFile::Kind::Audio:
                slot.Audio = LoadResourceAudioSample(slot.File.Path);
                break;
        }
    } catch (...) {
        slot.Error = std::current_exception();
    }
}

ResourceDecodeAhead::Slots::Slot* Take(DecodeAheadFile::Kind kind, const std::string& path) {
    if (!active || onWorker || std::this_thread::get_id() != active->Owner) return nullptr;
    auto [from, to] = active->Index.equal_range({kind, path});
    for (auto it = from; it != to; ++it) {
        auto& slot = active->List[it->second];
        if (slot.Taken) continue;
        slot.Taken = true;
        active->Work->Wait(it->second);
        if (slot.Error) std::rethrow_exception(std::exchange(slot.Error, nullptr));
        return &slot;
    }
    return nullptr;
}

}  // namespace

ResourceDecodeAhead::ResourceDecodeAhead(std::vector<DecodeAheadFile> files, int threads)
    : slots_(std::make_unique<Slots>()) {
    slots_->Owner = std::this_thread::get_id();
    slots_->List.resize(files.size());
    std::vector<std::function<void()>> jobs;
    jobs.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        Slots::Slot& slot = slots_->List[i];
        slot.File = std::move(files[i]);
        slots_->Index.emplace(std::make_pair(slot.File.What, slot.File.Path), i);
        jobs.emplace_back([&slot] { Decode(slot); });
    }
    work_ = std::make_unique<platform::WorkAhead>(std::move(jobs), threads);
    slots_->Work = work_.get();
    active = slots_.get();
}

ResourceDecodeAhead::~ResourceDecodeAhead() {
    if (active == slots_.get()) active = nullptr;
    work_.reset();
}

std::optional<platform::PixmapPtr> TakeDecodedPicture(const std::string& path) {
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
