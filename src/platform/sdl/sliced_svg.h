#pragma once
#include <SDL.h>

#include <memory>
#include <string>

namespace regrow::sdl {

// A large SVG picture rasterised a band of rows at a time, for a page with
// no thread to spare: a screen-sized picture at once is a stalled frame of
// hundreds of milliseconds on a slow phone. Each band is the picture's
// drawing seen through a viewBox of those rows.
class SlicedSvg {
public:
    // Null when the file cannot be read, its root does not say its size with
    // a viewBox at 0 0 of that size, or w x h is not that size (anything else
    // is drawn whole).
    static std::unique_ptr<SlicedSvg> Open(const std::string& file, int w, int h);
    ~SlicedSvg();
    SlicedSvg(const SlicedSvg&) = delete;
    SlicedSvg& operator=(const SlicedSvg&) = delete;

    // Rasterises the next band, sized to take about `budgetMs` from what the
    // bands so far took; true once the picture is whole.
    bool Next(double budgetMs);
    bool done() const { return next_ >= h_; }
    int bands() const { return bands_; }
    // The whole picture, handed over (null before it is done).
    SDL_Surface* Take();

private:
    SlicedSvg() = default;
    bool Band(int first, int rows);

    std::string before_, root_, after_;  // the text around the root tag, and the tag
    std::string band_;                   // one band's text, kept between bands
    int w_ = 0, h_ = 0, next_ = 0, bands_ = 0;
    // Two first bands of known heights tell what a band costs beyond its
    // rows (reading the whole drawing again) and what a row costs.
    double firstMs_ = 0, fixedMs_ = 0, perRowMs_ = 0;
    SDL_Surface* whole_ = nullptr;
};

}  // namespace regrow::sdl
