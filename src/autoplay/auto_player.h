#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/loop/engine.h"
#include "platform/services/random.h"

namespace regrow {
class SceneObject;
class Button;
class ObjectRef;
class PropertyMenu;
}  // namespace regrow

namespace regrow::autoplay {

// What a person can do with the game: touch the screen and press buttons.
// The player acts only through these, and only on what is shown.
class Hands {
public:
    virtual ~Hands() = default;
    // A touch that begins on the next frame and is lifted on the one after.
    virtual void Tap(Vec2 screen) = 0;
    // A finger on a shown button; false when it is hidden or disabled.
    virtual bool Press(SceneObject& button) = 0;
    // A tap still in progress.
    virtual bool busy() const = 0;
};

struct PlayerStats {
    long long taps = 0;
    std::map<std::string, int> purchases;  // by kind
    int questsTaken = 0;
    int coinsCollected = 0;
    int planted = 0;
};

// A built-in player: taps at a committed player's pace, buys whatever pays
// back best, plants into free slots, takes quests and collects coins.
class AutoPlayer {
public:
    AutoPlayer(Engine& engine, Hands& hands, std::uint64_t seed, bool newGame);

    // Looks at the screen and acts; call before every frame.
    void BeforeFrame();
    // The game has ended and its summary shows.
    bool finished() const;
    // The summary text the game shows at its end (empty before).
    std::string summary() const;
    const PlayerStats& stats() const { return stats_; }
    bool inGame() const;

    double tapsPerSecond = 4.0;  // what holds the oxygen indicator steady

    // One thing to buy: its price, what it brings (oxygen per frame gained,
    // or its equivalent) and one step towards it, true once bought.
    struct BuyOption {
        std::string kind;
        double price;
        double value;
        std::function<bool()> act;
    };

private:
    enum class Want { Tap, Environment, Productive };
    void InMenu();
    void InGame();
    bool GoTo(Want screen);
    bool TryCoins();
    bool TryQuests();
    bool TryPlant();
    bool TryBuy();
    struct Shopfront;
    bool OnPage(const PropertyMenu& menu, std::size_t title, const ObjectRef& page);
    void AddSeedOptions(const Shopfront& f, std::vector<BuyOption>& options);
    void AddSeedAreaOption(const Shopfront& f, std::vector<BuyOption>& options);
    void AddTreeOptions(const Shopfront& f, std::vector<BuyOption>& options);
    double QuestReserve(const Shopfront& f) const;
    void AddIncomeOptions(const Shopfront& f, std::vector<BuyOption>& options);
    bool Press(SceneObject* obj, const char* kind = nullptr);
    void KeepTapping();

    Engine& engine_;
    Hands& hands_;
    Random rng_;
    bool newGame_;
    bool debug_ = false;
    bool menuDone_ = false;
    bool shoppingSeeds_ = false;  // the last decision was a seed purchase
    long long frame_ = 0;
    long long nextDecision_ = 0;
    long long nextTap_ = 0;
    PlayerStats stats_;
};

}  // namespace regrow::autoplay
