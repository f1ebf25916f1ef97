/*
 * Shows a plant's remaining grow time as minutes and seconds, rewriting the label only when the
 * whole second changes.
 */
#include "content/time_left.h"

#include <cmath>
#include <cstdio>

#include "plants/plant_grow.h"

namespace regrow::content {

void TimeLeft::OnLateFrame() {
    PlantGrow* g = grow.get();
    Text* t = label.get();
    if (!g || !t) return;
    // Rounded up, so 61.2 s reads 1:02 and 0:00 appears only once the timer has run out.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, g->timer)));
    if (seconds == shown_) return;  // the text changes once a second
    shown_ = seconds;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    t->text = buf;
}

}  // namespace regrow::content
