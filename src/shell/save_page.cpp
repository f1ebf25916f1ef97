/*
 * Carries the whole save out and in for the menu. Exports run at once: the game is flushed, packed
 * into bytes and offered as a file or as clipboard text. Imports take two steps: a press only asks
 * and raises a waiting flag, then OnFrame polls until an answer comes and hands its bytes to
 * ImportBytes. Import and undo, when they succeed, also refresh the live Menu and AudioManager,
 * which hold values of their own.
 */
#include "shell/save_page.h"

#include "platform/loop/engine.h"
#include "platform/services/file_exchange.h"
#include "platform/services/player_settings.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "records/keys.h"
#include "records/saving.h"
#include "records/travel/save_file.h"
#include "records/travel/save_text.h"
#include "shell/audio_manager.h"
#include "shell/menu.h"

namespace regrow {

travel::TravelFiles SavePage::Files() const { return travel::TravelFiles::Beside(engine().settings().path()); }

void SavePage::OnStart() { ShowUndo(); }

void SavePage::Click() {
    if (AudioManager* table = AudioManager::Find(*this)) table->Play("ClickSound");
}

void SavePage::Say(std::string text) {
    if (Text* t = message.get()) t->text = std::move(text);
}

void SavePage::ShowUndo() {
    SceneObject* b = undoButton.get();
    if (!b) return;
    if (travel::CanUndoImport(Files()))
        b->Show();
    else
        b->Hide();
}

void SavePage::Open() {
    Click();
    Say("Carry your world to another device, or keep a copy.");
    ShowUndo();
    if (SceneObject* m = mainMenu.get()) m->Hide();
    if (SceneObject* p = panel.get()) p->Show();
}

void SavePage::Close() {
    Click();
    // With both flags down OnFrame stops taking answers, so a file or text that arrives later is
    // not imported behind a closed page.
    waitingFile_ = waitingText_ = false;
    if (SceneObject* p = panel.get()) p->Hide();
    if (SceneObject* m = mainMenu.get()) m->Show();
}

std::string SavePage::ExportBytes() const {
    // What the last frames stored, durable first, so the file holds this very game.
    engine().FlushNow();
    return travel::ExportSave(Prefs(), Files(), travel::Today());
}

void SavePage::Export() {
    Click();
    const std::string bytes = ExportBytes();
    // Empty bytes mean the export was refused, so no file is offered. CopyText makes the same
    // check before it touches the clipboard.
    if (bytes.empty()) {
        Say("Not exported: the save holds a value that cannot travel.");
        return;
    }
    auto a = engine().files().Offer(travel::ExportFileName(travel::Today()), bytes);
    switch (a.outcome) {
        case FileExchange::Outcome::Done: Say("Exported to " + a.detail); break;
        case FileExchange::Outcome::Failed: Say("Not exported: " + a.detail + "."); break;
        default: Say("Not exported."); break;
    }
}

void SavePage::Import() {
    Click();
    waitingFile_ = true;
    Say("Choose a .regrow file.");
    engine().files().AskForFile();
}

void SavePage::CopyText() {
    Click();
    const std::string bytes = ExportBytes();
    if (!bytes.empty() && engine().files().CopyText(travel::SaveToText(bytes)))
        Say("Your world is on the clipboard as text: paste it where you keep it.");
    else
        Say("The clipboard cannot take the text here.");
}

void SavePage::PasteText() {
    Click();
    waitingText_ = true;
    engine().files().AskForText();
}

void SavePage::OnFrame() {
    std::string got;
    // Pending leaves the flag up, so the question is repeated next frame. Any other outcome lowers
    // it first, so one request imports at most once.
    if (waitingFile_) {
        auto a = engine().files().TakeFile(got);
        if (a.outcome != FileExchange::Outcome::Pending) {
            waitingFile_ = false;
            if (a.outcome == FileExchange::Outcome::Done)
                ImportBytes(got);
            else
                Say(a.outcome == FileExchange::Outcome::Failed ? "Not imported: " + a.detail + "." : "Not imported.");
        }
    }
    if (waitingText_) {
        auto a = engine().files().TakeText(got);
        if (a.outcome != FileExchange::Outcome::Pending) {
            waitingText_ = false;
            if (a.outcome != FileExchange::Outcome::Done) {
                Say("Not imported: there is no text to paste.");
            } else if (auto bytes = travel::TextToSave(got)) {
                ImportBytes(*bytes);
            } else {
                Say("Not imported: the text is not a regrow save.");
            }
        }
    }
}

void SavePage::ImportBytes(std::string_view bytes) {
    // Writes still pending go out first, so the import works against the game as it was last
    // stored.
    engine().FlushNow();
    auto r = travel::ImportSave(Prefs(), bytes, Files());
    if (r.done) AdoptImportedSwitches();
    Say(r.message);
    ShowUndo();
}

void SavePage::UndoImport() {
    Click();
    engine().FlushNow();
    auto r = travel::UndoImport(Prefs(), Files());
    if (r.done) AdoptImportedSwitches();
    Say(r.message);
    ShowUndo();
}

void SavePage::AdoptImportedSwitches() {
    const RecordContext ctx = saving::ContextFor(*this);
    if (Menu* menu = FindSingle<Menu>()) {
        auto sound = ReadRecord<Data>(Prefs().GetString(keys::MySound), ctx, keys::MySound);
        Data fresh;
        // When no record can be read both sounds stay on. The defaults of Data would silence them,
        // so they are not relied on here.
        menu->sfx = sound ? sound->sfx : false;
        menu->music = sound ? sound->music : false;
        // Menu::LoadData hands `data` to the store, so it has to change together with the live
        // flags; setting the flags alone would leave the old switches in it.
        fresh.sfx = menu->sfx;
        fresh.music = menu->music;
        menu->data = fresh;
    }
    if (AudioManager* table = AudioManager::Find(*this)) {
        auto audio = ReadRecord<Data>(Prefs().GetString(keys::MySoundAudio), ctx, keys::MySoundAudio);
        // `data.first` is what the table stores, while `first` decides in its OnFrame whether the
        // continue option shows. An imported record with `first` true therefore still gives a menu
        // that offers to continue.
        table->data.first = audio ? audio->first : false;
        // The world just brought in can be continued.
        table->first = false;
    }
}

}  // namespace regrow
