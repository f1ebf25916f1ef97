#include "content/menu_pages.h"

#include "platform/ui/ui.h"
#include "shell/menu.h"
#include "shell/save_page.h"

namespace regrow::content {
namespace {

// 150 logical pixels: over 48 CSS pixels on the narrowest phone.
constexpr float kTall = 150;

SceneObject& Page(UiKit& kit, SceneObject& canvas, const char* name, const char* heading) {
    SceneObject& page = kit.Group(&canvas, name);
    kit.Picture(&page, "Panel", "credits_panel", {540, 1000});
    kit.Label(&page, "Heading", {540, 1610}, {800, 120}, heading, 72, palette::kWhite);
    page.Hide();
    return page;
}

SceneObject& BuildSavePage(UiKit& kit, SceneObject& canvas, SceneObject& mainPanel) {
    SceneObject& page = Page(kit, canvas, "SavePage", "SAVE");
    auto& save = kit.scene.Create("SavePage").Add<SavePage>();
    save.panel = &page;
    save.mainMenu = &mainPanel;
    save.message = &kit.Label(&page, "Message", {540, 1400}, {820, 240}, "", 40, palette::kInk);
    kit.MakeButton(&page, "Export", "button_green", {300, 1170}, "EXPORT", {400, kTall}).Bind(&save, &SavePage::Export);
    kit.MakeButton(&page, "Import", "button_green", {780, 1170}, "IMPORT", {400, kTall}).Bind(&save, &SavePage::Import);
    kit.MakeButton(&page, "CopyText", "button_green", {300, 990}, "COPY TEXT", {400, kTall})
        .Bind(&save, &SavePage::CopyText);
    kit.MakeButton(&page, "PasteText", "button_green", {780, 990}, "PASTE TEXT", {400, kTall})
        .Bind(&save, &SavePage::PasteText);
    Button& undo = kit.MakeButton(&page, "UndoImport", "button_green", {540, 810}, "UNDO IMPORT", {560, kTall});
    undo.Bind(&save, &SavePage::UndoImport);
    save.undoButton = &undo.object();
    kit.Label(&page, "Where", {540, 620}, {820, 160},
              "A .regrow file or its text holds the whole game: move it to a phone, a browser or a desktop.", 34,
              palette::kInk);
    kit.MakeButton(&page, "Back", "button_green", {540, 420}, "BACK", {420, kTall}).Bind(&save, &SavePage::Close);
    return page;
}

}  // namespace

void BuildMenuPages(UiKit& kit, SceneObject& canvas, SceneObject& mainPanel, Menu& menu) {
    (void)menu;
    BuildSavePage(kit, canvas, mainPanel);
    SavePage* save = kit.scene.FindSingle<SavePage>();
    kit.MakeButton(&mainPanel, "Save", "button_green", {185, 1830}, "SAVE", {330, kTall}).Bind(save, &SavePage::Open);
}

}  // namespace regrow::content
