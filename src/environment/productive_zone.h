/*
 * Holds a zone's level, type, picture and two amounts as plain asset fields, with defaults and no
 * logic of its own.
 */
#pragma once
#include <cstdint>

#include "platform/assets/asset.h"

namespace regrow {

// Data only: nothing reads it.
class ProductiveZone : public Asset {
public:
    enum class Level : std::int32_t { Unproductive = 0, Balanced = 1, Productive = 2 };
    enum class Type : std::int32_t { Tree = 0, Grass = 1 };
    Level level = Level::Unproductive;
    Type type = Type::Tree;
    const Sprite* artWork = nullptr;
    int fillAmount = 0;
    int maxAmount = 0;
};

}  // namespace regrow
