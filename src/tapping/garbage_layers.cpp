/*
 * Picks garbage sprites every frame from two sources found at start: the tap count for this
 * object's own renderer and the environment state for the back layers. An empty sprite list or a
 * missing own renderer stops both updates, the back layers included.
 */
#include "tapping/garbage_layers.h"

#include "environment/environment_changer.h"
#include "platform/ui/ui.h"
#include "tapping/tap_events.h"

namespace regrow {

void GarbageLayers::OnStart() {
    environment = FindSingle<EnvironmentChanger>();
    tap = FindSingle<TapEvents>();
    spriteRenderer = object().Get<SpriteRenderer>();
}

void GarbageLayers::OnFrame() {
    if (!spriteRenderer || backGarbageSprites.empty() || garbageSprites.empty()) return;
    if (tap) UpdateGarbageImage(tap->tapCount);
    UpdateBackGarbageImages();
}

// Tests run from the highest threshold down, so the first match is the furthest stage reached:
// 3999 taps give stage 2, 4000 give stage 3.
void GarbageLayers::UpdateGarbageImage(int count) {
    std::size_t stage = 0;
    if (count >= 10000)
        stage = 5;
    else if (count >= 6000)
        stage = 4;
    else if (count >= 4000)
        stage = 3;
    else if (count >= 2500)
        stage = 2;
    else if (count >= 1250)
        stage = 1;
    // A short sprite list keeps the last stage it has rather than reading past it.
    if (spriteRenderer && stage < garbageSprites.size()) spriteRenderer->sprite = garbageSprites[stage];
}

// An index outside either list leaves the layer's artwork as it is.
void GarbageLayers::SetBack(std::size_t layer, std::size_t sprite) {
    if (layer >= spriteRenderers.size() || sprite >= backGarbageSprites.size()) return;
    if (auto* r = spriteRenderers[layer].get()) r->sprite = backGarbageSprites[sprite];
}

// Sprites for layer 1 sit three places after those for layer 0, so each state uses a pair such as
// 1 and 4.
void GarbageLayers::UpdateBackGarbageImages() {
    if (!environment) return;
    using Env = EnvironmentChanger::Environment;
    switch (environment->environment) {
        case Env::Unproductive:
            SetBack(0, 0);
            SetBack(1, 3);
            break;
        case Env::Balanced:
            SetBack(0, 1);
            SetBack(1, 4);
            break;
        case Env::Productive:
            SetBack(0, 2);
            SetBack(1, 5);
            break;
        case Env::Standart: break;  // keeps whichever artwork the last state left
    }
}

}  // namespace regrow
