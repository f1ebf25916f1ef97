#include "content/contrast_rim.h"

#include <cmath>

namespace regrow::content {

namespace {
double Linear(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
}  // namespace

Color ContrastRim::RimFor(Color c) {
    const double luminance = 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
    // Below this, white gives the letters more contrast than black does.
    return luminance < 0.179 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
}

void ContrastRim::OnLateFrame() {
    if (Text* t = object().Get<Text>()) t->outline = RimFor(t->color);
}

}  // namespace regrow::content
