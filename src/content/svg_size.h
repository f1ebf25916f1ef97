#pragma once
#include <string_view>

#include "platform/core/math.h"

namespace regrow::content {

// The size a picture is drawn at, from the attributes of its <svg> root:
// width and height, else the viewBox's, else 100x100.
Vec2 SvgRootSize(std::string_view text);

}  // namespace regrow::content
