// Audio: our own mixer on one SDL audio device (44 100 Hz, stereo, float).
//
// Samples hold PCM frames in one of the framework's formats; a sample can be a view over memory
// that another sample owns (a slice), kept alive by shared ownership. A sound is a sample plus
// flags (loop). A channel plays one sound with its own volume, pan, rate and paused flag; there
// is no limit on the number of channels. Depth is accepted and ignored.
//
// Volume and pan changes, pausing and stopping are ramped over a few milliseconds once a channel
// has been heard, so they never click; a channel that has not sounded yet takes new values at
// once, so a sound cued, set up and resumed starts exactly as set.
//
// The device is opened on first use in the SDL back-end (SDL_AUDIODRIVER=dummy works). The
// headless back-end never opens it: channels advance only when a test pulls the mix with
// MixForTests (or with the scripted clock, see AdvanceAudioWithClock). If the SDL device cannot
// be opened, channels advance with the wall clock so that sounds still end.
//
// Every call takes handles as given: a null sample, sound or channel, or a channel that has
// stopped or finished, is ignored (queries give false / 0). Only the main thread calls these;
// the device's thread shares the mixer state under a lock.
#pragma once
#include "platform/bank.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

constexpr int kMixRate = 44100;  // frames per second of the mix

// Sample formats (the codes the framework uses). 8-bit samples are unsigned (128 is silence),
// 16-bit samples are signed.
enum AudioFormat : int {
    AudioMono8 = 1,
    AudioMono16LE = 2,
    AudioMono16BE = 3,
    AudioStereo8 = 4,
    AudioStereo16LE = 5,
    AudioStereo16BE = 6,
};

// Bytes per frame of a format; 0 for an unknown code.
int AudioBytesPerFrame(int format);

// Sound flags.
enum SoundFlags : int {
    LoopSound = 1,  // the sound starts again at its end until stopped
};

class AudioSample;
class Sound;
class Channel;
using AudioSamplePtr = std::shared_ptr<AudioSample>;
using SoundPtr = std::shared_ptr<Sound>;
using ChannelPtr = std::shared_ptr<Channel>;

// An audio sample: `Length` frames at `Rate` frames per second in `Format`, stored in `Memory`
// from byte `Offset` on. The memory may be shared with other samples.
class AudioSample {
public:
    int Length() const { return length_; }
    int Rate() const { return rate_; }
    int Format() const { return format_; }
    std::size_t Offset() const { return offset_; }
    const std::shared_ptr<const Bank>& Memory() const { return memory_; }
    const std::uint8_t* Data() const { return memory_->data() + offset_; }

private:
    friend AudioSamplePtr CreateStaticAudioSample(std::shared_ptr<const Bank>, std::size_t, int, int, int);
    AudioSample() = default;
    std::shared_ptr<const Bank> memory_;
    std::size_t offset_ = 0;
    int length_ = 0;
    int rate_ = 0;
    int format_ = 0;
};

// Largest sample rate accepted (frames per second).
constexpr int kMaxSampleRate = 384000;

// A sample over existing memory from `byteOffset` on, sharing it; null when the frames do not
// fit in the memory or the rate or format is bad. Length 0 is allowed (a sound that ends at once).
AudioSamplePtr CreateStaticAudioSample(std::shared_ptr<const Bank> memory, std::size_t byteOffset, int length, int rate,
                                       int format);
// Decodes a WAV (PCM 8/16-bit, mono/stereo) or Ogg Vorbis file held in memory, told apart by
// their signatures. Null for anything else, or for a truncated or corrupt file.
AudioSamplePtr LoadAudioSample(const std::uint8_t* data, std::size_t size);
AudioSamplePtr LoadAudioSample(const BankPtr& bytes);
// The same from any source the platform's streams open (a path, "incbin::" + name), read whole,
// without the framework's container.
AudioSamplePtr LoadAudioSample(const std::string& source);

// Sounds.
SoundPtr LoadSound(const AudioSamplePtr& sample, int flags = 0);  // null for a null sample
SoundPtr LoadSound(const BankPtr& bytes, int flags = 0);          // decodes, then as above
SoundPtr LoadSound(const std::string& source, int flags = 0);     // reads, then as above
AudioSamplePtr SoundSample(const SoundPtr& sound);
int SoundFlagsOf(const SoundPtr& sound);

// Channels.
ChannelPtr AllocChannel();                    // a channel with no sound: never plays
ChannelPtr CueSound(const SoundPtr& sound);   // a new paused channel at the start of the sound
ChannelPtr PlaySound(const SoundPtr& sound);  // a new channel, playing at once
void StopChannel(const ChannelPtr& channel);  // final: the channel cannot be resumed
void PauseChannel(const ChannelPtr& channel);
void ResumeChannel(const ChannelPtr& channel);
// True while the channel is audible by intent: it has a sound, is not paused, stopped or done.
bool ChannelPlaying(const ChannelPtr& channel);
void SetChannelVolume(const ChannelPtr& channel, float volume);  // 0..4, 1 is the sample's level
void SetChannelPan(const ChannelPtr& channel, float pan);        // -1 left .. 1 right (clamped)
void SetChannelRate(const ChannelPtr& channel, float rate);      // speed and pitch, 1 natural (0..256)
void SetChannelDepth(const ChannelPtr& channel, float depth);    // accepted and ignored
float ChannelVolume(const ChannelPtr& channel);                  // the values last set (0 once ended)
float ChannelPan(const ChannelPtr& channel);
float ChannelRate(const ChannelPtr& channel);
void StopAllChannels();
// Channels the mixer still holds (playing, paused with a holder, or fading out).
int ActiveChannelCount();

// The device. OpenAudio is called on first use; in the headless back-end it opens nothing and
// returns false. CloseAudio stops every channel at once and closes the device.
bool OpenAudio();
void CloseAudio();
bool AudioDeviceOpen();

// Without a device (headless), lets channels advance with the clock (the scripted clock in the
// headless back-end), as they do when the SDL device cannot be opened, so that sounds end on
// their own in tests of whole programs. Off by default: tests pull the mix with MixForTests.
void AdvanceAudioWithClock(bool on);

// Mixes the next `frames` stereo frames (interleaved left, right, each -1..1) into `out`,
// advancing every channel. Only while no device is open (headless tests, benchmarks); with an
// open device it fills silence and returns false. Defined with the headless back-end's controls
// for tests, which the programs never link.
bool MixForTests(float* out, int frames);

}  // namespace platform
