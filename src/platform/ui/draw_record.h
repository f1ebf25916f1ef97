#pragma once
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/ui/scene_layout.h"

namespace regrow {

// Everything a drawer reads to draw a frame, as bytes: two frames with equal
// records look the same, so the second need not be drawn. The game writes its
// objects' fields directly, so rather than a change counter every frame is
// recorded again and compared with the last. Places, sizes and fills are
// recorded in the output's pixels and colours in the bytes drawn, so a change
// too small to move a pixel (a fill draining by a fraction of one) is no new
// picture.
class DrawRecord {
public:
    void Begin() {
        size_ = 0;
        starts_.clear();
        itemsAt_ = 0;
    }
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
    // `pixelsPerUnit`: output pixels per logical pixel.
    void AddItems(const SceneLayout& layout, const std::vector<SceneLayout::Item>& items, const class Button* held,
                  float pixelsPerUnit);
    // Whether this record differs from the one ended before (always after
    // Invalidate).
    bool End();
    // The next record counts as changed: the pixels on show were lost.
    void Invalidate() { invalid_ = true; }

    // After End: whether the frame before showed the same items in the same
    // order on the same output, so that only the changed ones need drawing.
    bool sameItems() const { return sameItems_; }
    // After End, where sameItems: whether the item at this index changed.
    bool itemChanged(std::size_t i) const { return changed_[i] != 0; }

private:
    void Append(const void* bytes, std::size_t n) {
        if (size_ + n > now_.size()) Grow(n);
        std::memcpy(now_.data() + size_, bytes, n);
        size_ += n;
    }
    void Grow(std::size_t n);
    void AddPicture(const class Sprite* sprite);
    void AddPixels(float logical);
    // A box's edges in output pixels, from its centre and signed size.
    void AddBox(Vec2 centre, Vec2 size);
    void AddFill(const SceneLayout::Item& item, const class Image& img);
    void CompareItems();
    std::vector<unsigned char> last_, now_;  // both kept at their largest
    std::size_t lastSize_ = 0, size_ = 0;
    // Where each item's bytes begin, and where the first begins (the end of
    // what applies to the whole frame).
    std::vector<std::size_t> lastStarts_, starts_;
    std::size_t lastItemsAt_ = 0, itemsAt_ = 0;
    std::vector<unsigned char> changed_;
    float k_ = 1;
    bool invalid_ = true;
    bool sameItems_ = false;
};

}  // namespace regrow
