#include "content/sound/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace {

using regrow::content::SynthClip;
using regrow::content::Synthesize;
using regrow::content::SynthesizeAll;

struct Expected {
    const char* name;
    bool loop;
    double minSeconds;
    double maxSeconds;
};

// The game looks clips up by these exact names. TapSound must be over before
// the next tap at five taps a second.
constexpr Expected kClips[] = {
    {"ClickSound", false, 0.02, 0.3},       {"FailSound", false, 0.15, 0.8},         {"TapSound", false, 0.03, 0.2},
    {"ScreenChangeSound", false, 0.1, 0.8}, {"PropertyTitleSound", false, 0.1, 1.2}, {"CoinSound", false, 0.1, 1.0},
    {"Unproductive", true, 16.0, 24.0},     {"Balanced", true, 16.0, 24.0},          {"Standart", true, 16.0, 24.0},
    {"Productive", true, 16.0, 24.0},
};

int Peak(const SynthClip& c) {
    int peak = 0;
    for (int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

double Seconds(const SynthClip& c) { return static_cast<double>(c.samples.size()) / c.sampleRate; }

// Largest sample-to-sample step among `span` samples either side of the seam,
// not counting the seam itself.
int LargestStepNearSeam(const std::vector<int16_t>& s, std::size_t span) {
    int largest = 0;
    for (std::size_t i = 0; i + 1 < span; ++i) {
        largest = std::max(largest, std::abs(s[i + 1] - s[i]));
        const std::size_t j = s.size() - 1 - i;
        largest = std::max(largest, std::abs(s[j] - s[j - 1]));
    }
    return largest;
}

TEST(SynthTest, EveryClipHasItsNameLengthLoopFlagAndLevel) {
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e.name);
        const SynthClip c = Synthesize(e.name);
        EXPECT_EQ(c.name, e.name);
        EXPECT_EQ(c.sampleRate, 44100);
        EXPECT_EQ(c.loop, e.loop);
        ASSERT_FALSE(c.samples.empty());
        EXPECT_GE(Seconds(c), e.minSeconds);
        EXPECT_LE(Seconds(c), e.maxSeconds);
        // Never at full scale (that would be clipping), and near -6 dBFS so every
        // clip sits at the same level in the mix.
        const double peakDb = 20.0 * std::log10(Peak(c) / 32768.0);
        EXPECT_LT(Peak(c), 32767);
        EXPECT_GT(peakDb, -9.0);
        EXPECT_LT(peakDb, -4.0);
    }
}

TEST(SynthTest, EffectsStartAndEndInSilence) {
    // A clip that starts or stops away from zero pops when played.
    for (const Expected& e : kClips) {
        if (e.loop) continue;
        SCOPED_TRACE(e.name);
        const SynthClip c = Synthesize(e.name);
        ASSERT_FALSE(c.samples.empty());
        EXPECT_LE(std::abs(c.samples.front()), 64);
        EXPECT_LE(std::abs(c.samples.back()), 64);
    }
}

TEST(SynthTest, MusicLoopsJoinWithoutAClick) {
    for (const Expected& e : kClips) {
        if (!e.loop) continue;
        SCOPED_TRACE(e.name);
        const SynthClip c = Synthesize(e.name);
        ASSERT_GT(c.samples.size(), 1000u);
        const int nearby = LargestStepNearSeam(c.samples, 256);
        const int seam = std::abs(c.samples.front() - c.samples.back());
        // The jump from the last sample back to the first is no bigger than the
        // ordinary steps around it, and the loop starts on a zero crossing.
        EXPECT_LE(seam, nearby);
        EXPECT_LE(std::abs(c.samples.front()), nearby);
    }
}

TEST(SynthTest, SynthesizeAllGivesEveryClipOnceAndMatchesSingleCalls) {
    const std::vector<SynthClip> all = SynthesizeAll();
    ASSERT_EQ(all.size(), std::size(kClips));
    std::set<std::string> names;
    for (const SynthClip& c : all) {
        names.insert(c.name);
        const SynthClip again = Synthesize(c.name);
        EXPECT_EQ(c.loop, again.loop) << c.name;
        EXPECT_TRUE(c.samples == again.samples) << c.name << " differs between calls";
    }
    for (const Expected& e : kClips) EXPECT_EQ(names.count(e.name), 1u) << e.name;
}

TEST(SynthTest, LengthFollowsTheSampleRate) {
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e.name);
        const SynthClip hi = Synthesize(e.name, 44100);
        const SynthClip lo = Synthesize(e.name, 22050);
        EXPECT_EQ(lo.sampleRate, 22050);
        EXPECT_NEAR(Seconds(lo), Seconds(hi), 0.002);
        EXPECT_LT(Peak(lo), 32767);
    }
}

TEST(SynthTest, UnknownNamesAndBadRatesGiveEmptyClips) {
    for (const char* name : {"", "clicksound", "Standard", "TapSound ", "Productive\n"}) {
        SCOPED_TRACE(name);
        const SynthClip c = Synthesize(name);
        EXPECT_TRUE(c.samples.empty());
        EXPECT_FALSE(c.loop);
    }
    for (int rate : {0, -44100, 100, 1000000}) {
        SCOPED_TRACE(rate);
        EXPECT_TRUE(Synthesize("TapSound", rate).samples.empty());
    }
}

}  // namespace
