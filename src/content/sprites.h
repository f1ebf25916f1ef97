#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"

namespace regrow::content {

// Folder of the game's pictures: REGROW_ASSETS in the environment, else
// "assets" beside the binary, else ../share/regrow from the binary's folder,
// else the folder named at build time (the source tree's), else "assets".
std::string AssetDir();

// The picture assets/sprites/<name>.svg, registered once under `name`; its
// native size comes from its root element (width and height, else viewBox).
const Sprite* LoadSprite(AssetRegistry& assets, std::string_view name);

// Whether assets/sprites holds <name>.svg. The folder is listed once: every
// button of a scene asks, and the browser's file system answers a missing
// file slowly.
bool HasSprite(std::string_view name);

// Every picture of assets/sprites, as LoadSprite would make it (by name),
// without registering any: for a driver to rasterise them ahead of need.
std::vector<Sprite> AllSprites();

}  // namespace regrow::content
