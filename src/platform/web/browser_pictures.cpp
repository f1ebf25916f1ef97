#include "platform/web/browser_pictures.h"

#include <emscripten.h>

#include <cstdint>

// The glue's side (web/kept_pictures.js); every call is answered at once
// from what the page read before the game started.
// clang-format off
EM_JS(int, KeptPictureFormat, (const char* key, int w, int h), {
    var p = Module.regrowPictures;
    return p ? p.format(UTF8ToString(key), w, h) : 0;
});
EM_JS(int, TakeKeptPicture, (const char* key, std::uint8_t* into, int bytes), {
    var p = Module.regrowPictures;
    return p ? p.take(UTF8ToString(key), HEAPU8.subarray(into, into + bytes)) : 0;
});
EM_JS(void, KeepPicture, (const char* key, int w, int h, int format, int opaque, const std::uint8_t* pixels, int bytes), {
    var p = Module.regrowPictures;
    if (p) p.keep(UTF8ToString(key), w, h, format, opaque !== 0, HEAPU8.subarray(pixels, pixels + bytes));
});
EM_JS(void, ForgetUndrawnPictures, (), {
    var p = Module.regrowPictures;
    if (p) p.forget();
});
// clang-format on

namespace regrow::web {

namespace {
std::string KeyOf(const std::string& file, int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h) + " " + file;
}

}  // namespace

SDL_Surface* BrowserPictures::Find(const std::string& file, int w, int h, bool& opaque) {
    if (!keeping_) return nullptr;
    const std::string key = KeyOf(file, w, h);
    const int format = KeptPictureFormat(key.c_str(), w, h);
    if (format == 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, static_cast<Uint32>(format));
    if (!s) return nullptr;
    const int taken =
        s->pitch == 4 * w ? TakeKeptPicture(key.c_str(), static_cast<std::uint8_t*>(s->pixels), 4 * w * h) : 0;
    if (taken <= 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    opaque = taken == 2;
    return s;
}

void BrowserPictures::Keep(const std::string& file, int w, int h, const SDL_Surface& picture, bool opaque) {
    // Only whole 32-bit rows, as Find makes them again.
    if (!keeping_ || picture.w != w || picture.h != h || picture.format->BytesPerPixel != 4 || picture.pitch != 4 * w ||
        SDL_MUSTLOCK(&picture))
        return;
    const std::string key = KeyOf(file, w, h);
    KeepPicture(key.c_str(), w, h, static_cast<int>(picture.format->format), opaque ? 1 : 0,
                static_cast<const std::uint8_t*>(picture.pixels), 4 * w * h);
}

void BrowserPictures::FirstFrameShown() {
    if (!keeping_) return;
    keeping_ = false;
    ForgetUndrawnPictures();
}

}  // namespace regrow::web
