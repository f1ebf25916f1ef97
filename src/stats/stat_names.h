#pragma once
#include <string_view>

// The names of the lifetime statistics in the stats file.
namespace regrow::stat_names {
inline constexpr std::string_view kPlaySeconds = "play_seconds";
inline constexpr std::string_view kTaps = "taps";
inline constexpr std::string_view kCashEarned = "cash_earned";
inline constexpr std::string_view kTreesPlanted = "trees_planted";
inline constexpr std::string_view kTreesGrown = "trees_grown";
inline constexpr std::string_view kLevelsRaised = "levels_raised";
inline constexpr std::string_view kResows = "resows";
inline constexpr std::string_view kQuestsTaken = "quests_taken";
inline constexpr std::string_view kCoinsTaken = "coins_taken";
inline constexpr std::string_view kWorldsSaved = "worlds_saved";
inline constexpr std::string_view kBestSaveSeconds = "best_save_seconds";
// Of the world being played: the play time at which each state came first,
// and the play time last seen (a smaller one means a new world).
inline constexpr std::string_view kReached[] = {"", "reached_balanced", "reached_standart", "reached_productive"};
inline constexpr std::string_view kWorldSeconds = "world_seconds";
}  // namespace regrow::stat_names
