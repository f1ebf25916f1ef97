#pragma once
#include <string_view>

// The player's own settings, by their names in the settings file beside the
// save (never keys of the save).
namespace regrow::player_prefs {
inline constexpr std::string_view kMusicVolume = "volume.music";      // 0..1
inline constexpr std::string_view kEffectsVolume = "volume.effects";  // 0..1
inline constexpr std::string_view kReduceMotion = "reduce_motion";    // "1": fewer floating effects
inline constexpr std::string_view kGuide = "guide";                   // "0": no first-run guide
inline constexpr std::string_view kFullscreen = "fullscreen";         // "1": the window fills the screen
}  // namespace regrow::player_prefs
