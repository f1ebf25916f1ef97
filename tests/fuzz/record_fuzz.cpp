// Fuzzes the record reader of each record type: any input reads as a record
// or as none, never crashes; what reads back writes and reads again the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/assets/asset.h"
#include "platform/loop/engine.h"
#include "platform/services/debug_log.h"
#include "platform/store/record_json.h"
#include "plants/plant.h"
#include "records/data.h"
#include "records/planted_trees.h"

namespace {
struct World {
    regrow::DebugLog log;
    regrow::AssetRegistry assets;
    regrow::Engine engine{regrow::Services{nullptr, nullptr, &log}};
    World() {
        log.KeepLines(false);
        assets.Add<regrow::Plant>("Mushro");
        assets.Add<regrow::Plant>("Sakura");
        assets.Add<regrow::Plant>("Wisteria");
        engine.scene().Create("tree");
    }
};

template <class R>
void RoundTrip(std::string_view text, const regrow::RecordContext& ctx) {
    auto first = regrow::ReadRecord<R>(text, ctx, "fuzz");
    if (!first) return;
    std::string once, twice;
    regrow::WriteRecord(*first, once);
    auto second = regrow::ReadRecord<R>(once, ctx, "fuzz");
    if (!second) __builtin_trap();  // what we write we must read
    regrow::WriteRecord(*second, twice);
    if (once != twice) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    if (size == 0) return 0;
    regrow::RecordContext ctx{&world.assets, &world.engine.scene(), &world.log};
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        RoundTrip<regrow::PlantedTrees>(text, ctx);
    else
        RoundTrip<regrow::Data>(text, ctx);
    return 0;
}
