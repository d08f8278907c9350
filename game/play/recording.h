// Recorded sprite sequences: the attract mode replays a stretch of play as it was once recorded.
// The scenery scrolls as it scrolled then and every sprite that was on screen is drawn again,
// frame by frame, from recorded values.
//
// A recording is a folder of three little-endian files:
//   "startx.dat"    one float: the actors' layer scroll offset when recording began;
//   "scrolling.dat" one float per frame slot, frame 0 first: the world's scroll speed;
//   "sprites.dat"   records to the end of the file, frames in increasing order, each record:
//                   Frame int32, the image's short name as a text line (CR LF), Alpha float,
//                   Blend byte, Blue byte, ClipBottomOffset int32, Green byte, FramePointer int32,
//                   Ghost byte, Red byte, Rotation float, ScaleX float, ScaleY float,
//                   Width uint16, x float, y float.
//
// TVideoRecorder (a developer tool the shipped game never runs) samples the visible sprites of
// the game layers once per update and saves them. TVideoPlayer is a layer that streams a recording
// in packets while the title shows, then plays it one frame per update.
//
// How the director drives the player for one attract sequence:
//   Erase()                          when the title starts;
//   Streamer("video/" + n)           once per update until Loaded();
//   LoadStart("video/" + n + "/startx.dat"), Enabled = 1;
//   Play() once per update, and Enabled = 0 as soon as Finished(), before the next render.
//
// Recordings are untrusted files: a record cut short at the end of the file is dropped, a record
// with a negative frame or one beyond kMaxRecordedFrames is skipped, a scroll file shorter than the
// frames plays the missing frames at speed 0, and files above kMaxRecordingFileSize are refused like
// missing ones. A recording that cannot be opened plays as an empty one; the notice about it is
// shown once per player, not once per attempt.
#pragma once
#include "framework/object.h"
#include "framework/scene/layer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class mTPlayfield;
class mTSpriteImage;

namespace platform {
class Stream;
}

// One sprite's drawing state in one recorded frame.
class TRecorderSprite : public mTObject {
public:
    float Alpha = 0;
    byte Blend = 0;
    byte Blue = 0;
    int ClipBottomOffset = 0;
    int Frame = 0;         // the recorded frame it belongs to
    int FramePointer = 0;  // animation frame of the image
    byte Green = 0;
    byte Ghost = 0;    // non-zero: draw the white flash copy
    std::string Name;  // the image's short name (set by the recorder)
    byte Red = 0;
    float Rotation = 0;
    float ScaleX = 0;
    float ScaleY = 0;
    std::shared_ptr<mTSpriteImage> SpriteImage;  // the image to draw (set by the player)
    std::uint16_t Width = 0;                     // > 0: the pixel width to draw the image at (laser beams)
    float x = 0;
    float y = 0;

    virtual int Render(mTPlayfield* playfield);
};

// The records of one frame in drawing order.
using TRecorderFrame = std::vector<TRecorderSprite>;
using TRecorderFramePtr = std::shared_ptr<TRecorderFrame>;

// The longest recording the player accepts: an hour of updates.
inline constexpr int kMaxRecordedFrames = 60 * 60 * 60;
// The largest recording file the player reads.
inline constexpr std::int64_t kMaxRecordingFileSize = std::int64_t(256) << 20;
// The text of the notice for a recording that cannot be opened.
inline const std::string kVideoStreamNotice = "Could not open stream for video playback";

// The scroll offset at which recording was switched on.
inline float RecordingStartX = 0;

class TVideoRecorder : public mTObject {
public:
    std::vector<float> OffsetX{0.0f};                    // world scroll speed per frame slot
    std::vector<TRecorderFramePtr> ObjectList{nullptr};  // the records per frame; null: none yet
    int RecordFrame = 0;                                 // the frame being recorded
    byte Enabled = 0;

    // Opens the next frame slot.
    virtual int NewFrame();
    // Records the visible sprites of the layer into the current frame.
    virtual int Record(mTLayer* layer);
    // The three files; each writes nothing for a file it cannot create and returns 0 then, else 1.
    virtual byte SaveStart(const std::string& path);
    virtual byte SaveScrollData(const std::string& path);
    virtual byte Save(const std::string& path);
    // F12 toggles recording, F11 saves into "recorder/temp/" + level; while on, records the game
    // layers 9, 11, 10 and 12 and opens the next frame.
    virtual int Update();
};

class TVideoPlayer : public mTLayer {
public:
    std::vector<TRecorderFramePtr> FramesList;  // records per frame (index = Frame); null: empty frame
    std::vector<float> OffsetX;                 // scroll speed per frame
    int Packets = 500;                          // records (or scroll values) per Streamer call, less one
    int FramePointer = 0;                       // the next frame to play
    std::shared_ptr<platform::Stream> Stream;   // the file being streamed
    byte StreamStep = 0;                        // 0 "sprites.dat", 1 "scrolling.dat", 2 all loaded
    byte NoticeShown = 0;                       // the notice for an unreadable recording was shown

    void OnCreated() override;  // the player starts disabled: nothing shows until the director enables it

    int Render(mTPlayfield* playfield) override;  // the frame at FramePointer

    // Drops the recording: no frames, no scroll values, streaming from the start.
    virtual int Erase();
    // Reads all of a "scrolling.dat" / "sprites.dat" at once (streaming does it in packets).
    virtual int LoadScrollData(const std::string& path);
    virtual int LoadSpriteData(const std::string& path);
    // Scrolls the world to where it stood when the recording began; a missing file scrolls nothing.
    virtual byte LoadStart(const std::string& path);
    // Loads one packet of the recording in the folder (no trailing "/").
    virtual int Streamer(const std::string& path);
    // One frame on: applies its scroll speed and releases the frame shown last.
    virtual byte Play();
    // The sprite image of that short name (exact case), else DefaultSpriteImage.
    virtual std::shared_ptr<mTSpriteImage> Property(const std::string& name);

    bool Loaded() const { return StreamStep >= 2; }
    // Every frame has been played: the director disables the layer now.
    bool Finished() const { return FramePointer >= int(FramesList.size()); }

private:
    std::shared_ptr<platform::Stream> OpenRecordingFile(const std::string& path);
    bool ReadSprite(platform::Stream& stream);
};

// The recorder and player the game's start-up makes.
inline std::shared_ptr<TVideoRecorder> VideoRecorder;
inline std::shared_ptr<TVideoPlayer> VideoPlayer;

// Makes the player and puts it on the playfield just before the actors' layer (scene layer 11)
// at z 10, so it draws between the warp gates and the actors.
std::shared_ptr<TVideoPlayer> InstallVideoPlayer(mTPlayfield* playfield);
