/*
 * Exchanges clipboard text with the system through SDL.
 */
#include "platform/sdl/sdl_files.h"

#include <SDL.h>

namespace regrow::sdl {

bool SdlFiles::SetClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

std::string SdlFiles::Clipboard() {
    // SDL's buffer belongs to the caller, so it is copied, then freed.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

}  // namespace regrow::sdl
