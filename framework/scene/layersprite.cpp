// mTLayerSprite: position, movement, animation, timers, layer membership, drawing, the looping
// sound and the editor format. The collision operations are in framework/scene/collisions.cpp.
#include "framework/scene/layersprite.h"

#include "framework/files/inifile.h"
#include "framework/media/sound.h"
#include "framework/media/spriteimage.h"
#include "framework/numbers.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/playfield.h"
#include "platform/graphics.h"
#include "platform/stream.h"

#include <climits>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// The framework's angles are in degrees. SinDeg(90) is 1, and ATan2Deg(1, 0) is 90.
double SinDeg(double degrees) { return std::sin(degrees * (kPi / 180.0)); }
double CosDeg(double degrees) { return std::cos(degrees * (kPi / 180.0)); }
double ATan2Deg(double y, double x) { return std::atan2(y, x) * (180.0 / kPi); }

mTLayerSprite::mTLayerSprite() : SpriteImage(DefaultSpriteImage) {}

std::shared_ptr<mTLayerSprite> mTLayerSprite::Self() {
    // Returns null when the sprite is not owned by a shared pointer, for example while it is being
    // destroyed. Callers then skip every list operation.
    return std::static_pointer_cast<mTLayerSprite>(weak_from_this().lock());
}

// ---- Layer membership ---------------------------------------------------------------------------

void mTLayerSprite::LeaveLayer() {
    // Layer is reset before the list removal. The stored link removes the entry directly. Without
    // a link, the list is searched by value.
    auto layer = Layer.lock();
    Layer.reset();
    if (!layer) return;
    if (auto link = layerLink_.lock()) {
        layer->Spritelist.RemoveLink(link);
    } else if (auto self = Self()) {
        layer->Spritelist.Remove(self);
    }
    layerLink_.reset();
}

void mTLayerSprite::JoinLayer(mTLayer* layer, bool first) {
    // Self is taken before LeaveLayer: if the old layer's list entry was the last owner, removing
    // it would otherwise destroy the sprite halfway through the call.
    auto self = Self();
    LeaveLayer();
    if (!layer && CurrentEngine) layer = CurrentEngine->LayerPointer.get();
    // The old layer has already been left here. A sprite with no current layer, or one not held by
    // a shared pointer, ends up in no layer.
    if (!layer || !self) return;
    // The link is kept so that a later LeaveLayer can remove this exact entry without searching.
    layerLink_ = first ? layer->Spritelist.AddFirst(self) : layer->Spritelist.AddLast(self);
    Layer = layer->Self();
    countedDown_ = false;  // live again: a later Remove counts it down once more
}

int mTLayerSprite::AddFirst(mTLayer* layer) {
    JoinLayer(layer, true);
    return 0;
}

int mTLayerSprite::AddLast(mTLayer* layer) {
    JoinLayer(layer, false);
    return 0;
}

int mTLayerSprite::Remove() {
    if (Tattoo != 0) {
        Enabled = 0;
        return 0;
    }
    // A tattooed sprite is only disabled. It keeps its layer, its collision entries and its
    // countdown.
    auto self = Self();  // the last list entry may be the last owner
    Enabled = 0;
    // countedDown_ stops repeated Remove calls from lowering SpriteCountdown again. JoinLayer
    // clears it.
    if (Countdown != 0 && !countedDown_ && CurrentEngine) {
        CurrentEngine->SpriteCountdown -= 1;
        countedDown_ = true;
    }
    // When no layer is recorded, every engine layer is searched. The inner loop removes each
    // duplicate entry of the sprite, not just the first.
    if (!Layer.expired()) {
        LeaveLayer();
    } else if (CurrentEngine && self) {
        for (const auto& layer : CurrentEngine->Layerlist)
            if (layer)
                while (layer->Spritelist.Remove(self)) {
                }
    }
    // The game appends its actors to the collision list directly, so the list is searched
    // whatever way the sprite joined it.
    if (CurrentEngine && self) {
        auto& list = CurrentEngine->Collisionlist;
        // Every entry equal to this sprite is unlinked, so duplicate appends are all dropped.
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == self) list.RemoveLink(it.GetLink());
    }
    CollisionNamelist.clear();
    return 0;
}

// ---- Position ----------------------------------------------------------------------------------

// Most sprites move in straight lines: no trigonometry without a radius.
float mTLayerSprite::RealX() {
    return CosineRadius == 0 ? x : float(double(x) + CosDeg(Cosine) * double(CosineRadius));
}
float mTLayerSprite::RealY() { return SineRadius == 0 ? y : float(double(y) + SinDeg(Sine) * double(SineRadius)); }

// Records the position including the circular offset, so interpolation covers the circular motion
// too.
int mTLayerSprite::Previous() {
    PreviousX = RealX();
    PreviousY = RealY();
    return 0;
}

// With timing active, the drawn position lies between the start of the step and now, by the
// engine's Tween. Without it, the real position is used.
float mTLayerSprite::TweenX() {
    if (TimingActive && CurrentEngine) {
        return Interpolate(PreviousX, RealX(), CurrentEngine->Tween);
    }
    return RealX();
}

float mTLayerSprite::TweenY() {
    if (TimingActive && CurrentEngine) {
        return Interpolate(PreviousY, RealY(), CurrentEngine->Tween);
    }
    return RealY();
}

// Setting PreviousX too makes the change an instant jump instead of a tween across the step.
int mTLayerSprite::SetX(float value) {
    x = PreviousX = value;
    return 0;
}

int mTLayerSprite::SetY(float value) {
    y = PreviousY = value;
    return 0;
}

int mTLayerSprite::SetPosition(float px, float py, mTLayerSprite* relativeTo) {
    if (relativeTo) {
        x = relativeTo->RealX() + px;
        y = relativeTo->RealY() + py;
        PreviousX = relativeTo->PreviousX + px;
        PreviousY = relativeTo->PreviousY + py;
    } else {
        x = PreviousX = px;
        y = PreviousY = py;
    }
    return 0;
}

// Only the start-of-step position is copied. The sprite then tweens from where the other sprite
// started.
int mTLayerSprite::SyncTween(mTLayerSprite* other) {
    if (!other) return 0;
    PreviousX = other->PreviousX;
    PreviousY = other->PreviousY;
    return 0;
}

// Position moves by the old velocity before MuluX/MuluY scale it, so 0.5 halves the speed each
// step. Each angle is wrapped once: Sine 355 plus OffsetSine 10 gives 365, which becomes 5.
int mTLayerSprite::Move() {
    x += OffsetX;
    y += OffsetY;
    OffsetX *= MuluX;
    OffsetY *= MuluY;
    Sine += OffsetSine;
    Cosine += OffsetCosine;
    if (Sine < 0) Sine += 360;
    if (Cosine < 0) Cosine += 360;
    if (Sine > 359) Sine -= 360;
    if (Cosine > 359) Cosine -= 360;
    return 0;
}

// ---- Image, frames and animation ------------------------------------------------------------------

int mTLayerSprite::GetWidth() { return SpriteImage ? SpriteImage->GetWidth() : 0; }
int mTLayerSprite::GetHeight() { return SpriteImage ? SpriteImage->GetHeight() : 0; }
int mTLayerSprite::LastFrame() { return SpriteImage ? SpriteImage->LastFrame : 0; }
int mTLayerSprite::TotalFrames() { return SpriteImage ? SpriteImage->TotalFrames : 0; }

// Rotation and frame stay untouched. A missing image changes nothing.
int mTLayerSprite::AutoConfig() {
    if (!SpriteImage) return 0;
    Alpha = SpriteImage->Alpha;
    Blend = SpriteImage->Blend;
    Blue = SpriteImage->Blue;
    Green = SpriteImage->Green;
    Red = SpriteImage->Red;
    ScaleX = SpriteImage->ScaleX;
    ScaleY = SpriteImage->ScaleY;
    return 0;
}

// With skip 2, the frame changes on every third call. Stepping past either end wraps: with first
// 0, last 3 and step 1, frame 3 goes to 4 and then to 0. With step -1, frame 0 goes to 3.
int mTLayerSprite::Animation(int first, int last, int step, int skip) {
    if (FrameSkip != 0) {
        FrameSkip -= 1;
        return 0;
    }
    FrameSkip = skip;
    FramePointer += step;
    if (FramePointer < first) FramePointer = last;
    if (FramePointer > last) FramePointer = first;
    return 0;
}

// Wraps by the frame count. With 4 frames, frame 3 plus 1 gives 4, which becomes 0.
int mTLayerSprite::AnimationLoop(int skip) {
    if (FrameSkip != 0) {
        FrameSkip -= 1;
        return 0;
    }
    FrameSkip = skip;
    FramePointer += FrameOffset;
    if (FramePointer < 0) FramePointer += TotalFrames();
    if (FramePointer > LastFrame()) FramePointer -= TotalFrames();
    return 0;
}

// Crossing an end reverses the direction and reflects the frame. With LastFrame 3 and offset 1,
// frame 3 goes to 4, the offset becomes -1, and the frame becomes 2.
int mTLayerSprite::AnimationPingPong(int skip) {
    if (FrameSkip != 0) {
        FrameSkip -= 1;
        return 0;
    }
    FrameSkip = skip;
    FramePointer += FrameOffset;
    if (FramePointer < 0) {
        FrameOffset = -FrameOffset;
        FramePointer += 2 * FrameOffset;
    }
    if (FramePointer > LastFrame()) {
        FrameOffset = -FrameOffset;
        FramePointer += 2 * FrameOffset;
    }
    return 0;
}

int mTLayerSprite::AnimationOnce(int skip) {
    if (FrameSkip != 0) {
        FrameSkip -= 1;
        return 0;
    }
    FrameSkip = skip;
    FramePointer += FrameOffset;
    // The frame stays out of range after Remove, which DrawState treats as not drawn, so a
    // tattooed sprite that is only disabled shows no stale frame.
    if (FramePointer < 0 || FramePointer > LastFrame()) Remove();
    return 0;
}

// ---- Flags and timers ---------------------------------------------------------------------------

int mTLayerSprite::FlagSet(byte bit) {
    BitSet(Flags, bit);
    return 0;
}

int mTLayerSprite::FlagClear(byte bit) {
    BitClear(Flags, bit);
    return 0;
}

// Clearing comes first, so when both bits are the same the bit ends up set.
int mTLayerSprite::FlagCS(byte clearBit, byte setBit) {
    FlagClear(clearBit);
    FlagSet(setBit);
    return 0;
}

byte mTLayerSprite::FlagTest(byte bit) { return BitTest(Flags, bit); }

// With Timer 3, the sprite is removed on the fourth call, after counting down 2, 1 and 0.
int mTLayerSprite::OnTimerRemove() {
    if (Timer <= 0)
        Remove();
    else
        Timer -= 1;
    return 0;
}

int mTLayerSprite::OnTimerOutro() {
    if (Timer <= 0) {
        // Outro runs before Remove, while the sprite is still in its layer.
        Outro();
        Remove();
    } else {
        Timer -= 1;
    }
    return 0;
}

// A positive Timer only counts down. From -1 to -99 the alpha fades: Timer -25 gives 0.75. The
// value -100 removes the sprite. Alpha is computed before the decrement.
int mTLayerSprite::OnTimerFade() {
    if (Timer <= -100) {
        Remove();
        return 0;
    }
    if (Timer < 0) Alpha = float(1.0 - double(-Timer) / 100.0);
    Timer -= 1;
    return 0;
}

// ---- Hooks -------------------------------------------------------------------------------------

int mTLayerSprite::Always() { return 0; }
int mTLayerSprite::Update() { return 0; }
int mTLayerSprite::OnCollision(mTLayerSprite*) { return 0; }
int mTLayerSprite::Outro() { return 0; }
int mTLayerSprite::PostCollisions() { return 0; }

// ---- Screen and drawing -------------------------------------------------------------------------

byte mTLayerSprite::OnScreen(mTPlayfield* playfield) {
    if (!playfield && CurrentEngine) playfield = CurrentEngine->PlayfieldPointer.get();
    auto layer = Layer.lock();
    // Half sizes use integer division, so a width of 33 gives 16. The camera is scaled by the
    // layer's Mulu: CameraX 100 with Mulu 0.5 puts the left edge at 50. A box that only touches an
    // edge counts as off screen.
    if (!playfield || !layer) return 0;  // a sprite in no layer is drawn nowhere
    // A mirrored sprite covers the same box as an unmirrored one.
    double hw = double(GetWidth() / 2) * std::fabs(double(ScaleX));
    double hh = double(GetHeight() / 2) * std::fabs(double(ScaleY));
    double m = layer->Mulu;
    double rx = RealX(), ry = RealY();
    double left = double(playfield->CameraX) * m, top = double(playfield->CameraY) * m;
    if (rx + hw <= left) return 0;
    if (rx - hw >= left + playfield->Width) return 0;
    if (ry + hh <= top) return 0;
    if (ry - hh >= top + playfield->Height) return 0;
    return 1;
}

mTSpriteDraw mTLayerSprite::DrawState(mTPlayfield* playfield) const {
    auto* self = const_cast<mTLayerSprite*>(this);  // the position getters are virtual hooks
    mTSpriteDraw d;
    double zx = 1, zy = 1, colorFade = 1, alpha = 1, turn = 0, pivotX = 0, pivotY = 0;
    // Without a playfield, zoom, fade, alpha and rotation are all neutral.
    if (playfield) {
        zx = double(playfield->ZoomX) * playfield->ScaleX;
        zy = double(playfield->ZoomY) * playfield->ScaleY;
        colorFade = playfield->ColorFade;
        alpha = double(playfield->Alpha) * playfield->AlphaFade;
        turn = playfield->Rotation;
        pivotX = playfield->RotationPointX;
        pivotY = playfield->RotationPointY;
    }
    double r = Rotation;
    double px = self->TweenX(), py = self->TweenY();
    // The position is turned as polar coordinates by the playfield angle. For example, (10,0)
    // turned 90 degrees becomes (0,10) plus the pivot.
    if (PlayfieldRotation) {
        // Turned about the layer origin, then moved by the rotation point.
        double dist = std::sqrt(px * px + py * py);
        double a = ATan2Deg(py, px) + turn;
        px = CosDeg(a) * dist + pivotX;
        py = SinDeg(a) * dist + pivotY;
        r += turn;
    }
    // Colour is scaled by the playfield's fade and truncated: Red 255 with a fade of 0.5 gives
    // 127.
    d.Red = TruncToInt(Red * colorFade);
    d.Green = TruncToInt(Green * colorFade);
    d.Blue = TruncToInt(Blue * colorFade);
    d.Blend = Blend;
    d.Alpha = float(Alpha * alpha);
    d.Rotation = float(r);
    d.ScaleX = float(ScaleX * zx);
    d.ScaleY = float(ScaleY * zy);
    d.X = float(px * zx);
    d.Y = float(py * zy);
    d.Frame = FramePointer;
    // The white mask is used only while Ghost is positive and the image has one. Otherwise the
    // normal image is drawn.
    if (SpriteImage)
        d.Image = (SpriteImage->MaskPointer && Ghost > 0) ? SpriteImage->MaskPointer : SpriteImage->ImagePointer;
    // A frame outside the image, a zero scale or a non-finite value makes the draw a no-op instead
    // of reaching the platform.
    d.Drawn = d.Image && FramePointer >= 0 && FramePointer < platform::ImageFrames(d.Image) && d.ScaleX != 0 &&
              d.ScaleY != 0 && std::isfinite(d.X) && std::isfinite(d.Y) && std::isfinite(d.ScaleX) &&
              std::isfinite(d.ScaleY) && std::isfinite(d.Rotation);
    return d;
}

int mTLayerSprite::RenderImage(mTPlayfield* playfield, float width) {
    mTSpriteDraw d = DrawState(playfield);
    if (!d.Drawn) return 0;
    // Every draw setting is given on each call, so nothing set for an earlier sprite carries over.
    platform::SetColor(d.Red, d.Green, d.Blue);
    platform::SetBlend(d.Blend);
    platform::SetAlpha(d.Alpha);
    platform::SetRotation(d.Rotation);
    platform::SetScale(d.ScaleX, d.ScaleY);
    // A positive width stretches the frame horizontally to that width at the image's own height.
    // This is how lines are drawn.
    if (width > 0)
        platform::DrawImageRect(d.Image, d.X, d.Y, width, float(platform::ImageHeight(d.Image)), d.Frame);
    else
        platform::DrawImage(d.Image, d.X, d.Y, d.Frame);
    return 0;
}

int mTLayerSprite::Render(mTPlayfield* playfield) { return RenderImage(playfield, 0); }

// ---- Looping sound -------------------------------------------------------------------------------

int mTLayerSprite::SoundLoop(const SoundPtr& sound, float rate, float pan, float depth, float volume) {
    // With -1 the sound restarts whenever it has stopped. With a positive counter each restart
    // uses one repeat: 2 plays it twice, then 0 leaves it silent.
    if (ChannelLoopCounter == -1) {
        if (!Channel) Channel = PlaySfx(sound, rate, pan, depth, volume);
        if (Channel && !ChannelPlaying(Channel)) Channel = PlaySfx(sound, rate, pan, depth, volume);
    } else if (ChannelLoopCounter > 0) {
        if (!Channel || !ChannelPlaying(Channel)) {
            Channel = PlaySfx(sound, rate, pan, depth, volume);
            ChannelLoopCounter -= 1;
        }
    }
    return 0;
}

// ---- Editor format -------------------------------------------------------------------------------

int mTLayerSprite::SaveEditorFormat(platform::Stream& stream) {
    stream.WriteByte(Detail);
    stream.WriteLine(SpriteImage ? SpriteImage->Name : std::string());
    stream.WriteInt(Blend);
    stream.WriteFloat(Alpha);
    stream.WriteFloat(Red);
    stream.WriteFloat(Green);
    stream.WriteFloat(Blue);
    stream.WriteFloat(Rotation);
    stream.WriteFloat(ScaleX);
    stream.WriteFloat(ScaleY);
    // The position is truncated to whole pixels: 12.7 is saved as 12, and -3.5 as -3.
    stream.WriteFloat(float(TruncToInt(x)));
    stream.WriteFloat(float(TruncToInt(y)));
    return 0;
}

int mTLayerSprite::LoadEditorFormat(platform::Stream& stream) {
    // Fields are read one line each, in order: image name, blend, alpha, rotation, scale and
    // position. Blend is parsed as a number and truncated to an int.
    SpriteImage = mTSpriteImage::Property(stream.ReadLine());
    Blend = TruncToInt(TextToDouble(stream.ReadLine()));
    Alpha = float(TextToDouble(stream.ReadLine()));
    Rotation = float(TextToDouble(stream.ReadLine()));
    ScaleX = float(TextToDouble(stream.ReadLine()));
    ScaleY = float(TextToDouble(stream.ReadLine()));
    x = float(TextToDouble(stream.ReadLine()));
    y = float(TextToDouble(stream.ReadLine()));
    return 0;
}
