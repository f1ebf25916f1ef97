#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/scene.h"

namespace regrow {
class Button;
class Image;
class Sprite;
class SpriteRenderer;
class Text;

// Where a scene's things land on a screen of the game's logical size, in the
// order they are drawn: the live camera's world first, then the screen
// canvases on top. Needs no renderer, so what a frame will draw can be known
// before any window draws it.
class SceneLayout {
public:
    // A box on the screen, in pixels from the bottom-left.
    struct Box {
        Vec2 centre, size;
        bool Contains(Vec2 p) const;
        bool Overlaps(const Box& b) const;
    };

    SceneLayout(int logicalW, int logicalH) : w_(logicalW), h_(logicalH) {}

    // Where one object lands on the screen, animator poses included.
    struct Placement {
        Vec2 centre;       // screen pixels, from the bottom-left
        Vec2 scale{1, 1};  // animator scale of it and its parents
        float alpha = 1;
        float shade = 1;         // pressed or disabled buttons darken their subtree
        float pictureShade = 1;  // an unaffordable button dims its pictures, not its labels
        bool screenSpace = false;
        int order = 0;  // among the world's pictures
    };
    struct Item {
        const SceneObject* object;
        Placement at;
        Vec2 size;  // on screen, signed: negative flips
        // Its drawn components, found once (null where it has none).
        const Image* image = nullptr;
        const SpriteRenderer* spriteRenderer = nullptr;
        const Text* text = nullptr;
        const Button* button = nullptr;
    };
    // Everything to draw, in drawing order.
    std::vector<Item> Layout(const Scene& scene, const Button* held) const;
    // The same into `out`, whose storage a frame loop keeps.
    void Layout(const Scene& scene, const Button* held, std::vector<Item>& out) const;
    // The first live, enabled camera, in creation order: the world's.
    static const class Camera* LiveCamera(const Scene& scene);
    // The camera the last Layout drew the world through (null: none).
    const class Camera* camera() const { return camera_; }
    // The box a finger presses the item's button in besides its picture (its
    // touch box), or the drawn box when it has none.
    static Box TouchArea(const Item& item);
    // The button a finger at this point lands on. The topmost thing drawn
    // there that catches a finger decides (a panel over a button shields
    // it); where that is no button, the topmost button whose grown touch
    // area holds the point takes it. So a grown area never takes a touch
    // from a control drawn at that point, only from what lies around it.
    Button* ButtonAt(const Scene& scene, Vec2 screen) const;
    // Whether a drawer skips the item: wholly off screen (a label may overflow
    // its box, so an item with one is kept) or see-through.
    bool Culled(const Item& item) const;
    // The pictures a frame of the scene fetches, each once, in drawing order.
    std::vector<const Sprite*> PicturesDrawn(const Scene& scene) const;

private:
    void Walk(const SceneObject& o, const Placement& parent, Vec3 parentWorld, const class Camera* cam,
              const Button* held, std::vector<Item>& out, std::vector<const SceneObject*>* nestedCanvases,
              bool root) const;

    int w_, h_;
    mutable std::vector<const SceneObject*> canvases_, nested_;  // kept between frames
    mutable const class Camera* camera_ = nullptr;
};

}  // namespace regrow
