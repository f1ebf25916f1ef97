#pragma once
#include <string_view>

#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace regrow {

// An object looked up by name every frame: a live one in the scene, or a
// child (also when hidden). The answer stands while the scene made,
// destroyed, moved, showed and hid nothing and the object found keeps its
// name; then it is looked up again. Not found is never kept. Another object
// renamed to the name is seen only at the next such change: look up this way
// only names that the game never gives (cameras, holders, a bar's parts).
class KeptLookup {
public:
    SceneObject* Object(const Scene& scene, std::string_view name) {
        return Of(&scene, scene, name, [&] { return scene.FindObject(name); });
    }
    SceneObject* Child(const SceneObject& parent, std::string_view name) {
        return Of(&parent, parent.scene(), name, [&] { return parent.FindChild(name); });
    }

private:
    template <class Find>
    SceneObject* Of(const void* where, const Scene& scene, std::string_view name, Find find) {
        SceneObject* o = kept_.get();
        const unsigned now = scene.shapeChanges();
        if (o && where_ == where && seen_ == now && o->name == name) return o;
        o = find();
        kept_ = o;
        where_ = where;
        seen_ = now;
        return o;
    }

    ObjectRef kept_;
    const void* where_ = nullptr;  // the scene or the parent
    unsigned seen_ = 0;
};

}  // namespace regrow
