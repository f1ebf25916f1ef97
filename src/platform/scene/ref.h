#pragma once
#include <memory>

namespace regrow {

class SceneObject;
class Component;

// A weak reference to a scene object: empty once the object is destroyed,
// so a field that outlives its object reads as "missing", never dangles.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(SceneObject* obj);
    ObjectRef(SceneObject& obj) : ObjectRef(&obj) {}

    SceneObject* get() const;
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    bool operator==(const SceneObject* o) const { return get() == o; }

private:
    SceneObject* ptr_ = nullptr;
    std::weak_ptr<SceneObject> weak_;
};

// A weak reference to a component: empty once its object is destroyed or the
// component was removed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* c);
    Ref(T& c) : Ref(&c) {}

    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    T* ptr_ = nullptr;
    ObjectRef owner_;
};

}  // namespace regrow
