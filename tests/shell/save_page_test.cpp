/*
 * Takes a saved game out of the store and back in through the menu's save page, as a file and as
 * text. The in-memory file exchange stands between page and test: it keeps what the page exports
 * and hands over what the test puts in nextFile or clipboard. The tests then compare the store,
 * the page's message and the live menu, since an import has to reach the running menu as well as
 * the stored records.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/menu_pages.h"
#include "platform/services/file_exchange.h"
#include "records/keys.h"
#include "records/travel/save_text.h"
#include "shell/audio_manager.h"
#include "shell/menu.h"
#include "support/shipped_game.h"

namespace regrow {
namespace {

struct SaveMenu : test::ShippedGame {
    SaveMenu() : ShippedGame("Menu", 2, 1.0f / 60) {}
    // The cast to a reference throws std::bad_cast if the engine runs with another kind of file
    // exchange.
    MemoryFileExchange& files() { return dynamic_cast<MemoryFileExchange&>(w.engine.files()); }
    std::string Message() { return TextOf("Canvas/SavePage/Message"); }
    // Writes straight to the store, past the running menu. As in the menu, "music":true means that
    // the music is off.
    void Seed(int taps, bool musicOff) {
        w.store.SetString(keys::MyTapData, "{\"tapCount\":" + std::to_string(taps) + "}");
        w.store.SetString(keys::MySound,
                          musicOff ? "{\"sfx\":false,\"music\":true}" : "{\"sfx\":false,\"music\":false}");
    }
};

TEST(SavePage, ExportImportAndUndoThroughThePage) {
    SaveMenu r;
    r.Seed(1234, true);
    ASSERT_TRUE(r.Press("Canvas/MainMenu/Save"));
    EXPECT_EQ(r.Live("Canvas/MainMenu"), nullptr);
    EXPECT_EQ(r.Live("Canvas/SavePage/UndoImport"), nullptr) << "nothing to undo yet";
    ASSERT_TRUE(r.Press("Canvas/SavePage/Export"));
    EXPECT_TRUE(r.files().offeredName.starts_with("regrow-"));
    EXPECT_TRUE(r.files().offeredName.ends_with(".regrow"));
    EXPECT_NE(r.Message().find("Exported"), std::string::npos) << r.Message();
    const std::string exported = r.files().offered;

    // Another game, then the exported one brought back over it.
    r.Seed(7, false);
    r.w.Frames(2);
    const std::string otherSound = r.w.store.GetString(keys::MySound);
    r.files().nextFile = exported;
    ASSERT_TRUE(r.Press("Canvas/SavePage/Import"));
    // The menu stores its own switches as frames run, so an import that changed the store alone
    // would be overwritten here.
    r.w.Frames(2);
    EXPECT_NE(r.Message().find("Imported"), std::string::npos) << r.Message();
    EXPECT_EQ(r.w.store.GetString(keys::MyTapData), "{\"tapCount\":1234}");
    EXPECT_TRUE(r.Find<Menu>()->music) << "the imported switch is live in the menu and stays stored";
    EXPECT_NE(r.w.store.GetString(keys::MySound).find("\"music\":true"), std::string::npos);

    ASSERT_TRUE(r.Press("Canvas/SavePage/UndoImport"));
    r.w.Frames(2);
    EXPECT_EQ(r.w.store.GetString(keys::MyTapData), "{\"tapCount\":7}");
    EXPECT_FALSE(r.Find<Menu>()->music);
    // Undo goes back a single step: once used, it is no longer offered.
    EXPECT_EQ(r.Live("Canvas/SavePage/UndoImport"), nullptr);

    ASSERT_TRUE(r.Press("Canvas/SavePage/Back"));
    EXPECT_NE(r.Live("Canvas/MainMenu"), nullptr);

    // Back (Escape, the back gesture) leaves a page for the menu, and only then the menu itself.
    ASSERT_TRUE(r.Press("Canvas/MainMenu/Settings"));
    // The result tells the caller whether a page was closed: true here, then false once the main
    // menu is showing.
    EXPECT_TRUE(content::CloseOpenPage(r.w.scene()));
    EXPECT_NE(r.Live("Canvas/MainMenu"), nullptr);
    EXPECT_FALSE(content::CloseOpenPage(r.w.scene()));
}

TEST(SavePage, ARefusedFileOrTextChangesNothingAndSaysWhy) {
    SaveMenu r;
    r.Seed(99, false);
    r.w.Frames(2);
    ASSERT_TRUE(r.Press("Canvas/MainMenu/Save"));
    ASSERT_TRUE(r.Press("Canvas/SavePage/Export"));
    const std::string good = r.files().offered;
    // A copy of the whole store, taken after two frames so that the menu's own records are already
    // in it. Both refusals below must leave it equal.
    const auto before = r.w.store.values();

    // Dropping the last 30 characters makes a file that starts correctly but ends too early, which
    // must get its own message.
    r.files().nextFile = good.substr(0, good.size() - 30);
    ASSERT_TRUE(r.Press("Canvas/SavePage/Import"));
    r.w.Frames(1);
    EXPECT_EQ(r.Message(), "Not imported: the file is cut short.");
    r.files().clipboard = "hello";
    ASSERT_TRUE(r.Press("Canvas/SavePage/PasteText"));
    r.w.Frames(1);
    EXPECT_EQ(r.Message(), "Not imported: the text is not a regrow save.");
    EXPECT_EQ(r.w.store.values(), before);

    // The text form carries the same game.
    ASSERT_TRUE(r.Press("Canvas/SavePage/CopyText"));
    // Decoding the copied text must give the exported file exactly, so both forms hold the same
    // save.
    EXPECT_EQ(travel::TextToSave(r.files().clipboard), good);
    // Changes the count first; otherwise a paste that did nothing would still leave 99 in place.
    r.w.store.SetString(keys::MyTapData, "{\"tapCount\":1}");
    ASSERT_TRUE(r.Press("Canvas/SavePage/PasteText"));
    r.w.Frames(1);
    EXPECT_EQ(r.w.store.GetString(keys::MyTapData), "{\"tapCount\":99}");
    ASSERT_TRUE(r.Press("Canvas/SavePage/UndoImport"));
}

}  // namespace
}  // namespace regrow
