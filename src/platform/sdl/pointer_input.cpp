/*
 * Turns SDL mouse and finger events into touches with y counted upwards, and works out which
 * button they press. Handle() sorts the events and passes them on to Down(), Move() and Up() with
 * a pointer id, the mouse having one of its own. The first pointer down picks the held button, and
 * the release of that same pointer decides whether it is pressed.
 */
#include "platform/sdl/pointer_input.h"

#include "platform/sdl/scene_renderer.h"

namespace regrow::sdl {

namespace {
// With a logical size set, SDL hands mouse coordinates over in logical pixels
// and fingers normalised over the logical screen (outside it below 0 or
// above 1); only the y axis is left to turn.
Vec2 Flip(float x, float y, int h) { return {x, static_cast<float>(h) - y}; }
bool Inside(Vec2 p, int w, int h) { return p.x >= 0 && p.y >= 0 && p.x <= w && p.y <= h; }
constexpr long long kMouse = -1;
}  // namespace

bool PointerInput::Handle(const SDL_Event& e, TouchTracker& touches, const SceneRenderer& r, Scene& scene) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events; those are dropped here, or one finger
            // would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Down(kMouse, Flip(e.button.x, e.button.y, h_), touches, r, scene);
            else
                Up(kMouse, Flip(e.button.x, e.button.y, h_), touches, r, scene);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return false;
            Move(kMouse, Flip(e.motion.x, e.motion.y, h_), touches, r, scene);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 p = Flip(e.tfinger.x * w_, e.tfinger.y * h_, h_);
            long long id = static_cast<long long>(e.tfinger.fingerId);
            // A finger with the mouse's own id would be taken for the mouse.
            if (id == kMouse) id = -2;
            if (e.type == SDL_FINGERDOWN)
                Down(id, p, touches, r, scene);
            else if (e.type == SDL_FINGERMOTION)
                Move(id, p, touches, r, scene);
            else
                Up(id, p, touches, r, scene);
            return true;
        }
        default: return false;
    }
}

void PointerInput::Down(long long pointer, Vec2 p, TouchTracker& touches, const SceneRenderer& r, Scene& scene) {
    if (!Inside(p, w_, h_)) return;  // on a letterbox bar
    // Asked before the tracker hears of this pointer, which would otherwise count itself. Later
    // fingers do not change the held button.
    bool first = !touches.anyDown();
    touches.Down(static_cast<int>(pointer), p);
    if (first) {
        held_ = r.ButtonAt(scene, p);
        heldPointer_ = pointer;
        over_ = true;
    }
}

void PointerInput::Move(long long pointer, Vec2 p, TouchTracker& touches, const SceneRenderer& r, Scene& scene) {
    touches.Move(static_cast<int>(pointer), p);
    // Sliding off shows the button released, sliding back shows it pressed again.
    if (pointer == heldPointer_ && held_) over_ = r.ButtonAt(scene, p) == held_.get();
}

void PointerInput::Up(long long pointer, Vec2 p, TouchTracker& touches, const SceneRenderer& r, Scene& scene) {
    touches.Up(static_cast<int>(pointer), p);
    if (pointer != heldPointer_) return;
    Button* b = held_.get();
    // Let go before Press() runs, and also when the release is off the button, so no release
    // leaves it held.
    held_ = nullptr;
    if (b && r.ButtonAt(scene, p) == b) {
        pressed_ = b;
        b->Press();
    }
}

const Button* PointerInput::lastPressed() const {
    Button* b = pressed_.get();
    // A button whose object is no longer live is not handed out.
    return b && b->object().IsLive() ? b : nullptr;
}

const Button* PointerInput::shownPressed() const {
    Button* b = held_.get();
    return b && over_ && b->object().IsLive() ? b : nullptr;
}

}  // namespace regrow::sdl
