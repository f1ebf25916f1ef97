/*
 * Copies the authored values at start, gives both child images the same artwork, and sets the
 * starting fill and tag. From then on the front image's fill is the source, and each frame copies
 * it to the bar. Without obj, the setup is skipped entirely.
 */
#include "tapping/object_preferences.h"

#include "platform/ui/ui.h"
#include "tapping/object_stats.h"

namespace regrow {

namespace {
Image* ImageOf(SceneObject* o) { return o ? o->Get<Image>() : nullptr; }
}  // namespace

void ObjectPreferences::OnStart() {
    if (!obj) return;
    objectName = obj->name;
    fillAmount = obj->fillAmount;
    maxAmount = obj->maxAmount;

    SceneObject* front = object().FindChild("Front");
    SceneObject* back = object().FindChild("BackGround");
    sprites.push_back(front);
    sprites.push_back(back);
    for (auto& s : sprites)
        if (auto* img = ImageOf(s.get())) img->sprite = obj->artwork;

    actualObject = front;
    backObject = back;

    // A building starts empty and fills up, with its bar left as it is; a resource starts full and
    // has its bar hidden.
    if (obj->property == Property::Building) {
        if (auto* img = ImageOf(front)) img->SetFillAmount(0);
    } else {
        if (auto* bar = object().FindChild("BuildingFillBarBackGround")) bar->Hide();
        if (auto* img = ImageOf(front)) img->SetFillAmount(1);
    }

    if (obj->property == Property::Building)
        object().tag = "Building";
    else
        object().tag = obj->resurceType == ResourceType::Tree ? "Tree" : "Stone";
}

void ObjectPreferences::OnFrame() {
    // The bar is looked up beneath its background, so a missing background means no bar, and the
    // copy is skipped.
    SceneObject* barBack = barBack_.Child(object(), "BuildingFillBarBackGround");
    Image* bar = ImageOf(barBack ? bar_.Child(*barBack, "BuildingFillBar") : nullptr);
    Image* front = ImageOf(actualObject.get());
    if (bar && front) bar->SetFillAmount(front->fillAmount());
}

}  // namespace regrow
