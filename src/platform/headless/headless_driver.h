#pragma once
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/headless/recording_audio.h"
#include "platform/headless/script.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"
#include "platform/services/debug_log.h"
#include "platform/services/player_settings.h"
#include "platform/services/random.h"
#include "platform/store/prefs_store.h"

namespace regrow {

// One object as a line: path, shown flag, and what a player sees of it.
std::string DescribeObject(const SceneObject& obj);

// Runs the game without a window: frames of given times, touches, presses,
// scene loads, and read-back of what a player would see and hear.
class HeadlessDriver {
public:
    // `settingsPath`: the player's settings file (empty: settings in memory).
    HeadlessDriver(PrefsStore& store, std::uint64_t seed, std::string settingsPath = {});
    ~HeadlessDriver();

    Engine& engine() { return *engine_; }
    DebugLog& log() { return log_; }
    RecordingAudio& audio() { return audio_; }
    RecordingBrowser& browser() { return browser_; }
    Input& input() { return input_; }
    AssetRegistry& assets() { return assets_; }
    Random& random() { return random_; }
    PlayerSettings& settings() { return settings_; }

    // One frame; a queued touch phase, if any, is that frame's first touch.
    void Frame(float seconds = 1.0f / 60);
    // A touch that begins on the next frame and ends on the one after.
    void QueueTouch(Vec2 screen);
    bool touchesPending() const { return !touchQueue_.empty(); }
    // Presses the button of the live object at `path`; false (and why) otherwise.
    bool Press(std::string_view path, std::string* why = nullptr);
    bool LoadScene(std::string_view nameOrIndex);
    std::vector<std::string> Dump(std::string_view path = {}) const;
    std::vector<std::string> Keys() const;

    // Runs the commands, printing read-backs to `out` and problems to `err`.
    // Returns 0, or 1 when a command could not be carried out.
    int Run(const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err);

private:
    PrefsStore& store_;
    Random random_;
    DebugLog log_;
    Input input_;
    RecordingAudio audio_;
    RecordingBrowser browser_;
    AssetRegistry assets_;
    PlayerSettings settings_;
    std::unique_ptr<Engine> engine_;
    std::deque<Touch> touchQueue_;
};

}  // namespace regrow
