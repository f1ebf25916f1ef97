#pragma once
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace regrow {

class PlantGrow;

// Shows the grow-timer event object while a tree's timer runs.
class GrowTimer : public Component {
public:
    ObjectRef eventObj;
    ObjectRef seed;  // a tree object

    void SetTimerGrow();

protected:
    void OnStart() override;

private:
    Ref<PlantGrow> grow;
};

}  // namespace regrow
