/*
 * Records what scene layers 9, 11, 10 and 12 show on each update, saves it to three files, and
 * plays it back as a layer. The recorder's Update runs one Record pass per layer, then opens the
 * next frame slot with NewFrame. Each slot holds the sprites seen in that slot and the world
 * scroll speed. Save writes every record with its frame number in a fixed field order that
 * ReadSprite mirrors byte for byte. The player reads the files whole (LoadSpriteData,
 * LoadScrollData) or a few records per call (Streamer). Play then advances one frame per call,
 * setting the world's scroll speed and freeing the frame just played.
 */
#include "game/play/recording.h"

#include "framework/files/playerprofile.h"
#include "framework/files/scenefiles.h"
#include "framework/media/spriteimage.h"
#include "framework/numbers.h"
#include "framework/scene/engine.h"
#include "framework/scene/layersprite.h"
#include "framework/scene/playfield.h"
#include "framework/scene/render_state.h"
#include "framework/system/input.h"
#include "game/play/gameplayfield.h"
#include "game/play/playership.h"
#include "game/world/globals.h"
#include "game/world/scrolling.h"
#include "platform/bank.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/stream.h"

#include <cmath>

namespace {

// The bytes of a record after its name line.
constexpr std::int64_t kRecordTailSize = 4 + 1 + 1 + 4 + 1 + 4 + 1 + 1 + 4 + 4 + 4 + 2 + 4 + 4;

std::int64_t Remaining(platform::Stream& stream) { return stream.Size() - stream.Pos(); }

// A damaged scroll file cannot feed an infinity or NaN into ScrollSpeedX; such values become 0.
float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// The short name under which the game knows the image; the image's own name when it has none.
std::string ShortNameOf(const mTSpriteImagePtr& image) {
    // A linear search by image pointer. An image with neither a short name nor a name of its own
    // yields an empty name, and Record skips it.
    for (const auto& [name, known] : SpriteImageNames)
        if (known == image) return name;
    return image->Name;
}

bool IsLaserImage(const mTSpriteImagePtr& image) {
    // Laser images are matched by identity. A missing image is never taken for a match.
    for (const char* name : {"gla", "pla", "rla"}) {
        auto laser = GameSpriteImage(name);
        if (laser && laser == image) return true;
    }
    return false;
}

// The flame's smoke as the flame draws it: one "lp" record per puff, in the puffs' order, placed
// from the flame's tweened position against the ship's nose.
void RecordSmoke(TPlayerShipBooster& booster, const mTPlayfield& playfield, int frameIndex, TRecorderFrame& frame) {
    // Each puff's offset is scaled by the playfield's zoom and placed from the flame's tweened
    // position. A nose of -1 mirrors the offset to the other side of the flame, matching the
    // flame's own drawing.
    const double zx = double(playfield.ZoomX) * playfield.ScaleX, zy = double(playfield.ZoomY) * playfield.ScaleY;
    const int nose = PlayerShip ? PlayerShip->Nose : 1;
    const double tx = booster.TweenX(), ty = booster.TweenY();
    for (const auto& part : booster.Partslist) {
        if (!part) continue;
        TRecorderSprite record;
        record.Frame = frameIndex;
        record.Name = "lp";
        record.Alpha = part->Alpha;
        record.Blend = platform::LightBlend;
        record.Red = 180;
        record.Green = 180;
        record.Blue = 255;
        record.ClipBottomOffset = booster.ClipBottomOffset;
        record.ScaleX = part->ScaleX;
        record.ScaleY = part->ScaleY;
        record.x = float(tx - nose * part->x * zx);
        record.y = float(ty + part->y * zy);
        frame.push_back(std::move(record));
    }
}

}  // namespace

// ---- One record --------------------------------------------------------------------------------

int TRecorderSprite::Render(mTPlayfield* playfield) {
    if (!playfield || !SpriteImage) return 0;
    const mTPlayfield& p = *playfield;
    // A ghosted record draws with the image's mask, and only when the image has one.
    const bool ghost = SpriteImage->MaskPointer && Ghost > 0;
    const platform::ImagePtr image = ghost ? SpriteImage->MaskPointer : SpriteImage->ImagePointer;
    // A frame index outside the image's frames draws nothing.
    if (!image || FramePointer < 0 || FramePointer >= platform::ImageFrames(image)) return 0;

    // Position and scale both carry the playfield's zoom times its scale.
    const double zx = double(p.ZoomX) * p.ScaleX, zy = double(p.ZoomY) * p.ScaleY;
    const float drawX = float(x * zx), drawY = float(y * zy);
    const float scaleX = float(ScaleX * zx), scaleY = float(ScaleY * zy);
    // A non-finite value or a zero scale skips the draw instead of reaching the graphics layer.
    if (!std::isfinite(drawX) || !std::isfinite(drawY) || !std::isfinite(scaleX) || !std::isfinite(scaleY) ||
        !std::isfinite(Rotation) || scaleX == 0 || scaleY == 0)
        return 0;

    // The viewport is saved, clipped to the playfield less ClipBottomOffset, and restored after
    // drawing.
    int vx, vy, vw, vh;
    platform::GetViewport(vx, vy, vw, vh);
    SetViewportClipped(TruncToInt(double(p.x) * p.ScaleX), TruncToInt(double(p.y) * p.ScaleY),
                       TruncToInt(double(p.Width) * p.ScaleX),
                       TruncToInt((double(p.Height) - ClipBottomOffset) * p.ScaleY));
    platform::SetColor(TruncToInt(Red * double(p.ColorFade)), TruncToInt(Green * double(p.ColorFade)),
                       TruncToInt(Blue * double(p.ColorFade)));
    platform::SetBlend(Blend);
    platform::SetAlpha(float(double(Alpha) * p.Alpha * p.AlphaFade));
    platform::SetRotation(Rotation);
    platform::SetScale(scaleX, scaleY);
    // A laser beam is drawn at its recorded length; the shared image itself stays as it is.
    if (Width > 0)
        platform::DrawImageRect(image, drawX, drawY, float(Width), float(platform::ImageHeight(image)), FramePointer);
    else
        platform::DrawImage(image, drawX, drawY, FramePointer);
    platform::SetViewport(vx, vy, vw, vh);
    return 0;
}

// ---- Recorder ----------------------------------------------------------------------------------

int TVideoRecorder::NewFrame() {
    // Each slot starts empty, with scroll speed 0. RecordFrame always points at the newest slot.
    OffsetX.push_back(0.0f);
    ObjectList.push_back(nullptr);
    RecordFrame = int(ObjectList.size()) - 1;
    return 0;
}

int TVideoRecorder::Record(mTLayer* layer) {
    mTPlayfield* playfield = GamePlayfield.Get();
    if (!playfield && CurrentEngine) playfield = CurrentEngine->PlayfieldPointer.get();
    // A RecordFrame outside ObjectList records nothing.
    if (!layer || !playfield || RecordFrame < 0 || RecordFrame >= int(ObjectList.size())) return 0;
    const double left = playfield->CameraX, top = playfield->CameraY;
    const double right = left + playfield->Width, bottom = top + playfield->Height;

    for (const auto& entry : layer->Spritelist) {
        if (!entry || !entry->SpriteImage) continue;
        mTLayerSprite& sprite = *entry;
        const mTSpriteImagePtr& image = sprite.SpriteImage;
        const int w = image->GetWidth() / 2, h = image->GetHeight() / 2;
        const double rx = sprite.RealX(), ry = sprite.RealY();
        // Culling uses the image's half-size box around the real position. A 64-wide sprite whose
        // centre lies 32 or more to the left of the camera is skipped.
        if (rx + w <= left || rx - w >= right || ry + h <= top || ry - h >= bottom) continue;
        if (sprite.Enabled == 0) continue;
        std::string name = ShortNameOf(image);
        if (name.empty()) continue;

        TRecorderFramePtr& frame = ObjectList[std::size_t(RecordFrame)];
        // The frame's list is made with its first visible sprite, which is also when the scroll
        // speed is stored. Frames with no sprite keep a null list and speed 0, and Save skips
        // them.
        if (!frame) {
            OffsetX[std::size_t(RecordFrame)] = ScrollSpeedX;
            frame = std::make_shared<TRecorderFrame>();
        }
        // The ship's flame brings its smoke first, drawn behind it.
        if (auto* booster = dynamic_cast<TPlayerShipBooster*>(&sprite))
            RecordSmoke(*booster, *playfield, RecordFrame, *frame);
        TRecorderSprite record;
        record.Frame = RecordFrame;
        record.Name = std::move(name);
        record.Alpha = sprite.Alpha;
        record.Blend = byte(sprite.Blend);
        record.Red = byte(TruncToInt(sprite.Red));
        record.Green = byte(TruncToInt(sprite.Green));
        record.Blue = byte(TruncToInt(sprite.Blue));
        record.ClipBottomOffset = sprite.ClipBottomOffset;
        record.FramePointer = sprite.FramePointer;
        record.Ghost = sprite.Ghost;
        record.Rotation = sprite.Rotation;
        record.ScaleX = sprite.ScaleX;
        record.ScaleY = sprite.ScaleY;
        record.x = float(rx);
        record.y = float(ry);
        // Only laser images keep their width, so playback can stretch the beam to its recorded
        // length.
        record.Width = IsLaserImage(image) ? std::uint16_t(image->GetWidth()) : 0;
        frame->push_back(std::move(record));
    }
    return 0;
}

byte TVideoRecorder::SaveStart(const std::string& path) {
    auto stream = platform::WriteStream(path);
    if (!stream) return 0;
    stream->WriteFloat(RecordingStartX);
    return stream->Close() ? 1 : 0;
}

byte TVideoRecorder::SaveScrollData(const std::string& path) {
    auto stream = platform::WriteStream(path);
    if (!stream) return 0;
    // One float is written for every slot, empty ones included, so a value's index is its frame
    // number.
    for (float value : OffsetX) stream->WriteFloat(value);
    return stream->Close() ? 1 : 0;
}

byte TVideoRecorder::Save(const std::string& path) {
    auto stream = platform::WriteStream(path);
    if (!stream) return 0;
    // Records from all frames are written one after another. Each carries its own frame number, so
    // the reader can rebuild frames without any separators.
    for (const auto& frame : ObjectList) {
        if (!frame) continue;
        for (const TRecorderSprite& r : *frame) {
            stream->WriteInt(r.Frame);
            stream->WriteLine(r.Name);
            stream->WriteFloat(r.Alpha);
            stream->WriteByte(r.Blend);
            stream->WriteByte(r.Blue);
            stream->WriteInt(r.ClipBottomOffset);
            stream->WriteByte(r.Green);
            stream->WriteInt(r.FramePointer);
            stream->WriteByte(r.Ghost);
            stream->WriteByte(r.Red);
            stream->WriteFloat(r.Rotation);
            stream->WriteFloat(r.ScaleX);
            stream->WriteFloat(r.ScaleY);
            stream->WriteShort(r.Width);
            stream->WriteFloat(r.x);
            stream->WriteFloat(r.y);
        }
    }
    return stream->Close() ? 1 : 0;
}

int TVideoRecorder::Update() {
    if (KeyHitOnce(122)) {
        const int level = PlayerProfiles[0] ? PlayerProfiles[0]->Level : 0;
        // Without a first profile the folder is the one for level 0.
        const std::string dir = "recorder/temp/" + std::to_string(level);
        platform::MakeFolder(dir);
        SaveStart(dir + "/startx.dat");
        Save(dir + "/sprites.dat");
        SaveScrollData(dir + "/scrolling.dat");
    }
    if (KeyHitOnce(123)) {
        Enabled = Enabled ? 0 : 1;
        // Starting a recording notes the current scroll offset, which SaveStart writes and
        // LoadStart uses to scroll the world back.
        if (Enabled && CurrentEngine)
            if (auto* scroll = LayerScroll(CurrentEngine->LayerPointer.get()))
                RecordingStartX = scroll->SpriteRealOffsetX;
    }
    if (Enabled) {
        // The four layers are recorded in this fixed order before the next slot opens.
        for (int n : {9, 11, 10, 12}) Record(SceneLayer(n).get());
        NewFrame();
    }
    return 0;
}

// ---- Player ------------------------------------------------------------------------------------

void TVideoPlayer::OnCreated() {
    mTLayer::OnCreated();
    // The player starts disabled.
    Enabled = 0;
}

int TVideoPlayer::Render(mTPlayfield* playfield) {
    if (FramePointer < 0 || FramePointer >= int(FramesList.size())) return 0;
    // The local pointer keeps the frame alive even if Play frees its slot meanwhile.
    const TRecorderFramePtr frame = FramesList[std::size_t(FramePointer)];  // held while drawing
    if (!frame) return 0;
    for (TRecorderSprite& record : *frame) record.Render(playfield);
    return 0;
}

int TVideoPlayer::Erase() {
    FramesList.clear();
    OffsetX.clear();
    FramePointer = 0;
    Stream.reset();
    StreamStep = 0;
    return 0;
}

std::shared_ptr<mTSpriteImage> TVideoPlayer::Property(const std::string& name) {
    auto image = GameSpriteImage(name);
    // Unknown names fall back to the default image, so playback still draws something.
    return image ? image : DefaultSpriteImage;
}

// The whole file as a stream in memory; null (after the notice, once) when it cannot be read.
std::shared_ptr<platform::Stream> TVideoPlayer::OpenRecordingFile(const std::string& path) {
    platform::BankPtr bank;
    // The size limit is checked before loading. A negative size (no file) or an oversized one
    // leaves the stream null.
    const std::int64_t size = platform::FileSize(platform::ResolveReadPath(path));
    if (size >= 0 && size <= kMaxRecordingFileSize) bank = platform::LoadBank(path);
    auto stream = bank ? platform::CreateBankStream(bank) : nullptr;
    if (!stream && !NoticeShown) {
        NoticeShown = 1;
        platform::Notify(kVideoStreamNotice);
    }
    return stream;
}

// Reads one record into its frame; false at the end of the data, where a record cut short is
// dropped. A record whose frame lies outside the accepted range is read past and skipped.
bool TVideoPlayer::ReadSprite(platform::Stream& stream) {
    // A record needs 4 bytes of frame number, at least a 1-byte name line and a 39-byte tail. The
    // name's length is known only after reading it, so the tail is checked again.
    if (Remaining(stream) < 4 + 1 + kRecordTailSize) return false;
    const std::int32_t frame = stream.ReadInt();
    std::string name = stream.ReadLine();
    if (Remaining(stream) < kRecordTailSize) return false;

    TRecorderSprite record;
    record.Frame = frame;
    record.Alpha = stream.ReadFloat();
    record.Blend = stream.ReadByte();
    record.Blue = stream.ReadByte();
    record.ClipBottomOffset = stream.ReadInt();
    record.Green = stream.ReadByte();
    record.FramePointer = stream.ReadInt();
    record.Ghost = stream.ReadByte();
    record.Red = stream.ReadByte();
    record.Rotation = stream.ReadFloat();
    record.ScaleX = stream.ReadFloat();
    record.ScaleY = stream.ReadFloat();
    record.Width = stream.ReadShort();
    record.x = stream.ReadFloat();
    record.y = stream.ReadFloat();
    // A record with an out-of-range frame is still read through, so the stream stays aligned on
    // the next record.
    if (frame < 0 || frame >= kMaxRecordedFrames) return true;

    record.SpriteImage = Property(name);
    // Gaps stay null: a first record for frame 5 makes slots 0..5.
    if (int(FramesList.size()) < frame + 1) FramesList.resize(std::size_t(frame) + 1);
    TRecorderFramePtr& list = FramesList[std::size_t(frame)];
    if (!list) list = std::make_shared<TRecorderFrame>();
    list->push_back(std::move(record));
    return true;
}

int TVideoPlayer::Streamer(const std::string& path) {
    // Step 0 reads sprites, step 1 scroll values, and step 2 means done. A missing file moves on
    // to the next step, so playback runs with whatever was read.
    const int passes = Packets < 0 ? 1 : Packets + 1;  // a packet always makes progress
    if (StreamStep == 0) {
        for (int pass = 0; pass < passes; ++pass) {
            if (!Stream) {
                Stream = OpenRecordingFile(path + "/sprites.dat");
                if (!Stream) {  // plays as an empty recording
                    StreamStep = 1;
                    return 0;
                }
            }
            if (!ReadSprite(*Stream)) {
                Stream->Close();
                Stream.reset();
                StreamStep = 1;
                return 0;
            }
        }
    } else if (StreamStep == 1) {
        for (int pass = 0; pass < passes; ++pass) {
            if (!Stream) {
                Stream = OpenRecordingFile(path + "/scrolling.dat");
                if (!Stream) {
                    StreamStep = 2;
                    return 0;
                }
            }
            // Reading stops at the end of the data, or once OffsetX holds more than
            // kMaxRecordedFrames values.
            if (Remaining(*Stream) < 4 || OffsetX.size() > std::size_t(kMaxRecordedFrames)) {
                Stream->Close();
                Stream.reset();
                StreamStep = 2;
                return 0;
            }
            OffsetX.push_back(Finite(Stream->ReadFloat()));
        }
    }
    return 0;
}

int TVideoPlayer::LoadSpriteData(const std::string& path) {
    auto stream = OpenRecordingFile(path);
    // The same readers and limits as Streamer, run to the end in one call.
    if (stream)
        while (ReadSprite(*stream)) {
        }
    return 0;
}

int TVideoPlayer::LoadScrollData(const std::string& path) {
    auto stream = OpenRecordingFile(path);
    if (stream)
        while (Remaining(*stream) >= 4 && OffsetX.size() <= std::size_t(kMaxRecordedFrames))
            OffsetX.push_back(Finite(stream->ReadFloat()));
    return 0;
}

byte TVideoPlayer::LoadStart(const std::string& path) {
    const std::int64_t size = platform::FileSize(platform::ResolveReadPath(path));
    if (size < 4 || size > kMaxRecordingFileSize) return 0;
    auto bank = platform::LoadBank(path);
    if (!bank || bank->size() < 4) return 0;
    // The world is scrolled by minus the stored start x.
    ScrollWorld(-platform::PeekFloat(*bank, 0), 0);
    return 0;
}

byte TVideoPlayer::Play() {
    // Past the last frame nothing changes and the speed stays as it was.
    if (FramePointer < 0 || FramePointer >= int(FramesList.size())) return 0;
    const std::size_t at = std::size_t(FramePointer);
    // A scroll file shorter than the recording plays the missing frames standing still.
    ScrollSpeedX = at < OffsetX.size() ? OffsetX[at] : 0.0f;
    // The previous frame has been played and is freed. Render holds its own pointer while drawing.
    if (at > 0) FramesList[at - 1].reset();
    FramePointer += 1;
    return 0;
}

std::shared_ptr<TVideoPlayer> InstallVideoPlayer(mTPlayfield* playfield) {
    // A new layer makes itself the current one; the actors' layer stays current.
    auto current = CurrentEngine ? CurrentEngine->LayerPointer : nullptr;
    auto player = New<TVideoPlayer>();
    if (CurrentEngine) CurrentEngine->LayerPointer = current;
    auto actors = SceneLayer(kActorsLayer);
    // The player goes ahead of the actors' layer in the playfield's list, or at the end when that
    // layer is missing.
    if (actors)
        player->InsertBefore(actors.get(), playfield);
    else
        player->AddLast(playfield);
    player->z = 10.0f;
    return player;
}
