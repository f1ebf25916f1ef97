#include "autoplay/auto_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "content/species.h"
#include "economy/cash_system.h"
#include "economy/inventory.h"
#include "economy/shop_events.h"
#include "economy/unlock_seed_area.h"
#include "economy/upgrade_system.h"
#include "environment/end_game.h"
#include "environment/timer.h"
#include "plants/plant_grow.h"
#include "plants/plant_properties.h"
#include "plants/plant_system.h"
#include "plants/resow_system.h"
#include "plants/seed_button.h"
#include "plants/tree_upgrades.h"
#include "quests/reward.h"
#include "quests/reward_scriptable.h"
#include "quests/reward_upgrades.h"
#include "shell/audio_manager.h"
#include "tapping/property_menu.h"
#include "tapping/property_menu_hide.h"
#include "tapping/reward_cash.h"
#include "tapping/screen_manager.h"
#include "platform/ui/ui.h"

namespace regrow::autoplay {

namespace {
// Every component of a class, shown or not (a person sees hidden things
// come and go; the player needs to know where they are).
template <class T>
std::vector<T*> AllOf(Scene& scene) {
    std::vector<T*> out;
    for (Component* c : scene.components())
        if (auto* t = dynamic_cast<T*>(c); t && !c->removed()) out.push_back(t);
    return out;
}

// The component of a class, shown or not (pages and menus hide).
template <class T>
T* Any(Scene& scene) {
    for (Component* c : scene.components())
        if (auto* t = dynamic_cast<T*>(c); t && !c->removed()) return t;
    return nullptr;
}

bool Live(const SceneObject* o) { return o && o->IsLive(); }

SceneObject* FirstButtonChild(SceneObject& o) {
    for (SceneObject* c : o.children())
        if (c->Get<Button>()) return c;
    return nullptr;
}

// A live object of that name anywhere below `root` (or in the scene).
SceneObject* LiveNamed(Scene& scene, const std::string& name) {
    for (Button* b : scene.FindAll<Button>())
        if (b->object().name == name) return &b->object();
    return nullptr;
}

double LevelFactor(int level) { return level == 3 ? 1.5 : level == 2 ? 1.0 + 1.0 / 3 : 1.0; }
}  // namespace

AutoPlayer::AutoPlayer(Engine& engine, Hands& hands, std::uint64_t seed, bool newGame)
    : engine_(engine),
      hands_(hands),
      rng_(seed ^ 0x9E3779B97F4A7C15ull),
      newGame_(newGame),
      debug_(std::getenv("REGROW_AUTOPLAY_DEBUG") != nullptr) {}

bool AutoPlayer::inGame() const { return engine_.currentSceneIndex() == 1; }

bool AutoPlayer::finished() const {
    if (!inGame()) return false;
    Scene& s = engine_.scene();
    auto* end = Any<EndGame>(s);
    auto* timer = Any<Timer>(s);
    return end && end->end && timer && timer->timerText && timer->timerText->object().IsLive();
}

std::string AutoPlayer::summary() const {
    if (!inGame()) return {};
    auto* timer = Any<Timer>(engine_.scene());
    return timer && timer->timerText && timer->timerText->object().IsLive() ? timer->timerText->text : std::string();
}

bool AutoPlayer::Press(SceneObject* obj, const char* kind) {
    if (!Live(obj)) return false;
    if (!hands_.Press(*obj)) return false;
    if (kind) ++stats_.purchases[kind];
    return true;
}

void AutoPlayer::BeforeFrame() {
    ++frame_;
    if (engine_.currentSceneIndex() == 0) {
        InMenu();
        return;
    }
    if (!inGame()) return;
    KeepTapping();
    if (frame_ < nextDecision_) return;
    // A person needs a moment between decisions.
    nextDecision_ = frame_ + 40 + rng_.Range(0, 40);
    InGame();
}

void AutoPlayer::InMenu() {
    if (menuDone_ || frame_ < 30) return;  // let the menu settle, as a person would look first
    Scene& s = engine_.scene();
    SceneObject* cont = s.FindPath("Canvas/MainMenu/Continue");
    SceneObject* fresh = s.FindPath("Canvas/MainMenu/NewGame");
    if (!newGame_ && Live(cont)) {
        menuDone_ = Press(cont);
    } else if (Live(fresh)) {
        menuDone_ = Press(fresh);
        // Asked whether to erase the stored world: yes, at once, so the game
        // starts on the same frame with or without a stored one.
        if (SceneObject* erase = s.FindPath("Canvas/ConfirmNewGame/Erase"); menuDone_ && Live(erase))
            menuDone_ = Press(erase);
    }
}

void AutoPlayer::KeepTapping() {
    Scene& s = engine_.scene();
    auto* sm = Any<ScreenManager>(s);
    if (!sm || sm->screenState != ScreenManager::ScreenState::Tap || hands_.busy() || frame_ < nextTap_) return;
    auto* end = Any<EndGame>(s);
    if (end && end->end) return;
    double gap = 60.0 / tapsPerSecond;
    nextTap_ = frame_ + std::max(2, static_cast<int>(std::lround(gap + rng_.Range(-1.5f, 1.5f))));
    // The middle of the screen, over the garbage pile, clear of the buttons.
    hands_.Tap({540.0f + rng_.Range(-80.0f, 80.0f), 1000.0f + rng_.Range(-60.0f, 60.0f)});
    ++stats_.taps;
}

bool AutoPlayer::GoTo(Want want) {
    auto* sm = Any<ScreenManager>(engine_.scene());
    if (!sm) return false;
    using S = ScreenManager::ScreenState;
    S now = sm->screenState;
    S target = want == Want::Tap ? S::Tap : want == Want::Environment ? S::Environment : S::Productive;
    if (now == target) return true;
    if (now == S::Tap) {
        Press(target == S::Environment ? sm->tapLeftButton.get() : sm->tapRightButton.get());
    } else if (now == S::Environment) {
        Press(sm->envButton.get());
    } else {
        Press(sm->prodButton.get());
    }
    return false;
}

void AutoPlayer::InGame() {
    Scene& s = engine_.scene();
    auto* end = Any<EndGame>(s);
    if (end && end->end) return;
    // An open shop earns nothing from taps: close it once done shopping.
    auto* shop = Any<ShopEvents>(s);
    if (shop && shop->isOpen && !shoppingSeeds_) {
        auto* menu = Any<PropertyMenu>(s);
        if (!GoTo(Want::Tap)) return;
        SceneObject* close = s.FindPath("Canvas/PropertyMenu/ShopPage/ShopPanel/Close");
        if (Live(close))
            Press(close);
        else if (menu && menu->titles.size() > 1)
            Press(menu->titles[1].get());  // back to the shop page to close it
        return;
    }
    shoppingSeeds_ = false;
    if (TryCoins()) return;
    if (TryQuests()) return;
    if (TryPlant()) return;
    if (TryBuy()) return;
    GoTo(Want::Tap);
}

bool AutoPlayer::TryCoins() {
    auto* coins = Any<RewardCash>(engine_.scene());
    if (!coins) return false;
    for (auto& c : coins->rewardCoins)
        if (Live(c.get())) {
            if (!GoTo(Want::Tap)) return true;
            if (Press(c.get())) ++stats_.coinsCollected;
            return true;
        }
    return false;
}

bool AutoPlayer::TryQuests() {
    auto* quests = Any<RewardUpgrades>(engine_.scene());
    if (!quests) return false;
    for (auto& offer : quests->rewardUpgrades) {
        SceneObject* o = offer.get();
        if (!Live(o)) continue;
        auto* r = o->Get<Reward>();
        if (!r || !r->CanBuy()) continue;
        if (!GoTo(Want::Environment)) return true;
        if (Press(o)) ++stats_.questsTaken;
        return true;
    }
    return false;
}

bool AutoPlayer::TryPlant() {
    Scene& s = engine_.scene();
    auto* shop = Any<ShopEvents>(s);
    auto* bag = Any<Inventory>(s);
    auto* ps = Any<PlantSystem>(s);
    if (!shop || !bag || !ps || shop->itemCount <= 0) return false;
    std::vector<SceneObject*> free;
    for (SeedButton* sb : AllOf<SeedButton>(s))
        if (Live(&sb->object()) && sb->object().Get<Button>()) free.push_back(&sb->object());
    if (free.empty()) return false;
    if (!GoTo(Want::Productive)) return true;
    if (!ps->paletteOpened) {
        Press(free.front());
        return true;
    }
    // The best species the bag holds.
    SceneObject* palette = ps->selectionPanel.get();
    if (!Live(palette)) return false;
    SceneObject* best = nullptr;
    double bestPower = -1;
    for (PlantProperties* pp : AllOf<PlantProperties>(s)) {
        if (bag->CountOf(pp->plantName) < 1) continue;
        SceneObject* b = palette->FindChild(pp->plantName);
        if (Live(b) && pp->plantPower > bestPower) best = b, bestPower = pp->plantPower;
    }
    if (best && Press(best)) {
        ++stats_.planted;
        return true;
    }
    return false;
}

bool AutoPlayer::TryBuy() {
    Scene& s = engine_.scene();
    auto* cash = Any<CashSystem>(s);
    auto* up = Any<UpgradeSystem>(s);
    auto* shop = Any<ShopEvents>(s);
    auto* areas = Any<UnlockSeedArea>(s);
    auto* menu = Any<PropertyMenu>(s);
    if (!cash || !up || !menu) return false;

    struct Option {
        std::string kind;
        double price;
        double value;               // oxygen per frame gained, or its equivalent
        std::function<bool()> act;  // one step towards it; true once bought
    };
    std::vector<Option> options;

    int freeSlots = 0;
    for (SeedButton* sb : AllOf<SeedButton>(s))
        if (Live(&sb->object())) ++freeSlots;
    int held = shop ? shop->itemCount : 0;
    auto species = AllOf<PlantProperties>(s);

    // Pages of the property menu, chosen by their title buttons.
    auto onPage = [&](std::size_t title, const ObjectRef& page) {
        if (!GoTo(Want::Tap)) return false;
        if (Live(page.get())) return true;
        if (title < menu->titles.size()) Press(menu->titles[title].get());
        return false;
    };

    if (shop && freeSlots > held)
        for (PlantProperties* pp : species) {
            SceneObject* buy = FirstButtonChild(pp->object());
            if (!buy) continue;
            options.push_back({"seed " + pp->plantName, pp->plantValue, pp->plantPower, [&, pp, buy] {
                                   if (!onPage(1, menu->shop)) return false;
                                   shoppingSeeds_ = true;
                                   if (!shop->isOpen) {
                                       Press(engine_.scene().FindPath("Canvas/PropertyMenu/ShopPage/ShopButton"));
                                       return false;
                                   }
                                   // Bought only when the cash is strictly above the price.
                                   return cash->cash > pp->plantValue && Press(buy, "seed");
                               }});
        }
    if (areas && freeSlots == 0 && held == 0 &&
        areas->nextAreaIndex() < static_cast<int>(areas->lockedSeedAreas.size())) {
        double bestSeed = 1e300, power = 0;
        for (PlantProperties* pp : species)
            if (pp->plantValue / pp->plantPower < bestSeed / std::max(power, 1e-9))
                bestSeed = pp->plantValue, power = pp->plantPower;
        options.push_back({"seed area", areas->seedUpgradeCash + bestSeed, power, [&, areas] {
                               if (!GoTo(Want::Productive)) return false;
                               SceneObject* u = LiveNamed(engine_.scene(), "UnlockSeedArea");
                               return cash->cash >= areas->seedUpgradeCash && Press(u, "seed area");
                           }});
    }
    // Trees: levels and resowing.
    auto powerOf = [&](const std::string& name) {
        for (PlantProperties* pp : species)
            if (pp->plantName == name) return pp->plantPower;
        return 0.0;
    };
    auto priceOf = [&](const std::string& name) {
        for (PlantProperties* pp : species)
            if (pp->plantName == name) return pp->plantValue;
        return 1e300;
    };
    for (PlantGrow* tree : s.FindAll<PlantGrow>()) {
        if (!tree->plantGrowed || !tree->plant) continue;
        SceneObject* button = tree->object().FindChild("UpgradeButton");
        double power = powerOf(tree->plant->plantName);
        auto viaMenu = [&, button](std::string choice, const char* kind, double price) {
            return [&, button, choice, kind, price] {
                if (!GoTo(Want::Productive)) return false;
                if (cash->cash < price) return false;
                SceneObject* pick = LiveNamed(engine_.scene(), choice);
                if (pick) return Press(pick, kind);
                Press(button);
                return false;
            };
        };
        if (tree->level < 2)
            options.push_back({"level 2", tree->level2p, power / 3, viaMenu("Level2", "level 2", tree->level2p)});
        else if (tree->level == 2)
            options.push_back({"level 3", tree->level3p, power / 6, viaMenu("Level3", "level 3", tree->level3p)});
        double f = LevelFactor(tree->level < 1 ? 1 : tree->level);
        // A tree may be resown to any later species; the menu's choices carry their asset names.
        const std::string& name = tree->plant->plantName;
        std::size_t k = 0;
        while (k < species::kCount && name != species::kRows[k].bagName) ++k;
        for (std::size_t later = k + 1; later < species::kCount; ++later) {
            const species::Row& to = species::kRows[later];
            options.push_back({"resow", priceOf(to.bagName), (powerOf(to.bagName) - power) * f,
                               viaMenu(to.assetName, "resow", priceOf(to.bagName))});
        }
    }
    // Save up for a quest on offer that a few minutes of income will reach.
    double reserve = 0;
    if (auto* quests = Any<RewardUpgrades>(s)) {
        double income = cash->cashPerSecond + cash->cashPerTap * tapsPerSecond;
        for (auto& offer : quests->rewardUpgrades)
            if (Live(offer.get()))
                if (auto* r = offer->Get<Reward>(); r && r->reward && r->reward->prize - cash->cash <= 180 * income)
                    reserve = std::max(reserve, r->reward->prize);
    }
    const double spendable = cash->cash - reserve;
    if (reserve > 0)  // while saving, only what leaves the quest's cash untouched
        for (auto& o : options)
            if (o.price > spendable) o.value = 0;
    // Oxygen that is cheap against what we have is bought at once: cash
    // cannot buy more than the slots hold, and every frame of oxygen counts.
    {
        Option* cheap = nullptr;
        for (auto& o : options)
            if (o.price > 0 && o.value > 0 && o.price <= 0.25 * spendable &&
                (!cheap || o.value / o.price > cheap->value / cheap->price))
                cheap = &o;
        if (cheap) {
            if (debug_)
                std::fprintf(stderr, "decide: cheap %s %.3g/%.3g\n", cheap->kind.c_str(), cheap->value, cheap->price);
            cheap->act();
            return true;
        }
    }
    // Income, valued as the oxygen its cash would buy over the next minute
    // and a half.
    double bestRatio = 0;
    for (auto& o : options)
        if (o.price > 0 && o.value > 0) bestRatio = std::max(bestRatio, o.value / o.price);
    if (bestRatio <= 0) bestRatio = 5.0 / 150;
    const double horizon = 90;
    double tapIncome = cash->cashPerTap * tapsPerSecond;
    options.push_back({"per tap", up->clickUpgradeCash, tapIncome * horizon * bestRatio, [&] {
                           if (!onPage(2, menu->upgrades)) return false;
                           SceneObject* b = engine_.scene().FindPath("Canvas/PropertyMenu/Upgrades/PerTap/Buy");
                           return cash->cash >= up->clickUpgradeCash && Press(b, "per tap");
                       }});
    options.push_back({"per second", up->secondUpgradeCash, cash->cashPerSecond * 1.75 * horizon * bestRatio, [&] {
                           if (!onPage(2, menu->upgrades)) return false;
                           SceneObject* b = engine_.scene().FindPath("Canvas/PropertyMenu/Upgrades/PerSecond/Buy");
                           return cash->cash >= up->secondUpgradeCash && Press(b, "per second");
                       }});

    // The best payback; or something nearly as good that is affordable now.
    Option* best = nullptr;
    for (auto& o : options)
        if (o.price > 0 && o.value > 0 && (!best || o.value / o.price > best->value / best->price)) best = &o;
    if (!best) return false;
    Option* pick = nullptr;
    if (best->price <= spendable) {
        pick = best;
    } else {
        for (auto& o : options)
            if (o.price > 0 && o.value > 0 && o.price <= spendable &&
                o.value / o.price >= 0.6 * best->value / best->price &&
                (!pick || o.value / o.price > pick->value / pick->price))
                pick = &o;
    }
    if (debug_)
        std::fprintf(stderr, "decide: best %s %.3g/%.3g, pick %s, options %zu\n", best->kind.c_str(), best->value,
                     best->price, pick ? pick->kind.c_str() : "-", options.size());
    if (!pick) return false;  // saving up: keep tapping
    pick->act();
    return true;
}

}  // namespace regrow::autoplay
