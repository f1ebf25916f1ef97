#include "platform/ui/draw_record.h"

#include <cstring>

#include "platform/ui/ui.h"

namespace regrow {

void DrawRecord::Append(const void* bytes, std::size_t n) {
    if (n == 0) return;
    const std::size_t at = now_.size();
    now_.resize(at + n);
    std::memcpy(now_.data() + at, bytes, n);
}

void DrawRecord::AddPicture(const Sprite* sprite) {
    Add(sprite);
    if (!sprite) return;
    // Its size decides the texture's pixels; its tint shows where no file is.
    Add(sprite->nativeSize);
    Add(sprite->tint);
}

void DrawRecord::AddItems(const std::vector<SceneLayout::Item>& items, const Button* held) {
    Add(items.size());
    for (const SceneLayout::Item& item : items) {
        const SceneObject& o = *item.object;
        const SceneLayout::Placement& p = item.at;
        Add(&o);
        Add(p.centre);
        Add(p.scale);
        Add(p.alpha);
        Add(p.shade);
        Add(p.pictureShade);
        Add(p.screenSpace);
        Add(item.size);
        const auto* button = item.button;
        const bool pressed = button && button == held && button->enabled();
        Add(pressed);
        if (pressed) AddPicture(button->pressedSprite);
        if (const auto* sr = item.spriteRenderer) {
            AddPicture(sr->sprite);
            Add(sr->color);
        }
        if (const auto* img = item.image) {
            AddPicture(img->sprite);
            Add(img->color);
            Add(img->filled);
            Add(img->fillMethod);
            Add(img->fillAmount());
        }
        if (const auto* text = item.text) {
            AddText(text->text);
            Add(text->color);
            Add(text->fontSize);
            Add(text->align);
            Add(text->bold);
            Add(text->outline);
            Add(text->outlineWidth);
            Add(text->shrinkToFit);
            Add(o.size.x);  // the box its lines wrap in
            Add(o.worldScale());
        }
    }
}

bool DrawRecord::End() {
    const bool changed = invalid_ || now_ != last_;
    invalid_ = false;
    last_.swap(now_);
    return changed;
}

}  // namespace regrow
