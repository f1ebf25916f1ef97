#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/sdl/font_style.h"
#include "platform/sdl/glyph_atlas.h"
#include "platform/sdl/glyph_label.h"
#include "platform/sdl/glyph_pens.h"
#include "platform/sdl/kept_pictures.h"
#include "platform/sdl/label_pieces.h"
#include "platform/sdl/label_repaint.h"
#include "platform/sdl/prerasteriser.h"
#include "platform/ui/ui.h"

namespace regrow {
class DebugLog;
}

namespace regrow::sdl {

// Pictures and text as textures of one renderer. Text is drawn at the
// output's pixel scale, so it stays sharp on high-DPI screens; pictures at
// that scale up to kMaxPictureScale, beyond which the renderer enlarges them.
class Resources {
public:
    Resources(SDL_Renderer* renderer, float pixelScale, DebugLog* log);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // Rasterises these pictures ahead of their first draw, at the current
    // pixel scale (and again at a new one).
    void Prerasterise(std::vector<Sprite> sprites);
    // In a frame that may take a little longer (the menu shows): a few of the
    // pictures made ahead become textures, and where there is no worker
    // thread the next is rasterised on for about `ms` milliseconds; once all
    // are textures, labels and then fonts are warmed for as long.
    void QuietFrame(double ms = Prerasteriser::kSliceMs);
    // Every picture ahead is a texture.
    bool prerasterised() const { return ahead_.done() && !upload_.made.surface; }
    // In a frame of the scene the pictures were made for: after a few, what
    // it never drew is freed, and nothing more is made ahead.
    void OrdinaryFrame();
    static constexpr int kClaimFrames = 6;
    // Textures made ahead that no draw has claimed yet.
    std::size_t texturesAhead() const { return aheadTextures_.size(); }
    // Pictures rasterised as they were first drawn (not made ahead).
    int madeAtDraw() const { return madeAtDraw_; }
    // The fonts of labels to come, opened in quiet frames (after the pictures
    // and labels) with their common glyphs drawn once, so a screen of new
    // labels does not stall either.
    void WarmFonts(std::vector<FontStyle> styles);
    bool fontsWarm() const { return warmNext_ >= warmStyles_.size(); }
    // Labels to come (with their boxes' widths), drawn into the label cache
    // in quiet frames once the pictures are textures: a screen of static
    // captions then costs its first frame nothing either.
    void WarmLabels(std::vector<std::pair<Text, float>> labels);
    bool labelsWarm() const { return labelNext_ >= warmLabels_.size(); }
    void SetPixelScale(float scale);
    // Drops every texture (the renderer lost them, or the scale changed).
    void Clear();
    float pixelScale() const { return scale_; }
    // One picture pixel per logical pixel at most: the art is drawn for the
    // logical screen, and beyond it a full-screen picture grows with the
    // window's area (13 MB each on a 1338x2380 window) for no more detail.
    static constexpr float kMaxPictureScale = 1.0f;
    float pictureScale() const { return std::min(scale_, kMaxPictureScale); }
    // A picture's texture size in pixels for its size in logical pixels.
    std::pair<int, int> PicturePixels(Vec2 logical) const;
    SDL_Texture* Picture(const Sprite& sprite);
    // Pictures rasterised at their first draw, and labels, are looked for
    // there first, and kept there once made (null: none).
    void KeepPicturesIn(KeptPictures* kept) {
        kept_ = kept;
        ahead_.KeepIn(kept);
    }
    // Pictures stay until their bytes pass a budget (for a 1080x1920 window,
    // 56 MB: the menu and a late game's art together); then those drawn
    // longest ago go, never one drawn in the last two seconds. A world that
    // changed state does not keep the art of the state before.
    static constexpr std::size_t kPictureBytes = 56u << 20;
    static constexpr long long kKeepFrames = 120;
    std::size_t pictureBudget() const;
    std::size_t pictureBytes() const { return pictureBytes_; }
    // Whether every pixel of a picture covers what lies below: it may then be
    // copied without blending, which the software renderer does far faster.
    bool Opaque(SDL_Texture* picture) const { return opaque_.count(picture) > 0; }
    // A text texture with its size in logical pixels; null for empty text.
    // A label whose text keeps changing comes as glyphs instead (no texture):
    // quads in the pixels of the image it would have been.
    struct TextImage {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;  // texture pixels
        // Where it lies in the label's box-wide image, in texture pixels.
        int left = 0, fullW = 0;
        const GlyphLabel* glyphs = nullptr;
    };
    TextImage Label(const Text& text, float boxWidth);
    bool fontsFound() const { return !fontPath_.empty(); }
    // Labels drawn again over their last image rather than whole.
    int repainted() const { return repainted_; }
    // Whether a label whose text keeps changing is drawn from kept glyphs
    // (on unless turned off, to compare the two).
    void SetGlyphLabels(bool on);
    // Labels laid out as glyphs, and the atlas's pages.
    int glyphLabelsLaid() const { return glyphsLaid_; }
    std::size_t glyphPages() const { return atlas_.pages(); }

private:
    void StartAhead();
    TTF_Font* Font(int pixelSize, bool bold, int outline = 0);
    // The label's lines as runs of rim and fill placed in its image.
    bool LayOut(const Text& text, float boxWidth, LabelPlan& plan);
    // The texture of the label the full cache would drop next, holding these
    // pixels now; null when there is none of their size.
    SDL_Texture* ReuseOldestText(const SDL_Surface& surf);

    SDL_Renderer* renderer_;
    float scale_;
    DebugLog* log_;
    std::string fontPath_, boldPath_;
    struct Held {
        SDL_Texture* tex;
        long long drawn;  // the frame it was last drawn in
        std::size_t bytes;
    };
    std::unordered_map<const Sprite*, Held> pictures_;
    std::size_t pictureBytes_ = 0;
    long long frame_ = 0;
    void TrimPictures();
    std::unordered_set<const SDL_Texture*> opaque_;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    struct CachedText {
        SDL_Texture* texture;
        int w, h, left, fullW;
        std::list<std::string>::iterator age;
        std::uint64_t serial;  // new with every image it holds
    };
    std::uint64_t serials_ = 0, textsErased_ = 0;
    // What each label showed last, and the entry that holds it: most labels
    // show the same every frame, and then neither key nor lookup is made.
    struct Shown {
        std::string text;
        int fontSize = 0;
        bool bold = false;
        TextAlign align = TextAlign::Center;
        Color color, outline;
        int boxWidth = 0, outlineWidth = 0;
        bool shrinkToFit = false;
        const CachedText* entry = nullptr;
        std::uint64_t serial = 0;
        bool Shows(const Text& t, int box) const;
    };
    std::unordered_map<const Text*, Shown> shown_;
    std::uint64_t shownErased_ = 0;  // the drops they were made after
    static constexpr std::size_t kShown = 2048;
    void Remember(const Text& t, float boxWidth, std::unordered_map<std::string, CachedText>::iterator it);
    std::unordered_map<std::string, CachedText> texts_;
    std::string labelKey_;
    std::list<std::string> textAges_;
    static constexpr std::size_t kMaxTexts = 512;
    // The labels' bytes grow with the scale's square, as do those a screen
    // shows at once (under 6 MB at 1.24, the most seen): twice that is kept.
    static constexpr std::size_t kTextBytes = 8u << 20;  // at scale 1
    std::size_t TextBudget() const {
        return static_cast<std::size_t>(static_cast<double>(kTextBytes) * std::max(1.0f, scale_ * scale_));
    }
    std::size_t textBytes_ = 0;  // of the cached labels' pixels
    // The last images of the labels that changed latest: a few labels
    // change every frame, and a screen of new ones must not keep them all.
    struct Changing {
        const Text* label = nullptr;
        long long used = 0;
        LabelRepaint last;
    };
    static constexpr std::size_t kChanging = 4;
    Changing changing_[kChanging];
    long long changes_ = 0;
    LabelRepaint& RepaintOf(const Text* label);
    // The label of `key` laid over the last image of its Text, into the
    // texture that held it, when the image keeps its size.
    std::optional<TextImage> Repainted(LabelRepaint& last, const std::string& key);
    // A label whose text changed, with a new image made, in each of
    // kGlyphsAfter ordinary frames in a row is drawn from glyphs kept on the GPU:
    // rasterising, compositing and uploading its whole image every frame
    // costs far more than two batches of quads. It stays so until its text
    // has stayed the same for kSteadyFrames, so that it never flickers
    // between the two ways (not pixel for pixel alike).
    struct GlyphSlot {
        const Text* label = nullptr;
        int streak = 0;
        long long changed = 0, used = 0;
        bool on = false;
        std::string key;
        GlyphLabel drawn;
        int left = 0, fullW = 0;
    };
    static constexpr int kGlyphsAfter = 3;
    static constexpr long long kSteadyFrames = 120;
    static constexpr std::size_t kGlyphSlots = 4;
    GlyphSlot glyphSlots_[kGlyphSlots];
    bool glyphLabels_ = true;
    int glyphsLaid_ = 0;
    GlyphAtlas atlas_;
    GlyphPens pens_;
    GlyphSlot* GlyphSlotOf(const Text* label);
    // A new image of this label is about to be made: whether it turns to glyphs.
    bool NoteNewImage(const Text& text);
    // The label as glyphs, where its slot says so; nullopt: as an image.
    std::optional<TextImage> AsGlyphs(GlyphSlot& slot, const Text& text, float boxWidth);
    void MakeKey(const Text& text, float boxWidth);
    LabelPlan plan_;                   // reused from label to label
    std::vector<SDL_Surface*> drawn_;  // its pieces
    void DropAhead();
    // One piece of warming a font or a label; false when all are warm.
    bool WarmStep();
    void ClearText();  // the labels and their fonts

    // A picture made ahead becoming a texture a band of rows a frame: a
    // screen-sized one at once is a frame's work on a slow phone.
    struct Upload {
        Prerasteriser::Item item;
        Prerasteriser::Picture made;
        SDL_Texture* tex = nullptr;
        int row = 0;
    };
    Upload upload_;
    static constexpr std::size_t kUploadBytes = 1u << 20;  // a frame's rows
    // Uploads about `bytes` more of it (all of it: 0), and once whole it
    // joins the textures made ahead. Returns the bytes sent.
    std::size_t UploadRows(std::size_t bytes);
    void DropUpload();
    std::vector<Sprite> aheadSprites_;
    int ordinaryFrames_ = 0;
    int madeAtDraw_ = 0;
    KeptPictures* kept_ = nullptr;
    Prerasteriser ahead_;
    // Textures made ahead, by file and pixel size, until a sprite is drawn.
    // The entering frame asks for each of its pictures: hashed, and looked
    // up by the sprite's own file name, with no key made.
    struct AheadKey {
        std::string file;
        int w = 0, h = 0;
    };
    struct AheadLookup {
        std::string_view file;
        int w = 0, h = 0;
    };
    struct AheadHash {
        using is_transparent = void;
        template <class K>
        std::size_t operator()(const K& k) const noexcept {
            return std::hash<std::string_view>{}(k.file) ^ (static_cast<std::size_t>(k.w) * 31 + k.h);
        }
    };
    struct AheadSame {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const noexcept {
            return a.w == b.w && a.h == b.h && std::string_view(a.file) == std::string_view(b.file);
        }
    };
    std::unordered_map<AheadKey, SDL_Texture*, AheadHash, AheadSame> aheadTextures_;
    std::vector<FontStyle> warmStyles_;
    std::size_t warmNext_ = 0;
    std::size_t warmGlyph_ = 0;  // the step within the style at warmNext_
    std::vector<std::pair<Text, float>> warmLabels_;
    std::size_t labelNext_ = 0;
    int repainted_ = 0;
};

// The font file of a family, found through fontconfig; empty when none.
std::string FindFont(const char* family, bool bold);

}  // namespace regrow::sdl
