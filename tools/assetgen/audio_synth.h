// The sound part's tool kit: a mono or stereo float buffer, oscillators, noise, filters and
// envelopes, and the two encoders (WAV written directly, Ogg Vorbis through libvorbisenc).
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/data_common.h"

namespace assetgen::audio {

constexpr double kPi = 3.14159265358979323846;
constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 44100;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A running phase for oscillators whose pitch changes while they play.
class Phase {
public:
    // Advances by one sample at `hz` and returns the phase in [0, 1).
    double Step(double hz, int rate) {
        double p = phase_;
        phase_ += hz / rate;
        phase_ -= std::floor(phase_);
        return p;
    }

private:
    double phase_ = 0;
};

inline double Sine(double p) { return std::sin(2 * kPi * p); }
inline double Square(double p, double duty = 0.5) { return p < duty ? 1.0 : -1.0; }
inline double Saw(double p) { return 2.0 * p - 1.0; }
inline double Triangle(double p) { return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p; }

// One-pole low-pass (smooths) and the matching high-pass (what the low-pass takes away).
class OnePole {
public:
    double LowPass(double x, double hz, int rate) {
        double a = 1.0 - std::exp(-2 * kPi * hz / rate);
        y_ += a * (x - y_);
        return y_;
    }
    double HighPass(double x, double hz, int rate) { return x - LowPass(x, hz, rate); }

private:
    double y_ = 0;
};

// A state-variable filter: resonant low-, band- and high-pass from one state.
class Svf {
public:
    struct Out {
        double Low, Band, High;
    };
    Out Step(double x, double hz, double q, int rate) {
        double damp = 1.0 / std::max(0.5, q);
        // This filter runs away when f approaches 2 - damp; keep well below it.
        double f = std::min(2.0 * std::sin(kPi * std::min(hz, rate * 0.2) / rate), (2.0 - damp) * 0.85);
        low_ += f * band_;
        double high = x - low_ - damp * band_;
        band_ += f * high;
        return {low_, band_, high};
    }

private:
    double low_ = 0, band_ = 0;
};

// Exponential decay from 1 to about 0.001 over `length` seconds.
inline double Decay(double t, double length) { return t < 0 ? 0 : std::exp(-6.9 * t / length); }
// Attack-decay: linear rise over `attack`, then exponential fall over `length`.
inline double AttackDecay(double t, double attack, double length) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return Decay(t - attack, length);
}
// A fade of `fade` seconds at both ends of a sound `length` long, so nothing clicks.
inline double Edges(double t, double length, double fade = 0.004) {
    double a = std::min(1.0, t / fade), b = std::min(1.0, (length - t) / fade);
    return std::max(0.0, std::min(a, b));
}

// Scales so the loudest sample reaches `peak` (0-1).
void Normalize(std::vector<float>& samples, double peak);
double Peak(const std::vector<float>& samples);

// Mono (or interleaved stereo) 16-bit PCM WAV, or 8-bit unsigned when bits is 8.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int rate, int channels, int bits = 16);
// Ogg Vorbis at the given quality (-0.1 to 1), fixed stream serial number: the same input gives
// the same bytes.
std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& interleaved, int rate, int channels, float quality);

}  // namespace assetgen::audio
