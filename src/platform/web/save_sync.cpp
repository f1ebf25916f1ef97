#include "platform/web/save_sync.h"

#include <emscripten.h>

namespace regrow::web {

void SaveSync::Tick(double now) {
    if (last_ < 0) last_ = now;
    if (now - last_ < every_) return;
    last_ = now;
    Now();
}

void SaveSync::Now() {
    if (makeConsistent_) makeConsistent_();
    ++copies_;
    // The glue (web/save_glue.js) reads the folder now and writes it later.
    EM_ASM({
        if (Module.regrowPersist) Module.regrowPersist();
    });
}

}  // namespace regrow::web
