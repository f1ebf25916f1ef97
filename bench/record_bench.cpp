// One frame of persistence in a late game: every saving component writes its
// record (anew only when a field changed, as the game does) and stores it,
// then the frame's single flush, into memory and into SQLite on a temp file. Beside it the same records through
// nlohmann::ordered_json, and the parse-only figures that picked the JSON
// library for reading.
//
//   ./build/default/bench_record_bench   (medians of 10 repetitions)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "platform/assets/asset.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/debug_log.h"
#include "platform/store/memory_store.h"
#include "platform/store/record_json.h"
#if __has_include("platform/store/sqlite_store.h")
#include "platform/store/sqlite_store.h"
#endif
#include "plants/plant.h"
#include "records/data.h"
#include "records/planted_trees.h"

#if REGROW_HAVE_NLOHMANN
#include <nlohmann/json.hpp>
#endif

namespace regrow {
namespace {

// With kTreeRecords this makes 37 records a frame. The data records take indexes 0 to 19 of the
// shared key and text lists, the trees 20 to 36.
constexpr int kDataRecords = 20;
constexpr int kTreeRecords = 17;

// The saving components of a late game: rich records, every slot filled.
struct LateGame {
    // The store, log and registry stand before the engine, which is built with their addresses.
    // Members are destroyed in reverse order, so the engine goes before what it points to.
    MemoryStore store;
    DebugLog log;
    AssetRegistry assets;
    Engine engine{Services{&store, nullptr, &log, nullptr, nullptr, nullptr, &assets}};
    std::vector<Data> data;
    std::vector<PlantedTrees> trees;
    // One list of keys and one of texts serve both kinds of record, data first and trees after,
    // while the memos are split by type. Tree i therefore has treeMemos[i] but keys[20 + i] and
    // json[20 + i].
    std::vector<std::string> keys;
    // The last text of each record, kept from frame to frame: a record that did not change is
    // stored again from here without being serialized.
    std::vector<std::string> json;
    std::vector<RecordMemo<Data>> dataMemos;
    std::vector<RecordMemo<PlantedTrees>> treeMemos;

    LateGame() {
        const char* names[] = {"Mushro", "Sakura", "Wisteria"};
        std::vector<const Plant*> plants;
        // The records keep these pointers as their plant types, so the registry must outlive them
        // and its plants must not move as more are added.
        for (const char* n : names) plants.push_back(&assets.Add<Plant>(n));
        Scene& scene = engine.scene();

        for (int k = 0; k < kDataRecords; ++k) {
            Data d;
            // Amounts depend on k so that records differ, and divisions such as 2.3e12 / 3 give
            // values with no short decimal form, which a writer has to print with many digits.
            d.cashData = 1.2345678912e15 * (k + 1);
            d.cashPerSecondData = 3.874521e9 + k;
            d.cashPerTapData = 12578941.25;
            d.clickUpgradeCash = 8.75e11;
            d.secondUpgradeCash = 2.3e12 / (k + 1);
            // Three names cycle over 15 entries, each five times. Counts run from 0 to 117 (14 * 7
            // + 19 in the last record).
            for (int s = 0; s < 15; ++s) {
                d.seedNamesData.push_back(names[s % 3]);
                d.seedCountsData.push_back(s * 7 + k);
            }
            d.plantPowerM = 1543.5;
            d.plantValueM = 987654.321;
            d.prizeMultiplierM = 3.5 * 1.07;
            d.level2PrizeM = 45000;
            d.level3PrizeM = 912000.75;
            d.plantPowerS = 2200.125;
            d.plantValueS = 1.5e7;
            d.level2PrizeW = 8.1e8;
            d.level3PrizeW = 2.2e10 / 3;
            d.oxygenAffect = 0.35f;
            d.oxygen = 71.28374f;
            d.oxygenBarValueChanger = 0.0125f;
            d.oxygenDecreaseMultiplier = 1.85f;
            d.bar = 0.7128374f;
            d.timer = 183.4431f + static_cast<float>(k);
            d.seedUpgradeCash = 6.4e9;
            d.unlockedSeedAreas = 15;
            d.tapCount = 1843227 + k;
            d.itemCount = 214;
            d.unlockedSeedCount = 15;
            d.itemBaseNumber = 6;
            d.bird = d.deer = d.grass = d.animal = d.flower = true;
            d.timerAnimal = 12.5f / static_cast<float>(k + 1);
            d.timerFlower = 47.01f;
            data.push_back(d);
            keys.push_back("MyData" + std::to_string(k));
        }
        for (int k = 0; k < kTreeRecords; ++k) {
            PlantedTrees t;
            for (std::size_t s = 0; s < PlantedTrees::kSlots; ++s) {
                // The slots refer to objects of the engine's own scene, the one ctx() hands to the
                // reader. The timer is made as a child of its tree, the holder on its own.
                SceneObject& tree = scene.Create("Tree");
                t.plant[s] = tree;
                t.timeViewer[s] = scene.Create("Timer", &tree);
                t.holders.push_back(scene.Create("Holder"));
                t.openSeeds.push_back(true);
                t.isUnlocked[s] = true;
                t.plantType[s] = plants[s % 3];
                // Slot 0 gets about 5.35 and slot 6 exactly one whole 37.48213, so the slots hold
                // different fractions.
                t.currentGrowTime[s] = 37.48213f * static_cast<float>(s + 1) / 7.0f;
                t.slotIndex[s] = static_cast<int>(s);
                // Even slots are grown and odd ones still have their timer running: the two flags
                // are never both set in one slot.
                t.plantGrowed[s] = s % 2 == 0;
                t.growTimerActive[s] = s % 2 == 1;
                t.timerAvailable[s] = true;
                t.indexGrowSprite[s] = static_cast<int>(s % 3);
                t.spriteMatched[s] = s % 4 != 0;
                t.level[s] = static_cast<int>(s % 3) + 1;
            }
            trees.push_back(t);
            keys.push_back("MyDataPlant" + std::to_string(k));
        }
        // Sized only now, when all keys and records are in, since StoreFrame indexes these lists
        // without checking.
        json.resize(keys.size());
        dataMemos.resize(data.size());
        treeMemos.resize(trees.size());
    }
    // Holds only addresses, so making one for each read is cheap. It must not outlive the game it
    // came from.
    RecordContext ctx() { return {&assets, &engine.scene(), &log}; }
};

// Built on the first call and shared by every benchmark after it. Ticks add up from one benchmark
// to the next, so values depend on what ran before, while the number of records stays the same.
LateGame& Game() {
    static LateGame game;
    return game;
}

// A frame of play changes every record a little, so each one is stored anew.
void Tick(LateGame& g) {
    // One changed field is enough to have a whole record written again. In record 0 the cash grows
    // by 3.874521e9 / 60, about 64.6 million, and the timer goes from 183.4431 to about 183.4598.
    for (Data& d : g.data) {
        d.cashData += d.cashPerSecondData / 60;
        d.timer += 1.0f / 60;
    }
    for (PlantedTrees& t : g.trees)
        for (float& grow : t.currentGrowTime.vec()) grow += 1.0f / 60;
}

// k runs on through both loops while i starts again for the trees, so the order must match the one
// in which the constructor filled the keys.
void StoreFrame(LateGame& g, PrefsStore& store) {
    std::size_t k = 0;
    for (std::size_t i = 0; i < g.data.size(); ++i, ++k) {
        // The memo and the text are a pair: the memo decides whether json[k] is still current, so
        // a text must always go with the memo of its own record.
        WriteRecordIfChanged(g.data[i], g.json[k], g.dataMemos[i]);
        // Called even for an unchanged record, as the game stores it too. What that costs, or
        // saves, is then up to the store.
        store.SetString(g.keys[k], g.json[k]);
    }
    for (std::size_t i = 0; i < g.trees.size(); ++i, ++k) {
        WriteRecordIfChanged(g.trees[i], g.json[k], g.treeMemos[i]);
        store.SetString(g.keys[k], g.json[k]);
    }
    // A single flush after all 37 records, so the store can write the frame as one batch.
    store.Flush();
}

void BM_Frame(benchmark::State& state) {
    LateGame& g = Game();
    for (auto _ : state) {
        // The change is made with the clock stopped: only the serialization and the store are
        // measured.
        state.PauseTiming();
        Tick(g);
        state.ResumeTiming();
        StoreFrame(g, g.store);
    }
    // The size of one frame's records as last written, the measure to read the frame time against.
    std::size_t bytes = 0;
    for (auto& j : g.json) bytes += j.size();
    state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

#if __has_include("platform/store/sqlite_store.h")
// Bytes this process hands to write(2) so far: the db, its WAL and nothing else here.
double WrittenBytes() {
    // A Linux file. Where it cannot be opened the result is 0 both before and after the run, so
    // the written bytes show as 0 and the timing still stands.
    std::FILE* f = std::fopen("/proc/self/io", "r");
    if (!f) return 0;
    char line[128];
    double bytes = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "wchar: %lf", &bytes) == 1) break;
    std::fclose(f);
    return bytes;
}

// Frames into the real store on a temporary file; `tick` changes what one
// frame of play changes.
void RunSqliteFrames(benchmark::State& state, const char* folder, void (*tick)(LateGame&)) {
    LateGame& g = Game();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / folder;
    // A folder left by an interrupted run would bring its old rows along, so each run starts from
    // an empty one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DebugLog log;
    {
        // The inner block closes the store before its folder is removed.
        auto store = SqliteStore::Open((dir / "prefs.db").string(), &log);
        // Fills the empty database first, so the measured frames update existing rows and do not
        // insert them. Records whose memo says unchanged still arrive, because their kept text is
        // stored all the same.
        StoreFrame(g, *store);
        // The three starting figures are taken after that first fill, which would otherwise be
        // spread over the measured frames.
        const double writtenBefore = WrittenBytes();
        const auto walBefore = store->walBytes();
        const auto rowsBefore = store->rowsWritten();
        for (auto _ : state) {
            state.PauseTiming();
            tick(g);
            state.ResumeTiming();
            StoreFrame(g, *store);
        }
        const double frames = static_cast<double>(state.iterations());
        // Totals are divided by the iterations, so runs of different length can be compared.
        state.counters["written_bytes_per_frame"] = (WrittenBytes() - writtenBefore) / frames;
        state.counters["wal_bytes_per_frame"] = static_cast<double>(store->walBytes() - walBefore) / frames;
        state.counters["rows_per_frame"] = static_cast<double>(store->rowsWritten() - rowsBefore) / frames;
    }
    std::filesystem::remove_all(dir);
}

void BM_FrameSqlite(benchmark::State& state) { RunSqliteFrames(state, "regrow_record_bench", Tick); }
BENCHMARK(BM_FrameSqlite)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// A late-game frame as it is: every record is stored, but with the trees
// adult only the ledger, the timer and the oxygen records change, so only
// those are serialized again and reach the file.
void TickLate(LateGame& g) {
    // Three of the 37 records change. The other 34, 17 data and 17 trees, go through the
    // comparison and are stored with the text they had.
    g.data[0].cashData += g.data[0].cashPerSecondData / 60;
    g.data[1].timer += 1.0f / 60;
    g.data[2].oxygenAffect += 375;
}

void BM_LateFrameSqlite(benchmark::State& state) { RunSqliteFrames(state, "regrow_record_bench_late", TickLate); }
BENCHMARK(BM_LateFrameSqlite)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
#endif

// The cost of serializing one filled record with no memo in the way. The string lives outside the
// loop, so room it has gained can be used again.
void BM_WriteData(benchmark::State& state) {
    LateGame& g = Game();
    std::string out;
    for (auto _ : state) {
        WriteRecord(g.data[3], out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_WriteData)->Repetitions(10)->ReportAggregatesOnly(true);

// The same writer on a record with nothing filled in. The gap to BM_WriteData is what the long
// numbers and the seed lists cost.
void BM_WriteDataDefaults(benchmark::State& state) {
    const Data data;
    std::string out;
    for (auto _ : state) {
        WriteRecord(data, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_WriteDataDefaults)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_WriteTrees(benchmark::State& state) {
    LateGame& g = Game();
    std::string out;
    for (auto _ : state) {
        WriteRecord(g.trees[3], out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_WriteTrees)->Repetitions(10)->ReportAggregatesOnly(true);

// What a store of an unchanged record costs instead of its serialization.
void BM_UnchangedData(benchmark::State& state) {
    // Uses a memo and text of its own, leaving the shared pair alone. The untimed first call fills
    // them, and the record must not change afterwards, or the loop would measure serialization.
    LateGame& g = Game();
    std::string out;
    RecordMemo<Data> memo;
    WriteRecordIfChanged(g.data[3], out, memo);
    for (auto _ : state) benchmark::DoNotOptimize(WriteRecordIfChanged(g.data[3], out, memo));
}
BENCHMARK(BM_UnchangedData)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_UnchangedTrees(benchmark::State& state) {
    LateGame& g = Game();
    std::string out;
    RecordMemo<PlantedTrees> memo;
    WriteRecordIfChanged(g.trees[3], out, memo);
    for (auto _ : state) benchmark::DoNotOptimize(WriteRecordIfChanged(g.trees[3], out, memo));
}
BENCHMARK(BM_UnchangedTrees)->Repetitions(10)->ReportAggregatesOnly(true);

// The text is written once before the loop. Each round builds a record from it and destroys it
// again, and both are timed.
void BM_ReadData(benchmark::State& state) {
    LateGame& g = Game();
    std::string text;
    WriteRecord(g.data[3], text);
    for (auto _ : state) benchmark::DoNotOptimize(ReadRecord<Data>(text, g.ctx(), "MyData"));
}
BENCHMARK(BM_ReadData)->Repetitions(10)->ReportAggregatesOnly(true);

// The text's references come from objects in the game's scene and registry, so the context has to
// name those same two.
void BM_ReadTrees(benchmark::State& state) {
    LateGame& g = Game();
    std::string text;
    WriteRecord(g.trees[3], text);
    for (auto _ : state) benchmark::DoNotOptimize(ReadRecord<PlantedTrees>(text, g.ctx(), "MyDataPlant"));
}
BENCHMARK(BM_ReadTrees)->Repetitions(10)->ReportAggregatesOnly(true);

// --- Parse only: which library reads records ---

std::string DataText() {
    // Called for the benchmark's argument, before its timed loop, so writing the text is not part
    // of the parse time.
    std::string s;
    WriteRecord(Game().data[3], s);
    return s;
}
std::string TreesText() {
    std::string s;
    WriteRecord(Game().trees[3], s);
    return s;
}

// The base class sends every event its child does not handle to Default(), numbers passed as text
// included. Returning true lets the parse go on to the end, so the parser is measured without any
// work on the values.
struct NullHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, NullHandler> {
    bool Default() { return true; }
};

// The reader as the game runs it: SAX, iterative, validating UTF-8, numbers as text.
void ParseRapidjsonSax(benchmark::State& state, const std::string& text) {
    // With numbers left as text no digits are converted. The iterative parser keeps nesting on its
    // own stack, not in recursive calls.
    constexpr unsigned kFlags =
        rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    for (auto _ : state) {
        // Takes the length along with the pointer, so the end of the text is found without a
        // terminator.
        rapidjson::MemoryStream in(text.data(), text.size());
        rapidjson::Reader reader;
        NullHandler h;
        benchmark::DoNotOptimize(reader.Parse<kFlags>(in, h).IsError());
    }
    // Bytes over all iterations, from which the library reports a rate: this makes the short and
    // the long text comparable.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
// Does more than the SAX run: it builds a tree of values and converts each number at full
// precision. A new document each round puts its allocation and release into the time.
void ParseRapidjsonDom(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(ParseRapidjsonSax, data, DataText())->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ParseRapidjsonSax, trees, TreesText())->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ParseRapidjsonDom, data, DataText())->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ParseRapidjsonDom, trees, TreesText())->Repetitions(10)->ReportAggregatesOnly(true);

#if REGROW_HAVE_NLOHMANN

// The callbacks are pure virtual in the base, so all must be here, even binary(), which JSON text
// never triggers. True continues the parse; false from parse_error ends it and makes sax_parse
// return false.
struct NullSax : nlohmann::json_sax<nlohmann::json> {
    using json = nlohmann::json;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(json::number_integer_t) override { return true; }
    bool number_unsigned(json::number_unsigned_t) override { return true; }
    bool number_float(json::number_float_t, const json::string_t&) override { return true; }
    bool string(json::string_t&) override { return true; }
    bool binary(json::binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(json::string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

// This library converts numbers before it calls the handler, so the time includes that conversion,
// unlike the RapidJSON SAX run, which leaves them as text.
void ParseNlohmannSax(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        NullSax sax;
        benchmark::DoNotOptimize(nlohmann::json::sax_parse(text, &sax));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
// No callback, and exceptions off: broken text would give a discarded value, for which is_object()
// is false, instead of a throw.
void ParseNlohmannDom(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(j.is_object());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(ParseNlohmannSax, data, DataText())->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ParseNlohmannSax, trees, TreesText())->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ParseNlohmannDom, data, DataText())->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ParseNlohmannDom, trees, TreesText())->Repetitions(10)->ReportAggregatesOnly(true);

// --- The same frame through ordered_json, built member by member ---

nlohmann::ordered_json ToJson(double v) { return v; }
// The library holds the float as a double and prints enough digits for that double: 0.35f comes
// out as 0.3499999940395355.
nlohmann::ordered_json ToJson(float v) { return v; }
nlohmann::ordered_json ToJson(int v) { return v; }
// Without its own overload a bool would be promoted to int and written as 0 or 1 instead of false
// or true.
nlohmann::ordered_json ToJson(bool v) { return v; }
nlohmann::ordered_json ToJson(const std::string& v) { return v; }
// A reference becomes a small object holding the id, and an empty one gets id 0, so the member is
// there in both cases.
nlohmann::ordered_json ToJson(const ObjectRef& v) {
    nlohmann::ordered_json j;
    j["instanceID"] = v ? v->id() : 0ull;
    return j;
}
// An asset is written by name, a missing one as JSON null.
nlohmann::ordered_json ToJson(const TreeSpecies* v) { return v ? nlohmann::ordered_json(v->assetName) : nullptr; }
template <class T>
nlohmann::ordered_json ToJson(const List<T>& list) {
    // Starts as an array, so an empty list is written as [] and not as null.
    auto j = nlohmann::ordered_json::array();
    // The cast gives the overloads a plain T even where indexing yields a proxy, as
    // std::vector<bool> does.
    for (std::size_t i = 0; i < list.size(); ++i) j.push_back(ToJson(static_cast<T>(list[i])));
    return j;
}

template <class R>
std::string DumpOrdered(const R& record) {
    // Starts as an object, so a record without fields would give {} and not null.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // Unpacks the record's field table and adds one member per field, left to right; ordered_json
    // keeps that order in the text. A key is looked up among those already present, so each
    // further field costs a little more.
    std::apply([&](const auto&... f) { ((j[std::string(f.name)] = ToJson(record.*f.member)), ...); },
               RecordFields<R>::fields);
    return j.dump();
}

// Does what BM_Frame does, with the same changes, keys, store and single flush, but without memos.
// As Tick changes every record, BM_Frame also serializes all 37, so the two times compare the
// writers.
void BM_FrameOrderedJson(benchmark::State& state) {
    LateGame& g = Game();
    for (auto _ : state) {
        state.PauseTiming();
        Tick(g);
        state.ResumeTiming();
        std::size_t k = 0;
        for (const Data& d : g.data) {
            // A new string for each record replaces the old text, so its allocation counts in the
            // frame.
            g.json[k] = DumpOrdered(d);
            g.store.SetString(g.keys[k], g.json[k]);
            ++k;
        }
        for (const PlantedTrees& t : g.trees) {
            g.json[k] = DumpOrdered(t);
            g.store.SetString(g.keys[k], g.json[k]);
            ++k;
        }
        g.store.Flush();
    }
}
BENCHMARK(BM_FrameOrderedJson)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

#endif

}  // namespace
}  // namespace regrow

BENCHMARK_MAIN();
