/*
 * Builds the save, settings and statistics pages on a canvas, and the main panel's buttons that
 * open them. Each page is a hidden group paired with a component on a scene object of its own: the
 * component holds the group as its panel and the place to return to as mainMenu, and the page's
 * buttons are bound to its methods. CloseOpenPage later finds those components by type and takes a
 * page as open when its panel is shown.
 */
#include "content/menu_pages.h"

#include "platform/ui/ui.h"
#include "shell/menu.h"
#include "shell/save_page.h"
#include "shell/settings_page.h"
#include "stats/stats_page.h"

namespace regrow::content {
namespace {

// 150 logical pixels: over 48 CSS pixels on the narrowest phone.
constexpr float kTall = 150;

// The group is hidden here, before the caller adds the rest, so each page starts closed. Later
// children are placed around the heading at 1610 and the panel centred on {540, 1000}.
SceneObject& Page(UiKit& kit, SceneObject& canvas, const char* name, const char* heading) {
    SceneObject& page = kit.Group(&canvas, name);
    kit.Picture(&page, "Panel", "credits_panel", {540, 1000});
    kit.Label(&page, "Heading", {540, 1610}, {800, 120}, heading, 72, palette::kWhite);
    page.Hide();
    return page;
}

SceneObject& BuildSavePage(UiKit& kit, SceneObject& canvas, SceneObject& mainPanel) {
    SceneObject& page = Page(kit, canvas, "SavePage", "SAVE");
    // The component's object is made in the scene and not under the page, so it is separate from
    // the group that gets shown and hidden.
    auto& save = kit.scene.Create("SavePage").Add<SavePage>();
    save.panel = &page;
    save.mainMenu = &mainPanel;
    save.message = &kit.Label(&page, "Message", {540, 1400}, {820, 240}, "", 40, palette::kInk);
    // Positions are centres: 400 wide at 300 and 780 covers 100 to 500 and 580 to 980. Rows 180
    // apart leave 30 between buttons 150 tall.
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

// Places one volume row: its parts sit at height 0 within a group at y, so the row moves as one.
// Across, the minus button covers 295 to 445, the track 475 to 775 and the plus button 805 to 955,
// which leaves 30 between them and room on the left for the switch at 160.
VolumeSlider Slider(UiKit& kit, SceneObject& page, SettingsPage& settings, const char* name, float y,
                    void (SettingsPage::*down)(), void (SettingsPage::*up)()) {
    SceneObject& row = kit.Group(&page, name, {0, y});
    kit.MakeButton(&row, "Down", "button_green", {370, 0}, "-", {kTall, kTall}, 64).Bind(&settings, down);
    kit.MakeButton(&row, "Up", "button_green", {880, 0}, "+", {kTall, kTall}, 64).Bind(&settings, up);
    kit.Picture(&row, "Track", "bar_back", {625, 0}, {300, 64});
    Image& fill = kit.Picture(&row, "Fill", "bar_front", {625, 0}, {300, 64});
    fill.filled = true;
    fill.fillMethod = FillMethod::Horizontal;
    Text& value = kit.Label(&row, "Value", {625, 0}, {300, 64}, "100%", 40, palette::kWhite);
    Rimmed(value, 4);
    // The fill and the percentage text go back to the caller, which stores them in the settings
    // component.
    return {&fill, &value};
}

SceneObject& BuildSettingsPage(UiKit& kit, SceneObject& canvas, SceneObject& mainPanel, Menu& menu) {
    SceneObject& page = Page(kit, canvas, "SettingsPage", "SETTINGS");
    auto& settings = kit.scene.Create("SettingsPage").Add<SettingsPage>();
    settings.panel = &page;
    settings.mainMenu = &mainPanel;
    settings.menu = &menu;

    kit.Label(&page, "MusicLabel", {540, 1490}, {800, 70}, "MUSIC", 44, palette::kInk);
    settings.music = Slider(kit, page, settings, "MusicVolume", 1380, &SettingsPage::MusicDown, &SettingsPage::MusicUp);
    Button& musicSwitch = kit.MakeButton(&page, "Music", "music_on", {160, 1380}, "", {kTall, kTall});
    musicSwitch.Bind(&settings, &SettingsPage::Music);
    settings.musicSwitch = &musicSwitch.object();
    kit.Label(&page, "EffectsLabel", {540, 1250}, {800, 70}, "EFFECTS", 44, palette::kInk);
    settings.effects =
        Slider(kit, page, settings, "EffectsVolume", 1140, &SettingsPage::EffectsDown, &SettingsPage::EffectsUp);
    Button& sfxSwitch = kit.MakeButton(&page, "Sfx", "sfx_on", {160, 1140}, "", {kTall, kTall});
    sfxSwitch.Bind(&settings, &SettingsPage::Sfx);
    settings.sfxSwitch = &sfxSwitch.object();
    // The "on" picture comes first in both pairs, in the same order as the menu's own switches.
    settings.sfxSprites = {kit.Pic("sfx_on"), kit.Pic("sfx_off")};
    settings.musicSprites = {kit.Pic("music_on"), kit.Pic("music_off")};

    // Makes a wide button and returns the Text of its child named "Text", so the component can
    // hold the caption. The result is null if the button has no such child.
    auto toggle = [&](const char* name, float y, void (SettingsPage::*op)()) -> Text* {
        Button& b = kit.MakeButton(&page, name, "button_green", {540, y}, " ", {680, kTall}, 40);
        b.Bind(&settings, op);
        return b.object().FindChild("Text") ? b.object().FindChild("Text")->Get<Text>() : nullptr;
    };
#if !defined(__EMSCRIPTEN__)
    // A page fills what the browser gives it; only a window has a full screen to ask for.
    settings.fullscreenCaption = toggle("Fullscreen", 950, &SettingsPage::Fullscreen);
#endif
    // These two keep their heights in a browser build, where the place at 950 stays empty and
    // fullscreenCaption is left unset.
    settings.guideCaption = toggle("Guide", 790, &SettingsPage::Guide);
    settings.motionCaption = toggle("ReduceMotion", 630, &SettingsPage::ReduceMotion);
    kit.MakeButton(&page, "Back", "button_green", {540, 420}, "BACK", {420, kTall})
        .Bind(&settings, &SettingsPage::Close);
    return page;
}

}  // namespace

// Returns the component and not the page's group, so that the caller can bind a button of its own
// to Open, as BuildMenuPages does.
StatsPage& BuildStatsPage(UiKit& kit, SceneObject& canvas, SceneObject* mainPanel) {
    SceneObject& page = Page(kit, canvas, "StatsPage", "STATISTICS");
    auto& stats = kit.scene.Create("StatsPage").Add<StatsPage>();
    stats.panel = &page;
    stats.mainMenu = mainPanel;
    stats.body = &kit.Label(&page, "Body", {540, 1010}, {860, 960}, "", 38, palette::kInk);
    kit.MakeButton(&page, "Back", "button_green", {540, 420}, "BACK", {420, kTall}).Bind(&stats, &StatsPage::Close);
    return stats;
}

namespace {
// Page is a component type here, not the function above; it needs a panel and a Close method. The
// search ends at the first one whose panel is shown, and closes it through the same method as its
// BACK button.
template <class Page>
bool CloseIfOpen(Scene& scene) {
    for (Page* page : scene.FindAll<Page>())
        if (SceneObject* panel = page->panel.get(); panel && panel->shownSelf()) {
            page->Close();
            return true;
        }
    return false;
}
}  // namespace

// The chain stops at the first page closed, so one call closes at most one, looking at save, then
// settings, then statistics.
bool CloseOpenPage(Scene& scene) {
    return CloseIfOpen<SavePage>(scene) || CloseIfOpen<SettingsPage>(scene) || CloseIfOpen<StatsPage>(scene);
}

void BuildMenuPages(UiKit& kit, SceneObject& canvas, SceneObject& mainPanel, Menu& menu) {
    BuildSavePage(kit, canvas, mainPanel);
    BuildSettingsPage(kit, canvas, mainPanel, menu);
    // The two builders return groups, not components, so the components are looked up by type.
    // This has to come after both calls, and expects one of each in the scene.
    auto* save = kit.scene.FindSingle<SavePage>();
    auto* settings = kit.scene.FindSingle<SettingsPage>();
    // Three buttons 330 wide at 185, 540 and 895 cover 20 to 350, 375 to 705 and 730 to 1060 of
    // the canvas's 1080.
    kit.MakeButton(&mainPanel, "Save", "button_green", {185, 1830}, "SAVE", {330, kTall}).Bind(save, &SavePage::Open);
    kit.MakeButton(&mainPanel, "Settings", "button_green", {540, 1830}, "SETTINGS", {330, kTall})
        .Bind(settings, &SettingsPage::Open);
    StatsPage& stats = BuildStatsPage(kit, canvas, &mainPanel);
    kit.MakeButton(&mainPanel, "Stats", "button_green", {895, 1830}, "STATISTICS", {330, kTall}, 40)
        .Bind(&stats, &StatsPage::Open);
}

}  // namespace regrow::content
