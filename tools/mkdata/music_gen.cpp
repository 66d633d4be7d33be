// Sample data: the music and sound effect tables (BgmData.csv, SeData.csv) and the generated tunes and
// effects they name. The tunes are short melodies of our own, rendered note by note and encoded as Ogg
// Vorbis; the effects are tones, sweeps and noise bursts stored as WAV.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/mkdata/dataset.h"
#include "tools/mkdata/sound_gen.h"

namespace mkdata {
namespace {

constexpr int kMusicRate = 22050;  // mono: small files, and the kit resamples to the device
constexpr int kEffectRate = 22050;
constexpr float kMusicQuality = 0.0f;

// MIDI note numbers of the scale notes used below; 0 is a rest.
enum : int {
    R = 0,
    C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, B3 = 59,
    C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71,
    C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81,
    Bb3 = 58, Eb4 = 63, Bb4 = 70, Eb5 = 75,
};

struct Note {
    int key;      // MIDI note, 0 = rest
    float beats;  // length in beats
};

// How a part sounds: harmonic amplitudes over the fundamental, attack and decay.
struct Instrument {
    float harmonics[4];
    float level;
    float attack_s;  // linear rise
    float decay_per_s;  // exponential fall after the attack
};

constexpr Instrument kLead = {{1.0f, 0.35f, 0.12f, 0.05f}, 0.30f, 0.012f, 1.6f};
constexpr Instrument kBell = {{1.0f, 0.0f, 0.25f, 0.0f}, 0.26f, 0.004f, 2.8f};
constexpr Instrument kBass = {{1.0f, 0.45f, 0.2f, 0.1f}, 0.24f, 0.010f, 1.0f};
constexpr Instrument kPad = {{1.0f, 0.2f, 0.0f, 0.0f}, 0.09f, 0.060f, 0.5f};

double KeyFrequency(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

// Adds a part into `out` from frame `start`. Every note ends inside its own slot (a 20 ms release to
// silence), so a tune cut at any note boundary joins cleanly to any other.
void RenderPart(std::vector<float>& out, std::size_t start, int frames_per_beat, const std::vector<Note>& notes,
                const Instrument& inst) {
    const int release = kMusicRate / 50;
    std::size_t at = start;
    for (const Note& n : notes) {
        const int len = static_cast<int>(std::lround(n.beats * frames_per_beat));
        if (n.key != 0) {
            const double f = KeyFrequency(n.key);
            const int attack = std::max(1, static_cast<int>(inst.attack_s * kMusicRate));
            for (int i = 0; i < len && at + static_cast<std::size_t>(i) < out.size(); ++i) {
                const double t = static_cast<double>(i) / kMusicRate;
                double env = i < attack ? static_cast<double>(i) / attack
                                        : std::exp(-inst.decay_per_s * (t - inst.attack_s));
                if (len - i < release) env *= static_cast<double>(len - i) / release;
                double v = 0.0;
                for (int h = 0; h < 4; ++h)
                    if (inst.harmonics[h] != 0.0f) v += inst.harmonics[h] * std::sin(2.0 * M_PI * f * (h + 1) * t);
                out[at + static_cast<std::size_t>(i)] += static_cast<float>(inst.level * env * v);
            }
        }
        at += static_cast<std::size_t>(len);
    }
}

// A soft drum kit of generated noise and a falling sine, on a fixed pattern per beat.
class Drums {
public:
    explicit Drums(std::uint32_t seed) : state_(seed) {}
    // `pattern`: one character per eighth: 'k' kick, 'h' hat, 's' snare, '.' nothing.
    void Render(std::vector<float>& out, std::size_t start, int frames_per_beat, const char* pattern, int repeats) {
        const int eighth = frames_per_beat / 2;
        std::size_t at = start;
        for (int r = 0; r < repeats; ++r) {
            for (const char* p = pattern; *p; ++p) {
                Hit(out, at, eighth, *p);
                at += static_cast<std::size_t>(eighth);
            }
        }
    }

private:
    float Noise() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<std::int32_t>(state_)) / 2147483648.0f;
    }
    void Hit(std::vector<float>& out, std::size_t at, int len, char kind) {
        if (kind == '.') return;
        const int release = kMusicRate / 100;
        float low = 0.0f;
        double phase = 0.0;
        for (int i = 0; i < len && at + static_cast<std::size_t>(i) < out.size(); ++i) {
            const double t = static_cast<double>(i) / kMusicRate;
            double v = 0.0;
            if (kind == 'k') {
                phase += 2.0 * M_PI * (50.0 + 90.0 * std::exp(-t * 30.0)) / kMusicRate;
                v = 0.45 * std::exp(-t * 18.0) * std::sin(phase);
            } else if (kind == 'h') {
                float n = Noise();
                low += 0.5f * (n - low);
                v = 0.10 * std::exp(-t * 60.0) * (n - low);  // the high half of the noise
            } else if (kind == 's') {
                float n = Noise();
                low += 0.3f * (n - low);
                v = 0.22 * std::exp(-t * 22.0) * low;
            }
            if (len - i < release) v *= static_cast<double>(len - i) / release;
            out[at + static_cast<std::size_t>(i)] += static_cast<float>(v);
        }
    }
    std::uint32_t state_;
};

// Scales a tune so that its loudest sample is `peak`, leaving headroom under the effects.
void ScaleToPeak(std::vector<float>& samples, float peak) {
    float top = 0.0f;
    for (float v : samples) top = std::max(top, std::fabs(v));
    if (top > 0.0f)
        for (float& v : samples) v *= peak / top;
}

float Beats(const std::vector<Note>& notes) {
    float b = 0.0f;
    for (const Note& n : notes) b += n.beats;
    return b;
}

// A tune: an intro played once and a body that loops back to its own start (loop position = the
// intro's length in samples), or a single body played once.
struct Tune {
    std::vector<float> samples;
    int loop_pos = 0;
};

// BGM 1, the field: 120 beats a minute in C major. Two bars of intro, eight bars that loop.
Tune FieldTheme() {
    const int fpb = kMusicRate * 60 / 120;
    const std::vector<Note> intro_bass = {{C3, 1}, {G3, 1}, {E3, 1}, {G3, 1}, {F3, 1}, {A3, 1}, {G3, 1}, {B3, 1}};
    const std::vector<Note> intro_bell = {{E5, 0.5f}, {G5, 0.5f}, {C5, 0.5f}, {G5, 0.5f}, {E5, 0.5f}, {G5, 0.5f},
                                          {C5, 0.5f}, {G5, 0.5f}, {F5, 0.5f}, {A5, 0.5f}, {C5, 0.5f}, {A5, 0.5f},
                                          {D5, 0.5f}, {G5, 0.5f}, {B4, 0.5f}, {G5, 0.5f}};
    const std::vector<Note> melody = {
        {E4, 1}, {G4, 1}, {C5, 1.5f}, {B4, 0.5f}, {A4, 1}, {G4, 1}, {E4, 2},
        {F4, 1}, {A4, 1}, {G4, 1}, {E4, 1}, {D4, 3}, {R, 1},
        {E4, 1}, {G4, 1}, {C5, 1.5f}, {D5, 0.5f}, {E5, 1}, {D5, 1}, {C5, 2},
        {A4, 1}, {B4, 1}, {D5, 1}, {B4, 1}, {C5, 3}, {R, 1},
    };
    const std::vector<Note> bass = {
        {C3, 2}, {G3, 2}, {A3, 2}, {E3, 2}, {F3, 2}, {C3, 2}, {G3, 2}, {G3, 2},
        {C3, 2}, {G3, 2}, {A3, 2}, {E3, 2}, {F3, 2}, {G3, 2}, {C3, 2}, {C3, 2},
    };
    const std::vector<Note> pad = {{E4, 4}, {C4, 4}, {F4, 4}, {D4, 4}, {E4, 4}, {C4, 4}, {F4, 4}, {E4, 4}};
    const int intro = static_cast<int>(Beats(intro_bass)) * fpb;
    const int body = static_cast<int>(Beats(melody)) * fpb;
    Tune t;
    t.samples.assign(static_cast<std::size_t>(intro + body), 0.0f);
    RenderPart(t.samples, 0, fpb, intro_bass, kBass);
    RenderPart(t.samples, 0, fpb, intro_bell, kBell);
    RenderPart(t.samples, static_cast<std::size_t>(intro), fpb, melody, kLead);
    RenderPart(t.samples, static_cast<std::size_t>(intro), fpb, bass, kBass);
    RenderPart(t.samples, static_cast<std::size_t>(intro), fpb, pad, kPad);
    t.loop_pos = intro;
    return t;
}

// BGM 2, a battle: 150 beats a minute in A minor with drums. One bar of intro, eight bars that loop.
Tune BattleTheme() {
    const int fpb = kMusicRate * 60 / 150;
    const std::vector<Note> intro_bass = {{A3, 0.5f}, {A3, 0.5f}, {A3, 0.5f}, {A3, 0.5f},
                                          {G3, 0.5f}, {G3, 0.5f}, {E3, 0.5f}, {E3, 0.5f}};
    const std::vector<Note> melody = {
        {A4, 0.5f}, {C5, 0.5f}, {E5, 1}, {D5, 0.5f}, {C5, 0.5f}, {B4, 1},
        {C5, 0.5f}, {B4, 0.5f}, {A4, 1}, {E4, 2},
        {F4, 0.5f}, {A4, 0.5f}, {C5, 1}, {B4, 0.5f}, {A4, 0.5f}, {G4, 1},
        {A4, 0.5f}, {B4, 0.5f}, {C5, 0.5f}, {D5, 0.5f}, {E5, 2},
        {A4, 0.5f}, {C5, 0.5f}, {E5, 1}, {F5, 0.5f}, {E5, 0.5f}, {D5, 1},
        {C5, 0.5f}, {D5, 0.5f}, {E5, 1}, {A5, 2},
        {G5, 0.5f}, {F5, 0.5f}, {E5, 1}, {D5, 0.5f}, {C5, 0.5f}, {B4, 1},
        {C5, 0.5f}, {B4, 0.5f}, {G4, 0.5f}, {B4, 0.5f}, {A4, 2},
    };
    std::vector<Note> bass;
    for (int key : {A3, A3, F3, G3, A3, A3, F3, E3}) {  // one root per bar, in driving eighths
        const int low = key - 12;
        for (int i = 0; i < 8; ++i) bass.push_back({i % 2 == 0 ? low : key, 0.5f});
    }
    const int intro = static_cast<int>(Beats(intro_bass)) * fpb;
    const int body = static_cast<int>(Beats(melody)) * fpb;
    Tune t;
    t.samples.assign(static_cast<std::size_t>(intro + body), 0.0f);
    RenderPart(t.samples, 0, fpb, intro_bass, kBass);
    Drums drums(0x5EED0002u);
    drums.Render(t.samples, 0, fpb, "kkkksss.", 1);
    RenderPart(t.samples, static_cast<std::size_t>(intro), fpb, melody, kLead);
    RenderPart(t.samples, static_cast<std::size_t>(intro), fpb, bass, kBass);
    drums.Render(t.samples, static_cast<std::size_t>(intro), fpb, "khshkhsh", 8);
    t.loop_pos = intro;
    return t;
}

// BGM 3, the title: 100 beats a minute in F major, played once and ending on a long chord.
Tune TitleTheme() {
    const int fpb = kMusicRate * 60 / 100;
    const std::vector<Note> melody = {
        {C5, 1}, {A4, 1}, {F4, 1}, {A4, 1}, {G4, 2}, {C4, 2},
        {D4, 1}, {F4, 1}, {Bb4, 1}, {A4, 1}, {G4, 4},
        {A4, 1}, {C5, 1}, {F5, 1.5f}, {E5, 0.5f}, {D5, 2}, {Bb4, 2},
        {C5, 1}, {A4, 1}, {G4, 1}, {E4, 1}, {F4, 4},
        {F5, 1}, {E5, 1}, {D5, 1}, {C5, 1}, {Bb4, 2}, {D5, 2},
        {C5, 1}, {Bb4, 1}, {A4, 1}, {G4, 1}, {A4, 4},
        {Bb4, 1}, {A4, 1}, {G4, 1}, {F4, 1}, {E4, 1}, {G4, 1}, {C5, 2},
        {A4, 2}, {G4, 2}, {F4, 4},
    };
    const std::vector<Note> bass = {
        {F3, 4}, {C3, 4}, {Bb3, 4}, {C3, 4}, {F3, 4}, {Bb3, 4}, {C3, 4}, {F3, 4},
        {D3, 4}, {G3, 4}, {C3, 4}, {F3, 4}, {Bb3, 4}, {C3, 4}, {C3, 4}, {F3, 4},
    };
    const std::vector<Note> pad = {
        {A4, 4}, {G4, 4}, {F4, 4}, {E4, 4}, {A4, 4}, {F4, 4}, {E4, 4}, {F4, 4},
        {F4, 4}, {D4, 4}, {E4, 4}, {F4, 4}, {D4, 4}, {E4, 4}, {E4, 4}, {C4, 4},
    };
    const int frames = static_cast<int>(Beats(bass)) * fpb;
    Tune t;
    t.samples.assign(static_cast<std::size_t>(frames), 0.0f);
    RenderPart(t.samples, 0, fpb, melody, kLead);
    RenderPart(t.samples, 0, fpb, bass, kBass);
    RenderPart(t.samples, 0, fpb, pad, kPad);
    t.loop_pos = 0;
    return t;
}

// The network battles' music (BGM 80-94) and the team selection's (BGM 95): short looping tunes of
// four bars, each from its number: its own key, tempo, mode and melody, over a I-VI-IV-V bass and
// drums.
Tune ShortTheme(int id) {
    const int n = id - 80;
    const int bpm = 104 + 6 * (n % 8);
    const int fpb = kMusicRate * 60 / bpm;
    const int root = A3 + (n * 5) % 12 - 12;  // a bass root between A2 and G#3
    const bool minor = n % 2 == 1;
    const int scale[5] = {0, minor ? 3 : 4, 5, 7, minor ? 10 : 9};  // a pentatonic of the mode
    const int chords[4] = {0, minor ? 8 : 9, 5, 7};
    std::uint32_t seed = 0x7E11u + static_cast<std::uint32_t>(id) * 2654435761u;
    std::vector<Note> melody, bass;
    int degree = 2;
    for (int bar = 0; bar < 4; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            seed = seed * 1664525u + 1013904223u;
            degree = std::clamp(degree + static_cast<int>((seed >> 28) % 5) - 2, 0, 9);
            const int key = root + 24 + 12 * (degree / 5) + scale[degree % 5];
            const bool rest = bar == 3 && beat == 3;
            if ((seed >> 20) % 3 == 0 && !rest) {
                melody.push_back({key, 0.5f});
                melody.push_back({key + scale[(degree + 1) % 5] - scale[degree % 5], 0.5f});
            } else {
                melody.push_back({rest ? R : key, 1});
            }
        }
        for (int i = 0; i < 4; ++i) bass.push_back({root + chords[bar] + (i % 2 == 1 ? 12 : 0), 1});
    }
    Tune t;
    t.samples.assign(static_cast<std::size_t>(Beats(bass)) * static_cast<std::size_t>(fpb), 0.0f);
    RenderPart(t.samples, 0, fpb, melody, id == 95 ? kBell : kLead);
    RenderPart(t.samples, 0, fpb, bass, kBass);
    Drums drums(0x5EED0000u + static_cast<std::uint32_t>(id));
    drums.Render(t.samples, 0, fpb, id == 95 ? "h.h.h.h." : "khshkhsh", 4);
    t.loop_pos = 0;
    return t;
}

// The short tunes played once: 6 a doll received, 8 an item, 9 a key item, 10 a rest at the inn.
Tune Jingle(int id) {
    const int fpb = kMusicRate * 60 / 132;
    std::vector<Note> melody, bass;
    if (id == 6) {
        melody = {{C5, 0.5f}, {E5, 0.5f}, {G5, 0.5f}, {C5 + 12, 1.5f}, {G5, 0.5f}, {C5 + 12, 2}};
        bass = {{C3, 2}, {G3, 1}, {C3, 2}};
    } else if (id == 8) {
        melody = {{G4, 0.5f}, {C5, 0.5f}, {E5, 1}, {D5, 0.5f}, {E5, 1.5f}};
        bass = {{C3, 2}, {G3, 2}};
    } else if (id == 9) {
        melody = {{E5, 0.5f}, {G5, 0.5f}, {B4 + 12, 0.5f}, {E5 + 12, 2.5f}};
        bass = {{E3, 2}, {B3, 2}};
    } else {
        melody = {{C5, 1}, {A4, 1}, {F4, 1}, {G4, 1}, {C5, 2}};
        bass = {{F3, 2}, {C3, 2}, {F3, 2}};
    }
    Tune t;
    t.samples.assign(static_cast<std::size_t>(Beats(bass) * fpb), 0.0f);
    RenderPart(t.samples, 0, fpb, melody, kBell);
    RenderPart(t.samples, 0, fpb, bass, kBass);
    t.loop_pos = 0;
    return t;
}

// BGM 4, the ending: 96 beats a minute in C major, played once, four minutes long, so that the credits
// (46 entries of 266 frames) run their course to the music. Four eight-bar phrases (the theme, a bridge
// in A minor, the theme on the lead over rising bells, a quiet one of broken chords) are each rendered
// once and laid one after another between a four-bar intro and a closing chord held for four bars.
Tune EndingTheme() {
    const int fpb = kMusicRate * 60 / 96;
    const std::size_t bar = 4u * static_cast<std::size_t>(fpb);
    const std::vector<Note> theme = {
        {E5, 1}, {D5, 1}, {C5, 1}, {G4, 1}, {A4, 1}, {C5, 1}, {D5, 2},
        {E5, 1}, {G5, 1}, {E5, 1}, {D5, 1}, {C5, 4},
        {A4, 1}, {C5, 1}, {F5, 2}, {E5, 1}, {D5, 1}, {C5, 2},
        {D5, 1}, {E5, 1}, {D5, 1}, {B4, 1}, {C5, 4},
    };
    const std::vector<Note> theme_bass = {{C3, 4}, {F3, 4}, {C3, 4}, {G3, 4},
                                          {F3, 4}, {C3, 4}, {G3, 4}, {C3, 4}};
    const std::vector<Note> theme_pad = {{E4, 4}, {A4, 4}, {G4, 4}, {B4, 4},
                                         {A4, 4}, {G4, 4}, {F4, 4}, {E4, 4}};
    const std::vector<Note> bridge = {
        {A4, 1}, {B4, 1}, {C5, 1}, {E5, 1}, {D5, 1}, {C5, 1}, {B4, 2},
        {G4, 1}, {A4, 1}, {B4, 1}, {D5, 1}, {C5, 1}, {B4, 1}, {A4, 2},
        {F4, 1}, {A4, 1}, {C5, 1}, {F5, 1}, {E5, 1}, {D5, 1}, {C5, 2},
        {D5, 1}, {E5, 1}, {F5, 1}, {D5, 1}, {G5, 4},
    };
    const std::vector<Note> bridge_bass = {{A3, 4}, {E3, 4}, {G3, 4}, {E3, 4},
                                           {F3, 4}, {C3, 4}, {D3, 4}, {G3, 4}};
    const std::vector<Note> bridge_pad = {{E4, 4}, {G4, 4}, {B4, 4}, {E4, 4},
                                          {A4, 4}, {G4, 4}, {F4, 4}, {B4, 4}};
    // Broken chords in eighths, one chord a bar (root, third, fifth, octave and back down).
    const int chords[8][3] = {{C4, E4, G4}, {A3, C4, E4}, {F3, A3, C4}, {G3, B3, D4},
                              {C4, E4, G4}, {A3, C4, E4}, {D4, F4, A4}, {G3, B3, D4}};
    std::vector<Note> arpeggio;
    for (const auto& c : chords)
        for (int key : {c[0], c[1], c[2], c[0] + 12, c[2] + 12, c[0] + 12, c[2], c[1]})
            arpeggio.push_back({key, 0.5f});
    std::vector<Note> high_arpeggio;
    for (const Note& n : arpeggio) high_arpeggio.push_back({n.key + 12, n.beats});

    auto phrase = [&](const std::vector<std::pair<const std::vector<Note>*, const Instrument*>>& parts) {
        std::vector<float> out(8 * bar, 0.0f);
        for (const auto& [notes, inst] : parts) RenderPart(out, 0, fpb, *notes, *inst);
        return out;
    };
    const std::vector<float> a = phrase({{&theme, &kBell}, {&theme_bass, &kBass}, {&theme_pad, &kPad}});
    const std::vector<float> b = phrase({{&bridge, &kLead}, {&bridge_bass, &kBass}, {&bridge_pad, &kPad}});
    const std::vector<float> a2 = phrase({{&theme, &kLead}, {&high_arpeggio, &kBell}, {&theme_bass, &kBass}});
    const std::vector<float> c = phrase({{&arpeggio, &kBell}, {&theme_pad, &kPad}, {&theme_bass, &kBass}});

    const std::vector<Note> intro_bass = {{C3, 4}, {F3, 4}, {G3, 4}, {C3, 4}};
    const std::vector<Note> intro_pad = {{E4, 4}, {A4, 4}, {B4, 4}, {G4, 4}};
    const std::vector<Note> closing = {{C5, 16}};
    const std::vector<Note> closing_bass = {{C3, 16}};
    const std::vector<Note> closing_pad = {{E4, 16}};
    const std::vector<const std::vector<float>*> order = {&a, &b, &a2, &c, &a, &b, &a2, &c, &b, &a2, &a};
    Tune t;
    t.samples.assign((4 + 8 * order.size() + 4) * bar, 0.0f);
    RenderPart(t.samples, 0, fpb, intro_bass, kBass);
    RenderPart(t.samples, 0, fpb, intro_pad, kPad);
    std::size_t at = 4 * bar;
    for (const std::vector<float>* p : order) {
        std::copy(p->begin(), p->end(), t.samples.begin() + static_cast<std::ptrdiff_t>(at));
        at += p->size();
    }
    RenderPart(t.samples, at, fpb, closing, kLead);
    RenderPart(t.samples, at, fpb, closing_bass, kBass);
    RenderPart(t.samples, at, fpb, closing_pad, kPad);
    t.loop_pos = 0;
    return t;
}

// ---- Sound effects ----

// A tone whose frequency glides from f0 to f1, with a quick attack and a linear fade to silence.
std::vector<float> Sweep(double seconds, double f0, double f1, double level) {
    const int frames = static_cast<int>(seconds * kEffectRate);
    const int attack = kEffectRate / 500;
    std::vector<float> out(static_cast<std::size_t>(frames));
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double x = static_cast<double>(i) / frames;
        phase += 2.0 * M_PI * (f0 + (f1 - f0) * x) / kEffectRate;
        double env = i < attack ? static_cast<double>(i) / attack : 1.0 - x;
        out[static_cast<std::size_t>(i)] = static_cast<float>(level * env * (std::sin(phase) + 0.2 * std::sin(3 * phase)));
    }
    return out;
}

// Tones one after another.
std::vector<float> Blips(std::initializer_list<double> freqs, double seconds_each, double level) {
    std::vector<float> out;
    for (double f : freqs) {
        std::vector<float> one = Sweep(seconds_each, f, f, level);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

// Noise through a one-pole low-pass (`smooth` 0..1, smaller is darker) under a falling envelope,
// optionally over a sine of `tone_hz`.
std::vector<float> NoiseBurst(double seconds, double smooth, double decay_per_s, double level, double tone_hz,
                              std::uint32_t seed) {
    const int frames = static_cast<int>(seconds * kEffectRate);
    const int release = kEffectRate / 200;
    std::vector<float> out(static_cast<std::size_t>(frames));
    std::uint32_t s = seed;
    double low = 0.0;
    for (int i = 0; i < frames; ++i) {
        s = s * 1664525u + 1013904223u;
        const double n = static_cast<double>(static_cast<std::int32_t>(s)) / 2147483648.0;
        low += smooth * (n - low);
        const double t = static_cast<double>(i) / kEffectRate;
        double v = low + (tone_hz > 0.0 ? 0.5 * std::sin(2.0 * M_PI * tone_hz * t) : 0.0);
        double env = std::exp(-decay_per_s * t);
        if (frames - i < release) env *= static_cast<double>(frames - i) / release;
        out[static_cast<std::size_t>(i)] = static_cast<float>(level * env * v);
    }
    return out;
}

struct Effect {
    int id;
    const char* stem;
    const char* name;  // the table's third column, for people reading it
    int bits;
    std::vector<float> samples;
};

// The other effects the game asks for, each a short sound made from its id so that no two are alike:
// the balloons' sounds (9 + balloon kind 2-12; kind 1 shares 10), a menu sound, the ailment sounds
// (44 + ailment 1-11), the style entries (117 + element 0-16), the five notes (83-87) and the sounds
// of the skill effects.
struct EffectGroup {
    int first, last;
    const char* stem;  // file stem, the id appended
    const char* name;
    int kind;  // 0 blips, 1 sweep up, 2 sweep down, 3 noise
};
constexpr EffectGroup kRequestedEffects[] = {
    {11, 21, "se_balloon", "吹き出し", 0}, {23, 23, "se_menu", "メニュー", 1},  {35, 35, "se_field", "フィールド", 3},
    {39, 40, "se_skill", "スキル", 1},     {45, 55, "se_ailment", "状態異常", 2}, {68, 68, "se_skill", "スキル", 3},
    {71, 76, "se_skill", "スキル", 0},     {78, 82, "se_skill", "スキル", 1},     {83, 87, "se_note", "音符", 0},
    {88, 96, "se_skill", "スキル", 3},     {98, 113, "se_skill", "スキル", 2},    {117, 133, "se_entry", "登場", 1},
    {138, 150, "se_skill", "スキル", 0},   {152, 160, "se_skill", "スキル", 3},
};

void AddRequestedEffects(std::vector<Effect>& e) {
    static char stems[256][24];  // the table keeps pointers to its stems
    for (const EffectGroup& g : kRequestedEffects) {
        for (int id = g.first; id <= g.last; ++id) {
            std::snprintf(stems[id], sizeof(stems[id]), "%s%03d", g.stem, id);
            const double f = 300.0 + 37.0 * (id % 41);  // a pitch of its own
            std::vector<float> sound;
            switch (g.kind) {
            case 0: sound = Blips({f, f * 1.5}, 0.05, 0.35); break;
            case 1: sound = Sweep(0.15, f, f * 2.0, 0.35); break;
            case 2: sound = Sweep(0.15, f * 2.0, f, 0.35); break;
            default:
                sound = NoiseBurst(0.15, 0.2 + 0.01 * (id % 50), 20.0, 0.5, f / 2.0, static_cast<std::uint32_t>(id));
                break;
            }
            e.push_back({id, stems[id], g.name, 16, std::move(sound)});
        }
    }
}

std::vector<Effect> Effects() {
    std::vector<Effect> e;
    e.push_back({1, "se_decide", "決定", 16, Blips({988.0, 1319.0}, 0.06, 0.45)});
    e.push_back({2, "se_cursor", "カーソル", 16, Sweep(0.04, 1400.0, 1400.0, 0.35)});
    e.push_back({3, "se_open", "開く", 16, Blips({784.0, 1047.0, 1319.0}, 0.045, 0.40)});
    e.push_back({4, "se_cancel", "キャンセル", 16, Sweep(0.12, 700.0, 380.0, 0.45)});
    e.push_back({5, "se_refused", "ブブー", 16, Blips({220.0, 196.0}, 0.10, 0.40)});
    e.push_back({6, "se_pause", "メニュー", 16, Blips({1175.0, 1568.0}, 0.04, 0.35)});
    e.push_back({7, "se_saved", "記録", 16, Blips({784.0, 988.0, 1319.0}, 0.07, 0.35)});
    e.push_back({8, "se_item", "道具", 16, Blips({1568.0, 2093.0}, 0.05, 0.30)});
    e.push_back({9, "se_page", "ページ送り", 16, Sweep(0.03, 2000.0, 1600.0, 0.30)});
    e.push_back({10, "se_connected", "接続", 16, Blips({523.0, 784.0, 1047.0, 1568.0}, 0.06, 0.35)});
    // The field's sounds: bump, hop, door, grass, chip steps, ripple and fast mode.
    e.push_back({27, "se_bump", "ぶつかる", 16, NoiseBurst(0.10, 0.6, 40.0, 0.6, 90.0, 27)});
    e.push_back({28, "se_hop", "跳ぶ", 16, Sweep(0.12, 400.0, 900.0, 0.35)});
    e.push_back({29, "se_door", "扉", 16, NoiseBurst(0.25, 0.4, 12.0, 0.5, 160.0, 29)});
    e.push_back({30, "se_grass", "草", 16, NoiseBurst(0.08, 0.1, 45.0, 0.35, 0.0, 30)});
    e.push_back({31, "se_step_switch", "踏む1", 16, Blips({330.0, 247.0}, 0.04, 0.40)});
    e.push_back({32, "se_step_plate", "踏む2", 16, Blips({523.0, 392.0}, 0.04, 0.40)});
    e.push_back({33, "se_ripple", "水音", 16, Sweep(0.15, 1200.0, 500.0, 0.30)});
    e.push_back({34, "se_dash", "高速", 16, Sweep(0.18, 300.0, 1500.0, 0.35)});
    e.push_back({41, "se_flash", "閃光", 16, Blips({1047.0, 1568.0, 2093.0, 2637.0}, 0.04, 0.35)});
    e.push_back({42, "se_ability", "特性", 16, Blips({659.0, 880.0, 1175.0}, 0.07, 0.35)});
    e.push_back({43, "se_escape", "逃走", 16, Sweep(0.35, 300.0, 1200.0, 0.35)});
    e.push_back({56, "se_send_out", "繰り出し", 16, NoiseBurst(0.30, 0.25, 9.0, 0.5, 520.0, 56)});
    e.push_back({57, "se_recall", "戻す", 16, Sweep(0.25, 1000.0, 300.0, 0.35)});
    e.push_back({58, "se_stat_up", "能力上昇", 16, Blips({523.0, 659.0, 784.0, 1047.0}, 0.05, 0.35)});
    e.push_back({59, "se_stat_down", "能力下降", 16, Blips({1047.0, 784.0, 659.0, 523.0}, 0.05, 0.35)});
    e.push_back({60, "se_hit", "命中", 8, NoiseBurst(0.18, 0.35, 22.0, 0.8, 0.0, 60)});
    e.push_back({61, "se_hit_weak", "いまひとつ", 8, NoiseBurst(0.12, 0.15, 30.0, 0.6, 0.0, 61)});
    e.push_back({62, "se_hit_strong", "効果抜群", 16, NoiseBurst(0.28, 0.55, 12.0, 0.9, 110.0, 62)});
    e.push_back({63, "se_faint", "戦闘不能", 16, Sweep(0.6, 600.0, 90.0, 0.4)});
    e.push_back({65, "se_recover", "回復", 16, Blips({784.0, 988.0, 1175.0, 1568.0}, 0.08, 0.30)});
    AddRequestedEffects(e);
    std::sort(e.begin(), e.end(), [](const Effect& a, const Effect& b) { return a.id < b.id; });
    return e;
}

}  // namespace

void AddMusicAndSounds(DataSet& set) {
    struct Bgm {
        int id;
        const char* stem;
        const char* title;
        Tune tune;
    };
    std::vector<Bgm> bgms = {
        {1, "bgm_field", "野の小道", FieldTheme()},
        {2, "bgm_battle", "人形勝負", BattleTheme()},
        {3, "bgm_title", "ヴォルンハルの空", TitleTheme()},
        {4, "bgm_ending", "旅のおわり", EndingTheme()},
        {6, "bgm_doll_get", "人形を もらった", Jingle(6)},
        {8, "bgm_item_get", "道具を もらった", Jingle(8)},
        {9, "bgm_key_get", "大事な もの", Jingle(9)},
        {10, "bgm_rest", "宿で ひと休み", Jingle(10)},
    };
    bgms.push_back({75, "bgm_sight", "人形使いの視線", ShortTheme(75)});  // a handler's sight, by default
    static char net_stems[16][16];
    for (int id = 80; id <= 95; ++id) {
        std::snprintf(net_stems[id - 80], sizeof(net_stems[0]), "bgm_net%02d", id);
        bgms.push_back({id, net_stems[id - 80], id == 95 ? "選抜の時" : "対戦曲", ShortTheme(id)});
    }
    bgms.push_back({100, "bgm_wild_won", "野良勝負の勝利", ShortTheme(100)});  // after a won wild battle
    bgms.push_back({101, "bgm_handler_won", "勝利の調べ", ShortTheme(101)});  // after beating a handler
    // One row per id from 0 up to the last tune, so that row order gives the ids.
    std::string table = "id,file,title,loop\r\n";
    int next_id = 0;
    for (Bgm& b : bgms) {
        ScaleToPeak(b.tune.samples, 0.7f);
        char row[160];
        for (; next_id < b.id; ++next_id) {
            std::snprintf(row, sizeof(row), "%d,NULL,NULL,0\r\n", next_id);
            table += row;
        }
        std::snprintf(row, sizeof(row), "%d,%s,%s,%d\r\n", b.id, b.stem, b.title, b.tune.loop_pos);
        table += row;
        next_id = b.id + 1;
        set.Add(std::string("dat\\vh_dat2\\sound\\bgm\\") + b.stem + ".ogg",
                EncodeOggVorbis(kMusicRate, 1, b.tune.samples, kMusicQuality));
    }
    set.AddText("dat\\vh_dat2\\sound\\bgm\\BgmData.csv", table);

    // One row per id from 0 up to the last effect, so that row order gives the ids.
    const std::vector<Effect> effects = Effects();
    std::string se_table = "id,file,name,memo\r\n";
    std::size_t next = 0;
    for (int id = 0; id <= effects.back().id; ++id) {
        char row[160];
        if (next < effects.size() && effects[next].id == id) {
            const Effect& e = effects[next++];
            std::snprintf(row, sizeof(row), "%d,%s,%s,-\r\n", id, e.stem, e.name);
            set.Add(std::string("dat\\vh_dat2\\sound\\se\\") + e.stem + ".wav",
                    EncodeWav(kEffectRate, 1, e.bits, e.samples));
        } else {
            std::snprintf(row, sizeof(row), "%d,NULL,NULL,-\r\n", id);
        }
        se_table += row;
    }
    set.AddText("dat\\vh_dat2\\sound\\se\\SeData.csv", se_table);
}

}  // namespace mkdata
