/*
 * Builds UI objects in layers: a bare node is placed first, then a picture or text goes on it, and
 * a button is a picture with input, a caption and a touch box added. Each builder relies on the
 * size the one below it has set.
 */
#include "content/ui_kit.h"

#include <algorithm>

#include "content/sprites.h"

namespace regrow::content {

void Fingertip(Button& b, Vec2 offset) {
    const Vec2 size = b.object().size;
    // The touch box grows per axis and never shrinks: a 60 by 200 control gets 144 by 200.
    b.touchSize = {std::max(size.x, kFingertip), std::max(size.y, kFingertip)};
    b.touchOffset = offset;
}

const regrow::Sprite* UiKit::Pic(std::string_view name) const { return LoadSprite(assets, name); }

SceneObject& UiKit::Group(SceneObject* parent, std::string name, Vec2 pos) {
    SceneObject& o = scene.Create(std::move(name), parent);
    o.localPosition = {pos.x, pos.y, 0};
    o.size = {0, 0};
    return o;
}

Image& UiKit::Picture(SceneObject* parent, std::string name, std::string_view sprite, Vec2 pos, Vec2 size) {
    SceneObject& o = Group(parent, std::move(name), pos);
    auto& img = o.Add<Image>();
    img.sprite = Pic(sprite);
    // Both sides must be positive; {200, 0} still takes the picture's native size.
    if (size.x > 0 && size.y > 0)
        o.size = size;
    else
        img.SetNativeSize();
    return img;
}

Text& UiKit::Label(SceneObject* parent, std::string name, Vec2 pos, Vec2 size, std::string text, int fontSize,
                   Color color, TextAlign align) {
    SceneObject& o = Group(parent, std::move(name), pos);
    o.size = size;
    auto& t = o.Add<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    return t;
}

Button& UiKit::MakeButton(SceneObject* parent, std::string name, std::string_view sprite, Vec2 pos, std::string caption,
                          Vec2 size, int fontSize) {
    // The picture comes first because its final size, given or native, sets the caption's box and
    // the touch box below.
    SceneObject& o = Picture(parent, std::move(name), sprite, pos, size).object();
    auto& b = o.Add<Button>();
    std::string pressed = std::string(sprite) + "_pressed";
    // Without a pressed picture the button keeps its default for that field.
    if (HasSprite(pressed)) b.pressedSprite = Pic(pressed);
    // White letters on a coloured button need a dark rim to read.
    if (!caption.empty()) Rimmed(Label(&o, "Text", {0, 0}, o.size, std::move(caption), fontSize, palette::kWhite), 4);
    Fingertip(b);
    return b;
}

}  // namespace regrow::content
