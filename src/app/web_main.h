#pragma once
#include <functional>
#include <memory>

#include "app/command_line.h"

namespace regrow {
class DebugLog;
class PrefsStore;
// Starts the game in the web page's canvas and returns at once; the game
// goes on in the browser's animation frames.
// `settingsPath`: the player's settings file, beside the save.
int RunBrowser(const Options& options, const std::function<std::unique_ptr<PrefsStore>(DebugLog*)>& openStore,
               const std::string& settingsPath);
}  // namespace regrow
