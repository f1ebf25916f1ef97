#pragma once
#include <cstdint>

namespace regrow::sdl {

// SDL for the whole run of the app: when it goes, every subsystem the window
// and the audio opened is shut down.
class Session {
public:
    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// A seed for a run whose draws need not repeat: the high-resolution counter.
std::uint64_t TimeSeed();

// Closes the window once this frame's events are read, as its close button does.
void RequestQuit();

}  // namespace regrow::sdl
