#pragma once
#include <string>

#include "app/command_line.h"

namespace regrow {
class PrefsStore;
// Plays the game in a window until it is closed. The window's size and place
// are kept in the settings file; `olderPlacementPath` is the file of their
// own that older builds kept them in, taken over once.
int RunWindowed(const Options& options, PrefsStore& store, const std::string& olderPlacementPath,
                const std::string& settingsPath);
}  // namespace regrow
