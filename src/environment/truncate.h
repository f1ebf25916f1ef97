#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace regrow::env_detail {

// Truncation toward zero to 32 bits. A value outside the range (a rate that
// keeps growing after the bar is full) saturates instead of wrapping to a
// negative number; NaN reads as 0.
inline std::int32_t TruncateToInt32(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace regrow::env_detail
