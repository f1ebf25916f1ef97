#pragma once
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/ui/scene_layout.h"

namespace regrow {

// Everything a drawer reads to draw a frame, as bytes: two frames with equal
// records look the same, so the second need not be drawn. The game writes its
// objects' fields directly, so rather than a change counter every frame is
// recorded again and compared with the last.
class DrawRecord {
public:
    void Begin() { now_.clear(); }
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Append(&value, sizeof(T));
    }
    void AddText(std::string_view text) {
        Add(text.size());
        Append(text.data(), text.size());
    }
    // The items in drawing order, each with all its drawing reads: placement,
    // pictures, colours, fill, label text and style, a held button's look.
    void AddItems(const std::vector<SceneLayout::Item>& items, const class Button* held);
    // Whether this record differs from the one ended before (always after
    // Invalidate).
    bool End();
    // The next record counts as changed: the pixels on show were lost.
    void Invalidate() { invalid_ = true; }

private:
    void Append(const void* bytes, std::size_t n);
    void AddPicture(const class Sprite* sprite);
    std::vector<unsigned char> last_, now_;
    bool invalid_ = true;
};

}  // namespace regrow
