#pragma once
#include <cstdint>

#include "platform/scene/component.h"

namespace regrow {

// Data only: nothing reads it.
class LevelManager : public Cloneable<LevelManager> {
public:
    enum class Level : std::int32_t { Unproductive = 0, Balanced = 1, Productive = 2 };
    Level level = Level::Unproductive;
};

}  // namespace regrow
