#pragma once
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/kept_lookup.h"

namespace regrow {

class ObjectStats;

// Sets up a tappable resource or building from its ObjectStats and keeps its
// bar in step with its fill.
class ObjectPreferences final : public Component {
public:
    const ObjectStats* obj = nullptr;
    std::vector<ObjectRef> sprites;
    ObjectRef actualObject;  // child "Front"
    ObjectRef backObject;    // child "BackGround"
    std::string objectName;
    int fillAmount = 0;
    int maxAmount = 0;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    KeptLookup barBack_, bar_;  // the fill bar's two children
};

}  // namespace regrow
