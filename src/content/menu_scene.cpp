/*
 * Builds the whole menu scene: the sound table, a 1080 by 1920 canvas, the main panel, and the
 * credits, confirmation and menu pages that start hidden. Buttons call either the Menu component
 * or NewGameConfirm, which are made before the buttons bound to them. The panels come later than
 * those components, so the links from component to panel are filled in at the end.
 */
#include <array>
#include <string_view>

#include "content/game_scene.h"
#include "content/menu_pages.h"
#include "content/sprites.h"
#include "platform/audio/audio.h"
#include "platform/loop/engine.h"
#include "platform/ui/ui.h"
#include "shell/audio_manager.h"
#include "shell/menu.h"
#include "shell/new_game_confirm.h"
#include "shell/settings.h"
#include "shell/sound_volumes.h"

namespace regrow::content {

namespace {

// Six effects first, then the themes: the menu's switches tell them apart by
// that order.
constexpr std::array<std::string_view, 6> kEffects = {"ClickSound",        "FailSound",          "TapSound",
                                                      "ScreenChangeSound", "PropertyTitleSound", "CoinSound"};
constexpr std::array<std::string_view, 4> kThemes = {"Unproductive", "Balanced", "Standart", "Productive"};

// Reuses a clip already registered under the name, which then keeps its own length, so building
// the scene again adds no duplicate. A missing clip is added with just a name and a length. The
// table keeps the returned pointer, so the clip has to stay in place in the registry.
const AudioClip* Clip(AssetRegistry& assets, std::string_view name, float seconds) {
    if (auto* c = assets.Find<AudioClip>(name)) return c;
    auto& c = assets.Add<AudioClip>(std::string(name));
    c.lengthSeconds = seconds;
    return &c;
}

AudioManager& MakeSoundTable(Scene& s, AssetRegistry& assets) {
    // A root object: keeping it across loads keeps its whole tree.
    SceneObject& tableObject = s.Create("AudioManager");
    auto& table = tableObject.Add<AudioManager>();
    tableObject.Add<SoundVolumes>();
    // The effects take places 0 to 5 and the themes 6 to 9. An effect added to the list moves
    // every theme up by one.
    for (auto name : kEffects) table.sounds.push_back(Sound{Clip(assets, name, 0.3f), std::string(name), 1, false});
    for (auto name : kThemes) table.sounds.push_back(Sound{Clip(assets, name, 20), std::string(name), 1, true});
    return table;
}

// Op is a template parameter so that any method of Menu can be bound. The button's object is
// returned because the CONTINUE, sound and music buttons are kept by other components.
template <class Op>
SceneObject& MenuButton(UiKit& kit, SceneObject* parent, const char* name, std::string_view sprite, Vec2 pos,
                        const char* caption, Menu& menu, Op op, Vec2 size = {0, 0}) {
    Button& b = kit.MakeButton(parent, name, sprite, pos, caption, size);
    b.Bind(&menu, op);
    return b.object();
}

}  // namespace

void BuildMenuScene(Scene& scene) {
    AssetRegistry& assets = scene.engine().assets();
    UiKit kit{scene, assets};

    AudioManager& table = MakeSoundTable(scene, assets);

    SceneObject& canvas = scene.Create("Canvas");
    canvas.Add<Canvas>();
    canvas.size = {1080, 1920};
    kit.Picture(&canvas, "Background", "menu_bg", {540, 960}, {1080, 1920});

    auto& menu = scene.Create("Menu").Add<Menu>();
    // The link addresses are read from the settings files each time the scene is built, and copied
    // into the menu.
    Settings links = LoadSettings(SettingsFiles(AssetDir()));
    menu.faceURL = links.facebook;
    menu.instagramURL = links.instagram;
    menu.linkedinURL = links.linkedin;

    // --- main panel ---
    SceneObject& main = kit.Group(&canvas, "MainMenu");
    kit.Picture(&main, "Logo", "logo_leaf", {540, 1520});
    Rimmed(kit.Label(&main, "Title", {540, 1290}, {900, 160}, "regrow", 130, palette::kWhite), 8).bold = true;
    SceneObject& cont =
        MenuButton(kit, &main, "Continue", "button_green", {540, 920}, "CONTINUE", menu, &Menu::StartGame);
    // CONTINUE is handed to the sound table, not to the menu.
    table.continueOption = &cont;
    // NEW GAME asks this component first instead of calling the menu, so it has to exist before
    // the button is bound. Its panel is built further down.
    auto& confirm = scene.Create("NewGameConfirm").Add<NewGameConfirm>();
    kit.MakeButton(&main, "NewGame", "button_green", {540, 750}, "NEW GAME")
        .Bind(&confirm, &NewGameConfirm::AskNewGame);
    MenuButton(kit, &main, "Credits", "button_green", {540, 580}, "CREDITS", menu, &Menu::CreditsMenuDisplay);

    SceneObject& sfx = MenuButton(kit, &main, "Sfx", "sfx_on", {430, 360}, "", menu, &Menu::SfxButton);
    SceneObject& music = MenuButton(kit, &main, "Music", "music_on", {650, 360}, "", menu, &Menu::MusicButton);
    menu.sfxBut = &sfx;
    menu.musicBut = &music;
    menu.sfxSprites = {kit.Pic("sfx_on"), kit.Pic("sfx_off")};
    menu.musicSprites = {kit.Pic("music_on"), kit.Pic("music_off")};

    MenuButton(kit, &main, "FB", "link_a", {380, 170}, "", menu, &Menu::FB);
    MenuButton(kit, &main, "IG", "link_b", {540, 170}, "", menu, &Menu::IG);
    MenuButton(kit, &main, "IN", "link_c", {700, 170}, "", menu, &Menu::IN);

    // --- credits panel ---
    SceneObject& credits = kit.Group(&canvas, "CreditsMenu");
    kit.Picture(&credits, "Panel", "credits_panel", {540, 1000});
    // Each panel's band names it, in ink: white letters on its green band read poorly.
    kit.Label(&credits, "Heading", {540, 1610}, {800, 120}, "CREDITS", 72, palette::kInk).bold = true;
    kit.Label(&credits, "Names", {540, 1150}, {820, 700},
              "regrow\n\nDesign, code, art and sound\nby the regrow team\n\nThank you for playing!", 44, palette::kInk);
    // BACK stands at {540, 420} here as on the save, settings and statistics pages.
    MenuButton(kit, &credits, "Back", "button_green", {540, 420}, "BACK", menu, &Menu::MainMenu);
    credits.Hide();

    // --- asked before NEW GAME erases a stored world ---
    SceneObject& ask = kit.Group(&canvas, "ConfirmNewGame");
    kit.Picture(&ask, "Panel", "credits_panel", {540, 1000});
    kit.Label(&ask, "Heading", {540, 1610}, {800, 120}, "NEW GAME", 72, palette::kInk).bold = true;
    kit.Label(&ask, "Question", {540, 1300}, {820, 260}, "Erase your saved world?", 64, palette::kInk);
    kit.Label(&ask, "Detail", {540, 1100}, {820, 160}, "Your trees, seeds and cash are lost.", 40, palette::kInk);
    // The choice that loses the world looks like no other button.
    kit.MakeButton(&ask, "Erase", "button_warning", {540, 850}, "ERASE")
        .Bind(&confirm, &NewGameConfirm::ConfirmNewGame);
    kit.MakeButton(&ask, "Keep", "button_green", {540, 660}, "KEEP IT").Bind(&confirm, &NewGameConfirm::KeepSavedGame);
    ask.Hide();

    // Needs the main panel and the menu to exist: it puts three more buttons on the panel, and the
    // settings page keeps a link to the menu.
    BuildMenuPages(kit, canvas, main, menu);

    // Both components are given the same main panel. Until these lines run they have no panels to
    // work with, so a new panel must be linked here too.
    menu.mainMenu = &main;
    menu.creditsMenu = &credits;
    confirm.menu = &menu;
    confirm.mainMenu = &main;
    confirm.confirmPanel = &ask;
}

}  // namespace regrow::content
