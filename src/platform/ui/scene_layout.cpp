/*
 * Flattens a scene's object tree into a list of items in drawing order, then uses that list to
 * find the button under a point and the pictures a frame needs. Layout splits the roots into world
 * objects and canvases, and Walk carries a Placement down each tree, adding items as it goes.
 * Canvases met inside the world are set aside and drawn with the root canvases, over the world.
 * The scratch lists and the camera are members changed by const calls, so one SceneLayout must not
 * lay out on two threads at once.
 */
#include "platform/ui/scene_layout.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/input/camera.h"
#include "platform/ui/ui.h"

namespace regrow {

namespace {
constexpr float kPressedShade = 0.75f;
constexpr float kDisabledShade = 0.55f;
constexpr float kUnaffordableShade = 0.65f;  // dimmed, yet dark letters still read on a pale card

// The drawn kinds are final classes, so an exact type is all there is to
// compare: a dynamic_cast per kind and component was most of a frame's layout.
template <class T>
const T* As(const Component& c) {
    return typeid(c) == typeid(T) ? static_cast<const T*>(&c) : nullptr;
}

struct Parts {
    const Canvas* canvas = nullptr;
    const Animator* animator = nullptr;
    const Button* button = nullptr;
    const Image* image = nullptr;
    const SpriteRenderer* spriteRenderer = nullptr;
    const Text* text = nullptr;
    const SortingGroup* sortingGroup = nullptr;
};

// Each kind's first component on the object, as Get finds it.
Parts PartsOf(const SceneObject& o) {
    Parts p;
    // As gives null for any other kind, which leaves the slot open for a later component.
    auto first = [](auto*& slot, auto* found) {
        if (!slot) slot = found;
    };
    for (const auto& owned : o.components()) {
        const Component& c = *owned;
        if (c.removed()) continue;
        first(p.canvas, As<Canvas>(c));
        first(p.animator, As<Animator>(c));
        first(p.button, As<Button>(c));
        first(p.image, As<Image>(c));
        first(p.spriteRenderer, As<SpriteRenderer>(c));
        first(p.text, As<Text>(c));
        first(p.sortingGroup, As<SortingGroup>(c));
    }
    return p;
}

// A sprite renderer's own order wins over the one inherited from the nearest SortingGroup above.
int SortOrder(const SceneLayout::Item& item) {
    return item.spriteRenderer ? item.spriteRenderer->order : item.at.order;
}
}  // namespace

// `parent` is the parent's finished placement, poses included, while parentWorld is its position
// without them. Each object works on its own copy, so siblings don't affect each other. `cam` is
// used only for a world root and may be null for canvases.
void SceneLayout::Walk(const SceneObject& o, const Placement& parent, Vec3 parentWorld, const Camera* cam,
                       const Button* held, std::vector<Item>& out, std::vector<const SceneObject*>* nestedCanvases,
                       bool root) const {
    if (!o.IsLive()) return;
    const Parts parts = PartsOf(o);
    // In the world pass a canvas below a root is set aside with its whole subtree. The canvas pass
    // hands in no list, so a canvas inside a canvas is drawn in place.
    if (nestedCanvases && o.parent() && parts.canvas) {
        nestedCanvases->push_back(&o);
        return;
    }
    Vec3 world = o.position();
    Placement p = parent;
    if (root) {
        p.centre = p.screenSpace ? world.xy() : cam->WorldToScreen(world);
    } else {
        // Only the root goes through the camera; below it, world distances count as screen pixels,
        // stretched by the animators above. With the parent at 100 and scale 1.5, a child 20 to
        // the right lands at 130.
        p.centre = {parent.centre.x + (world.x - parentWorld.x) * parent.scale.x,
                    parent.centre.y + (world.y - parentWorld.y) * parent.scale.y};
    }
    if (const Animator* anim = parts.animator) {
        auto pose = anim->pose();
        // The offset is stretched by the parents' scale but not by this pose's own, which applies
        // to the object's size and its children.
        p.centre = {p.centre.x + pose.offset.x * parent.scale.x, p.centre.y + pose.offset.y * parent.scale.y};
        p.scale = {p.scale.x * pose.scale.x, p.scale.y * pose.scale.y};
        p.alpha *= pose.alpha;
    }
    if (const SortingGroup* group = parts.sortingGroup) p.order = group->order;
    const Button* b = parts.button;
    if (b) {
        // Disabled takes precedence over held. Shades multiply down the tree, so a disabled button
        // inside a held, darkened one gets 0.75 * 0.55, about 0.41.
        if (!b->enabled())
            p.shade *= kDisabledShade;
        else if (b == held && (b->pressedLook || !b->pressedSprite))
            p.shade *= kPressedShade;  // a held button always shows it is held
        if (b->look == ButtonLook::Unaffordable) p.pictureShade *= kUnaffordableShade;
    }
    const Image* img = parts.image;
    const SpriteRenderer* sr = parts.spriteRenderer;
    const Text* text = parts.text;
    // A button without a picture still gets an item, because ButtonAt searches this list.
    if (img || sr || text || b) {
        Vec3 ws = o.worldScale();
        // p.scale holds only animator scale, so the object's world scale comes in here. A width of
        // 40 with world scale -1 and pose scale 1.5 becomes -60, a flipped picture.
        out.push_back(Item{&o, p, {o.size.x * ws.x * p.scale.x, o.size.y * ws.y * p.scale.y}, img, sr, text, b});
    }
    for (const SceneObject* c : o.children()) Walk(*c, p, world, cam, held, out, nestedCanvases, false);
}

std::vector<SceneLayout::Item> SceneLayout::Layout(const Scene& scene, const Button* held) const {
    std::vector<Item> items;
    Layout(scene, held, items);
    return items;
}

void SceneLayout::Layout(const Scene& scene, const Button* held, std::vector<Item>& items) const {
    items.clear();
    std::vector<const SceneObject*>& canvases = canvases_;
    std::vector<const SceneObject*>& nested = nested_;
    canvases.clear();
    nested.clear();
    const Camera* cam = camera_ = LiveCamera(scene);
    for (const SceneObject* r : scene.roots()) {
        if (!r->IsLive()) continue;
        // Without a live camera the world roots are skipped, along with any canvas nested in them;
        // root canvases are still drawn.
        if (PartsOf(*r).canvas)
            canvases.push_back(r);
        else if (cam)
            Walk(*r, Placement{}, Vec3{}, cam, held, items, &nested, true);
    }
    // World pictures by their sorting order; equal orders keep the hierarchy's.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return SortOrder(a) < SortOrder(b); });
    // The world items are sorted before any canvas is walked, so no world order can lift a picture
    // above a canvas. At equal order, root canvases come before nested ones.
    canvases.insert(canvases.end(), nested.begin(), nested.end());
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto* a, auto* b) { return PartsOf(*a).canvas->order < PartsOf(*b).canvas->order; });
    Placement screen;
    screen.screenSpace = true;
    for (const SceneObject* c : canvases) Walk(*c, screen, Vec3{}, cam, held, items, nullptr, true);
}

const Camera* SceneLayout::LiveCamera(const Scene& scene) {
    for (const Component* c : scene.components())
        if (const Camera* cam = As<Camera>(*c); cam && cam->enabled() && scene.IsRunnable(*c) && c->object().IsLive())
            return cam;
    return nullptr;
}

// Sizes may be negative for flipped pictures, hence the abs. A point on the edge is inside.
bool SceneLayout::Box::Contains(Vec2 p) const {
    return std::abs(p.x - centre.x) <= std::abs(size.x) / 2 && std::abs(p.y - centre.y) <= std::abs(size.y) / 2;
}

// Compares doubled centre distance with the summed full sizes. Boxes that only touch don't
// overlap: widths 10 and 20 with centres 15 apart give 30 < 30.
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
    // Recovers the drawn scale from the two sizes: an object 50 wide drawn 100 wide gives 2, so a
    // touch width of 60 covers 120. A zero size falls back to 1 to avoid dividing by it.
    const float sx = own.x != 0 ? std::abs(item.size.x / own.x) : 1,
                sy = own.y != 0 ? std::abs(item.size.y / own.y) : 1;
    return {{item.at.centre.x + b->touchOffset.x * sx, item.at.centre.y + b->touchOffset.y * sy},
            {b->touchSize.x * sx, b->touchSize.y * sy}};
}

Button* SceneLayout::ButtonAt(const Scene& scene, Vec2 screen) const {
    // Passing no held button is fine here, as holding changes only shade, not boxes.
    const auto items = Layout(scene, nullptr);
    Button* reach = nullptr;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const SceneObject& o = *it->object;
        const Box drawn{it->at.centre, it->size};
        if (!drawn.Contains(screen)) {
            // Going from the topmost item down, the first grown area found is kept, and used only
            // if no button is drawn at the point.
            if (!reach && o.Get<Button>() && TouchArea(*it).Contains(screen)) reach = o.Get<Button>();
            continue;
        }
        // Screen pictures catch the finger (labels let it through); in the
        // world only buttons do.
        auto* img = o.Get<Image>();
        bool catches =
            o.Get<Button>() || (it->at.screenSpace && img && img->catchesTouch && img->color.a * it->at.alpha > 0);
        if (!catches) continue;
        // A picture on a button presses the button, so the search climbs the parents. If it finds
        // none, `reach` holds only areas of buttons drawn above this picture; those beneath stay
        // shielded.
        for (const SceneObject* up = &o; up; up = up->parent())
            if (auto* b = up->Get<Button>()) return b;
        return reach;
    }
    return reach;
}

bool SceneLayout::Culled(const Item& item) const {
    const Placement& p = item.at;
    const float hw = std::abs(item.size.x) / 2, hh = std::abs(item.size.y) / 2;
    // A box that just touches the edge is kept: 100 wide, it goes only once its centre is below
    // -50.
    const bool off = p.centre.x + hw < 0 || p.centre.x - hw > w_ || p.centre.y + hh < 0 || p.centre.y - hh > h_;
    return (off && !item.text) || p.alpha <= 0;
}

std::vector<const Sprite*> SceneLayout::PicturesDrawn(const Scene& scene) const {
    std::vector<const Sprite*> out;
    auto add = [&](const Sprite* s) {
        if (s && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    };
    for (const Item& item : Layout(scene, nullptr)) {
        if (Culled(item)) continue;
        if (item.spriteRenderer) add(item.spriteRenderer->sprite);
        if (item.image) add(item.image->sprite);
    }
    return out;
}

}  // namespace regrow
