// Fuzzes the recorded-sequence reader as the attract mode uses it: the input is a recording's
// "sprites.dat", and its bytes serve as its "scrolling.dat" and "startx.dat" as well. The player
// streams the recording in packets, scrolls the world to its start, then plays and draws every
// frame on a small headless screen. Records stay within what the bytes can hold and each lands
// in the frame it names, every scroll value is finite, and playing ends after the last frame.
#include "framework/media/spriteimage.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/playfield.h"
#include "game/play/gameengine.h"
#include "game/play/recording.h"
#include "game/world/resources.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "tests/fuzz/fuzz_files.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The smallest record: the frame, an empty name line (its line feed) and the fixed fields.
constexpr std::size_t kSmallestRecord = 4 + 1 + 39;

mTSpriteImagePtr Image(int width, int height, int frames, bool mask) {
    std::vector<platform::Pixmap> cells(std::size_t(frames), platform::Pixmap(width, height, 0xFF40C0FFu));
    auto image = New<mTSpriteImage>();
    image->ImagePointer = platform::CreateImage(cells, 0);
    platform::MidHandleImage(image->ImagePointer);
    if (mask) {
        image->MaskPointer = platform::CreateImage(cells, 0);
        platform::MidHandleImage(image->MaskPointer);
    }
    return image;
}

struct World {
    std::shared_ptr<mTEngine> Engine;
    std::shared_ptr<mTPlayfield> Playfield;
    std::shared_ptr<mTLayer> Scenery;
    std::shared_ptr<TVideoPlayer> Player;
    std::string Folder;
};

World& Setup() {
    static World world = [] {
        platform::SelectBackend(platform::Backend::Headless);
        if (!platform::OpenGraphics(96, 64)) std::abort();
        InitSpriteImages();
        // Two of the game's short names: an animated image with its flash copy, and a beam.
        SpriteImageNames["sau"] = Image(8, 6, 3, true);
        SpriteImageNames["gla"] = Image(16, 2, 1, false);
        World w;
        w.Engine = New<mTEngine>();
        CurrentEngine = w.Engine;
        w.Playfield = New<mTPlayfield>();
        w.Playfield->Width = 96;
        w.Playfield->Height = 64;
        w.Engine->Playfieldlist.AddLast(w.Playfield);
        w.Engine->PlayfieldPointer = w.Playfield;
        // A scrolling layer, so the start offset moves something.
        w.Scenery = New<mTLayer>();
        w.Scenery->AddLast(w.Playfield.get());
        w.Player = InstallVideoPlayer(w.Playfield.get());
        w.Folder = fuzzfiles::Folder() + "/video/0";
        return w;
    }();
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = Setup();
    for (const char* name : {"video/0/sprites.dat", "video/0/scrolling.dat", "video/0/startx.dat"})
        fuzzfiles::Write(name, data, size);

    TVideoPlayer& player = *w.Player;
    w.Scenery->Extension = std::make_shared<TQuellarLayerExtension>();  // scrolled from the start
    player.Erase();
    // Every call reads a packet; a record takes at least kSmallestRecord bytes, a scroll value 4.
    const std::size_t calls = size / 4 / std::size_t(player.Packets + 1) + 4;
    for (std::size_t call = 0; call < calls && !player.Loaded(); ++call) player.Streamer(w.Folder);
    if (!player.Loaded()) std::abort();

    std::size_t records = 0;
    if (player.FramesList.size() > std::size_t(kMaxRecordedFrames)) std::abort();
    for (std::size_t f = 0; f < player.FramesList.size(); ++f) {
        if (!player.FramesList[f]) continue;
        for (const TRecorderSprite& r : *player.FramesList[f]) {
            if (r.Frame != int(f) || !r.SpriteImage) std::abort();
            ++records;
        }
    }
    if (records * kSmallestRecord > size) std::abort();
    if (!player.FramesList.empty() && !player.FramesList.back()) std::abort();  // the last frame has a record
    if (player.OffsetX.size() > std::size_t(kMaxRecordedFrames) + 1 || player.OffsetX.size() > size / 4) std::abort();
    for (float v : player.OffsetX)
        if (!std::isfinite(v)) std::abort();

    player.LoadStart(w.Folder + "/startx.dat");
    player.Enabled = 1;
    std::size_t played = 0;
    while (!player.Finished()) {
        player.Play();
        // The frame is drawn and shown, as the game shows every frame (one without records
        // draws nothing, so it is not shown).
        const std::size_t next = std::size_t(player.FramePointer);
        const bool drawn = next < player.FramesList.size() && player.FramesList[next];
        player.Render(w.Playfield.get());
        if (drawn) platform::Flip(0);
        if (++played > player.FramesList.size()) std::abort();
    }
    if (player.FramePointer != int(player.FramesList.size())) std::abort();
    player.Enabled = 0;
    return 0;
}
