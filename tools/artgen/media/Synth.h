// A small additive/FM synthesiser for the game's sounds: instrument voices rendered into
// sample buffers, mixed at times in seconds, a filter or two, a room reverb, normalising and
// 16-bit WAV output. Everything is plain arithmetic with fixed seeds, so a sound comes out the
// same on every run.
//
// Buffers that loop are mixed circularly: a note that rings past the end continues at the
// start, and the reverb runs over the loop twice so its tail wraps too; such a sound loops
// without a click.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen::synth {

constexpr int kRate = 44100;

using Samples = std::vector<float>;

Samples silence(double seconds);
double midiHz(double note);

// Mixes src into dst from time `at` (seconds) with gain; with wrap the mix continues at the
// start of dst when it runs past the end, else it is cut there.
void mix(Samples& dst, const Samples& src, double at, double gain, bool wrap = false);

// Deterministic white noise in -1..1.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed * 2654435761u + 1) {}
    float next();

private:
    uint64_t state_;
};

// Voices. Lengths are in seconds; each voice ends silent.
Samples bell(double hz, double length, double brightness = 1.0);  // FM bell
Samples chime(double hz, double length);                          // metallic coin ring
Samples marimba(double hz, double length);
Samples pluck(double hz, double length, uint64_t seed, double damping = 0.996);
Samples bass(double hz, double length);
// A soft filtered saw; with wah its tone opens and closes over the note, like a muted horn.
Samples brass(double hz, double length, double vibrato = 0.0, bool wah = false);
Samples pad(double hz, double length);
Samples kick(double length = 0.25);
Samples snare(uint64_t seed, double length = 0.18);
Samples hat(uint64_t seed, double length = 0.05);
Samples click(double hz, uint64_t seed, double length = 0.03);
// A pitch glide from hz to toHz with an exponential decay.
Samples glide(double hz, double toHz, double length, double harmonics = 0.0);
// Noise through a band-pass whose centre moves from fromHz to toHz.
Samples whoosh(double fromHz, double toHz, double length, uint64_t seed, double q = 2.0);

// Processing.
void lowPass(Samples& s, double hz, bool wrap = false);
void reverb(Samples& s, double wet, bool wrap = false);
// Fades the first and last milliseconds of a one-shot to zero.
void fadeEdges(Samples& s, double inSeconds = 0.002, double outSeconds = 0.02);
// Removes any DC offset and scales the sound so that its peak reaches `peak` (0..1 of full
// scale), or less when its RMS level would then pass `rms`: dense sounds are not made louder
// than sparse ones.
void normalise(Samples& s, double peak, double rms);

// 16-bit mono PCM WAV.
std::string wav(const Samples& s);

}  // namespace artgen::synth
