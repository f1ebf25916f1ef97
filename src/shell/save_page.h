#pragma once
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "records/travel/save_transfer.h"

namespace regrow {

class Text;

// The SAVE page of the menu: the whole game out as a file or a line of text,
// and back in, after the import has checked all of it; UNDO IMPORT brings
// back the game an import replaced.
class SavePage final : public Component {
public:
    ObjectRef panel;
    ObjectRef mainMenu;
    ObjectRef undoButton;  // shown while there is an import to undo
    Ref<Text> message;     // what the last press did, or why nothing happened

    void Open();
    void Close();
    void Export();
    void Import();
    void UndoImport();
    void CopyText();
    void PasteText();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    travel::TravelFiles Files() const;
    std::string ExportBytes() const;
    void ImportBytes(std::string_view bytes);
    // The menu and the sound table hold the switches and the first-open flag
    // live and store them every frame: they take the imported ones.
    void AdoptImportedSwitches();
    void Say(std::string text);
    void Click();
    void ShowUndo();

    bool waitingFile_ = false, waitingText_ = false;
};

}  // namespace regrow
