#include "content/tap_effect_motion.h"

#include <algorithm>

#include "platform/ui/ui.h"

namespace regrow::content {

namespace {
void Fade(SceneObject& o, float by) {
    for (auto& c : o.components()) {
        if (auto* t = dynamic_cast<Text*>(c.get())) t->color.a = std::max(0.0f, t->color.a - by);
        if (auto* i = dynamic_cast<Image*>(c.get())) i->color.a = std::max(0.0f, i->color.a - by);
    }
    for (SceneObject* child : o.children()) Fade(*child, by);
}
}  // namespace

void TapEffectMotion::OnFrame() {
    const float dt = FrameTime();
    const float by = fadeSeconds > 0 ? dt / fadeSeconds : 1;
    for (SceneObject* copy : object().children()) {
        copy->localPosition.y += riseSpeed * dt;
        Fade(*copy, by);
    }
}

}  // namespace regrow::content
