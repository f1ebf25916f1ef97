#pragma once
#include "platform/scene/component.h"

namespace regrow {

// A marker the scene carries; it has no behaviour.
class PlantData : public Cloneable<PlantData> {};

}  // namespace regrow
