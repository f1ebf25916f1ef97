#include <iterator>
#include <string>

#include "content/game_scene.h"
#include "content/planting_marks.h"
#include "content/seeds_shop_cards.h"
#include "content/species.h"
#include "economy/inventory.h"
#include "economy/item.h"
#include "economy/refactor_variables.h"
#include "economy/seed_palette_items.h"
#include "economy/shop_events.h"
#include "economy/unlock_seed_area.h"
#include "economy/check_seed.h"
#include "plants/plant_properties.h"
#include "plants/plant_system.h"
#include "plants/seed_button.h"
#include "plants/species_name.h"
#include "platform/ui/ui.h"

namespace regrow::content {

namespace {

// Productive area, relative to its centre (world y = screen y there). The
// bottom of the screen belongs to the palette and the screen's frame, the
// top to the cash rows, so the garden uses the band between.
constexpr int kColumns = 5, kRows = 3, kOpenAreas = 3;
constexpr float kColumnX[kColumns] = {-360, -180, 0, 180, 360};
constexpr float kRowY[kRows] = {-110, -320, -530};  // slot 0 top left, 14 bottom right
constexpr Vec2 kAreaSize{140, 140};
constexpr Vec2 kCounterPos{0, 500}, kUnlockPos{0, 370}, kUnlockSize{360, 120};

// Canvas: the palette along the bottom, clear of the screen's left arrow.
constexpr Vec2 kPalettePos{560, 200}, kPaletteSize{760, 240};
constexpr float kPaletteItemSpacing = 240;
constexpr Vec2 kMessagePos{540, 420}, kMessageSize{960, 90};

// Pages of the property menu, relative to the menu's centre (owner of the
// menu places it at (540, 330), 780 x 620).
// A page's panel lies exactly on the menu, so the two share one title band.
constexpr Vec2 kPanelPos{0, 0}, kPanelSize{780, 620};
constexpr float kCardSpacing = 250;
constexpr Color kWarning{1.0f, 0.42f, 0.35f, 1};

// The x of species k in a row of them centred on 0.
float SpeciesX(std::size_t k, float spacing) {
    return (static_cast<float>(k) - static_cast<float>(species::kCount - 1) / 2) * spacing;
}

// The palette's count label of each species, as the palette names them.
constexpr Ref<Text> SeedPaletteItems::*kPaletteCounts[] = {&SeedPaletteItems::mushro, &SeedPaletteItems::sakura,
                                                           &SeedPaletteItems::wisteria};
static_assert(std::size(kPaletteCounts) == species::kCount, "one palette count per species");

// A page of the menu: its open button, and its inner panel, hidden, with a
// close control that presses the same toggle. The menu's own band names the
// page, so the button says what it does rather than repeat that name.
struct MenuPage {
    SceneObject& page;
    SceneObject& panel;
};
template <class Owner>
MenuPage BuildMenuPage(GameLayout& g, SceneObject& menu, const std::string& name, const char* caption, Owner& owner,
                       void (Owner::*toggle)()) {
    SceneObject& page = g.kit.Group(&menu, name + "Page");
    g.kit.MakeButton(&page, name + "Button", "button_green", {0, 0}, caption, {420, 140}, 50).Bind(&owner, toggle);
    SceneObject& panel = g.kit.Picture(&page, name + "Panel", "panel", kPanelPos, kPanelSize).object();
    panel.Hide();
    Button& close =
        g.kit.MakeButton(&panel, "Close", "close", {kPanelSize.x / 2 - 50, kPanelSize.y / 2 - 45}, {}, {70, 70});
    close.Bind(&owner, toggle);
    // Its fingertip's room lies below it, clear of the page tabs above.
    Fingertip(close, {0, -61});
    return {page, panel};
}

void BuildShopPage(GameLayout& g, SceneObject& menu, const species::Assets& species, ShopEvents& shop) {
    auto [page, panel] = BuildMenuPage(g, menu, "Shop", "BUY SEEDS", shop, &ShopEvents::OpenShop);
    g.seeds.shopPage.Set(page);
    shop.shop = &panel;

    // The cards stay live while the panel is hidden (see SeedShopCards):
    // the menu and its pages are hidden on the other screens, and species
    // values that stopped there would lose raised prices on a kill and leave
    // the trees' level prices at 0 until the shop was first opened.
    SceneObject& holder = g.kit.Group(g.canvas, "ShopCards");
    auto& follow = holder.Add<SeedShopCards>();
    follow.panel = &panel;
    for (std::size_t k = 0; k < species::kCount; ++k) {
        // The card carries the species' values; its first child is the picture
        // they show, and the buy button's parent is the card.
        SceneObject& card = g.kit.Group(&holder, "SpeciesShop" + std::to_string(k), {SpeciesX(k, kCardSpacing), -40});
        g.kit.Picture(&card, "Picture", species::kRows[k].SeedPicture(), {0, 110}, {100, 100});
        Text& name = g.kit.Label(&card, "Name", {0, 35}, {240, 50}, "", 36, palette::kInk);
        Text& description = g.kit.Label(&card, "Description", {0, -35}, {240, 80}, "", 22, palette::kInk);
        Button& buy = g.kit.MakeButton(&card, "Buy", "small_button", {0, -150}, {}, {200, 90});
        buy.Bind(&shop, &ShopEvents::BuyPlant);
        Text& price = Rimmed(g.kit.Label(&buy.object(), "Price", {0, 0}, {190, 80}, "", 38, palette::kWhite), 4);
        for (SceneObject* face : card.children()) face->Hide();

        auto& values = card.Add<PlantProperties>();
        values.plant = species[k];
        values.plantNameText = &name;
        values.plantDescription = &description;
        values.plantPrize = &price;
        follow.cards.push_back(&card);
        g.seeds.speciesShops[k].Set(card);
    }
}

void BuildBagPage(GameLayout& g, SceneObject& menu, const species::Assets& species, Inventory& bag) {
    auto [page, panel] = BuildMenuPage(g, menu, "Bag", "MY SEEDS", bag, &Inventory::OpenBag);
    g.seeds.bagPage.Set(page);
    bag.inventoryPanel = &panel;

    for (std::size_t k = 0; k < species::kCount; ++k) {
        // The slot takes its picture and its name from the species when it starts.
        SceneObject& slot = g.kit
                                .Picture(&panel, "Item" + std::to_string(k), species::kRows[k].SeedPicture(),
                                         {SpeciesX(k, kCardSpacing), -10}, {120, 120})
                                .object();
        g.kit.Label(&slot, "Name", {0, 100}, {240, 50}, UpperName(species[k]->plantName), 34, palette::kInk);
        Text& count = g.kit.Label(&slot, "Count", {0, -110}, {200, 60}, "x0", 44, palette::kInk);
        auto& item = slot.Add<Item>();
        item.plant = species[k];
        item.itemCountText = &count;
    }
}

// Each slot: a seed-area button that opens the palette, with the slot's
// tree object under it, hidden until planted.
SceneObject& SeedArea(GameLayout& g, SceneObject& parent, int slot, PlantSystem& plants) {
    const Vec2 pos{kColumnX[slot % kColumns], kRowY[slot / kColumns]};
    Button& button = g.kit.MakeButton(&parent, "SeedArea" + std::to_string(slot), "seed_area", pos, {}, kAreaSize);
    button.Bind(&plants, &PlantSystem::OpenChoosePalette);
    SceneObject& area = button.object();
    area.tag = "PlantArea";
    area.Add<SeedButton>();
    area.Add<CheckSeed>().slotIndex = slot;

    SceneObject& tree = g.scene.Create("PlantedSeed", &area);
    tree.size = {120, 120};
    Image& seedPicture = tree.Add<Image>();
    // Hidden from the start, not only once the area's SeedButton starts: a
    // locked area starts its components only when sold, and the tree's own
    // must not start before it is planted.
    tree.Hide();
    plants.seedAreas.push_back(&area);
    plants.holders.push_back(&tree);
    g.seeds.seedAreas[static_cast<std::size_t>(slot)].Set(area);
    g.seeds.trees[static_cast<std::size_t>(slot)].Set(seedPicture);
    return area;
}

void BuildPalette(GameLayout& g, const species::Assets& species, PlantSystem& plants) {
    SceneObject& palette = g.kit.Picture(g.canvas, "SeedPalette", "panel_prod_0", kPalettePos, kPaletteSize).object();
    palette.Hide();
    plants.selectionPanel = &palette;

    auto& counts = palette.Add<SeedPaletteItems>();
    // Over the free slots and the trees, under nothing that catches a finger.
    SceneObject& ring = g.kit.Group(g.productiveArea, "PlantingMark");
    ring.size = {180, 180};
    ring.Add<Image>().sprite = g.kit.Pic("slot_mark");
    ring.Hide();
    auto& marks = g.productiveArea->Add<PlantingMarks>();
    marks.plants = &plants;
    marks.bag = g.gameManager->Get<Inventory>();
    marks.mark = &ring;
    for (std::size_t k = 0; k < species::kCount; ++k) {
        // Named after the bag name: planting looks the seed up by it.
        const float x = SpeciesX(k, kPaletteItemSpacing);
        Button& item =
            g.kit.MakeButton(&palette, species[k]->plantName, species::kRows[k].SeedPicture(), {x, 10}, {}, {110, 110});
        item.object().tag = "PlantItem";
        item.Bind(&plants, &PlantSystem::PlantSeed);
        marks.seeds.emplace_back(&item);
        counts.*kPaletteCounts[k] = &Rimmed(
            g.kit.Label(&palette, "Count" + std::to_string(k), {x + 95, -55}, {100, 50}, "x0", 38, palette::kWhite), 4);
        plants.sprites.push_back(species[k]->seedSpriteArt);
    }
    Button& close =
        g.kit.MakeButton(&palette, "Close", "close", {kPaletteSize.x / 2 - 45, kPaletteSize.y / 2 - 45}, {}, {60, 60});
    close.Bind(&plants, &PlantSystem::CloseChoosePalette);
    Fingertip(close, {50, 30});  // out past the palette's corner, clear of the last seed

    Text& message = Rimmed(g.kit.Label(g.canvas, "NoSeedMessage", kMessagePos, kMessageSize, "", 52, kWarning), 6);
    message.bold = true;
    message.object().Hide();
    plants.seedErrorMessage = &message;
}

void BuildSeedAreas(GameLayout& g, PlantSystem& plants) {
    SceneObject* area = g.productiveArea;
    SceneObject& open = g.kit.Group(area, "SeedAreas");
    SceneObject& locked = g.kit.Group(area, "LockedSeedAreas");
    // After the seed areas, so planted trees draw over the free slots.
    SceneObject& planted = g.kit.Group(area, "PlantedSeeds");
    plants.plantedSeedHolder = &planted;
    g.seeds.plantedSeedHolder.Set(planted);

    auto& unlock = g.gameManager->Add<UnlockSeedArea>();
    unlock.parentUnlockedSeeds = &open;
    unlock.parentLockedSeeds = &locked;
    for (int slot = 0; slot < static_cast<int>(PlantedTrees::kSlots); ++slot) {
        SceneObject& a = SeedArea(g, slot < kOpenAreas ? open : locked, slot, plants);
        if (slot >= kOpenAreas) unlock.lockedSeedAreas.push_back(&a);
        plants.openSeeds.push_back(false);
    }

    Text& counter =
        Rimmed(g.kit.Label(area, "SeedAreaCount", kCounterPos, {600, 70}, "Seed Areas: 3", 48, palette::kWhite));
    counter.bold = true;
    unlock.unlockedSeedAreaCountText = &counter;
    Button& button = g.kit.MakeButton(area, "UnlockSeedArea", "button_green", kUnlockPos, {}, kUnlockSize);
    button.Bind(&unlock, &UnlockSeedArea::ActivateNewSeedArea);
    Rimmed(g.kit.Label(&button.object(), "Caption", {0, 27}, {340, 50}, "NEW SEED AREA", 32, palette::kWhite), 3);
    unlock.seedUpgradeCashText =
        &Rimmed(g.kit.Label(&button.object(), "Price", {0, -22}, {340, 56}, "", 44, palette::kSun), 4);
}

}  // namespace

void BuildSeeds(GameLayout& g) {
    const auto species = species::Ensure(g.assets);

    auto& shop = g.gameManager->Add<ShopEvents>();
    auto& bag = g.gameManager->Add<Inventory>();
    g.gameManager->Add<RefactorVariables>();

    SceneObject& system = g.scene.Create("PlantSystem");
    auto& plants = system.Add<PlantSystem>();

    // The pages go straight into the property menu, so whoever collects the
    // menu's buttons finds them too.
    SceneObject& menu = g.tap.propertyMenu.Get();
    BuildShopPage(g, menu, species, shop);
    BuildBagPage(g, menu, species, bag);
    BuildSeedAreas(g, plants);
    BuildPalette(g, species, plants);
}

}  // namespace regrow::content
