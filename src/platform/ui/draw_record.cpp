#include "platform/ui/draw_record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/ui/ui.h"

namespace regrow {

namespace {
// A channel as the drawer sends it: one byte.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// A picture's colour as drawn: shaded, its alpha faded.
std::uint32_t Drawn(Color c, float shade, float alpha) {
    return std::uint32_t{Byte(c.r * shade)} | std::uint32_t{Byte(c.g * shade)} << 8 |
           std::uint32_t{Byte(c.b * shade)} << 16 | std::uint32_t{Byte(c.a * alpha)} << 24;
}
}  // namespace

void DrawRecord::Grow(std::size_t n) { now_.resize(std::max(size_ + n, 2 * now_.size())); }

void DrawRecord::AddPixels(float logical) {
    // Far off the screen every position looks alike (and stays in range).
    const float px = std::clamp(logical * k_, -1e7f, 1e7f);
    Add(static_cast<std::int32_t>(std::floor(px + 0.5f)));
}

void DrawRecord::AddBox(Vec2 centre, Vec2 size) {
    const float hw = std::abs(size.x) / 2, hh = std::abs(size.y) / 2;
    AddPixels(centre.x - hw);
    AddPixels(centre.x + hw);
    AddPixels(centre.y - hh);
    AddPixels(centre.y + hh);
    Add(static_cast<unsigned char>((size.x < 0 ? 1 : 0) | (size.y < 0 ? 2 : 0)));  // flips
}

void DrawRecord::AddPicture(const Sprite* sprite) {
    Add(sprite);
    if (!sprite) return;
    // Its size decides the texture's pixels; its tint shows where no file is.
    Add(sprite->nativeSize);
    Add(sprite->tint);
}

void DrawRecord::AddFill(const SceneLayout::Item& item, const Image& img) {
    Add(img.filled);
    if (!img.filled) return;
    Add(img.fillMethod);
    const float f = img.fillAmount();
    const float w = std::abs(item.size.x), h = std::abs(item.size.y);
    // Where the fill's edge lies, in output pixels: left to right, bottom up,
    // or a clock hand's tip along the box's rim.
    switch (img.fillMethod) {
        case FillMethod::Horizontal: AddPixels(w * f); break;
        case FillMethod::Vertical: AddPixels(h * f); break;
        case FillMethod::Radial: AddPixels(2 * (w + h) * f); break;
    }
}

void DrawRecord::AddItems(const SceneLayout& layout, const std::vector<SceneLayout::Item>& items, const Button* held,
                          float pixelsPerUnit) {
    k_ = pixelsPerUnit;
    Add(items.size());
    itemsAt_ = size_;
    for (const SceneLayout::Item& item : items) {
        const SceneObject& o = *item.object;
        const SceneLayout::Placement& p = item.at;
        starts_.push_back(size_);
        Add(&o);  // first: the items' order is read from it
        const bool culled = layout.Culled(item);
        Add(culled);
        if (culled) continue;  // nothing of it shows
        AddBox(p.centre, item.size);
        const auto* button = item.button;
        const bool pressed = button && button == held && button->enabled();
        Add(pressed);
        if (pressed) AddPicture(button->pressedSprite);
        const float shade = p.shade * p.pictureShade;
        auto addColour = [&](const Sprite* sprite, Color c) {
            Add(Drawn(c, shade, p.alpha));
            // Without a picture file the tint multiplies it.
            if (sprite)
                Add(Drawn({c.r * sprite->tint.r, c.g * sprite->tint.g, c.b * sprite->tint.b, c.a * sprite->tint.a},
                          shade, p.alpha));
        };
        if (const auto* sr = item.spriteRenderer) {
            AddPicture(sr->sprite);
            addColour(sr->sprite, sr->color);
        }
        if (const auto* img = item.image) {
            AddPicture(img->sprite);
            addColour(img->sprite, img->color);
            AddFill(item, *img);
        }
        if (const auto* text = item.text) {
            // The label's own image is cached by its text and style.
            AddText(text->text);
            Add(text->color);
            Add(text->fontSize);
            Add(text->align);
            Add(text->bold);
            Add(text->outline);
            Add(text->outlineWidth);
            Add(text->shrinkToFit);
            const float box = std::abs(o.size.x);
            Add(box);  // the box its lines wrap in
            Add(text->LetterWidth(box));
            Add(std::clamp(text->insetLeft, 0.0f, box));
            // Where its letters land: its scale, in pixels across its box and
            // its letters' height.
            const Vec3 ws = o.worldScale();
            AddPixels(std::abs(ws.x * p.scale.x) * box);
            AddPixels(std::abs(ws.y * p.scale.y) * static_cast<float>(text->fontSize));
            Add(Byte(p.shade));
            Add(Byte(p.alpha));
        }
    }
}

bool DrawRecord::End() {
    const bool changed =
        invalid_ || size_ != lastSize_ || (size_ > 0 && std::memcmp(now_.data(), last_.data(), size_) != 0);
    sameItems_ = false;
    if (changed && !invalid_) CompareItems();
    invalid_ = false;
    last_.swap(now_);
    lastSize_ = size_;
    starts_.swap(lastStarts_);
    std::swap(itemsAt_, lastItemsAt_);
    return changed;
}

void DrawRecord::CompareItems() {
    const std::size_t n = starts_.size();
    if (n != lastStarts_.size() || itemsAt_ != lastItemsAt_ || std::memcmp(now_.data(), last_.data(), itemsAt_) != 0)
        return;
    changed_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t a = starts_[i], b = i + 1 < n ? starts_[i + 1] : size_;
        const std::size_t la = lastStarts_[i], lb = i + 1 < n ? lastStarts_[i + 1] : lastSize_;
        if (std::memcmp(now_.data() + a, last_.data() + la, sizeof(const SceneObject*)) != 0) return;
        changed_[i] = b - a != lb - la || std::memcmp(now_.data() + a, last_.data() + la, b - a) != 0;
    }
    sameItems_ = true;
}

}  // namespace regrow
