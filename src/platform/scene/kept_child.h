#pragma once
#include <string_view>

#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace regrow {

// A child looked up by name every frame (also when hidden). The answer
// stands while the scene made, destroyed, moved, showed and hid nothing and
// the child found keeps its name; then it is looked up again. Not found is
// never kept. Another object renamed to the name is seen only at the next
// such change: look up this way only names that the game never gives.
class KeptChild {
public:
    SceneObject* Of(const SceneObject& parent, std::string_view name) {
        SceneObject* c = kept_.get();
        const unsigned now = parent.scene().shapeChanges();
        if (c && parent_ == &parent && seen_ == now && c->name == name) return c;
        c = parent.FindChild(name);
        kept_ = c;
        parent_ = &parent;
        seen_ = now;
        return c;
    }

private:
    ObjectRef kept_;
    const SceneObject* parent_ = nullptr;
    unsigned seen_ = 0;
};

}  // namespace regrow
