/*
 * Synthesizes the sounds that descriptions ask for, packs them with their events into bank files,
 * and writes or publishes those files. For one description, ReadSynth checks a medium's fields,
 * Synthesize runs the generator they name and levels the result, and WavFile encodes it; the
 * events' actions then refer to the media by index. BuildSoundBanks can do this for a whole set on
 * several threads, and WriteSoundBanks and PublishSoundBanks then take its results through
 * SoundBankOf or build each bank as they need it. Noise is seeded from the bank's and medium's
 * names, so the same description gives the same sound each time.
 */
#include "tools/sample-data/game/SoundBanks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

#include "platform/audio/SoundBank.h"
#include "tools/sample-data/game/GameDescriptions.h"

namespace SampleData {
namespace {

// Both the default rate of a medium and the highest that ReadSynth accepts.
constexpr int kToneRate = 48000;
// ReadSynth refuses a longer "seconds", and a tune whose listed chords last longer.
constexpr float kLongestTone = 30.0f;  // seconds
constexpr float kPi = 3.14159265358979f;

// Lowest byte first, whatever the machine's own order: 0x1234 in 2 bytes goes out as 34 12. Bits
// above the asked bytes are dropped.
void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Samples (-1 to 1) as a 16-bit mono WAV file.
std::vector<uint8_t> WavFile(const std::vector<float>& samples, int rate) {
    const uint32_t frames = uint32_t(samples.size());
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // The size after this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of the data
    // chunk's header make 36, plus two bytes a sample.
    PutLE(out, 36 + frames * 2, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk has 16 bytes: PCM (1), one channel, the rate, bytes a second (rate x 2),
    // bytes a frame (2) and bits a sample (16). The 2s follow from 16-bit mono, so they change
    // together with the sample format.
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, 1, 2);
    PutLE(out, uint32_t(rate), 4);
    PutLE(out, uint32_t(rate) * 2, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE(out, frames * 2, 4);
    // The clamp keeps the rounded value inside 16 bits. Going through uint16_t keeps a negative
    // sample's two's complement bits: -1.0 becomes -32767, or 0x8001, written 01 80.
    for (float v : samples)
        PutLE(out, uint32_t(uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)))), 2);
    return out;
}

// The same noise for the same medium on every run.
struct Noise {
    uint32_t state;
    // An FNV-1a hash of the seed text. The shifts and xors in Next can't leave a state of 0, which
    // would give the same value for ever, so 0 is replaced by 1.
    explicit Noise(const std::string& seed) : state(2166136261u) {
        for (char c : seed) state = (state ^ uint8_t(c)) * 16777619u;
        if (state == 0) state = 1;
    }
    // A 32-bit xorshift step, scaled from 0..2^32 to -1..1. Each call moves the state on, so
    // adding or dropping a draw anywhere changes all the noise drawn after it in that medium.
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// Notes are numbered in semitones with 69 at 440 Hz; 81, twelve higher, gives 880.
float NoteFrequency(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// A two-pole resonator (a band around `frequency`), for formants, rings and coloured noise.
struct Resonator {
    // y1 and y2 are the last two outputs. Tune leaves them alone, so a resonator can be retuned
    // while it sounds without starting again from silence.
    float a1 = 0, a2 = 0, gain = 0, y1 = 0, y2 = 0;
    Resonator(float frequency, float bandwidth, int rate) { Tune(frequency, bandwidth, rate); }
    void Tune(float frequency, float bandwidth, int rate) {
        // The pole radius: below 1 for a positive bandwidth, so the ringing dies away. A narrower
        // band brings it closer to 1 and rings longer.
        const float r = std::exp(-kPi * bandwidth / float(rate));
        a1 = 2 * r * std::cos(2 * kPi * frequency / float(rate));
        a2 = -r * r;
        // Offsets the build-up of a narrow band, whose r is near 1. The output still comes out
        // quiet for noise, and the generators multiply it up.
        gain = 1 - r;
    }
    float Run(float x) {
        const float y = gain * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Returns false so that a reader can report and leave in one statement.
bool Fail(const Description& d, const std::string& what, std::string& error) {
    error = d.path + ": " + what;
    return false;
}

// What a medium's "synth" reads: its pitch, length, level and shape.
struct SynthParams {
    // One struct serves all the generators, and each reads just its part: "pieces" is for Crash,
    // "syllables" for Voice, "chords", "tempo" and "key" for Tune, while "step" is the gap between
    // Chime's notes and the length of Pulse's beat. A "to" of 0 means no glide.
    std::string synth = "tone", wave = "sine", syllables = "a", mode = "major", style = "calm";
    float frequency = 440, to = 0, seconds = 0.2f, amplitude = 0.5f, noise = 0, cutoff = 3000, ring = 0, step = 0.08f;
    int64_t pieces = 3, tempo = 112, key = 60, rate = kToneRate, beatsPerChord = 4;
    std::vector<float> notes;
    std::vector<int> chords;
};

// The phase counts cycles, not radians, and just its fraction matters: 2.25 and 0.25 give the same
// value. The triangle starts at its top (1 at p = 0, -1 at p = 0.5), the saw at its bottom and the
// sine at 0.
float Wave(const std::string& wave, float phase) {
    const float p = phase - std::floor(phase);
    if (wave == "square") return p < 0.5f ? 0.6f : -0.6f;
    if (wave == "triangle") return 4 * std::fabs(p - 0.5f) - 1;
    if (wave == "saw") return 2 * p - 1;
    return std::sin(2 * kPi * p);
}

// Attack, then an exponential fall to -60 dB at the end.
float Decay(float t, float length, float attack = 0.003f) {
    // The straight rise from 0 to 1 avoids a click at the start.
    if (t < attack) return t / attack;
    // e^-6.9 is about 0.001, which is -60 dB. The max keeps the division sound when the length is
    // no longer than the attack. Past the length the value goes on falling and is not cut to 0.
    return std::exp(-6.9f * (t - attack) / std::max(length - attack, 1e-3f));
}

// The pitch glides by equal ratios: from 400 to 800 Hz it is at about 566 halfway. The phase is
// added up sample by sample because the frequency changes; computing it as frequency x time would
// bend the glide. The sum is a double so that small steps aren't lost in it.
void Blip(const SynthParams& p, std::vector<float>& out) {
    const float to = p.to > 0 ? p.to : p.frequency;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(p.rate), u = t / p.seconds;
        phase += double(p.frequency * std::pow(to / p.frequency, u)) / p.rate;
        out[i] = Wave(p.wave, float(phase)) * Decay(t, p.seconds);
    }
}

// Bell notes one after another, each ringing on under the next.
void Chime(const SynthParams& p, std::vector<float>& out) {
    const std::vector<float> notes = p.notes.empty() ? std::vector<float>{72} : p.notes;
    // What is left after the last note starts, so that it can ring out by the end: 3 notes 0.08 s
    // apart in 0.5 s leave 0.34 s. Many notes in a short sound could leave nothing, hence the
    // floor of 0.05.
    const float tail = std::max(p.seconds - p.step * float(notes.size() - 1), 0.05f);
    for (size_t n = 0; n < notes.size(); ++n) {
        const float f = NoteFrequency(notes[n]);
        // A note that would start past the end adds nothing, as the loop below then has no samples
        // to run over.
        const size_t start = size_t(p.step * float(n) * float(p.rate));
        for (size_t i = start; i < out.size(); ++i) {
            const float t = float(i - start) / float(p.rate);
            // Added, not assigned, so the notes overlap. The upper partials fade in half and 0.3
            // of the tail, which leaves the plain fundamental at the end; the third is slightly
            // off a whole multiple.
            out[i] += (std::sin(2 * kPi * f * t) + 0.45f * std::sin(2 * kPi * f * 2.0f * t) * Decay(t, tail * 0.5f) +
                       0.25f * std::sin(2 * kPi * f * 3.01f * t) * Decay(t, tail * 0.3f)) *
                      Decay(t, tail, 0.002f);
        }
    }
}

// A blow: a falling thump, a burst of coloured noise and, for metal, a ring of inharmonic partials.
void Hit(const SynthParams& p, std::vector<float>& out, Noise& noise, size_t start = 0, float level = 1) {
    // Crash also calls this for its falling pieces, with a later start and a lower level, so the
    // colour filter and the phase begin afresh with each blow.
    Resonator colour(p.cutoff, p.cutoff * 0.9f, p.rate);
    double phase = 0;
    for (size_t i = start; i < out.size(); ++i) {
        const float t = float(i - start) / float(p.rate);
        // The pitch starts at 2.5 times the frequency and drops quickly towards it: for 100 Hz it
        // is 250 at first and about 155 after 25 ms.
        phase += double(p.frequency * (1 + 1.5f * std::exp(-t * 40))) / p.rate;
        const float thump = std::sin(2 * kPi * float(phase)) * Decay(t, p.seconds * 0.6f, 0.001f);
        const float burst = colour.Run(noise.Next()) * 4.0f * Decay(t, p.seconds * 0.45f, 0.0005f);
        float metal = 0;
        if (p.ring > 0)
            metal = (std::sin(2 * kPi * p.ring * t) + 0.6f * std::sin(2 * kPi * p.ring * 2.76f * t) +
                     0.4f * std::sin(2 * kPi * p.ring * 5.4f * t)) *
                    0.5f * Decay(t, p.seconds, 0.001f);
        // "noise" fades between thump (0) and burst (1), with the metal ring on top of either. The
        // sum is added to what is there, so blows can overlap.
        out[i] += level * ((1 - p.noise) * thump + p.noise * burst + metal);
    }
}

// Something breaking: the blow, then smaller pieces falling after it.
void Crash(const SynthParams& p, std::vector<float>& out, Noise& noise) {
    Hit(p, out, noise);
    // The copy keeps the cutoff, noise and rate of the main blow; the length is cut to 0.3 and
    // each piece gets its own pitch and ring.
    SynthParams piece = p;
    piece.seconds = p.seconds * 0.3f;
    // With 3 pieces in 1 s the starts are 0.12, 0.287 and 0.453 s, each then scaled by 0.8 to 1.2
    // at random. The pitch is 1.0 to 1.6 times the blow's and the ring 0.9 to 1.3 times. The
    // pieces draw from the same noise as the blows, so their order is part of the result.
    for (int64_t k = 0; k < p.pieces; ++k) {
        const float at = p.seconds * (0.12f + 0.5f * float(k) / float(std::max<int64_t>(p.pieces, 1))) *
                         (0.8f + 0.2f * (noise.Next() + 1));
        piece.frequency = p.frequency * (1.3f + 0.3f * noise.Next());
        piece.ring = p.ring > 0 ? p.ring * (1.1f + 0.2f * noise.Next()) : 0;
        Hit(piece, out, noise, size_t(at * float(p.rate)), 0.45f);
    }
}

// A rush of air whose band slides from one pitch to another, under a gliding tone.
void Sweep(const SynthParams& p, std::vector<float>& out, Noise& noise) {
    // Without a "to" the ratio is 1 and the band stays where it is.
    const float to = p.to > 0 ? p.to : p.frequency;
    Resonator band(p.frequency, p.frequency * 0.5f, p.rate);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(p.rate), u = t / p.seconds;
        const float f = p.frequency * std::pow(to / p.frequency, u);
        // Retuning costs an exp and a cos, so it is done once in 64 samples, about 1.3 ms at
        // 48000. The tone's own pitch still moves with each sample.
        if (i % 64 == 0) band.Tune(f, f * 0.5f, p.rate);
        phase += double(f) / p.rate;
        // Half a sine over the whole length, held down further during the first 15 %, so the sound
        // swells from 0 and returns to 0.
        const float envelope = std::sin(kPi * std::min(u, 1.0f)) * (u < 0.15f ? u / 0.15f : 1.0f);
        out[i] = envelope * ((1 - p.noise) * Wave(p.wave, float(phase)) + p.noise * band.Run(noise.Next()) * 5);
    }
}

// A looping drone for a lasting state: a tone pulsing at `step` seconds, whole cycles so the loop is seamless.
void Pulse(const SynthParams& p, std::vector<float>& out) {
    // Rounded to whole cycles, at least one: 100.4 Hz over 0.5 s is 50.2 cycles, so it plays 50,
    // which is 100 Hz. The beats are rounded the same way: 1 s with a step of 0.3 has 3.
    const float cycles = std::max(1.0f, std::round(p.frequency * p.seconds));
    const float f = cycles / p.seconds, beats = std::max(1.0f, std::round(p.seconds / p.step));
    for (size_t i = 0; i < out.size(); ++i) {
        // Runs from 0 up to but not including 1: the sample after the last would be the first
        // again, which is what makes the loop meet.
        const float u = float(i) / float(out.size());
        const float beat = 0.5f - 0.5f * std::cos(2 * kPi * beats * u);
        // f x seconds is the whole number of cycles from above. The level moves between 0.35 and
        // 1, so the drone never falls silent between beats.
        out[i] = Wave(p.wave, f * p.seconds * u) * (0.35f + 0.65f * beat);
    }
}

// A short spoken phrase: syllables ("ya-ta-a") of a consonant's noise and a vowel's formants over a voiced
// source whose pitch rises and falls across the phrase.
void Voice(const SynthParams& p, std::vector<float>& out, Noise& noise) {
    struct Vowel {
        char name;
        float f1, f2, f3;
    };
    static const Vowel kVowels[] = {{'a', 800, 1250, 2600},
                                    {'i', 320, 2300, 3000},
                                    {'u', 360, 1300, 2400},
                                    {'e', 480, 2000, 2700},
                                    {'o', 520, 900, 2500}};
    std::vector<std::string> syllables;
    // Splits at the dashes: "ya-ta-a" gives "ya", "ta" and "a", and empty parts, as in "ya--ta",
    // are dropped. After the last part `at` is one past the length, which ends the loop.
    for (size_t at = 0; at <= p.syllables.size();) {
        const size_t dash = std::min(p.syllables.find('-', at), p.syllables.size());
        if (dash > at) syllables.push_back(p.syllables.substr(at, dash - at));
        at = dash + 1;
    }
    // Keeps the division below from having a count of 0, and syl.back() from needing a check.
    if (syllables.empty()) syllables.push_back("a");
    // Higher voices have higher formants.
    const float scale = p.frequency > 200 ? 1.15f : 1.0f;
    // Equal shares, rounded down; the few samples left over at the end stay at 0.
    const size_t each = out.size() / syllables.size();
    // Made once for the phrase, so the formants' ringing carries over from one syllable to the
    // next, and so does the phase. The first tunings of r1 to r3 are replaced before use.
    Resonator r1(800, 90, p.rate), r2(1200, 110, p.rate), r3(2600, 160, p.rate), hiss(4000, 2500, p.rate);
    double phase = 0;
    for (size_t s = 0; s < syllables.size(); ++s) {
        const std::string& syl = syllables[s];
        // The last letter picks the vowel: "ya" and "ta" both take 'a'. A syllable ending in a
        // letter outside the table keeps the first row, also 'a'.
        const Vowel* vowel = &kVowels[0];
        for (const Vowel& v : kVowels)
            if (syl.back() == v.name) vowel = &v;
        r1.Tune(vowel->f1 * scale, 90, p.rate);
        r2.Tune(vowel->f2 * scale, 110, p.rate);
        r3.Tune(vowel->f3 * scale, 160, p.rate);
        const bool consonant = syl.size() > 1;
        // Any syllable of two letters or more opens with 45 ms of hiss, 2160 samples at 48000;
        // which consonant it is makes no difference.
        const size_t start = s * each, consonantEnd = start + (consonant ? size_t(0.045f * float(p.rate)) : 0);
        for (size_t i = start; i < start + each && i < out.size(); ++i) {
            const float u = float(i) / float(out.size()), local = float(i - start) / float(each);
            // The phrase's pitch: up over its first part, down at its end, with a little vibrato.
            const float contour = 1.0f + 0.18f * std::sin(kPi * std::min(u * 1.4f, 1.0f)) - 0.12f * u +
                                  0.015f * std::sin(2 * kPi * 5.5f * float(i) / float(p.rate));
            phase += double(p.frequency * contour) / p.rate;
            const float ph = float(phase - std::floor(phase));
            const float source = ph < 0.35f ? std::sin(kPi * ph / 0.35f) : -0.25f;  // a glottal pulse
            // Rises over the first twelfth of the syllable and falls over its last eighth, which
            // separates it from its neighbours.
            const float envelope = std::min(1.0f, local * 12.0f) * std::min(1.0f, (1 - local) * 8.0f);
            float v = (r1.Run(source) * 1.0f + r2.Run(source) * 0.6f + r3.Run(source) * 0.3f) * envelope * 6;
            // During the consonant the voice drops to a fifth under the hiss. The hiss isn't
            // shaped by the envelope, so it is heard from the syllable's first sample.
            if (i < consonantEnd) v = v * 0.2f + hiss.Run(noise.Next()) * 2.5f;
            out[i] = v;
        }
    }
}

// A tune that loops: pad chords, a bass line, a melody drawn from the chords and the scale, and drums for the
// livelier styles. Notes that pass the end sound on from the start, so the loop has no seam.
void Tune(const SynthParams& p, std::vector<float>& out, Noise& noise) {
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11}, kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    // Any mode other than "minor" plays in major.
    const int* scale = p.mode == "minor" ? kMinor : kMajor;
    const std::vector<int> chords = p.chords.empty() ? std::vector<int>{1, 5, 6, 4} : p.chords;
    const float beat = 60.0f / float(p.tempo);
    const size_t length = out.size();
    // Turns a scale degree into a note number. The double modulo keeps d at 0 to 6 for negative
    // degrees too. In C major (key 60), degree 9 is d = 2 one octave up, 60 + 12 + 4 = 76, and
    // degree -1 is d = 6 one octave down, 60 - 12 + 11 = 59.
    auto degreeNote = [&](int degree, int octave) {  // degree from 0, any size
        const int d = ((degree % 7) + 7) % 7, o = (degree - d) / 7;
        return float(p.key + 12 * (octave + o) + scale[d]);
    };
    // Mixes one note into the tune, its start and length in beats.
    auto add = [&](float startBeat, float beats, float note, float level, const std::string& wave, float attack) {
        const float f = NoteFrequency(note), seconds = beats * beat;
        const size_t start = size_t(startBeat * beat * float(p.rate)), count = size_t(seconds * float(p.rate));
        for (size_t k = 0; k < count; ++k) {
            const float t = float(k) / float(p.rate);
            // The attack ramp and a 30 ms release bring both ends of the note to 0; between them
            // the level sinks towards 0.55, like a plucked or struck note.
            const float env = std::min(1.0f, t / attack) * std::min(1.0f, (seconds - t) / 0.03f) *
                              (0.55f + 0.45f * std::exp(-t * 3.0f / std::max(seconds, 0.1f)));
            // The modulo carries a note that passes the end round to the start of the buffer,
            // where it adds to what is already there.
            out[(start + k) % length] += level * env * Wave(wave, f * t);
        }
    };
    // A thump above 0 gives a drum whose pitch falls from three times that frequency, with some
    // hiss; a thump of 0 gives hiss alone, coloured by the cutoff.
    auto drum = [&](float startBeat, float seconds, float level, float thump, float cutoff) {
        Resonator colour(cutoff, cutoff, p.rate);
        const size_t start = size_t(startBeat * beat * float(p.rate)), count = size_t(seconds * float(p.rate));
        for (size_t k = 0; k < count; ++k) {
            const float t = float(k) / float(p.rate);
            const float body = thump > 0 ? std::sin(2 * kPi * thump * (1 + 2 * std::exp(-t * 30)) * t) : 0;
            const float hiss = colour.Run(noise.Next()) * 3;
            out[(start + k) % length] += level * Decay(t, seconds, 0.001f) * (thump > 0 ? body + 0.3f * hiss : hiss);
        }
    };
    const bool lively = p.style == "drive" || p.style == "march" || p.style == "bright";
    // A lively tune with the default sine lead gets a square one instead; another wave in the
    // description is kept.
    const std::string lead = p.wave == "sine" && lively ? "square" : p.wave;
    // Carried from chord to chord, so the melody goes on from where it was and doesn't jump back
    // at each change.
    int melody = 4;  // scale degree of the melody, walking
    for (size_t c = 0; c < chords.size(); ++c) {
        // Descriptions count chords from 1, the scale degrees here from 0.
        const int root = chords[c] - 1;
        const float at = float(c) * float(p.beatsPerChord);
        // Every second degree from the root makes the triad: chord 1 in C major is C, E, G.
        for (int tone : {0, 2, 4})
            add(at, float(p.beatsPerChord), degreeNote(root + tone, 0), 0.10f, "triangle", 0.12f);
        // The bass: the root on every beat (eighths when driving), the fifth between in a march.
        for (int b = 0; b < p.beatsPerChord; ++b) {
            // Driving styles play two eighths a beat, two octaves below the key, the second one
            // softer.
            if (p.style == "drive") {
                add(at + float(b), 0.45f, degreeNote(root, -2), 0.22f, "saw", 0.005f);
                add(at + float(b) + 0.5f, 0.45f, degreeNote(root, -2), 0.16f, "saw", 0.005f);
            } else {
                // Four degrees above the root is its fifth, played on the odd beats of a march.
                add(at + float(b), 0.9f, degreeNote(root + (p.style == "march" && b % 2 == 1 ? 4 : 0), -1), 0.22f,
                    "triangle", 0.01f);
            }
        }
        // The melody: steps near the chord, resting now and then, ending each chord on one of its tones.
        const float unit = lively ? 0.5f : 1.0f;
        for (float b = 0; b < float(p.beatsPerChord); b += unit) {
            const float r = noise.Next();
            // Above 0.75 is an eighth of the draws. The first step of a chord is never a rest, so
            // each chord change has a melody note.
            if (r > 0.75f && b > 0) continue;
            const bool last = b + unit >= float(p.beatsPerChord);
            // The same draw sets the move: below -0.5 one degree down, below 0 one up, below 0.4
            // stay, below 0.6 two up, otherwise two down. The clamp holds the walk to degrees 0 to
            // 11.
            int step = r < -0.5f ? -1 : r < 0.0f ? 1 : r < 0.4f ? 0 : (r < 0.6f ? 2 : -2);
            melody = std::clamp(melody + step, 0, 11);
            if (last) {
                // Looks for the chord tone nearest to the melody, over two octaves. The comparison
                // is strict, so the earlier one wins a tie: over chord 4 (root 3) a melody at 6 is
                // one away from both 5 and 7 and takes 5.
                int best = melody, distance = 99;
                for (int tone : {0, 2, 4, 7, 9, 11}) {
                    const int candidate = root + tone;
                    if (std::abs(candidate - melody) < distance) {
                        distance = std::abs(candidate - melody);
                        best = candidate;
                    }
                }
                melody = std::clamp(best, 0, 13);
            }
            add(at + b, unit * (last ? 1.0f : 0.9f), degreeNote(melody, 1), 0.2f, lead, 0.01f);
        }
        // "heroic" gets the drums but not the half-beat melody steps or the square lead of the
        // lively styles.
        if (lively || p.style == "heroic") {
            for (int b = 0; b < p.beatsPerChord; ++b) {
                // A low thump on even beats, a short hiss on odd ones, and a quiet high tick on
                // each half beat.
                if (b % 2 == 0)
                    drum(at + float(b), 0.25f, 0.35f, 60, 200);
                else
                    drum(at + float(b), 0.18f, 0.2f, 0, 2500);
                drum(at + float(b) + 0.5f, 0.05f, 0.12f, 0, 7000);
            }
        }
    }
}

// Fills p from a medium's entry and checks it. A value out of range returns false without setting
// an error; ReadMedia sees the empty message and writes one that names the medium.
bool ReadSynth(const Description& d, const rapidjson::Value& entry, SynthParams& p, std::string& error) {
    if (!GetString(d, entry, "synth", p.synth, error) || !GetString(d, entry, "wave", p.wave, error) ||
        !GetString(d, entry, "syllables", p.syllables, error) || !GetString(d, entry, "mode", p.mode, error) ||
        !GetString(d, entry, "style", p.style, error) || !GetFloat(d, entry, "frequency", p.frequency, error) ||
        !GetFloat(d, entry, "to", p.to, error) || !GetFloat(d, entry, "seconds", p.seconds, error) ||
        !GetFloat(d, entry, "amplitude", p.amplitude, error) || !GetFloat(d, entry, "noise", p.noise, error) ||
        !GetFloat(d, entry, "cutoff", p.cutoff, error) || !GetFloat(d, entry, "ring", p.ring, error) ||
        !GetFloat(d, entry, "step", p.step, error) || !GetInt(d, entry, "pieces", p.pieces, error) ||
        !GetInt(d, entry, "tempo", p.tempo, error) || !GetInt(d, entry, "key", p.key, error) ||
        !GetInt(d, entry, "rate", p.rate, error) || !GetInt(d, entry, "beatsPerChord", p.beatsPerChord, error))
        return false;
    for (const char* key : {"notes", "chords"}) {
        auto list = entry.FindMember(key);
        if (list == entry.MemberEnd()) continue;
        if (!list->value.IsArray() || list->value.Size() > 64)
            return Fail(d, std::string("\"") + key + "\" lists up to 64 numbers", error);
        for (const rapidjson::Value& v : list->value.GetArray()) {
            if (!v.IsNumber()) return Fail(d, std::string("\"") + key + "\" lists numbers", error);
            // The first letter is enough to tell "notes" from "chords", the two keys of this loop.
            if (key[0] == 'n')
                p.notes.push_back(v.GetFloat());
            else
                p.chords.push_back(v.GetInt());
        }
    }
    static const char* const kSynths[] = {"tone", "blip", "chime", "hit", "crash", "sweep", "pulse", "voice", "tune"};
    static const char* const kWaves[] = {"sine", "square", "triangle", "saw"};
    const bool knownSynth =
        std::any_of(std::begin(kSynths), std::end(kSynths), [&](const char* k) { return p.synth == k; });
    const bool knownWave =
        std::any_of(std::begin(kWaves), std::end(kWaves), [&](const char* k) { return p.wave == k; });
    // An empty list passes both checks; Chime and Tune then use their own default notes and
    // chords.
    const bool chordsOk = std::all_of(p.chords.begin(), p.chords.end(), [](int c) { return c >= 1 && c <= 7; });
    const bool notesOk = std::all_of(p.notes.begin(), p.notes.end(), [](float n) { return n >= 24 && n <= 108; });
    // The float ranges are written as !(inside) so that a NaN, which fails each comparison, is
    // refused as well. Frequencies stay below half the rate, the highest a sampled sound can hold.
    // For a tune, 8 chords of 4 beats at tempo 112 last 17.1 s and pass.
    if (!knownSynth || !knownWave || !chordsOk || !notesOk || p.rate < 8000 || p.rate > kToneRate ||
        !(p.frequency > 0.0f && p.frequency < float(p.rate) / 2) || !(p.to >= 0 && p.to < float(p.rate) / 2) ||
        !(p.seconds > 0.0f && p.seconds <= kLongestTone) || !(p.amplitude > 0.0f && p.amplitude <= 1.0f) ||
        !(p.noise >= 0 && p.noise <= 1) || !(p.cutoff > 20 && p.cutoff < float(p.rate) / 2) || !(p.ring >= 0) ||
        !(p.step > 0 && p.step <= 4) || p.pieces < 0 || p.pieces > 16 || p.tempo < 40 || p.tempo > 240 || p.key < 24 ||
        p.key > 96 || p.beatsPerChord < 1 || p.beatsPerChord > 16 || p.syllables.size() > 64 ||
        (p.synth == "tune" && p.chords.size() * size_t(p.beatsPerChord) * 60.0f / float(p.tempo) > kLongestTone))
        return false;
    // A tune's length follows from its chords, in place of the "seconds" it was given: 4 chords of
    // 4 beats at tempo 112 make 8.57 s. It must come whole from the chords, or the loop would end
    // in the middle of one.
    if (p.synth == "tune")
        p.seconds = float(p.chords.empty() ? 4 : p.chords.size()) * float(p.beatsPerChord) * 60.0f / float(p.tempo);
    return true;
}

// A medium's sound, its loudest sample at the medium's amplitude.
std::vector<uint8_t> Synthesize(const SynthParams& p, const std::string& seed) {
    // Starts at silence because Chime, Hit and Tune add to the buffer instead of setting it.
    std::vector<float> out(size_t(std::lround(p.seconds * float(p.rate))), 0.0f);
    Noise noise(seed);
    if (p.synth == "blip")
        Blip(p, out);
    else if (p.synth == "chime")
        Chime(p, out);
    else if (p.synth == "hit")
        Hit(p, out, noise);
    else if (p.synth == "crash")
        Crash(p, out, noise);
    else if (p.synth == "sweep")
        Sweep(p, out, noise);
    else if (p.synth == "pulse")
        Pulse(p, out);
    else if (p.synth == "voice")
        Voice(p, out, noise);
    else if (p.synth == "tune")
        Tune(p, out, noise);
    else
        for (size_t i = 0; i < out.size(); ++i) out[i] = std::sin(2 * kPi * p.frequency * float(i) / float(p.rate));
    // Loud enough to be heard beside the rest: a few peaks (a drum, a blow's first instant) are rounded off
    // so the body of the sound, not its loudest sample, sets its level.
    double energy = 0;
    // Summed as doubles, since a long sound adds up more than a million small squares.
    for (float v : out) energy += double(v) * double(v);
    const float rms = out.empty() ? 0.0f : float(std::sqrt(energy / double(out.size())));
    // A sample at the RMS becomes tanh(1/3), about 0.32, and one at 9 times the RMS tanh(3), about
    // 0.995, so a peak 9 times as loud ends up about 3 times as loud. A plain tone is left out, as
    // this would bend its sine. The check on rms avoids dividing by 0 for silence.
    if (rms > 0 && p.synth != "tone")
        for (float& v : out) v = std::tanh(v / (3.0f * rms));
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    // Measured after the rounding, so the loudest sample lands on the amplitude. Silence keeps a
    // gain of 0.
    const float gain = peak > 0 ? p.amplitude / peak : 0;
    // 5 ms fades at both ends, except on a tune, whose ends meet when it loops.
    const size_t fade = p.synth == "tune" || p.synth == "pulse" ? 0 : std::min(out.size() / 2, size_t(p.rate / 200));
    // At 48000 a fade is 240 samples, or half of a shorter sound so that the two don't overlap.
    // The first and the last sample become exactly 0. A pulse has no fades either, since they
    // would cut a dip into its loop.
    for (size_t i = 0; i < out.size(); ++i) {
        float g = gain;
        if (fade > 0 && i < fade) g *= float(i) / float(fade);
        if (fade > 0 && out.size() - i <= fade) g *= float(out.size() - i - 1) / float(fade);
        out[i] *= g;
    }
    return WavFile(out, int(p.rate));
}

// Parameters are optional: a bank without the list is accepted. The error text comes from the
// getters or from Fail.
bool ReadParameters(const Description& d, const rapidjson::Value& root, soundengine::SoundBankData& bank,
                    std::string& error) {
    auto list = root.FindMember("parameters");
    if (list == root.MemberEnd()) return true;
    if (!list->value.IsArray()) return Fail(d, "\"parameters\" is an array", error);
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) return Fail(d, "a parameter is a JSON object", error);
        soundengine::BankParameter p;
        if (!GetString(d, entry, "name", p.name, error) || !GetFloat(d, entry, "min", p.minValue, error) ||
            !GetFloat(d, entry, "max", p.maxValue, error) || !GetFloat(d, entry, "default", p.defaultValue, error))
            return false;
        // Written as !(max > min), which also refuses equal bounds and NaN.
        if (p.name.empty() || !(p.maxValue > p.minValue)) return Fail(d, "a parameter has a name and min < max", error);
        bank.parameters.push_back(p);
    }
    return true;
}

// Synthesizes each medium and records in `index` where it sits in bank.media. ReadAction stores
// those positions, so the media are read before the events and must not be reordered afterwards.
bool ReadMedia(const Description& d, const rapidjson::Value& root, soundengine::SoundBankData& bank,
               std::map<std::string, uint32_t>& index, std::string& error) {
    auto list = root.FindMember("media");
    if (list == root.MemberEnd()) return true;
    if (!list->value.IsArray()) return Fail(d, "\"media\" is an array", error);
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) return Fail(d, "a medium is a JSON object", error);
        std::string name;
        SynthParams params;
        if (!GetString(d, entry, "name", name, error)) return false;
        // Names must differ within a bank because actions find their medium by name.
        if (name.empty() || index.count(name) != 0) return Fail(d, "media have distinct names", error);
        if (!ReadSynth(d, entry, params, error)) {
            // An empty message means the fields were readable but out of range. This relies on
            // `error` being empty when the reading starts.
            if (error.empty()) error = d.path + ": a sound of \"" + name + "\" is out of range";
            return false;
        }
        // Taken before the push, when the size is still the position the medium is about to get.
        index[name] = uint32_t(bank.media.size());
        // The bank and medium names together seed the noise: two media with the same settings
        // still differ, and renaming either one changes how its noisy sounds come out.
        bank.media.push_back(soundengine::BankMedium{name, Synthesize(params, d.name + "/" + name)});
    }
    return true;
}

// An action does one thing. "play" is looked at first, then "stopAll", then "stop", "pause" and
// "resume" in the table's order, and the first one present decides; later ones are ignored.
bool ReadAction(const Description& d, const rapidjson::Value& entry, const std::map<std::string, uint32_t>& media,
                soundengine::BankAction& a, std::string& error) {
    if (!entry.IsObject()) return Fail(d, "an action is a JSON object", error);
    bool global = false, stopAll = false;
    int64_t transition = 0;
    std::string play, target;
    if (!GetBool(d, entry, "global", global, error) || !GetBool(d, entry, "stopAll", stopAll, error) ||
        !GetInt(d, entry, "transitionMs", transition, error) || !GetString(d, entry, "play", play, error))
        return false;
    a.scope = global ? soundengine::ActionScope::Global : soundengine::ActionScope::GameObject;
    if (transition < 0 || transition > 60000) return Fail(d, "\"transitionMs\" is 0 to 60000", error);
    a.transitionMs = uint32_t(transition);
    // Play refers to a medium of this same bank, and an unknown name is an error here, not a
    // silent event later. "loop", "volume" and "positioned" are read just for this kind.
    if (!play.empty()) {
        auto found = media.find(play);
        if (found == media.end()) return Fail(d, "no medium \"" + play + "\"", error);
        a.kind = soundengine::ActionKind::Play;
        a.medium = found->second;
        return GetBool(d, entry, "loop", a.looping, error) && GetString(d, entry, "volume", a.volumeParameter, error) &&
               GetBool(d, entry, "positioned", a.positioned, error);
    }
    if (stopAll) {
        a.kind = soundengine::ActionKind::StopAll;
        return true;
    }
    static const std::pair<const char*, soundengine::ActionKind> kTargets[] = {
        {"stop", soundengine::ActionKind::Stop},
        {"pause", soundengine::ActionKind::Pause},
        {"resume", soundengine::ActionKind::Resume}};
    for (const auto& [key, kind] : kTargets) {
        // An empty target counts as not given, so the search goes on to the next key.
        if (!GetString(d, entry, key, target, error)) return false;
        if (target.empty()) continue;
        a.kind = kind;
        a.target = target;
        return true;
    }
    return Fail(d, "an action plays, stops, pauses, resumes or stops all", error);
}

}  // namespace

// Reads parameters, then media, then events, and fills `bytes` once all of it has been accepted;
// on failure `bytes` is left as it was. It works on its arguments and locals, which lets
// BuildSoundBanks run it on several threads at once.
bool BuildSoundBank(const Description& d, std::vector<uint8_t>& bytes, std::string& error) {
    const rapidjson::Value& root = *d.document;
    soundengine::SoundBankData bank;
    bank.name = d.name;
    std::map<std::string, uint32_t> media;
    if (!ReadParameters(d, root, bank, error) || !ReadMedia(d, root, bank, media, error)) return false;
    auto events = root.FindMember("events");
    if (events != root.MemberEnd()) {
        if (!events->value.IsArray()) return Fail(d, "\"events\" is an array", error);
        for (const rapidjson::Value& entry : events->value.GetArray()) {
            if (!entry.IsObject()) return Fail(d, "an event is a JSON object", error);
            soundengine::BankEvent event;
            if (!GetString(d, entry, "name", event.name, error)) return false;
            if (event.name.empty()) return Fail(d, "an event has a name", error);
            auto actions = entry.FindMember("actions");
            // An event may have an empty list of actions but must have the list.
            if (actions == entry.MemberEnd() || !actions->value.IsArray())
                return Fail(d, "event \"" + event.name + "\" lists its \"actions\"", error);
            for (const rapidjson::Value& action : actions->value.GetArray()) {
                soundengine::BankAction a;
                if (!ReadAction(d, action, media, a, error)) return false;
                event.actions.push_back(a);
            }
            bank.events.push_back(std::move(event));
        }
    }
    bytes = soundengine::WriteSoundBank(bank);
    return true;
}

// Failures don't stop the run: each bank keeps its own result and message, and SoundBankOf reports
// them when the bank is asked for.
void BuildSoundBanks(const DescriptionSet& set, int workers, BuiltSoundBanks& out) {
    const size_t count = set.sounds.size();
    // Sized before the threads start and not resized after. Each worker then writes just the
    // entries of the index it took, so the results need no lock.
    out.bytes.assign(count, {});
    out.errors.assign(count, {});
    out.built.assign(count, 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // next++ hands out each index once, whichever thread asks. A free worker takes the next
        // bank, so one long tune doesn't hold up the others.
        for (size_t i = next++; i < count; i = next++)
            out.built[i] = BuildSoundBank(set.sounds[i], out.bytes[i], out.errors[i]) ? 1 : 0;
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works too: 4 workers start 3 threads, and 1 or less
    // starts none.
    for (int i = 1; i < std::min(workers, 64); ++i) threads.emplace_back(work);
    work();
    // The threads use `next`, `count` and `out` by reference, so they must end before this
    // returns.
    for (std::thread& thread : threads) thread.join();
}

namespace {

// The bank of set.sounds[index], built ahead or now.
bool SoundBankOf(const DescriptionSet& set, size_t index, const BuiltSoundBanks* prebuilt, std::vector<uint8_t>& bytes,
                 std::string& error) {
    // Results are matched by index alone, so `prebuilt` must come from this same set in the same
    // order. An index beyond them is built now.
    if (prebuilt == nullptr || index >= prebuilt->built.size()) return BuildSoundBank(set.sounds[index], bytes, error);
    if (prebuilt->built[index] == 0) {
        error = prebuilt->errors[index];
        return false;
    }
    bytes = prebuilt->bytes[index];
    return true;
}

}  // namespace

// Stops at the first bank that fails; files written before it stay on disk.
bool WriteSoundBanks(const DescriptionSet& set, const std::string& dataFolder, std::string& error,
                     const BuiltSoundBanks* prebuilt) {
    for (size_t i = 0; i < set.sounds.size(); ++i) {
        const Description& d = set.sounds[i];
        std::vector<uint8_t> bytes;
        if (!SoundBankOf(set, i, prebuilt, bytes, error)) return false;
        const std::string path = dataFolder + "/Raw/Audio/" + d.name + ".bnk";
        if (!WriteWholeFile(path, bytes.data(), bytes.size(), error)) return false;
        std::printf("wrote %s\n", path.c_str());
    }
    return true;
}

// Writes each published version of a bank to its own version folder and adds two tables, one row a
// file and one row an event. A description without "published" is passed over.
bool PublishSoundBanks(const DescriptionSet& set, const std::string& serverFolder, const std::string& rowTime,
                       std::vector<MasterTable>& tables, std::string& error, const BuiltSoundBanks* prebuilt) {
    struct Published {
        // Points into set.sounds, and its distance from the first element gives the index
        // SoundBankOf needs, so the set must stay as it is until the end.
        const Description* description;
        int64_t version;
        int64_t flag;
    };
    std::vector<Published> published;
    for (const Description& d : set.sounds) {
        auto list = d.Root().FindMember("published");
        if (list == d.Root().MemberEnd()) continue;
        if (!list->value.IsArray()) return Fail(d, "\"published\" is an array", error);
        for (const rapidjson::Value& entry : list->value.GetArray()) {
            if (!entry.IsObject()) return Fail(d, "a published version is a JSON object", error);
            Published p{&d, 0, 0};
            if (!GetInt(d, entry, "version", p.version, error) || !GetInt(d, entry, "flag", p.flag, error))
                return false;
            // A version left at its starting 0 is refused here, so each entry has to give one.
            if (p.version < 1 || p.flag < 0 || p.flag > 1)
                return Fail(d, "a published version is 1 or more, its flag 0 (default) or 1 (tutorial)", error);
            published.push_back(p);
        }
    }
    // Rows are added as versions appear: every first version, then every second one, and so on.
    std::stable_sort(published.begin(), published.end(),
                     [](const Published& a, const Published& b) { return a.version < b.version; });
    MasterTable banks = SoundBankTableColumns();
    MasterTable events = SoundBankEventTableColumns();
    for (const Published& p : published) {
        // The bytes depend on the description and not on the version: versions 1 and 2 of a bank
        // get the same content in different folders.
        std::vector<uint8_t> bytes;
        if (!SoundBankOf(set, size_t(p.description - set.sounds.data()), prebuilt, bytes, error)) return false;
        const std::string filePath = p.description->name + ".bnk";
        const std::string path = serverFolder + "/Audio/iOS/v" + std::to_string(p.version) + "/" + filePath;
        if (!WriteWholeFile(path, bytes.data(), bytes.size(), error)) return false;
        // Ids count from 1 in the sorted order. With A in versions 1 and 2 and B in version 1, the
        // rows are A1, B1, A2 with ids 1, 2, 3; the stable sort keeps A before B as in the set.
        const std::string bankId = std::to_string(banks.rows.size() + 1);
        banks.rows.push_back({bankId, filePath, std::to_string(p.version), std::to_string(bytes.size()), rowTime,
                              std::to_string(p.flag), "1"});
        // The events are read back from the bytes just written, not from the description, so the
        // rows list what the file holds, and a bank the reader can't open fails here.
        soundengine::SoundBankData bank;
        std::string readError;
        if (soundengine::ReadSoundBank(bytes.data(), bytes.size(), &bank, &readError) !=
            soundengine::BankReadStatus::Ok)
            return Fail(*p.description, "the bank does not read back: " + readError, error);
        // Event row ids run on across all banks, while bankId ties each row to its file. A bank in
        // two versions has its events listed twice, once under each bank id.
        for (const soundengine::BankEvent& event : bank.events) {
            events.rows.push_back({std::to_string(events.rows.size() + 1), bankId, event.name,
                                   std::to_string(soundengine::NameId(event.name))});
        }
    }
    // Added last, so a failure above leaves `tables` unchanged, though files already written
    // remain.
    tables.push_back(std::move(banks));
    tables.push_back(std::move(events));
    return true;
}

}  // namespace SampleData
