#include "platform/sdl/sdl_resources.h"

#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>
#include <cstring>
#include <fstream>

#include "platform/services/debug_log.h"
#include "platform/ui/rich_text.h"

namespace regrow::sdl {

std::string FindFont(const char* family, bool bold) {
#if defined(__EMSCRIPTEN__)
    // The browser build has no fontconfig: its fonts are preloaded files.
    (void)family;
    return bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf";
#else
    std::string path;
    if (!FcInit()) return path;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
#endif
}

Resources::Resources(SDL_Renderer* renderer, float pixelScale, DebugLog* log)
    : renderer_(renderer), scale_(pixelScale), log_(log), atlas_(renderer) {
    if (!TTF_WasInit()) TTF_Init();
    fontPath_ = FindFont("DejaVu Sans", false);
    boldPath_ = FindFont("DejaVu Sans", true);
    if (fontPath_.empty() && log_) log_->Write("No font found through fontconfig; labels are not drawn");
}

Resources::~Resources() { Clear(); }

void Resources::SetPixelScale(float scale) {
    if (std::abs(scale - scale_) < 1e-3f) return;
    const float pictures = pictureScale();
    scale_ = scale;
    warmNext_ = 0;
    warmGlyph_ = 0;
    labelNext_ = 0;
    if (std::abs(pictureScale() - pictures) < 1e-3f) return ClearText();  // a large window resized
    Clear();
    StartAhead();
}

void Resources::WarmFonts(std::vector<FontStyle> styles) {
    warmStyles_ = std::move(styles);
    warmNext_ = 0;
    warmGlyph_ = 0;
}

void Resources::WarmLabels(std::vector<std::pair<Text, float>> labels) {
    warmLabels_ = std::move(labels);
    labelNext_ = 0;
}

std::pair<int, int> Resources::PicturePixels(Vec2 logical) const {
    const float k = pictureScale();
    return {std::max(1, static_cast<int>(std::lround(logical.x * k))),
            std::max(1, static_cast<int>(std::lround(logical.y * k)))};
}

void Resources::Prerasterise(std::vector<Sprite> sprites) {
    aheadSprites_ = std::move(sprites);
    StartAhead();
}

void Resources::StartAhead() {
    std::vector<Prerasteriser::Item> items;
    items.reserve(aheadSprites_.size());
    for (const Sprite& s : aheadSprites_)
        if (!s.file.empty()) {
            auto [w, h] = PicturePixels(s.nativeSize);
            items.push_back({s.file, w, h});
        }
    ahead_.Start(std::move(items));
}

void Resources::OrdinaryFrame() {
    ++frame_;
    TrimPictures();
    if (aheadSprites_.empty() || ++ordinaryFrames_ < kClaimFrames) return;
    DropAhead();
}

std::size_t Resources::pictureBudget() const {
    const float k = pictureScale();
    return static_cast<std::size_t>(static_cast<double>(kPictureBytes) * k * k);
}

void Resources::TrimPictures() {
    const std::size_t budget = pictureBudget();
    while (pictureBytes_ > budget) {
        auto oldest = pictures_.end();
        for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
            if (it->second.tex && frame_ - it->second.drawn > kKeepFrames &&
                (oldest == pictures_.end() || it->second.drawn < oldest->second.drawn))
                oldest = it;
        if (oldest == pictures_.end()) return;  // all of them in use
        pictureBytes_ -= oldest->second.bytes;
        opaque_.erase(oldest->second.tex);
        SDL_DestroyTexture(oldest->second.tex);
        pictures_.erase(oldest);
    }
}

void Resources::DropAhead() {
    DropUpload();
    aheadSprites_.clear();
    ahead_.Start({});
    for (auto& [k, t] : aheadTextures_) {
        opaque_.erase(t);
        SDL_DestroyTexture(t);
    }
    aheadTextures_.clear();
}

void Resources::QuietFrame(double ms) {
    ++frame_;
    ordinaryFrames_ = 0;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 until = SDL_GetPerformanceCounter() + static_cast<Uint64>(ms * static_cast<double>(freq) / 1000.0);
    ahead_.Pump(ms);
    // Small textures take a fraction of a millisecond: a few a frame go
    // unseen; a large one takes several frames.
    std::size_t bytes = kUploadBytes;
    for (int i = 0; i < 4 && bytes > 0; ++i) {
        if (!upload_.made.surface && !ahead_.TakeAny(upload_.item, upload_.made)) break;
        bytes -= std::min(bytes, UploadRows(bytes));
    }
    if (!prerasterised()) return;
    // Then the labels and fonts, a piece at a time while the slice lasts.
    while (WarmStep() && SDL_GetPerformanceCounter() < until) {}
}

bool Resources::WarmStep() {
    // The labels first: they are what the next screen shows at once, and
    // drawing one opens its font; the rest of each font's glyphs are for
    // labels that come later.
    if (!labelsWarm()) {
        Label(warmLabels_[labelNext_].first, warmLabels_[labelNext_].second);
        ++labelNext_;
        return true;
    }
    if (fontsWarm()) return false;
    // A style's font (and its rim's) with the glyphs labels use, a few
    // glyphs a step: a large rimmed style drawn whole is 10-35 ms natively.
    static constexpr std::string_view kGlyphs =
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
    static constexpr std::size_t kGlyphsAStep = 12;
    const FontStyle& style = warmStyles_[warmNext_];
    const int px = std::max(6, static_cast<int>(std::lround(style.fontSize * scale_)));
    const int rim =
        style.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(style.outlineWidth * scale_))) : 0;
    // The first step of a style opens its fonts, the next ones draw glyphs.
    const std::size_t from = warmGlyph_ == 0 ? kGlyphs.size() : (warmGlyph_ - 1) * kGlyphsAStep;
    const std::string glyphs(kGlyphs.substr(std::min(from, kGlyphs.size()), kGlyphsAStep));
    for (TTF_Font* f : {Font(px, style.bold), rim ? Font(px, style.bold, rim) : nullptr})
        if (f && !glyphs.empty())
            SDL_FreeSurface(TTF_RenderUTF8_Blended(f, glyphs.c_str(), SDL_Color{255, 255, 255, 255}));
    if (++warmGlyph_ > (kGlyphs.size() + kGlyphsAStep - 1) / kGlyphsAStep) {
        warmGlyph_ = 0;
        ++warmNext_;
    }
    return true;
}

std::size_t Resources::UploadRows(std::size_t bytes) {
    SDL_Surface* surf = upload_.made.surface;
    if (!surf) {
        upload_ = {};
        return 0;
    }
    std::size_t sent = 0;
    if (!upload_.tex && upload_.row == 0) {
        // Rows go straight into a texture of the picture's own format, as
        // SDL_CreateTextureFromSurface uploads it whole; a renderer without
        // that format has it converted whole there.
        SDL_RendererInfo info{};
        bool direct = SDL_GetRendererInfo(renderer_, &info) == 0 && !SDL_MUSTLOCK(surf);
        direct = direct && std::find(info.texture_formats, info.texture_formats + info.num_texture_formats,
                                     surf->format->format) != info.texture_formats + info.num_texture_formats;
        if (direct) {
            upload_.tex =
                SDL_CreateTexture(renderer_, surf->format->format, SDL_TEXTUREACCESS_STATIC, surf->w, surf->h);
        } else {
            upload_.tex = SDL_CreateTextureFromSurface(renderer_, surf);
            upload_.row = surf->h;
            sent = static_cast<std::size_t>(surf->h) * static_cast<std::size_t>(surf->pitch);
        }
    }
    if (upload_.tex && upload_.row < surf->h) {
        const int rows =
            bytes == 0 ? surf->h : std::max(1, static_cast<int>(bytes / static_cast<std::size_t>(surf->pitch)));
        const SDL_Rect band{0, upload_.row, surf->w, std::min(rows, surf->h - upload_.row)};
        SDL_UpdateTexture(upload_.tex, &band, static_cast<const Uint8*>(surf->pixels) + band.y * surf->pitch,
                          surf->pitch);
        upload_.row += band.h;
        sent += static_cast<std::size_t>(band.h) * static_cast<std::size_t>(surf->pitch);
    }
    if (upload_.tex && upload_.row < surf->h) return sent;
    SDL_Texture* tex = upload_.tex;
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        if (upload_.made.opaque) opaque_.insert(tex);
        aheadTextures_[AheadKey{upload_.item.file, upload_.item.w, upload_.item.h}] = tex;
    }
    SDL_FreeSurface(surf);
    upload_ = {};
    return sent;
}

void Resources::DropUpload() {
    if (upload_.tex) SDL_DestroyTexture(upload_.tex);
    SDL_FreeSurface(upload_.made.surface);
    upload_ = {};
}

void Resources::Clear() {
    DropUpload();
    for (auto& [s, held] : pictures_)
        if (held.tex) SDL_DestroyTexture(held.tex);
    pictures_.clear();
    pictureBytes_ = 0;
    for (auto& [k, t] : aheadTextures_) SDL_DestroyTexture(t);
    aheadTextures_.clear();
    opaque_.clear();
    ClearText();
}

void Resources::ClearText() {
    for (Changing& c : changing_) {
        c.last.Forget();
        c.label = nullptr;
    }
    FreePieces(drawn_);
    // Labels drawn as glyphs stay so, laid again from a new atlas.
    for (GlyphSlot& g : glyphSlots_) {
        g.drawn.Forget();
        g.key.clear();
    }
    atlas_.Clear();
    pens_.Clear();
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
    ++textsErased_;
    textBytes_ = 0;
    textAges_.clear();
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
}

SDL_Texture* Resources::Picture(const Sprite& sprite) {
    if (auto it = pictures_.find(&sprite); it != pictures_.end()) {
        it->second.drawn = frame_;
        return it->second.tex;
    }
    SDL_Texture* tex = nullptr;
    // Not a structured binding: the web's compiler cannot capture one.
    const std::pair<int, int> size = PicturePixels(sprite.nativeSize);
    const int w = size.first, h = size.second;
    auto hold = [&](SDL_Texture* t) {
        const std::size_t bytes = t ? 4 * static_cast<std::size_t>(w) * h : 0;
        pictures_[&sprite] = Held{t, frame_, bytes};
        pictureBytes_ += bytes;
        return t;
    };
    if (!sprite.file.empty()) {
        // Wanted while it was becoming a texture: the rest of it at once.
        if (upload_.made.surface && upload_.item.file == sprite.file && upload_.item.w == w && upload_.item.h == h)
            UploadRows(0);
        if (auto it = aheadTextures_.find(AheadLookup{sprite.file, w, h}); it != aheadTextures_.end()) {
            SDL_Texture* made = it->second;
            aheadTextures_.erase(it);
            return hold(made);
        }
        Prerasteriser::Picture made = ahead_.Take(sprite.file, w, h);
        if (!made.surface && kept_) made.surface = kept_->Find(sprite.file, w, h, made.opaque);
        if (!made.surface) {
            ++madeAtDraw_;
            made.surface = RasterisePicture(sprite.file, w, h);
            if (made.surface) made.opaque = IsOpaque(made.surface);
            if (made.surface && kept_) kept_->Keep(sprite.file, w, h, *made.surface, made.opaque);
        }
        if (SDL_Surface* surf = made.surface) {
            tex = SDL_CreateTextureFromSurface(renderer_, surf);
            if (tex && made.opaque) opaque_.insert(tex);
            SDL_FreeSurface(surf);
        } else if (log_) {
            log_->Write("Picture " + sprite.assetName + " could not be loaded from " + sprite.file);
        }
    }
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return hold(tex);
}

TTF_Font* Resources::Font(int pixelSize, bool bold, int outline) {
    auto key = std::make_tuple(pixelSize, bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    bool ownBold = bold && !boldPath_.empty() && boldPath_ != fontPath_;
    const std::string& path = ownBold ? boldPath_ : fontPath_;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (f && bold && !ownBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);  // no bold face: embolden
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

int Width(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
}

void Append(std::vector<TextRun>& line, std::string_view piece, Color color) {
    if (!line.empty() && line.back().color == color)
        line.back().text += piece;
    else
        line.push_back({std::string(piece), color});
}

// Breaks coloured lines at spaces so that each fits `wrap` pixels (0: never).
std::vector<std::vector<TextRun>> Wrap(TTF_Font* font, const std::vector<std::vector<TextRun>>& lines, int wrap) {
    if (wrap <= 0) return lines;
    std::vector<std::vector<TextRun>> out;
    for (const auto& line : lines) {
        out.emplace_back();
        int x = 0;
        bool wrapped = false, atSpace = true;  // colour changes inside a word do not break it
        for (const TextRun& run : line) {
            std::string_view rest = run.text;
            while (!rest.empty()) {
                // One word with the spaces after it.
                std::size_t wordEnd = std::min(rest.find(' '), rest.size());
                std::size_t pieceEnd = std::min(rest.find_first_not_of(' ', wordEnd), rest.size());
                std::string word(rest.substr(0, wordEnd)), piece(rest.substr(0, pieceEnd));
                rest.remove_prefix(pieceEnd);
                if (x > 0 && atSpace && !word.empty() && x + Width(font, word) > wrap) {
                    out.emplace_back();
                    x = 0;
                    wrapped = true;
                }
                if (x == 0 && wrapped && word.empty()) continue;  // a wrapped line starts at its word
                Append(out.back(), piece, run.color);
                x += Width(font, piece);
                atSpace = pieceEnd > wordEnd;
            }
        }
    }
    return out;
}
}  // namespace

bool Resources::LayOut(const Text& text, float boxWidth, LabelPlan& plan) {
    plan.pieces.clear();
    int px = std::max(6, static_cast<int>(std::lround(text.fontSize * scale_)));
    TTF_Font* font = Font(px, text.bold);
    if (!font) return false;
    int boxPx = static_cast<int>(std::lround(boxWidth * scale_));
    std::vector<std::vector<TextRun>> lines;
    if (text.shrinkToFit) {
        lines = ParseRichText(text.text, text.color);
        int widest = 0;
        for (const auto& line : lines) {
            int w = 0;
            for (const TextRun& run : line) w += Width(font, run.text);
            widest = std::max(widest, w);
        }
        const int rimPx =
            text.outlineWidth > 0 ? 2 * std::max(1, static_cast<int>(std::lround(text.outlineWidth * scale_))) : 0;
        if (widest + rimPx > boxPx && widest > 0) {
            px = std::max(6, px * std::max(1, boxPx - rimPx) / widest);
            if (!(font = Font(px, text.bold))) return false;
        }
    } else {
        lines = Wrap(font, ParseRichText(text.text, text.color), boxPx);
    }
    // Trailing spaces neither count for alignment nor show.
    for (auto& line : lines) {
        while (!line.empty()) {
            auto& t = line.back().text;
            t.erase(t.find_last_not_of(' ') + 1);
            if (!t.empty()) break;
            line.pop_back();
        }
    }
    // The rim: the same glyphs drawn thicker in its colour, under the fill.
    const int rim = text.outlineWidth > 0 && text.outline.a > 0
                        ? std::max(1, static_cast<int>(std::lround(text.outlineWidth * scale_)))
                        : 0;
    TTF_Font* rimFont = rim ? Font(px, text.bold, rim) : nullptr;
    const int lineH = TTF_FontLineSkip(font) + 2 * rim;
    std::vector<int> lineW(lines.size(), 0);
    int width = boxPx;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (auto& run : lines[i]) lineW[i] += Width(font, run.text);
        if (!lines[i].empty()) lineW[i] += 2 * rim;
        width = std::max(width, lineW[i]);
    }
    if (width <= 0) return false;
    auto lineX = [&](std::size_t i) {
        if (text.align == TextAlign::Center) return (width - lineW[i]) / 2;
        if (text.align == TextAlign::Right) return width - lineW[i];
        return 0;
    };
    // The image spans the letters (and a clear pixel each side), not the
    // whole box: a short caption in a wide box is a fraction of the memory.
    int left = width, right = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lineW[i] > 0) {
            left = std::min(left, lineX(i));
            right = std::max(right, lineX(i) + lineW[i]);
        }
    if (left >= right) {
        left = 0;
        right = width;
    }
    left = std::max(0, left - 1);
    right = std::min(width, right + 1);
    plan.fullW = width;
    plan.left = left;
    plan.w = right - left;
    plan.h = lineH * static_cast<int>(lines.size());
    if (plan.w <= 0 || plan.h <= 0) return false;
    // A run of the fill lies where the ones before it end: the font's width
    // of the text is the width of the surface it draws.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int x = lineX(i) - left, y = static_cast<int>(i) * lineH;
        if (rimFont) {
            const Color& o = text.outline;
            const SDL_Color col{Channel(o.r), Channel(o.g), Channel(o.b), Channel(o.a)};
            int rx = x;
            for (auto& run : lines[i]) {
                if (run.text.empty()) continue;
                plan.pieces.push_back({rimFont, run.text, col, rx, y, true});  // neighbouring rims overlap
                rx += Width(font, run.text);
            }
        }
        int fx = x;
        for (auto& run : lines[i]) {
            if (run.text.empty()) continue;
            const SDL_Color col{Channel(run.color.r), Channel(run.color.g), Channel(run.color.b), Channel(run.color.a)};
            // Runs sit side by side and never overlap: copied, not blended
            // (unless over a rim).
            plan.pieces.push_back({font, run.text, col, fx + rim, y + rim, rimFont != nullptr});
            fx += Width(font, run.text);
        }
    }
    return true;
}

SDL_Texture* Resources::ReuseOldestText(const SDL_Surface& surf) {
    // A label that changes every frame (the cash) would otherwise make a
    // texture a frame and free one: when the cache is full and the label it
    // would drop has the same size, its texture takes the new pixels instead.
    if (textAges_.empty()) return nullptr;
    const std::size_t bytes = 4 * static_cast<std::size_t>(surf.w) * surf.h;
    if (texts_.size() < kMaxTexts && textBytes_ + bytes <= TextBudget()) return nullptr;
    auto it = texts_.find(textAges_.back());
    if (it == texts_.end() || it->second.w != surf.w || it->second.h != surf.h) return nullptr;
    SDL_Texture* tex = it->second.texture;
    Uint32 format = 0;
    if (SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0 || format != surf.format->format ||
        SDL_UpdateTexture(tex, nullptr, surf.pixels, surf.pitch) != 0)
        return nullptr;
    textBytes_ -= 4 * static_cast<std::size_t>(it->second.w) * it->second.h;
    texts_.erase(it);
    ++textsErased_;
    textAges_.pop_back();
    return tex;
}

LabelRepaint& Resources::RepaintOf(const Text* label) {
    ++changes_;
    Changing* slot = &changing_[0];
    for (Changing& c : changing_) {
        if (c.label == label) {
            slot = &c;
            break;
        }
        if (c.used < slot->used) slot = &c;
    }
    if (slot->label != label) {
        slot->last.Forget();
        slot->label = label;
    }
    slot->used = changes_;
    return slot->last;
}

std::optional<Resources::TextImage> Resources::Repainted(LabelRepaint& last, const std::string& key) {
    if (!last.SameSize(plan_)) return std::nullopt;
    // Only while the cache still holds that image under its key: then the
    // texture is the image's, and nothing else draws into it.
    auto it = texts_.find(last.key());
    if (it == texts_.end() || it->second.texture != last.texture()) return std::nullopt;
    const int left = plan_.left, fullW = plan_.fullW;
    if (!last.Repaint(key, plan_, drawn_)) {
        // What the texture holds now is unknown.
        textBytes_ -= 4 * static_cast<std::size_t>(it->second.w) * it->second.h;
        SDL_DestroyTexture(it->second.texture);
        textAges_.erase(it->second.age);
        texts_.erase(it);
        ++textsErased_;
        return std::nullopt;
    }
    // The entry moves to the new key, without a node or a texture made.
    auto node = texts_.extract(it);
    node.key() = key;
    CachedText& entry = node.mapped();
    *entry.age = key;
    textAges_.splice(textAges_.begin(), textAges_, entry.age);
    entry.left = left;
    entry.fullW = fullW;
    entry.serial = ++serials_;  // what showed its old text no longer does
    const TextImage img{entry.texture, entry.w, entry.h, left, fullW};
    texts_.insert(std::move(node));
    ++repainted_;
    return img;
}

bool Resources::Shown::Shows(const Text& t, int box) const {
    return entry && entry->serial == serial && t.text == text && t.fontSize == fontSize && t.bold == bold &&
           t.align == align && t.color == color && box == boxWidth && t.outlineWidth == outlineWidth &&
           t.outline == outline && t.shrinkToFit == shrinkToFit;
}

void Resources::Remember(const Text& t, float boxWidth, std::unordered_map<std::string, CachedText>::iterator it) {
    if (it == texts_.end()) return;
    if (shownErased_ != textsErased_ || shown_.size() >= kShown) {
        shown_.clear();
        shownErased_ = textsErased_;
    }
    Shown& s = shown_[&t];
    s.text.assign(t.text);
    s.fontSize = t.fontSize;
    s.bold = t.bold;
    s.align = t.align;
    s.color = t.color;
    s.boxWidth = static_cast<int>(boxWidth);
    s.outlineWidth = t.outlineWidth;
    s.outline = t.outline;
    s.shrinkToFit = t.shrinkToFit;
    s.entry = &it->second;
    s.serial = it->second.serial;
}

void Resources::SetGlyphLabels(bool on) {
    glyphLabels_ = on;
    if (on) return;
    for (GlyphSlot& g : glyphSlots_) {
        g.drawn.Forget();
        g = GlyphSlot{};
    }
}

Resources::GlyphSlot* Resources::GlyphSlotOf(const Text* label) {
    for (GlyphSlot& g : glyphSlots_)
        if (g.label == label) return &g;
    return nullptr;
}

bool Resources::NoteNewImage(const Text& text) {
    if (!glyphLabels_) return false;
    GlyphSlot* slot = GlyphSlotOf(&text);
    if (!slot) {
        // The slot of the label that changed longest ago, unless all are
        // labels drawn as glyphs now.
        slot = &glyphSlots_[0];
        for (GlyphSlot& g : glyphSlots_)
            if (g.used < slot->used) slot = &g;
        if (slot->on && frame_ - slot->used <= 1) return false;
        slot->drawn.Forget();
        slot->label = &text;
        slot->streak = 0;
        slot->on = false;
        slot->key.clear();
        slot->changed = frame_ - 2;
    }
    // Frames in a row: ordinary frames, the ones a scene plays in.
    slot->used = frame_;
    if (frame_ != slot->changed) slot->streak = frame_ - slot->changed == 1 ? slot->streak + 1 : 1;
    slot->changed = frame_;
    if (slot->streak >= kGlyphsAfter) slot->on = true;
    return slot->on;
}

std::optional<Resources::TextImage> Resources::AsGlyphs(GlyphSlot& slot, const Text& text, float boxWidth) {
    MakeKey(text, boxWidth);
    slot.used = frame_;
    const bool same = slot.key == labelKey_;
    auto off = [&](int streak) {
        slot.on = false;
        slot.streak = streak;
        slot.key.clear();
        slot.drawn.Forget();
        return std::nullopt;
    };
    if (same && frame_ - slot.changed > kSteadyFrames) return off(0);  // steady again: an image
    if (!same || !slot.drawn.Holds(atlas_)) {
        if (!same) slot.changed = frame_;
        // A label glyphs cannot draw (several runs or lines) is tried again
        // only after a while.
        if (!LayOut(text, boxWidth, plan_) || !slot.drawn.Lay(plan_, atlas_, pens_))
            return off(-static_cast<int>(kSteadyFrames));
        slot.key.assign(labelKey_);
        slot.left = plan_.left;
        slot.fullW = plan_.fullW;
        ++glyphsLaid_;
    }
    return TextImage{nullptr, slot.drawn.w(), slot.drawn.h(), slot.left, slot.fullW, &slot.drawn};
}

void Resources::MakeKey(const Text& text, float boxWidth) {
    // The style's bytes and the text, in a string kept between calls.
    std::string& k = labelKey_;
    k.clear();
    auto put = [&k](const auto& v) { k.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(text.fontSize);
    put(text.bold);
    put(text.align);
    put(text.color);
    put(static_cast<int>(boxWidth));
    put(text.outlineWidth);
    put(text.outline);
    put(text.shrinkToFit);
    k += text.text;
}

Resources::TextImage Resources::Label(const Text& text, float boxWidth) {
    if (text.text.empty()) return {};
    if (GlyphSlot* g = GlyphSlotOf(&text); g && g->on)
        if (auto glyphs = AsGlyphs(*g, text, boxWidth)) return *glyphs;
    // A label showing what it showed last time needs no key: its entry is
    // still the cache's while nothing was dropped from it since.
    if (shownErased_ == textsErased_)
        if (auto m = shown_.find(&text); m != shown_.end() && m->second.Shows(text, static_cast<int>(boxWidth))) {
            const CachedText& e = *m->second.entry;
            textAges_.splice(textAges_.begin(), textAges_, e.age);
            return {e.texture, e.w, e.h, e.left, e.fullW};
        }
    // Every label is looked up every frame it shows, by its key.
    MakeKey(text, boxWidth);
    const std::string& k = labelKey_;
    if (auto it = texts_.find(k); it != texts_.end()) {
        textAges_.splice(textAges_.begin(), textAges_, it->second.age);
        Remember(text, boxWidth, it);
        return {it->second.texture, it->second.w, it->second.h, it->second.left, it->second.fullW};
    }
    int fullW = 0, left = 0;
    SDL_Surface* surf = nullptr;
    std::string keptKey;
    if (kept_) {
        // The scale too: the same label is drawn at another size on another screen.
        keptKey = k;
        keptKey.append(reinterpret_cast<const char*>(&scale_), sizeof scale_);
        surf = kept_->FindLabel(keptKey, left, fullW);
    }
    LabelRepaint* again = nullptr;
    if (!surf) {
        if (NoteNewImage(text))
            if (auto glyphs = AsGlyphs(*GlyphSlotOf(&text), text, boxWidth)) return *glyphs;
        if (!LayOut(text, boxWidth, plan_)) return {};
        DrawPieces(plan_, drawn_);
        again = &RepaintOf(&text);
        if (auto done = Repainted(*again, k)) {
            if (kept_) kept_->KeepLabel(keptKey, *again->image(), done->left, done->fullW);
            Remember(text, boxWidth, texts_.find(k));
            return *done;
        }
        left = plan_.left;
        fullW = plan_.fullW;
        surf = PaintLabel(plan_, drawn_);
        if (surf && kept_) kept_->KeepLabel(keptKey, *surf, left, fullW);
    }
    if (!surf) return {};
    SDL_Texture* tex = ReuseOldestText(*surf);
    if (!tex) tex = SDL_CreateTextureFromSurface(renderer_, surf);
    TextImage img{tex, surf->w, surf->h, left, fullW};
    // The image stays with its label for the next change of its text.
    if (again && tex)
        again->Keep(k, plan_, surf, drawn_, tex);
    else
        SDL_FreeSurface(surf);
    if (!tex) return {};
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    textAges_.push_front(k);
    texts_[k] = CachedText{tex, img.w, img.h, img.left, img.fullW, textAges_.begin(), ++serials_};
    textBytes_ += 4 * static_cast<std::size_t>(img.w) * img.h;
    // Labels that change every frame (the cash, a timer) must not pile up: a
    // wide one at a large scale is near a megabyte.
    const std::size_t budget = TextBudget();
    while (texts_.size() > kMaxTexts || (textBytes_ > budget && texts_.size() > 1)) {
        auto it = texts_.find(textAges_.back());
        textBytes_ -= 4 * static_cast<std::size_t>(it->second.w) * it->second.h;
        SDL_DestroyTexture(it->second.texture);
        texts_.erase(it);
        ++textsErased_;
        textAges_.pop_back();
    }
    Remember(text, boxWidth, texts_.find(k));
    return img;
}

}  // namespace regrow::sdl
