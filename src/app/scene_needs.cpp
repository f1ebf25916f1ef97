#include "app/scene_needs.h"

#include <algorithm>

#include "content/game_scene.h"
#include "platform/headless/headless_driver.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui.h"

namespace regrow {

std::vector<LabelStyle> LabelStylesOfScene(int index) {
    MemoryStore store;
    HeadlessDriver aside(store, 1);
    content::RegisterScenes(aside.engine());
    aside.engine().LoadScene(index);
    aside.Frame(0);
    std::vector<LabelStyle> styles;
    for (const Text* t : aside.engine().scene().FindAll<Text>()) {
        LabelStyle s{t->fontSize, t->bold, t->outline.a > 0 ? t->outlineWidth : 0};
        if (std::find(styles.begin(), styles.end(), s) == styles.end()) styles.push_back(s);
    }
    aside.engine().Shutdown();
    return styles;
}

}  // namespace regrow
