/*
 * Draws a laid-out scene through an SDL renderer, whole or just where it changed. LayOut() fills
 * items_ and records the frame, which tells whether it differs from the last one; the drawing
 * methods then work from those items, so a layout must come first. DrawLaidOut() paints everything
 * and notes each item's cover and solid part. DrawDamage() uses those notes to repaint a few
 * clipped parts, and gives up with false when the whole frame has to be drawn. Measuring runs the
 * same item code as drawing, with the output held back, so the two agree on what an item covers.
 */
#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/input/camera.h"
#include "platform/ui/ui.h"

namespace regrow::sdl {

namespace {
constexpr Color kNoCameraColor{0.05f, 0.05f, 0.06f, 1};

// Values outside 0 to 1 are clamped first; 0.5 gives 127.5, rounded to 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Past this share of the screen, drawing the part costs about the whole.
constexpr float kWholeShare = 0.5f;

bool Empty(const SDL_FRect& r) { return r.w <= 0 || r.h <= 0; }

// Grows a to the box around both, gap included: x 0 to 10 joined with 20 to 30 gives 0 to 30. An
// empty box adds nothing, so a part can start out empty.
void Join(SDL_FRect& a, const SDL_FRect& b) {
    if (Empty(b)) return;
    if (Empty(a)) {
        a = b;
        return;
    }
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    a = {x0, y0, x1 - x0, y1 - y0};
}

// Boxes that merely share an edge do not meet, and an empty one meets nothing.
bool Meet(const SDL_FRect& a, const SDL_FRect& b) {
    return !Empty(a) && !Empty(b) && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Shared edges count as inside. The empty box of an item without a solid part holds no box that
// has a size.
bool Inside(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Resources& resources, int logicalW, int logicalH)
    : renderer_(renderer), res_(resources), w_(logicalW), h_(logicalH), layout_(logicalW, logicalH) {
    // False for SDL's software renderer alone; when the renderer's name cannot be read, clips are
    // taken to be exact.
    SDL_RendererInfo info{};
    clipsExactly_ =
        !(SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && SDL_strcmp(info.name, "software") == 0);
}

// From a centre with y upwards to a top-left corner with y downwards. On a screen 1280 high,
// centre (100, 1200) and size 40 x 20 give x 80, y 70. A negative size means mirrored;
// DrawPicture() reads that from the item itself.
SDL_FRect SceneRenderer::ToSdl(Vec2 c, Vec2 size) const {
    float w = std::abs(size.x), h = std::abs(size.y);
    return SDL_FRect{c.x - w / 2, static_cast<float>(h_) - c.y - h / 2, w, h};
}

void SceneRenderer::Draw(const Scene& scene, const Button* held) {
    LayOut(scene, held);
    DrawLaidOut(held);
}

bool SceneRenderer::DrawIfChanged(const Scene& scene, const Button* held) {
    if (!Changed(scene, held)) return false;
    DrawChanged(held);
    return true;
}

bool SceneRenderer::Changed(const Scene& scene, const Button* held) { return LayOut(scene, held); }

void SceneRenderer::DrawChanged(const Button* held, bool whole) {
    // DrawDamage() may give up after it has renewed some covers; the whole draw writes them all
    // again.
    if (whole || !DrawDamage(held)) DrawLaidOut(held);
}

bool SceneRenderer::LayOut(const Scene& scene, const Button* held) {
    layout_.Layout(scene, held, items_);
    const Camera* cam = layout_.camera();
    background_ = cam ? cam->background : kNoCameraColor;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    record_.Begin();
    record_.Add(ow);
    record_.Add(oh);
    record_.Add(res_.pixelScale());
    record_.Add(background_);
    // The logical screen's scale onto the output, as the renderer letterboxes it.
    k_ = std::min(static_cast<float>(ow) / static_cast<float>(w_), static_cast<float>(oh) / static_cast<float>(h_));
    record_.AddItems(layout_, items_, held, k_);
    return record_.End();
}

void SceneRenderer::DrawLaidOut(const Button* held) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBarColor.r, kBarColor.g, kBarColor.b, kBarColor.a);
    SDL_RenderClear(renderer_);  // the whole target, letterbox bars included
    const Color bg = background_;
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_FRect all{0, 0, static_cast<float>(w_), static_cast<float>(h_)};
    // Limited to the logical screen, so the bars keep the colour of the clear.
    SDL_RenderFillRectF(renderer_, &all);
    covered_.resize(items_.size());
    solids_.resize(items_.size());
    itemsDrawn_ = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        DrawItem(items_[i], held);
        covered_[i] = cover_;
        solids_[i] = solid_;
        if (!layout_.Culled(items_[i])) ++itemsDrawn_;
    }
    drewWhole_ = true;
}

bool SceneRenderer::DrawDamage(const Button* held) {
    // The old pixels must still be there, and the covers must belong to these same items in this
    // order.
    if (!keepsPixels_ || !record_.sameItems() || covered_.size() != items_.size()) return false;
    // Each change's old and new covers, apart while they do not meet: a
    // label at the top and a pointer at the bottom are two small parts, not
    // the screen between them.
    std::array<SDL_FRect, kParts> parts{};
    std::size_t count = 0;
    // Two output pixels in logical units: 1.33 at a scale of 1.5.
    const float m = 2 / k_;  // room for the renderers' rounding, of the items and the clip
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!record_.itemChanged(i)) continue;
        // The old cover counts as well as the new one, or an item that moved would leave its old
        // picture behind.
        SDL_FRect box = covered_[i];
        covered_[i] = Measure(items_[i], held);
        solids_[i] = solid_;
        Join(box, covered_[i]);
        if (Empty(box)) continue;
        // Each part grows by m on every side below, so two that lie within 2 m of each other would
        // overlap and are joined now. With m = 1, a box from 10 to 20 meets a part that starts at
        // 21.5.
        const SDL_FRect near{box.x - 2 * m, box.y - 2 * m, box.w + 4 * m, box.h + 4 * m};
        std::size_t j = 0;
        while (j < count && !Meet(parts[j], near)) ++j;
        // When all kParts are in use, a box that meets none of them is joined to the last.
        if (j == count && count < kParts) parts[count++] = {};
        Join(parts[std::min(j, count - 1)], box);
    }
    itemsDrawn_ = 0;
    drewWhole_ = false;
    // Each in whole logical pixels, the clip's unit.
    std::array<SDL_Rect, kParts> clips{};
    float area = 0;
    std::size_t n = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const SDL_FRect& d = parts[j];
        // Rounded outwards and kept on the screen: with m = 1, a part from 10.4 to 15.4 becomes 9
        // to 17.
        const int x0 = std::max(0, static_cast<int>(std::floor(d.x - m)));
        const int y0 = std::max(0, static_cast<int>(std::floor(d.y - m)));
        const int x1 = std::min(w_, static_cast<int>(std::ceil(d.x + d.w + m)));
        const int y1 = std::min(h_, static_cast<int>(std::ceil(d.y + d.h + m)));
        if (x1 <= x0 || y1 <= y0) continue;  // off the screen
        clips[n++] = {x0, y0, x1 - x0, y1 - y0};
        area += static_cast<float>(x1 - x0) * static_cast<float>(y1 - y0);
    }
    // Nothing has been painted yet, so giving up here costs just the measuring. With no part left
    // on the screen the area is 0, and the frame is done without drawing.
    if (area > kWholeShare * static_cast<float>(w_ * h_)) return false;
    // A little more than the clip, so an item just outside whose rounded edge could fall into it
    // is drawn too.
    auto reachOf = [m](const SDL_Rect& c) { return SDL_FRect{c.x - m, c.y - m, c.w + 2 * m, c.h + 2 * m}; };
    // An item that crosses a clip's edge is drawn in part, and the software renderer may scale
    // such a cut piece differently from the whole. One that would be scaled or flipped there sends
    // the frame to a whole draw. This is settled for all parts before the first is painted.
    if (!clipsExactly_) {
        for (std::size_t j = 0; j < n; ++j) {
            const SDL_FRect reach = reachOf(clips[j]);
            const SDL_FRect within{clips[j].x + m, clips[j].y + m, clips[j].w - 2 * m, clips[j].h - 2 * m};
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (!Meet(covered_[i], reach) || Inside(covered_[i], within)) continue;
                bool exact = true;
                Measure(items_[i], held, &exact);
                if (!exact) return false;
            }
        }
    }
    for (std::size_t j = 0; j < n; ++j) DrawPart(clips[j], reachOf(clips[j]), held);
    // The clip would otherwise hold for whatever is drawn next.
    SDL_RenderSetClipRect(renderer_, nullptr);
    return true;
}

void SceneRenderer::DrawPart(const SDL_Rect& clip, const SDL_FRect& reach, const Button* held) {
    // What lies under the topmost item that covers the part with its own
    // pixels shows nowhere in it.
    std::size_t first = items_.size();
    while (first > 0 && !Inside(reach, solids_[first - 1])) --first;
    SDL_RenderSetClipRect(renderer_, &clip);
    if (first == 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const Color bg = background_;
        SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
        const SDL_FRect all{0, 0, static_cast<float>(w_), static_cast<float>(h_)};
        SDL_RenderFillRectF(renderer_, &all);
    } else {
        --first;
    }
    for (std::size_t i = first; i < items_.size(); ++i) {
        // Items are drawn in their full order, unchanged ones too, since the clip was painted over
        // beneath them.
        if (!Meet(covered_[i], reach)) continue;
        DrawItem(items_[i], held);
        covered_[i] = cover_;
        solids_[i] = solid_;
        ++itemsDrawn_;
    }
}

// Runs the item's drawing code without output and returns its cover. solid_ is left set as well,
// and DrawDamage() reads it straight afterwards.
SDL_FRect SceneRenderer::Measure(const Item& item, const Button* held, bool* cutExact) {
    measuring_ = true;
    cutExact_ = true;
    DrawItem(item, held);
    measuring_ = false;
    if (cutExact) *cutExact = cutExact_;
    return cover_;
}

void SceneRenderer::Cover(const SDL_FRect& r) { Join(cover_, r); }

// Notes whether the software renderer could copy the picture unscaled. At a scale of 2, a 64 pixel
// texture shown 32 wide comes to 64 and is exact; at 1.5 it comes to 48 and is not.
void SceneRenderer::NoteCut(int srcW, int srcH, const SDL_FRect& dst, bool flipped) {
    if (clipsExactly_) return;
    // As the software renderer rounds a copy: one it need not scale is cut exactly.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    const int w = std::max(static_cast<int>(dst.w * sx), 1), h = std::max(static_cast<int>(dst.h * sy), 1);
    if (flipped || w != srcW || h != srcH) cutExact_ = false;
}

void SceneRenderer::DrawItem(const Item& item, const Button* held) {
    // Reset before the cull test, so a culled item has an empty cover and is passed over when
    // parts are drawn.
    cover_ = {};
    solid_ = {};
    if (layout_.Culled(item)) return;
    const Button* button = item.button;
    // The pressed look needs a button that is both held and enabled, and the sprite changes only
    // if it has one for that state.
    bool pressed = button && button == held && button->enabled();
    auto pick = [&](const Sprite* s) { return pressed && button->pressedSprite ? button->pressedSprite : s; };
    if (auto* sr = item.spriteRenderer; sr && sr->sprite) DrawPicture(item, pick(sr->sprite), sr->color, nullptr);
    if (auto* img = item.image) DrawPicture(item, pick(img->sprite), img->color, img);
    if (item.text) DrawLabel(item, *item.text);
}

void SceneRenderer::DrawPicture(const Item& item, const Sprite* sprite, Color color, const Image* img) {
    const Placement& p = item.at;
    SDL_Texture* tex = sprite ? res_.Picture(*sprite) : nullptr;
    // Without a picture file the sprite's tint shows where it is; an image
    // without any sprite is a plain block of its colour.
    Color c = color;
    if (!tex && sprite) c = {c.r * sprite->tint.r, c.g * sprite->tint.g, c.b * sprite->tint.b, c.a * sprite->tint.a};
    const float shade = p.shade * p.pictureShade;
    Uint8 r = Byte(c.r * shade), g = Byte(c.g * shade), b = Byte(c.b * shade), a = Byte(c.a * p.alpha);
    // Wholly transparent: it returns before Cover(), so the item counts as covering nothing.
    if (a == 0) return;
    SDL_FRect dst = ToSdl(p.centre, item.size);
    int flip = (item.size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (item.size.y < 0 ? SDL_FLIP_VERTICAL : 0);
    int tw = 1, th = 1;
    bool cover = false;
    if (tex) {
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        SDL_SetTextureColorMod(tex, r, g, b);
        SDL_SetTextureAlphaMod(tex, a);
        // Needs full alpha, as any less would let the ground through. A radial fill leaves part of
        // its box bare, so it is always blended.
        cover = a == 255 && res_.Opaque(tex) && !(img && img->filled && img->fillMethod == FillMethod::Radial);
        SDL_SetTextureBlendMode(tex, cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    // The one way out for rectangles: it notes what is covered, and while measuring stops before
    // the renderer is touched.
    auto copy = [&](const SDL_Rect* src, const SDL_FRect& to) {
        if (cover) solid_ = to;  // copied, not blended: nothing under it shows
        Cover(to);
        if (measuring_) {
            if (tex) NoteCut(src ? src->w : tw, src ? src->h : th, to, flip != 0);
            return;
        }
        if (tex) {
            SDL_RenderCopyExF(renderer_, tex, src, &to, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, r, g, b, a);
            SDL_RenderFillRectF(renderer_, &to);
        }
    };
    float f = img && img->filled ? img->fillAmount() : 1.0f;
    if (f <= 0) return;
    if (f >= 1) return copy(nullptr, dst);
    // f lies between 0 and 1 here, which needs a filled image, so img is not null.
    switch (img->fillMethod) {
        case FillMethod::Horizontal: {  // from the left
            // Source and target are cut by the same share, so the picture is uncovered rather than
            // squeezed: a quarter of a 200 pixel texture is 50 pixels. At least one column is
            // read.
            SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(tw * f))), th};
            SDL_FRect to = dst;
            to.w *= f;
            return copy(&src, to);
        }
        case FillMethod::Vertical: {  // from the bottom
            // With f = 0.3 a texture 100 high gives its lowest 30 rows, from row 70. A target 50
            // high moves down by 35 and keeps 15.
            int sh = std::max(1, static_cast<int>(std::lround(th * f)));
            SDL_Rect src{0, th - sh, tw, sh};
            SDL_FRect to = dst;
            to.y += to.h * (1 - f);
            to.h *= f;
            return copy(&src, to);
        }
        case FillMethod::Radial: {
            // The whole box, though the fan fills less of it: a cover may be too large, but not
            // too small.
            Cover(dst);
            if (measuring_) {
                if (tex && !clipsExactly_) cutExact_ = false;  // its triangles are not copies
                return;
            }
            // A clock hand from twelve o'clock, clockwise: a fan of triangles.
            const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2, hw = dst.w / 2, hh = dst.h / 2;
            // SDL_RenderGeometry ignores the texture's colour and alpha mods, so the vertices
            // carry the tint.
            SDL_Color col{r, g, b, a};
            // The point where a ray from the centre meets the box's edge, at the nearer of the two
            // sides it runs towards. At angle 0 it points straight up, dx is 0, and the huge value
            // lets the height decide: the middle of the top edge.
            auto vertex = [&](float angle) {
                float dx = std::sin(angle), dy = -std::cos(angle);
                float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f,
                                   std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f);
                float x = cx + dx * t, y = cy + dy * t;
                return SDL_Vertex{{x, y}, col, {(x - dst.x) / dst.w, (y - dst.y) / dst.h}};
            };
            // A full circle has 64 steps, so a quarter has 16; a sliver still gets 2.
            const int segments = std::max(2, static_cast<int>(std::ceil(64 * f)));
            const float sweep = 2 * std::numbers::pi_v<float> * f;
            std::vector<SDL_Vertex> v;
            v.reserve(static_cast<std::size_t>(segments) * 3);
            SDL_Vertex centre{{cx, cy}, col, {0.5f, 0.5f}};
            for (int i = 0; i < segments; ++i) {
                v.push_back(centre);
                v.push_back(vertex(sweep * i / segments));
                v.push_back(vertex(sweep * (i + 1) / segments));
            }
            // Without a texture the renderer's own blend mode applies; a texture had its mode set
            // above.
            if (!tex) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer_, tex, v.data(), static_cast<int>(v.size()), nullptr, 0);
            return;
        }
    }
}

void SceneRenderer::DrawLabel(const Item& item, const Text& text) {
    const SceneObject& o = *item.object;
    const float box = std::abs(o.size.x), letters = text.LetterWidth(box);
    auto label = res_.Label(text, letters);
    if (!label.texture && !label.glyphs) return;
    // Texture pixels back to logical pixels, then the object's scale.
    Vec3 ws = o.worldScale();
    float k = res_.pixelScale();
    float sx = std::abs(ws.x * item.at.scale.x), sy = std::abs(ws.y * item.at.scale.y);
    // The letters' part of the box, where the insets leave it.
    const float left = std::clamp(text.insetLeft, 0.0f, box);
    // From the box's centre to that of the letters: in a box of 200, an inset of 20 and letters
    // 150 wide give 20 + 75 - 100 = -5, so 5 to the left before scaling.
    const Vec2 centre{item.at.centre.x + (left + letters / 2 - box / 2) * sx, item.at.centre.y};
    SDL_FRect dst = ToSdl(centre, {label.fullW / k * sx, label.h / k * sy});
    // The label was centred by its full width; now it is narrowed to the part that starts at left
    // and is w wide.
    dst.x += label.left / k * sx;
    dst.w = label.w / k * sx;
    // Off the screen it returns before Cover(), so it has no cover either.
    if (dst.x > w_ || dst.x + dst.w < 0 || dst.y > h_ || dst.y + dst.h < 0) return;
    Cover(dst);
    // A label sets no solid part: what lies beneath it still has to be drawn.
    if (measuring_) return NoteCut(label.w, label.h, dst, false);
    Uint8 shade = Byte(item.at.shade);
    if (label.glyphs) return DrawGlyphs(*label.glyphs, dst, {sx / k, sy / k}, shade, Byte(item.at.alpha));
    SDL_SetTextureColorMod(label.texture, shade, shade, shade);
    SDL_SetTextureAlphaMod(label.texture, Byte(item.at.alpha));
    SDL_RenderCopyF(renderer_, label.texture, nullptr, &dst);
}

void SceneRenderer::DrawGlyphs(const GlyphLabel& glyphs, const SDL_FRect& dst, Vec2 scale, Uint8 shade, Uint8 alpha) {
    // Where the label's image would lie 1:1 on the output, its glyphs go to
    // the output pixels its own pixels would: the copy of an image starts
    // at the whole pixel below its place, and a quad a little past that
    // pixel's edge (a 64th) comes out there however the scale rounds.
    Vec2 origin{dst.x, dst.y};
    if (std::abs(scale.x * k_ - 1) < 1e-4f && std::abs(scale.y * k_ - 1) < 1e-4f) {
        constexpr float kInside = 1.0f / 64;
        // At a scale of 1.5, x = 10.3 is output pixel 15.45, taken as 15; (15 + 1/64) / 1.5 puts
        // the origin at about 10.01.
        origin = {(static_cast<float>(static_cast<int>(dst.x * k_)) + kInside) / k_,
                  (static_cast<float>(static_cast<int>(dst.y * k_)) + kInside) / k_};
    }
    auto tint = [&](SDL_Color c) {
        return SDL_Color{static_cast<Uint8>(c.r * shade / 255), static_cast<Uint8>(c.g * shade / 255),
                         static_cast<Uint8>(c.b * shade / 255), static_cast<Uint8>(c.a * alpha / 255)};
    };
    // The rim goes first, so the fill lies over it.
    DrawQuads(glyphs.rim(), tint(glyphs.rimColor()), origin, scale);
    DrawQuads(glyphs.fill(), tint(glyphs.fillColor()), origin, scale);
}

void SceneRenderer::DrawQuads(const std::vector<GlyphLabel::Quad>& quads, SDL_Color color, Vec2 origin, Vec2 scale) {
    if (quads.empty() || color.a == 0) return;
    // A 64th more on the far edges too, so a quad's width rounds to its own.
    const float more = 1.0f / (64 * k_);
    // One batch a page, in the order of the quads (a label's are on one
    // page unless the atlas filled up as it was laid).
    for (std::size_t from = 0; from < quads.size();) {
        SDL_Texture* page = quads[from].page;
        vertices_.clear();
        indices_.clear();
        int tw = 1, th = 1;
        SDL_QueryTexture(page, nullptr, nullptr, &tw, &th);
        // Atlas pixels to the 0 to 1 range that SDL_RenderGeometry expects.
        const float iu = 1.0f / static_cast<float>(tw), iv = 1.0f / static_cast<float>(th);
        std::size_t i = from;
        for (; i < quads.size() && quads[i].page == page; ++i) {
            const GlyphLabel::Quad& q = quads[i];
            const float x0 = origin.x + static_cast<float>(q.dst.x) * scale.x;
            const float y0 = origin.y + static_cast<float>(q.dst.y) * scale.y;
            const float x1 = origin.x + static_cast<float>(q.dst.x + q.dst.w) * scale.x + more;
            const float y1 = origin.y + static_cast<float>(q.dst.y + q.dst.h) * scale.y + more;
            const float u0 = static_cast<float>(q.src.x) * iu, v0 = static_cast<float>(q.src.y) * iv;
            const float u1 = static_cast<float>(q.src.x + q.src.w) * iu,
                        v1 = static_cast<float>(q.src.y + q.src.h) * iv;
            // The index of this quad's first corner. Four corners serve its two triangles, which
            // share the diagonal: the second quad in a batch has n = 4 and uses 4, 5, 6 and 4, 6,
            // 7.
            const int n = static_cast<int>(vertices_.size());
            vertices_.push_back({{x0, y0}, color, {u0, v0}});
            vertices_.push_back({{x1, y0}, color, {u1, v0}});
            vertices_.push_back({{x1, y1}, color, {u1, v1}});
            vertices_.push_back({{x0, y1}, color, {u0, v1}});
            for (int v : {0, 1, 2, 0, 2, 3}) indices_.push_back(n + v);
        }
        SDL_RenderGeometry(renderer_, page, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        // The next batch starts at the first quad of another page. Pages A, A, B, A make three
        // batches, which keeps the order in which quads overlap.
        from = i;
    }
}

Button* SceneRenderer::ButtonAt(const Scene& scene, Vec2 screen) const { return layout_.ButtonAt(scene, screen); }

}  // namespace regrow::sdl
