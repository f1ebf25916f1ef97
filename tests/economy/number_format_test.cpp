#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "economy/number_format.h"

namespace regrow {
namespace {

TEST(ShortNumber, TwoDecimalsUpToOneThousandThenMantissaAndExponent) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {1000, "1000.00"},
        {1000.01, "1.00e3"},
        {1000.5, "1.00e3"},
        {12345.678, "1.23e4"},
        {2500000, "2.50e6"},
        {999999.999, "10.00e5"},
        {-5, "-5.00"},
        {-3, "-3.00"},
        {-2000, "-2000.00"},
        {2562.890625, "2.56e3"},
        {318.75, "318.75"},
        {2358.75, "2.36e3"},
        {1e15, "1.00e15"},
        {1.5e300, "1.50e300"},
        {-0.001, "0.00"},
        // A damaged save's absurd negative stays short enough to read.
        {-1e15, "-1000000000000000.00"},
        {-1.7976931348623157e308, "-1.80e308"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortNumber(c.x), c.text) << c.x;
}

TEST(PlainNumber, GeneralFormWithFifteenDigitsForDoubleAndSevenForFloat) {
    const struct {
        double x;
        const char* text;
    } doubles[] = {
        {1, "1"},
        {2.5, "2.5"},
        {10, "10"},
        {1e15, "1E+15"},
        {1e14, "100000000000000"},
        {0.00001, "1E-05"},
        {0.0001, "0.0001"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {-2.5, "-2.5"},
        {0, "0"},
    };
    for (const auto& c : doubles) EXPECT_EQ(PlainNumber(c.x), c.text) << c.x;

    const struct {
        float x;
        const char* text;
    } floats[] = {
        {1e7f, "1E+07"}, {1234567.0f, "1234567"}, {0.1f, "0.1"}, {2.75f, "2.75"}, {1.0f / 3, "0.3333333"},
    };
    for (const auto& c : floats) EXPECT_EQ(PlainNumber(c.x), c.text) << c.x;
}

TEST(RateLabel, NextValueKeepsTheCurrentExponent) {
    const std::string tail = "\n <color=white>per tap</color>";
    const struct {
        double v, k;
        const char* now;
        const char* next;
    } cases[] = {
        {1, 2, "1.00", "2.00"},
        {1, 2.75, "1.00", "2.75"},
        {600, 2, "600.00", "1200.00"},
        {1000, 2, "1000.00", "2000.00"},
        {2048, 2, "2.05e3", "4.10e3"},
        {6000, 2, "6.00e3", "12.00e3"},
        {5000, 2.75, "5.00e3", "13.75e3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RateLabel(c.v, c.k, tail),
                  std::string("<color=white>") + c.now + "</color> <color=green>> " + c.next + "</color>" + tail)
            << c.v;
}

// The texts are kept by value and form between calls: values that share a
// place in that memory, the same value in its other forms and -0 beside 0
// each still get their own text.
TEST(ShortNumber, TextsKeptBetweenCallsNeverMixValuesOrForms) {
    auto fixed = [](double x) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", x);
        return std::string(buf) == "-0.00" ? std::string("0.00") : std::string(buf);
    };
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 3000; ++i) {
            const double x = i * 0.3 - 100;  // up to 800: the fixed form
            ASSERT_EQ(ShortNumber(x), fixed(x)) << x;
        }
    EXPECT_EQ(PlainNumber(0.1), "0.1");
    EXPECT_EQ(ShortNumber(0.1), "0.10");
    EXPECT_EQ(PlainNumber(0.1f), "0.1");
    EXPECT_EQ(PlainNumber(-0.0), "0");
    EXPECT_EQ(ShortNumber(-0.0), "0.00");
    EXPECT_EQ(ShortNumber(0.0), "0.00");
}

// The two decimals are made without printf: they must still be printf's to
// the last digit, ties (0.125, 2.675 as stored) and all, small or large.
TEST(ShortNumber, TwoDecimalsAreWhatPrintfWrites) {
    auto printed = [](double x) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.2f", x);
        return std::string(buf) == "-0.00" ? std::string("0.00") : std::string(buf);
    };
    std::vector<double> xs = {0.125,
                              0.375,
                              2.675,
                              1.005,
                              0.005,
                              0.015,
                              0.045,
                              -0.005,
                              -0.125,
                              999.995,
                              1e-300,
                              5e-324,
                              -1e-5,
                              999.999,
                              1000.0,
                              -1e14,
                              -9.99e14,
                              -450359962737049.5,
                              -999999999999999.875,
                              0.0049999999999999999};
    for (int k = -800; k <= 8000; ++k) xs.push_back(k / 8.0);  // every tie of a hundredth an eighth makes
    double sum = 0;
    for (int f = 0; f < 20000; ++f) xs.push_back(sum += 1.0 / 60);  // the cash of an idle minute or five
    std::uint64_t r = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        r ^= r << 13, r ^= r >> 7, r ^= r << 17;
        xs.push_back(static_cast<double>(r >> 11) / 9007199254740992.0 * std::pow(10.0, static_cast<int>(r % 19) - 3));
    }
    for (double x : xs) {
        const double y = x > 1000 ? -x : x;  // large ones keep the fixed form only below zero
        if (y >= -1e15) {
            ASSERT_EQ(ShortNumber(y), printed(y)) << y;
        }
    }
}

}  // namespace
}  // namespace regrow
