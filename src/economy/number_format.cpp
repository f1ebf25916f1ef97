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

// Two decimals, as the platform's fixed-point formatting writes them; a value
// that rounds to zero never shows a minus sign.
std::string Fixed2(double x) {
    return Recent().Get(x, 1, [](double v) {
        std::string s = Printf("%.2f", v);
        if (s == "-0.00") s = "0.00";
        return s;
    });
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
