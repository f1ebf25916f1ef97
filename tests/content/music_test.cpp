/*
 * Checks the theme music at two levels: as scores, where note lists from ThemeLoop and
 * ThemeArrangement are compared, and as sound, where StreamTheme's samples are pulled through
 * Play. The score test cuts an arrangement into passes of one chord loop and looks for an early
 * repeat. The sound test plays past one full period, so level, seam and replay are all judged from
 * one buffer.
 */
#include "content/sound/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace regrow::content {
namespace {

constexpr const char* kThemes[] = {"Unproductive", "Balanced", "Standart", "Productive"};

// Reads a stream in uneven pieces, as an audio callback would.
std::vector<std::int16_t> Play(PcmStream& s, long samples) {
    // Piece lengths run from 300 to 1199 samples, starting 300, 397, 494; the last is cut to what
    // remains, so exactly the requested count is filled.
    std::vector<std::int16_t> out(static_cast<std::size_t>(samples));
    long at = 0;
    for (int piece = 0; at < samples; ++piece) {
        const int n = static_cast<int>(std::min<long>(samples - at, 300 + (piece * 97) % 900));
        s.Read(out.data() + at, n);
        at += n;
    }
    return out;
}

TEST(ThemeMusic, EachThemeRunsAtLeastTwoMinutesBeforeTheWholeRepeats) {
    for (const char* name : kThemes) {
        SCOPED_TRACE(name);
        const sound::Score loop = sound::ThemeLoop(name);
        const sound::Score all = sound::ThemeArrangement(name);
        // An assert, as this length is the divisor for the pass count below.
        ASSERT_GT(loop.seconds, 0);
        EXPECT_GE(all.seconds, 120.0);
        // Sections are passes over the chord loop; no shift of fewer passes
        // than the whole maps the arrangement onto itself.
        const int passes = static_cast<int>(std::lround(all.seconds / loop.seconds));
        auto passOf = [&](int p) {
            std::vector<std::tuple<long, long, long, int>> notes;
            for (const sound::Event& e : all.events) {
                double t = e.start - p * loop.seconds;
                // The tolerance puts a note lying a rounding error before a boundary into the
                // later pass, and into that one alone.
                if (t < -1e-9 || t >= loop.seconds - 1e-9) continue;
                notes.emplace_back(std::lround(t * 1000), std::lround(e.freq * 10), std::lround(e.gain * 1000),
                                   static_cast<int>(e.kind));
            }
            // Sorted, so two passes holding the same notes in a different order still compare
            // equal.
            std::sort(notes.begin(), notes.end());
            return notes;
        };
        // With a 20 s loop and a 120 s arrangement there are 6 passes, and shifts 1 to 5 are
        // tried, wrapping at the end.
        for (int shift = 1; shift < passes; ++shift) {
            bool same = true;
            for (int p = 0; p < passes && same; ++p) same = passOf(p) == passOf((p + shift) % passes);
            EXPECT_FALSE(same) << "repeats after " << shift * loop.seconds << " s";
        }
    }
}

TEST(ThemeMusic, AStreamedThemePlaysAtTheClipsLevelAndLoopsWithoutAClick) {
    for (const char* name : kThemes) {
        SCOPED_TRACE(name);
        auto stream = StreamTheme(name, 22050);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->sampleRate(), 22050);
        const double seconds = sound::ThemeArrangement(name).seconds;
        const long period = std::lround(seconds * 22050);
        auto samples = Play(*stream, period + 22050);
        int peak = 0, largestStep = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
            // The step into the repeat is left out, or the seam would be measured against itself.
            if (static_cast<long>(i) != period)
                largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
        }
        // The -9 dB floor is a peak of about 11627; a silent stream gives minus infinity and
        // fails.
        const double peakDb = 20.0 * std::log10(peak / 32768.0);
        EXPECT_GT(peakDb, -9.0);
        EXPECT_LT(peak, 32767);
        // Across the repeat the wave goes on as anywhere else.
        const std::size_t p = static_cast<std::size_t>(period);
        EXPECT_LE(std::abs(samples[p] - samples[p - 1]), largestStep);
        // The same name plays the same music from its start.
        auto again = StreamTheme(name, 22050);
        EXPECT_EQ(Play(*again, 22050), std::vector<std::int16_t>(samples.begin(), samples.begin() + 22050));
    }
    EXPECT_EQ(StreamTheme("ClickSound"), nullptr);
    EXPECT_EQ(StreamTheme("Nothing"), nullptr);
}

}  // namespace
}  // namespace regrow::content
