/*
 * Writes four themes as lists of timed events and plays them by synthesising samples on demand. A
 * theme's write function adds timbres and events to a Score through a Writer, once per pass of its
 * chords; ThemeLoop makes one full pass, ThemeArrangement several that follow kPlan. ArrangedTheme
 * turns start times into sample positions wrapped into one period, and a cache behind a mutex
 * shares it between streams. A ThemeStream's Read starts the voices that are due, mixes them in
 * blocks of at most 512 samples, and scales and limits the sum to 16 bits.
 */
#include "content/sound/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

namespace regrow::content::sound {
namespace {

// Tones are listed lowest first, and the lowest need not be the root: {57, 60, 65} over bass 41 is
// F major with A at the bottom.
struct Chord {
    std::array<int, 3> tones;  // MIDI, pad voicing
    int bass;                  // MIDI
};

// Bars and beats count from zero within a pass: {1, 3, 71, 1} starts on the fourth beat of the
// second bar and lasts one beat.
struct MelodyNote {
    int bar;
    double beat;
    int midi;
    double beats;
};

struct Song {
    double bpm;
    int beatsPerBar;
    std::vector<Chord> chords;  // one per bar
    double beat() const { return 60.0 / bpm; }
    double bar() const { return beat() * beatsPerBar; }
    // Balanced has 6 bars of 4 beats at 72 bpm, so one pass lasts 60 / 72 * 4 * 6 = 20 s.
    double seconds() const { return bar() * static_cast<double>(chords.size()); }
};

// What plays in one pass of the chords.
struct Section {
    // The pad has no flag: the themes write it in every section. A theme may also ignore a flag it
    // has no part for.
    bool bass, arp, melody, percussion;
    int variant;  // 0 the tune as written, 1 an answer on chord tones, 2 the tune low and soft, 3 with echoes
};

constexpr Section kFull{true, true, true, true, 0};
// Builds up, answers, thins out and comes back; themes take as many
// sections as two minutes need.
constexpr std::array<Section, 8> kPlan = {{
    {true, false, false, false, 0},  // pad and bass
    {true, true, false, false, 0},   // the arpeggio joins
    {true, true, true, true, 0},     // the tune
    {true, true, true, true, 1},     // an answer over the same chords
    {false, false, true, false, 2},  // a breath: pad and the tune, low
    {true, true, true, true, 3},     // the tune with echoes
    {true, true, true, true, 1},     // another answer
    {true, true, true, false, 0},    // calmer, back to the start
}};

// Collects the events of one pass at a time, offset by where the pass starts.
class Writer {
public:
    // Keeps references, so the score and the song must outlive the writer.
    Writer(Score& score, const Song& song) : score_(score), song_(song) {}
    void Begin(double passStart, int pass) {
        t0_ = passStart;
        pass_ = pass;
    }
    int pass() const { return pass_; }
    const Song& song() const { return song_; }
    double At(std::size_t bar, double beats = 0.0) const {
        return t0_ + song_.bar() * static_cast<double>(bar) + song_.beat() * beats;
    }
    // Events store the returned index, so timbres may be appended but not reordered or removed.
    // Each pass adds its own entries again.
    int Add(const Timbre& t) {
        score_.timbres.push_back(t);
        return static_cast<int>(score_.timbres.size()) - 1;
    }
    void Note(double at, double freq, double length, double gain, int timbre) {
        score_.events.push_back({Event::Kind::Tone, at, freq, length, gain, timbre, 0});
    }
    void Kick(double at, double gain) { score_.events.push_back({Event::Kind::Kick, at, 0, 0.2, gain, 0, 0}); }
    void Shake(double at, double gain, uint32_t seed) {
        score_.events.push_back({Event::Kind::Shake, at, 0, 0.05, gain, 0, seed});
    }

private:
    Score& score_;
    const Song& song_;
    double t0_ = 0;
    int pass_ = 0;
};

// Tones are written exactly one bar long; the overlap with the next chord comes from the timbre's
// release, which the stream adds to the length.
void Pads(Writer& w, int timbre, double gain) {
    const Song& s = w.song();
    for (std::size_t i = 0; i < s.chords.size(); ++i)
        for (int tone : s.chords[i].tones) w.Note(w.At(i), Mtof(tone), s.bar(), gain, timbre);
}

void Melody(Writer& w, const std::vector<MelodyNote>& notes, int timbre, double gain, int shift = 0) {
    for (const MelodyNote& n : notes)
        w.Note(w.At(static_cast<std::size_t>(n.bar), n.beat), Mtof(n.midi + shift), w.song().beat() * n.beats, gain,
               timbre);
}

// The tune with two fading repeats behind it.
void EchoMelody(Writer& w, const std::vector<MelodyNote>& notes, int timbre, double gain, double delay) {
    Melody(w, notes, timbre, gain);
    // With the delay of 0.75 beat that TheTune passes, Productive at 108 bpm repeats a note after
    // about 0.42 s and 0.83 s, at 35% and 12% of its gain.
    for (const MelodyNote& n : notes)
        for (auto [k, g] : {std::pair{1, 0.35}, std::pair{2, 0.12}})
            w.Note(w.At(static_cast<std::size_t>(n.bar), n.beat) + delay * k, Mtof(n.midi), w.song().beat() * n.beats,
                   gain * g, timbre);
}

// A line on the bar's chord tones, in the tune's register: consonant with
// whatever else plays, and different for every pass.
void Answer(Writer& w, int register_, int timbre, double gain) {
    // Pairs of start beat and length for a four-beat bar, scaled below to the song's own bar. A
    // negative beat ends a row that has fewer than four notes.
    static constexpr std::array<std::array<std::pair<double, double>, 4>, 4> kRhythms = {{
        {{{0, 2}, {2, 1}, {3, 1}, {-1, 0}}},
        {{{0, 1}, {1, 1}, {2, 2}, {-1, 0}}},
        {{{0, 1.5}, {1.5, 0.5}, {2, 1}, {3, 1}}},
        {{{0, 3}, {3, 1}, {-1, 0}, {-1, 0}}},
    }};
    const Song& s = w.song();
    const int beatsScale = s.beatsPerBar;
    for (std::size_t b = 0; b < s.chords.size(); ++b) {
        const Chord& c = s.chords[b];
        // The row moves on with both bar and pass: bar 0 takes row 3 in pass 3 and row 2 in pass
        // 6, the two passes that kPlan gives to answers.
        const auto& rhythm = kRhythms[(b + static_cast<std::size_t>(w.pass())) % kRhythms.size()];
        int k = 0;
        for (auto [beat, len] : rhythm) {
            if (beat < 0) break;
            // In pass 3, bar 0, the first note gets (15 + 0 + 0) % 4 = 3 and the second 0. The
            // result stays within 0 to 3, where 3 means the lowest tone an octave up.
            const std::size_t pick = (static_cast<std::size_t>(w.pass()) * 5 + b * 3 + static_cast<std::size_t>(k)) % 4;
            // The loop below lifts the note by octaves until it reaches register_: with 64, tone
            // 57 becomes 69, while pick 3 already starts at 69 and stays.
            int midi = pick == 3 ? c.tones[0] + 12 : c.tones[pick];
            while (midi < register_) midi += 12;
            w.Note(w.At(b, beat * beatsScale / 4.0), Mtof(midi), s.beat() * len * beatsScale / 4.0, gain, timbre);
            ++k;
        }
    }
}

void TheTune(Writer& w, const Section& sec, const std::vector<MelodyNote>& tune, int bell, int low, double gain,
             int register_) {
    // Callers add both timbres beforehand, whichever one the variant uses. Variant 1 ignores the
    // tune's notes and needs just the chords.
    switch (sec.variant) {
        case 1: Answer(w, register_, bell, gain * 0.9); break;
        case 2: Melody(w, tune, low, gain * 0.8, -12); break;
        case 3: EchoMelody(w, tune, bell, gain, w.song().beat() * 0.75); break;
        default: Melody(w, tune, bell, gain); break;
    }
}

// Arpeggio over the bar's chord; pattern step 3 is the root an octave up.
void Arpeggio(Writer& w, const std::vector<int>& steps, double stepBeats, int octave, int timbre, double length,
              double gain) {
    const Song& s = w.song();
    // Four beats in steps of 0.25 give 16 notes, in steps of 0.5 give 8. The pattern restarts with
    // each bar, so a longer list would be cut off at the bar line.
    const int perBar = static_cast<int>(std::lround(s.beatsPerBar / stepBeats));
    for (std::size_t b = 0; b < s.chords.size(); ++b) {
        const Chord& c = s.chords[b];
        for (int k = 0; k < perBar; ++k) {
            const int idx = steps[static_cast<std::size_t>(k) % steps.size()];
            // Steps must lie within 0 to 3; another value would index outside the chord's three
            // tones.
            const int midi = (idx == 3 ? c.tones[0] + 12 : c.tones[static_cast<std::size_t>(idx)]) + 12 * octave;
            // Accent the beat slightly so the line breathes.
            const double accent = (k % 2 == 0) ? 1.0 : 0.8;
            w.Note(w.At(b, stepBeats * k), Mtof(midi), length, gain * accent, timbre);
        }
    }
}

// ---- the four themes ----

struct Theme {
    Song song;
    double level;  // brings the arrangement's loudest moment near kPeak
    void (*write)(Writer&, const Section&);
};

const Song kUnproductive{50, 4, {{{57, 60, 64}, 45}, {{53, 57, 60}, 41}, {{50, 53, 57}, 38}, {{52, 55, 59}, 40}}};
void WriteUnproductive(Writer& w, const Section& sec) {
    // A minor, slow and thin: dark pad, low drone, a few echoing plucks.
    const Song& s = w.song();
    Pads(w, w.Add(Pad(0.0, 1.6, 2.4)), 0.18);
    if (sec.bass) {
        const int bass = w.Add(Bass());
        for (std::size_t i = 0; i < s.chords.size(); ++i)
            w.Note(w.At(i), Mtof(s.chords[i].bass), s.bar() * 0.8, 0.3, bass);
    }
    const int pluck = w.Add(SoftPluck(2.0));
    // Under kPlan this sounds in passes 3, 5 and 6, beside answers and echoes, and stays out from
    // under the plain tune. The single loop uses variant 0 and so has no arpeggio here.
    if (sec.arp && sec.variant != 0) Arpeggio(w, {0, 1, 2, 1}, 1.0, 0, pluck, 1.5, 0.05);
    if (!sec.melody) return;
    static const std::vector<MelodyNote> tune = {{0, 0.5, 76, 1}, {0, 2.5, 69, 1}, {1, 1, 72, 1},
                                                 {1, 3, 69, 1},   {2, 0.5, 74, 1}, {2, 2, 65, 1},
                                                 {3, 1, 71, 1},   {3, 2.5, 67, 1}, {3, 3.5, 64, 1}};
    // The plucks ring for two seconds whatever their written length.
    std::vector<MelodyNote> ringing = tune;
    // The field counts beats, so two seconds have to be converted: at 50 bpm a beat lasts 1.2 s,
    // which makes 2 / 1.2 = 1.67 beats.
    for (MelodyNote& n : ringing) n.beats = 2.0 / s.beat();
    if (sec.variant == 1) return Answer(w, 64, pluck, 0.2);
    if (sec.variant == 2) return Melody(w, ringing, pluck, 0.16, -12);
    // Echoes at 0.6 s are this theme's own voice, in every other pass.
    Melody(w, ringing, pluck, 0.22);
    // Variants 0 and 3 both arrive here and sound alike, since the echoes are written without
    // asking for the variant.
    for (auto [echo, g] : {std::pair{0.6, 0.08}, std::pair{1.2, 0.03}})
        for (const MelodyNote& n : ringing)
            w.Note(w.At(static_cast<std::size_t>(n.bar), n.beat) + echo, Mtof(n.midi), 2.0, g, pluck);
}

const Song kBalanced{72,
                     4,
                     {{{60, 64, 67}, 48},
                      {{59, 62, 67}, 43},
                      {{57, 60, 64}, 45},
                      {{57, 60, 65}, 41},
                      {{57, 62, 65}, 38},
                      {{55, 59, 62}, 43}}};
// The percussion flag is not read, so this theme has no drums in any section.
void WriteBalanced(Writer& w, const Section& sec) {
    // C major, gentle: warm pad, eighth-note arpeggio, soft bass, a sparse bell.
    const Song& s = w.song();
    Pads(w, w.Add(Pad(0.5, 0.9, 1.6)), 0.14);
    if (sec.arp) Arpeggio(w, {0, 1, 2, 3, 2, 1, 0, 1}, 0.5, 1, w.Add(SoftPluck(1.2)), 1.2, 0.1);
    if (sec.bass) {
        const int bass = w.Add(Bass());
        for (std::size_t i = 0; i < s.chords.size(); ++i)
            for (double beat : {0.0, 2.0}) w.Note(w.At(i, beat), Mtof(s.chords[i].bass), s.beat() * 1.8, 0.28, bass);
    }
    if (!sec.melody) return;
    static const std::vector<MelodyNote> tune = {{0, 0, 79, 2}, {0, 3, 76, 1}, {1, 0, 74, 2}, {1, 3, 71, 1},
                                                 {2, 0, 76, 2}, {2, 3, 72, 1}, {3, 0, 77, 2}, {3, 3, 76, 1},
                                                 {4, 0, 74, 2}, {4, 3, 77, 1}, {5, 0, 79, 2}, {5, 3, 74, 1}};
    TheTune(w, sec, tune, w.Add(Bell()), w.Add(SoftPluck(1.5)), 0.12, 71);
}

const Song kStandart{90,
                     4,
                     {{{57, 60, 65}, 41},
                      {{57, 62, 65}, 38},
                      {{58, 62, 65}, 46},
                      {{55, 60, 64}, 48},
                      {{57, 60, 65}, 41},
                      {{57, 60, 64}, 45},
                      {{58, 62, 65}, 46},
                      {{55, 60, 64}, 48}}};
void WriteStandart(Writer& w, const Section& sec) {
    // F major, warmer and fuller: pad, walking bass, arpeggio, counter-melody, shaker.
    const Song& s = w.song();
    Pads(w, w.Add(Pad(1.0, 0.6, 1.2)), 0.12);
    if (sec.arp) Arpeggio(w, {0, 2, 1, 2, 0, 2, 1, 2}, 0.5, 1, w.Add(SoftPluck(0.9)), 0.9, 0.09);
    if (sec.bass) {
        const int bass = w.Add(Bass());
        for (std::size_t i = 0; i < s.chords.size(); ++i) {
            // The third note of the bar is a fifth above the bass: in bar 0, 41 is followed by 48
            // on beat 2.
            const int r = s.chords[i].bass;
            for (auto [beat, midi, len] : std::initializer_list<std::tuple<double, int, double>>{
                     {0.0, r, 1.4}, {1.5, r, 0.45}, {2.0, r + 7, 1.4}, {3.5, r, 0.45}})
                w.Note(w.At(i, beat), Mtof(midi), s.beat() * len, 0.26, bass);
        }
    }
    if (sec.melody) {
        static const std::vector<MelodyNote> tune = {
            {0, 0, 72, 2}, {0, 2, 69, 1}, {0, 3, 72, 1}, {1, 0, 74, 2}, {1, 2, 77, 1}, {1, 3, 76, 1}, {2, 0, 74, 3},
            {2, 3, 72, 1}, {3, 0, 67, 2}, {3, 2, 72, 1}, {3, 3, 76, 1}, {4, 0, 77, 2}, {4, 2, 76, 1}, {4, 3, 72, 1},
            {5, 0, 76, 2}, {5, 2, 72, 1}, {5, 3, 69, 1}, {6, 0, 74, 2}, {6, 2, 77, 2}, {7, 0, 76, 2}, {7, 2, 79, 2}};
        TheTune(w, sec, tune, w.Add(Bell()), w.Add(SoftPluck(1.2)), 0.2, 67);
    }
    if (sec.percussion) {
        // Gives each shake its own noise. Eight bars use 32 seeds, fewer than the step of 37
        // between passes, so pass 0 ends at 132 and pass 1 starts at 138 without sharing a seed.
        uint32_t seed = 101 + 37u * static_cast<uint32_t>(w.pass());
        for (std::size_t i = 0; i < s.chords.size(); ++i)
            for (int k = 0; k < 4; ++k) w.Shake(w.At(i, k + 0.5), 0.035, seed++);
    }
}

const Song kProductive{108,
                       4,
                       {{{62, 66, 69}, 38},
                        {{61, 64, 69}, 45},
                        {{62, 66, 71}, 47},
                        {{62, 67, 71}, 43},
                        {{62, 66, 69}, 38},
                        {{61, 64, 69}, 45},
                        {{62, 67, 71}, 43},
                        {{61, 64, 69}, 45}}};
void WriteProductive(Writer& w, const Section& sec) {
    // D major, lively: sixteenth arpeggio, pulsing bass, bright tune, soft kick.
    const Song& s = w.song();
    Pads(w, w.Add(Pad(0.8, 0.4, 0.9)), 0.1);
    // The sixteen steps of a quarter beat fill the four-beat bar exactly.
    if (sec.arp)
        Arpeggio(w, {0, 1, 2, 3, 2, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 1}, 0.25, 0, w.Add(BrightPluck()), 0.45, 0.085);
    if (sec.bass) {
        const int bass = w.Add(Bass());
        // Notes fall on half beats, the odd ones an octave higher and softer. Their written length
        // of 0.42 beat stays under the 0.5 step, which keeps the pulse separated.
        for (std::size_t i = 0; i < s.chords.size(); ++i)
            for (int k = 0; k < 8; ++k)
                w.Note(w.At(i, 0.5 * k), Mtof(s.chords[i].bass + (k % 2 ? 12 : 0)), s.beat() * 0.42,
                       k % 2 ? 0.16 : 0.26, bass);
    }
    if (sec.melody) {
        static const std::vector<MelodyNote> tune = {
            {0, 0, 78, 1.5},   {0, 1.5, 76, 0.5}, {0, 2, 74, 1}, {0, 3, 81, 1},   {1, 0, 76, 1.5},
            {1, 1.5, 73, 0.5}, {1, 2, 76, 1},     {1, 3, 81, 1}, {2, 0, 78, 1.5}, {2, 1.5, 74, 0.5},
            {2, 2, 78, 1},     {2, 3, 83, 1},     {3, 0, 83, 1}, {3, 1, 81, 1},   {3, 2, 79, 1},
            {3, 3, 74, 1},     {4, 0, 78, 1},     {4, 1, 81, 1}, {4, 2, 86, 2},   {5, 0, 85, 1},
            {5, 1, 83, 1},     {5, 2, 81, 1},     {5, 3, 76, 1}, {6, 0, 83, 1.5}, {6, 1.5, 81, 0.5},
            {6, 2, 79, 1},     {6, 3, 83, 1},     {7, 0, 81, 2}, {7, 2, 76, 1},   {7, 3, 73, 1}};
        TheTune(w, sec, tune, w.Add(Bell()), w.Add(SoftPluck(0.8)), 0.2, 74);
    }
    if (sec.percussion) {
        // The step of 41 again exceeds the 32 shakes of a pass, so passes do not share seeds.
        uint32_t seed = 201 + 41u * static_cast<uint32_t>(w.pass());
        for (std::size_t i = 0; i < s.chords.size(); ++i) {
            w.Kick(w.At(i), 0.45);
            w.Kick(w.At(i, 2), 0.4);
            for (int k = 0; k < 4; ++k) w.Shake(w.At(i, k + 0.5), 0.04, seed++);
        }
    }
}

const Theme* Find(std::string_view name) {
    // Has to stay static, because the returned pointer leads into it and a Writer refers to the
    // song inside. The first call copies the songs above, so they must already be constructed by
    // then.
    static const std::array<std::pair<std::string_view, Theme>, 4> kThemes = {{
        {"Unproductive", {kUnproductive, 20110.0, WriteUnproductive}},
        {"Balanced", {kBalanced, 19514.0, WriteBalanced}},
        {"Standart", {kStandart, 20498.0, WriteStandart}},
        {"Productive", {kProductive, 16005.0, WriteProductive}},
    }};
    for (const auto& [n, t] : kThemes)
        if (n == name) return &t;
    return nullptr;
}

// Writers append part after part, which leaves the events out of time order until this runs.
// Stable sorting keeps events with equal starts in the order they were written.
void SortByStart(Score& score) {
    std::stable_sort(score.events.begin(), score.events.end(),
                     [](const Event& a, const Event& b) { return a.start < b.start; });
}

}  // namespace

bool IsTheme(std::string_view name) { return Find(name) != nullptr; }

Score ThemeLoop(std::string_view name) {
    Score score;
    const Theme* t = Find(name);
    // An unknown name yields an empty score whose seconds stay 0.
    if (!t) return score;
    Writer w(score, t->song);
    w.Begin(0, 0);
    t->write(w, kFull);
    score.seconds = t->song.seconds();
    SortByStart(score);
    return score;
}

Score ThemeArrangement(std::string_view name) {
    Score score;
    const Theme* t = Find(name);
    if (!t) return score;
    const double pass = t->song.seconds();
    // Balanced needs ceil(120.5 / 20) = 7 passes, or 140 s; Standart, at 21.33 s a pass, needs 6,
    // or 128 s. The plan's size caps the count so that the index below stays in range.
    const int passes = std::min(static_cast<int>(kPlan.size()), static_cast<int>(std::ceil(120.5 / pass)));
    Writer w(score, t->song);
    for (int p = 0; p < passes; ++p) {
        // The pass number also varies the answers and the shaker seeds, so it must advance along
        // with the start time.
        w.Begin(pass * p, p);
        t->write(w, kPlan[static_cast<std::size_t>(p)]);
    }
    score.seconds = pass * passes;
    // ThemeLoop leaves the default of 1; the theme's level goes with the arrangement alone.
    score.level = t->level;
    SortByStart(score);
    return score;
}

}  // namespace regrow::content::sound

namespace regrow::content {
namespace {

using sound::Event;
using sound::Ramp;

// A theme's arrangement with its notes in the order they start, at one
// sample rate: the same for every stream of it, so arranged once (on the
// page ahead of the game scene, whose first frames start a theme) and shared.
struct ArrangedTheme {
    ArrangedTheme(sound::Score s, int rate) : score(std::move(s)) {
        // At least 1, since a score of no length would otherwise make the wrap below divide by
        // zero.
        period = std::max(1L, std::lround(score.seconds * rate));
        starts.reserve(score.events.size());
        order.reserve(score.events.size());
        // Tails that run past the end start again at the beginning, so the
        // repeat joins without a seam.
        for (std::size_t i = 0; i < score.events.size(); ++i) {
            // The second modulo brings negative values into range too: with a period of 1000, a
            // start of 1030 becomes 30 and -20 becomes 980.
            starts.push_back(((std::lround(score.events[i].start * rate) % period) + period) % period);
            order.push_back(i);
        }
        // Wrapping can undo the score's time order, hence another sort. starts is indexed by event
        // and order by rank, so starts[order[i]] never decreases.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return starts[a] < starts[b]; });
    }
    sound::Score score;
    long period = 1;
    std::vector<long> starts;
    std::vector<std::size_t> order;
};

std::shared_ptr<const ArrangedTheme> Arranged(std::string_view name, int rate) {
    static std::mutex mutex;
    // The rate is part of the key because periods and starts are counted in samples. Entries are
    // not removed, so an arrangement stays for later streams after the current ones end.
    static std::map<std::pair<std::string, int>, std::shared_ptr<const ArrangedTheme>> themes;
    // Held while arranging, so two callers asking for the same theme cannot build it twice; a
    // caller for another theme waits as well.
    std::lock_guard lock(mutex);
    auto& theme = themes[{std::string(name), rate}];
    if (!theme) theme = std::make_shared<const ArrangedTheme>(sound::ThemeArrangement(name), rate);
    return theme;
}

// Plays a score by synthesising each note while it sounds: a few hundred
// bytes per sounding voice, never the rendered piece.
class ThemeStream : public PcmStream {
public:
    ThemeStream(std::shared_ptr<const ArrangedTheme> theme, int rate)
        : theme_(std::move(theme)),
          score_(theme_->score),
          rate_(rate),
          period_(theme_->period),
          starts_(theme_->starts),
          order_(theme_->order) {
        // Start refuses voices beyond this number, so adding one never has to reallocate during
        // Read.
        voices_.reserve(kMaxVoices);
        mix_.resize(kBlock);
        // Smoothing factor of a one-pole low-pass at 2500 Hz; at a rate of 44100 it is about 0.30.
        shakeC_ = 1.0 - std::exp(-2.0 * sound::kPi * 2500.0 / rate_);
    }

    int sampleRate() const override { return rate_; }

    void Read(std::int16_t* out, int count) override {
        int done = 0;
        while (done < count) {
            StartDue();
            // A block stops where the next event starts, so notes begin on their exact sample:
            // with 1000 samples wanted and the next start 200 away, the first block is 200 long.
            long room = order_.empty() ? kBlock : NextStart() - pos_;
            const int n =
                static_cast<int>(std::min<long>({static_cast<long>(count - done), kBlock, std::max(1L, room)}));
            std::fill(mix_.begin(), mix_.begin() + n, 0.0);
            for (std::size_t v = 0; v < voices_.size();) {
                // A finished voice has already added its last samples. The last voice takes its
                // slot, and v stays put so that the moved voice is rendered in this block too.
                if (Render(voices_[v], n)) {
                    ++v;
                } else {
                    voices_[v] = voices_.back();
                    voices_.pop_back();
                }
            }
            for (int i = 0; i < n; ++i) out[done + i] = Limit(mix_[static_cast<std::size_t>(i)] * score_.level);
            pos_ += n;
            done += n;
        }
    }

private:
    static constexpr int kBlock = 512;
    static constexpr std::size_t kMaxVoices = 256;
    // A detuned timbre takes two lanes per partial, so this holds six such partials; further ones
    // are dropped.
    static constexpr std::size_t kMaxLanes = 12;

    struct Voice {
        Event::Kind kind = Event::Kind::Tone;
        long age = 0, length = 0;
        double gain = 0;
        // tones
        std::size_t lanes = 0;
        // Each lane is a damped oscillator: the complex number z is multiplied by c once per
        // sample, and its imaginary part is the output. This needs no sine call per sample.
        std::array<double, kMaxLanes> zr{}, zi{}, cr{}, ci{};
        double attack = 0, hold = 0, release = 0;
        double lr = 1, li = 0, tc = 1, ts = 0;
        bool tremolo = false;
        // kicks
        double phase = 0;
        // shakes
        sound::Noise noise{1};
        double a = 0, b = 0;
    };

    // Position on the stream's endless time line: with a period of 1000, an event at 30 in the
    // third repeat starts at 2030.
    long NextStart() const { return starts_[order_[next_]] + base_; }

    void StartDue() {
        if (order_.empty()) return;
        // Loops because several events can share a start. The period of at least 1 makes base_
        // grow at each wrap, so the loop ends.
        while (NextStart() <= pos_) {
            Start(score_.events[order_[next_]]);
            if (++next_ == order_.size()) {
                next_ = 0;
                base_ += period_;
            }
        }
    }

    void Start(const Event& e) {
        if (voices_.size() == kMaxVoices) return;  // never reached by our scores; a full bus drops the newest
        Voice v;
        v.kind = e.kind;
        v.gain = e.gain;
        if (e.kind == Event::Kind::Kick) {
            v.length = std::lround(e.length * rate_);
        } else if (e.kind == Event::Kind::Shake) {
            v.length = std::lround(e.length * rate_);
            v.noise = sound::Noise(e.seed);
        } else {
            const sound::Timbre& t = score_.timbres[static_cast<std::size_t>(e.timbre)];
            // The release comes on top of the written length: a 2 s note with a 1 s release sounds
            // for 3 s and begins to fade at hold.
            v.length = std::lround((e.length + t.release) * rate_);
            v.attack = t.attack * rate_;
            v.hold = e.length * rate_;
            v.release = t.release * rate_;
            // 1200 cents make an octave, so 5 cents would give 2^(5/1200), about 1.0029. One copy
            // is tuned up and the other down by this factor, each at half the amplitude.
            const double detune = t.detuneCents > 0.0 ? std::pow(2.0, t.detuneCents / 1200.0) : 1.0;
            const int copies = t.detuneCents > 0.0 ? 2 : 1;
            for (const sound::Partial& p : t.partials)
                for (int c = 0; c < copies && v.lanes < kMaxLanes; ++c) {
                    const double f = e.freq * p.ratio * (c == 0 ? detune : 1.0 / detune);
                    // Partials near or above half the sample rate would fold back as wrong
                    // pitches; at 44100 the limit is 19845 Hz. A skipped partial uses no lane.
                    if (f >= 0.45 * rate_) continue;
                    // Decay is a rate per second: after t seconds of samples the lane has shrunk
                    // to exp(-decay * t).
                    const double r = std::exp(-p.decay / rate_);
                    const double w = 2.0 * sound::kPi * f / rate_;
                    v.cr[v.lanes] = r * std::cos(w);
                    v.ci[v.lanes] = r * std::sin(w);
                    v.zr[v.lanes] = p.amp / copies;
                    ++v.lanes;
                }
            if (t.tremoloHz > 0.0) {
                const double trem = 2.0 * sound::kPi * t.tremoloHz / rate_;
                v.tremolo = true;
                v.tc = std::cos(trem);
                v.ts = std::sin(trem);
            }
        }
        voices_.push_back(v);
    }

    // Adds up to n samples of the voice; false once it has ended.
    bool Render(Voice& v, int n) {
        const int todo = static_cast<int>(std::min<long>(n, v.length - v.age));
        double* out = mix_.data();
        switch (v.kind) {
            case Event::Kind::Tone:
                for (int i = 0; i < todo; ++i) {
                    const double s = static_cast<double>(v.age + i);
                    // The comparison also spares a timbre without attack a division by zero.
                    // Without a release, the last sample lies no later than hold, so the division
                    // below is not reached either.
                    double e = s < v.attack ? Ramp(s / v.attack) : 1.0;
                    if (s > v.hold) e *= 1.0 - Ramp((s - v.hold) / v.release);
                    if (v.tremolo) {
                        // lr swings between 1 and -1, which moves the factor between 1.0 and 0.88.
                        e *= 0.94 + 0.06 * v.lr;
                        const double nr = v.lr * v.tc - v.li * v.ts;
                        v.li = v.lr * v.ts + v.li * v.tc;
                        v.lr = nr;
                    }
                    double acc = 0.0;
                    for (std::size_t k = 0; k < v.lanes; ++k) {
                        // Read before the rotation, so a lane's first sample is 0 and the note
                        // starts without a step.
                        acc += v.zi[k];
                        // Kept aside because the update of zi still needs the old zr.
                        const double nr = v.zr[k] * v.cr[k] - v.zi[k] * v.ci[k];
                        v.zi[k] = v.zr[k] * v.ci[k] + v.zi[k] * v.cr[k];
                        v.zr[k] = nr;
                    }
                    out[i] += v.gain * e * acc;
                }
                break;
            case Event::Kind::Kick: {
                const double length = static_cast<double>(v.length) / rate_;
                for (int i = 0; i < todo; ++i) {
                    const double t = static_cast<double>(v.age + i) / rate_;
                    // Falls from 120 Hz at the start to 45 Hz at the end by equal ratios, passing
                    // about 73.5 Hz halfway.
                    const double f = 120.0 * std::pow(45.0 / 120.0, t / length);
                    const double env = Ramp(t / 0.002) * std::exp(-14.0 * t) * Ramp((length - t) / 0.01);
                    out[i] += v.gain * env * std::sin(v.phase);
                    // Accumulated step by step because f changes with every sample; a sine of f
                    // times t would bend the pitch away from f.
                    v.phase += 2.0 * sound::kPi * f / rate_;
                }
                break;
            }
            case Event::Kind::Shake:
                for (int i = 0; i < todo; ++i) {
                    const double x = static_cast<double>(v.age + i) / static_cast<double>(v.length);
                    const double in = v.noise.Next();
                    // Two low-pass stages in a row; subtracting their result from the input below
                    // leaves the bright part of the noise. The factor 1 - x brings the end close
                    // to zero, so the cut is not heard as a click.
                    v.a += shakeC_ * (in - v.a);
                    v.b += shakeC_ * (v.a - v.b);
                    out[i] += v.gain * std::exp(-6.0 * x) * (1.0 - x) * (in - v.b);
                }
                break;
        }
        v.age += todo;
        return v.age < v.length;
    }

    // Linear up to a knee, then a soft approach to full scale: never a click of clipping.
    static std::int16_t Limit(double x) {
        // 30000 becomes 24000 + 8767 * (1 - exp(-6000 / 8767)), about 28345. The curve leaves the
        // knee with slope 1 and does not pass 32767, so the result fits 16 bits.
        constexpr double kKnee = 24000.0, kRoom = 32767.0 - kKnee;
        const double m = std::abs(x);
        double y = m <= kKnee ? m : kKnee + kRoom * (1.0 - std::exp(-(m - kKnee) / kRoom));
        return static_cast<std::int16_t>(std::lround(x < 0 ? -y : y));
    }

    // Must stay declared before the references below: members are initialised in declaration order
    // and those refer into this object, which the pointer also keeps alive.
    std::shared_ptr<const ArrangedTheme> theme_;
    const sound::Score& score_;
    int rate_;
    long period_;
    const std::vector<long>& starts_;
    const std::vector<std::size_t>& order_;
    std::size_t next_ = 0;
    long base_ = 0;  // samples of the whole repeats before this one
    long pos_ = 0;
    std::vector<Voice> voices_;
    std::vector<double> mix_;
    double shakeC_ = 0;
};

}  // namespace

std::unique_ptr<PcmStream> StreamTheme(std::string_view name, int sampleRate) {
    // Checked ahead of Arranged, so a refused name or rate leaves no entry in the cache.
    if (!sound::IsTheme(name) || sampleRate < 8000 || sampleRate > 192000) return nullptr;
    return std::make_unique<ThemeStream>(Arranged(name, sampleRate), sampleRate);
}

void ArrangeTheme(std::string_view name, int sampleRate) {
    // The result can be dropped because the cache keeps it. A stream must ask for the same rate to
    // find it; another rate is arranged anew.
    if (sound::IsTheme(name) && sampleRate >= 8000 && sampleRate <= 192000) Arranged(name, sampleRate);
}

}  // namespace regrow::content
