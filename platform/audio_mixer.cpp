// The mixer, its channels and the audio device of the back-end in force.
//
// All mixer state lives in one Mixer object guarded by one mutex, which the device's callback
// takes for the length of one mix. The callback never allocates or frees: it only reads channels
// through raw pointers and marks them finished; channels are taken out of the mixer (and possibly
// freed) by the main thread, in Sweep, after the lock is released.
//
// Cannot: resample with more than linear interpolation; place sounds in depth (ignored).
// Depends on: the back-end's audio device (only the SDL back-end has one).
#include "platform/audio.h"

#include "platform/clock.h"
#include "platform/detail/driver.h"
#include "platform/detail/mixer.h"
#include "platform/system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

namespace platform {

class Sound {
public:
    AudioSamplePtr sample;
    int flags = 0;
};

// Every field below is guarded by the mixer lock once the channel has joined the mixer.
class Channel {
public:
    SoundPtr sound;  // keeps the sample memory alive while the channel plays it
    const std::uint8_t* data = nullptr;
    int length = 0;
    int format = 0;
    double baseStep = 0;  // sample frames per mix frame at rate 1
    bool loop = false;

    double position = 0;  // in sample frames
    float volume = 1, pan = 0, rate = 1;
    float gainLeft = 1, gainRight = 1;  // in force now, moving toward the set values
    bool paused = false;
    bool stopped = false;   // by StopChannel: fades out, then dead
    bool finished = false;  // reached the end of a sound that does not loop
    bool started = false;   // has produced sound; from then on changes are ramped
    bool dead = false;      // nothing more to mix: the mixer lets go of it
};

namespace {

// A change of gain takes this many frames from 0 to 1 (5 ms): short enough to feel immediate,
// long enough that no step is heard.
constexpr int kRampFrames = kMixRate / 200;
constexpr float kRampStep = 1.0f / float(kRampFrames);
constexpr float kMaxVolume = 4.0f;
constexpr float kMaxRate = 256.0f;
constexpr int kDeviceFrames = 1024;

struct Mixer {
    std::mutex lock;
    std::vector<ChannelPtr> channels;
    std::uint32_t device = 0;
    void (*closeDevice)(std::uint32_t) = nullptr;  // of the back-end that opened it
    bool deviceTried = false;
    bool deviceFailed = false;    // SDL back-end without a device
    bool clockRequested = false;  // AdvanceAudioWithClock
    bool wallClock = false;       // advance with the clock: either of the two above
    double lastPump = 0;
};

Mixer& M() {
    // Never destroyed: the device thread may still run while static objects are torn down.
    static Mixer* mixer = new Mixer;
    return *mixer;
}

float TargetLeft(const Channel& c) { return c.volume * (c.pan > 0 ? 1.0f - c.pan : 1.0f); }
float TargetRight(const Channel& c) { return c.volume * (c.pan < 0 ? 1.0f + c.pan : 1.0f); }

// Before a channel has been heard, new values take effect at once.
void SnapGainsIfSilent(Channel& c) {
    if (c.started) return;
    c.gainLeft = TargetLeft(c);
    c.gainRight = TargetRight(c);
}

template <int Format>
inline void ReadFrame(const std::uint8_t* d, int i, float& left, float& right) {
    if constexpr (Format == AudioMono8) {
        left = right = float(int(d[i]) - 128) * (1.0f / 128.0f);
    } else if constexpr (Format == AudioStereo8) {
        left = float(int(d[2 * i]) - 128) * (1.0f / 128.0f);
        right = float(int(d[2 * i + 1]) - 128) * (1.0f / 128.0f);
    } else if constexpr (Format == AudioMono16LE) {
        left = right = float(std::int16_t(d[2 * i] | (d[2 * i + 1] << 8))) * (1.0f / 32768.0f);
    } else if constexpr (Format == AudioMono16BE) {
        left = right = float(std::int16_t((d[2 * i] << 8) | d[2 * i + 1])) * (1.0f / 32768.0f);
    } else if constexpr (Format == AudioStereo16LE) {
        left = float(std::int16_t(d[4 * i] | (d[4 * i + 1] << 8))) * (1.0f / 32768.0f);
        right = float(std::int16_t(d[4 * i + 2] | (d[4 * i + 3] << 8))) * (1.0f / 32768.0f);
    } else {
        left = float(std::int16_t((d[4 * i] << 8) | d[4 * i + 1])) * (1.0f / 32768.0f);
        right = float(std::int16_t((d[4 * i + 2] << 8) | d[4 * i + 3])) * (1.0f / 32768.0f);
    }
}

// Mixes up to `frames` frames of the channel into out, moving the gains linearly by dl and dr
// per frame. Returns the frames mixed: fewer when a sound without loop ends.
template <int Format>
int MixRun(Channel& c, float* out, int frames, double step, float dl, float dr) {
    const std::uint8_t* d = c.data;
    const int n = c.length;
    const double length = double(n);
    double pos = c.position;
    float gl = c.gainLeft, gr = c.gainRight;
    int f = 0;
    for (; f < frames; ++f) {
        const int i = int(pos);
        const float frac = float(pos - double(i));
        float l0, r0, l1, r1;
        ReadFrame<Format>(d, i, l0, r0);
        const int next = i + 1 < n ? i + 1 : (c.loop ? 0 : i);
        ReadFrame<Format>(d, next, l1, r1);
        gl += dl;
        gr += dr;
        out[2 * f] += (l0 + (l1 - l0) * frac) * gl;
        out[2 * f + 1] += (r0 + (r1 - r0) * frac) * gr;
        pos += step;
        if (pos >= length) {
            if (!c.loop) {
                c.finished = true;
                c.dead = true;
                ++f;
                break;
            }
            pos = std::fmod(pos, length);
        }
    }
    c.position = pos;
    c.gainLeft = gl;
    c.gainRight = gr;
    return f;
}

int MixRunAny(Channel& c, float* out, int frames, double step, float dl, float dr) {
    switch (c.format) {
        case AudioMono8: return MixRun<AudioMono8>(c, out, frames, step, dl, dr);
        case AudioMono16LE: return MixRun<AudioMono16LE>(c, out, frames, step, dl, dr);
        case AudioMono16BE: return MixRun<AudioMono16BE>(c, out, frames, step, dl, dr);
        case AudioStereo8: return MixRun<AudioStereo8>(c, out, frames, step, dl, dr);
        case AudioStereo16LE: return MixRun<AudioStereo16LE>(c, out, frames, step, dl, dr);
        default: return MixRun<AudioStereo16BE>(c, out, frames, step, dl, dr);
    }
}

void MixChannel(Channel& c, float* out, int frames) {
    if (c.dead || !c.data) return;
    if (c.paused && !c.started) return;
    if (c.length <= 0) {
        c.finished = true;
        c.dead = true;
        return;
    }
    const bool silencing = c.paused || c.stopped;
    const float tl = silencing ? 0.0f : TargetLeft(c);
    const float tr = silencing ? 0.0f : TargetRight(c);
    if (silencing && c.gainLeft == 0.0f && c.gainRight == 0.0f) {
        if (c.stopped) c.dead = true;
        return;
    }
    if (!silencing) c.started = true;
    const double step = c.baseStep * double(c.rate);

    // The ramp: every gain reaches its target after the same number of frames.
    const float change = std::max(std::fabs(tl - c.gainLeft), std::fabs(tr - c.gainRight));
    const int need = change > 0 ? int(std::ceil(change / kRampStep)) : 0;
    const int ramp = std::min(need, frames);
    int done = 0;
    if (ramp > 0) {
        const float dl = (tl - c.gainLeft) / float(need);
        const float dr = (tr - c.gainRight) / float(need);
        done = MixRunAny(c, out, ramp, step, dl, dr);
        if (ramp == need) {
            c.gainLeft = tl;  // land exactly, free of rounding
            c.gainRight = tr;
        }
        if (c.dead) return;
    }
    if (silencing) {
        if (c.gainLeft == 0.0f && c.gainRight == 0.0f && c.stopped) c.dead = true;
        return;  // a paused channel holds its place once silent
    }
    if (done < frames) MixRunAny(c, out + 2 * done, frames - done, step, 0.0f, 0.0f);
}

void MixLocked(Mixer& m, float* out, int frames) {
    std::fill(out, out + 2 * std::size_t(frames), 0.0f);
    for (const ChannelPtr& c : m.channels) MixChannel(*c, out, frames);
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// The device's callback: float stereo frames.
void MixForDevice(void* mixer, float* out, int frames) {
    Mixer& m = *static_cast<Mixer*>(mixer);
    std::lock_guard guard(m.lock);
    MixLocked(m, out, frames);
}

// Without a device in the SDL back-end, channels still have to end: mix the time that has
// passed into a scratch buffer. At most one second is caught up at a time.
void PumpLocked(Mixer& m) {
    if (!m.wallClock || m.device) return;
    const double now = PreciseMillisecs();
    if (now < m.lastPump) m.lastPump = now;  // a clock set back (scripted) starts over
    double ms = std::min(now - m.lastPump, 1000.0);
    if (ms <= 0) return;
    int frames = int(ms * kMixRate / 1000.0);
    if (frames <= 0) return;
    m.lastPump += double(frames) * 1000.0 / kMixRate;
    if (now - m.lastPump > 1000.0) m.lastPump = now;
    static std::array<float, 2 * kDeviceFrames> scratch;
    while (frames > 0) {
        const int chunk = std::min(frames, kDeviceFrames);
        MixLocked(m, scratch.data(), chunk);
        frames -= chunk;
    }
}

// Takes finished, stopped and unreachable channels out of the mixer. A paused channel that
// nobody else holds can never be resumed, so it goes too. Returns them to be freed unlocked.
std::vector<ChannelPtr> SweepLocked(Mixer& m) {
    std::vector<ChannelPtr> gone;
    auto keep = m.channels.begin();
    for (auto it = m.channels.begin(); it != m.channels.end(); ++it) {
        Channel& c = **it;
        const bool orphanPaused = c.paused && it->use_count() == 1;
        if (c.dead || orphanPaused) {
            c.dead = true;
            gone.push_back(std::move(*it));
        } else {
            if (keep != it) *keep = std::move(*it);
            ++keep;
        }
    }
    m.channels.erase(keep, m.channels.end());
    return gone;
}

ChannelPtr NewChannel(const SoundPtr& sound, bool paused) {
    if (!sound || !sound->sample) return nullptr;
    OpenAudio();
    auto channel = std::make_shared<Channel>();
    const AudioSample& sample = *sound->sample;
    channel->sound = sound;
    channel->data = sample.Data();
    channel->length = sample.Length();
    channel->format = sample.Format();
    channel->baseStep = double(sample.Rate()) / double(kMixRate);
    channel->loop = (sound->flags & LoopSound) != 0;
    channel->paused = paused;
    Mixer& m = M();
    std::vector<ChannelPtr> gone;
    {
        std::lock_guard guard(m.lock);
        PumpLocked(m);
        gone = SweepLocked(m);
        m.channels.push_back(channel);
    }
    return channel;
}

// Runs `change` on a live channel under the lock; null and dead channels are ignored.
template <typename F>
void WithChannel(const ChannelPtr& channel, F&& change) {
    if (!channel || !channel->data) return;
    Mixer& m = M();
    std::lock_guard guard(m.lock);
    if (channel->dead) return;
    change(*channel);
}

}  // namespace

SoundPtr LoadSound(const AudioSamplePtr& sample, int flags) {
    if (!sample) return nullptr;
    auto sound = std::make_shared<Sound>();
    sound->sample = sample;
    sound->flags = flags;
    return sound;
}

SoundPtr LoadSound(const BankPtr& bytes, int flags) { return LoadSound(LoadAudioSample(bytes), flags); }

AudioSamplePtr SoundSample(const SoundPtr& sound) { return sound ? sound->sample : nullptr; }
int SoundFlagsOf(const SoundPtr& sound) { return sound ? sound->flags : 0; }

ChannelPtr AllocChannel() { return std::make_shared<Channel>(); }
ChannelPtr CueSound(const SoundPtr& sound) { return NewChannel(sound, true); }
ChannelPtr PlaySound(const SoundPtr& sound) { return NewChannel(sound, false); }

void StopChannel(const ChannelPtr& channel) {
    WithChannel(channel, [](Channel& c) {
        c.stopped = true;
        if (!c.started || c.paused) c.dead = true;  // nothing audible to fade out
    });
}

void PauseChannel(const ChannelPtr& channel) {
    WithChannel(channel, [](Channel& c) { c.paused = true; });
}

void ResumeChannel(const ChannelPtr& channel) {
    WithChannel(channel, [](Channel& c) {
        if (!c.stopped) c.paused = false;
    });
}

bool ChannelPlaying(const ChannelPtr& channel) {
    if (!channel || !channel->data) return false;
    Mixer& m = M();
    std::lock_guard guard(m.lock);
    PumpLocked(m);
    return !channel->paused && !channel->stopped && !channel->finished && !channel->dead;
}

void SetChannelVolume(const ChannelPtr& channel, float volume) {
    if (!std::isfinite(volume)) return;
    WithChannel(channel, [volume](Channel& c) {
        c.volume = std::clamp(volume, 0.0f, kMaxVolume);
        SnapGainsIfSilent(c);
    });
}

void SetChannelPan(const ChannelPtr& channel, float pan) {
    if (!std::isfinite(pan)) return;
    WithChannel(channel, [pan](Channel& c) {
        c.pan = std::clamp(pan, -1.0f, 1.0f);
        SnapGainsIfSilent(c);
    });
}

void SetChannelRate(const ChannelPtr& channel, float rate) {
    if (!std::isfinite(rate)) return;
    WithChannel(channel, [rate](Channel& c) { c.rate = std::clamp(rate, 0.0f, kMaxRate); });
}

void SetChannelDepth(const ChannelPtr&, float) {}

float ChannelVolume(const ChannelPtr& channel) {
    float v = 0;
    WithChannel(channel, [&v](Channel& c) { v = c.volume; });
    return v;
}

float ChannelPan(const ChannelPtr& channel) {
    float v = 0;
    WithChannel(channel, [&v](Channel& c) { v = c.pan; });
    return v;
}

float ChannelRate(const ChannelPtr& channel) {
    float v = 0;
    WithChannel(channel, [&v](Channel& c) { v = c.rate; });
    return v;
}

void StopAllChannels() {
    Mixer& m = M();
    std::vector<ChannelPtr> gone;
    {
        std::lock_guard guard(m.lock);
        for (const ChannelPtr& c : m.channels) {
            c->stopped = true;
            if (!c->started || c->paused) c->dead = true;
        }
        gone = SweepLocked(m);
    }
}

int ActiveChannelCount() {
    Mixer& m = M();
    std::vector<ChannelPtr> gone;
    std::lock_guard guard(m.lock);
    PumpLocked(m);
    gone = SweepLocked(m);
    return int(m.channels.size());
}

bool OpenAudio() {
    Mixer& m = M();
    if (m.device) return true;
    const detail::Driver& driver = detail::CurrentDriver();
    if (m.deviceTried || !driver.OpenAudioDevice) return false;
    m.deviceTried = true;
    m.device = driver.OpenAudioDevice(kMixRate, kDeviceFrames, MixForDevice, &m);
    m.closeDevice = driver.CloseAudioDevice;
    if (!m.device) {
        std::lock_guard guard(m.lock);
        m.deviceFailed = true;
        if (!m.wallClock) m.lastPump = PreciseMillisecs();
        m.wallClock = true;
        return false;
    }
    // Closed before the back-end goes, while the channels it mixes still exist.
    static bool registered = false;
    if (!registered) {
        registered = true;
        AtProgramEnd(CloseAudio);
    }
    return true;
}

void CloseAudio() {
    Mixer& m = M();
    // Close first and unlocked: closing waits for a callback that may be waiting for the lock.
    if (m.device) {
        m.closeDevice(m.device);
        m.device = 0;
    }
    std::vector<ChannelPtr> gone;
    {
        std::lock_guard guard(m.lock);
        for (const ChannelPtr& c : m.channels) {
            c->stopped = true;
            c->dead = true;
        }
        gone = SweepLocked(m);
        m.deviceTried = false;
        m.deviceFailed = false;
        m.wallClock = m.clockRequested;
    }
}

void AdvanceAudioWithClock(bool on) {
    Mixer& m = M();
    std::lock_guard guard(m.lock);
    m.clockRequested = on;
    if (!m.wallClock) m.lastPump = PreciseMillisecs();
    m.wallClock = on || m.deviceFailed;
}

bool AudioDeviceOpen() { return M().device != 0; }

bool detail::MixWithoutDevice(float* out, int frames) {
    if (!out || frames <= 0) return false;
    Mixer& m = M();
    if (m.device) {
        std::fill(out, out + 2 * std::size_t(frames), 0.0f);
        return false;
    }
    std::vector<ChannelPtr> gone;
    std::lock_guard guard(m.lock);
    MixLocked(m, out, frames);
    gone = SweepLocked(m);
    return true;
}

}  // namespace platform
