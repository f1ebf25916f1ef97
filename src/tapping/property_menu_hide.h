#pragma once
#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "platform/store/record_json.h"
#include "records/data.h"
#include "records/saved_record.h"

namespace regrow {

class Animator;

// Hides and shows the property menu through its animator; the choice is
// stored under "MyHideMenuData".
class PropertyMenuHide final : public Component, public SavedRecord {
public:
    ObjectRef propertyMenu;
    Ref<Animator> anim;
    bool hide = false;

    void HideMenu();
    void ShowMenu();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    std::string myJsonStringHideMenu;
};

}  // namespace regrow
