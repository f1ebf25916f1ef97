#include "platform/core/charconv.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace regrow::port {
namespace {

// A decimal: digits × 10^(exponent - digits + 1), i.e. d.ddd e exponent.
struct Decimal {
    std::uint64_t digits = 0;
    int count = 0;
    int exponent = 0;
};

template <class F>
F ReadBack(const char* s) {
    if constexpr (std::is_same_v<F, float>)
        return std::strtof(s, nullptr);
    else
        return std::strtod(s, nullptr);
}

// The nearest decimal of `count` digits to a, correctly rounded (printf's
// conversion is exact).
template <class F>
Decimal Nearest(F a, int count) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*e", count - 1, static_cast<double>(a));
    Decimal d;
    d.count = count;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
    d.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    return d;
}

std::uint64_t Pow10(int n) {
    std::uint64_t r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

template <class F>
bool RoundTrips(const Decimal& d, F a) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%llue%d", static_cast<unsigned long long>(d.digits), d.exponent - d.count + 1);
    return ReadBack<F>(buf) == a;
}

// The same by exact integer arithmetic, where the value's bounds scaled by a
// power of ten fit in 128 bits: 2^-10 <= a < 2^(mantissa bits), which holds
// what the records change every frame (the cash, timers). The interval of
// texts that read back as `a` is searched one more decimal place at a time;
// at the first place with any, the one nearest `a` (ties to even) is taken,
// as the standard library's shortest form does. False outside that range.
template <class F>
bool ShortestExact(F a, Decimal& out) {
    __extension__ typedef unsigned __int128 U128;
    constexpr int kBits = std::numeric_limits<F>::digits;
    int e2 = 0;
    const F f = std::frexp(a, &e2);  // a = f * 2^e2, f in [0.5, 1)
    if (e2 < -9 || e2 > kBits) return false;
    const auto m = static_cast<std::uint64_t>(std::ldexp(f, kBits));  // a = m / 2^(kBits - e2)
    const int shift = kBits - e2 + 2;                                 // the bounds in quarters of a unit
    const U128 denominator = U128{1} << shift;
    const U128 value = U128{m} << 2;
    // Just above a power of two the gap below is half the gap above.
    const U128 lower = value - (m == (std::uint64_t{1} << (kBits - 1)) ? 1 : 2);
    const U128 upper = value + 2;
    const bool inclusive = m % 2 == 0;  // reading back rounds a tie to the even mantissa
    U128 scale = 1;
    for (int place = 0; place <= std::numeric_limits<F>::max_digits10 + 3; ++place, scale *= 10) {
        const U128 lo = lower * scale, hi = upper * scale, v = value * scale;
        U128 first = lo >> shift;
        if ((lo & (denominator - 1)) != 0 || !inclusive) ++first;
        U128 last = hi >> shift;
        if ((hi & (denominator - 1)) == 0 && !inclusive) {
            if (last == 0) continue;
            --last;
        }
        if (first > last) continue;
        U128 n = v >> shift;
        const U128 rest = v & (denominator - 1), half = denominator >> 1;
        if (rest > half || (rest == half && (n & 1) != 0)) ++n;
        n = n < first ? first : (n > last ? last : n);
        auto digits = static_cast<std::uint64_t>(n);
        int count = 0;
        for (std::uint64_t t = digits; t != 0; t /= 10) ++count;
        out.exponent = count - 1 - place;
        while (digits % 10 == 0) {
            digits /= 10;
            --count;
        }
        out.digits = digits;
        out.count = count;
        return true;
    }
    return false;
}

// Shortest digits that read back as a, and among those the nearest to it.
template <class F>
Decimal Shortest(F a) {
    if (Decimal exact; ShortestExact(a, exact)) return exact;
    int exp2 = 0;
    const bool powerOfTwo = std::frexp(a, &exp2) == F(0.5);
    // Just above a power of two the gap below is half the gap above, so the
    // nearest candidate can miss while the one above it still reads back.
    auto fits = [&](int count, Decimal& out) {
        Decimal d = Nearest(a, count);
        if (RoundTrips(d, a)) {
            out = d;
            return true;
        }
        if (!powerOfTwo) return false;
        Decimal up = d;
        if (++up.digits == Pow10(count)) {
            up.digits = Pow10(count - 1);
            ++up.exponent;
        }
        if (!RoundTrips(up, a)) return false;
        out = up;
        return true;
    };
    int lo = 1, hi = std::numeric_limits<F>::max_digits10;
    Decimal best = Nearest(a, hi);
    // What changes between frames is mostly a sum of small steps (the cash, a
    // timer), which needs all but a digit or two: looking there first, such a
    // value takes two rounds of printf and strtod rather than four or five.
    if (Decimal d; fits(hi - 2, d)) {
        best = d;
        hi -= 2;
    } else {
        lo = hi - 1;
    }
    while (lo < hi) {  // reading back is monotonic in the digit count
        const int mid = (lo + hi) / 2;
        Decimal d;
        if (fits(mid, d)) {
            best = d;
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    if (best.count != lo) fits(lo, best);
    while (best.count > 1 && best.digits % 10 == 0) {
        best.digits /= 10;
        --best.count;
    }
    return best;
}

// Writes d in fixed or exponent form, whichever is shorter.
std::size_t Format(const Decimal& d, double exact, bool negative, char* out) {
    char digits[24] = {};
    const int n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, d.digits).ptr - digits);
    const int e = d.exponent;
    char sci[48], fixed[400];
    std::size_t sl = 0, fl = 0;
    sci[sl++] = digits[0];
    if (n > 1) {
        sci[sl++] = '.';
        for (int i = 1; i < n; ++i) sci[sl++] = digits[i];
    }
    sci[sl++] = 'e';
    sci[sl++] = e < 0 ? '-' : '+';
    const int magnitude = e < 0 ? -e : e;
    if (magnitude < 10) sci[sl++] = '0';
    sl = static_cast<std::size_t>(std::to_chars(sci + sl, sci + sizeof sci, magnitude).ptr - sci);
    if (e >= n - 1) {
        for (int i = 0; i < n; ++i) fixed[fl++] = digits[i];
        for (int i = 0; i < e - n + 1; ++i) fixed[fl++] = '0';
    } else if (e >= 0) {
        for (int i = 0; i < n; ++i) {
            fixed[fl++] = digits[i];
            if (i == e) fixed[fl++] = '.';
        }
    } else {
        fixed[fl++] = '0';
        fixed[fl++] = '.';
        for (int i = 0; i < -e - 1; ++i) fixed[fl++] = '0';
        for (int i = 0; i < n; ++i) fixed[fl++] = digits[i];
    }
    std::size_t len = 0;
    if (negative) out[len++] = '-';
    const bool useFixed = fl <= sl;
    if (useFixed && e >= n - 1) {
        // A whole number is written out exactly, not as its shortest digits
        // padded with zeros (the same length).
        if (exact < 9223372036854775808.0 && exact == std::trunc(exact))
            return static_cast<std::size_t>(
                std::to_chars(out + len, out + len + 24, static_cast<std::uint64_t>(exact)).ptr - out);
        return len + static_cast<std::size_t>(std::snprintf(out + len, 400, "%.0f", exact));
    }
    std::memcpy(out + len, useFixed ? fixed : sci, useFixed ? fl : sl);
    return len + (useFixed ? fl : sl);
}

// The last texts written, by bit pattern: records hold the same values frame
// after frame, and a search costs several printf/strtod rounds.
template <class F>
struct RecentTexts {
    static constexpr std::size_t kSlots = 1024, kMaxText = 30;
    struct Slot {
        std::uint64_t bits = 0;
        unsigned char length = 0;  // 0: empty
        char text[kMaxText];
    };
    Slot slots[kSlots];
    static std::uint64_t Bits(F v) {
        if constexpr (sizeof(F) == 4) {
            std::uint32_t b;
            std::memcpy(&b, &v, 4);
            return b;
        } else {
            std::uint64_t b;
            std::memcpy(&b, &v, 8);
            return b;
        }
    }
    Slot& For(std::uint64_t bits) { return slots[(bits * 0x9E3779B97F4A7C15ull) >> 54]; }
};

template <class F>
std::to_chars_result ShortestImpl(char* first, char* last, F v) {
    thread_local RecentTexts<F> recent;
    const std::uint64_t bits = RecentTexts<F>::Bits(v);
    auto& slot = recent.For(bits);
    if (slot.length && slot.bits == bits) {
        if (static_cast<std::size_t>(last - first) < slot.length) return {last, std::errc::value_too_large};
        std::memcpy(first, slot.text, slot.length);
        return {first + slot.length, std::errc()};
    }
    char buf[420];
    std::size_t n = 0;
    const bool negative = std::signbit(v);
    if (std::isnan(v)) {
        n = static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%s", negative ? "-nan" : "nan"));
    } else if (std::isinf(v)) {
        n = static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%s", negative ? "-inf" : "inf"));
    } else if (v == 0) {
        n = static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%s", negative ? "-0" : "0"));
    } else {
        n = Format(Shortest(std::fabs(v)), static_cast<double>(std::fabs(v)), negative, buf);
    }
    if (n <= RecentTexts<F>::kMaxText) {
        slot.bits = bits;
        slot.length = static_cast<unsigned char>(n);
        std::memcpy(slot.text, buf, n);
    }
    if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, n);
    return {first + n, std::errc()};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool StartsNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || Lower(*p) != *word) return false;
    return true;
}

// Length of the longest prefix in the general format: -? (digits [. digits] |
// . digits) [e [+-] digits], or inf, infinity, nan, nan(...). 0 when none.
std::size_t Match(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (StartsNoCase(p, last, "infinity")) return static_cast<std::size_t>(p + 8 - first);
    if (StartsNoCase(p, last, "inf")) return static_cast<std::size_t>(p + 3 - first);
    if (StartsNoCase(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        return static_cast<std::size_t>(p - first);
    }
    int digits = 0;
    while (p != last && IsDigit(*p)) ++p, ++digits;
    if (p != last && *p == '.') {
        const char* q = p + 1;
        int frac = 0;
        while (q != last && IsDigit(*q)) ++q, ++frac;
        if (digits + frac > 0) p = q, digits += frac;
    }
    if (digits == 0) return 0;
    if (p != last && Lower(*p) == 'e') {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;
        }
    }
    return static_cast<std::size_t>(p - first);
}

// A plain decimal of at most 15 digits is an exact integer over an exact
// power of ten, and one division rounds that correctly: strtod costs
// milliseconds in the browser over a record's numbers.
bool PlainDecimal(const char* p, const char* end, double& v) {
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint64_t m = 0;
    int digits = 0, after = -1;
    for (; p != end; ++p) {
        if (*p == '.' && after < 0) {
            after = 0;
            continue;
        }
        if (*p < '0' || *p > '9' || ++digits > 15) return false;
        m = m * 10 + static_cast<std::uint64_t>(*p - '0');
        if (after >= 0) ++after;
    }
    if (digits == 0 || after == 0) return false;
    double d = static_cast<double>(m);
    if (after > 0) d /= kTens[after];
    v = negative ? -d : d;
    return true;
}

template <class F>
std::from_chars_result ParseImpl(const char* first, const char* last, F& v) {
    const std::size_t n = Match(first, last);
    if (n == 0) return {first, std::errc::invalid_argument};
    if constexpr (std::is_same_v<F, double>)
        if (PlainDecimal(first, first + n, v)) return {first + n, std::errc()};
    std::string text(first, n);
    errno = 0;
    F r;
    if constexpr (std::is_same_v<F, float>)
        r = std::strtof(text.c_str(), nullptr);
    else if constexpr (std::is_same_v<F, double>)
        r = std::strtod(text.c_str(), nullptr);
    else
        r = std::strtold(text.c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(r) || r == 0)) return {first + n, std::errc::result_out_of_range};
    v = r;
    return {first + n, std::errc()};
}

}  // namespace

std::to_chars_result ShortestChars(char* first, char* last, float v) { return ShortestImpl(first, last, v); }
std::to_chars_result ShortestChars(char* first, char* last, double v) { return ShortestImpl(first, last, v); }
std::from_chars_result ParseChars(const char* first, const char* last, float& v) { return ParseImpl(first, last, v); }
std::from_chars_result ParseChars(const char* first, const char* last, double& v) { return ParseImpl(first, last, v); }
std::from_chars_result ParseChars(const char* first, const char* last, long double& v) {
    return ParseImpl(first, last, v);
}

}  // namespace regrow::port
