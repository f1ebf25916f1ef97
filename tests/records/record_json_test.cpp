/*
 * Pins down the JSON text of records in both directions: WriteRecord and WriteRecordIfChanged make
 * it, and ReadRecord turns it back into a record or into nothing. Comparisons walk
 * RecordFields<R>::fields, the table of names and members, so a field added there is compared
 * without changes here. The context handed to a read supplies the assets, scene and log with which
 * names and ids are resolved and damage is reported. Text that merely differs from the current
 * layout is read over the defaults, while damaged text gives no record and one log line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <rapidjson/document.h>

#include "platform/assets/asset.h"
#include "platform/loop/engine.h"
#include "platform/services/debug_log.h"
#include "platform/store/memory_store.h"
#include "platform/store/record_json.h"
#include "plants/plant.h"
#include "records/data.h"
#include "records/planted_trees.h"
#include "support/record_world.h"

namespace regrow {
namespace {

// "Wısterıa", with U+0131 (dotless i) twice.
const std::string kWisteriaName =
    "W\xC4\xB1ster\xC4\xB1"
    "a";

using World = test::RecordWorld;

// Each test gets a fresh instance and so a world with a log of its own, which is why tests can
// expect a log count of exactly 0.
class RecordJson : public ::testing::Test {
protected:
    World world;

    // Starting from an empty string and using no memo, this gives the reference text that other
    // ways of writing are compared with.
    template <class R>
    std::string Write(const R& r) {
        std::string out;
        WriteRecord(r, out);
        return out;
    }
    // The key only names the record in a log line. Tests of the tree record call ReadRecord
    // themselves with their own key.
    template <class R>
    std::optional<R> Read(const std::string& text) {
        return ReadRecord<R>(text, world.ctx(), "MyData");
    }
};

// The raw text of a scalar member in compact JSON.
std::string MemberText(const std::string& json, const std::string& name) {
    // The value runs from after the colon to the next comma or closing brace: in
    // {"cashData":0,"x":1} the member cashData gives 0. A list works only with a single entry that
    // contains neither character; a longer one is cut at its first comma.
    const std::string open = "\"" + name + "\":";
    auto at = json.find(open);
    if (at == std::string::npos) return "<missing>";
    at += open.size();
    return json.substr(at, json.find_first_of(",}", at) - at);
}

// Used for plain members; a List goes to the more specialised overload below.
template <class T>
bool Same(const T& a, const T& b) {
    return a == b;
}
// Compares lengths and entries in order. Entries that are asset pointers are equal only when they
// point to the same asset.
template <class T>
bool Same(const List<T>& a, const List<T>& b) {
    return a.vec() == b.vec();
}

// Unpacks the field table and checks the members one after another. EXPECT_TRUE is a statement and
// cannot stand in a fold expression, so it is wrapped in a lambda called on the spot. A failure
// prints the field's name.
template <class R>
void ExpectSameFields(const R& a, const R& b) {
    std::apply([&](const auto&... f) { ([&] { EXPECT_TRUE(Same(a.*f.member, b.*f.member)) << f.name; }(), ...); },
               RecordFields<R>::fields);
}

// Needed where == is too coarse or too strict: it takes 0 and -0 for equal, and a NaN for
// different from itself.
template <class T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST_F(RecordJson, DataDefaultsAreEveryFieldInOrder) {
    const std::string json = Write(Data{});

    // Searching backwards from position 0 can match only there, so this asks whether the text
    // starts with the given members.
    EXPECT_EQ(json.rfind("{\"cashData\":0,\"cashPerSecondData\":0,\"cashPerTapData\":0,\"clickUpgradeCash\":100,"
                         "\"secondUpgradeCash\":250,\"seedNamesData\":[],\"seedCountsData\":[],\"plantPowerM\":5,",
                         0),
              0u)
        << json;
    EXPECT_NE(json.find(",\"cashMultiplier\":1.5,"), std::string::npos);
    EXPECT_NE(json.find(",\"unlockedSeedAreas\":3,"), std::string::npos);
    EXPECT_TRUE(json.ends_with(",\"sfx\":true,\"music\":true,\"first\":false,\"hide\":false}")) << json;
    EXPECT_EQ(json.find_first_of(" \n"), std::string::npos);

    // A separate parser reads the names back in the order they stand in the text, so the check
    // does not lean on ReadRecord.
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    ASSERT_TRUE(doc.IsObject()) << json;
    std::vector<std::string> names;
    for (auto& m : doc.GetObject()) names.emplace_back(m.name.GetString());
    std::vector<std::string> expected;
    std::apply([&](const auto&... f) { (expected.emplace_back(f.name), ...); }, RecordFields<Data>::fields);
    // The fixed count catches a field that is dropped from the table: text and table would then
    // still agree with each other.
    ASSERT_EQ(names.size(), 46u);
    EXPECT_EQ(names, expected);
}

TEST_F(RecordJson, WritingReplacesTheTextAndReusesItsBuffer) {
    Data data;
    data.seedNamesData.push_back("Mushro");
    std::string out = "left over from before";
    WriteRecord(data, out);
    EXPECT_EQ(out, Write(data));
    // Writing the same record again needs no more room, so an unchanged address shows that the
    // string kept its buffer.
    const char* buffer = out.data();
    WriteRecord(data, out);
    EXPECT_EQ(out.data(), buffer);
}

TEST_F(RecordJson, DoublesAreShortestAndReadBackBitExact) {
    struct Case {
        double value;
        const char* text;
    };
    // The text is the shortest that reads back as the same double. 0.1 + 0.2 needs all 17 digits
    // because it is not the double nearest 0.3, 100 gets no ".0", and -0 keeps its sign. 5e-324
    // and the last row are the smallest and largest positive finite doubles.
    const Case cases[] = {
        {0.1 + 0.2, "0.30000000000000004"},
        {100, "100"},
        {-0.0, "-0"},
        {1234567.875, "1234567.875"},
        {1e21, "1e+21"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    };
    for (const Case& c : cases) {
        Data data;
        data.cashData = c.value;
        const std::string json = Write(data);
        EXPECT_EQ(MemberText(json, "cashData"), c.text);
        auto back = Read<Data>(json);
        ASSERT_TRUE(back) << c.text;
        EXPECT_TRUE(SameBits(back->cashData, c.value)) << c.text << " read as " << back->cashData;
    }
}

TEST_F(RecordJson, FloatsAreShortestForFloatAndReadBackBitExact) {
    struct Case {
        float value;
        const char* text;
    };
    // Shortest here means among floats: 0.1f widened to double would be written as
    // 0.10000000149011612. 16777216 is 2 to the 24th, and 1e-45 reads back as the smallest
    // positive float.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.5f, "1.5"},
        {16777216.0f, "16777216"},
        {-37.48213f, "-37.48213"},
        // Read through double this one comes back one step off.
        {7.038531e-26f, "7.038531e-26"},
        {1e-45f, "1e-45"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
    };
    for (const Case& c : cases) {
        Data data;
        data.oxygen = c.value;
        const std::string json = Write(data);
        EXPECT_EQ(MemberText(json, "oxygen"), c.text);
        auto back = Read<Data>(json);
        ASSERT_TRUE(back) << c.text;
        EXPECT_TRUE(SameBits(back->oxygen, c.value)) << c.text << " read as " << back->oxygen;
    }
}

TEST_F(RecordJson, NonFiniteNumbersAreWrittenAsReadableFiniteOnes) {
    const double inf = std::numeric_limits<double>::infinity();
    Data data;
    data.cashData = inf;
    data.cashPerSecondData = -inf;
    data.cashPerTapData = std::nan("");
    data.oxygen = std::numeric_limits<float>::infinity();
    data.bar = -std::numeric_limits<float>::infinity();
    data.timer = std::nanf("");
    const std::string json = Write(data);

    // JSON has no infinity or NaN, and ReadRecord rejects such words as damage. An infinity
    // therefore becomes the largest finite number with its sign, and NaN becomes 0.
    EXPECT_EQ(MemberText(json, "cashData"), "1.7976931348623157e+308");
    EXPECT_EQ(MemberText(json, "cashPerSecondData"), "-1.7976931348623157e+308");
    EXPECT_EQ(MemberText(json, "cashPerTapData"), "0");
    // A float gets the limit of its own type; the double's limit would be too large to read back
    // into it.
    EXPECT_EQ(MemberText(json, "oxygen"), "3.4028235e+38");
    EXPECT_EQ(MemberText(json, "bar"), "-3.4028235e+38");
    EXPECT_EQ(MemberText(json, "timer"), "0");
    auto back = Read<Data>(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->oxygen, std::numeric_limits<float>::max());
    EXPECT_EQ(world.log.count(), 0u);
}

TEST_F(RecordJson, StringsAreEscapedAndUtf8PassesThrough) {
    struct Case {
        std::string value;
        std::string text;
        std::string readBack;
    };
    // Control characters below 0x20 are written as four-digit escapes, the line feed too, while
    // 0x7f passes through as it is. In the last row the bytes FF and C3 each become one
    // replacement character, EF BF BD, so this is the row where the name read back differs from
    // the name written.
    const Case cases[] = {
        {kWisteriaName, "\"" + kWisteriaName + "\"", kWisteriaName},
        {"say \"hi\" \\ there", R"("say \"hi\" \\ there")", "say \"hi\" \\ there"},
        {std::string("a\nb\x01\x1f", 5) + '\0' + "\x7f",
         R"("a\u000ab\u0001\u001f\u0000)"
         "\x7f\"",
         std::string("a\nb\x01\x1f", 5) + '\0' + "\x7f"},
        {"\xF0\x9F\x8C\xB3 tree", "\"\xF0\x9F\x8C\xB3 tree\"", "\xF0\x9F\x8C\xB3 tree"},
        // Broken UTF-8 would make the whole save unreadable.
        {"bad \xFF\xC3 end", "\"bad \xEF\xBF\xBD\xEF\xBF\xBD end\"", "bad \xEF\xBF\xBD\xEF\xBF\xBD end"},
    };
    for (const Case& c : cases) {
        Data data;
        data.seedNamesData.push_back(c.value);
        const std::string json = Write(data);
        // MemberText can serve here because the list has one entry and none of the names holds a
        // comma or a closing brace.
        EXPECT_EQ(MemberText(json, "seedNamesData"), "[" + c.text + "]");
        auto back = Read<Data>(json);
        ASSERT_TRUE(back) << c.text;
        ASSERT_EQ(back->seedNamesData.size(), 1u);
        EXPECT_EQ(back->seedNamesData[0], c.readBack);
    }
}

TEST_F(RecordJson, DataRoundTripsEveryField) {
    Data data;
    // Multiplying on from field to field gives numeric members of one type different values, for
    // ints 21, -63, 189 and so on, so two swapped members would not compare equal. Bools can only
    // alternate.
    double d = 1.25e15;
    float f = 0.1f;
    int i = -7;
    bool b = false;
    std::apply(
        [&](const auto&... field) {
            auto set = [&](auto& member) {
                using M = std::decay_t<decltype(member)>;
                // A list matches none of these types and is left as it is, which is why the lists
                // are filled by hand afterwards.
                if constexpr (std::is_same_v<M, double>)
                    member = (d *= 1.37);
                else if constexpr (std::is_same_v<M, float>)
                    member = (f *= 3.3f);
                else if constexpr (std::is_same_v<M, int>)
                    member = (i *= -3);
                else if constexpr (std::is_same_v<M, bool>)
                    member = (b = !b);
            };
            (set(data.*field.member), ...);
        },
        RecordFields<Data>::fields);
    // The lists include an empty name, a name outside ASCII and both ends of the int range.
    data.seedNamesData = {"Mushro", kWisteriaName, ""};
    data.seedCountsData = {3, 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

    const std::string json = Write(data);
    auto back = Read<Data>(json);
    ASSERT_TRUE(back) << json;
    ExpectSameFields(*back, data);
    EXPECT_FALSE(back->seedNamesData.SameStorage(data.seedNamesData));
    // Writing what was read must give the same text again, so repeated saving and loading does not
    // drift.
    EXPECT_EQ(Write(*back), json);
    EXPECT_EQ(world.log.count(), 0u);
}

// Skipping a write must never keep a text that writing would change: each
// change, however small, writes anew, and the text is then what WriteRecord
// writes; with nothing changed the text stays as it is, unwritten.
TEST_F(RecordJson, WritingOnlyOnChangeKeepsExactlyTheTextAWriteGives) {
    struct Case {
        const char* what;
        void (*change)(Data&);
    };
    // The changes pile up on one record, so their order matters: the step from NaN to infinity
    // starts from the NaN left by the row before. Several rows are invisible or misleading to ==,
    // such as 0 turning into -0.
    const Case cases[] = {
        {"the last bit of a double", [](Data& d) { d.cashData = std::nextafter(d.cashData, 1e300); }},
        {"0 to -0", [](Data& d) { d.level2PrizeM = -0.0; }},
        {"a float to NaN", [](Data& d) { d.oxygen = std::numeric_limits<float>::quiet_NaN(); }},
        {"NaN to inf, both written as numbers", [](Data& d) { d.oxygen = std::numeric_limits<float>::infinity(); }},
        {"an int", [](Data& d) { d.tapCount += 1; }},
        {"a bool", [](Data& d) { d.hide = !d.hide; }},
        {"a name in a shared list, in place", [](Data& d) { d.seedNamesData.vec()[0] += "x"; }},
        {"a count appended", [](Data& d) { d.seedCountsData.push_back(0); }},
        {"a list emptied", [](Data& d) { d.seedCountsData.clear(); }},
        {"the first, a middle and the last member, longer and shorter",
         [](Data& d) {
             // By now cashData holds the 5e-324 of the first row, the name is "Mushrox" and hide
             // is true. The text thus grows at the front, shrinks in the middle and grows at the
             // end from "true" to "false", moving the members in between.
             d.cashData = 123456.789;
             d.seedNamesData.vec()[0].assign(1, 'M');
             d.hide = !d.hide;
         }},
        {"more members than are written in place",
         [](Data& d) {
             // Seven members are set at once, against three in the row before; the text must equal
             // a full write in both cases.
             d.cashData = 1;
             d.cashPerSecondData = 2.5;
             d.plantPowerW = 1e300;
             d.bar = 0.3f;
             d.unlockedSeedAreas = 15;
             d.timerFlower = -1;
             d.first = true;
         }},
    };
    Data data;
    // An edit inside a shared list leaves the record pointing at the same storage, so the change
    // can be noticed only by its contents.
    List<std::string> bag{"Mushro"};
    data.seedNamesData = bag;  // shared, as a component's own list is
    data.seedCountsData = List<int>{1};
    std::string text;
    RecordMemo<Data> memo;
    EXPECT_TRUE(WriteRecordIfChanged(data, text, memo)) << "a new memo knows no text";
    for (const Case& c : cases) {
        c.change(data);
        EXPECT_TRUE(WriteRecordIfChanged(data, text, memo)) << c.what;
        EXPECT_EQ(text, Write(data)) << c.what;
        const std::string before = text;
        const char* buffer = text.data();
        // Right after a write there is nothing new, and this must hold in the NaN row as well,
        // where comparing with == would find a change each time.
        EXPECT_FALSE(WriteRecordIfChanged(data, text, memo)) << c.what;
        EXPECT_EQ(text, before) << c.what;
        EXPECT_EQ(text.data(), buffer) << c.what;
    }
    // Into another string, or a string changed behind the memo: written.
    std::string other;
    // The memo matches the record but not this string, which is still empty, so returning false
    // would leave it without the text.
    EXPECT_TRUE(WriteRecordIfChanged(data, other, memo));
    EXPECT_FALSE(WriteRecordIfChanged(data, other, memo));
    other.clear();
    EXPECT_TRUE(WriteRecordIfChanged(data, other, memo));
    EXPECT_EQ(other, Write(data));
}

// Adds plants and a filled tree record. The base class builds the world first, so the members
// below can register their assets in it.
class RecordJsonTrees : public RecordJson {
protected:
    const Plant& mushro = AddPlant("Mushro", "Mushroom");
    const Plant& sakura = AddPlant("Sakura", "Sakura");
    // The asset name and the plant's own name differ here. The record stores the asset name
    // "Wisteria", so a test can tell which of the two was used.
    const Plant& wisteria = AddPlant("Wisteria", kWisteriaName);
    // A sprite under a plant's name must not be taken for the plant.
    const Sprite& decoy = world.assets.Add<Sprite>("Decoy");

    // The returned reference is compared by address later, to show that a read finds this very
    // asset.
    const Plant& AddPlant(const char* asset, const std::string& name) {
        Plant& p = world.assets.Add<Plant>(asset);
        p.plantName = name;
        return p;
    }

    // Builds a record with a live object behind nearly each reference. The values follow different
    // patterns, such as s % 2, s % 3 and s % 5, so that mixed-up lists or shifted slots do not
    // compare equal by chance.
    PlantedTrees Filled() {
        PlantedTrees t;
        Scene& scene = world.engine.scene();
        // The null makes slots 3, 7, 11 and so on have no plant type, as s % 4 is 3 there.
        const Plant* kinds[] = {&mushro, &sakura, &wisteria, nullptr};
        for (std::size_t s = 0; s < PlantedTrees::kSlots; ++s) {
            SceneObject& tree = scene.Create("Tree" + std::to_string(s));
            t.plant[s] = tree;
            // The timer is a child of its tree, so destroying the tree takes it along.
            t.timeViewer[s] = scene.Create("Timer", &tree);
            // Holders and open seeds are appended, while the other lists are assigned by slot.
            t.holders.push_back(scene.Create("Holder"));
            t.openSeeds.push_back(s % 3 == 0);
            t.isUnlocked[s] = s < 12;
            t.plantType[s] = kinds[s % 4];
            // Uneven fractions make the grow times depend on full float precision to survive the
            // round trip.
            t.currentGrowTime[s] = 0.1f * static_cast<float>(s) + 37.48213f;
            t.slotIndex[s] = static_cast<int>(s);
            t.plantGrowed[s] = s % 2 == 0;
            t.growTimerActive[s] = s % 2 == 1;
            t.timerAvailable[s] = s % 5 == 0;
            t.indexGrowSprite[s] = static_cast<int>(s % 3);
            t.spriteMatched[s] = s > 4;
            t.level[s] = static_cast<int>(s % 3) + 1;
        }
        // Only the reference is emptied; the tree object itself remains in the scene.
        t.plant[14] = nullptr;
        return t;
    }
};

TEST_F(RecordJsonTrees, RoundTripResolvesAssetsAndObjectsOfThisScene) {
    const PlantedTrees trees = Filled();
    const std::string json = Write(trees);
    EXPECT_EQ(json.rfind("{\"plant\":[{\"instanceID\":" + std::to_string(trees.plant[0]->id()) + "},", 0), 0u);
    // The emptied reference of slot 14 is written as id 0 and closes the plant list.
    EXPECT_NE(json.find(",{\"instanceID\":0}],\"isUnlocked\":["), std::string::npos);
    EXPECT_NE(json.find("\"plantType\":[\"Mushro\",\"Sakura\",\"Wisteria\",null,"), std::string::npos);

    auto back = ReadRecord<PlantedTrees>(json, world.ctx(), "MyDataPlant");
    ASSERT_TRUE(back) << json;
    ExpectSameFields(*back, trees);
    // The same address means the name was resolved to the existing asset, not to a copy of it.
    EXPECT_EQ(back->plantType[2], &wisteria);
    EXPECT_EQ(static_cast<const Plant*>(back->plantType[2])->plantName, kWisteriaName);
    EXPECT_FALSE(back->plant[14]);
    EXPECT_EQ(Write(*back), json);
}

TEST_F(RecordJsonTrees, ObjectsOfAnotherSceneOrDestroyedReadEmpty) {
    const PlantedTrees trees = Filled();
    const std::string json = Write(trees);

    // This world holds none of the trees whose ids stand in the text.
    World other;
    // Both contexts keep the first world's assets, so plant types still resolve while object
    // references come back empty.
    RecordContext otherScene{&world.assets, &other.engine.scene(), &world.log};
    RecordContext noScene{&world.assets, nullptr, &world.log};
    for (const RecordContext& ctx : {otherScene, noScene}) {
        auto back = ReadRecord<PlantedTrees>(json, ctx, "MyDataPlant");
        ASSERT_TRUE(back);
        for (std::size_t s = 0; s < PlantedTrees::kSlots; ++s) {
            EXPECT_FALSE(back->plant[s]) << s;
            EXPECT_FALSE(back->holders[s]) << s;
        }
        EXPECT_EQ(back->plantType[1], &sakura);
    }

    // The engine step between destroying and reading lets the removal take effect. The text still
    // holds the old id, which must now lead to nothing.
    world.engine.scene().Destroy(trees.plant[3].get());
    world.engine.Step(FrameTime::kFixedStep);
    auto back = ReadRecord<PlantedTrees>(json, world.ctx(), "MyDataPlant");
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->plant[3]);
    EXPECT_FALSE(back->timeViewer[3]);  // its child went with it
    EXPECT_EQ(back->plant[4], trees.plant[4]);
    // An id that leads to no object counts as an empty reference, not as damage, so nothing is
    // logged.
    EXPECT_EQ(world.log.count(), 0u);
}

// The text of a reference is its object's id, 0 once the object is gone:
// the object going away is a change even though the record is untouched.
TEST_F(RecordJsonTrees, WritingOnlyOnChangeSeesObjectsGoAndAssetsChange) {
    PlantedTrees trees = Filled();
    std::string text;
    RecordMemo<PlantedTrees> memo;
    // The first write fills the memo; the steps below each change one thing and expect exactly
    // that to cause a write.
    ASSERT_TRUE(WriteRecordIfChanged(trees, text, memo));
    EXPECT_FALSE(WriteRecordIfChanged(trees, text, memo));

    world.engine.scene().Destroy(trees.plant[3].get());
    world.engine.Step(FrameTime::kFixedStep);
    EXPECT_TRUE(WriteRecordIfChanged(trees, text, memo));
    EXPECT_EQ(text, Write(trees));
    // The 0 must have a neighbour on both sides, so the reference of slot 14, empty from the start
    // and last in its list, cannot satisfy this.
    EXPECT_NE(text.find("},{\"instanceID\":0},{"), std::string::npos);
    EXPECT_FALSE(WriteRecordIfChanged(trees, text, memo));

    trees.holders.clear();
    EXPECT_TRUE(WriteRecordIfChanged(trees, text, memo));
    EXPECT_EQ(text, Write(trees));
    // An empty list and a list with one null differ in no id, so the memo must also know the
    // length.
    trees.holders.push_back(nullptr);  // a length, no id
    EXPECT_TRUE(WriteRecordIfChanged(trees, text, memo));
    EXPECT_EQ(text, Write(trees));

    // Only the pointer changes, from one plant to another, but it puts a different asset name into
    // the text.
    trees.plantType[0] = &wisteria;
    EXPECT_TRUE(WriteRecordIfChanged(trees, text, memo));
    EXPECT_EQ(text, Write(trees));
    trees.plantGrowed[7] = !trees.plantGrowed[7];
    EXPECT_TRUE(WriteRecordIfChanged(trees, text, memo));
    EXPECT_EQ(text, Write(trees));
    trees.openSeeds.push_back(false);  // one more flag, the same bits
    EXPECT_TRUE(WriteRecordIfChanged(trees, text, memo));
    EXPECT_EQ(text, Write(trees));
    // Flags past the first 64, and one dropped from the end (its bit may stay
    // behind in the list's storage).
    auto& flags = trees.openSeeds.vec();
    // With 70 flags the list needs a second group of 64 bits. Flags 65 and 69 lie in it, so a
    // comparison that stopped at the first group would miss them.
    flags.assign(70, false);
    flags[65] = flags[69] = true;
    EXPECT_TRUE(WriteRecordIfChanged(trees, text, memo));
    EXPECT_EQ(text, Write(trees));
    // Drops flag 69, which was true. The shorter list must be written, and the bit it may leave
    // behind must not look like a change on the next call.
    flags.pop_back();
    EXPECT_TRUE(WriteRecordIfChanged(trees, text, memo));
    EXPECT_EQ(text, Write(trees));
    EXPECT_FALSE(WriteRecordIfChanged(trees, text, memo));
    // After the drop 69 flags remain, so 68 is the last index and the edge of what must be
    // compared.
    flags[68] = true;  // the last one
    EXPECT_TRUE(WriteRecordIfChanged(trees, text, memo));
    EXPECT_EQ(text, Write(trees));
    trees.currentGrowTime[2] = 0.0f;
    EXPECT_TRUE(WriteRecordIfChanged(trees, text, memo));
    // Equal to the 0 before it under ==, yet written as -0, so it has to count as a change.
    trees.currentGrowTime[2] = -0.0f;
    EXPECT_TRUE(WriteRecordIfChanged(trees, text, memo));
    EXPECT_EQ(text, Write(trees));
    EXPECT_FALSE(WriteRecordIfChanged(trees, text, memo));
}

TEST_F(RecordJsonTrees, ReadsWhatIsStoredOverTheDefaults) {
    // Other lengths, unknown members and names, members out of order, nulls.
    auto back = ReadRecord<PlantedTrees>(
        " {\"level\":[4,5],\"future\":{\"a\":[1]},\"deep\":[[[[[[[8]]]]]]],\"plantType\":[\"Oak\",null,\"Sakura\","
        "\"Decoy\"],"
        "\"plant\":[{\"instanceID\":0},null,{\"note\":[1],\"instanceID\":12}],\"openSeeds\":[true]} \n",
        world.ctx(), "MyDataPlant");
    // The text before this nests to exactly the permitted depth: the outer object and seven lists
    // inside "deep" make eight levels.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->level.vec(), (std::vector<int>{4, 5}));
    // "Oak" names no asset and "Decoy" names a sprite, so both read as null just like the stored
    // null. None of them is damage.
    EXPECT_EQ(back->plantType.vec(), (std::vector<const TreeSpecies*>{nullptr, nullptr, &sakura, nullptr}));
    ASSERT_EQ(back->plant.size(), 3u);
    // No trees are created in this test, so id 12 leads to no object. The extra member "note"
    // beside the id is passed over.
    EXPECT_FALSE(back->plant[0] || back->plant[1] || back->plant[2]);
    EXPECT_EQ(back->openSeeds.vec(), std::vector<bool>{true});
    EXPECT_EQ(back->slotIndex.size(), PlantedTrees::kSlots);  // absent: the default
    EXPECT_EQ(world.log.count(), 0u);

    // Accepted edges: 1e3 is a whole number and fits an int, -0 reads into an int, and 1e-400 is
    // too small for a double and becomes 0. The list has the first 7 and 4095 more, which is
    // exactly the limit of 4096.
    auto data = Read<Data>("{\"tapCount\":1e3,\"itemCount\":-0,\"cashData\":1e-400,\"seedCountsData\":[" + [] {
        std::string s = "7";
        for (int k = 1; k < 4096; ++k) s += ",7";
        return s;
    }() + "]}");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->tapCount, 1000);
    EXPECT_EQ(data->cashData, 0.0);
    EXPECT_EQ(data->seedCountsData.size(), 4096u);
    // The member is absent from the text, so its default stays.
    EXPECT_EQ(data->clickUpgradeCash, 100);
    EXPECT_EQ(world.log.count(), 0u);
}

TEST_F(RecordJson, EmptyTextIsNoRecordSilently) {
    // Empty text gives the same empty result as damage does, but without a log line; only the log
    // tells the two apart.
    EXPECT_FALSE(Read<Data>(""));
    EXPECT_FALSE(ReadRecord<PlantedTrees>("", world.ctx(), "MyDataPlant"));
    EXPECT_EQ(world.log.count(), 0u);
}

TEST_F(RecordJson, DamagedTextIsNoRecordWithOneLogLine) {
    auto repeat = [](const std::string& s, std::size_t n) {
        std::string out;
        for (std::size_t k = 0; k < n; ++k) out += s;
        return out;
    };
    // The trees flag picks the record type, as references and assets occur only in the tree
    // record. Rows that leave it out read as Data.
    struct Case {
        const char* why;
        std::string text;
        bool trees = false;
    };
    // Several rows lie one step past a limit: 2147483648 is one above the largest int, and both
    // long lists have 4097 entries. Size and depth limits hold for the unknown member "x" too. In
    // the NUL row the explicit length keeps the NUL inside the text; cut off there, it would be a
    // valid empty object.
    const Case cases[] = {
        {"array", "[1,2]"},
        {"string", "\"MyData\""},
        {"number", "5"},
        {"null", "null"},
        {"truncated", "{\"cashData\":1"},
        {"truncated list", "{\"seedCountsData\":[1,2"},
        {"trailing garbage", "{\"cashData\":1}x"},
        {"two objects", "{} {}"},
        {"after a NUL", std::string("{}\0{}", 4)},
        {"string for number", "{\"cashData\":\"5\"}"},
        {"number for string", "{\"seedNamesData\":[5]}"},
        {"bool as 1", "{\"bird\":1}"},
        {"bool as 0", "{\"sfx\":0}"},
        {"null for number", "{\"tapCount\":null}"},
        {"float too large", "{\"oxygen\":3.4028236e38}"},
        {"int too large", "{\"tapCount\":2147483648}"},
        {"int too small", "{\"tapCount\":-2147483649}"},
        {"int with fraction", "{\"tapCount\":1.5}"},
        {"double too large", "{\"cashData\":1e400}"},
        {"NaN", "{\"cashData\":NaN}"},
        {"Infinity", "{\"cashData\":Infinity}"},
        {"-Infinity", "{\"cashData\":-Infinity}"},
        {"list element type", "{\"seedCountsData\":[1,\"2\"]}"},
        {"fraction in int list", "{\"seedCountsData\":[1,2.5]}"},
        {"scalar for list", "{\"seedCountsData\":7}"},
        {"object for list", "{\"seedCountsData\":{}}"},
        {"list over 4096", "{\"seedCountsData\":[7" + repeat(",7", 4096) + "]}"},
        {"unknown list over 4096", "{\"x\":[" + repeat("0,", 4096) + "0]}"},
        {"nesting over 8", "{\"x\":[[[[[[[[1]]]]]]]]}"},
        {"over 1 MiB", "{\"x\":\"" + std::string(1 << 20, 'a') + "\"}"},
        {"truncated UTF-8", "{\"seedNamesData\":[\"W\xC4\"]}"},
        {"overlong UTF-8", "{\"seedNamesData\":[\"\xC0\xAF\"]}"},
        {"UTF-8 surrogate", "{\"seedNamesData\":[\"\xED\xA0\x80\"]}"},
        {"lone surrogate escape", "{\"seedNamesData\":[\"\\ud800\"]}"},
        {"invalid UTF-8 key", "{\"\xFF\":1}"},
        {"raw control char", "{\"seedNamesData\":[\"a\nb\"]}"},
        {"trailing comma", "{\"cashData\":1,}"},
        {"comment", "{/* */\"cashData\":1}"},
        {"id as text", "{\"plant\":[{\"instanceID\":\"5\"}]}", true},
        {"id negative", "{\"plant\":[{\"instanceID\":-5}]}", true},
        {"id with fraction", "{\"plant\":[{\"instanceID\":5.5}]}", true},
        {"reference without id", "{\"plant\":[{\"id\":5}]}", true},
        {"number for reference", "{\"plant\":[5]}", true},
        {"number for asset", "{\"plantType\":[5]}", true},
        {"object for asset", "{\"plantType\":[{\"assetName\":\"Sakura\"}]}", true},
    };
    for (const Case& c : cases) {
        world.log.Clear();
        // Taken after clearing and used as a difference, so the check does not depend on whether
        // Clear resets the count.
        const std::size_t before = world.log.count();
        const char* key = c.trees ? "MyDataPlant" : "MyData";
        // The two reads return different types, so each is reduced to a bool before the
        // conditional can join them.
        const bool read = c.trees ? ReadRecord<PlantedTrees>(c.text, world.ctx(), key).has_value()
                                  : ReadRecord<Data>(c.text, world.ctx(), key).has_value();
        EXPECT_FALSE(read) << c.why;
        EXPECT_EQ(world.log.count() - before, 1u) << c.why;
        // Stops before the index below when there is no line to look at.
        ASSERT_EQ(world.log.lines().size(), 1u) << c.why;
        // The message names the key and not the cause, so it is the same for each damaged text
        // under that key.
        EXPECT_EQ(world.log.lines()[0], std::string("Record under \"") + key + "\" is damaged; using defaults")
            << c.why;
    }
}

// Assigning a List shares its storage, so an ordinary copy would leave both records changing the
// same lists. Walking the field table checks the separation for each list the table names, and a
// failure names the list.
TEST(RecordPlantedTrees, DeepCopyHasListsOfItsOwn) {
    PlantedTrees original;
    original.level[2] = 3;
    original.openSeeds.push_back(true);
    PlantedTrees copy = PlantedTrees::DeepCopy(original);

    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    EXPECT_FALSE((copy.*f.member).SameStorage(original.*f.member)) << f.name;
                    EXPECT_TRUE(Same(copy.*f.member, original.*f.member)) << f.name;
                }(),
                ...);
        },
        RecordFields<PlantedTrees>::fields);
    // One overwrites an entry and the other lengthens a list; neither may reach the original.
    copy.level[2] = 9;
    copy.openSeeds.push_back(false);
    EXPECT_EQ(original.level[2], 3);
    EXPECT_EQ(original.openSeeds.size(), 1u);
}

}  // namespace
}  // namespace regrow
