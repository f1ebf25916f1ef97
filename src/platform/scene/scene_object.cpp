/*
 * Implements the tree node: its components, its liveness, its placement and the weak reference to
 * it. Showing, hiding and moving all end in RefreshLive, which recomputes live_ down the subtree
 * and hands newly live objects to the scene for their hooks. World scale and position are worked
 * out from the parents on demand, so moving a parent needs no update of its children.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace regrow {

ObjectRef::ObjectRef(SceneObject* obj) : ptr_(obj) {
    if (obj) weak_ = obj->weak_from_this();
}

SceneObject* ObjectRef::get() const {
    // Expiry is tested first, as ptr_ may be read only while the memory exists. The destroyed mark
    // then covers the time between destruction and freeing.
    if (!ptr_ || weak_.expired()) return nullptr;
    return ptr_->destroyed() ? nullptr : ptr_;
}

SceneObject::SceneObject(Scene& scene, std::string objName) : name(std::move(objName)), scene_(&scene) {}

SceneObject::~SceneObject() = default;

const std::type_info& SceneObject::TypeOf(const Component& c) { return typeid(c); }

bool SceneObject::IsRemoved(const Component& c) { return c.core_.removed; }

void SceneObject::Attach(std::unique_ptr<Component> c) {
    c->core_.owner = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // Registered before the hooks, so a lookup made in OnCreate can already find this component.
    // In a hidden object or during a build the hooks are left for later.
    scene_->Register(ref);
    if (live_ && !scene_->building()) {
        ref.core_.created = true;
        ref.OnCreate();
        ref.OnShown();
    }
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (SceneObject* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

void SceneObject::SetShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    RefreshLive(parent_ ? parent_->live_ : true);
}

void SceneObject::RefreshLive(bool parentLive) {
    std::vector<SceneObject*> newly;
    // Parents before children, so creation steps run top-down.
    struct Walk {
        static void Run(SceneObject* o, bool parentLive, std::vector<SceneObject*>& newly) {
            bool live = o->shown_ && parentLive && !o->destroyed_;
            // Hiding a shown parent with one shown and one hidden child changes the parent and the
            // first child; the walk stops at the second, which was not live before.
            if (live == o->live_) return;  // its subtree cannot change either
            o->live_ = live;
            ++o->scene_->shapeChanges_;
            if (live) newly.push_back(o);
            for (SceneObject* c : o->children_) Run(c, live, newly);
        }
    };
    Walk::Run(this, parentLive, newly);
    // Called after the walk, so hooks see settled flags and may change the tree.
    if (!newly.empty()) scene_->OnBecameLive(newly);
}

void SceneObject::SetParent(SceneObject* newParent) {
    if (newParent == parent_ || newParent == this) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // never under its own subtree
    // Read before the move, while the old parents still define them.
    Vec3 world = position();
    Vec3 wscale = worldScale();
    ++scene_->shapeChanges_;
    auto& fromList = parent_ ? parent_->children_ : scene_->roots_;
    fromList.erase(std::remove(fromList.begin(), fromList.end(), this), fromList.end());
    parent_ = newParent;
    (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
    Vec3 ps = parent_ ? parent_->worldScale() : Vec3{1, 1, 1};
    // A world scale of 2 under a parent of scale 4 becomes 0.5. On an axis where the parent's
    // scale is 0, the world value is kept to avoid dividing by zero.
    localScale = Vec3{ps.x != 0 ? wscale.x / ps.x : wscale.x, ps.y != 0 ? wscale.y / ps.y : wscale.y,
                      ps.z != 0 ? wscale.z / ps.z : wscale.z};
    SetPosition(world);
    RefreshLive(parent_ ? parent_->live_ : true);
}

std::string SceneObject::Path() const {
    std::string p = name;
    for (SceneObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

Vec3 SceneObject::worldScale() const {
    Vec3 s = localScale;
    for (SceneObject* o = parent_; o; o = o->parent_) s = s * o->localScale;
    return s;
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition;
    // With the parent at 10, its scale 2 and a local 3, this gives 16; SetPosition turns 16 back
    // into (16 - 10) / 2 = 3.
    return parent_->position() + localPosition * parent_->worldScale();
}

void SceneObject::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Vec3 ps = parent_->worldScale();
    Vec3 rel = world - parent_->position();
    localPosition =
        Vec3{ps.x != 0 ? rel.x / ps.x : rel.x, ps.y != 0 ? rel.y / ps.y : rel.y, ps.z != 0 ? rel.z / ps.z : rel.z};
}

}  // namespace regrow
