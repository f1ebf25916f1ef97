#include <array>
#include <string>

#include "content/game_scene.h"
#include "content/rewards_resource_taps.h"
#include "platform/input/collider.h"
#include "platform/ui/ui.h"
#include "quests/reward.h"
#include "quests/reward_scriptable.h"
#include "quests/reward_upgrades.h"
#include "quests/side_quests.h"
#include "tapping/garbage_layers.h"
#include "tapping/object_preferences.h"
#include "tapping/object_stats.h"
#include "tapping/property_menu.h"
#include "tapping/property_menu_hide.h"
#include "content/end_backdrop.h"
#include "content/menu_header.h"
#include "tapping/reward_cash.h"
#include "tapping/ui_stats.h"

namespace regrow::content {

namespace {

// One side quest's content, in the order of kSideQuests (which holds its
// tag). Placements are in the environment area's own coordinates (centre
// 0,0): the lore text covers the upper middle, so the offers keep to the band
// above the bottom fifth; the quest scenes join the landscape above.
struct QuestContent {
    const char* name;    // object and asset names
    const char* title;   // caption on the offer card
    const char* sprite;  // the quest scene
    double prize;
    Vec2 offerAt;
    Vec2 sceneAt;
};
constexpr QuestContent kQuests[] = {
    // Prizes tuned with the balance report: each asks for a minute or two of
    // saving at the income a player has when its state arrives.
    // The taken quests' scenes stand in one row under the lore and over the
    // offers, so no text ever runs across them.
    {"Bird", "BIRDS", "quest_bird", 1.5e6, {-360, 20}, {-430, 215}},
    {"Deer", "DEER", "quest_deer", 4e6, {0, 20}, {-215, 215}},
    {"Grass", "GRASS", "quest_grass", 8e6, {360, 20}, {0, 215}},
    {"Flower", "FLOWERS", "quest_flower", 2e7, {-180, -200}, {215, 215}},
    {"Animal", "ANIMALS", "quest_animal", 4e7, {180, -200}, {430, 215}},
};
static_assert(std::size(kQuests) == kSideQuestCount, "content for every side quest");
constexpr float kOfferScale = 0.52f;  // cards are laid out at the art's 640x360
constexpr Vec2 kSceneSize{204, 153};

// Tap screen, in the area's coordinates: one coin per milestone around the
// garbage pile, clear of the labels at the top and the menu at the bottom.
constexpr std::array<Vec2, 5> kCoinSpots = {{{-360, 420}, {360, 300}, {-390, 40}, {390, 40}, {0, 460}}};
// The two coins beside the pile have their fingertip room outward, off it.
constexpr std::array<Vec2, 5> kCoinTouchOffsets = {{{}, {}, {-34, 0}, {34, 0}, {}}};
constexpr Vec2 kPrizeLabelSpot{0, 300};

// Tappable resources along the bottom of the environment screen.
struct Tappable {
    const char* name;
    const char* kind;  // ObjectStats asset
    Vec2 at;
};
constexpr std::array<Tappable, 5> kTappables = {{
    {"TreeA", "ObjectStatsTree", {-430, -430}},
    {"TreeB", "ObjectStatsTree", {-215, -430}},
    {"StoneA", "ObjectStatsStone", {0, -430}},
    {"StoneB", "ObjectStatsStone", {215, -430}},
    {"Cabin", "ObjectStatsBuilding", {430, -430}},
}};
constexpr Vec2 kTappableSize{200, 200};
constexpr Vec2 kStatsSpot{300, 600};  // top right, in the sky clear of the lore and the quests

constexpr Vec2 kBackASpot{0, -140};
constexpr Vec2 kBackBSpot{0, -300};

constexpr float kMenuSlideSeconds = 0.3f;

SpriteRenderer& WorldPicture(GameLayout& g, SceneObject* parent, std::string name, std::string_view sprite, Vec2 pos,
                             Vec2 size = {0, 0}, int order = 0) {
    SceneObject& o = g.kit.Group(parent, std::move(name), pos);
    auto& r = o.Add<SpriteRenderer>();
    r.sprite = g.kit.Pic(sprite);
    r.order = order;
    o.size = (size.x > 0 && size.y > 0) ? size : (r.sprite ? r.sprite->nativeSize : Vec2{100, 100});
    return r;
}

void BuildQuests(GameLayout& g) {
    SceneObject& holder = g.scene.Create("SideQuests");
    auto& quests = holder.Add<RewardUpgrades>();

    std::vector<RewardScriptable*> assets;
    for (std::size_t i = 0; i < kSideQuestCount; ++i) {
        auto& a = g.assets.Add<RewardScriptable>(std::string("Quest") + kQuests[i].name);
        a.tag = kSideQuests[i].tag;
        a.prize = kQuests[i].prize;
        assets.push_back(&a);
    }

    for (std::size_t i = 0; i < kSideQuestCount; ++i) {
        const QuestContent& q = kQuests[i];
        SceneObject& scene =
            g.kit.Picture(g.environmentArea, std::string(q.name) + "Reward", q.sprite, q.sceneAt, kSceneSize).object();
        scene.Hide();
        quests.*kSideQuests[i].scene = &scene;

        SceneObject& offer =
            g.kit.Picture(g.environmentArea, std::string("Offer") + q.name, "quest_offer", q.offerAt).object();
        offer.localScale = {kOfferScale, kOfferScale, 1};
        g.kit.Group(&offer, "RewardState").tag = kSideQuests[i].tag;
        // The quest's picture on its round plate, its name in the band, and
        // what the cash must reach to take it.
        g.kit.Picture(&offer, "Badge", q.sprite, {-190, -35}, {220, 165});
        Rimmed(g.kit.Label(&offer, "Title", {0, 127}, {560, 80}, q.title, 56, palette::kWhite)).bold = true;
        g.kit.Label(&offer, "Caption", {115, 10}, {360, 60}, "CASH NEEDED", 36, palette::kInk);
        Text& prize = g.kit.Label(&offer, "Prize", {115, -70}, {360, 90}, "", 68, palette::kInk);
        prize.bold = true;
        auto& reward = offer.Add<Reward>();
        reward.SetRewards(assets);
        reward.reward = assets[i];
        reward.rewardPrizeText = &prize;
        offer.Add<Button>().Bind(&quests, &RewardUpgrades::DefineUpgradeType);
        quests.rewardUpgrades.push_back(&offer);
    }
}

void BuildCoins(GameLayout& g) {
    SceneObject& holder = g.scene.Create("RewardCoins");
    auto& coins = holder.Add<RewardCash>();
    coins.gameManager = g.gameManager;
    for (std::size_t i = 0; i < kCoinSpots.size(); ++i) {
        Button& coin = g.kit.MakeButton(g.tapArea, "RewardCoin" + std::to_string(i), "coin", kCoinSpots[i]);
        coin.Bind(&coins, &RewardCash::RewardGetCash);
        Fingertip(coin, kCoinTouchOffsets[i]);
        coins.rewardCoins.push_back(&coin.object());
    }
    SceneObject& textHolder = g.kit.Group(g.tapArea, "RewardPrizeHolder", kPrizeLabelSpot);
    Text& label = Rimmed(g.kit.Label(g.tapArea, "RewardPrizeText", kPrizeLabelSpot, {500, 90}, "", 72, palette::kSun));
    label.bold = true;
    label.object().Hide();
    coins.rewardPrizeText = &label;
    coins.parentObject = &textHolder;
}

void BuildGarbageBack(GameLayout& g) {
    // Behind the pile: made here, before Wire places the pile over them.
    g.rewards.garbageBackA.Set(WorldPicture(g, g.tapArea, "GarbageBackA", "garbage_back_a_0", kBackASpot));
    g.rewards.garbageBackB.Set(WorldPicture(g, g.tapArea, "GarbageBackB", "garbage_back_b_0", kBackBSpot));
}

void BuildResources(GameLayout& g) {
    auto kind = [&](const char* name, const char* display, Property p, ResourceType t, const char* sprite) {
        auto& k = g.assets.Add<ObjectStats>(name);
        k.name = display;
        k.property = p;
        k.resurceType = t;
        k.artwork = g.kit.Pic(sprite);
        k.fillAmount = p == Property::Building ? 0 : 1;
        k.maxAmount = p == Property::Building ? 20 : 1;
    };
    kind("ObjectStatsTree", "Tree", Property::Resource, ResourceType::Tree, "res_tree");
    kind("ObjectStatsStone", "Stone", Property::Resource, ResourceType::Stone, "res_stone");
    kind("ObjectStatsBuilding", "Cabin", Property::Building, ResourceType::Tree, "building");

    for (const Tappable& t : kTappables) {
        SceneObject& o = g.kit.Group(g.environmentArea, t.name, t.at);
        o.size = kTappableSize;
        SceneObject& back = g.kit.Group(&o, "BackGround");
        back.size = kTappableSize;
        back.Add<Image>().color = {0.35f, 0.35f, 0.35f, 0.6f};  // the empty look a building fills over
        SceneObject& front = g.kit.Group(&o, "Front");
        front.size = kTappableSize;
        auto& img = front.Add<Image>();
        img.filled = true;
        img.fillMethod = FillMethod::Vertical;
        SceneObject& barBack =
            g.kit.Picture(&o, "BuildingFillBarBackGround", "bar_back", {0, -125}, {180, 20}).object();
        g.kit.Picture(&barBack, "BuildingFillBar", "bar_front", {0, 0}, {180, 20}).filled = true;
        o.Add<BoxCollider2D>().size = kTappableSize;
        o.Add<ObjectPreferences>().obj = g.assets.Find<ObjectStats>(t.kind);
    }

    SceneObject& stats = g.kit.Group(g.environmentArea, "ResourceStats", kStatsSpot);
    g.kit.Picture(&stats, "WoodIcon", "icon_wood", {-40, 0});
    Text& wood = Rimmed(g.kit.Label(&stats, "WoodText", {40, 0}, {100, 64}, "0", 44, palette::kWhite, TextAlign::Left));
    g.kit.Picture(&stats, "StoneIcon", "icon_stone", {160, 0});
    Text& stone =
        Rimmed(g.kit.Label(&stats, "StoneText", {240, 0}, {100, 64}, "0", 44, palette::kWhite, TextAlign::Left));
    auto& ui = stats.Add<UIStats>();
    ui.woodText = &wood;
    ui.stoneText = &stone;

    g.scene.Create("ResourceTapRelay").Add<ResourceTapRelay>();
}

void WireGarbage(GameLayout& g) {
    // The tap part's pile is the front layer, drawn over the back layers:
    // re-hanging it under its parent puts it last in draw order.
    SceneObject& pile = g.tap.garbagePile.Get();
    SceneObject* parent = pile.parent();
    pile.SetParent(nullptr);
    pile.SetParent(parent);
    auto& layers = pile.Add<GarbageLayers>();
    for (int i = 0; i < 6; ++i) layers.garbageSprites.push_back(g.kit.Pic("garbage_front_" + std::to_string(i)));
    for (const char* layer : {"garbage_back_a_", "garbage_back_b_"})
        for (int i = 0; i < 3; ++i) layers.backGarbageSprites.push_back(g.kit.Pic(layer + std::to_string(i)));
    for (const Link<SpriteRenderer>* back : {&g.rewards.garbageBackA, &g.rewards.garbageBackB})
        layers.spriteRenderers.push_back(&back->Get());
    g.tapArea->Add<EndBackdrop>().layers = &layers;
}

void WirePropertyMenu(GameLayout& g) {
    SceneObject* menuObj = &g.tap.propertyMenu.Get();
    auto& menu = menuObj->Add<PropertyMenu>();
    menu.inventory = &g.seeds.bagPage.Get();
    menu.shop = &g.seeds.shopPage.Get();
    menu.upgrades = &g.tap.upgradesPage.Get();
    for (const char* s : {"title_bag_on", "title_bag_off", "title_shop_on", "title_shop_off", "title_upgrades_on",
                          "title_upgrades_off"})
        menu.titleSprites.push_back(g.kit.Pic(s));

    // The title row sits on the menu's top edge and slides with it.
    auto& hider = g.scene.Create("PropertyMenuHide").Add<PropertyMenuHide>();
    const float top = menuObj->size.y / 2 + 55;
    struct Title {
        const char* name;
        const char* sprite;
        void (PropertyMenu::*op)();
        float x;
    };
    const Title titles[] = {{"TitleBag", "title_bag_off", &PropertyMenu::InventoryActive, -310},
                            {"TitleShop", "title_shop_off", &PropertyMenu::ShopActive, 0},
                            {"TitleUpgrades", "title_upgrades_off", &PropertyMenu::UpgradesActive, 310}};
    for (const Title& t : titles) {
        Button& button = g.kit.MakeButton(menuObj, t.name, t.sprite, {t.x, top});
        button.Bind(&menu, t.op);
        button.Bind(&hider, &PropertyMenuHide::ShowMenu);  // choosing a page brings the menu back
        menu.titles.push_back(&button.object());
    }
    Button& tab = g.kit.MakeButton(menuObj, "HideMenuButton", "menu_hide", {430, top + 95});
    tab.Bind(&hider, &PropertyMenuHide::HideMenu);

    // The menu's one title band, over whichever page is open.
    auto& header = menuObj->Add<MenuHeader>();
    header.menu = &menu;
    header.hider = &hider;
    header.title =
        &g.kit.Label(menuObj, "PageTitle", {0, menuObj->size.y / 2 - 52}, {600, 80}, "UPGRADES", 50, palette::kInk);
    header.tab = tab.object().Get<Image>();
    for (const ObjectRef& t : menu.titles) header.titles.emplace_back(t->Get<Button>());
    header.tabDown = g.kit.Pic("menu_hide");
    header.tabUp = g.kit.Pic("menu_show");

    Animator* anim = &menuObj->Add<Animator>();
    // Hidden, only the title row and the tab stay above the screen's edge.
    const float drop = menuObj->size.y;
    Motion show;
    show.length = kMenuSlideSeconds;
    show.offsetFrom = {0, -drop};
    show.offsetTo = {0, 0};
    Motion hide;
    hide.length = kMenuSlideSeconds;
    hide.offsetFrom = {0, 0};
    hide.offsetTo = {0, -drop};
    anim->states["PropertyMenuShow"] = show;
    anim->states["PropertyMenuHide"] = hide;
    hider.propertyMenu = menuObj;
    hider.anim = anim;
}

}  // namespace

void BuildRewardsAndQuests(GameLayout& g) {
    BuildQuests(g);
    BuildCoins(g);
    BuildGarbageBack(g);
    BuildResources(g);
}

void WireRewardsAndQuests(GameLayout& g) {
    WireGarbage(g);
    WirePropertyMenu(g);
}

}  // namespace regrow::content
