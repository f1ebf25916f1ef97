#pragma once
#include "platform/scene/component.h"

namespace regrow {

class Text;

// Wood and stone gathered by tapping resources.
class UIStats final : public Component {
public:
    Ref<Text> woodText;
    Ref<Text> stoneText;
    int woodCount = 0;
    int stoneCount = 0;

protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace regrow
