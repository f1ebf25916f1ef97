#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/input/camera.h"
#include "platform/ui/ui.h"

namespace regrow::sdl {

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

const Camera* LiveCamera(const Scene& scene) {
    for (Camera* c : scene.FindAll<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

bool IsCanvasRoot(const SceneObject& o) { return o.Get<Canvas>() != nullptr; }
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Resources& resources, int logicalW, int logicalH)
    : renderer_(renderer), res_(resources), w_(logicalW), h_(logicalH) {}

SDL_FRect SceneRenderer::ToSdl(Vec2 c, Vec2 size) const {
    return SDL_FRect{c.x - size.x / 2, static_cast<float>(h_) - c.y - size.y / 2, size.x, size.y};
}

void SceneRenderer::Draw(const Scene& scene, const Button* held) {
    const Camera* cam = LiveCamera(scene);
    Color bg = cam ? cam->background : Color{0.05f, 0.05f, 0.06f, 1};
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(renderer_);
    // World first, then every canvas over it.
    if (cam)
        for (const SceneObject* r : scene.roots())
            if (r->IsLive() && !IsCanvasRoot(*r)) DrawTree(*r, Placement{}, Vec3{}, false, cam, held);
    std::vector<const SceneObject*> canvases;
    for (const SceneObject* r : scene.roots())
        if (r->IsLive() && IsCanvasRoot(*r)) canvases.push_back(r);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto* a, auto* b) { return a->template Get<Canvas>()->order < b->template Get<Canvas>()->order; });
    for (const SceneObject* c : canvases) DrawTree(*c, Placement{}, Vec3{}, true, nullptr, held);
}

void SceneRenderer::DrawTree(const SceneObject& o, Placement parent, Vec3 parentWorld, bool screenSpace,
                             const Camera* cam, const Button* held) {
    if (!o.IsLive()) return;
    Vec3 world = o.position();
    Placement p;
    // Animated parents move and scale their children with them.
    Vec2 rel{world.x - parentWorld.x, world.y - parentWorld.y};
    if (o.parent()) {
        p.centre = {parent.centre.x + rel.x * parent.scale.x, parent.centre.y + rel.y * parent.scale.y};
    } else {
        p.centre = screenSpace ? world.xy() : cam->WorldToScreen(world);
    }
    p.scale = parent.scale;
    p.alpha = parent.alpha;
    if (auto* anim = o.Get<Animator>()) {
        auto pose = anim->pose();
        p.scale = {p.scale.x * pose.scale.x, p.scale.y * pose.scale.y};
        p.centre = {p.centre.x + pose.offset.x, p.centre.y + pose.offset.y};
        p.alpha *= pose.alpha;
    }
    DrawObject(o, p, held);
    for (const SceneObject* c : o.children()) DrawTree(*c, p, world, screenSpace, cam, held);
}

void SceneRenderer::DrawObject(const SceneObject& o, const Placement& p, const Button* held) {
    Vec3 ws = o.worldScale();
    Vec2 size{o.size.x * std::abs(ws.x) * p.scale.x, o.size.y * std::abs(ws.y) * p.scale.y};
    // Cull what lies wholly off screen.
    if (p.centre.x + size.x / 2 < 0 || p.centre.x - size.x / 2 > w_ || p.centre.y + size.y / 2 < 0 ||
        p.centre.y - size.y / 2 > h_)
        return;
    const Button* button = o.Get<Button>();
    bool pressed = button && button == held;
    bool disabled = button && !button->enabled();
    auto drawPicture = [&](const Sprite* sprite, Color color, const Image* img) {
        if (!sprite) return;
        if (pressed && button->pressedSprite) sprite = button->pressedSprite;
        SDL_Texture* tex = res_.Picture(*sprite);
        float shade = pressed && !button->pressedSprite ? 0.75f : (disabled ? 0.6f : 1.0f);
        SDL_FRect dst = ToSdl(p.centre, size);
        if (!tex) {
            // A missing picture still shows where it is.
            Color t = sprite->tint;
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, Byte(t.r * color.r * shade), Byte(t.g * color.g * shade),
                                   Byte(t.b * color.b * shade), Byte(t.a * color.a * p.alpha));
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        SDL_SetTextureColorMod(tex, Byte(color.r * shade), Byte(color.g * shade), Byte(color.b * shade));
        SDL_SetTextureAlphaMod(tex, Byte(color.a * p.alpha));
        if (img && img->filled && img->fillAmount() < 1.0f) {
            int tw = 0, th = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
            float f = img->fillAmount();
            if (f <= 0) return;
            if (img->fillMethod == FillMethod::Horizontal) {
                SDL_Rect src{0, 0, std::max(1, static_cast<int>(tw * f)), th};
                dst.w *= f;
                SDL_RenderCopyF(renderer_, tex, &src, &dst);
            } else {
                int sh = std::max(1, static_cast<int>(th * f));
                SDL_Rect src{0, th - sh, tw, sh};
                dst.y += dst.h * (1 - f);
                dst.h *= f;
                SDL_RenderCopyF(renderer_, tex, &src, &dst);
            }
            return;
        }
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    };
    if (auto* sr = o.Get<SpriteRenderer>()) drawPicture(sr->sprite, sr->color, nullptr);
    if (auto* img = o.Get<Image>()) drawPicture(img->sprite, img->color, img);
    if (auto* text = o.Get<Text>()) {
        auto label = res_.Label(*text, o.size.x);
        if (label.texture) {
            // Texture pixels back to logical pixels.
            float k = res_.pixelScale();
            float lw = label.w / k * p.scale.x * std::abs(ws.x);
            float lh = label.h / k * p.scale.y * std::abs(ws.y);
            SDL_FRect dst = ToSdl(p.centre, {lw, lh});
            SDL_SetTextureAlphaMod(label.texture, Byte(text->color.a * p.alpha));
            SDL_RenderCopyF(renderer_, label.texture, nullptr, &dst);
        }
    }
}

Button* SceneRenderer::ButtonAt(const Scene& scene, Vec2 screen) const {
    const Camera* cam = LiveCamera(scene);
    Button* hit = nullptr;
    // Later in draw order is on top: canvases over the world, children over parents.
    auto consider = [&](Button* b, bool screenSpace) {
        const SceneObject& o = b->object();
        Vec3 wp = o.position();
        Vec2 c = screenSpace ? wp.xy() : (cam ? cam->WorldToScreen(wp) : wp.xy());
        Vec3 ws = o.worldScale();
        float hw = o.size.x * std::abs(ws.x) / 2, hh = o.size.y * std::abs(ws.y) / 2;
        if (screen.x >= c.x - hw && screen.x <= c.x + hw && screen.y >= c.y - hh && screen.y <= c.y + hh) hit = b;
    };
    struct Walk {
        static void Run(const SceneObject& o, bool screenSpace, const decltype(consider)& f) {
            if (!o.IsLive()) return;
            if (auto* b = o.Get<Button>()) f(b, screenSpace);
            for (auto* c : o.children()) Run(*c, screenSpace, f);
        }
    };
    if (cam)
        for (const SceneObject* r : scene.roots())
            if (!IsCanvasRoot(*r)) Walk::Run(*r, false, consider);
    for (const SceneObject* r : scene.roots())
        if (IsCanvasRoot(*r)) Walk::Run(*r, true, consider);
    return hit;
}

}  // namespace regrow::sdl
