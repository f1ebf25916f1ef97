#pragma once
#include "platform/scene/component.h"

namespace regrow {

// A marker the scene carries; it has no behaviour.
class TreeUpgrade : public Cloneable<TreeUpgrade> {};

}  // namespace regrow
