#pragma once
#include <vector>

#include "platform/loop/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace regrow::content {

// The species cards of the seed shop carry the species' values, which must
// load at start and store on every fixed step wherever the player is. So
// the cards stay live outside the shop panel; this keeps their faces (the
// cards' children) shown exactly while the panel is, at the panel's place,
// following the slide of any animator above the panel.
class SeedShopCards : public Component {
public:
    ObjectRef panel;
    std::vector<ObjectRef> cards;

    void Apply();

protected:
    void OnStart() override;

private:
    // After every late step, so a page switched this frame is already seen.
    Routine Follow();
};

}  // namespace regrow::content
