#include "platform/ui/scene_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/input/camera.h"
#include "platform/ui/ui.h"

namespace regrow {

namespace {
constexpr float kPressedShade = 0.75f;
constexpr float kDisabledShade = 0.55f;
constexpr float kUnaffordableShade = 0.65f;  // dimmed, yet dark letters still read on a pale card

const Camera* LiveCamera(const Scene& scene) {
    for (Camera* c : scene.FindAll<Camera>())
        if (c->enabled() && c->object().IsLive()) return c;
    return nullptr;
}

bool Drawable(const SceneObject& o) {
    return o.Get<Image>() || o.Get<SpriteRenderer>() || o.Get<Text>() || o.Get<Button>();
}

int SortOrder(const SceneLayout::Item& item) {
    auto* sr = item.object->Get<SpriteRenderer>();
    return sr ? sr->order : item.at.order;
}
}  // namespace

void SceneLayout::Walk(const SceneObject& o, const Placement& parent, Vec3 parentWorld, const Camera* cam,
                       const Button* held, std::vector<Item>& out, std::vector<const SceneObject*>* nestedCanvases,
                       bool root) const {
    if (!o.IsLive()) return;
    if (nestedCanvases && o.parent() && o.Get<Canvas>()) {
        nestedCanvases->push_back(&o);
        return;
    }
    Vec3 world = o.position();
    Placement p = parent;
    if (root) {
        p.centre = p.screenSpace ? world.xy() : cam->WorldToScreen(world);
    } else {
        p.centre = {parent.centre.x + (world.x - parentWorld.x) * parent.scale.x,
                    parent.centre.y + (world.y - parentWorld.y) * parent.scale.y};
    }
    if (auto* anim = o.Get<Animator>()) {
        auto pose = anim->pose();
        p.centre = {p.centre.x + pose.offset.x * parent.scale.x, p.centre.y + pose.offset.y * parent.scale.y};
        p.scale = {p.scale.x * pose.scale.x, p.scale.y * pose.scale.y};
        p.alpha *= pose.alpha;
    }
    if (auto* group = o.Get<SortingGroup>()) p.order = group->order;
    if (auto* b = o.Get<Button>()) {
        if (!b->enabled())
            p.shade *= kDisabledShade;
        else if (b == held && (b->pressedLook || !b->pressedSprite))
            p.shade *= kPressedShade;  // a held button always shows it is held
        if (b->look == ButtonLook::Unaffordable) p.pictureShade *= kUnaffordableShade;
    }
    if (Drawable(o)) {
        Vec3 ws = o.worldScale();
        out.push_back(Item{&o, p, {o.size.x * ws.x * p.scale.x, o.size.y * ws.y * p.scale.y}});
    }
    for (const SceneObject* c : o.children()) Walk(*c, p, world, cam, held, out, nestedCanvases, false);
}

std::vector<SceneLayout::Item> SceneLayout::Layout(const Scene& scene, const Button* held) const {
    std::vector<Item> items;
    std::vector<const SceneObject*> canvases, nested;
    const Camera* cam = LiveCamera(scene);
    for (const SceneObject* r : scene.roots()) {
        if (!r->IsLive()) continue;
        if (r->Get<Canvas>())
            canvases.push_back(r);
        else if (cam)
            Walk(*r, Placement{}, Vec3{}, cam, held, items, &nested, true);
    }
    // World pictures by their sorting order; equal orders keep the hierarchy's.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return SortOrder(a) < SortOrder(b); });
    canvases.insert(canvases.end(), nested.begin(), nested.end());
    std::stable_sort(canvases.begin(), canvases.end(), [](auto* a, auto* b) {
        return a->template Get<Canvas>()->order < b->template Get<Canvas>()->order;
    });
    Placement screen;
    screen.screenSpace = true;
    for (const SceneObject* c : canvases) Walk(*c, screen, Vec3{}, cam, held, items, nullptr, true);
    return items;
}

bool SceneLayout::Box::Contains(Vec2 p) const {
    return std::abs(p.x - centre.x) <= std::abs(size.x) / 2 && std::abs(p.y - centre.y) <= std::abs(size.y) / 2;
}

bool SceneLayout::Box::Overlaps(const Box& b) const {
    return std::abs(centre.x - b.centre.x) * 2 < std::abs(size.x) + std::abs(b.size.x) &&
           std::abs(centre.y - b.centre.y) * 2 < std::abs(size.y) + std::abs(b.size.y);
}

SceneLayout::Box SceneLayout::TouchArea(const Item& item) {
    const Box drawn{item.at.centre, {std::abs(item.size.x), std::abs(item.size.y)}};
    const Button* b = item.object->Get<Button>();
    if (!b || b->touchSize.x <= 0 || b->touchSize.y <= 0) return drawn;
    // The object's own units to the screen's, as its picture is scaled.
    const Vec2 own = item.object->size;
    const float sx = own.x != 0 ? std::abs(item.size.x / own.x) : 1,
                sy = own.y != 0 ? std::abs(item.size.y / own.y) : 1;
    return {{item.at.centre.x + b->touchOffset.x * sx, item.at.centre.y + b->touchOffset.y * sy},
            {b->touchSize.x * sx, b->touchSize.y * sy}};
}

Button* SceneLayout::ButtonAt(const Scene& scene, Vec2 screen) const {
    const auto items = Layout(scene, nullptr);
    Button* reach = nullptr;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const SceneObject& o = *it->object;
        const Box drawn{it->at.centre, it->size};
        if (!drawn.Contains(screen)) {
            if (!reach && o.Get<Button>() && TouchArea(*it).Contains(screen)) reach = o.Get<Button>();
            continue;
        }
        // Screen pictures catch the finger (labels let it through); in the
        // world only buttons do.
        auto* img = o.Get<Image>();
        bool catches =
            o.Get<Button>() || (it->at.screenSpace && img && img->catchesTouch && img->color.a * it->at.alpha > 0);
        if (!catches) continue;
        for (const SceneObject* up = &o; up; up = up->parent())
            if (auto* b = up->Get<Button>()) return b;
        return reach;
    }
    return reach;
}

bool SceneLayout::Culled(const Item& item) const {
    const Placement& p = item.at;
    const float hw = std::abs(item.size.x) / 2, hh = std::abs(item.size.y) / 2;
    const bool off = p.centre.x + hw < 0 || p.centre.x - hw > w_ || p.centre.y + hh < 0 || p.centre.y - hh > h_;
    return (off && !item.object->Get<Text>()) || p.alpha <= 0;
}

std::vector<const Sprite*> SceneLayout::PicturesDrawn(const Scene& scene) const {
    std::vector<const Sprite*> out;
    auto add = [&](const Sprite* s) {
        if (s && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    };
    for (const Item& item : Layout(scene, nullptr)) {
        if (Culled(item)) continue;
        if (auto* sr = item.object->Get<SpriteRenderer>()) add(sr->sprite);
        if (auto* img = item.object->Get<Image>()) add(img->sprite);
    }
    return out;
}

}  // namespace regrow
