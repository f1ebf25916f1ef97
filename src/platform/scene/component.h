#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/loop/routine.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace regrow {

class Engine;
class PrefsStore;
class Random;
class DebugLog;
class Input;

// Base of every component. The hooks are called by the frame loop; each says
// when. A component's bookkeeping lives in a private struct so that the
// game's own field names stay free.
class Component {
public:
    Component() = default;
    // Copies (for spawned objects) take the fields, never the bookkeeping.
    Component(const Component&) : core_{} {}
    Component& operator=(const Component&) { return *this; }
    virtual ~Component() = default;

    SceneObject& object() const { return *core_.owner; }
    Scene& scene() const { return core_.owner->scene(); }
    Engine& engine() const;

    bool enabled() const { return core_.enabled; }
    void SetEnabled(bool on);
    bool started() const { return core_.started; }
    bool removed() const { return core_.removed; }

    // --- services, as the components reach them ---
    float FrameTime() const;
    PrefsStore& Prefs() const;
    Random& Rand() const;
    void Log(std::string_view line) const;
    Input& Touches() const;

    // --- lookups ---
    template <class T>
    T* FindSingle() const;
    SceneObject* FindObject(std::string_view name) const;

    // --- delayed calls and routines; all end with this component ---
    void CallLater(std::function<void()> fn, float seconds);
    void CallRepeating(std::function<void()> fn, float first, float every);
    template <class T>
    void CallLater(void (T::*op)(), float seconds) {
        T* self = static_cast<T*>(this);
        CallLater([self, op] { (self->*op)(); }, seconds);
    }
    template <class T>
    void CallRepeating(void (T::*op)(), float first, float every) {
        T* self = static_cast<T*>(this);
        CallRepeating([self, op] { (self->*op)(); }, first, every);
    }
    void StartRoutine(Routine routine);

    // Spawned copies clone their components; a component that cannot be
    // copied returns nothing and is left off the copy.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // The stepping hooks a component may leave as they are here.
    enum Hook : unsigned char { kFixedHook = 1, kFrameHook = 2, kLateHook = 4 };
    // True once the frame loop found this hook left empty: it is called no more.
    bool LeftEmpty(Hook h) const { return (core_.empty & h) != 0; }

protected:
    // Once, when its object first becomes live (or at once if it is live).
    virtual void OnCreate() {}
    // Each time its object becomes live, after the creation step.
    virtual void OnShown() {}
    // Once, before its first per-frame step.
    virtual void OnStart() {}
    // The three below, where not overridden, tell the scene so when first
    // called, and the frame loop then skips them: most components have none.
    // Every frame while live and enabled.
    virtual void OnFrame();
    // At the fixed rate (0.02 s): zero, one or several times a frame.
    virtual void OnFixedStep();
    // Every frame, after every per-frame step of the frame.
    virtual void OnLateFrame();
    // When the component ends with its object.
    virtual void OnDestroyed() {}

private:
    friend class Scene;
    friend class SceneObject;
    friend class Engine;
    void Empty(Hook h);
    struct Core {
        SceneObject* owner = nullptr;
        bool enabled = true;
        bool created = false;
        bool started = false;
        bool removed = false;
        unsigned char empty = 0;  // Hook bits
    } core_;
};

// Implements Clone for components that can be copied field by field.
template <class Self, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

template <class T>
Ref<T>::Ref(T* c) : ptr_(c), owner_(c ? &c->object() : nullptr) {}

template <class T>
T* Ref<T>::get() const {
    if (!ptr_ || !owner_) return nullptr;
    return ptr_->removed() ? nullptr : ptr_;
}

}  // namespace regrow

#include "platform/scene/scene.h"

namespace regrow {
template <class T>
T* Component::FindSingle() const {
    return scene().FindSingle<T>();
}
}  // namespace regrow
