#pragma once
#include <SDL.h>

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_resources.h"
#include "platform/ui/draw_record.h"
#include "platform/ui/scene_layout.h"

namespace regrow {
class Button;
}

namespace regrow::sdl {

// What letterbox bars and an empty screen are cleared to.
inline constexpr SDL_Color kBarColor{0, 0, 0, 255};

// Draws a scene onto a renderer whose logical size is the game's screen:
// the live camera's world first, then the screen canvases on top.
class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, Resources& resources, int logicalW, int logicalH);
    void Draw(const Scene& scene, const Button* held);
    // Draws the frame unless its picture would be the one drawn last (the
    // target then still shows it): whether it drew.
    bool DrawIfChanged(const Scene& scene, const Button* held);
    // The next DrawIfChanged draws: the target's pixels were lost or resized.
    void Invalidate() { record_.Invalidate(); }

    // The button a finger at this screen point (pixels from the bottom-left)
    // lands on (see SceneLayout::ButtonAt); null when none.
    Button* ButtonAt(const Scene& scene, Vec2 screen) const;

    using Placement = SceneLayout::Placement;
    using Item = SceneLayout::Item;
    // Everything to draw, in drawing order.
    std::vector<Item> Layout(const Scene& scene, const Button* held) const { return layout_.Layout(scene, held); }

private:
    // Lays the frame out into items_ and records it: whether it changed.
    bool LayOut(const Scene& scene, const Button* held);
    void DrawLaidOut(const Button* held);
    void DrawItem(const Item& item, const Button* held);
    void DrawPicture(const Item& item, const Sprite* sprite, Color color, const class Image* img);
    void DrawLabel(const Item& item, const class Text& text);
    SDL_FRect ToSdl(Vec2 centre, Vec2 size) const;

    SDL_Renderer* renderer_;
    Resources& res_;
    int w_, h_;
    SceneLayout layout_;
    std::vector<Item> items_;  // the frame's, kept between frames
    Color background_;
    DrawRecord record_;
};

}  // namespace regrow::sdl
