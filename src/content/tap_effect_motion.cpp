/*
 * Each frame, lifts the direct children of its object and lowers the alpha of the texts and images
 * in their whole subtrees; it hides copies but does not remove them.
 */
#include "content/tap_effect_motion.h"

#include <algorithm>

#include "platform/loop/engine.h"
#include "platform/services/player_settings.h"
#include "platform/ui/ui.h"
#include "shell/player_prefs.h"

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
    // Reduced motion: nothing floats, and each copy is gone three times sooner.
    const bool still = engine().settings().GetBool(player_prefs::kReduceMotion, false);
    // With fadeSeconds at 1, a 0.05 s frame takes 0.05 of alpha, or 0.15 under reduced motion; a
    // fadeSeconds of 0 clears it at once.
    const float by = fadeSeconds > 0 ? dt / fadeSeconds * (still ? 3 : 1) : 1;
    for (SceneObject* copy : object().children()) {
        if (!still) copy->localPosition.y += riseSpeed * dt;
        Fade(*copy, by);
    }
}

}  // namespace regrow::content
