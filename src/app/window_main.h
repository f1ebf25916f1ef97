#pragma once
#include "app/command_line.h"

namespace regrow {
class PrefsStore;
// Plays the game in a window until it is closed.
int RunWindowed(const Options& options, PrefsStore& store);
}  // namespace regrow
