/*
 * Keeps the game's object tree and takes objects and their components from creation through going
 * live to destruction. Create hands the object to objects_, which owns it; roots_, child lists and
 * components_ only point. First hooks run at once or, inside a build, when it ends. Destroy queues
 * a removal, RunDueDestructions carries it out, and Compact moves dead objects to released_, freed
 * in portions. Changes to the tree raise shapeChanges_, which makes kept name lookups search
 * again.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <random>

#include "platform/loop/engine.h"
#include "platform/scene/component.h"

namespace regrow {

namespace {
// Object ids differ between runs, so a stored reference to an object of an
// earlier run never resolves to an unrelated object of this one.
unsigned long long RunIdBase() {
    // Drawn once per run. The shift leaves 20 low bits to count in, and the 1 keeps ids from being
    // 0, which records use for no object: a draw of 3 gives 3145729, and the next id is 3145730.
    static const unsigned long long base = [] {
        std::random_device rd;
        return (static_cast<unsigned long long>(rd()) << 20) | 1u;
    }();
    return base;
}
}  // namespace

Scene::Scene(Engine& engine) : engine_(&engine), nextId_(RunIdBase()) {}

Scene::~Scene() {
    // End every component first, so OnDestroyed sees a whole scene.
    for (Component* c : components_)
        if (!c->core_.removed) {
            c->core_.removed = true;
            c->OnDestroyed();
            engine_->scheduler().CancelOwner(c);
        }
    // References test this mark, so they read as empty while the objects are freed one by one.
    for (auto& o : objects_) o->destroyed_ = true;
}

SceneObject& Scene::Create(std::string name, SceneObject* parent) {
    auto obj = std::make_shared<SceneObject>(*this, std::move(name));
    obj->id_ = nextId_++;
    SceneObject& ref = *obj;
    objects_.push_back(std::move(obj));
    ref.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&ref);
    ref.live_ = parent ? parent->live_ : true;
    ++shapeChanges_;
    return ref;
}

void Scene::Register(Component& c) {
    components_.push_back(&c);
    MayStartMore();
    HooksChanged();
}

// Whatever changes a component's started, removed or empty state must call HooksChanged, or the
// lists keep their old members.
const std::vector<Component*>& Scene::WithHook(unsigned char hook) {
    constexpr Component::Hook kHooks[3] = {Component::kFixedHook, Component::kFrameHook, Component::kLateHook};
    if (hooksStale_) {
        hooksStale_ = false;
        for (int k = 0; k < 3; ++k) {
            withHook_[k].clear();
            for (Component* c : components_)
                if (c->core_.started && !c->core_.removed && !(c->core_.empty & kHooks[k])) withHook_[k].push_back(c);
        }
    }
    int k = 0;
    while (k < 2 && kHooks[k] != hook) ++k;
    return withHook_[k];
}

bool Scene::IsRunnable(const Component& c) const {
    const SceneObject* o = c.core_.owner;
    return !c.core_.removed && o->live_ && !o->pendingRemoval_;
}

void Scene::OnBecameLive(std::vector<SceneObject*>& newlyLive) {
    MayStartMore();
    if (building_ > 0) {
        deferredLive_.insert(deferredLive_.end(), newlyLive.begin(), newlyLive.end());
        return;
    }
    for (SceneObject* o : newlyLive) {
        if (!o->live_) continue;  // hidden again by an earlier hook
        RunLiveHooks(*o);
    }
}

void Scene::RunLiveHooks(SceneObject& obj) {
    // Hooks may add components; index, not iterators.
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        if (c->core_.removed || !obj.live_) continue;
        if (!c->core_.created) {
            // Set before the call, so a hook that hides and shows its own object does not run
            // OnCreate twice.
            c->core_.created = true;
            c->OnCreate();
        }
        // Tested afresh, since OnCreate may have removed, hidden or disabled the component.
        if (!c->core_.removed && obj.live_ && c->core_.enabled) c->OnShown();
    }
}

void Scene::BeginBuild() { ++building_; }

void Scene::EndBuild() {
    if (--building_ > 0) return;
    releaseHeld_ = kReleaseHeldSteps;
    std::vector<SceneObject*> pending;
    pending.swap(deferredLive_);
    // Creation steps in the order components were added.
    std::vector<Component*> order;
    // Gathered before the hooks run, since a hook that adds a component grows components_ under
    // the loop.
    for (Component* c : components_)
        if (!c->core_.created && c->core_.owner->live_) order.push_back(c);
    for (Component* c : order) {
        SceneObject& o = *c->core_.owner;
        if (c->core_.removed || !o.live_ || c->core_.created) continue;
        c->core_.created = true;
        c->OnCreate();
        if (!c->core_.removed && o.live_ && c->core_.enabled) c->OnShown();
    }
}

SceneObject* Scene::FindObject(std::string_view name) const {
    for (auto& o : objects_)
        if (o->live_ && !o->destroyed_ && o->name == name) return o.get();
    return nullptr;
}

namespace {
// Takes the first match at each level and never goes back to try a sibling of the same name.
// "Canvas/Shop/Buy" is cut at 6 into "Canvas" and "Shop/Buy", and the search goes on in Canvas's
// children. An empty path finds nothing; a trailing slash is ignored.
SceneObject* FindByPath(const std::vector<SceneObject*>& roots, std::string_view path, bool liveOnly) {
    const std::vector<SceneObject*>* level = &roots;
    SceneObject* found = nullptr;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        found = nullptr;
        for (SceneObject* o : *level)
            if (o->name == part && !o->destroyed() && (!liveOnly || o->IsLive())) {
                found = o;
                break;
            }
        if (!found) return nullptr;
        level = &found->children();
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return found;
}
}  // namespace

SceneObject* Scene::FindById(unsigned long long id) const {
    for (auto& o : objects_)
        if (o->id_ == id && !o->destroyed_) return o.get();
    return nullptr;
}

SceneObject* Scene::FindPath(std::string_view path) const { return FindByPath(roots_, path, true); }
SceneObject* Scene::FindPathAny(std::string_view path) const { return FindByPath(roots_, path, false); }

void Scene::KeepAcrossLoads(SceneObject& obj) {
    SceneObject* root = &obj;
    while (root->parent_) root = root->parent_;
    // UnloadAllButKept looks at roots only, so the mark goes on the top ancestor and saves its
    // whole tree.
    root->kept_ = true;
}

void Scene::Destroy(SceneObject* obj, float delaySeconds) {
    if (!obj || obj->destroyed_) return;
    // Its components stop being runnable at once, though the object can be found until
    // RunDueDestructions. With a delay they run on until then.
    if (delaySeconds <= 0) obj->pendingRemoval_ = true;
    pending_.push_back({ObjectRef(obj), engine_->time().time + std::max(0.0f, delaySeconds)});
}

void Scene::RunDueDestructions(double now) {
    // Destruction hooks may destroy more; loop until settled.
    for (int guard = 0; guard < 16 && !pending_.empty(); ++guard) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pending_) (p.due <= now ? due : later).push_back(p);
        if (due.empty()) break;
        // Replaced before the hooks run, so what they pass to Destroy lands in the new list for
        // the next round.
        pending_ = std::move(later);
        // An object asked for twice, or already gone with its parent, reads as empty here.
        for (auto& p : due)
            if (SceneObject* o = p.obj.get()) DestroyNow(o);
    }
    if (needCompact_) Compact();
    if (releaseHeld_ > 0) {
        --releaseHeld_;
        return;
    }
    // With 40 waiting, three calls free 16, 16 and 8.
    const auto n = static_cast<std::ptrdiff_t>(std::min(released_.size(), kReleasedPerFrame));
    released_.erase(released_.begin(), released_.begin() + n);
}

void Scene::DestroyNow(SceneObject* obj) {
    // Children first, then the object itself.
    while (!obj->children_.empty()) DestroyNow(obj->children_.back());
    // Set before the hooks, so references and lookups already miss the object while OnDestroyed
    // runs.
    obj->destroyed_ = true;
    obj->live_ = false;
    ++shapeChanges_;
    for (auto& c : obj->components_) {
        if (c->core_.removed) continue;
        c->core_.removed = true;
        c->OnDestroyed();
        engine_->scheduler().CancelOwner(c.get());
    }
    // The loop over children above ends only because each child leaves its parent's list here.
    auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), obj), list.end());
    obj->parent_ = nullptr;
    needCompact_ = true;
}

void Scene::Compact() {
    needCompact_ = false;
    HooksChanged();
    // Done before objects are let go, since they own the components these pointers lead to.
    components_.erase(
        std::remove_if(components_.begin(), components_.end(), [](Component* c) { return c->core_.removed; }),
        components_.end());
    // Ended already; their memory goes a few objects a frame, since an
    // unloaded scene's hundreds would be freed in the frame that builds the next.
    std::size_t kept = 0;
    // Keeps creation order, on which the lookups rely. With A, B, C and B destroyed, A stays, B
    // goes to released_, C moves from index 2 to 1, and the list shrinks to 2.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->destroyed_)
            released_.push_back(std::move(objects_[i]));
        else if (kept++ != i)
            objects_[kept - 1] = std::move(objects_[i]);
    }
    objects_.resize(kept);
}

void Scene::UnloadAllButKept() {
    // A separate list, as DestroyNow erases from roots_.
    std::vector<SceneObject*> doomed;
    for (SceneObject* r : roots_)
        if (!r->kept_) doomed.push_back(r);
    for (SceneObject* r : doomed) DestroyNow(r);
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](const PendingDestroy& p) { return !p.obj; }),
                   pending_.end());
    Compact();
}

// Runs inside a build; otherwise Attach would start a copied component before the rest of the tree
// exists.
SceneObject* Scene::CloneTree(const SceneObject& src, SceneObject* parent) {
    SceneObject& copy = Create(src.name, parent);
    copy.tag = src.tag;
    copy.localPosition = src.localPosition;
    copy.localScale = src.localScale;
    copy.size = src.size;
    copy.shown_ = src.shown_;
    copy.live_ = copy.shown_ && (parent ? parent->live_ : true);
    ++shapeChanges_;
    for (auto& c : src.components_) {
        if (c->core_.removed) continue;
        if (auto clone = c->Clone()) {
            clone->core_.enabled = c->core_.enabled;
            copy.Attach(std::move(clone));
        }
    }
    for (SceneObject* child : src.children_)
        if (!child->destroyed_) CloneTree(*child, &copy);
    return &copy;
}

SceneObject* Scene::Spawn(const SceneObject& original, Vec3 worldPosition, SceneObject* parent) {
    const bool outer = building_ > 0;
    BeginBuild();
    SceneObject* copy = CloneTree(original, parent);
    copy->SetPosition(worldPosition);
    // Refresh liveness top-down now that the tree is whole.
    std::vector<SceneObject*> live;
    struct Walk {
        static void Run(SceneObject* o, std::vector<SceneObject*>& out) {
            if (!o->IsLive()) return;
            out.push_back(o);
            for (SceneObject* c : o->children()) Run(c, out);
        }
    };
    Walk::Run(copy, live);
    // Not EndBuild, which would also hold back freeing and go through the whole scene's
    // components.
    --building_;
    if (outer) return copy;  // the enclosing build runs the hooks
    deferredLive_.clear();
    // Parents come first. For a hidden original the list is empty, and the hooks wait until the
    // copy is shown.
    for (SceneObject* o : live) RunLiveHooks(*o);
    return copy;
}

}  // namespace regrow
