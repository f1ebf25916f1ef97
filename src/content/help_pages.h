#pragma once
#include <array>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {
class EndGame;
class ScreenManager;
}  // namespace regrow

namespace regrow::content {

// The "?" of every screen: a page that explains the screen it was opened on,
// with the guide's switch. Presentation only; the page is closed by its X
// and whenever the player changes screen.
class HelpPages : public Component {
public:
    struct Page {
        std::string title;
        std::string body;
    };
    std::array<Page, 3> pages;  // by screen: Tap, Environment, Productive

    Ref<ScreenManager> screen;
    Ref<EndGame> end;
    ObjectRef helpButton;
    ObjectRef page;
    Ref<Text> title;
    Ref<Text> body;
    Ref<Text> guideSwitch;  // the switch button's caption

    void Open();
    void Close();
    void SwitchGuide();

protected:
    void OnLateFrame() override;

private:
    void ShowSwitch();
    int openOn_ = -1;
};

}  // namespace regrow::content
