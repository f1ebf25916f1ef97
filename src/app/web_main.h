#pragma once
#include <functional>
#include <memory>

#include "app/command_line.h"
#include "platform/store/sqlite_store.h"

namespace regrow {
class DebugLog;
class PrefsStore;
// Starts the game in the web page's canvas and returns at once; the game
// goes on in the browser's animation frames.
// `openStore` gives null when the game must not run on the save, and says why.
// `settingsPath`: the player's settings file, beside the save.
using OpenBrowserStore = std::function<std::unique_ptr<PrefsStore>(DebugLog*, SqliteStore::Refusal*)>;
int RunBrowser(const Options& options, const OpenBrowserStore& openStore, const std::string& settingsPath);
}  // namespace regrow
