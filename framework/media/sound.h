// Sound playing and music: effects on new channels scaled by the effects volume (and remembered
// so finished ones are dropped every pass), widget sounds on one shared channel, effects queued
// for later, the music sequencer, and sounds cut out of a longer sample.
//
// Channels are polled, never signalled; everything here runs on the main thread.
// Depends on: platform/audio.h (mixer, samples, channels), platform/clock.h (queued effects).
#pragma once
#include "framework/list.h"
#include "framework/object.h"
#include "framework/settings.h"
#include "platform/audio.h"

#include <memory>
#include <vector>

using platform::AudioSamplePtr;
using platform::ChannelPtr;
using platform::SoundPtr;

using platform::ChannelPlaying;
using platform::CueSound;
using platform::LoadSound;
using platform::PauseChannel;
using platform::PlaySound;
using platform::ResumeChannel;
using platform::SetChannelDepth;
using platform::SetChannelPan;
using platform::SetChannelRate;
using platform::SetChannelVolume;
using platform::StopChannel;

// The music sequencer: plays its cues one after another on one channel and, after the last,
// goes on from `Reset`; eases the channel's volume toward `Volume`, scaled by `MusicVolume`.
class mTAudioSequencer : public mTObject {
public:
    ChannelPtr Channel;           // the channel of the current cue
    int Cue = 0;                  // index of the current cue
    byte PauseEnabled = 0;        // paused by Pause
    int Reset = 0;                // cue to go back to after the last one
    float RealVolume = 1.0f;      // the volume in force, moving toward Volume
    std::vector<SoundPtr> Sound;  // the cues, in playing order
    float Volume = 1.0f;          // target volume 0..1

    virtual int AddCue(SoundPtr sound);    // appends a cue
    virtual int Auto();                    // applies RealVolume, then steps it toward Volume
    virtual int OnChannelStop();           // the current cue ended: on to the next one
    virtual int Play(int cue, int reset);  // starts at `cue`; after the last, goes on from `reset`
    virtual int Pause();
    virtual int Resume();
    virtual int Update();  // every step: volume, and the next cue when one ends
};
using mTAudioSequencerPtr = std::shared_ptr<mTAudioSequencer>;

// One queued effect, due at platform Millisecs() `Time`.
class mTSound : public mTObject {
public:
    int Time = 0;
    SoundPtr Sound;
    float Rate = 1.0f;
    float Pan = 0.0f;
    float Depth = 0.0f;
    float Volume = 1.0f;
};
using mTSoundPtr = std::shared_ptr<mTSound>;

// Channels started by PlaySfx (while SfxChannelListEnabled).
inline mTList<platform::Channel> SfxChannels;
inline byte SfxChannelListEnabled = 1;
// The one channel of widget sounds.
inline ChannelPtr GuiSoundChannel;
// Effects waiting for their time, in the order queued.
inline mTList<mTSound> SfxQueue;

// The widget sounds, set by the game.
inline SoundPtr GuiHoverSound;
inline float GuiHoverVolume = 1.0f;
inline float GuiHoverRate = 1.0f;
inline SoundPtr GuiClickSound;
inline float GuiClickVolume = 1.0f;
inline float GuiClickRate = 1.0f;
inline SoundPtr GuiRightClickSound;
inline float GuiRightClickVolume = 1.0f;
inline float GuiRightClickRate = 1.0f;

// Starts the sound on a new channel at volume × SfxVolume; null (and nothing started) for a null
// sound or a silent effects volume.
ChannelPtr PlaySfx(const SoundPtr& sound, float rate = 1.0f, float pan = 0.0f, float depth = 0.0f, float volume = 1.0f);
// Starts a widget sound unless the previous one still plays (then it is dropped).
int PlayGuiSound(const SoundPtr& sound, float rate = 1.0f, float pan = 0.0f, float depth = 0.0f, float volume = 1.0f);
// Stops and drops every effect channel that no longer plays; the engine calls it every pass.
int CleanSfxChannels();
// Stops every effect channel and empties the list (when a game ends).
int StopSfxChannels();
int PauseSfxChannels();   // pauses every playing effect channel
int ResumeSfxChannels();  // resumes every effect channel that does not play

// Queues an effect to start `delayMs` milliseconds from now.
int QueueSfx(int delayMs, const SoundPtr& sound, float rate = 1.0f, float pan = 0.0f, float depth = 0.0f,
             float volume = 1.0f);
// Plays and removes every queued effect that is due; the game calls it every step.
int UpdateSfxQueue();

// A sound made of the part of the sample between two times in milliseconds, sharing the
// sample's memory. A `toMs` of 0 or beyond the end means the end. Null when the part starts
// before 0 or beyond the end, or ends before it starts.
SoundPtr SoundFromSampleSlice(const AudioSamplePtr& sample, double fromMs, double toMs, byte flags);
// The same part of the sample as a sound cued on a new paused channel; null as above.
ChannelPtr CueSampleSlice(const AudioSamplePtr& sample, double fromMs, double toMs);
