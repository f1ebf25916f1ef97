#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace regrow {

class Engine;
class Component;

// Every object of the running game: the loaded scene and the objects kept
// alive across loads. Removal only marks; the frame loop applies it at one
// point of the frame.
class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }

    SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    // A copy of `original` and its children at a world position.
    SceneObject* Spawn(const SceneObject& original, Vec3 worldPosition, SceneObject* parent = nullptr);
    // Destroys at the end of the frame, or once `delaySeconds` have passed.
    void Destroy(SceneObject* obj, float delaySeconds = 0);
    void KeepAcrossLoads(SceneObject& obj);

    // The single live component of a class: the first in creation order.
    template <class T>
    T* FindSingle() const {
        for (Component* c : components_)
            if (auto* t = As<T>(c); t && IsRunnable(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = As<T>(c); t && IsRunnable(*c)) out.push_back(t);
        return out;
    }
    // A live object by name.
    SceneObject* FindObject(std::string_view name) const;
    // A live object by its path of names from the root ("Canvas/Shop/Buy").
    SceneObject* FindPath(std::string_view path) const;
    // An object of this run by its id, or nothing.
    SceneObject* FindById(unsigned long long id) const;
    // Any object (also hidden) by path.
    SceneObject* FindPathAny(std::string_view path) const;

    const std::vector<SceneObject*>& roots() const { return roots_; }
    const std::vector<Component*>& components() const { return components_; }
    std::size_t objectCount() const { return objects_.size(); }

    // --- used by the frame loop ---
    // While building, liveness hooks wait until EndBuild runs them in order.
    void BeginBuild();
    void EndBuild();
    bool building() const { return building_ > 0; }
    void RunDueDestructions(double now);
    void UnloadAllButKept();
    bool IsPendingRemoval(const SceneObject& obj) const { return obj.pendingRemoval_; }
    bool IsRunnable(const Component& c) const;
    // Counts the events that can give a component its start: one added, an
    // object become live, a component enabled. While it stands still, no
    // component can start.
    unsigned startChances() const { return startChances_; }
    void MayStartMore() { ++startChances_; }
    // Counts the objects made, destroyed, moved, become live or no longer
    // live: while it stands still, a lookup by name gives the same answer as
    // long as no object is renamed to that name.
    unsigned shapeChanges() const { return shapeChanges_; }
    // The started components whose hook of that kind (a Component::Hook) is
    // not known to be empty, in creation order. Unchanged until the next call.
    const std::vector<Component*>& WithHook(unsigned char hook);
    void HooksChanged() { hooksStale_ = true; }

private:
    friend class SceneObject;
    // A game scene's components find one another as they start, each
    // through every component: a final class by its exact type, far cheaper
    // than a cast.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>)
            return SceneObject::TypeOf(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    void Register(Component& c);
    void OnBecameLive(std::vector<SceneObject*>& newlyLive);
    void RunLiveHooks(SceneObject& obj);
    void DestroyNow(SceneObject* obj);
    SceneObject* CloneTree(const SceneObject& src, SceneObject* parent);
    void Compact();

    Engine* engine_;
    std::vector<std::shared_ptr<SceneObject>> objects_;
    std::vector<std::shared_ptr<SceneObject>> released_;  // destroyed, freed a few a frame
    static constexpr std::size_t kReleasedPerFrame = 16;
    // Nor in the next steps after a build, which start the new scene and
    // first draw it (a slow device's longest frames).
    static constexpr int kReleaseHeldSteps = 2;
    int releaseHeld_ = 0;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;
    struct PendingDestroy {
        ObjectRef obj;
        double due;
    };
    std::vector<PendingDestroy> pending_;
    std::vector<SceneObject*> deferredLive_;
    std::vector<Component*> withHook_[3];
    unsigned startChances_ = 0;
    unsigned shapeChanges_ = 0;
    bool hooksStale_ = true;
    int building_ = 0;
    bool needCompact_ = false;
    unsigned long long nextId_;
};

}  // namespace regrow
