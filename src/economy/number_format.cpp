#include "economy/number_format.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace regrow {

namespace {

std::string Printf(const char* format, double x) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, format, x);
    return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// The texts last made, by value and form: labels show the same numbers frame
// after frame, and a printf costs more than the rest of their step.
class RecentTexts {
public:
    template <class Make>
    std::string Get(double x, int form, Make make) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        Slot& s = slots_[((bits ^ (bits >> 29)) * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(form)) >> 56];
        if (!s.used || s.bits != bits || s.form != form) {
            s.text = make(x);  // the slot's string keeps its storage
            s.bits = bits;
            s.form = form;
            s.used = true;
        }
        return s.text;
    }

private:
    struct Slot {
        std::uint64_t bits = 0;
        int form = 0;
        bool used = false;
        std::string text;
    };
    std::array<Slot, 256> slots_;
};

RecentTexts& Recent() {
    thread_local RecentTexts recent;
    return recent;
}

// x·100 rounded to the nearest integer, ties to even, as printf rounds the
// exact binary value; false where the product would not fit.
bool Hundredths(double x, std::uint64_t& out) {
    int e = 0;
    const double f = std::frexp(std::fabs(x), &e);  // |x| = f·2^e, f in [0.5, 1)
    if (!(f > 0)) {
        out = 0;
        return f == 0;
    }
    if (e > 53) return false;
    const auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));  // exact: 53 bits
    const std::uint64_t product = m * 100;                         // below 2^60
    const int shift = 53 - e;                                      // |x|·100 = product / 2^shift
    if (shift <= 0) {
        out = product << -shift;
        return true;
    }
    if (shift >= 64) {  // below 2^-4: far from half a hundredth
        out = 0;
        return true;
    }
    const std::uint64_t whole = product >> shift;
    const std::uint64_t rest = product & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    out = whole + ((rest > half || (rest == half && (whole & 1))) ? 1 : 0);
    return true;
}

// Two decimals, as the platform's fixed-point formatting writes them; a value
// that rounds to zero never shows a minus sign. Integer arithmetic where it
// is exact: the web's printf of a double goes through software long doubles.
std::string Fixed2(double x) {
    std::uint64_t h = 0;
    if (!std::isfinite(x) || !Hundredths(x, h))
        return Recent().Get(x, 1, [](double v) {
            std::string s = Printf("%.2f", v);
            if (s == "-0.00") s = "0.00";
            return s;
        });
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    std::uint64_t whole = h / 100;
    const auto cents = static_cast<unsigned>(h % 100);
    *--p = static_cast<char>('0' + cents % 10);
    *--p = static_cast<char>('0' + cents / 10);
    *--p = '.';
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (std::signbit(x) && h != 0) *--p = '-';
    return std::string(p, end);
}

struct Mantissa {
    double m;
    double a;
};

Mantissa Split(double x) {
    double a = std::floor(std::log10(std::fabs(x)));
    return {x / std::pow(10.0, a), a};
}

std::string Exponent(double a) {
    return Recent().Get(a, 2, [](double v) { return Printf("%.0f", v); });
}

std::string General(double x, int digits) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    return Recent().Get(x, 100 + digits, [digits](double v) {
        char format[8];
        std::snprintf(format, sizeof format, "%%.%dG", digits);
        std::string s = Printf(format, v);
        if (s == "-0") s = "0";
        return s;
    });
}

}  // namespace

std::string ShortNumber(double x) {
    // Below -1e15 only a damaged save can bring a value; its fixed form would
    // run to hundreds of digits, so it takes the exponent form too.
    if ((x > 1000 || x < -1e15) && std::isfinite(x)) {
        Mantissa s = Split(x);
        return Fixed2(s.m) + "e" + Exponent(s.a);
    }
    return Fixed2(x);
}

std::string PlainNumber(double x) { return General(x, 15); }
std::string PlainNumber(float x) { return General(static_cast<double>(x), 7); }

std::string RateLabel(double v, double k, std::string_view ending) {
    std::string label;
    RateLabelInto(label, v, k, ending);
    return label;
}

void RateLabelInto(std::string& label, double v, double k, std::string_view ending) {
    std::string now, next;
    if (v <= 1000 || !std::isfinite(v)) {
        now = Fixed2(v);
        next = Fixed2(k * v);
    } else {
        Mantissa s = Split(v);
        now = Fixed2(s.m) + "e" + Exponent(s.a);
        next = Fixed2(k * s.m) + "e" + Exponent(s.a);
    }
    // Into the label's own string: the ledger writes both rates every frame.
    label.clear();
    label.append("<color=white>").append(now).append("</color> <color=green>> ").append(next).append("</color>");
    label.append(ending);
}

}  // namespace regrow
