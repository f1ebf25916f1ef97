#pragma once
#include <string>

#include "platform/assets/asset.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {

// Data only: nothing reads it.
class Information : public Asset {
public:
    std::string statName;
    std::string description;
    Ref<Text> title;
    Ref<Text> Description;
};

}  // namespace regrow
