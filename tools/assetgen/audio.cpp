// Sound effects: each is synthesised from oscillators, noise and envelopes to fit the event that
// plays it (and the rate the game plays it at: shoot.wav is played at about a third of its speed,
// so it is made short and high). The spoken pick-up cues come from espeak-ng when it is installed.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "tools/assetgen/audio_music.h"
#include "tools/assetgen/audio_synth.h"
#include "tools/assetgen/writer.h"

namespace assetgen {

namespace {

using namespace audio;

// Shorthand for the effect sample rate. Every effect in this file is rendered at this rate and
// encoded at it.
constexpr int kR = kEffectRate;
// Effects peak at -1.5 dBFS.
constexpr double kEffectPeak = 0.84;

// Renders `seconds` of sound, one sample per call of `f` with the time in seconds.
// Harsh, dense sounds (square-wave alarms) get a lower peak so they do not shout over the rest.
std::vector<float> Render(double seconds, const std::function<double(double)>& f, double peak = kEffectPeak) {
    // The length is truncated to whole samples, so a 0.14 s effect gets floor(0.14 * kR) samples.
    std::vector<float> out(std::size_t(seconds * kR));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kR;
        // The generator gets t in seconds from the start, so its sweeps and envelopes are written
        // in seconds whatever the rate. The Edges factor is multiplied onto every sample on top of
        // the generator's own envelope.
        out[i] = float(f(t) * Edges(t, seconds));
    }
    // Normalizing after rendering means the gains inside each generator only set the balance
    // between its layers, and the loudest sample always ends at `peak`. A buffer that is all zeros
    // is left as it is.
    Normalize(out, peak);
    return out;
}

std::vector<float> Shoot() {
    Phase p;
    Random n(11);
    OnePole hp;
    return Render(0.14, [&](double t) {
        // The pitch falls exponentially from 3100 Hz toward a 500 Hz floor. At the 0.14 s end it
        // is 2600 * e^-1.96 + 500, about 866 Hz.
        double hz = 2600 * std::exp(-t * 14) + 500;
        double tone = Square(p.Step(hz, kR), 0.3) * Decay(t, 0.12);
        // High-passed noise with a 20 ms decay gives the attack click on top of the falling tone.
        double click = hp.HighPass(n.Range(-1, 1), 3000, kR) * Decay(t, 0.02);
        return 0.6 * tone + 0.5 * click;
    });
}

std::vector<float> LaserBlast() {
    Phase a, b;
    Random n(12);
    Svf f;
    return Render(0.4, [&](double t) {
        // The pitch sweeps from 1010 Hz down to about 165 Hz at 0.4 s (900 * e^-2.8 + 110).
        double hz = 900 * std::exp(-t * 7) + 110;
        // The square runs at 1.503 times the saw's pitch, just above a fifth, so the two beat
        // against each other.
        double v = 0.5 * Saw(a.Step(hz, kR)) + 0.4 * Square(b.Step(hz * 1.503, kR));
        // The noise band is centred at three times the current pitch, so it sweeps down with the
        // tone.
        double noise = f.Step(n.Range(-1, 1), hz * 3, 2, kR).Band;
        return (v + 0.5 * noise) * AttackDecay(t, 0.005, 0.35);
    });
}

std::vector<float> LaserVr() {
    Phase carrier, vib;
    return Render(0.32, [&](double t) {
        double wobble = Sine(vib.Step(38, kR));
        // The pitch falls linearly from 1300 Hz at the start to 532 Hz at 0.32 s. A 38 Hz sine
        // moves it by up to 8 percent either way.
        double hz = (1300 - 2400 * t) * (1 + 0.08 * wobble);
        return (0.7 * Sine(carrier.Step(hz, kR)) + 0.3 * Triangle(carrier.Step(0, kR))) * AttackDecay(t, 0.004, 0.3);
    });
}

std::vector<float> Bounce() {
    Phase p;
    Random n(13);
    OnePole lp;
    return Render(0.28, [&](double t) {
        // The pitch is 225 Hz at impact and drops to about 61 Hz by 0.28 s.
        double hz = 170 * std::exp(-t * 12) + 55;
        double body = Sine(p.Step(hz, kR)) * Decay(t, 0.25);
        // Low-passed noise with a 30 ms decay, doubled, gives the thud of contact over the falling
        // sine body.
        double thud = lp.LowPass(n.Range(-1, 1), 900, kR) * Decay(t, 0.03) * 2;
        return body + thud;
    });
}

std::vector<float> Impact() {
    Phase a, b, c;
    Random n(14);
    Svf f;
    return Render(0.16, [&](double t) {
        // Three fixed sines at unrelated frequencies give an inharmonic ring that fades over 0.1
        // s.
        double metal = 0.5 * Sine(a.Step(1870, kR)) + 0.4 * Sine(b.Step(2710, kR)) + 0.3 * Sine(c.Step(3950, kR));
        double noise = f.Step(n.Range(-1, 1), 2400, 1.5, kR).Band;
        return metal * Decay(t, 0.1) + noise * Decay(t, 0.03) * 1.5;
    });
}

// Explosions: low-passed noise whose cutoff falls, a sub-bass boom and crackle.
std::vector<float> Explosion(double length, std::uint64_t seed, double crackle) {
    Phase boom;
    Random n(seed);
    Svf f;
    OnePole smooth;
    // The current crackle value is kept between samples; the lambda captures it by reference, so
    // it persists from one call to the next.
    double crack = 0;
    return Render(length, [&](double t) {
        // t is divided by length, so the sweep has the same shape at any length. The cutoff starts
        // at 3620 Hz and ends near 159 Hz (3500 * e^-4.5 + 120), whether the effect lasts 1.1 s or
        // 2.2 s.
        double cutoff = 3500 * std::exp(-t * 4.5 / length) + 120;
        double noise = f.Step(n.Range(-1, 1), cutoff, 0.8, kR).Low;
        double sub = Sine(boom.Step(90 * std::exp(-t * 3) + 32, kR)) * Decay(t, length * 0.5);
        // The chance of a new crack on each sample is crackle/100, scaled by a decay over 70
        // percent of the length, so crackles thin out as the blast fades.
        if (n.Chance(crackle * Decay(t, length * 0.7) / 100)) crack = n.Range(-1, 1);
        // Each crack decays geometrically: after 100 samples it is 0.985^100, about 0.22 of its
        // starting value.
        crack *= 0.985;
        // A second, gentler 400 Hz low-pass over the already filtered noise adds the deep rumble.
        double rumble = smooth.LowPass(noise, 400, kR);
        return (0.9 * noise + 0.8 * rumble) * AttackDecay(t, 0.004, length * 0.8) + 0.9 * sub + 0.5 * crack;
    });
}

std::vector<float> Whoosh() {
    Random n(15);
    Svf f;
    return Render(0.65, [&](double t) {
        // The band centre and the amplitude follow the same half sine. Both ends are at 400 Hz and
        // silent, and the middle, at 0.325 s, is at 3600 Hz and loudest.
        double hz = 400 + 3200 * std::sin(kPi * t / 0.65);
        return f.Step(n.Range(-1, 1), hz, 3, kR).Band * std::sin(kPi * t / 0.65);
    });
}

std::vector<float> Warning1() {
    Phase p;
    OnePole lp;
    // The last argument renders this alarm at a peak of 0.5.
    return Render(
        1.8,
        [&](double t) {
            // Each 0.3 s segment holds one tone, so half counts segments: 0 to 0.3 s is 440 Hz,
            // 0.3 to 0.6 s is 660 Hz, and there are six segments in all.
            int half = int(t / 0.3);
            double hz = half % 2 ? 660 : 440;
            double v = lp.LowPass(Square(p.Step(hz, kR)), 2500, kR);
            // The gate for each segment rises linearly over its first 10 ms and falls over its
            // last 20 ms, so consecutive tones are separated rather than joined.
            double gate = std::min(1.0, std::fmod(t, 0.3) / 0.01) * std::min(1.0, (0.3 - std::fmod(t, 0.3)) / 0.02);
            // The last 0.3 s decays instead of stopping with the final segment.
            return v * gate * (t > 1.5 ? Decay(t - 1.5, 0.3) : 1.0);
        },
        0.5);
}

std::vector<float> Warning2() {
    Phase p, trem;
    return Render(0.9, [&](double t) {
        // An exponential sweep from 200 Hz to 1200 Hz over 0.9 s: 200 * 6^(t/0.9).
        double hz = 200 * std::pow(6.0, t / 0.9);
        // An 18 Hz tremolo swings the level between 0.2 and 1.0.
        double v = Sine(p.Step(hz, kR)) * (0.6 + 0.4 * Sine(trem.Step(18, kR)));
        return v * AttackDecay(t, 0.3, 0.6);
    });
}

std::vector<float> Merge() {
    Phase p[4];
    Random n(16);
    Svf f;
    // MIDI 52, 59, 64 and 71 are a root and fifth stacked over two octaves, with no third.
    const double chord[4] = {NoteHz(52), NoteHz(59), NoteHz(64), NoteHz(71)};
    return Render(1.6, [&](double t) {
        double rise = std::min(1.0, t / 0.8);
        double v = 0;
        // Each voice starts at half its pitch and glides up an octave as rise reaches 1 at 0.8 s.
        // The detune of 0.3 percent per index keeps the four saws from locking into one.
        for (int i = 0; i < 4; ++i) v += Saw(p[i].Step(chord[i] * (0.5 + 0.5 * rise) * (1 + 0.003 * i), kR));
        // The low-pass opens from 300 Hz to 4300 Hz with the glide, and the noise shimmer below
        // grows with it.
        v = f.Step(v, 300 + 4000 * rise, 2, kR).Low * 0.3;
        double shimmer = n.Range(-1, 1) * 0.15 * rise;
        return (v + shimmer) * AttackDecay(t, 0.7, 0.9);
    });
}

std::vector<float> Swoof() {
    Random n(17);
    Svf f;
    Phase p;
    return Render(0.42, [&](double t) {
        // The noise band sweeps linearly from 500 Hz to 4500 Hz while a sine rises from 300 Hz to
        // 1200 Hz. Both share the half-sine envelope.
        double hz = 500 + 4000 * t / 0.42;
        double air = f.Step(n.Range(-1, 1), hz, 2, kR).Band;
        double tone = Sine(p.Step(300 + 900 * t / 0.42, kR)) * 0.4;
        return (air + tone) * std::sin(kPi * t / 0.42);
    });
}

std::vector<float> Spark() {
    Random n(18);
    Phase buzz;
    OnePole hp;
    double crack = 0;
    return Render(0.4, [&](double t) {
        // About 0.4 percent of samples start a new crack, at a random level between 0.6 and 1 with
        // a random sign. The next line shrinks it by 7 percent per sample, so each crack is a
        // short snap.
        if (n.Chance(0.004)) crack = n.Range(0.6, 1.0) * (n.Chance(0.5) ? 1 : -1);
        crack *= 0.93;
        double hiss = hp.HighPass(n.Range(-1, 1), 4000, kR) * 0.3;
        // The buzz pitch swings between 100 and 140 Hz. The argument of the inner Sine comes
        // straight from t, with no Phase of its own.
        double b = Square(buzz.Step(120 + 20 * Sine(t * 9), kR), 0.1) * 0.25;
        return (crack + hiss + b) * AttackDecay(t, 0.01, 0.35);
    });
}

std::vector<float> Charge() {
    Phase a, b;
    OnePole lp;
    return Render(0.5, [&](double t) {
        // The pitch rises two octaves, from 200 Hz to 800 Hz (200 * 4^(t/0.5)), while the low-pass
        // cutoff climbs from 800 Hz to 3300 Hz.
        double hz = 200 * std::pow(4.0, t / 0.5);
        double v = Saw(a.Step(hz, kR)) * 0.6 + Square(b.Step(hz * 2.01, kR)) * 0.3;
        // The t / 0.5 factor raises the level linearly to full at the end, so the charge swells
        // instead of decaying.
        return lp.LowPass(v, 800 + 5000 * t, kR) * (t / 0.5) * Edges(t, 0.5, 0.03);
    });
}

// Rising arpeggios for pick-ups: `notes` (MIDI numbers) one after another, `step` seconds apart.
std::vector<float> Arpeggio(const std::vector<int>& notes, double step, double duty, double tail) {
    // Each note gets one step and the last one rings for `tail` more. For example, pwrup.wav's
    // five notes at 0.07 s plus a 0.25 s tail make 0.6 s.
    const double length = step * double(notes.size()) + tail;
    Phase p, q;
    return Render(length, [&](double t) {
        // Past the last step the index stays on the last note, so its tail keeps sounding. `notes`
        // must not be empty, because the clamp relies on there being a last note.
        int i = std::min(int(t / step), int(notes.size()) - 1);
        double local = t - i * step;
        double hz = NoteHz(notes[std::size_t(i)]);
        // A square at the note plus a triangle an octave up; `duty` sets the square's shape for
        // each call site.
        double v = Square(p.Step(hz, kR), duty) * 0.5 + Triangle(q.Step(hz * 2, kR)) * 0.4;
        double env =
            i == int(notes.size()) - 1 ? AttackDecay(local, 0.003, tail + step) : AttackDecay(local, 0.003, step * 1.5);
        return v * env;
    });
}

std::vector<float> Peeeooop() {
    Phase p, vib;
    return Render(0.5, [&](double t) {
        // The pitch falls from 2000 Hz toward 200 Hz and is about 498 Hz at 0.5 s (1800 * e^-1.8 +
        // 200). The next line adds a 3 percent vibrato at 12 Hz.
        double hz = 1800 * std::exp(-t * 3.6) + 200;
        hz *= 1 + 0.03 * Sine(vib.Step(12, kR));
        return (Square(p.Step(hz, kR), 0.4) * 0.6 + Sine(p.Step(0, kR)) * 0.3) * AttackDecay(t, 0.01, 0.45);
    });
}

std::vector<float> Burnout() {
    Random n(19);
    Svf f;
    // The noise band's centre falls linearly from 2000 Hz to 600 Hz at the 0.35 s end.
    return Render(0.35, [&](double t) { return f.Step(n.Range(-1, 1), 2000 - 4000 * t, 4, kR).Band * Decay(t, 0.3); });
}

std::vector<float> Tick() {
    Phase p;
    return Render(
        0.09, [&](double t) { return (Square(p.Step(620, kR)) * 0.5 + Sine(p.Step(0, kR)) * 0.5) * Decay(t, 0.05); });
}

std::vector<float> Pooghrr() {
    Phase growl, thump;
    Random n(20);
    OnePole lp;
    return Render(0.75, [&](double t) {
        // The thump drops from 185 Hz toward 45 Hz for the hit. The growl is a 70 Hz saw, wobbling
        // by 25 Hz, mixed half and half with noise and low-passed at 700 Hz on the return line.
        double hit = Sine(thump.Step(140 * std::exp(-t * 10) + 45, kR)) * Decay(t, 0.2);
        double g = Saw(growl.Step(70 + 25 * Sine(t * 23), kR)) * 0.5 + n.Range(-1, 1) * 0.5;
        return hit + lp.LowPass(g, 700, kR) * AttackDecay(t, 0.05, 0.6) * 1.4;
    });
}

std::vector<float> Blip(double hz, double length, double noise) {
    Phase p;
    Random n(21);
    return Render(length, [&](double t) {
        // `noise` sets the strength of a 6 ms noise click on the tone's attack. move.wav passes 0
        // for a pure tone and click.wav passes 0.6.
        return Sine(p.Step(hz, kR)) * Decay(t, length * 0.8) + n.Range(-1, 1) * noise * Decay(t, 0.006);
    });
}

std::vector<float> LaserCharge() {
    Phase a, b, wob;
    return Render(0.7, [&](double t) {
        // The pitch rises from 300 Hz to 1500 Hz over 0.7 s. The saw a fifth above (1.5 times)
        // pulses in level at 25 Hz between 0 and 0.3.
        double hz = 300 * std::pow(5.0, t / 0.7);
        double v = Sine(a.Step(hz, kR)) * 0.5 + Saw(b.Step(hz * 1.5, kR)) * 0.3 * (0.5 + 0.5 * Sine(wob.Step(25, kR)));
        return v * AttackDecay(t, 0.05, 0.6);
    });
}

std::vector<float> TrackerLock() {
    Phase p;
    return Render(
        0.55,
        [&](double t) {
            // Beeps repeat every 0.14 s: 90 ms of tone, then 50 ms of silence, alternating 1175 Hz
            // and 1568 Hz. In 0.55 s that makes four beeps, the last ending at 0.51 s.
            int beep = int(t / 0.14);
            double local = std::fmod(t, 0.14);
            double hz = beep % 2 ? 1568 : 1175;
            // Between beeps the sample is exactly 0, and the Phase is only stepped during beeps.
            return local < 0.09 ? Square(p.Step(hz, kR), 0.25) * Edges(local, 0.09, 0.005) * 0.7 : 0.0;
        },
        0.5);
}

std::vector<float> NukeGet() {
    Phase low, bell;
    Random n(22);
    OnePole lp;
    return Render(0.9, [&](double t) {
        // The noise is low-passed with a cutoff opening from 200 Hz to 740 Hz and fades in over
        // 0.4 s.
        double rumble = lp.LowPass(n.Range(-1, 1), 200 + 600 * t, kR) * 2 * std::min(1.0, t / 0.4);
        double sub = Sine(low.Step(50 + 80 * t, kR)) * 0.5;
        // The bell enters at 0.45 s, just before the rumble starts to decay.
        double ding = t > 0.45 ? Sine(bell.Step(1318, kR)) * Decay(t - 0.45, 0.4) : 0;
        // std::max keeps the decay's argument at 0 until 0.5 s, so the rumble and sub hold full
        // level until then and only afterwards fall away.
        return (rumble + sub) * Decay(std::max(0.0, t - 0.5), 0.3) + ding;
    });
}

std::vector<float> Stamina() {
    Phase p[3];
    // MIDI 60, 64 and 67 form a major triad. Every voice rises by the same factor 1 + 0.5t, so the
    // chord slides up intact and reaches 1.35 times its pitch at 0.7 s.
    const double notes[3] = {NoteHz(60), NoteHz(64), NoteHz(67)};
    return Render(0.7, [&](double t) {
        double v = 0;
        for (int i = 0; i < 3; ++i) v += Triangle(p[i].Step(notes[i] * (1 + t * 0.5), kR));
        return v * AttackDecay(t, 0.15, 0.5);
    });
}

std::vector<float> PodAlarm() {
    Phase p;
    return Render(
        1.0,
        [&](double t) {
            // Ten 0.1 s beeps alternate between 880 Hz and 1320 Hz, and after 0.8 s the level
            // decays over the last two. The alarm is rendered at a peak of 0.45.
            int beep = int(t / 0.1);
            double hz = beep % 2 ? 1320 : 880;
            return Square(p.Step(hz, kR), 0.5) * 0.5 * Edges(std::fmod(t, 0.1), 0.1, 0.004) *
                   (t > 0.8 ? Decay(t - 0.8, 0.2) : 1.0);
        },
        0.45);
}

std::vector<float> Portal() {
    Phase p[3];
    Random n(23);
    Svf f;
    return Render(0.85, [&](double t) {
        // The base rises from 400 Hz to 1200 Hz. The partials at 1.5 and 2.02 times sit a fifth
        // above it and just over an octave above it.
        double base = 400 * std::pow(3.0, t / 0.85);
        double v =
            Sine(p[0].Step(base, kR)) + 0.5 * Sine(p[1].Step(base * 1.5, kR)) + 0.3 * Sine(p[2].Step(base * 2.02, kR));
        // A fixed noise band at 6 kHz adds sparkle over the rising tones.
        double sparkle = f.Step(n.Range(-1, 1), 6000, 6, kR).Band * 0.4;
        return (v * 0.5 + sparkle) * AttackDecay(t, 0.05, 0.75);
    });
}

std::vector<float> Trail() {
    Phase a, b;
    Random n(24);
    OnePole lp;
    return Render(0.3, [&](double t) {
        // A 55 Hz sine and a saw at 110.5 Hz, half a hertz off the octave, sit under low-passed
        // noise, all shaped by one half sine over 0.3 s.
        double hum = Sine(a.Step(55, kR)) * 0.6 + Saw(b.Step(110.5, kR)) * 0.2;
        double wind = lp.LowPass(n.Range(-1, 1), 600, kR) * 1.5;
        return (hum + wind) * std::sin(kPi * t / 0.3);
    });
}

std::vector<float> Arm() {
    Phase p;
    Random n(25);
    return Render(0.5, [&](double t) {
        double servo = Saw(p.Step(150 + 200 * t / 0.5, kR)) * 0.4;
        // A click is a noise burst during the first 4 ms after each multiple of 0.125 s: at 0,
        // 0.125, 0.25 and 0.375 s. It is added after the Edges factor, so Edges does not shape it.
        double click = (std::fmod(t, 0.125) < 0.004 ? n.Range(-1, 1) : 0.0);
        return servo * Edges(t, 0.5, 0.05) + click;
    });
}

std::vector<float> Extend() {
    Phase p;
    Random n(26);
    OnePole lp;
    return Render(0.95, [&](double t) {
        double hiss = lp.LowPass(n.Range(-1, 1), 1500, kR) * 1.2;
        // The motor saw falls from 220 Hz to 106 Hz over 0.95 s.
        double motor = Saw(p.Step(220 - 120 * t, kR)) * 0.35;
        // A noise clunk with a 60 ms decay lands at 0.8 s. It is added outside the main envelope.
        double clunk = t > 0.8 ? n.Range(-1, 1) * Decay(t - 0.8, 0.06) : 0;
        return (hiss + motor) * AttackDecay(t, 0.08, 0.8) + clunk;
    });
}

std::vector<float> Chime(const std::vector<int>& notes, double spread, double length) {
    // There are eight oscillator pairs, and the loop bound stops at eight, so any notes past the
    // eighth are ignored.
    Phase p[8], h[8];
    return Render(length, [&](double t) {
        double v = 0;
        for (std::size_t i = 0; i < notes.size() && i < 8; ++i) {
            // Note i starts i * spread seconds in; before that it is skipped and its Phase does
            // not advance. For example, psaved.wav's four notes enter at 0, 0.06, 0.12 and 0.18 s.
            double local = t - double(i) * spread;
            if (local < 0) continue;
            double hz = NoteHz(notes[i]);
            // Each note is a sine plus a quieter partial just above three times its pitch. Every
            // note decays over 80 percent of the total length, whenever it entered.
            v += (Sine(p[i].Step(hz, kR)) + 0.3 * Sine(h[i].Step(hz * 3.01, kR))) * Decay(local, length * 0.8);
        }
        return v;
    });
}

// A mine wakes up: a rising two-tone chirp over a low click, repeated quickly.
std::vector<float> MineArmed() {
    Phase p;
    Random n(28);
    return Render(0.45, [&](double t) {
        // Three 0.15 s chirps at 660, 990 and 660 Hz. Within each chirp the pitch rises by 1 + 2 *
        // local, up to 1.3 times at the chirp's end.
        int chirp = int(t / 0.15);
        double local = std::fmod(t, 0.15);
        double hz = (chirp % 2 ? 990 : 660) * (1 + local * 2);
        double tone = Triangle(p.Step(hz, kR)) * AttackDecay(local, 0.004, 0.12);
        // A 3 ms noise click marks the start of each chirp.
        double click = local < 0.003 ? n.Range(-1, 1) * 0.6 : 0.0;
        return tone + click;
    });
}

// The thruster: filtered noise and a low hum, loop-able: the last second crossfades into the first,
// so the file repeats without a seam.
std::vector<float> Thruster() {
    // Two seconds of raw sound are rendered, so each output sample can mix one sample from each
    // second.
    const int n = kR;  // one second
    std::vector<double> raw(std::size_t(2 * n));
    Random rnd(27);
    OnePole lp, lp2;
    Phase hum;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        double noise = lp.LowPass(rnd.Range(-1, 1), 900, kR);
        double body = lp2.LowPass(noise, 300, kR);
        // 60 Hz over exactly one second: a whole number of cycles, so the hum meets itself.
        raw[i] = noise * 1.2 + body * 2.5 + 0.15 * Sine(hum.Step(60, kR));
    }
    std::vector<float> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double w = double(i) / n;
        // This is an equal-power crossfade. out[0] is raw[n], the start of the second second, and
        // out[n-1] is almost raw[n-1], the sample just before it, so playback wrapping from the
        // end of out to its start passes over consecutive raw samples. The square-root weights
        // keep the power steady for uncorrelated noise.
        out[std::size_t(i)] = float(raw[std::size_t(i + n)] * std::sqrt(1 - w) + raw[std::size_t(i)] * std::sqrt(w));
    }
    // This path does not use Render, so no Edges factor touches the loop points. The loop is
    // normalized to a peak of 0.7.
    Normalize(out, 0.7);
    return out;
}

// A spoken cue from espeak-ng (22050 Hz mono), given a slight radio edge; empty when espeak-ng is
// missing or fails.
std::vector<float> Speak(const std::string& words) {
    // The words are placed inside a double-quoted shell argument. stderr is discarded, so a
    // missing program only shows up as the failure checks below. Voice, speed, pitch and amplitude
    // are fixed by the flags.
    std::string command = "espeak-ng -v en-us -s 150 -p 38 -a 180 --stdout \"" + words + "\" 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::vector<std::uint8_t> wav;
    std::uint8_t buffer[8192];
    // The whole WAV is read from the pipe before the pipe is closed.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        wav.insert(wav.end(), buffer, buffer + n);
    int status = pclose(pipe);
    // Any of these yields an empty result, which the caller replaces with a beep cue: a failure to
    // run, an abnormal or non-zero exit, or output shorter than a 44-byte WAV header.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || wav.size() < 44) return {};
    // espeak writes a plain RIFF header; find the data chunk and read 16-bit mono samples.
    std::size_t at = 12;
    // This default is used if no fmt chunk comes before the data chunk.
    std::uint32_t rate = 22050;
    while (at + 8 <= wav.size()) {
        // Each chunk is a 4-byte id and a little-endian 32-bit size, 8 bytes in all, followed by
        // its body.
        std::uint32_t size = std::uint32_t(wav[at + 4]) | std::uint32_t(wav[at + 5]) << 8 |
                             std::uint32_t(wav[at + 6]) << 16 | std::uint32_t(wav[at + 7]) << 24;
        if (std::equal(wav.begin() + long(at), wav.begin() + long(at) + 4, "fmt ") && at + 16 <= wav.size())
            rate = std::uint32_t(wav[at + 12]) | std::uint32_t(wav[at + 13]) << 8 | std::uint32_t(wav[at + 14]) << 16;
        if (std::equal(wav.begin() + long(at), wav.begin() + long(at) + 4, "data")) {
            // This skips the data chunk's header. The samples are then read to the end of the
            // buffer, not by the chunk's declared size.
            at += 8;
            break;
        }
        at += 8 + size;
    }
    // Either no data chunk was found or the data chunk holds no bytes.
    if (at >= wav.size()) return {};
    std::vector<float> voice;
    // The samples are little-endian signed 16-bit, scaled to [-1, 1). A trailing odd byte is
    // dropped.
    for (std::size_t i = at; i + 1 < wav.size(); i += 2)
        voice.push_back(float(std::int16_t(std::uint16_t(wav[i] | wav[i + 1] << 8))) / 32768.0f);
    // Resample to the effect rate (linear), trim silence at both ends.
    std::vector<float> out;
    // `step` is the number of source samples per output sample. Each output is a linear blend of
    // the two source samples around pos, and the loop stops while pos + 1 is still inside `voice`,
    // so voice[i + 1] always exists.
    const double step = double(rate) / kR;
    for (double pos = 0; pos + 1 < double(voice.size()); pos += step) {
        std::size_t i = std::size_t(pos);
        double f = pos - double(i);
        out.push_back(float(voice[i] * (1 - f) + voice[i + 1] * f));
    }
    // A sample counts as loud above 0.01 in magnitude, about -40 dBFS.
    auto loud = [](float s) { return std::abs(s) > 0.01f; };
    auto first = std::find_if(out.begin(), out.end(), loud);
    // base() of the reverse iterator points one past the last loud sample, so [first, last) keeps
    // both loud ends.
    auto last = std::find_if(out.rbegin(), out.rend(), loud).base();
    // With no loud sample, first is end() and last is begin(), so an all-quiet voice also returns
    // empty.
    if (first >= last) return {};
    out = std::vector<float>(first, last);
    // A ship's computer: band-limited, with a faint ring modulation.
    OnePole hp, lp;
    Phase ring;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A 250 Hz high-pass and a 4500 Hz low-pass narrow the band. The 90 Hz sine then moves the
        // gain between 0.7 and 1.0.
        double x = hp.HighPass(out[i], 250, kR);
        x = lp.LowPass(x, 4500, kR);
        out[i] = float(x * (0.85 + 0.15 * Sine(ring.Step(90, kR))));
    }
    Normalize(out, kEffectPeak);
    return out;
}

// Without espeak-ng: a short cue of rising beeps, one per pick-up kind, on a two-note motif.
std::vector<float> VoiceFallback(int kind) {
    std::vector<int> notes;
    // Kinds 1 to 9 map to 1, 2 or 3 notes a fourth apart ((kind-1) % 3 + 1), starting at MIDI 72,
    // 74 or 76 by group ((kind-1) / 3). For example, kind 5 gives notes 74 and 79 over 0.33 s, and
    // kind 9 gives 76, 81 and 86.
    for (int i = 0; i < (kind - 1) % 3 + 1; ++i) notes.push_back(72 + 2 * ((kind - 1) / 3) + 5 * i);
    return Arpeggio(notes, 0.09, 0.25, 0.15);
}

}  // namespace

void GenerateAudio(Writer& out) {
    auto builtin = [&](const char* name, const std::vector<float>& s) {
        // Builtin effects are mono WAV at the effect rate, passed to BuiltinBytes with "quellar"
        // and the file name.
        out.BuiltinBytes("quellar", name, EncodeWav(s, kR, 1), Kind::Wav);
    };
    auto sfx = [&](const std::string& name, const std::vector<float>& s) {
        // The remaining effects are mono WAV too, stored under the "sfx/" prefix.
        out.Bytes("sfx/" + name, EncodeWav(s, kR, 1), Kind::Wav);
    };

    // An immediately invoked lambda. Its Random first draws the nine ping times and pitches; the
    // render lambda then takes its own copy of that Random, so the noise continues from that point
    // in the sequence.
    builtin("glaspoof.wav", [] {
        // Glass bursting: bright noise and scattered high pings.
        Random n(30);
        Svf f;
        std::vector<std::pair<double, double>> pings;
        // Each ping gets a start time within the first 0.25 s and a pitch between 2200 Hz and 5200
        // Hz.
        for (int i = 0; i < 9; ++i) pings.push_back({n.Range(0, 0.25), n.Range(2200, 5200)});
        return Render(0.6, [&, n](double t) mutable {
            // The High output of the 5 kHz filter, decaying over 0.12 s, is the burst itself.
            double v = f.Step(n.Range(-1, 1), 5000, 1.2, kR).High * Decay(t, 0.12);
            // A ping stays silent until its start time. After that, the phase of its sine is the
            // time since its start multiplied by its pitch.
            for (auto [at, hz] : pings)
                if (t >= at) v += 0.35 * Sine((t - at) * hz) * Decay(t - at, 0.18);
            return v;
        });
    }());
    builtin("peeeooop_x.wav", Peeeooop());
    builtin("laserblast.wav", LaserBlast());
    builtin("laservr.wav", LaserVr());
    builtin("bounce.wav", Bounce());
    builtin("shoot.wav", Shoot());
    builtin("impact.wav", Impact());
    // The longer explosion doubles both the length and the crackle rate and uses its own seed.
    builtin("explosion1.wav", Explosion(1.1, 31, 3));
    builtin("explosion2.wav", Explosion(2.2, 32, 6));
    builtin("whoosh.wav", Whoosh());
    builtin("warning1.wav", Warning1());
    builtin("warning2.wav", Warning2());
    builtin("merge.wav", Merge());
    builtin("swoof.wav", Swoof());
    builtin("spark.wav", Spark());
    builtin("charge1.wav", Charge());
    // A C major arpeggio over more than an octave, MIDI 60 to 76, at 0.07 s per note.
    builtin("pwrup.wav", Arpeggio({60, 64, 67, 72, 76}, 0.07, 0.5, 0.25));
    builtin("burnout.wav", Burnout());
    builtin("timert.wav", Tick());
    builtin("pooghrr.wav", Pooghrr());

    // Both cues share the Blip shape: a higher, noiseless tone for moving, and a lower tone with a
    // noise click for clicks.
    sfx("move.wav", Blip(760, 0.07, 0.0));
    sfx("click.wav", Blip(420, 0.06, 0.6));
    sfx("s4.wav", LaserCharge());
    sfx("s5.wav", TrackerLock());
    sfx("s6.wav", NukeGet());
    // A G major arpeggio, MIDI 67 to 86, a little slower than pwrup and with a longer tail.
    sfx("s8.wav", Arpeggio({67, 71, 74, 79, 83, 86}, 0.08, 0.25, 0.35));
    sfx("s9.wav", Stamina());
    // The pick-up names are in kind order: v1.wav speaks words[0], v2.wav speaks words[1], and so
    // on.
    static const char* const words[9] = {"Blaster", "Plasma", "Ion cannon", "Laser",      "Tracker",
                                         "Nuke",    "Shield", "Extra life", "Full energy"};
    for (int k = 1; k <= 9; ++k) {
        std::vector<float> voice = Speak(words[k - 1]);
        // When espeak-ng is missing or its output is unusable, the beep cue for that kind is
        // written under the same file name.
        if (voice.empty()) voice = VoiceFallback(k);
        sfx("v" + std::to_string(k) + ".wav", voice);
    }
    sfx("podalarm.wav", PodAlarm());
    sfx("portal.wav", Portal());
    sfx("trail.wav", Trail());
    sfx("arm.wav", Arm());
    sfx("extend.wav", Extend());
    // psaved.wav is four rising notes 60 ms apart, ringing over 1.1 s. nop.wav is two notes a
    // fifth down, 0.15 s apart.
    sfx("psaved.wav", Chime({72, 76, 79, 84}, 0.06, 1.1));
    sfx("nop.wav", Chime({79, 72}, 0.15, 0.6));
    sfx("thruster.wav", Thruster());
    sfx("mine.wav", MineArmed());

    // The music is written through the same Writer after all the effects.
    GenerateMusic(out);
}

}  // namespace assetgen
