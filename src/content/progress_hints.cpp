/*
 * Two hints driven by watching other components each frame: a pointer towards the seed shop, and a
 * label that rises and fades when a tree becomes adult.
 */
#include "content/progress_hints.h"

#include <algorithm>

#include "economy/cash_system.h"
#include "economy/inventory.h"
#include "plants/plant_grow.h"
#include "plants/plant_properties.h"
#include "tapping/property_menu.h"
#include "tapping/screen_manager.h"

namespace regrow::content {

void ShopHint::OnLateFrame() {
    SceneObject* p = pointer.get();
    if (!p) return;
    // Once set, done_ stays set, so closing the shop or using up the seeds doesn't bring the
    // pointer back.
    if (!done_) {
        const bool everBought = bag && bag->seedNames.size() > 0;
        const bool opened = menu && menu->shopOn;
        if (everBought || opened) done_ = true;
    }
    // Cash must exceed the price: exactly the price shows no pointer.
    const bool affordable = cash && firstSeed && cash->cash > firstSeed->plantValue;
    const bool onTap = screen && screen->screenState == ScreenManager::ScreenState::Tap;
    p->SetShown(!done_ && affordable && onTap);
}

void OxygenPops::OnLateFrame() {
    const float dt = FrameTime();
    for (Tree& t : trees) {
        PlantGrow* g = t.grow.get();
        SceneObject* pop = t.pop.get();
        if (!g || !pop) continue;
        const bool adult = g->plantGrowed && g->object().IsLive();
        // A tree already adult when first seen (a continued game) does not pop.
        if (t.seen && adult && !t.wasAdult) {
            t.age = 0;
            t.from = pop->localPosition;
        }
        t.seen = true;
        t.wasAdult = adult;
        // A negative age means no pop is running.
        if (t.age < 0) continue;
        t.age += dt;
        // Halfway through, u is 0.5: the label has risen half of rise and its alpha is still 0.75.
        const float u = std::min(1.0f, t.age / seconds);
        pop->SetShown(u < 1);
        pop->localPosition = {t.from.x, t.from.y + rise * u, t.from.z};
        if (auto* text = pop->Get<Text>()) text->color.a = 1 - u * u;
        // Put back at its start, so the next pop rises from the same place.
        if (u >= 1) {
            pop->localPosition = t.from;
            t.age = -1;
        }
    }
}

}  // namespace regrow::content
