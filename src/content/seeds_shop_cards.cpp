/*
 * A routine begun at start moves this object, once per frame, to the panel's position plus
 * animator offsets, and shows or hides the cards' children with the panel.
 */
#include "content/seeds_shop_cards.h"

#include "platform/ui/ui.h"

namespace regrow::content {

void SeedShopCards::OnStart() { StartRoutine(Follow()); }

Routine SeedShopCards::Follow() {
    for (;;) {
        Apply();
        co_await NextFrame{};
    }
}

void SeedShopCards::Apply() {
    SceneObject* p = panel.get();
    const bool shown = p && p->IsLive();
    if (p) {
        Vec3 at = p->position();
        // The walk begins at the panel itself, and offsets of nested animators add up.
        for (SceneObject* up = p; up; up = up->parent())
            if (Animator* anim = up->Get<Animator>()) {
                const Vec2 off = anim->pose().offset;
                at.x += off.x;
                at.y += off.y;
            }
        object().SetPosition(at);
    }
    for (const ObjectRef& card : cards)
        if (SceneObject* c = card.get())
            for (SceneObject* face : c->children()) face->SetShown(shown);
}

}  // namespace regrow::content
