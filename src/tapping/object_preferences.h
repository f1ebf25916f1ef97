#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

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
    static SceneObject* KeptChild(ObjectRef& kept, const SceneObject* parent, std::string_view name);
    ObjectRef barBack_, bar_;  // the fill bar's two children, looked up by name
};

}  // namespace regrow
