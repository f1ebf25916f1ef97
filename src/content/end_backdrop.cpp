/*
 * Updates the back garbage images in the late frame step while the layers' own object is not live.
 */
#include "content/end_backdrop.h"

#include "tapping/garbage_layers.h"

namespace regrow::content {

void EndBackdrop::OnLateFrame() {
    GarbageLayers* l = layers.get();
    if (l && !l->object().IsLive()) l->UpdateBackGarbageImages();
}

}  // namespace regrow::content
