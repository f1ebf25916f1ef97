#include "platform/sdl/sliced_svg.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace regrow::sdl {

namespace {
constexpr int kFirstRows = 16, kSecondRows = 64, kMinRows = 8;

// The value of attribute `name` in a tag, and where it lies; npos when absent.
std::size_t Attr(const std::string& tag, const char* name, std::string& value) {
    const std::string key = std::string(" ") + name + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string::npos) return at;
    const std::size_t from = at + key.size(), to = tag.find('"', from);
    if (to == std::string::npos) return std::string::npos;
    value = tag.substr(from, to - from);
    return from;
}

bool Number(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && out > 0;
}

void Replace(std::string& tag, const char* name, const std::string& value) {
    std::string old;
    const std::size_t at = Attr(tag, name, old);
    tag.replace(at, old.size(), value);
}

std::string Text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

double Ms(Uint64 from) {
    return static_cast<double>(SDL_GetPerformanceCounter() - from) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

std::unique_ptr<SlicedSvg> SlicedSvg::Open(const std::string& file, int w, int h) {
    std::size_t size = 0;
    char* data = static_cast<char*>(SDL_LoadFile(file.c_str(), &size));
    if (!data) return nullptr;
    std::string text(data, size);
    SDL_free(data);
    const std::size_t open = text.find("<svg"), close = text.find('>', open);
    if (open == std::string::npos || close == std::string::npos) return nullptr;
    std::unique_ptr<SlicedSvg> s(new SlicedSvg);
    s->before_ = text.substr(0, open);
    s->root_ = text.substr(open, close - open);
    s->after_ = text.substr(close);
    std::string width, height, box;
    float fw = 0, fh = 0;
    if (Attr(s->root_, "width", width) == std::string::npos || Attr(s->root_, "height", height) == std::string::npos ||
        Attr(s->root_, "viewBox", box) == std::string::npos || !Number(width, fw) || !Number(height, fh))
        return nullptr;
    float bx = -1, by = -1, bw = 0, bh = 0;
    if (std::sscanf(box.c_str(), "%f %f %f %f", &bx, &by, &bw, &bh) != 4 || bx != 0 || by != 0 || bw != fw || bh != fh)
        return nullptr;
    // Only a picture drawn at its own size, one pixel per unit (a phone's
    // screen at one logical pixel per pixel or more).
    if (static_cast<float>(w) != fw || static_cast<float>(h) != fh) return nullptr;
    s->w_ = w;
    s->h_ = h;
    s->whole_ = SDL_CreateRGBSurfaceWithFormat(0, s->w_, s->h_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s->whole_) return nullptr;
    return s;
}

SlicedSvg::~SlicedSvg() { SDL_FreeSurface(whole_); }

bool SlicedSvg::Next(double budgetMs) {
    if (done()) return true;
    int rows = kFirstRows;
    if (bands_ == 1) {
        rows = kSecondRows;
    } else if (bands_ > 1) {
        rows = perRowMs_ > 0 ? static_cast<int>((budgetMs - fixedMs_) / perRowMs_) : h_;
    }
    rows = std::clamp(rows, kMinRows, h_ - next_);
    const Uint64 start = SDL_GetPerformanceCounter();
    if (!Band(next_, rows)) {
        next_ = h_;  // what could not be drawn stays clear
        return true;
    }
    const double ms = Ms(start);
    if (bands_ == 0) {
        firstMs_ = ms;
    } else if (bands_ == 1) {
        perRowMs_ = std::max(1e-6, (ms - firstMs_) / (kSecondRows - kFirstRows));
        fixedMs_ = std::max(0.0, firstMs_ - kFirstRows * perRowMs_);
    } else {
        // Rows cost what the drawing there holds: the last band says best.
        perRowMs_ = std::max(1e-6, (ms - fixedMs_) / rows);
    }
    ++bands_;
    next_ += rows;
    return done();
}

bool SlicedSvg::Band(int first, int rows) {
    // The rows seen through a viewBox of their own. At one pixel per unit
    // the band's offset is a whole number of units and its points move by
    // it exactly, so the band's pixels are the whole's.
    std::string root = root_;
    Replace(root, "height", Text(rows));
    Replace(root, "viewBox", "0 " + Text(first) + " " + Text(w_) + " " + Text(rows));
    band_.clear();
    band_ += before_;
    band_ += root;
    band_ += after_;
    SDL_RWops* rw = SDL_RWFromConstMem(band_.data(), static_cast<int>(band_.size()));
    if (!rw) return false;
    SDL_Surface* band = IMG_LoadSizedSVG_RW(rw, 0, 0);
    SDL_RWclose(rw);
    if (!band) return false;
    SDL_SetSurfaceBlendMode(band, SDL_BLENDMODE_NONE);
    SDL_Rect to{0, first, band->w, std::min(band->h, rows)};
    SDL_Rect from{0, 0, band->w, to.h};
    const bool ok = SDL_BlitSurface(band, &from, whole_, &to) == 0;
    SDL_FreeSurface(band);
    return ok;
}

SDL_Surface* SlicedSvg::Take() {
    if (!done()) return nullptr;
    SDL_Surface* s = whole_;
    whole_ = nullptr;
    return s;
}

}  // namespace regrow::sdl
