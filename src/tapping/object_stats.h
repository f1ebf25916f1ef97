#pragma once
#include <string>

#include "platform/assets/asset.h"

namespace regrow {

enum class Property { Building = 0, Resource = 1 };
enum class ResourceType { Tree = 0, Stone = 1 };

// Authored data of one kind of resource or building.
class ObjectStats : public Asset {
public:
    Property property = Property::Building;
    ResourceType resurceType = ResourceType::Tree;
    std::string name;
    const Sprite* artwork = nullptr;
    int fillAmount = 0;
    int maxAmount = 0;
};

}  // namespace regrow
