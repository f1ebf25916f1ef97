// One damaged record among good ones: the game starts, that component keeps
// its defaults and says so once, and every other component shows what was
// stored. And whole save files that are damaged, with the real binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

#include "content/game_scene.h"
#include "economy/cash_system.h"
#include "economy/inventory.h"
#include "economy/shop_events.h"
#include "economy/unlock_seed_area.h"
#include "economy/upgrade_system.h"
#include "environment/oxygen_affect.h"
#include "environment/timer.h"
#include "plants/plant_grow.h"
#include "plants/plant_properties.h"
#include "plants/plant_system.h"
#include "plants/species_name.h"
#include "platform/ui/ui.h"
#include "quests/reward_upgrades.h"
#include "records/keys.h"
#include "support/reliability_support.h"
#include "support/stale_log.h"
#include "shell/audio_manager.h"
#include "shell/menu.h"
#include "support/test_world.h"
#include "tapping/property_menu_hide.h"
#include "tapping/tap_events.h"

namespace regrow {
namespace {

namespace fs = std::filesystem;
using Rows = std::map<std::string, std::string>;
constexpr float kDt = 1.0f / 60;

bool Press(test::TestWorld& w, const std::string& path) {
    SceneObject* o = w.scene().FindPath(path);
    return o && o->Get<Button>() && o->Get<Button>()->Press();
}

// A real short play, through the menu, that leaves every key holding
// something other than its defaults.
const Rows& PlayedSave() {
    // The play runs once per process and its rows are shared by the tests. They are copied out of
    // the store because the world ends with this lambda.
    static const Rows rows = [] {
        test::TestWorld w;
        w.random.Seed(99);  // quest timers unlike those a fresh start draws
        content::RegisterScenes(w.engine);
        w.engine.LoadScene("Menu");
        w.Frames(30);
        EXPECT_TRUE(Press(w, "Canvas/MainMenu/Sfx"));
        w.Frames(2);  // the menu stores a step behind
        EXPECT_TRUE(Press(w, "Canvas/MainMenu/NewGame"));
        w.Frames(300);  // past the first-start flag
        for (int i = 0; i < 40; ++i) w.Tap(540, 1000);
        // The cash is set by hand so that no purchase below can fail for want of money; forty taps
        // alone are not relied on for that.
        w.scene().FindSingle<CashSystem>()->cash = 1e7;
        // Two frames follow each press, so its effect is in place before the next button is looked
        // up. A press that fails names its path, which tells where the chain of menus broke.
        auto step = [&](const std::string& path) {
            EXPECT_TRUE(Press(w, path)) << path;
            w.Frames(2);
        };
        step("Canvas/PropertyMenu/Upgrades/PerTap/Buy");
        step("Canvas/PropertyMenu/Upgrades/PerSecond/Buy");
        step("Canvas/PropertyMenu/TitleShop");
        step("Canvas/PropertyMenu/ShopPage/ShopButton");
        for (const char* buy : {"Canvas/ShopCards/SpeciesShop0/Buy", "Canvas/ShopCards/SpeciesShop0/Buy",
                                "Canvas/ShopCards/SpeciesShop1/Buy", "Canvas/ShopCards/SpeciesShop2/Buy"})
            step(buy);
        step("Canvas/PropertyMenu/ShopPage/ShopPanel/Close");
        step("Canvas/PropertyMenu/HideMenuButton");
        step("Canvas/TapRightArrow");
        // The unlock comes first, then the presses go in pairs: a seed area, and the species
        // picked for it from the palette.
        step("ProductiveArea/UnlockSeedArea");
        step("ProductiveArea/SeedAreas/SeedArea1");
        step("Canvas/SeedPalette/Mushro");
        step("ProductiveArea/SeedAreas/SeedArea2");
        step("Canvas/SeedPalette/Sakura");
        // 1500 frames of 0.25 s add up to 375 s of growth, where the same number at 1/60 s would
        // give only 25 s.
        w.Frames(1500, 0.25f);  // the tree grows up
        Rows out(w.store.values().begin(), w.store.values().end());
        return out;
    }();
    return rows;
}

// What a player (or the game's own state) shows of one key's component, as
// text. Values that move on by themselves are compared with the played save.
std::string Observe(std::string_view key, Scene& s) {
    std::ostringstream o;
    // Reads the played save and not the rows of the current run. A start that restored its play
    // time thus prints 1, while one that began again from zero falls short of the stored time and
    // prints 0, however many frames have passed.
    const auto saved = [&] { return test::StoredRecord<Data>(PlayedSave(), key, nullptr).value_or(Data{}); };
    if (key == keys::MyData) {
        auto* c = s.FindSingle<CashSystem>();
        o << c->cashPerTap << " per tap, " << c->cashPerSecond << " per second";
    } else if (key == keys::MyUpgradeData) {
        auto* u = s.FindSingle<UpgradeSystem>();
        o << u->clickUpgradeCash << " / " << u->secondUpgradeCash;
    } else if (key == keys::MyInventoryData) {
        auto* b = s.FindSingle<Inventory>();
        for (const std::string& name : b->seedNames) o << name << "=" << b->CountOf(name) << " ";
    } else if (key == keys::MyUpgradeShop) {
        o << s.FindSingle<ShopEvents>()->itemCount << " seeds held";
    } else if (key == keys::MySeedData) {
        auto* u = s.FindSingle<UnlockSeedArea>();
        o << u->unlockedSeedAreas << " areas, next " << u->seedUpgradeCash;
    } else if (key == keys::MyTapData) {
        o << s.FindSingle<TapEvents>()->tapCount << " taps";
    } else if (key == keys::MyHideMenuData) {
        o << "hidden " << s.FindSingle<PropertyMenuHide>()->hide;
    } else if (key == keys::myJsonSeeds) {
        auto* p = s.FindSingle<PlantSystem>();
        o << std::count(p->openSeeds.begin(), p->openSeeds.end(), true) << " slots planted";
    } else if (key == keys::MyDataPlant) {
        // -1 stays when no tree has loaded a record, and 0 means a record was loaded that names no
        // species, so the two cases give different text. With several trees the largest count
        // wins, and null entries are not counted.
        int withSpecies = -1;
        for (PlantGrow* t : s.FindAll<PlantGrow>())
            if (t->loadedData)
                withSpecies = std::max<int>(
                    withSpecies,
                    static_cast<int>(std::count_if(t->loadedData->plantType.begin(), t->loadedData->plantType.end(),
                                                   [](const TreeSpecies* p) { return p; })));
        o << withSpecies << " species in the trees' record";
    } else if (key == keys::MyShopDataM || key == keys::MyShopDataS || key == keys::MyShopDataW) {
        // Both sides are compared in upper case, so a plant named "Mushro" matches "MUSHRO". Each
        // matching object adds its own value and power.
        const char* name = key == keys::MyShopDataM ? "MUSHRO" : key == keys::MyShopDataS ? "SAKURA" : "WISTERIA";
        for (PlantProperties* p : s.FindAll<PlantProperties>())
            if (p->plant && UpperName(p->plant->plantName) == name) o << p->plantValue << "/" << p->plantPower << " ";
    } else if (key == keys::MyOxygenData) {
        o << "rate at least the stored " << (s.FindSingle<OxygenAffect>()->oxygenAffect >= saved().oxygenAffect);
    } else if (key == keys::MyTimerData) {
        o << "play time at least the stored " << (s.FindSingle<Timer>()->timer >= saved().timer);
    } else if (key == keys::MyRewardData) {
        auto* r = s.FindSingle<RewardUpgrades>();
        o << r->timerAnimal << " / " << r->timerFlower;
    } else if (key == keys::MySoundAudio) {
        o << "first " << s.FindSingle<AudioManager>()->first;
    } else if (key == keys::MySound) {
        auto* m = s.FindSingle<Menu>();
        o << "sfx " << m->sfx << " music " << m->music;
    }
    return o.str();
}

// These two keys belong to components of the menu scene. RunOn must look at them there, before the
// game scene takes its place.
bool MenuKey(std::string_view key) { return key == keys::MySound || key == keys::MySoundAudio; }

// One start of the game on `rows`: the menu, then the game scene.
struct Start {
    std::map<std::string, std::string, std::less<>> seen;  // Observe by key
    std::vector<std::string> log;
    Rows after;  // the store once it has run
    int scene = -1;
    std::vector<std::string> unreadable;  // labels holding other than printable UTF-8
};

// Whether a player could read `text`: UTF-8 without control characters but
// line breaks (what a formatter that read past its buffer fails).
bool Printable(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx
        // is 3 and 11110xxx is 4. Anything else, such as a stray continuation byte, gives 0 and is
        // refused. For "é", bytes 0xC3 0xA9, 0xC3 >> 5 is 6, so n is 2.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length is checked against the end of the text before the loop below reads the
        // following bytes, so a sequence cut off at the end is refused without reading past it.
        if (n == 0 || i + n > text.size() || (c < 0x20 && c != '\n') || c == 0x7f) return false;
        // Each following byte must look like 10xxxxxx: 0xA9 & 0xC0 is 0x80 and passes, while a
        // plain letter in that place fails.
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Visits the object and then everything below it. It keeps the path and not the text, since
// printing the unreadable text would itself garble the failure message.
void CollectUnreadable(const SceneObject& o, std::vector<std::string>& out) {
    if (const Text* t = o.Get<Text>(); t && !Printable(t->text)) out.push_back(o.Path());
    for (const SceneObject* c : o.children()) CollectUnreadable(*c, out);
}

// Fills the store before a scene is loaded, because the components read their records as they
// start. The menu is looked at first, then the game scene. The log is taken at the very end, so a
// complaint from either scene is counted, and so is one made twice.
Start RunOn(const Rows& rows, int frames = 30) {
    Start r;
    test::TestWorld w;
    for (auto& [k, v] : rows) w.store.SetString(k, v);
    content::RegisterScenes(w.engine);
    w.engine.LoadScene("Menu");
    w.Frames(2, kDt);
    for (std::string_view key : keys::kAll)
        if (MenuKey(key)) r.seen[std::string(key)] = Observe(key, w.scene());
    w.engine.LoadScene("Game");
    // The change of scene is applied here and not left to the next frame, so all five frames below
    // belong to the game.
    w.engine.ApplyPendingSceneChange();
    w.Frames(5, kDt);
    // Observed after just five frames, before the longer run that follows: the values are then
    // still close to what was restored, and two runs can be compared as text.
    for (std::string_view key : keys::kAll)
        if (!MenuKey(key)) r.seen[std::string(key)] = Observe(key, w.scene());
    w.Frames(frames, kDt);
    for (const SceneObject* root : w.scene().roots()) CollectUnreadable(*root, r.unreadable);
    r.log = w.log.lines();
    r.scene = w.engine.currentSceneIndex();
    r.after = Rows(w.store.values().begin(), w.store.values().end());
    return r;
}

// Counts lines, not mentions: a line that names the key twice adds one. Some keys begin with
// another key, so the character after a match decides. In a line about MyDataPlant a search for
// MyData finds a match followed by 'P', passes over it and goes on looking from the next
// character.
int LinesNaming(const std::vector<std::string>& log, std::string_view key) {
    int n = 0;
    for (const std::string& line : log)
        for (auto at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) {
            const std::size_t end = at + key.size();
            if (end == line.size() || !std::isalnum(static_cast<unsigned char>(line[end]))) {
                ++n;
                break;
            }
        }
    return n;
}

// ---- one damaged record ----

// The value of `"member":` in compact JSON as the game writes it: start and length.
std::pair<std::size_t, std::size_t> ValueSpan(const std::string& text, std::string_view member) {
    // The quotes and the colon are part of the search, so a member whose name merely contains this
    // one is not taken for it.
    std::string tag = "\"";
    tag.append(member).append("\":");
    const std::size_t at = text.find(tag);
    if (at == std::string::npos) return {std::string::npos, 0};
    const std::size_t from = at + tag.size();
    std::size_t i = from;
    int depth = 0;
    bool quoted = false;
    // Walks to the end of the value while tracking brackets and quotes. In {"a":[1,2],"b":3} the
    // value of a starts at 5; the comma inside the list is at depth 1 and is passed over, and the
    // closing bracket brings the depth back to 0, which gives {5, 5}. The value of b starts at 15
    // and ends before the last brace, which gives {15, 1}.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string. A real closing quote always clears the flag, but ends the value only at
            // depth 0, where the string is the whole value; within a list the walk goes on.
            if (c == '\\')
                ++i;
            else if (c == '"' && (quoted = false, depth == 0)) {
                ++i;
                break;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            // A closing bracket at depth 0 belongs to the object around the value, so a bare
            // number or flag ends just before it.
            if (depth == 0) break;
            if (--depth == 0) {
                ++i;
                break;
            }
        } else if (c == ',' && depth == 0) {
            break;
        }
    }
    return {from, i - from};
}

// A member that is not there is reported as a failure and the text comes back unchanged. The
// damage test would otherwise skip the case quietly, as one that has nothing to change in this
// record.
std::string Replace(const std::string& text, std::string_view member, const std::string& value) {
    auto [from, length] = ValueSpan(text, member);
    if (from == std::string::npos) {
        ADD_FAILURE() << "no member " << member << " in " << text.substr(0, 80);
        return text;
    }
    return text.substr(0, from) + value + text.substr(from + length);
}

// Repeat("1", 3) gives [1,1,1], and a count of 0 gives just the brackets.
std::string Repeat(const std::string& item, std::size_t n, const char* open = "[", const char* close = "]") {
    std::string out = open;
    for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out + close;
}

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Where in one key's record the damage goes: members its component reads.
struct Target {
    // The kind picks which literal a damage uses, because the largest and smallest values differ
    // from type to type.
    enum Kind { Int, Double, Float };
    const char* number;
    Kind kind;
    bool numberInList;  // the trees' records keep one entry per slot
    const char* flag;
    const char* list;
    const char* item;
};

Target TargetFor(std::string_view key) {
    using T = Target;
    // These three keys hold their number as a list, so a damage has to write a list of bad entries
    // in its place; a single bad number would test the wrong shape instead.
    if (key == keys::myJsonSeeds) return {"level", T::Int, true, "plantGrowed", "openSeeds", "true"};
    if (key == keys::MyDataPlant) return {"currentGrowTime", T::Float, true, "plantGrowed", "plantType", "\"Mushro\""};
    if (key == keys::MyInventoryData) return {"seedCountsData", T::Int, true, "bird", "seedNamesData", "\"Mushro\""};
    const struct {
        std::string_view key;
        const char* number;
        T::Kind kind;
        const char* flag;
    } data[] = {
        {keys::MyData, "cashData", T::Double, "bird"},
        {keys::MyUpgradeData, "clickUpgradeCash", T::Double, "bird"},
        {keys::MyUpgradeShop, "itemCount", T::Int, "bird"},
        {keys::MySeedData, "unlockedSeedCount", T::Int, "bird"},
        {keys::MyTapData, "tapCount", T::Int, "bird"},
        {keys::MyHideMenuData, "tapCount", T::Int, "hide"},
        {keys::MyShopDataM, "plantValueM", T::Double, "bird"},
        {keys::MyShopDataS, "plantValueS", T::Double, "bird"},
        {keys::MyShopDataW, "plantValueW", T::Double, "bird"},
        {keys::MyOxygenData, "oxygenAffect", T::Float, "bird"},
        {keys::MyTimerData, "timer", T::Float, "bird"},
        {keys::MyRewardData, "timerAnimal", T::Float, "bird"},
        {keys::MySoundAudio, "tapCount", T::Int, "first"},
        {keys::MySound, "tapCount", T::Int, "sfx"},
    };
    // The keys in the table are stored in one common shape, so the same list member can be damaged
    // under each of them. Only the number and the flag are chosen per key.
    for (auto& d : data)
        if (d.key == key) return {d.number, d.kind, false, d.flag, "seedCountsData", "1"};
    // A key added to kAll without a target ends up here and fails by name.
    ADD_FAILURE() << "no target for " << key;
    return {};
}

// Damaged asks for one log line and the component's defaults. DefaultRecord asks for silence and
// the look of a stored record full of defaults. Readable asks for silence only: odd values such as
// -7 are accepted, and what the component then shows is not compared.
enum class Expect { Damaged, DefaultRecord, Readable };

struct Damage {
    const char* name;
    Expect expect;
    // Gets the key's valid text and its target, and returns the text to store in its place.
    std::function<std::string(const std::string& valid, const Target& t)> make;
};

const std::vector<Damage>& Damages() {
    using E = Expect;
    using T = const Target&;
    // Takes the literals for int, double and float, and returns a maker that uses the one for the
    // target's kind. "beyond its type" thus writes 99999999999 for an int, above 2147483647, and
    // 1e39 for a float, above 3.4028235e38. For a target held in a list the literal is repeated
    // once per slot. The maker keeps copies of the pointers, and these point to string literals,
    // so they stay valid in the static list.
    auto number = [](const char* i, const char* d, const char* f) {
        return [=](const std::string& valid, T t) {
            const char* v = t.kind == Target::Int ? i : t.kind == Target::Double ? d : f;
            return Replace(valid, t.number, t.numberInList ? Repeat(v, PlantedTrees::kSlots) : std::string(v));
        };
    };
    // Refers to the local above, so it may be called only while the list is being built. The
    // makers it returns hold just the literals.
    auto sameNumber = [&](const char* v) { return number(v, v, v); };
    static const std::vector<Damage> all = {
        {"empty object", E::DefaultRecord, [](const std::string&, T) { return std::string("{}"); }},
        {"cut in half", E::Damaged, [](const std::string& v, T) { return v.substr(0, v.size() / 2); }},
        {"last brace missing", E::Damaged, [](const std::string& v, T) { return v.substr(0, v.size() - 1); }},
        {"garbage after the record", E::Damaged, [](const std::string& v, T) { return v + "x"; }},
        {"NUL byte then more", E::Damaged, [](const std::string& v, T) { return v + std::string(1, '\0') + "{}"; }},
        {"a number instead of a record", E::Damaged, [](const std::string&, T) { return std::string("42"); }},
        {"another record's shape", E::Damaged,
         [](const std::string& v, T) {
             // Picks whichever shape the record does not have: text with plantType is a trees'
             // record and gets the common data record, and any other gets the trees' record. The
             // result is well-formed JSON, so only a check of the members' types can refuse it.
             std::string other;
             if (v.find("\"plantType\"") != std::string::npos)
                 WriteRecord(Data{}, other);
             else
                 WriteRecord(PlantedTrees{}, other);
             return other;
         }},
        {"a string instead of a record", E::Damaged, [](const std::string&, T) { return std::string("\"{}\""); }},
        {"null instead of a record", E::Damaged, [](const std::string&, T) { return std::string("null"); }},
        {"a list instead of a record", E::Damaged, [](const std::string&, T) { return std::string("[]"); }},
        {"number written as text", E::Damaged, sameNumber("\"12\"")},
        {"null for a number", E::Damaged, sameNumber("null")},
        {"flag written as a number", E::Damaged,
         [](const std::string& v, T t) { return Replace(v, t.flag, t.numberInList ? Repeat("1", 15) : "1"); }},
        {"list written as a number", E::Damaged, [](const std::string& v, T t) { return Replace(v, t.list, "7"); }},
        {"list of records", E::Damaged, [](const std::string& v, T t) { return Replace(v, t.list, "[{}]"); }},
        {"NaN spelled out", E::Damaged, sameNumber("NaN")},
        {"Infinity spelled out", E::Damaged, sameNumber("Infinity")},
        {"minus Infinity spelled out", E::Damaged, sameNumber("-Infinity")},
        {"beyond its type", E::Damaged, number("99999999999", "1e999", "1e39")},
        {"largest of its type", E::Readable, number("2147483647", "1.7976931348623157e308", "3.4028235e38")},
        {"most negative of its type", E::Readable, number("-2147483648", "-1.7976931348623157e308", "-3.4028235e38")},
        {"negative count", E::Readable, number("-7", "-7", "-7")},
        {"list of 40 entries", E::Readable,
         [](const std::string& v, T t) { return Replace(v, t.list, Repeat(t.item, 40)); }},
        {"list of 2 entries", E::Readable,
         [](const std::string& v, T t) { return Replace(v, t.list, Repeat(t.item, 2)); }},
        {"empty list", E::Readable, [](const std::string& v, T t) { return Replace(v, t.list, "[]"); }},
        {"list past the length limit", E::Damaged,
         [](const std::string& v, T t) { return Replace(v, t.list, Repeat(t.item, 5000)); }},
        {"deeply nested list", E::Damaged, [](const std::string& v, T t) { return Replace(v, t.list, Nested(5000)); }},
        {"nothing but open brackets", E::Damaged, [](const std::string&, T) { return std::string(200000, '['); }},
        {"several megabytes", E::Damaged,
         [](const std::string& v, T) {
             // The last brace is taken off, a member of 4 << 20 = 4194304 letters is added and the
             // brace is put back. The text stays well-formed, so it is not broken syntax that gets
             // it refused.
             return v.substr(0, v.size() - 1) + ",\"note\":\"" + std::string(4 << 20, 'x') + "\"}";
         }},
        {"several megabytes of entries", E::Damaged,
         [](const std::string& v, T t) { return Replace(v, t.list, Repeat(t.item, 1 << 20)); }},
        {"bytes that are not UTF-8 in a text", E::Damaged,
         [](const std::string& v, T) { return v.substr(0, v.size() - 1) + ",\"note\":\"\xff\xfe\xc0\xaf\"}"; }},
        {"bytes that are not UTF-8 around it", E::Damaged,
         [](const std::string& v, T) { return std::string("\xff\xfe").append(v); }},
    };
    return all;
}

// A record written with default values is not the same as no record: the component does find
// something to load, so the two get separate baselines in the test below.
std::string DefaultRecordText(std::string_view key) {
    std::string text;
    if (key == keys::myJsonSeeds || key == keys::MyDataPlant)
        WriteRecord(PlantedTrees{}, text);
    else
        WriteRecord(Data{}, text);
    return text;
}

// The text under `key` reads as a record again.
bool ReadsBack(const Rows& rows, std::string_view key) {
    // The check has a log of its own, so it adds nothing to the log lines counted for the run.
    DebugLog log;
    if (key == keys::myJsonSeeds || key == keys::MyDataPlant)
        return test::StoredRecord<PlantedTrees>(rows, key, &log).has_value();
    return test::StoredRecord<Data>(rows, key, &log).has_value();
}

// Components that read what another key's component restored.
bool DependsOn(std::string_view key, std::string_view damaged) {
    // The trees' own record is read only by trees the slots' record brings back.
    return key == keys::MyDataPlant && damaged == keys::myJsonSeeds;
}

// Run once and shared by the tests of all keys, as the picture that every undamaged component is
// measured against.
const Start& CleanStart() {
    static const Start clean = RunOn(PlayedSave());
    return clean;
}

class DamagedRecord : public ::testing::TestWithParam<std::string_view> {};

TEST_P(DamagedRecord, ItsComponentKeepsDefaultsSaysSoOnceAndTheOthersShowWhatWasStored) {
    const std::string key(GetParam());
    const Rows& played = PlayedSave();
    ASSERT_EQ(played.size(), std::size(keys::kAll)) << "the short play leaves a record under every key";
    const Start& clean = CleanStart();
    EXPECT_EQ(LinesNaming(clean.log, key), 0);
    // Two baselines are needed: the save without this key, for damage that must be ignored, and
    // the save with a record of defaults under it, for the empty object.
    Rows without = played, fresh = played;
    without.erase(key);
    fresh[key] = DefaultRecordText(key);
    const std::string absent = RunOn(without).seen.at(key), defaults = RunOn(fresh).seen.at(key);
    // If the played save looked the same as no record at all, a component that wrongly restored
    // damaged data could not be told from one that kept its defaults.
    ASSERT_NE(absent, clean.seen.at(key)) << "the played save must hold more than the defaults here\n"
                                          << played.at(key);
    // A damaged first-open flag is no first launch: the stored game stays reachable.
    const std::string damaged = key == keys::MySoundAudio ? "first 0" : absent;
    const Target target = TargetFor(key);

    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.name);
        Rows rows = played;
        rows[key] = d.make(played.at(key), target);
        // Happens, for example, with "empty list" when the record's list is already []. The text
        // is then undamaged, and expecting a complaint about it would be wrong.
        if (rows[key] == played.at(key)) continue;  // nothing of that kind in this record
        const Start r = RunOn(rows);
        EXPECT_EQ(r.scene, 1) << "the game scene runs";
        // The streamed part is evaluated only when the check fails, and then the list has a first
        // entry to name.
        EXPECT_TRUE(r.unreadable.empty()) << "unreadable text in " << r.unreadable.front();
        const int lines = LinesNaming(r.log, key);
        switch (d.expect) {
            case Expect::Damaged:
                EXPECT_EQ(lines, 1) << "one log line names the key";
                EXPECT_EQ(r.seen.at(key), damaged) << "the component keeps its defaults";
                break;
            case Expect::DefaultRecord:
                EXPECT_EQ(lines, 0);
                EXPECT_EQ(r.seen.at(key), defaults);
                break;
            case Expect::Readable: EXPECT_EQ(lines, 0); break;
        }
        // The damage must not spread: each remaining key has to show exactly what the clean start
        // showed. Keys that depend on the damaged one are left out, as their component has lost
        // what it would read.
        for (std::string_view other : keys::kAll) {
            if (other == key || DependsOn(other, key)) continue;
            EXPECT_EQ(r.seen.at(std::string(other)), clean.seen.at(std::string(other))) << other;
        }
        EXPECT_TRUE(ReadsBack(r.after, key)) << "the next store writes a whole record over it";
    }
}

// Each key becomes a test named after it. gtest allows only letters, digits and underscores in
// such names, so a key with other characters would need converting here.
INSTANTIATE_TEST_SUITE_P(EveryKey, DamagedRecord, ::testing::ValuesIn(keys::kAll),
                         [](const auto& info) { return std::string(info.param); });

// The first-start flag decides whether the menu offers Continue; without it
// only New Game is left, which erases the stored game.
TEST(DamagedRecordMenu, ADamagedFirstStartFlagStillOffersToContinue) {
    // The stored text is the control case: if Continue were missing there too, the damaged case
    // would say nothing about the damage. The second text breaks off in the middle of the word
    // false.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {{"as stored", PlayedSave().at(std::string(keys::MySoundAudio))}, {"damaged", "{\"first\":fal"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        for (auto& [k, v] : PlayedSave()) w.store.SetString(k, v);
        // Set after the loop, so it replaces the flag the played save brought along.
        w.store.SetString(keys::MySoundAudio, c.text);
        content::RegisterScenes(w.engine);
        w.engine.LoadScene("Menu");
        w.Frames(2);
        EXPECT_NE(w.scene().FindPath("Canvas/MainMenu/Continue"), nullptr);
    }
}

// ---- whole save files ----

using test::RandomBytes;
using test::StaleLog;

// Returns -1 when there is no readable tap record, so the checks for more than 0 fail on a lost
// record as well as on an empty game.
int TapsIn(const std::string& save, const std::string& scratch) {
    auto rec = test::StoredRecord<Data>(test::ReadStore(save, scratch).rows, keys::MyTapData, nullptr);
    return rec ? rec->tapCount : -1;
}

TEST(DamagedSaveFile, TheGameStartsKeepsTheFileAsideAndSaysSoOnce) {
    using Damage = std::function<void(const std::string& save, std::mt19937& rng)>;
    const struct {
        const char* name;
        Damage damage;
        // When false, the backups are deleted before the damage is done, which leaves the game
        // nothing to restore from.
        bool backups;
    } cases[] = {
        {"random bytes", [](const std::string& p, std::mt19937& rng) { test::WriteFile(p, RandomBytes(rng, 32768)); },
         true},
        {"truncated to half", [](const std::string& p, std::mt19937&) { fs::resize_file(p, fs::file_size(p) / 2); },
         true},
        {"a stale log beside it",
         [](const std::string& p, std::mt19937& rng) { test::WriteFile(p + "-wal", StaleLog(rng, 1024)); }, true},
        {"random bytes and no backup",
         [](const std::string& p, std::mt19937& rng) { test::WriteFile(p, RandomBytes(rng, 32768)); }, false},
    };
    // A fixed seed gives the same bytes on every run. The cases draw from one generator in turn,
    // so the two with random bytes do not get the same ones.
    std::mt19937 rng(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        const std::string save = dir / "s.db", out = dir / "out", err = dir / "err";
        // Runs the real program for 900 frames and returns what it wrote to its error stream. The
        // status is empty if it has not ended within two minutes, so it is tested before the exit
        // macros read it.
        auto play = [&](std::vector<std::string> extra) {
            std::vector<std::string> args{"--headless", "--autoplay", "--save", save, "--seed", "7", "--frames", "900"};
            args.insert(args.end(), extra.begin(), extra.end());
            test::GameProcess game(args, out, err);
            auto status = game.WaitFor(std::chrono::minutes(2));
            EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << test::ReadFile(err);
            return test::ReadFile(err);
        };
        play({"--new-game"});
        // Kept as the lower bound for later: a game restored from the backup and played on can
        // only have as many taps or more.
        const int taps = TapsIn(save, dir / "check");
        ASSERT_GT(taps, 0);
        ASSERT_FALSE(dir.Starting("s.db.bak-").empty()) << "a clean quit leaves a backup";
        if (!c.backups)
            for (const std::string& name : dir.Starting("s.db.bak-")) fs::remove(dir / name);
        c.damage(save, rng);
        // Both files are read now, because the next start moves them aside and puts another save
        // in their place.
        const std::string damaged = test::ReadFile(save), damagedLog = test::ReadFile(save + "-wal");

        const std::string said = play({});
        EXPECT_EQ(test::CountOf(said, "damaged"), 1) << said;
        // The log and the other companion files are kept under the same name with an ending added.
        // They are left out here, so the count of one means one damaged save was put aside.
        std::vector<std::string> kept;
        for (const std::string& name : dir.Starting("s.db.corrupt-"))
            if (!name.ends_with("-wal") && !name.ends_with("-shm") && !name.ends_with("-frames")) kept.push_back(name);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(test::ReadFile(dir / kept[0]), damaged) << "kept aside as it was found";
        if (!damagedLog.empty()) {
            EXPECT_EQ(test::ReadFile(dir / (kept[0] + "-wal")), damagedLog) << "with its log";
        }
        EXPECT_NE(said.find(c.backups ? "restored the last backup" : "started fresh"), std::string::npos) << said;
        const int now = TapsIn(save, dir / "check");
        if (c.backups) {
            EXPECT_GE(now, taps) << "the game goes on from the backup";
        } else {
            EXPECT_GT(now, 0) << "a new game was played and saved";
        }

        // A further start finds a sound save: it must neither complain again nor put another file
        // aside.
        const auto keptBefore = dir.Starting("s.db.corrupt-");
        EXPECT_EQ(test::CountOf(play({}), "damaged"), 0) << "told once";
        EXPECT_EQ(dir.Starting("s.db.corrupt-"), keptBefore);
    }
}

}  // namespace
}  // namespace regrow
