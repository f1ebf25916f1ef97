#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace regrow {

// Authored data that lives for the whole run and is shared by reference:
// pictures, clips, species and quest data.
class Asset {
public:
    virtual ~Asset() = default;
    std::string assetName;
};

// A picture. Components compare pictures by identity ("the very sprite") or
// by name.
class Sprite : public Asset {
public:
    std::string file;  // path under assets/sprites
    Vec2 nativeSize{100, 100};
    Color tint{1, 1, 1, 1};  // drawn colour when there is no file
};

// Every asset of the run, by name and kind.
class AssetRegistry {
public:
    template <class T, class... Args>
    T& Add(std::string name, Args&&... args) {
        auto a = std::make_unique<T>(std::forward<Args>(args)...);
        a->assetName = name;
        T& ref = *a;
        byName_[std::move(name)].push_back(a.get());
        owned_.push_back(std::move(a));
        return ref;
    }
    template <class T>
    T* Find(std::string_view name) const {
        auto it = byName_.find(name);
        if (it == byName_.end()) return nullptr;
        for (Asset* a : it->second)
            if (auto* t = dynamic_cast<T*>(a)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (auto& a : owned_)
            if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
        return out;
    }

private:
    // A scene's building looks up hundreds of pictures by name: hashed, and
    // by the caller's view, with no string made.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::unique_ptr<Asset>> owned_;
    std::unordered_map<std::string, std::vector<Asset*>, NameHash, std::equal_to<>> byName_;
};

}  // namespace regrow
