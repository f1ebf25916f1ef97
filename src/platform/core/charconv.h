#pragma once
// Number texts through std::to_chars / std::from_chars, where the standard
// library has the floating-point forms, and through our own otherwise (the
// web build's). Ours writes the same shortest text byte for byte, so records
// move between builds unchanged.
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace regrow::port {

// Shortest text that reads back as v, fixed or exponent form, whichever is
// shorter (fixed on a tie): what std::to_chars(first, last, v) writes.
std::to_chars_result ShortestChars(char* first, char* last, float v);
std::to_chars_result ShortestChars(char* first, char* last, double v);
// The general format of std::from_chars; result_out_of_range when the value
// overflows or underflows.
std::from_chars_result ParseChars(const char* first, const char* last, float& v);
std::from_chars_result ParseChars(const char* first, const char* last, double& v);
std::from_chars_result ParseChars(const char* first, const char* last, long double& v);

#if defined(__cpp_lib_to_chars)
#define REGROW_STD_FLOAT_CHARCONV 1
#endif

template <class T>
std::to_chars_result to_chars(char* first, char* last, T v) {
    if constexpr (std::is_floating_point_v<T>) {
#if defined(REGROW_STD_FLOAT_CHARCONV)
        return std::to_chars(first, last, v);
#else
        return ShortestChars(first, last, v);
#endif
    } else {
        return std::to_chars(first, last, v);
    }
}

template <class T>
std::from_chars_result from_chars(const char* first, const char* last, T& v) {
    if constexpr (std::is_floating_point_v<T>) {
#if defined(REGROW_STD_FLOAT_CHARCONV)
        return std::from_chars(first, last, v);
#else
        return ParseChars(first, last, v);
#endif
    } else {
        return std::from_chars(first, last, v);
    }
}

// Whether the whole of s is a number: "" and "2x" are not.
template <class T>
bool ReadWhole(std::string_view s, T& v) {
    const char* last = s.data() + s.size();
    auto r = from_chars(s.data(), last, v);
    return r.ec == std::errc() && r.ptr == last;
}

// The shortest text that reads back as v.
template <class T>
std::string NumberText(T v) {
    char buf[32];
    auto r = to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace regrow::port
