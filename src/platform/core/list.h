#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace regrow {

// A list with reference semantics: copies share one storage. Records and
// components that "hold the same list, not a copy" rely on this; saves
// depend on it, so do not turn it into a value type.
template <class T>
class List {
public:
    using value_type = T;
    List() : items_(std::make_shared<std::vector<T>>()) {}
    List(std::initializer_list<T> init) : items_(std::make_shared<std::vector<T>>(init)) {}
    static List Sized(std::size_t n, const T& value = T{}) {
        List l;
        l.items_->assign(n, value);
        return l;
    }
    static List FromVector(std::vector<T> v) {
        List l;
        *l.items_ = std::move(v);
        return l;
    }

    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    typename std::vector<T>::reference operator[](std::size_t i) { return (*items_)[i]; }
    typename std::vector<T>::const_reference operator[](std::size_t i) const { return (*items_)[i]; }
    bool InRange(long long i) const { return i >= 0 && static_cast<std::size_t>(i) < items_->size(); }
    void push_back(const T& v) { items_->push_back(v); }
    void clear() { items_->clear(); }
    void reserve(std::size_t n) { items_->reserve(n); }
    auto begin() { return items_->begin(); }
    auto end() { return items_->end(); }
    auto begin() const { return items_->cbegin(); }
    auto end() const { return items_->cend(); }

    std::vector<T>& vec() { return *items_; }
    const std::vector<T>& vec() const { return *items_; }
    bool SameStorage(const List& o) const { return items_ == o.items_; }
    // An independent copy, for the rare place that wants one.
    List Copy() const { return FromVector(*items_); }

private:
    std::shared_ptr<std::vector<T>> items_;
};

}  // namespace regrow
