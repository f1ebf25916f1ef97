/*
 * Wraps SDL's shutdown, its performance counter and its event queue.
 */
#include "platform/sdl/sdl_session.h"

#include <SDL.h>

namespace regrow::sdl {

Session::~Session() { SDL_Quit(); }

std::uint64_t TimeSeed() { return static_cast<std::uint64_t>(SDL_GetPerformanceCounter()); }

void RequestQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, so a local suffices.
    SDL_PushEvent(&quit);
}

}  // namespace regrow::sdl
