/*
 * Plays the game the way a person would, working out its next move from the scene as it stands
 * before every frame. In the menu it presses a start button; in the game it taps at a steady pace
 * and now and then makes one decision. A decision tries closing a finished shop, coins, quests,
 * planting and buying in that order, and ends at the first that has something to do. Plans are not
 * stored: a decision takes one step, such as changing screen or opening a page, and later ones
 * look again and carry on. What lasts between frames is the frame counter, the times of the next
 * tap and decision, and a few flags.
 */
#include "autoplay/auto_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "content/buy_buttons.h"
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
    // The first match in scene order wins, and null means the scene has none, so callers test the
    // result before use.
    for (Component* c : scene.components())
        if (auto* t = dynamic_cast<T*>(c); t && !c->removed()) return t;
    return nullptr;
}

// Takes null, so the result of a lookup such as FindPath can be passed in unchecked.
bool Live(const SceneObject* o) { return o && o->IsLive(); }

// Looks at direct children only; a button nested deeper is not found and the species then gets no
// seed option.
SceneObject* FirstButtonChild(SceneObject& o) {
    for (SceneObject* c : o.children())
        if (c->Get<Button>()) return c;
    return nullptr;
}

// Power of a tree by its level, as a multiple of its species' power. It has to agree with the
// gains in AddTreeOptions: 1 + 1/3 for level 2, and another 1/6 makes 1.5 for level 3.
double LevelFactor(int level) { return level == 3 ? 1.5 : level == 2 ? 1.0 + 1.0 / 3 : 1.0; }
}  // namespace

// The seed is mixed with a constant, so a generator given the plain seed elsewhere does not start
// from the same number. The debug variable is read once, here, and counts as set even when its
// value is empty.
AutoPlayer::AutoPlayer(Engine& engine, Hands& hands, std::uint64_t seed, bool newGame)
    : engine_(engine),
      hands_(hands),
      rng_(seed ^ 0x9E3779B97F4A7C15ull),
      newGame_(newGame),
      debug_(std::getenv("REGROW_AUTOPLAY_DEBUG") != nullptr) {}

bool AutoPlayer::inGame() const { return engine_.currentSceneIndex() == 1; }

// The end flag alone is not enough: the summary text must be showing too, or a caller would read
// an empty summary.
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

// Every button press of the player goes through here. A purchase is counted under `kind` only once
// the hands report success, so a hidden or disabled button adds nothing; steps that merely
// navigate pass no kind.
bool AutoPlayer::Press(SceneObject* obj, const char* kind) {
    if (!Live(obj)) return false;
    if (!hands_.Press(*obj)) return false;
    if (kind) ++stats_.purchases[kind];
    return true;
}

void AutoPlayer::BeforeFrame() {
    // Counts menu and game frames alike, so the times stored in nextTap_ and nextDecision_ stay
    // comparable across a change of scene.
    ++frame_;
    if (engine_.currentSceneIndex() == 0) {
        InMenu();
        return;
    }
    if (!inGame()) return;
    // Runs on each game frame, ahead of the decision delay, so the tapping goes on between
    // decisions.
    KeepTapping();
    // The next time is set before the decision is made, so a mere navigation step costs a full
    // pause too. Decided on frame 1000 with a draw of 25, the next one comes on frame 1065.
    if (frame_ < nextDecision_) return;
    // A person needs a moment between decisions.
    nextDecision_ = frame_ + 40 + rng_.Range(0, 40);
    InGame();
}

void AutoPlayer::InMenu() {
    // Once a press has been accepted, menuDone_ keeps the player from pressing again while the
    // scene changes.
    if (menuDone_ || frame_ < 30) return;  // let the menu settle, as a person would look first
    Scene& s = engine_.scene();
    SceneObject* cont = s.FindPath("Canvas/MainMenu/Continue");
    SceneObject* fresh = s.FindPath("Canvas/MainMenu/NewGame");
    // Continue is used only when no new game was asked for and the button shows; otherwise this
    // falls through to NewGame, which also covers a first start with nothing stored.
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
    // Taps belong to the Tap screen, and a new one must wait until the hands have lifted the last,
    // or two touches of the same finger would overlap.
    if (!sm || sm->screenState != ScreenManager::ScreenState::Tap || hands_.busy() || frame_ < nextTap_) return;
    auto* end = Any<EndGame>(s);
    if (end && end->end) return;
    // Counted in frames at 60 a second: 4 taps a second give a gap of 15, and a draw of -1 makes
    // it 14. The floor of 2 leaves room for the frame a tap begins on and the one it ends on,
    // however high tapsPerSecond is set.
    double gap = 60.0 / tapsPerSecond;
    nextTap_ = frame_ + std::max(2, static_cast<int>(std::lround(gap + rng_.Range(-1.5f, 1.5f))));
    // The middle of the screen, over the garbage pile, clear of the buttons.
    hands_.Tap({540.0f + rng_.Range(-80.0f, 80.0f), 1000.0f + rng_.Range(-60.0f, 60.0f)});
    ++stats_.taps;
}

// True only when the wanted screen is already showing. Otherwise it presses one button towards it
// and returns false, even if the press worked, so the caller must stop there and let a later
// decision continue.
bool AutoPlayer::GoTo(Want want) {
    auto* sm = Any<ScreenManager>(engine_.scene());
    if (!sm) return false;
    using S = ScreenManager::ScreenState;
    S now = sm->screenState;
    S target = want == Want::Tap ? S::Tap : want == Want::Environment ? S::Environment : S::Productive;
    if (now == target) return true;
    // Tap lies between the two side screens. From a side screen its own button is pressed whatever
    // the target is, so going from Environment to Productive is done in separate steps.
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
    // shoppingSeeds_ still tells what the previous decision did, so the shop stays open over a run
    // of seed purchases and is closed by the first decision after something else.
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
    // Cleared before the choices below; a seed option's act sets it again if seeds are bought once
    // more.
    shoppingSeeds_ = false;
    // Each of these returns true when it has used up the decision, even if it only changed screen.
    // Going on after that could send the player to another screen and undo the step.
    if (TryCoins()) return;
    if (TryQuests()) return;
    if (TryPlant()) return;
    if (TryBuy()) return;
    // Nothing to do: back to the Tap screen, as KeepTapping does nothing on the others.
    GoTo(Want::Tap);
}

bool AutoPlayer::TryCoins() {
    auto* coins = Any<RewardCash>(engine_.scene());
    if (!coins) return false;
    for (auto& c : coins->rewardCoins)
        if (Live(c.get())) {
            // Still true while on the way: the coin has claimed this decision though it is not
            // collected yet.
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
        // An offer that cannot be paid for is passed over here; QuestReserve may then hold back
        // cash for it.
        if (!r || !r->CanBuy()) continue;
        if (!GoTo(Want::Environment)) return true;
        if (Press(o)) ++stats_.questsTaken;
        return true;
    }
    return false;
}

// Planting takes several decisions: reach the Productive screen, press a free slot to open the
// palette, then press a species. A false return leaves the decision to TryBuy.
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
    // The slot pressed here is the one the palette then plants into, so the species is not chosen
    // until the palette is open.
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
        // One name serves as the key in the bag and as the name of the palette's child, so the two
        // must match exactly.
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

// What the buying helpers read, found once a decision.
struct AutoPlayer::Shopfront {
    // TryBuy gives up unless cash, up, menu and buttons are found, so the helpers use those
    // unchecked; shop and areas may be null and are tested where needed. The pointers are borrowed
    // from the scene and meant for one decision.
    CashSystem* cash = nullptr;
    UpgradeSystem* up = nullptr;
    ShopEvents* shop = nullptr;
    UnlockSeedArea* areas = nullptr;
    PropertyMenu* menu = nullptr;
    const content::BuyButtons* buttons = nullptr;
    std::vector<PlantProperties*> species;
    // Seed slots now showing, against `held`, the seeds bought but not yet planted.
    int freeSlots = 0;
    int held = 0;

    // An unknown name has power 0, which makes the option worthless and lets Worth drop it.
    double PowerOf(const std::string& name) const {
        for (PlantProperties* pp : species)
            if (pp->plantName == name) return pp->plantPower;
        return 0.0;
    }
    // An unknown name gets a price no cash can reach, while staying a finite number that Payback
    // can divide by.
    double PriceOf(const std::string& name) const {
        for (PlantProperties* pp : species)
            if (pp->plantName == name) return pp->plantValue;
        return 1e300;
    }
};

namespace {
// Gain per unit of cash, so higher is better: a value of 5 for a price of 150 gives about 0.033.
// Test with Worth first, which rules out a price of zero.
double Payback(const AutoPlayer::BuyOption& o) { return o.value / o.price; }
bool Worth(const AutoPlayer::BuyOption& o) { return o.price > 0 && o.value > 0; }

// The option of best payback among those `allowed`, or none.
template <class Allowed>
AutoPlayer::BuyOption* BestPayback(std::vector<AutoPlayer::BuyOption>& options, Allowed allowed) {
    // Points into `options`, so adding an option afterwards may leave it dangling. On a tie the
    // earlier option stays.
    AutoPlayer::BuyOption* best = nullptr;
    for (auto& o : options)
        if (Worth(o) && allowed(o) && (!best || Payback(o) > Payback(*best))) best = &o;
    return best;
}
}  // namespace

// A page of the property menu, chosen by its title button: true once shown.
bool AutoPlayer::OnPage(const PropertyMenu& menu, std::size_t title, const ObjectRef& page) {
    // The property menu is reached from the Tap screen. Pressing the title still returns false;
    // the page is looked for again on the next decision.
    if (!GoTo(Want::Tap)) return false;
    if (Live(page.get())) return true;
    if (title < menu.titles.size()) Press(menu.titles[title].get());
    return false;
}

void AutoPlayer::AddSeedOptions(const Shopfront& f, std::vector<BuyOption>& options) {
    // Seeds already held have a claim on the free slots: with 3 free and 2 held one more may be
    // bought, with 3 held none.
    if (!f.shop || f.freeSlots <= f.held) return;
    for (PlantProperties* pp : f.species) {
        SceneObject* buy = FirstButtonChild(pp->object());
        if (!buy) continue;
        // The act copies `f` and takes one step per call: show the page, open the shop, then buy.
        options.push_back({"seed " + pp->plantName, pp->plantValue, pp->plantPower, [this, f, pp, buy] {
                               if (!OnPage(*f.menu, 1, f.menu->shop)) return false;
                               // Set even when this call only opens the shop, or the next decision
                               // would close it again.
                               shoppingSeeds_ = true;
                               if (!f.shop->isOpen) {
                                   Press(f.buttons->openShop.get());
                                   return false;
                               }
                               return f.shop->CanBuy(pp) && Press(buy, "seed");
                           }});
    }
}

// A seed area only when every slot is planted and no seed waits; it is
// worth the best seed it makes room for.
void AutoPlayer::AddSeedAreaOption(const Shopfront& f, std::vector<BuyOption>& options) {
    UnlockSeedArea* areas = f.areas;
    if (!areas || f.freeSlots != 0 || f.held != 0 ||
        areas->nextAreaIndex() >= static_cast<int>(areas->lockedSeedAreas.size()))
        return;
    // Picks the seed with the lowest price per power. With an area at 500 and that seed at 150 for
    // a power of 5, the option is rated at 650 for 5, since the area alone grows nothing.
    double bestSeed = 1e300, power = 0;
    for (PlantProperties* pp : f.species)
        if (pp->plantValue / pp->plantPower < bestSeed / std::max(power, 1e-9))
            bestSeed = pp->plantValue, power = pp->plantPower;
    options.push_back({"seed area", areas->seedUpgradeCash + bestSeed, power, [this, f, areas] {
                           if (!GoTo(Want::Productive)) return false;
                           return areas->CanActivate() && Press(f.buttons->unlockSeedArea.get(), "seed area");
                       }});
}

// Levels and resowing, through the tree menu each tree's arrow opens.
void AutoPlayer::AddTreeOptions(const Shopfront& f, std::vector<BuyOption>& options) {
    for (PlantGrow* tree : engine_.scene().FindAll<PlantGrow>()) {
        // A tree still growing, or without a species, has nothing to upgrade or resow yet.
        if (!tree->plantGrowed || !tree->plant) continue;
        SceneObject* arrow = tree->object().FindChild("UpgradeButton");
        const double power = f.PowerOf(tree->plant->plantName);
        // Builds the act shared by levels and resowing. The price is checked before the menu is
        // opened, and the arrow is pressed only while the wanted choice is hidden.
        auto viaMenu = [this, f, arrow](const ObjectRef& choice, const char* kind, double price) {
            return [this, f, arrow, choice, kind, price] {
                if (!GoTo(Want::Productive)) return false;
                if (f.cash->cash < price) return false;
                if (Live(choice.get())) return Press(choice.get(), kind);
                Press(arrow);
                return false;
            };
        };
        // The gains are the steps between LevelFactor's values: a species of power 12 gains 4 at
        // level 2 and 2 more at level 3, which makes 18.
        if (tree->level < 2)
            options.push_back(
                {"level 2", tree->level2p, power / 3, viaMenu(f.buttons->level2, "level 2", tree->level2p)});
        else if (tree->level == 2)
            options.push_back(
                {"level 3", tree->level3p, power / 6, viaMenu(f.buttons->level3, "level 3", tree->level3p)});
        const double factor = LevelFactor(tree->level < 1 ? 1 : tree->level);
        // A tree may be resown to any later species.
        const std::string& name = tree->plant->plantName;
        // A name not in the table leaves k at kCount, so the loop below adds nothing.
        std::size_t k = 0;
        while (k < species::kCount && name != species::kRows[k].bagName) ++k;
        for (std::size_t later = k + 1; later < species::kCount; ++later) {
            // The first species is never a resow target, so resowChoices starts at the second:
            // species 2 uses entry 1. The gain assumes the tree's present level: from power 3 to
            // 12 at level 2 is 9 * 4/3 = 12. A weaker species gives a negative gain and is dropped
            // by Worth.
            const char* to = species::kRows[later].bagName;
            options.push_back({"resow", f.PriceOf(to), (f.PowerOf(to) - power) * factor,
                               viaMenu(f.buttons->resowChoices[later - 1], "resow", f.PriceOf(to))});
        }
    }
}

// Cash kept for a quest on offer that a few minutes of income will reach.
double AutoPlayer::QuestReserve(const Shopfront& f) const {
    double reserve = 0;
    auto* quests = Any<RewardUpgrades>(engine_.scene());
    if (!quests) return reserve;
    // With 10 a second and 5 a tap at 4 taps a second, income is 30, so up to 5400 may still be
    // missing. Holding 1000, a quest of 6000 is saved for and one of 7000 is not. Of several, the
    // dearest sets the reserve; they are not added up.
    const double income = f.cash->cashPerSecond + f.cash->cashPerTap * tapsPerSecond;
    for (auto& offer : quests->rewardUpgrades)
        if (Live(offer.get()))
            if (auto* r = offer->Get<Reward>(); r && r->reward && r->reward->prize - f.cash->cash <= 180 * income)
                reserve = std::max(reserve, r->reward->prize);
    return reserve;
}

// Income, valued as the oxygen its cash would buy over the next minute and
// a half at the best payback on offer.
void AutoPlayer::AddIncomeOptions(const Shopfront& f, std::vector<BuyOption>& options) {
    // Needs the oxygen options already in the list, as their best ratio turns cash into oxygen.
    // Only the ratio is kept, because the additions below may move the list.
    const BuyOption* best = BestPayback(options, [](const BuyOption&) { return true; });
    const double bestRatio = best ? Payback(*best) : 5.0 / 150;
    const double horizon = 90;
    // The upgrade is valued as if it added the present tap income once more. At 2 a tap and 4 taps
    // a second that is 8 * 90 = 720 cash, worth 24 at a ratio of 1/30.
    const double tapIncome = f.cash->cashPerTap * tapsPerSecond;
    options.push_back({"per tap", f.up->clickUpgradeCash, tapIncome * horizon * bestRatio, [this, f] {
                           if (!OnPage(*f.menu, 2, f.menu->upgrades)) return false;
                           return f.up->CanUpgradePerClick() && Press(f.buttons->perTap.get(), "per tap");
                       }});
    options.push_back(
        {"per second", f.up->secondUpgradeCash, f.cash->cashPerSecond * 1.75 * horizon * bestRatio, [this, f] {
             if (!OnPage(*f.menu, 2, f.menu->upgrades)) return false;
             return f.up->CanUpgradePerSecond() && Press(f.buttons->perSecond.get(), "per second");
         }});
}

bool AutoPlayer::TryBuy() {
    Scene& s = engine_.scene();
    Shopfront f;
    f.cash = Any<CashSystem>(s);
    f.up = Any<UpgradeSystem>(s);
    f.shop = Any<ShopEvents>(s);
    f.areas = Any<UnlockSeedArea>(s);
    f.menu = Any<PropertyMenu>(s);
    f.buttons = Any<content::BuyButtons>(s);
    if (!f.cash || !f.up || !f.menu || !f.buttons) return false;
    for (SeedButton* sb : AllOf<SeedButton>(s))
        if (Live(&sb->object())) ++f.freeSlots;
    f.held = f.shop ? f.shop->itemCount : 0;
    f.species = AllOf<PlantProperties>(s);

    std::vector<BuyOption> options;
    AddSeedOptions(f, options);
    AddSeedAreaOption(f, options);
    AddTreeOptions(f, options);

    const double reserve = QuestReserve(f);
    // Negative while the quest costs more than the cash in hand; then no option passes the price
    // tests below. Setting a value to 0 takes an option out of the running through Worth.
    const double spendable = f.cash->cash - reserve;
    if (reserve > 0)  // while saving, only what leaves the quest's cash untouched
        for (auto& o : options)
            if (o.price > spendable) o.value = 0;
    // Oxygen that is cheap against what we have is bought at once: cash
    // cannot buy more than the slots hold, and every frame of oxygen counts.
    if (BuyOption* cheap = BestPayback(options, [&](const BuyOption& o) { return o.price <= 0.25 * spendable; })) {
        if (debug_)
            std::fprintf(stderr, "decide: cheap %s %.3g/%.3g\n", cheap->kind.c_str(), cheap->value, cheap->price);
        // Acted on before the income options are added, which could leave `cheap` dangling. True
        // is returned even if the act only took a step towards the purchase.
        cheap->act();
        return true;
    }
    AddIncomeOptions(f, options);

    // The best payback; or something nearly as good that is affordable now.
    BuyOption* best = BestPayback(options, [](const BuyOption&) { return true; });
    if (!best) return false;
    // If the best is too dear, an affordable option with at least 60% of its payback will do:
    // against 0.05, anything from 0.03 up. If there is none, cash is left to grow.
    BuyOption* pick = best->price <= spendable ? best : BestPayback(options, [&](const BuyOption& o) {
        return o.price <= spendable && Payback(o) >= 0.6 * Payback(*best);
    });
    if (debug_)
        std::fprintf(stderr, "decide: best %s %.3g/%.3g, pick %s, options %zu\n", best->kind.c_str(), best->value,
                     best->price, pick ? pick->kind.c_str() : "-", options.size());
    if (!pick) return false;  // saving up: keep tapping
    pick->act();
    return true;
}

}  // namespace regrow::autoplay
