#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/ref.h"

namespace regrow {

class Scene;
class Component;

// A named node of the scene. Shown or hidden; live when it and all its
// parents are shown. Only components of live objects run.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag;

    // Local placement under the parent. Positions are world units; under a
    // screen canvas one unit is one logical pixel from the bottom-left corner.
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    Vec2 size{100, 100};  // extent of its picture, text box or button

    Scene& scene() const { return *scene_; }

    void SetShown(bool shown);
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    bool shownSelf() const { return shown_; }
    bool IsLive() const { return live_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* Child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // A direct child by name, also when it is hidden.
    SceneObject* FindChild(std::string_view childName) const;
    // Moves under a new parent (or to the root) keeping the world position.
    void SetParent(SceneObject* newParent);
    // Path of names from the root, joined by '/'.
    std::string Path() const;

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 worldScale() const;

    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* Get() const {
        for (auto& c : components_) {
            T* t = nullptr;
            // A final class is found by its exact type, far cheaper than a cast.
            if constexpr (std::is_final_v<T>)
                t = TypeOf(*c) == typeid(T) ? static_cast<T*>(c.get()) : nullptr;
            else
                t = dynamic_cast<T*>(c.get());
            if (t && !IsRemoved(*c)) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyed() const { return destroyed_; }
    bool keptAcrossLoads() const { return kept_; }
    unsigned long long id() const { return id_; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    static bool IsRemoved(const Component& c);
    static const std::type_info& TypeOf(const Component& c);
    void RefreshLive(bool parentLive);

    Scene* scene_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool shown_ = true;
    bool live_ = false;
    bool destroyed_ = false;
    bool kept_ = false;
    bool pendingRemoval_ = false;
    unsigned long long id_ = 0;
};

}  // namespace regrow
