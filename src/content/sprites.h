#pragma once
#include <string>
#include <string_view>

#include "platform/assets/asset.h"

namespace regrow::content {

// Folder of the game's pictures: REGROW_ASSETS in the environment, else
// "assets" beside the binary, else ../share/regrow from the binary's folder,
// else the folder named at build time (the source tree's), else "assets".
std::string AssetDir();

// The picture assets/sprites/<name>.svg, registered once under `name`; its
// native size comes from its root element (width and height, else viewBox).
const Sprite* LoadSprite(AssetRegistry& assets, std::string_view name);

}  // namespace regrow::content
