#pragma once
#include "platform/assets/asset.h"
#include "platform/loop/engine.h"
#include "platform/services/debug_log.h"
#include "platform/store/memory_store.h"
#include "platform/store/record_json.h"

namespace regrow::test {

// What records are read and written against: a scene to name objects in,
// the assets they refer to, and a log for what fails to read.
struct RecordWorld {
    MemoryStore store;
    DebugLog log;
    AssetRegistry assets;
    Engine engine{Services{&store, nullptr, &log, nullptr, nullptr, nullptr, &assets}};
    RecordContext ctx() { return {&assets, &engine.scene(), &log}; }
};

}  // namespace regrow::test
