// Sound playing and music on the platform's mixer channels.
#include "framework/media/sound.h"

#include "platform/clock.h"

#include <cmath>

namespace {

// The sequencer's volume moves by this much per Auto (about 3.3 s from 1 to 0 at 60 steps).
constexpr float kSequencerVolumeStep = 0.005f;

// Cues are indexed as told; a cue that does not exist gives no channel instead of a crash.
ChannelPtr CueAt(const std::vector<SoundPtr>& cues, int cue) {
    // Negative indices are rejected before the cast to size_t, where they would turn into huge
    // values.
    if (cue < 0 || std::size_t(cue) >= cues.size()) return nullptr;
    return CueSound(cues[std::size_t(cue)]);
}

}  // namespace

// --- mTAudioSequencer ---

int mTAudioSequencer::AddCue(SoundPtr sound) {
    // Cues are not deduplicated: adding a sound twice plays it twice in a row.
    Sound.push_back(std::move(sound));
    return 0;
}

int mTAudioSequencer::Auto() {
    if (!Channel) return 0;
    // The volume applied is the one from before this call's step, so a new Volume is heard one
    // call later; from 1 to 0.5 takes 100 calls.
    SetChannelVolume(Channel, RealVolume * MusicVolume);
    // A step up that overshoots is taken back at once, so the volume rests just below the target.
    if (RealVolume < Volume) RealVolume += kSequencerVolumeStep;
    if (RealVolume > Volume) RealVolume -= kSequencerVolumeStep;
    return 0;
}

// Reached from Update when the channel has ended by itself: the old channel is stopped, the next
// cue is cued, given the current volume, then started.
int mTAudioSequencer::OnChannelStop() {
    StopChannel(Channel);
    Channel = nullptr;
    Cue += 1;
    // With three cues and Reset 1, the order is 0, 1, 2, 1, 2, 1 and so on.
    if (Cue >= int(Sound.size())) Cue = Reset;
    Channel = CueAt(Sound, Cue);
    // Runs before ResumeChannel so the new channel starts at the sequencer's current volume.
    Auto();
    ResumeChannel(Channel);
    return 0;
}

int mTAudioSequencer::Play(int cue, int reset) {
    if (Channel) {
        StopChannel(Channel);
        Channel = nullptr;
    }
    Cue = cue;
    // Cleared so Update watches the new channel for its end again.
    PauseEnabled = 0;
    Reset = reset;
    Channel = CueAt(Sound, cue);
    Auto();
    ResumeChannel(Channel);
    return 0;
}

int mTAudioSequencer::Pause() {
    if (!Channel) return 0;
    Auto();
    PauseChannel(Channel);
    PauseEnabled = 1;
    return 0;
}

int mTAudioSequencer::Resume() {
    if (!Channel) return 0;
    Auto();
    ResumeChannel(Channel);
    PauseEnabled = 0;
    return 0;
}

int mTAudioSequencer::Update() {
    Auto();
    // While PauseEnabled is set the sequencer never moves to the next cue, whatever the channel
    // reports.
    if (Channel && PauseEnabled == 0 && !ChannelPlaying(Channel)) OnChannelStop();
    return 0;
}

// --- Effects ---

ChannelPtr PlaySfx(const SoundPtr& sound, float rate, float pan, float depth, float volume) {
    // Written as !(SfxVolume > 0) so a NaN effects volume also starts nothing.
    if (!sound || !(SfxVolume > 0)) return nullptr;
    ChannelPtr channel = CueSound(sound);
    if (!channel) return nullptr;
    // With the list disabled the channel is not tracked, so StopSfxChannels, PauseSfxChannels and
    // ResumeSfxChannels never reach it.
    if (SfxChannelListEnabled) SfxChannels.AddLast(channel);
    SetChannelRate(channel, rate);
    SetChannelPan(channel, pan);
    SetChannelDepth(channel, depth);
    // A volume of 0.5 with SfxVolume 0.8 plays at 0.4.
    SetChannelVolume(channel, volume * SfxVolume);
    ResumeChannel(channel);
    return channel;
}

int PlayGuiSound(const SoundPtr& sound, float rate, float pan, float depth, float volume) {
    if (!sound || !(SfxVolume > 0)) return 0;
    // A new widget sound during one still playing is dropped rather than cutting it off.
    if (GuiSoundChannel && ChannelPlaying(GuiSoundChannel)) return 0;
    GuiSoundChannel = CueSound(sound);
    SetChannelRate(GuiSoundChannel, rate);
    SetChannelPan(GuiSoundChannel, pan);
    SetChannelDepth(GuiSoundChannel, depth);
    SetChannelVolume(GuiSoundChannel, volume * SfxVolume);
    ResumeChannel(GuiSoundChannel);
    return 0;
}

int CleanSfxChannels() {
    if (!SfxChannelListEnabled) return 0;
    for (auto it = SfxChannels.begin(); it != SfxChannels.end(); ++it) {
        if (ChannelPlaying(*it)) continue;
        StopChannel(*it);
        SfxChannels.RemoveLink(it.GetLink());
    }
    return 0;
}

int StopSfxChannels() {
    // Unlike CleanSfxChannels, this stops channels that are still playing too.
    for (const ChannelPtr& channel : SfxChannels) StopChannel(channel);
    SfxChannels.Clear();
    return 0;
}

int PauseSfxChannels() {
    for (const ChannelPtr& channel : SfxChannels)
        if (ChannelPlaying(channel)) PauseChannel(channel);
    return 0;
}

// Every listed channel not playing at the call is resumed, not only those PauseSfxChannels paused.
int ResumeSfxChannels() {
    for (const ChannelPtr& channel : SfxChannels)
        if (!ChannelPlaying(channel)) ResumeChannel(channel);
    return 0;
}

int QueueSfx(int delayMs, const SoundPtr& sound, float rate, float pan, float depth, float volume) {
    auto entry = std::make_shared<mTSound>();
    // An absolute due time: Millisecs 10000 plus a delay of 250 gives 10250; a delay of 0 or less
    // is due at the next UpdateSfxQueue.
    entry->Time = int(platform::Millisecs() + delayMs);
    entry->Sound = sound;
    entry->Rate = rate;
    entry->Pan = pan;
    entry->Depth = depth;
    entry->Volume = volume;
    SfxQueue.AddLast(std::move(entry));
    return 0;
}

int UpdateSfxQueue() {
    const std::int64_t now = platform::Millisecs();
    // Take the due entries out first, so playing them cannot disturb the walk.
    std::vector<mTSoundPtr> due;
    for (auto it = SfxQueue.begin(); it != SfxQueue.end(); ++it) {
        // Null entries are skipped and stay; an entry whose Time equals now is due.
        if (!*it || (*it)->Time > now) continue;
        due.push_back(*it);
        SfxQueue.RemoveLink(it.GetLink());
    }
    // Due entries play in queue order through PlaySfx, so with a silent effects volume they are
    // dropped, not kept.
    for (const mTSoundPtr& entry : due) PlaySfx(entry->Sound, entry->Rate, entry->Pan, entry->Depth, entry->Volume);
    return 0;
}

// --- Sample slices ---

SoundPtr SoundFromSampleSlice(const AudioSamplePtr& sample, double fromMs, double toMs, byte flags) {
    // Non-finite times are rejected before they reach the frame arithmetic.
    if (!sample || !std::isfinite(fromMs) || !std::isfinite(toMs)) return nullptr;
    const double rate = sample->Rate();
    const double length = sample->Length();
    // 500 ms at 44100 Hz is frame 22050.
    const double start = fromMs / 1000.0 * rate;
    if (start < 0 || start > length) return nullptr;
    double end = toMs / 1000.0 * rate;
    // With toMs 0 on an 88200-frame sample, end is 88200, so from frame 22050 the slice holds
    // 66150 frames.
    if (end == 0 || end > length) end = length;
    if (end < start) return nullptr;
    // The start is truncated to a whole frame before it becomes a byte offset, which is added to
    // the sample's own offset within the same memory.
    const std::size_t offset = std::size_t(start) * std::size_t(platform::AudioBytesPerFrame(sample->Format()));
    AudioSamplePtr slice = platform::CreateStaticAudioSample(sample->Memory(), sample->Offset() + offset,
                                                             int(end - start), sample->Rate(), sample->Format());
    return LoadSound(slice, flags);
}

ChannelPtr CueSampleSlice(const AudioSamplePtr& sample, double fromMs, double toMs) {
    // Flags 0, so the cued slice does not loop.
    return CueSound(SoundFromSampleSlice(sample, fromMs, toMs, 0));
}
