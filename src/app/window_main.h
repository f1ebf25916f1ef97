#pragma once
#include <string>

#include "app/command_line.h"

namespace regrow {
class PrefsStore;
// Plays the game in a window until it is closed; `placementPath` is the
// small file beside the save that remembers the window's size and place.
int RunWindowed(const Options& options, PrefsStore& store, const std::string& placementPath,
                const std::string& settingsPath);
}  // namespace regrow
