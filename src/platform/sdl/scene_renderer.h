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
    // target then still shows it): whether it drew. Where the target keeps
    // its pixels and only some items changed, only the part they cover is
    // drawn again.
    bool DrawIfChanged(const Scene& scene, const Button* held);
    // The same in two: whether the frame would look other than the last
    // (laid out and recorded), then drawing it (`whole`: the target's pixels
    // are new), so a loop can make its target ready only for frames drawn.
    bool Changed(const Scene& scene, const Button* held);
    void DrawChanged(const Button* held, bool whole = false);
    // The next DrawIfChanged draws: the target's pixels were lost or resized.
    void Invalidate() { record_.Invalidate(); }
    // Whether the target still shows the last frame drawn when the next
    // begins (a render target or a surface; a window's back buffer does not).
    void SetTargetKeepsPixels(bool keeps) { keepsPixels_ = keeps; }
    // Of the last frame drawn: the items drawn, and whether it was drawn whole.
    int itemsDrawn() const { return itemsDrawn_; }
    bool drewWhole() const { return drewWhole_; }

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
    // Draws again only the part of the screen the changed items cover, old
    // places and new; false (nothing drawn) where the whole is due.
    bool DrawDamage(const Button* held);
    static constexpr std::size_t kParts = 4;  // more changes than that share the last part
    // One part, clipped; `reach`: what the clip may touch.
    void DrawPart(const SDL_Rect& clip, const SDL_FRect& reach, const Button* held);
    void DrawItem(const Item& item, const Button* held);
    // What DrawItem would cover, in logical pixels (nothing drawn), and
    // whether a cut of it by the clip would show as it does whole.
    SDL_FRect Measure(const Item& item, const Button* held, bool* cutExact = nullptr);
    void Cover(const SDL_FRect& r);
    void NoteCut(int srcW, int srcH, const SDL_FRect& dst, bool flipped);
    void DrawPicture(const Item& item, const Sprite* sprite, Color color, const class Image* img);
    void DrawLabel(const Item& item, const class Text& text);
    // A label laid out as glyphs, over `dst` (its image's place), each quad
    // of texture pixels `scale` logical pixels wide.
    void DrawGlyphs(const GlyphLabel& glyphs, const SDL_FRect& dst, Vec2 scale, Uint8 shade, Uint8 alpha);
    void DrawQuads(const std::vector<GlyphLabel::Quad>& quads, SDL_Color color, Vec2 origin, Vec2 scale);
    SDL_FRect ToSdl(Vec2 centre, Vec2 size) const;

    SDL_Renderer* renderer_;
    Resources& res_;
    int w_, h_;
    SceneLayout layout_;
    std::vector<Item> items_;  // the frame's, kept between frames
    Color background_;
    DrawRecord record_;
    float k_ = 1;  // output pixels per logical pixel
    bool keepsPixels_ = false;
    // The software renderer resamples a clipped scaled copy from a rounded
    // source rectangle, so such a cut would not match the whole copy.
    bool clipsExactly_ = true;
    // What each item of the frame drawn last covered, in logical pixels
    // (empty where nothing); valid while the items stay the same.
    std::vector<SDL_FRect> covered_;
    // And where each covered all under it with its own pixels.
    std::vector<SDL_FRect> solids_;
    // While measuring: what the item's parts cover, and whether they cut exactly.
    bool measuring_ = false;
    SDL_FRect cover_{}, solid_{};
    bool cutExact_ = true;
    int itemsDrawn_ = 0;
    bool drewWhole_ = true;
    std::vector<SDL_Vertex> vertices_;  // a label's glyphs, reused
    std::vector<int> indices_;
};

}  // namespace regrow::sdl
