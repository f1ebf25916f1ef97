#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace regrow {

class Text;

// The STATISTICS page: this world's figures, read from its save, and those of
// every world, from the stats file beside it. Opened from the main menu and
// from the end of a game.
class StatsPage : public Component {
public:
    ObjectRef panel;
    ObjectRef mainMenu;  // hidden while the page shows (none in the game scene)
    Ref<Text> body;

    void Open();
    void Close();
    // The page's text as it is now.
    std::string Compose() const;

private:
    void Click();
};

}  // namespace regrow
