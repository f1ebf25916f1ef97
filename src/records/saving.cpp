/*
 * Builds the context a component's records are read with, from its engine's services.
 */
#include "records/saving.h"

namespace regrow::saving {

RecordContext ContextFor(const Component& c) {
    const Engine& e = c.engine();
    // The context takes a mutable scene, hence the cast.
    return RecordContext{e.services().assets, &const_cast<Engine&>(e).scene(), e.services().log};
}

}  // namespace regrow::saving
