#pragma once
#include <string>
#include <string_view>

#include "platform/assets/asset.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace regrow::content {

// The game's look, in one place: colours and the builders every scene uses.
namespace palette {
inline constexpr Color kInk{0.13f, 0.16f, 0.14f, 1};
inline constexpr Color kPaper{0.97f, 0.96f, 0.90f, 1};
inline constexpr Color kLeaf{0.36f, 0.72f, 0.36f, 1};
inline constexpr Color kSun{1.0f, 0.80f, 0.25f, 1};
inline constexpr Color kSmog{0.55f, 0.56f, 0.58f, 1};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kRim{0.06f, 0.08f, 0.07f, 1};     // around light letters over pictures
inline constexpr Color kBright{0.55f, 0.92f, 0.50f, 1};  // the leaf green, light enough for a rim
}  // namespace palette

// A dark rim around light letters: readable over any sky, cloud or quest.
inline Text& Rimmed(Text& t, int width = 5) {
    t.outline = palette::kRim;
    t.outlineWidth = width;
    return t;
}

// The least touch box of a control: 48 CSS px on a 360-wide phone, which
// shows the 1080-wide screen at a third.
inline constexpr float kFingertip = 144;

// Gives a small control a fingertip's touch box, moved by `offset` where
// the room around it lies to one side; nothing drawn changes.
void Fingertip(Button& b, Vec2 offset = {});

struct UiKit {
    Scene& scene;
    AssetRegistry& assets;

    const regrow::Sprite* Pic(std::string_view name) const;
    // Each builder makes one object and returns what it put on it; the object
    // is the component's object().
    // An empty node: a group to show and hide together.
    SceneObject& Group(SceneObject* parent, std::string name, Vec2 pos = {});
    // A picture sized to its native size (or `size` when given).
    Image& Picture(SceneObject* parent, std::string name, std::string_view sprite, Vec2 pos, Vec2 size = {0, 0});
    Text& Label(SceneObject* parent, std::string name, Vec2 pos, Vec2 size, std::string text, int fontSize = 48,
                Color color = palette::kWhite, TextAlign align = TextAlign::Center);
    // A button on its picture, with its pressed picture (sprite + "_pressed"
    // when that file exists), an optional caption child named "Text", and a
    // fingertip's touch box around it.
    Button& MakeButton(SceneObject* parent, std::string name, std::string_view sprite, Vec2 pos,
                       std::string caption = {}, Vec2 size = {0, 0}, int fontSize = 44);
};

}  // namespace regrow::content
