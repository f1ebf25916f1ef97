#include "content/viewer_caption.h"

#include "environment/oxygen_viewer.h"

namespace regrow::content {

void ViewerCaption::OnLateFrame() {
    OxygenViewer* v = viewer.get();
    Text* f = figure.get();
    if (!v || !f || f->text == shown_) return;  // rebuilt only when the figure changes
    shown_ = f->text;
    v->DisplayOxygen(shown_ + " O2/sec");
}

}  // namespace regrow::content
