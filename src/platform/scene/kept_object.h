#pragma once
#include <string_view>

#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace regrow {

// A live object looked up by name every frame. The answer stands while the
// scene made, destroyed, moved, showed and hid nothing and the object found
// keeps its name; then it is looked up again. Not found is never kept.
// Another object renamed to the name is seen only at the next such change:
// look up this way only names that the game never gives (cameras, holders).
class KeptObject {
public:
    SceneObject* Of(const Scene& scene, std::string_view name) {
        SceneObject* o = kept_.get();
        if (o && scene_ == &scene && seen_ == scene.shapeChanges() && o->name == name) return o;
        o = scene.FindObject(name);
        kept_ = o;
        scene_ = &scene;
        seen_ = scene.shapeChanges();
        return o;
    }

private:
    ObjectRef kept_;
    const Scene* scene_ = nullptr;
    unsigned seen_ = 0;
};

}  // namespace regrow
