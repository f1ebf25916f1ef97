#pragma once
#include <SDL.h>

#include "platform/input/touch_tracker.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace regrow::sdl {

class SceneRenderer;

// Pointer events of the window as the game's touches, plus the buttons they
// press: a button is pressed on release when the finger that went down on it
// comes up on it too.
class PointerInput {
public:
    PointerInput(int logicalW, int logicalH) : w_(logicalW), h_(logicalH) {}
    // True when the event was a pointer's.
    bool Handle(const SDL_Event& e, TouchTracker& touches, const SceneRenderer& renderer, Scene& scene);
    // The button to draw pressed: held, with its finger still on it.
    const Button* shownPressed() const;
    // The button pressed last (released on), while it shows.
    const Button* lastPressed() const;

private:
    void Down(long long pointer, Vec2 p, TouchTracker& touches, const SceneRenderer& r, Scene& scene);
    void Move(long long pointer, Vec2 p, TouchTracker& touches, const SceneRenderer& r, Scene& scene);
    void Up(long long pointer, Vec2 p, TouchTracker& touches, const SceneRenderer& r, Scene& scene);

    int w_, h_;
    Ref<Button> held_;
    Ref<Button> pressed_;
    long long heldPointer_ = 0;
    bool over_ = false;
};

}  // namespace regrow::sdl
