/*
 * Fills one shared page with the title and body that belong to the current screen state, and
 * remembers that state in openOn_, where -1 means closed. The late frame compares it with the live
 * state and hides the page without a click once they differ.
 */
#include "content/help_pages.h"

#include "environment/end_game.h"
#include "platform/loop/engine.h"
#include "shell/audio_manager.h"
#include "shell/guide_progress.h"
#include "tapping/screen_manager.h"

namespace regrow::content {

namespace {
void Click(const Component& from) {
    if (AudioManager* table = AudioManager::Find(from)) table->Play("ClickSound");
}
}  // namespace

void HelpPages::Open() {
    if (!screen || !page) return;
    // The state's number is the index into pages, so both must keep the same order. A state past
    // the third entry opens nothing, not even with a click.
    const auto on = static_cast<std::size_t>(screen->screenState);
    if (on >= pages.size()) return;
    if (title) title->text = pages[on].title;
    if (body) body->text = pages[on].body;
    ShowSwitch();
    page->Show();
    openOn_ = static_cast<int>(on);
    Click(*this);
}

void HelpPages::Close() {
    if (page) page->Hide();
    openOn_ = -1;
    Click(*this);
}

void HelpPages::SwitchGuide() {
    GuideProgress progress(engine().settings());
    progress.SetOn(!progress.on());
    ShowSwitch();
    Click(*this);
}

void HelpPages::ShowSwitch() {
    if (guideSwitch) guideSwitch->text = GuideProgress(engine().settings()).on() ? "GUIDE: ON" : "GUIDE: OFF";
}

void HelpPages::OnLateFrame() {
    const bool ended = end && end->end;
    if (helpButton) helpButton->SetShown(!ended);
    if (openOn_ < 0) return;
    // A page explains the screen it was opened on; leaving that screen, or the end, closes it.
    if (ended || !screen || static_cast<int>(screen->screenState) != openOn_) {
        if (page) page->Hide();
        openOn_ = -1;
    }
}

}  // namespace regrow::content
