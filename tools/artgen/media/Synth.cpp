// The synthesiser of the game's sounds (see Synth.h).
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen::synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Rounds to the nearest sample, so 0.5 s gives 22050. The time must not be negative: the cast
// would turn it into a huge size.
size_t samplesOf(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kRate));
}

// Calls f once per sample in rising time order and finishes before returning, so a voice can keep
// a phase or filter state in locals captured by reference. Because of the rounding in samplesOf, t
// stays below length and the release ramps built on length - t do not go negative.
template <typename F>
Samples render(double length, F&& f) {
    Samples s(samplesOf(length));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(f(double(i) / kRate));
    return s;
}

// Attack, then exponential decay to -60 dB over the rest of the length.
double envelope(double t, double length, double attack) {
    if (t < attack) return t / attack;
    // Keeps the divisor positive when the attack is as long as the whole sound.
    const double left = std::max(1e-6, length - attack);
    // exp(-6.9) is about 0.001, the -60 dB point. The linear ramp over the last 5 ms takes the
    // remainder towards zero, so the cut makes no click.
    return std::exp(-6.9 * (t - attack) / left) * std::min(1.0, (length - t) / 0.005);
}

// A Chamberlin state-variable filter; band-pass output.
class BandPass {
public:
    float process(float in, double hz, double q) {
        // The centre is capped at 7350 Hz, where f is exactly 1, because this filter turns
        // unstable when tuned too high. A request for 9000 Hz therefore runs at 7350.
        const double f = 2 * std::sin(std::numbers::pi * std::min(hz, kRate / 6.0) / kRate);
        // The order matters: low_ uses the previous band_, and high then uses the new low_. Both
        // carry over between calls, so each noise stream needs its own filter.
        low_ += f * band_;
        const double high = in - low_ - band_ / q;
        band_ += f * high;
        return static_cast<float>(band_);
    }

private:
    double low_ = 0, band_ = 0;
};

}  // namespace

Samples silence(double seconds) {
    return Samples(samplesOf(seconds));
}

double midiHz(double note) {
    // Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}

// Adds to what dst already holds and leaves its length alone. Sums may pass full scale here;
// normalise brings them back later. The empty check also protects the modulo below from a zero
// divisor.
void mix(Samples& dst, const Samples& src, double at, double gain, bool wrap) {
    if (dst.empty()) return;
    const size_t start = samplesOf(at);
    for (size_t i = 0; i < src.size(); ++i) {
        size_t j = start + i;
        if (j >= dst.size()) {
            if (!wrap) break;
            // With 100 samples in dst, a 30-sample source starting at 90 fills 90 to 99, then 0 to
            // 19. The modulo also copes with a source longer than the loop.
            j %= dst.size();
        }
        dst[j] += static_cast<float>(src[i] * gain);
    }
}

// A xorshift generator: a state of zero would stay zero for good, which the + 1 in the constructor
// prevents for seed 0. The top 53 bits divided by 2^52, less 1, give the range -1 to 1.
float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<float>(static_cast<double>(state_ >> 11) / 4503599627370496.0 - 1.0);
}

Samples bell(double hz, double length, double brightness) {
    return render(length, [=](double t) {
        // The modulation depth dies away faster than a long note does: at brightness 1 it falls
        // from 3 to about 0.15 after half a second, so a bright strike settles into a nearly pure
        // sine.
        const double index = brightness * 3.0 * std::exp(-t * 6);
        const double mod = std::sin(kTwoPi * hz * 3.5 * t) * index;
        return std::sin(kTwoPi * hz * t + mod) * envelope(t, length, 0.002);
    });
}

Samples chime(double hz, double length) {
    // Partials of a small struck disc; the higher ones die first.
    static constexpr double kRatio[] = {1.0, 2.76, 5.40, 8.93};
    static constexpr double kGain[] = {1.0, 0.55, 0.35, 0.2};
    // Multiples of the decay rate: in a 0.5 s chime the fourth partial is down 60 dB after about
    // 0.11 s, the first only at the end.
    static constexpr double kDecay[] = {1.0, 1.8, 3.0, 4.5};
    return render(length, [=](double t) {
        double v = 0;
        // The ratios ascend, so the first partial above 19845 Hz ends the loop. A 3136 Hz note
        // keeps three partials, as the fourth would lie near 28000 Hz.
        for (int k = 0; k < 4; ++k) {
            // Partials past the band would fold back as harsh tones; leave them out.
            if (hz * kRatio[k] > 0.45 * kRate) break;
            v += kGain[k] * std::sin(kTwoPi * hz * kRatio[k] * t) *
                 std::exp(-6.9 * kDecay[k] * t / length);
        }
        return 0.5 * v * std::min(1.0, t / 0.001) * std::min(1.0, (length - t) / 0.005);
    });
}

Samples marimba(double hz, double length) {
    return render(length, [=](double t) {
        // These decays are fixed in seconds, so length only decides where the tail is cut, not how
        // fast the note dies. The overtones at 4 and 10 times the pitch fade first and leave the
        // sound of the strike.
        const double v = std::sin(kTwoPi * hz * t) * std::exp(-t * 7) +
                         0.25 * std::sin(kTwoPi * hz * 4 * t) * std::exp(-t * 30) +
                         0.08 * std::sin(kTwoPi * hz * 10 * t) * std::exp(-t * 60);
        return v * std::min(1.0, t / 0.001) * std::min(1.0, (length - t) / 0.01);
    });
}

Samples pluck(double hz, double length, uint64_t seed, double damping) {
    // Karplus-Strong: a noise burst circulating in a delay line with an averaging filter.
    Samples s(samplesOf(length));
    // One lap of the line is one cycle, so the pitch is limited to whole-sample periods: 440 Hz
    // gives 100 samples. At least two cells are needed for the averaging to have a distinct
    // neighbour.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / hz)));
    std::vector<double> line(period);
    Noise noise(seed);
    double previous = 0;
    for (double& v : line) {
        // A softened burst gives a rounder tone.
        previous = 0.5 * previous + 0.5 * noise.next();
        v = previous;
    }
    size_t pos = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const size_t next = (pos + 1) % period;
        const double out = line[pos];
        // Each lap averages neighbours and scales by damping, so the highs go first. Higher notes
        // make more laps a second and die sooner. The output was read above, before this
        // overwrites the cell.
        line[pos] = damping * 0.5 * (line[pos] + line[next]);
        pos = next;
        const double t = double(i) / kRate;
        s[i] = static_cast<float>(out * std::min(1.0, (length - t) / 0.01));
    }
    return s;
}

Samples bass(double hz, double length) {
    return render(length, [=](double t) {
        const double v = std::sin(kTwoPi * hz * t) + 0.35 * std::sin(kTwoPi * hz * 2 * t) +
                         0.12 * std::sin(kTwoPi * hz * 3 * t);
        return v * envelope(t, length, 0.004);
    });
}

Samples brass(double hz, double length, double vibrato, bool wah) {
    double phase = 0, stage1 = 0, stage2 = 0;
    return render(length, [&](double t) {
        const double wobble = vibrato * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
        // The phase is summed sample by sample because the vibrato changes the frequency;
        // multiplying t by a varying frequency would bend the pitch wrongly. A vibrato of 0.01
        // swings the pitch by 1% either way.
        phase += kTwoPi * hz * (1 + wobble) / kRate;
        double v = 0;
        for (int k = 1; k <= 12 && k * hz < 0.45 * kRate; ++k) v += std::sin(k * phase) / k;
        // A muted horn opens and closes over the note: the cutoff swells and falls again.
        const double open = std::sin(std::numbers::pi * std::min(1.0, t / length));
        // With wah, a 392 Hz note opens from about 274 Hz to 2234 Hz at its middle and closes
        // again.
        const double cutoff = wah ? hz * (0.7 + 5.0 * open * open) : hz * 5;
        const double a = 1 - std::exp(-kTwoPi * cutoff / kRate);
        // Two one-pole stages in series cut the highs more steeply than one; stage2 takes the
        // value stage1 has just received.
        stage1 += a * (v - stage1);
        stage2 += a * (stage1 - stage2);
        const double filtered = stage2;
        const double attack = std::min(1.0, t / 0.03);
        const double release = std::min(1.0, (length - t) / 0.08);
        return 0.5 * filtered * attack * release;
    });
}

Samples pad(double hz, double length) {
    return render(length, [=](double t) {
        double v = 0;
        // Copies 0.3% apart drift in and out of phase, giving a slow beating. The sum is divided
        // by 3 below to undo the stacking.
        for (const double detune : {0.997, 1.0, 1.003}) {
            for (int k = 1; k <= 4; ++k) v += std::sin(kTwoPi * hz * detune * k * t) / (k * k);
        }
        const double attack = std::min(1.0, t / 0.15);
        // The attack takes 0.15 s and the release 0.3 s, so a pad shorter than 0.45 s does not
        // reach full level.
        const double release = std::min(1.0, (length - t) / 0.3);
        return v / 3 * attack * release;
    });
}

Samples kick(double length) {
    return render(length, [=](double t) {
        // Pitch falls from 150 Hz to 50 Hz; the phase is the integral of that sweep.
        const double phase = kTwoPi * (50 * t + 100 * (1 - std::exp(-t * 30)) / 30);
        return std::sin(phase) * std::exp(-t * 14) * std::min(1.0, (length - t) / 0.01);
    });
}

Samples snare(uint64_t seed, double length) {
    Noise noise(seed);
    BandPass filter;
    return render(length, [&](double t) {
        const double body = std::sin(kTwoPi * 185 * t) * std::exp(-t * 30);
        const double rattle = filter.process(noise.next(), 3500, 0.8) * std::exp(-t * 22);
        return (0.5 * body + rattle) * std::min(1.0, (length - t) / 0.005);
    });
}

Samples hat(uint64_t seed, double length) {
    Noise noise(seed);
    BandPass filter;
    return render(length, [&](double t) {
        return filter.process(noise.next(), 9000, 1.5) * std::exp(-t * 70) *
               std::min(1.0, (length - t) / 0.003);
    });
}

Samples click(double hz, uint64_t seed, double length) {
    Noise noise(seed);
    BandPass filter;
    return render(length, [&](double t) {
        // The tone outlasts the noise, with time constants of 4 ms against about 1.7 ms, so hz
        // still sets an audible pitch in so short a sound.
        const double tone = std::sin(kTwoPi * hz * t) * std::exp(-t * 250);
        const double tick = filter.process(noise.next(), hz * 1.6, 1.2) * std::exp(-t * 600);
        return (tone + 0.8 * tick) * std::min(1.0, (length - t) / 0.002);
    });
}

Samples glide(double hz, double toHz, double length, double harmonics) {
    double phase = 0;
    return render(length, [&](double t) {
        // Moves by equal musical intervals in equal times: 520 to 180 Hz passes about 306 Hz
        // halfway, not 350. Both frequencies must be above zero.
        const double f = hz * std::pow(toHz / hz, t / length);
        phase += kTwoPi * f / kRate;
        double v = std::sin(phase);
        if (harmonics > 0) v += harmonics * (std::sin(2 * phase) / 2 + std::sin(3 * phase) / 3);
        return v * envelope(t, length, 0.003);
    });
}

Samples whoosh(double fromHz, double toHz, double length, uint64_t seed, double q) {
    Noise noise(seed);
    BandPass filter;
    return render(length, [&](double t) {
        const double hz = fromHz * std::pow(toHz / fromHz, t / length);
        // Half a sine: silent at both ends and loudest halfway, so no separate fades are needed.
        const double shape = std::sin(std::numbers::pi * t / length);
        return filter.process(noise.next(), hz, q) * shape;
    });
}

void lowPass(Samples& s, double hz, bool wrap) {
    const double a = 1 - std::exp(-kTwoPi * hz / kRate);
    double y = 0;
    // When wrapping, the first pass only brings y to its value at the loop's end and leaves s
    // unchanged. The second writes, so the start carries on smoothly from the end.
    for (int pass = 0; pass < (wrap ? 2 : 1); ++pass) {
        for (float& v : s) {
            y += a * (v - y);
            if (pass == (wrap ? 1 : 0)) v = static_cast<float>(y);
        }
    }
}

void reverb(Samples& s, double wet, bool wrap) {
    // Four parallel combs and two all-passes in series: a small, bright room.
    static constexpr size_t kCombs[] = {1557, 1617, 1491, 1422};
    static constexpr size_t kAllPasses[] = {556, 441};
    std::vector<std::vector<double>> combs, allPasses;
    for (size_t n : kCombs) combs.emplace_back(n);
    for (size_t n : kAllPasses) allPasses.emplace_back(n);
    std::vector<size_t> combPos(4), allPos(2);
    std::vector<double> damp(4);
    // Both passes must read the unprocessed input, while s is overwritten with the result. The
    // length stays the same, so without wrap a tail running past the end is lost.
    const Samples dry = s;
    for (int pass = 0; pass < (wrap ? 2 : 1); ++pass) {
        const bool output = pass == (wrap ? 1 : 0);
        for (size_t i = 0; i < s.size(); ++i) {
            const double in = dry[i] * 0.25;
            double out = 0;
            for (size_t c = 0; c < combs.size(); ++c) {
                double& cell = combs[c][combPos[c]];
                out += cell;
                damp[c] = 0.7 * cell + 0.3 * damp[c];
                // Feedback of 0.82 makes the echoes die out, and the smoothing in damp makes their
                // highs go sooner.
                cell = in + 0.82 * damp[c];
                combPos[c] = (combPos[c] + 1) % combs[c].size();
            }
            for (size_t a = 0; a < allPasses.size(); ++a) {
                double& cell = allPasses[a][allPos[a]];
                const double buffered = cell;
                cell = out + 0.5 * buffered;
                out = buffered - out;
                allPos[a] = (allPos[a] + 1) % allPasses[a].size();
            }
            if (output) s[i] = static_cast<float>(dry[i] + wet * out);
        }
    }
}

void fadeEdges(Samples& s, double inSeconds, double outSeconds) {
    // Clamped so that a sound shorter than a fade is not indexed out of range.
    const size_t in = std::min(s.size(), samplesOf(inSeconds));
    const size_t out = std::min(s.size(), samplesOf(outSeconds));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(double(i) / in);
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(double(i) / out);
}

void normalise(Samples& s, double peak, double rms) {
    if (s.empty()) return;
    double mean = 0;
    for (float v : s) mean += v;
    mean /= static_cast<double>(s.size());
    double top = 0, power = 0;
    for (float& v : s) {
        v = static_cast<float>(v - mean);
        top = std::max(top, std::abs(double(v)));
        power += double(v) * v;
    }
    // Silence has no level to scale and would divide by zero below.
    if (top <= 0) return;
    const double level = std::sqrt(power / static_cast<double>(s.size()));
    // The stricter limit wins. For peak 0.89 and rms 0.2, a sound with top 2.0 and level 0.5 gets
    // min(0.445, 0.4) = 0.4 and peaks at 0.8.
    const double gain = std::min(peak / top, rms / level);
    for (float& v : s) v = static_cast<float>(v * gain);
}

std::string wav(const Samples& s) {
    std::string out;
    // Bytes are written low first by shifting, as WAV requires, whatever the host's byte order.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
    };
    auto put16 = [&](uint32_t v) {
        out += static_cast<char>(v & 255);
        out += static_cast<char>((v >> 8) & 255);
    };
    const auto dataBytes = static_cast<uint32_t>(s.size() * 2);
    out += "RIFF";
    // The RIFF size counts what follows this field: the other 36 header bytes and the data.
    put32(36 + dataBytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(dataBytes);
    for (float v : s) {
        // Clamping first keeps the value within 16 bits; scaling by 32767 makes both extremes
        // symmetrical.
        const long q = std::lround(std::clamp(double(v), -1.0, 1.0) * 32767);
        put16(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(q))));
    }
    return out;
}

}  // namespace artgen::synth
