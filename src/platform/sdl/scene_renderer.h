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

// Draws a scene onto a renderer whose logical size is the game's screen:
// the live camera's world first, then the screen canvases on top.
class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, Resources& resources, int logicalW, int logicalH);
    void Draw(const Scene& scene, const Button* held);

    // The topmost live button under a screen point (pixels from the bottom-left).
    Button* ButtonAt(const Scene& scene, Vec2 screen) const;

private:
    struct Placement {
        Vec2 centre;   // screen pixels, from the bottom-left
        Vec2 scale{1, 1};
        float alpha = 1;
    };
    void DrawTree(const SceneObject& o, Placement parent, Vec3 parentWorld, bool screenSpace, const Camera* cam,
                  const Button* held);
    void DrawObject(const SceneObject& o, const Placement& p, const Button* held);
    SDL_FRect ToSdl(Vec2 centre, Vec2 size) const;

    SDL_Renderer* renderer_;
    Resources& res_;
    int w_, h_;
};

}  // namespace regrow::sdl
