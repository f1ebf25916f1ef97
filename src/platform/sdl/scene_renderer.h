#pragma once
#include <SDL.h>

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_resources.h"

namespace regrow {
class Button;
class Camera;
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

    // The button a finger at this screen point (pixels from the bottom-left)
    // lands on: the topmost drawn thing there decides, so a panel over a
    // button shields it. Null when that is no button.
    Button* ButtonAt(const Scene& scene, Vec2 screen) const;

    // Where one object lands on the screen, animator poses included.
    struct Placement {
        Vec2 centre;      // screen pixels, from the bottom-left
        Vec2 scale{1, 1};  // animator scale of it and its parents
        float alpha = 1;
        float shade = 1;  // pressed or disabled buttons darken their subtree
        float pictureShade = 1;  // an unaffordable button dims its pictures, not its labels
        bool screenSpace = false;
    };
    struct Item {
        const SceneObject* object;
        Placement at;
        Vec2 size;  // on screen, signed: negative flips
    };
    // Everything to draw, in drawing order.
    std::vector<Item> Layout(const Scene& scene, const Button* held) const;

private:
    void Walk(const SceneObject& o, const Placement& parent, Vec3 parentWorld, const Camera* cam, const Button* held,
              std::vector<Item>& out, std::vector<const SceneObject*>* nestedCanvases, bool root) const;
    void DrawItem(const Item& item, const Button* held);
    void DrawPicture(const Item& item, const Sprite* sprite, Color color, const class Image* img);
    void DrawLabel(const Item& item, const class Text& text);
    SDL_FRect ToSdl(Vec2 centre, Vec2 size) const;

    SDL_Renderer* renderer_;
    Resources& res_;
    int w_, h_;
};

}  // namespace regrow::sdl
