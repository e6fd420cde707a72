// The game's sounds, composed here note by note and synthesised (see Synth.h): the reel spin
// loop and the five reel stops, the button, the win jingles, the mini-game music and the
// effects of the wheel, the chests, the jigsaw and the results panel.
//
// Levels leave room for what plays together. A bed (the mini-games' music, the wheel's turn,
// the reels' spin) runs under effects, and at most two effects overlap over one: the reels'
// third and fourth stops under the spin, a win jingle with the next spin's first stop, a
// chest opening over the end of the one before. So a bed peaks at -11.7 dBFS and an effect at
// -10 dBFS, and a bed with two effects at their peaks at once stays at -1 dBFS. An RMS
// ceiling keeps dense sounds from being louder than the rest.
// The two mini-game tunes and the reel spin are seamless loops, a whole number of bars long.
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

#include "Media.h"
#include "MediaFiles.h"
#include "Synth.h"

namespace artgen {

namespace {

using namespace synth;

// A sound's normalised level: its peak and its RMS ceiling, of full scale.
struct Level {
    double peak, rms;
};
constexpr Level kEffect{0.315, 0.07};  // -10 dBFS
constexpr Level kBed{0.26, 0.045};     // -11.7 dBFS; with two effects 0.89, -1 dBFS

// A tune on a beat grid: positions and lengths are in beats.
struct Note {
    double beat;
    double length;
    int midi;
};

// One beat of a whole number of samples, so that a loop of whole bars has an exact length.
double beatSeconds(double bpm) {
    return std::round(kRate * 60.0 / bpm) / kRate;
}

void play(Samples& dst, const std::vector<Note>& notes, double beat, double gain, bool wrap,
          const std::function<Samples(double hz, double seconds)>& voice) {
    for (const Note& n : notes) {
        mix(dst, voice(midiHz(n.midi), n.length * beat), n.beat * beat, gain, wrap);
    }
}

// A one-shot: an effect, or the wheel's turn, which is a bed.
Samples finishEffect(Samples s, double room, Level level = kEffect) {
    if (room > 0) reverb(s, room);
    fadeEdges(s);
    normalise(s, level.peak, level.rms);
    return s;
}

// Loops are beds.
Samples finishLoop(Samples s, double room) {
    if (room > 0) reverb(s, room, true);
    normalise(s, kBed.peak, kBed.rms);
    return s;
}

// The reels turning: a clatter of symbols passing, a rumble and a light rising arpeggio, in a
// loop of 3.2 s (the spin lasts about three seconds before the last reel stops).
Samples reelSpin() {
    const double length = 3.2;
    Samples s = silence(length);
    const double tick = 0.08;
    for (int i = 0; i < 40; ++i) {
        mix(s, click(i % 2 == 0 ? 1900 : 1500, 100 + i, 0.03), i * tick, i % 2 == 0 ? 0.5 : 0.35,
            true);
    }
    // The rumble: filtered noise, made circular by filtering the loop twice.
    Noise noise(7);
    Samples rumble = silence(length);
    for (float& v : rumble) v = noise.next();
    lowPass(rumble, 260, true);
    lowPass(rumble, 260, true);
    for (size_t i = 0; i < rumble.size(); ++i) {
        // Throbs once a tick, as the strip's symbols go by.
        const double t = double(i) / kRate;
        rumble[i] *= static_cast<float>(0.6 + 0.4 * std::cos(2 * std::numbers::pi * t / tick));
    }
    mix(s, rumble, 0, 2.5, true);
    const int arpeggio[] = {72, 76, 79, 84, 79, 76, 74, 77, 81, 86, 81, 77, 76, 79, 83, 88};
    for (int i = 0; i < 16; ++i) mix(s, marimba(midiHz(arpeggio[i]), 0.5), i * 0.2, 0.22, true);
    return finishLoop(s, 0.12);
}

// A reel lands: a thunk, a clack and a bell that climbs with each reel.
Samples reelStop(int reel) {
    static constexpr int kPitch[] = {72, 74, 76, 79, 84};
    Samples s = silence(0.6);
    mix(s, kick(0.18), 0, 0.9);
    mix(s, click(2200, 40 + reel, 0.04), 0, 0.5);
    mix(s, bell(midiHz(kPitch[reel]), 0.55, 0.7), 0.01, 0.45);
    mix(s, chime(midiHz(kPitch[reel] + 12), 0.35), 0.01, 0.15);
    return finishEffect(s, 0.15);
}

Samples button() {
    Samples s = silence(0.09);
    mix(s, click(1400, 3, 0.05), 0, 1.0);
    mix(s, glide(900, 600, 0.06), 0, 0.35);
    return finishEffect(s, 0);
}

// Small win: coins clinking up a pentatonic run into the counter.
Samples smallWin() {
    Samples s = silence(1.3);
    const int run[] = {79, 81, 84, 86, 88, 91, 93, 96};
    for (int i = 0; i < 8; ++i) mix(s, chime(midiHz(run[i]), 0.5), 0.06 * i, 0.5);
    for (const int n : {84, 88, 91}) mix(s, bell(midiHz(n), 0.8, 0.8), 0.5, 0.3);
    return finishEffect(s, 0.25);
}

// Big win: a fanfare over a shower of coins.
Samples bigWin() {
    const double beat = 0.11;
    Samples s = silence(2.6);
    const std::vector<Note> fanfare = {{0, 1, 67}, {1, 1, 72}, {2, 1, 76},
                                       {3, 1, 79}, {4, 2, 76}, {6, 12, 84}};
    play(s, fanfare, beat, 0.45, false, [](double hz, double len) { return brass(hz, len, 0.01); });
    play(s, fanfare, beat, 0.25, false, [](double hz, double len) { return bell(hz, len + 0.4); });
    for (const int n : {60, 64, 67, 72}) mix(s, pad(midiHz(n), 1.8), 6 * beat, 0.18);
    Noise random(11);
    for (int i = 0; i < 28; ++i) {
        const double at = 0.6 + 1.6 * (random.next() * 0.5 + 0.5);
        const int pitch = 91 + static_cast<int>(std::lround(6 * random.next()));
        mix(s, chime(midiHz(pitch), 0.35), at, 0.22);
    }
    return finishEffect(s, 0.3);
}

// The music of the chest and card games: a bright four-bar tune, C Am F G, looping.
Samples pickTune() {
    const double beat = beatSeconds(128);
    Samples s = silence(16 * beat);
    const std::vector<Note> melody = {
        {0, .5, 76},   {.5, .5, 79},   {1, 1, 84},    {2, .5, 79},    {2.5, .5, 76},
        {3, 1, 79},    {4, .5, 81},    {4.5, .5, 84}, {5, 1, 88},     {6, .5, 86},
        {6.5, .5, 84}, {7, 1, 81},     {8, .5, 77},   {8.5, .5, 81},  {9, 1, 84},
        {10, .5, 81},  {10.5, .5, 77}, {11, 1, 81},   {12, .5, 79},   {12.5, .5, 83},
        {13, .5, 86},  {13.5, .5, 83}, {14, .5, 79},  {14.5, .5, 81}, {15, 1, 83}};
    play(s, melody, beat, 0.35, true, [](double hz, double len) { return bell(hz, len + 0.3); });
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int roots[4] = {48, 45, 41, 43};
    uint64_t seed = 1;
    for (int bar = 0; bar < 4; ++bar) {
        for (int b = 0; b < 4; ++b) {
            const double at = (4 * bar + b) * beat;
            const int bassNote = b % 2 == 0 ? roots[bar] : roots[bar] + 7;
            mix(s, bass(midiHz(bassNote), 0.9 * beat), at, 0.5, true);
            for (const int n : chords[bar]) {
                mix(s, pluck(midiHz(n), 0.4 * beat, seed++), at + 0.5 * beat, 0.22, true);
            }
            mix(s, b % 2 == 0 ? kick() : snare(seed++), at, b % 2 == 0 ? 0.7 : 0.3, true);
            mix(s, hat(seed++), at + 0.5 * beat, 0.18, true);
        }
    }
    return finishLoop(s, 0.18);
}

// The quiz music: a ticking, driving minor tune, Am F G E, looping.
Samples quizTune() {
    const double beat = beatSeconds(140);
    Samples s = silence(16 * beat);
    const std::vector<Note> melody = {
        {0, .5, 81},   {.5, .5, 84},   {1, .5, 88},    {1.5, .5, 84}, {2, .5, 81},
        {2.5, .5, 83}, {3, 1, 84},     {4, .5, 81},    {4.5, .5, 84}, {5, .5, 89},
        {5.5, .5, 84}, {6, .5, 81},    {6.5, .5, 84},  {7, 1, 81},    {8, .5, 79},
        {8.5, .5, 83}, {9, .5, 86},    {9.5, .5, 83},  {10, .5, 79},  {10.5, .5, 81},
        {11, 1, 83},   {12, .5, 80},   {12.5, .5, 83}, {13, .5, 88},  {13.5, .5, 83},
        {14, .5, 80},  {14.5, .5, 83}, {15, .5, 88},   {15.5, .5, 86}};
    play(s, melody, beat, 0.4, true, [](double hz, double len) { return marimba(hz, len + 0.2); });
    const int roots[4] = {45, 41, 43, 40};
    uint64_t seed = 50;
    for (int bar = 0; bar < 4; ++bar) {
        for (int e = 0; e < 8; ++e) {
            const double at = (4 * bar + e * 0.5) * beat;
            const int note = roots[bar] + (e % 2 == 0 ? 0 : 12);
            mix(s, pluck(midiHz(note), 0.45 * beat, seed++, 0.994), at, 0.45, true);
        }
        for (int b = 0; b < 4; ++b) {
            const double at = (4 * bar + b) * beat;
            // The clock: tick on the beat, tock between.
            mix(s, click(b % 2 == 0 ? 2400 : 1800, seed++, 0.03), at, 0.3, true);
            mix(s, kick(0.2), at, b % 2 == 0 ? 0.6 : 0.35, true);
            for (int k = 1; k < 4; ++k) mix(s, hat(seed++, 0.03), at + k * beat / 4, 0.1, true);
        }
    }
    return finishLoop(s, 0.12);
}

// The wheel: a peg ticks past the pointer every 30°, following the wheel's turn (a wind-up,
// ten half turns of 0.88 ... 0.68 s, a last turn and a settle), over a swish of air.
Samples wheelSpin() {
    struct Segment {
        double degrees, seconds;
    };
    std::vector<Segment> turn = {{-10, 0.15}};
    for (const double t : {0.88, 0.76, 0.64, 0.52, 0.40, 0.28, 0.28, 0.28, 0.48, 0.68}) {
        turn.push_back({180, t});
    }
    turn.push_back({380, 380 / (180 / 0.68)});
    turn.push_back({-10, 0.5});
    double total = 0;
    for (const Segment& seg : turn) total += seg.seconds;
    Samples s = silence(total + 0.3);
    double at = 0, angle = 0;
    uint64_t seed = 200;
    for (const Segment& seg : turn) {
        const double speed = seg.degrees / seg.seconds;
        // Every multiple of 30° crossed during this segment is a tick.
        const double from = angle, to = angle + seg.degrees;
        const double lo = std::min(from, to), hi = std::max(from, to);
        for (double peg = std::ceil(lo / 30) * 30; peg < hi; peg += 30) {
            if (peg == from) continue;
            const double when = at + (peg - from) / speed;
            mix(s, click(2000 + 200 * ((seed % 3)), seed, 0.035), when, 0.6);
            ++seed;
        }
        angle = to;
        at += seg.seconds;
    }
    mix(s, whoosh(300, 1200, 2.5, 9, 1.0), 0.1, 0.6);
    mix(s, whoosh(1200, 300, total - 2.4, 10, 1.0), 2.4, 0.5);
    // It plays as the page's music, and the prize's sound starts over its last ticks.
    return finishEffect(s, 0.1, kBed);
}

// A prize on the wheel: a short brass call and a bell.
Samples wheelWin() {
    const double beat = 0.12;
    Samples s = silence(1.8);
    const std::vector<Note> call = {{0, 1, 72}, {1, 1, 76}, {2, 1, 79}, {3, 8, 84}};
    play(s, call, beat, 0.5, false, [](double hz, double len) { return brass(hz, len, 0.012); });
    for (const int n : {72, 76, 79, 84}) mix(s, bell(midiHz(n + 12), 1.1, 0.6), 3 * beat, 0.15);
    for (int i = 0; i < 6; ++i) mix(s, chime(midiHz(96 + (i % 3) * 3), 0.3), 0.4 + 0.1 * i, 0.2);
    return finishEffect(s, 0.25);
}

// Nothing on the wheel: a comic falling "bwoop".
Samples wheelMiss() {
    Samples s = silence(0.6);
    mix(s, glide(520, 180, 0.5, 0.6), 0, 0.8);
    mix(s, glide(260, 90, 0.5), 0.02, 0.4);
    return finishEffect(s, 0.1);
}

// A chest opening: a thump, then a magic shimmer sweeping up.
Samples chestOpen() {
    Samples s = silence(1.3);
    mix(s, kick(0.25), 0, 0.7);
    mix(s, whoosh(400, 3000, 0.5, 21, 3), 0.02, 0.4);
    const int shimmer[] = {84, 86, 88, 91, 93, 96, 98, 100, 103, 105};
    for (int i = 0; i < 10; ++i) mix(s, chime(midiHz(shimmer[i]), 0.6), 0.08 + 0.045 * i, 0.3);
    for (const int n : {72, 76, 79}) mix(s, bell(midiHz(n + 12), 0.9, 0.5), 0.5, 0.15);
    return finishEffect(s, 0.3);
}

// A jigsaw tile lifted: a soft pop and a marimba note.
Samples tilePop() {
    Samples s = silence(0.6);
    mix(s, glide(700, 250, 0.08), 0, 0.7);
    mix(s, marimba(midiHz(88), 0.55), 0.03, 0.5);
    mix(s, marimba(midiHz(95), 0.45), 0.08, 0.25);
    return finishEffect(s, 0.15);
}

// Results, nothing won: the sad brass "wah wah wah waaah".
Samples lose() {
    const double beat = 0.38;
    Samples s = silence(2.6);
    const std::vector<Note> sad = {{0, 0.95, 67}, {1, 0.95, 66}, {2, 0.95, 65}, {3, 2.4, 64}};
    play(s, sad, beat, 0.7, false,
         [](double hz, double len) { return brass(hz, len, len > 0.5 ? 0.02 : 0.004, true); });
    return finishEffect(s, 0.2);
}

// Results with a prize: a bubbly rising arpeggio and a warm chord (the undersea fanfare).
Samples resultsWin() {
    Samples s = silence(2.8);
    const int rise[] = {72, 76, 79, 84, 88, 91, 96};
    for (int i = 0; i < 7; ++i) mix(s, marimba(midiHz(rise[i]), 0.6), 0.09 * i, 0.45);
    for (const int n : {60, 64, 67, 72, 76}) mix(s, pad(midiHz(n), 2.0), 0.6, 0.14);
    for (const int n : {84, 88, 91}) mix(s, bell(midiHz(n), 1.6, 0.5), 0.63, 0.2);
    Noise random(31);
    for (int i = 0; i < 16; ++i) {
        // Bubbles: short rising chirps.
        const double at = 0.1 + 2.2 * (random.next() * 0.5 + 0.5);
        const double hz = 500 + 400 * (random.next() + 1);
        mix(s, glide(hz, hz * 2.2, 0.05), at, 0.25);
    }
    return finishEffect(s, 0.3);
}

struct Sound {
    std::string name;
    std::function<Samples()> make;
};

std::vector<Sound> sounds() {
    std::vector<Sound> list = {
        {"music/reelspin_normal_1.wav", reelSpin},
        {"music/button.wav", button},
        {"music/swin.wav", smallWin},
        {"music/mwin.wav", bigWin},
        {"music/poker.wav", pickTune},
        {"music/jisuan.wav", quizTune},
        {"music/zhuanpan.wav", wheelSpin},
        {"music/zhuanpan_win.wav", wheelWin},
        {"music/pp.wav", wheelMiss},
        {"music/kaibaoxiang.wav", chestOpen},
        {"music/pingtu.wav", tilePop},
        {"music/cats_bonus.wav", lose},
        {"music/Slots_Underwater.wav", resultsWin},
    };
    for (int reel = 0; reel < 5; ++reel) {
        char name[40];
        std::snprintf(name, sizeof name, "music/reel_stop_tone_%02d.wav", reel + 1);
        list.push_back({std::string(name), [reel] { return reelStop(reel); }});
    }
    return list;
}

}  // namespace

std::vector<std::string> writeSounds(const std::filesystem::path& resourceDir) {
    std::vector<std::string> written;
    for (const Sound& sound : sounds()) {
        if (writeResource(resourceDir, sound.name, wav(sound.make()))) {
            written.push_back(sound.name);
        }
    }
    return written;
}

}  // namespace artgen
