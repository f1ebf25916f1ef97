#include "platform/web/browser_pictures.h"

#include <emscripten.h>

#include <cstdint>

// The glue's side (web/kept_pictures.js); every call is answered at once
// from what the page read before the game started. An image is its size,
// pixel format, two numbers (a picture's opaqueness; a label's place in its
// box) and its rows, whole and in order.
// clang-format off
EM_JS(int, KeptImageShape, (const char* key, int* shape), {
    var p = Module.regrowPictures;
    var s = p && p.shape(UTF8ToString(key));
    if (!s) return 0;
    HEAP32.set(s, shape >> 2);
    return 1;
});
EM_JS(int, TakeKeptImage, (const char* key, std::uint8_t* into, int bytes), {
    var p = Module.regrowPictures;
    return p ? p.take(UTF8ToString(key), HEAPU8.subarray(into, into + bytes)) : 0;
});
EM_JS(void, KeepImage, (const char* key, const int* shape, const std::uint8_t* pixels, int bytes), {
    var p = Module.regrowPictures;
    if (p) p.keep(UTF8ToString(key), HEAP32.slice(shape >> 2, (shape >> 2) + 5), HEAPU8.subarray(pixels, pixels + bytes));
});
EM_JS(void, ForgetUndrawnImages, (), {
    var p = Module.regrowPictures;
    if (p) p.forget();
});
// clang-format on

namespace regrow::web {

namespace {
std::string PictureKey(const std::string& file, int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h) + " " + file;
}
// A label's key is any bytes: kept as text, in hex.
std::string LabelKey(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key = "label ";
    for (unsigned char c : bytes) {
        key += kHex[c >> 4];
        key += kHex[c & 15];
    }
    return key;
}
}  // namespace

SDL_Surface* BrowserPictures::Take(const std::string& key, int w, int h, int& a, int& b) {
    if (!keeping_) return nullptr;
    int s[5] = {};  // w, h, format, and the two numbers
    if (!KeptImageShape(key.c_str(), s) || s[0] <= 0 || s[1] <= 0 || (w > 0 && (s[0] != w || s[1] != h)))
        return nullptr;
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, s[0], s[1], 32, static_cast<Uint32>(s[2]));
    if (!image) return nullptr;
    if (image->pitch != 4 * s[0] ||
        !TakeKeptImage(key.c_str(), static_cast<std::uint8_t*>(image->pixels), 4 * s[0] * s[1])) {
        SDL_FreeSurface(image);
        return nullptr;
    }
    a = s[3];
    b = s[4];
    return image;
}

void BrowserPictures::Put(const std::string& key, const SDL_Surface& image, int a, int b) {
    // Only whole 32-bit rows, as Take makes them again.
    if (!keeping_ || image.format->BytesPerPixel != 4 || image.pitch != 4 * image.w || SDL_MUSTLOCK(&image)) return;
    const int shape[5] = {image.w, image.h, static_cast<int>(image.format->format), a, b};
    KeepImage(key.c_str(), shape, static_cast<const std::uint8_t*>(image.pixels), 4 * image.w * image.h);
}

SDL_Surface* BrowserPictures::Find(const std::string& file, int w, int h, bool& opaque) {
    int isOpaque = 0, unused = 0;
    SDL_Surface* picture = Take(PictureKey(file, w, h), w, h, isOpaque, unused);
    opaque = isOpaque != 0;
    return picture;
}

void BrowserPictures::Keep(const std::string& file, int w, int h, const SDL_Surface& picture, bool opaque) {
    if (picture.w == w && picture.h == h) Put(PictureKey(file, w, h), picture, opaque ? 1 : 0, 0);
}

SDL_Surface* BrowserPictures::FindLabel(const std::string& key, int& left, int& fullWidth) {
    return Take(LabelKey(key), 0, 0, left, fullWidth);
}

void BrowserPictures::KeepLabel(const std::string& key, const SDL_Surface& image, int left, int fullWidth) {
    Put(LabelKey(key), image, left, fullWidth);
}

void BrowserPictures::FirstFrameShown() {
    if (!keeping_) return;
    keeping_ = false;
    ForgetUndrawnImages();
}

}  // namespace regrow::web
