/*
 * Compares the project's own number writing and reading with std::to_chars and std::from_chars,
 * which serve as the reference. Writing is tested on random bit patterns, on values like those a
 * running game produces and on edge cases; reading on odd texts and on many generated decimals.
 * Results must agree in text, in error code, in where parsing stopped and in the bits of the
 * value. The random generators have fixed seeds, so a failure comes back on the next run.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/core/charconv.h"

namespace regrow {
namespace {

// The web build writes floats with our own routine: every text must be the
// one the native standard library writes, or records would differ between
// the two builds.
template <class F>
std::string Ours(F v) {
    char buf[512];
    auto r = port::ShortestChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    // The routine writes no closing zero, so the string is cut at the returned pointer.
    return std::string(buf, r.ptr);
}
template <class F>
std::string Standard(F v) {
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Random bits reach every exponent, tiny subnormals and infinities included, which random numbers
// from a range would hardly touch. Bits must be as wide as F: for float the cast keeps the low 32
// of the 64 bits. The loop gives up after five mismatches to keep a broken build's output short.
template <class F, class Bits>
void CompareRandomBits(int count, std::uint64_t seed) {
    std::mt19937_64 gen(seed);
    int mismatches = 0;
    for (int i = 0; i < count && mismatches < 5; ++i) {
        const F v = std::bit_cast<F>(static_cast<Bits>(gen()));
        // NaNs come with many bit patterns and their text is not compared here.
        if (std::isnan(v)) continue;
        const std::string a = Ours(v), b = Standard(v);
        if (a != b) {
            ++mismatches;
            ADD_FAILURE() << "ours " << a << " standard " << b;
        }
    }
}

TEST(Charconv, ShortestFloatTextsMatchTheStandardLibrary) { CompareRandomBits<float, std::uint32_t>(300000, 1); }
TEST(Charconv, ShortestDoubleTextsMatchTheStandardLibrary) { CompareRandomBits<double, std::uint64_t>(200000, 2); }

// What records change every frame (sums of frame times, cash, rates) is
// written by exact integer arithmetic rather than the search: each of those
// texts too, across that range, with its ties and powers of two.
TEST(Charconv, TextsOfChangingValuesMatchTheStandardLibrary) {
    std::mt19937_64 gen(3);
    int mismatches = 0;
    // Taking auto keeps a float a float. Widened to double, it would be written with more digits
    // and test the wrong routine.
    auto check = [&](auto v) {
        if (mismatches < 5 && Ours(v) != Standard(v)) {
            ++mismatches;
            ADD_FAILURE() << "ours " << Ours(v) << " standard " << Standard(v);
        }
    };
    double cash = 0;
    float timer = 0;
    for (int f = 0; f < 100000; ++f) {
        // The sum of rounded steps drifts off round numbers, so its shortest text tends to be
        // long, much like a stored timer. The assignment hands on the new sum, so each step is
        // checked.
        check(cash += 1.0 / 60);
        check(timer += 1.0f / 60);
        check(cash * 2.75);
    }
    for (int i = 0; i < 200000; ++i) {
        // Shifting by 11 leaves 53 bits, which a double holds exactly. Scaling by 2^-63 to 2^0
        // then spreads the values from about 0.001 up to 2^53, the range of the exact arithmetic.
        const double x = std::ldexp(static_cast<double>(gen() >> 11), static_cast<int>(gen() % 64) - 63);
        check(x);
        check(static_cast<float>(x));
        check(std::nextafter(x, 0.0));
    }
    // Below a power of two, neighbouring values lie half as far apart as above it, so the range
    // that rounds back to the number is lopsided. The neighbour just below is checked too.
    for (int k = -12; k <= 60; ++k) {
        check(std::ldexp(1.0, k));
        check(std::ldexp(1.0f, k));
        check(std::nextafter(std::ldexp(1.0, k), 0.0));
    }
    // Here are 2^53 - 1, the largest odd integer a double holds, 2^52 - 0.5, where the last bit is
    // worth a half, and the smallest positive double.
    for (double x : {0.001, 0.1, 0.3, 1e15, 9007199254740991.0, 4503599627370495.5, 123456.789, 5e-324}) check(x);
}

TEST(Charconv, EdgeValuesMatchTheStandardLibrary) {
    std::mt19937_64 gen(3);
    std::uniform_real_distribution<double> game(0, 1e7);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1,
                                  0.1,
                                  0.3,
                                  2.75,
                                  1e-5,
                                  1e-4,
                                  123456.7,
                                  1e15,
                                  1e16,
                                  1e21,
                                  1e22,
                                  1e23,
                                  5e-324,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  9007199254740993.0,
                                  123456789012.0,
                                  1.5e300};
    for (int k = -60; k <= 60; ++k) values.push_back(std::ldexp(1.0, k));  // the uneven gaps at powers of two
    for (int k = -30; k <= 30; ++k) values.push_back(std::pow(10.0, k));
    for (int i = 0; i < 2000; ++i) values.push_back(std::round(game(gen) * 100) / 100);  // cash-like
    for (double d : values) {
        EXPECT_EQ(Ours(d), Standard(d)) << d;
        const float f = static_cast<float>(d);
        EXPECT_EQ(Ours(f), Standard(f)) << f;
    }
    // From the smallest subnormal float, 2^-149, to the largest power of two a float can hold.
    for (int k = -149; k <= 127; ++k) {
        const float f = std::ldexp(1.0f, k);
        EXPECT_EQ(Ours(f), Standard(f)) << k;
    }
    // Recent texts are kept by bit pattern: a second write is the same text,
    // and a short buffer is still refused.
    for (double d : values) EXPECT_EQ(Ours(d), Ours(d)) << d;
    // 0.125 takes five characters and there is room for three. The second pass meets a text that
    // may already be kept, and the size has to be checked there as well.
    char small[3];
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(port::ShortestChars(small, small + sizeof small, 0.125f).ec, std::errc::value_too_large);
}

TEST(Charconv, ParsingMatchesTheStandardLibrary) {
    const char* texts[] = {"0",
                           "-0",
                           "1",
                           "2.75",
                           "1e5",
                           "1E+05",
                           "-1.5e-3",
                           ".5",
                           "5.",
                           "1e",
                           "1e+",
                           "12abc",
                           "inf",
                           "-Infinity",
                           "nan",
                           "1e400",
                           "1e-400",
                           "1e-40",
                           "+1",
                           " 1",
                           "",
                           "-",
                           ".",
                           "0x10",
                           "3.4028235e38",
                           "3.4028236e38",
                           "123456789012345678901234567890"};
    // The list covers texts read in part and texts refused. In "1e" the number ends before the e
    // and in "0x10" after the first 0, so the end pointer matters as much as the value. A leading
    // plus or space is refused, as in from_chars. 3.4028235e38 is the largest float, while
    // 3.4028236e38 is too big for float but fits a double.
    for (const char* t : texts) {
        const char* end = t + std::strlen(t);
        float a = 7, b = 7;
        double c = 7, d = 7;
        auto ra = port::ParseChars(t, end, a);
        auto rb = std::from_chars(t, end, b);
        auto rc = port::ParseChars(t, end, c);
        auto rd = std::from_chars(t, end, d);
        EXPECT_EQ(ra.ec, rb.ec) << t;
        EXPECT_EQ(ra.ptr, rb.ptr) << t;
        EXPECT_EQ(rc.ec, rd.ec) << t;
        EXPECT_EQ(rc.ptr, rd.ptr) << t;
        if (rb.ec == std::errc()) {
            // Comparing bytes tells -0 from 0, which == would not. NaN is the exception, as two
            // NaNs may differ in their bits.
            EXPECT_TRUE(std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b))) << t;
            EXPECT_TRUE(std::memcmp(&c, &d, sizeof c) == 0 || (std::isnan(c) && std::isnan(d))) << t;
        }
    }
}

}  // namespace
}  // namespace regrow

namespace regrow {
namespace {

// Plain decimals take a shorter way than the rest: every length of digits
// and every place of the point, and the texts records hold (shortest ones),
// must read to the very bits the standard library reads.
TEST(Charconv, PlainDecimalsParseToTheStandardLibrarysBits) {
    std::mt19937_64 gen(3);
    int mismatches = 0;
    auto check = [&](const std::string& t) {
        // Both start at 7, so if a parse fails and leaves its value alone, the bytes still have to
        // match.
        double ours = 7, standard = 7;
        auto a = port::ParseChars(t.data(), t.data() + t.size(), ours);
        auto b = std::from_chars(t.data(), t.data() + t.size(), standard);
        if (a.ec != b.ec || a.ptr != b.ptr || std::memcmp(&ours, &standard, sizeof ours) != 0) {
            if (++mismatches <= 5) ADD_FAILURE() << t;
        }
    };
    for (int i = 0; i < 200000; ++i) {
        // Up to 17 digits, as many as a double ever needs to be read back exactly.
        const int digits = 1 + static_cast<int>(gen() % 17);
        std::string t = gen() % 2 ? "-" : "";
        std::string ds;
        for (int d = 0; d < digits; ++d) ds += static_cast<char>('0' + gen() % 10);
        const auto point = static_cast<std::size_t>(gen() % (digits + 1));
        // Digits 12345 with the point at 2 give 12.345. Position 0 leaves the point out, and the
        // last position gives a text that ends in a point.
        t += point == 0 ? ds : ds.substr(0, point) + "." + ds.substr(point);
        check(t);
        // Shortest texts of random doubles bring in exponents and extreme sizes, which the
        // decimals above lack.
        const double v = std::bit_cast<double>(static_cast<std::uint64_t>(gen()));
        if (!std::isnan(v) && !std::isinf(v)) check(Standard(v));
    }
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and must go to the even one. The
    // others sit around 15 to 17 digits, where the digits may no longer fit a double exactly.
    for (const char* t : {"0.1", "0.2", "0.3", "1.7976931348623157", "9007199254740993", "999999999999999",
                          "0.000000000000001", "123456789012345", "1234567890123456"})
        check(t);
}

// The settings and the stats file take a value only when all of it is a number.
TEST(Charconv, ReadWholeTakesOnlyAWholeNumber) {
    // Refused are an empty text, a rest after the number, a leading space and a number too large
    // for a double. The value is checked just where the read succeeds.
    const struct {
        const char* text;
        bool read;
    } cases[] = {{"0.25", true}, {"-3e2", true}, {"", false}, {"2x", false}, {" 2", false}, {"1e999", false}};
    for (const auto& c : cases) {
        double v = 7;
        EXPECT_EQ(port::ReadWhole(c.text, v), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(v, std::strtod(c.text, nullptr)) << c.text;
        }
    }
}

}  // namespace
}  // namespace regrow
