// The music. Each piece is written out here as chords, a melody in a small note language and drum
// patterns; a sequencer turns them into notes for a handful of synthesised instruments (lead, bass,
// pad, arpeggio, bell and drums made from noise and falling sines).
#include "tools/assetgen/audio_music.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/assetgen/audio_synth.h"

namespace assetgen {

namespace {

using namespace audio;
// Shorthand for the music sample rate, used for every piece and for its Ogg file.
constexpr int kR = kMusicRate;

// The first five instruments take their pitch and held length from the Note. The drums play for a
// fixed time set in Play, and of those only Tom uses the pitch.
enum class Instrument { Lead, Bass, Pad, Arp, Bell, Kick, Snare, Hat, OpenHat, Tom, Crash };

struct Note {
    Instrument What;
    double Step;    // start, in sixteenth notes
    double Length;  // in sixteenth notes
    int Pitch;      // MIDI note
    // A linear gain, multiplied into both channel weights in Play.
    double Velocity;
    double Pan;  // -1 left ... 1 right
};

// "A4", "C#5", "Bb3" -> MIDI number.
int ParsePitch(const std::string& name) {
    // Semitones above C for each letter, indexed from 'A'.
    static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::logic_error("bad note " + name);
    int n = semitone[name[0] - 'A'];
    std::size_t i = 1;
    if (i < name.size() && name[i] == '#')
        n += 1, ++i;
    else if (i < name.size() && name[i] == 'b')
        n -= 1, ++i;
    int octave = std::stoi(name.substr(i));
    // MIDI numbering with C4 = 60: "A4" is 12*5 + 9 = 69, "C#5" is 73, and "Bb3" is 12*4 + 11 - 1
    // = 58. A missing or non-numeric octave makes std::stoi throw.
    return 12 * (octave + 1) + n;
}

// A melody line: tokens "PITCH:LEN" or "-:LEN" (a rest), LEN in sixteenths; "|" marks bars and is
// checked (every bar must add up to 16).
std::vector<Note> Melody(const std::string& text, Instrument what, double startStep, double velocity, double pan) {
    std::vector<Note> notes;
    std::string spaced;
    // Padding each '|' with spaces lets bar marks sit directly against tokens, as in "C5:4|".
    for (char ch : text) spaced += ch == '|' ? std::string(" | ") : std::string(1, ch);
    std::istringstream in(spaced);
    std::string token;
    double step = startStep, barStart = startStep;
    while (in >> token) {
        if (token == "|") {
            // The bar check is an exact comparison, which holds for whole and half sixteenths.
            // Notes after the last '|' are not checked.
            if (step - barStart != 16)
                throw std::logic_error("bar of " + std::to_string(step - barStart) + " in " + text);
            barStart = step;
            continue;
        }
        std::size_t colon = token.find(':');
        // Everything after the first ':' is the length. In a token with no ':', find returns npos,
        // npos + 1 wraps to 0, and std::stod then throws on the pitch text.
        double length = std::stod(token.substr(colon + 1));
        std::string pitch = token.substr(0, colon);
        // A rest only moves the step forward.
        if (pitch != "-") notes.push_back({what, step, length, ParsePitch(pitch), velocity, pan});
        step += length;
    }
    return notes;
}

struct Chord {
    int Root;  // MIDI note of the root in octave 3
    bool Minor;
};

Chord C(const std::string& name) {
    // A trailing 'm' marks a minor chord. A lone "m" leaves no root letter, so ParsePitch throws.
    bool minor = name.size() > 1 && name.back() == 'm';
    std::string root = minor ? name.substr(0, name.size() - 1) : name;
    int pitch = ParsePitch(root + "3");
    // Roots above F#3 drop an octave, so every root lies from G2 (43) to F#3 (54). For example,
    // "Am" gives 45, "F" gives 53 and "Bb" gives 46.
    if (pitch > ParsePitch("F#3")) pitch -= 12;
    return {pitch, minor};
}

// The root, the third (3 semitones up for minor, 4 for major) and the fifth. For Am this gives 45,
// 48 and 52.
std::vector<int> Triad(Chord c) { return {c.Root, c.Root + (c.Minor ? 3 : 4), c.Root + 7}; }

struct Piece {
    double Bpm;
    int Bars;
    bool Loop;
    double Tail;  // seconds after the last bar (pieces that end)
    std::vector<Note> Notes;
    // Seconds per sixteenth note: at 120 bpm this is 60 / 120 / 4 = 0.125 s.
    double StepSeconds() const { return 60.0 / Bpm / 4.0; }
};

// Drums from a pattern string per bar: 16 characters, 'x' hit, 'o' soft hit, '.' nothing.
void Drums(Piece& p, Instrument what, const std::string& pattern, int fromBar, int toBar, double velocity,
           double pan = 0) {
    // Bars run from fromBar up to, but not including, toBar. Each non-'.' character is a hit one
    // sixteenth long, at 0.55 of the velocity for 'o' and full velocity for anything else. A
    // pattern shorter than 16 just has fewer hits, and drum notes carry pitch 0.
    for (int bar = fromBar; bar < toBar; ++bar)
        for (int s = 0; s < 16 && s < int(pattern.size()); ++s)
            if (pattern[std::size_t(s)] != '.')
                p.Notes.push_back(
                    {what, bar * 16.0 + s, 1, 0, velocity * (pattern[std::size_t(s)] == 'o' ? 0.55 : 1.0), pan});
}

// Bass from the chords: `pattern` per bar, 'r' root, 'o' octave, 'f' fifth, '.' hold/rest.
void Bass(Piece& p, const std::vector<std::string>& chords, const std::string& pattern, double velocity) {
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        Chord c = C(chords[bar]);
        for (int s = 0; s < 16; ++s) {
            // The pattern is read at all 16 steps, so it needs at least 16 characters.
            char k = pattern[std::size_t(s)];
            if (k == '.') continue;
            int len = 1;
            while (s + len < 16 && pattern[std::size_t(s + len)] == '.') ++len;
            // The bass sits an octave under the chord root. 'o' plays the root itself, 'f' the
            // fifth above the low root, and any other letter the low root. For Am these are 33, 45
            // and 40.
            int pitch = c.Root - 12 + (k == 'o' ? 12 : k == 'f' ? 7 : 0);
            p.Notes.push_back({Instrument::Bass, bar * 16.0 + s, len * 0.9, pitch, velocity, 0});
        }
    }
}

void Pads(Piece& p, const std::vector<std::string>& chords, double velocity, int octaveUp = 12) {
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        std::vector<int> t = Triad(C(chords[bar]));
        for (std::size_t i = 0; i < t.size(); ++i)
            p.Notes.push_back({Instrument::Pad, bar * 16.0, 16, t[i] + octaveUp, velocity,
                               i == 0   ? -0.5
                               : i == 1 ? 0.5
                                        : 0});
    }
}

void Arps(Piece& p, const std::vector<std::string>& chords, int fromBar, int toBar, double velocity, int every = 1) {
    // An up-and-down index into the four-note chord, eight steps per pass.
    static const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int bar = fromBar; bar < toBar; ++bar) {
        std::vector<int> t = Triad(C(chords[std::size_t(bar)]));
        // Adds the root an octave up, so index 3 in order exists.
        t.push_back(t[0] + 12);
        // A note's index in the pattern is s / every. With every = 2 a bar has eight notes and one
        // pass of the order; with every = 1 it has sixteen notes and two passes. Notes sound for
        // 80 percent of their slot, two octaves above the triad, panned alternately left and
        // right. `chords` must have an entry for every bar in the range.
        for (int s = 0; s < 16; s += every)
            p.Notes.push_back({Instrument::Arp, bar * 16.0 + s, every * 0.8,
                               t[std::size_t(order[(s / every) % 8])] + 24, velocity, (s / every) % 2 ? 0.6 : -0.6});
    }
}

// One note of one instrument, added into the stereo buffer.
void Play(std::vector<float>& out, const Note& n, double stepSeconds, Random& rnd) {
    const double start = n.Step * stepSeconds;
    const double held = n.Length * stepSeconds;
    // `release` is how long a note keeps sounding after its held time. The drums below set a fixed
    // length in seconds and no release, so their Note length has no effect.
    double release = 0.1, length = held;
    switch (n.What) {
        case Instrument::Lead: release = 0.18; break;
        case Instrument::Bass: release = 0.05; break;
        case Instrument::Pad: release = 0.6; break;
        case Instrument::Arp: release = 0.12; break;
        case Instrument::Bell: release = 1.2; break;
        case Instrument::Kick: length = 0.35, release = 0; break;
        case Instrument::Snare: length = 0.22, release = 0; break;
        case Instrument::Hat: length = 0.05, release = 0; break;
        case Instrument::OpenHat: length = 0.25, release = 0; break;
        case Instrument::Tom: length = 0.4, release = 0; break;
        case Instrument::Crash: length = 1.6, release = 0; break;
    }
    const double total = length + release;
    const double hz = NoteHz(n.Pitch);
    // An equal-power pan. The angle runs from 0 to pi/2 as Pan goes from -1 to 1, so -1 is left
    // only and 0 gives each side 0.707 of the velocity.
    const double left = std::cos((n.Pan + 1) * kPi / 4) * n.Velocity,
                 right = std::sin((n.Pan + 1) * kPi / 4) * n.Velocity;
    // Each note gets fresh oscillators and filters, so it starts from rest. The Random is shared
    // by the whole piece, so the noise in each hit depends on the order in which notes are played.
    Phase a, b, c;
    Svf f;
    OnePole hp;
    const std::size_t first = std::size_t(start * kR);
    const std::size_t count = std::size_t(total * kR);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / kR;
        // Sustain envelope for pitched voices: attack, decay to a level, release after the note.
        auto adsr = [&](double attack, double decay, double level) {
            // The level rises linearly to 1 over `attack`, then decays toward `level`. Past the
            // held time, a decay over `release` is multiplied in.
            double e = t < attack ? t / attack : level + (1 - level) * Decay(t - attack, decay);
            if (t > held) e *= Decay(t - held, release);
            return e * Edges(t, total, 0.003);
        };
        double v = 0;
        switch (n.What) {
            case Instrument::Lead: {
                // A 0.6 percent vibrato at 5.5 Hz that fades in over the first 0.3 s.
                double vib = 1 + 0.006 * std::min(1.0, t / 0.3) * std::sin(2 * kPi * 5.5 * t);
                // Two saws 0.6 percent apart for width, plus a square an octave below for body.
                double raw = 0.5 * Saw(a.Step(hz * vib, kR)) + 0.5 * Saw(b.Step(hz * vib * 1.006, kR)) +
                             0.3 * Square(c.Step(hz * vib * 0.5, kR), 0.5);
                // The cutoff starts at 4400 Hz and settles toward 900 Hz, so each note opens
                // bright.
                v = f.Step(raw, 900 + 3500 * Decay(t, 0.4), 1.2, kR).Low * adsr(0.01, 0.3, 0.7);
                break;
            }
            case Instrument::Bass: {
                double raw = 0.7 * Saw(a.Step(hz, kR)) + 0.6 * Sine(b.Step(hz * 0.5, kR) * 1.0);
                // The cutoff falls from 1850 Hz toward 250 Hz within a fraction of a second,
                // giving each bass note a short pluck.
                v = f.Step(raw, 250 + 1600 * Decay(t, 0.12), 1.6, kR).Low * adsr(0.004, 0.2, 0.6);
                break;
            }
            case Instrument::Pad: {
                double raw =
                    Saw(a.Step(hz * 0.997, kR)) + Saw(b.Step(hz * 1.003, kR)) + 0.6 * Triangle(c.Step(hz * 2, kR));
                // A fixed 1100 Hz low-pass, a 0.25 gain and a slow 0.25 s attack keep the pad
                // behind the lead.
                v = f.Step(raw, 1100, 0.8, kR).Low * 0.25 * adsr(0.25, 1.0, 0.8);
                break;
            }
            case Instrument::Arp:
                // No adsr here: a fixed 0.12 s decay from the start, reduced further after the
                // held time.
                v = (0.6 * Square(a.Step(hz, kR), 0.25) + 0.3 * Triangle(b.Step(hz * 2, kR))) * Decay(t, 0.12) *
                    Edges(t, total, 0.002) * (t > held ? Decay(t - held, release) : 1.0);
                break;
            case Instrument::Bell:
                // The partials at 2.76 and 5.4 times the pitch are not whole multiples and decay
                // faster than the fundamental, which lasts held + release.
                v = (Sine(a.Step(hz, kR)) + 0.4 * Sine(b.Step(hz * 2.76, kR)) * Decay(t, 0.3) +
                     0.2 * Sine(c.Step(hz * 5.4, kR)) * Decay(t, 0.1)) *
                    AttackDecay(t, 0.002, held + release) * Edges(t, total, 0.003);
                break;
            case Instrument::Kick:
                // The pitch sweeps from 155 Hz toward 45 Hz, and a 4 ms noise burst gives the
                // click of the hit.
                v = Sine(a.Step(45 + 110 * std::exp(-t * 28), kR)) * Decay(t, 0.3) * 1.4 +
                    rnd.Range(-1, 1) * Decay(t, 0.004) * 0.4;
                break;
            case Instrument::Snare:
                // Band-passed noise plus a 190 Hz tone that falls by 80 percent per second,
                // reaching about 157 Hz at the 0.22 s end.
                v = f.Step(rnd.Range(-1, 1), 1900, 0.9, kR).Band * Decay(t, 0.16) * 1.6 +
                    Sine(a.Step(190 * (1 - t * 0.8), kR)) * Decay(t, 0.06) * 0.8;
                break;
            case Instrument::Hat: v = hp.HighPass(rnd.Range(-1, 1), 7000, kR) * Decay(t, 0.04) * 0.8; break;
            case Instrument::OpenHat: v = hp.HighPass(rnd.Range(-1, 1), 6500, kR) * Decay(t, 0.22) * 0.6; break;
            case Instrument::Tom:
                // The pitch starts at 1.6 times the note and settles onto it, with a short noise
                // band at three times the note's pitch.
                v = Sine(a.Step(hz * (1 + 0.6 * std::exp(-t * 20)), kR)) * Decay(t, 0.35) * 1.2 +
                    f.Step(rnd.Range(-1, 1), hz * 3, 1, kR).Band * Decay(t, 0.03) * 0.5;
                break;
            case Instrument::Crash:
                v = f.Step(rnd.Range(-1, 1), 8000, 0.7, kR).High * AttackDecay(t, 0.002, 1.5) * 0.7;
                break;
        }
        const std::size_t at = (first + i) * 2;
        // Any part of a note past the end of the buffer is dropped.
        if (at + 1 >= out.size()) break;
        out[at] += float(v * left);
        out[at + 1] += float(v * right);
    }
}

// Renders a piece; a looping piece folds everything that rings past its end back onto its start,
// so the file repeats without a seam. A stereo echo on the lead gives depth.
std::vector<float> RenderPiece(const Piece& p, std::uint64_t seed) {
    // For Title, 16 bars at 108 bpm is 256 sixteenths of 0.1389 s, about 35.6 s.
    const double seconds = p.Bars * 16 * p.StepSeconds();
    const std::size_t frames = std::size_t(seconds * kR);
    // Looping pieces get 3 s of room for notes that ring past the last bar; that room is folded
    // back onto the start later. Pieces that end get Tail seconds.
    const std::size_t tailFrames = std::size_t((p.Loop ? 3.0 : p.Tail) * kR);
    std::vector<float> dry(2 * (frames + tailFrames), 0.0f), lead(dry.size(), 0.0f);
    Random rnd(seed);
    // The lead goes to its own buffer, so only the lead gets the echo.
    for (const Note& n : p.Notes) Play(n.What == Instrument::Lead ? lead : dry, n, p.StepSeconds(), rnd);

    // Echo: three sixteenths, alternating sides.
    const std::size_t delay = std::size_t(3 * p.StepSeconds() * kR);
    auto echo = [&](std::vector<float>& buffer, std::size_t length, bool circular) {
        std::vector<float> wet(buffer.size(), 0.0f);
        const int passes = circular ? 2 : 1;
        // Circular mode runs twice. On the first pass the wrapped source frames near the end have
        // no wet signal yet; the second pass feeds in the echoes that cross the loop point.
        for (int pass = 0; pass < passes; ++pass)
            for (std::size_t i = 0; i < length; ++i) {
                // The source frame j lies `delay` frames earlier. A circular echo wraps from
                // before the start to the end of the loop. Otherwise the first `delay` frames get
                // no echo, because j = length is skipped.
                std::size_t j = i >= delay ? i - delay : (circular ? i + length - delay : length);
                if (j >= length) continue;
                // Each side's echo comes from the other side of the source frame, dry plus wet, so
                // repeats alternate sides. Each repeat is 0.35 of the one before: 0.35, 0.12,
                // 0.04.
                wet[2 * i] = float(0.35 * (buffer[2 * j + 1] + wet[2 * j + 1]));
                wet[2 * i + 1] = float(0.35 * (buffer[2 * j] + wet[2 * j]));
            }
        for (std::size_t i = 0; i < 2 * length; ++i) buffer[i] += wet[i];
    };
    if (p.Loop) {
        // Folds the overflow after the last bar back onto the start, so a note ringing over the
        // loop point carries on when the file restarts.
        for (std::size_t i = 2 * frames; i < dry.size(); ++i) {
            dry[i - 2 * frames] += dry[i];
            lead[i - 2 * frames] += lead[i];
        }
        dry.resize(2 * frames);
        lead.resize(2 * frames);
        // The echo runs after the fold, circular over exactly the loop length, so its repeats wrap
        // too.
        echo(lead, frames, true);
    } else {
        echo(lead, frames + tailFrames, false);
    }
    for (std::size_t i = 0; i < dry.size(); ++i) dry[i] += lead[i];
    if (!p.Loop) {
        // Fade the last half second so the piece ends in silence, not a cut.
        const std::size_t fade = std::min(dry.size() / 2, std::size_t(kR / 2));
        for (std::size_t i = 0; i < fade; ++i) {
            float k = float(i) / float(fade);
            dry[dry.size() - 2 * fade + 2 * i] *= 1 - k;
            dry[dry.size() - 2 * fade + 2 * i + 1] *= 1 - k;
        }
    }
    Normalize(dry, 0.8);  // about -2 dBFS, leaving room for the encoder's overshoot
    return dry;
}

void Add(Piece& p, const std::vector<Note>& notes) { p.Notes.insert(p.Notes.end(), notes.begin(), notes.end()); }

// Title: A minor, broad and heroic; drums join after four bars.
Piece Title() {
    // 16 bars at 108 bpm, looping, with no tail.
    Piece p{108, 16, true, 0, {}};
    const std::vector<std::string> chords = {"Am", "F", "C",  "G",  "Am", "F", "G", "E",
                                             "F",  "G", "Em", "Am", "F",  "G", "E", "E"};
    // Sixteen bars of melody, one per chord, starting at step 0 at velocity 0.32, panned slightly
    // right.
    Add(p, Melody("E5:4 A5:4 G5:2 E5:2 C5:4 | F5:6 E5:2 C5:4 A4:4 | G5:4 E5:4 C5:2 D5:2 E5:4 | D5:8 B4:4 G4:4 |"
                  "A4:2 C5:2 E5:4 A5:4 G5:4 | F5:4 A5:4 C6:4 A5:4 | B5:4 G5:4 D5:4 B4:4 | G#5:8 E5:4 B4:4 |"
                  "C6:6 A5:2 F5:4 C5:4 | D6:6 B5:2 G5:4 D5:4 | B5:4 G5:4 E5:4 G5:4 | A5:12 -:4 |"
                  "A5:4 C6:4 A5:2 F5:2 C5:4 | B5:4 D6:4 B5:2 G5:2 D5:4 | G#5:4 B5:4 E6:8 | E6:4 D6:2 C6:2 B5:4 G#5:4 |",
                  Instrument::Lead, 0, 0.32, 0.1));
    Pads(p, chords, 0.5);
    Bass(p, chords, "r.r.r.r.r.r.o.f.", 0.55);
    Arps(p, chords, 0, 16, 0.10, 2);
    Drums(p, Instrument::Hat, "x.o.x.o.x.o.x.o.", 0, 16, 0.35, 0.3);
    // Kick and snare come in at bar 4, and the crashes mark bars 4 and 8.
    Drums(p, Instrument::Kick, "x.......x.x.....", 4, 16, 0.7);
    Drums(p, Instrument::Snare, "....x.......x...", 4, 16, 0.45);
    Drums(p, Instrument::Crash, "x...............", 4, 5, 0.5);
    Drums(p, Instrument::Crash, "x...............", 8, 9, 0.5);
    return p;
}

// In play: E minor, driving; a verse, a climb and a break where the arpeggio leads.
Piece Ingame() {
    Piece p{128, 24, true, 0, {}};
    const std::vector<std::string> chords = {"Em", "C", "D", "Bm", "Em", "C",  "D",  "D", "C", "D", "Em", "Em",
                                             "C",  "D", "B", "B",  "Am", "Em", "Am", "B", "C", "D", "Em", "B"};
    // The four bars of rests, bars 16 to 19, leave the break to the faster arpeggio.
    Add(p, Melody("E5:3 E5:3 G5:2 A5:4 B5:4 | C6:3 B5:3 A5:2 G5:8 | F#5:3 G5:3 A5:2 D6:4 A5:4 | B5:6 A5:2 F#5:8 |"
                  "E5:3 E5:3 G5:2 A5:4 B5:4 | C6:3 D6:3 E6:2 G5:8 | A5:4 F#5:4 D5:4 F#5:4 | A5:16 |"
                  "G5:4 E5:4 C5:4 E5:4 | A5:4 F#5:4 D5:4 F#5:4 | B5:8 G5:4 E5:4 | B5:4 C6:4 B5:4 G5:4 |"
                  "C6:4 G5:4 E5:4 G5:4 | D6:4 A5:4 F#5:4 A5:4 | D#6:8 B5:8 | F#5:4 A5:4 B5:4 D#6:4 |"
                  "-:16 | -:16 | -:16 | -:16 |"
                  "E6:4 D6:4 C6:4 G5:4 | F#5:4 A5:4 D6:4 A5:4 | B5:16 | D#6:8 B5:8 |",
                  Instrument::Lead, 0, 0.3, 0.1));
    Pads(p, chords, 0.35);
    Bass(p, chords, "r.rorrorr.rorrof", 0.5);
    Arps(p, chords, 0, 16, 0.07, 2);
    // From bar 16 the arpeggio plays every sixteenth and louder, through the last eight bars.
    Arps(p, chords, 16, 24, 0.16, 1);
    Drums(p, Instrument::Kick, "x...x...x...x...", 0, 24, 0.75);
    Drums(p, Instrument::Snare, "....x.......x...", 0, 16, 0.45);
    // The snare returns at bar 20, adding two soft hits at the end of each bar. Bars 16 to 19 have
    // no snare.
    Drums(p, Instrument::Snare, "....x.......x.oo", 20, 24, 0.45);
    Drums(p, Instrument::Hat, "xoxoxoxoxoxoxoxo", 0, 24, 0.25, 0.3);
    Drums(p, Instrument::OpenHat, "......x.......x.", 8, 16, 0.3, -0.3);
    Drums(p, Instrument::Crash, "x...............", 0, 1, 0.5);
    Drums(p, Instrument::Crash, "x...............", 8, 9, 0.5);
    Drums(p, Instrument::Crash, "x...............", 20, 21, 0.5);
    for (int s = 0; s < 4; ++s)
        p.Notes.push_back({Instrument::Tom, 15 * 16.0 + 8 + 2 * s, 2, 50 - 3 * s, 0.55, 0.4 - 0.25 * s});
    return p;
}

// The boss: D minor, fast, sixteenth bass and a restless lead.
Piece Boss() {
    Piece p{150, 16, true, 0, {}};
    const std::vector<std::string> chords = {"Dm", "Dm", "Bb", "A", "Dm", "Dm", "Bb", "A",
                                             "Gm", "Gm", "Eb", "A", "Dm", "Bb", "Gm", "A"};
    Add(p, Melody("D5:2 F5:2 A5:2 D6:2 C#6:4 A5:4 | D5:2 F5:2 A5:2 E6:2 D6:4 A5:4 | Bb5:2 A5:2 F5:2 D5:2 Bb5:4 D6:4 | "
                  "C#6:8 E6:8 |"
                  "D6:2 C6:2 A5:2 F5:2 D5:4 A5:4 | D6:2 E6:2 F6:2 E6:2 D6:4 A5:4 | Bb5:4 D6:4 F6:4 D6:4 | E6:4 C#6:4 "
                  "A5:4 E5:4 |"
                  "G5:4 Bb5:4 D6:4 G6:4 | F6:2 D6:2 Bb5:2 G5:2 D6:8 | Eb6:4 G6:4 Bb5:4 G5:4 | A5:2 C#6:2 E6:2 A6:2 "
                  "G6:4 E6:4 |"
                  "F6:4 E6:4 D6:4 A5:4 | F6:4 D6:4 Bb5:4 F5:4 | G5:4 Bb5:4 D6:4 G6:4 | A6:8 E6:4 C#6:4 |",
                  Instrument::Lead, 0, 0.3, 0.1));
    Pads(p, chords, 0.3);
    Bass(p, chords, "rrorrrorrrorrrfo", 0.5);
    Drums(p, Instrument::Kick, "x..x..x.x..x..x.", 0, 16, 0.75);
    // The snare stops before bar 15, where the tom run takes over.
    Drums(p, Instrument::Snare, "....x.......x...", 0, 15, 0.5);
    Drums(p, Instrument::Hat, "x.x.x.x.x.x.x.x.", 0, 16, 0.3, 0.3);
    Drums(p, Instrument::Crash, "x...............", 0, 1, 0.55);
    Drums(p, Instrument::Crash, "x...............", 8, 9, 0.55);
    for (int s = 0; s < 8; ++s)
        p.Notes.push_back({Instrument::Tom, 15 * 16.0 + 2 * s, 2, 52 - 2 * s, 0.6, 0.5 - 0.14 * s});
    return p;
}

// The descent into a level: a climb of chords and a tom roll to a held chord.
Piece Descent() {
    // Five bars at 120 bpm, not looping: 10 s of music plus 2.5 s of tail.
    Piece p{120, 5, false, 2.5, {}};
    const std::vector<std::string> chords = {"Em", "C", "D", "B", "E"};
    Add(p, Melody("B4:8 E5:8 | G5:8 C6:8 | A5:4 D6:4 F#6:8 | D#6:8 B5:8 | E6:16 |", Instrument::Lead, 0, 0.32, 0.1));
    Pads(p, chords, 0.45);
    Bass(p, chords, "r.......r.......", 0.55);
    Arps(p, chords, 0, 4, 0.12, 1);
    for (int s = 0; s < 16; ++s)
        p.Notes.push_back({Instrument::Tom, 3 * 16.0 + s, 1, 45 + s / 2, 0.25 + 0.03 * s, (s % 2 ? 0.4 : -0.4)});
    Drums(p, Instrument::Kick, "x.......x.......", 0, 3, 0.7);
    Drums(p, Instrument::Kick, "x...............", 4, 5, 0.9);
    Drums(p, Instrument::Crash, "x...............", 4, 5, 0.7);
    // A bell at MIDI 88 over the final bar's chord, held for 12 sixteenths.
    p.Notes.push_back({Instrument::Bell, 4 * 16.0, 12, 88, 0.25, 0.3});
    return p;
}

// Game over: slow, falling, and out.
Piece GameOver() {
    // Three bars at 80 bpm: 48 sixteenths of 0.1875 s make 9 s, plus 2.5 s of tail.
    Piece p{80, 3, false, 2.5, {}};
    const std::vector<std::string> chords = {"Am", "F", "E"};
    Add(p, Melody("E5:4 D5:4 C5:4 B4:4 | A4:4 C5:4 B4:4 A4:4 | G#4:16 |", Instrument::Lead, 0, 0.3, 0.0));
    Pads(p, chords, 0.5);
    Bass(p, chords, "r...............", 0.5);
    Drums(p, Instrument::Kick, "x...............", 0, 1, 0.6);
    // A low tom and a held bell sound on the last chord.
    p.Notes.push_back({Instrument::Tom, 2 * 16.0, 4, 40, 0.6, 0});
    p.Notes.push_back({Instrument::Bell, 2 * 16.0, 16, 76, 0.2, -0.3});
    return p;
}

}  // namespace

std::vector<std::vector<float>> RenderMusic() {
    // Each piece has its own seed for its drum noise. The order here must match the names in
    // GenerateMusic.
    return {RenderPiece(Title(), 101), RenderPiece(Ingame(), 102), RenderPiece(Boss(), 103),
            RenderPiece(Descent(), 104), RenderPiece(GameOver(), 105)};
}

void GenerateMusic(Writer& out) {
    // Matched by index to the order in RenderMusic.
    static const char* const names[5] = {"title", "ingame", "bosstheme", "descent1", "gameover"};
    std::vector<std::vector<float>> pieces = RenderMusic();
    // Each piece is written as stereo Ogg at the music rate with Vorbis quality 0.3.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        out.Bytes(std::string("Music/") + names[i] + ".ogg", EncodeOgg(pieces[i], kR, 2, 0.3f), Kind::Ogg);
}

}  // namespace assetgen
