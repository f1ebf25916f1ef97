/*
 * Gives the preference keys as compile-time constants, so that loading and storing a record use
 * the same spelling, and lists them together in one array for code that must go through them all.
 */
#pragma once
#include <string_view>

// Every preference key of the game's state, each with one owner.
namespace regrow::keys {
inline constexpr std::string_view MyData = "MyData";
inline constexpr std::string_view MyUpgradeData = "MyUpgradeData";
inline constexpr std::string_view MyInventoryData = "MyInventoryData";
inline constexpr std::string_view MyUpgradeShop = "MyUpgradeShop";
inline constexpr std::string_view MySeedData = "MySeedData";
inline constexpr std::string_view MyTapData = "MyTapData";
inline constexpr std::string_view MyHideMenuData = "MyHideMenuData";
// This key begins with a small letter, unlike the others. Keys are compared as exact text, so
// changing the case would name a different entry.
inline constexpr std::string_view myJsonSeeds = "myJsonSeeds";
inline constexpr std::string_view MyDataPlant = "MyDataPlant";
inline constexpr std::string_view MyShopDataM = "MyShopDataM";
inline constexpr std::string_view MyShopDataS = "MyShopDataS";
inline constexpr std::string_view MyShopDataW = "MyShopDataW";
inline constexpr std::string_view MyOxygenData = "MyOxygenData";
inline constexpr std::string_view MyTimerData = "MyTimerData";
// RewardUpgrades both loads and stores its record under this key.
inline constexpr std::string_view MyRewardData = "MyRewardData";
inline constexpr std::string_view MySoundAudio = "MySoundAudio";
inline constexpr std::string_view MySound = "MySound";

// The list is written by hand: a new key needs its constant above, an entry here and a higher
// count below.
inline constexpr std::string_view kAll[] = {MyData,       MyUpgradeData,  MyInventoryData, MyUpgradeShop, MySeedData,
                                            MyTapData,    MyHideMenuData, myJsonSeeds,     MyDataPlant,   MyShopDataM,
                                            MyShopDataS,  MyShopDataW,    MyOxygenData,    MyTimerData,   MyRewardData,
                                            MySoundAudio, MySound};
static_assert(sizeof(kAll) / sizeof(kAll[0]) == 17);
}  // namespace regrow::keys
