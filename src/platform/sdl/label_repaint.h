#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/label_pieces.h"

namespace regrow::sdl {

// The last image of a label whose text changes (the cash, a timer), with
// the pieces it was laid from and the texture that holds it. Its next text,
// when the image keeps its size, is laid again only where a piece differs
// from the last one, and only that part is sent to the texture: the cash's
// last digits, not the whole label, every frame.
class LabelRepaint {
public:
    LabelRepaint() = default;
    ~LabelRepaint();
    LabelRepaint(const LabelRepaint&) = delete;
    LabelRepaint& operator=(const LabelRepaint&) = delete;

    // `image` and `drawn` become this one's; `texture` holds the image.
    void Keep(const std::string& key, LabelPlan& plan, SDL_Surface* image, std::vector<SDL_Surface*>& drawn,
              SDL_Texture* texture);
    void Forget();
    bool holds() const { return image_ != nullptr; }
    const std::string& key() const { return key_; }
    SDL_Texture* texture() const { return texture_; }
    SDL_Surface* image() const { return image_; }
    bool SameSize(const LabelPlan& plan) const { return image_ && plan.w == image_->w && plan.h == image_->h; }

    // Lays `plan` (of the same size) over the kept image where its pieces
    // differ and updates the texture there; the plan and pieces become this
    // one's (the caller's come back with the old plan to reuse, and no
    // pieces). False when the texture refused the pixels: all is forgotten
    // then, and the caller keeps its own.
    bool Repaint(const std::string& key, LabelPlan& plan, std::vector<SDL_Surface*>& drawn);
    // The part the last repaint changed (empty: none).
    const SDL_Rect& changed() const { return changed_; }

private:
    std::string key_;
    LabelPlan plan_;
    std::vector<SDL_Surface*> drawn_;
    SDL_Surface* image_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Rect changed_{};
};

// The box of the pixels where two surfaces of the same size and format
// differ (w = 0: none).
SDL_Rect DifferingBox(const SDL_Surface& a, const SDL_Surface& b);

}  // namespace regrow::sdl
