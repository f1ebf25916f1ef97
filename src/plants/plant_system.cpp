#include "plants/plant_system.h"

#include "economy/inventory.h"
#include "economy/shop_events.h"
#include "plants/resow_system.h"
#include "plants/seed_button.h"
#include "plants/species_name.h"
#include "records/keys.h"
#include "records/saving.h"
#include "services/screens.h"

namespace regrow {

namespace {
template <class T>
void PadTo(List<T>& l, std::size_t n, const T& value = T{}) {
    if (l.size() < n) l.vec().resize(n, value);
}

// A stored record may be shorter than the slots of this scene; trees only
// ever write their slot by number, so give every slot an entry.
void PadSlots(PlantedTrees& r) {
    constexpr std::size_t n = PlantedTrees::kSlots;
    PadTo(r.plant, n);
    PadTo(r.isUnlocked, n, false);
    PadTo<const TreeSpecies*>(r.plantType, n, nullptr);
    PadTo(r.currentGrowTime, n, 0.0f);
    PadTo(r.slotIndex, n, 0);
    PadTo(r.plantGrowed, n, false);
    PadTo(r.growTimerActive, n, false);
    PadTo(r.timeViewer, n);
    PadTo(r.timerAvailable, n, false);
    PadTo(r.indexGrowSprite, n, 0);
    PadTo(r.spriteMatched, n, false);
    PadTo(r.level, n, 0);
    PadTo(r.openSeeds, n, false);
}
}  // namespace

template <>
struct SaveFields<PlantSystem> {
    static constexpr auto fields = std::make_tuple(Keep(&PlantSystem::isUnlocked, &PlantedTrees::isUnlocked),
                                                   Keep(&PlantSystem::openSeeds, &PlantedTrees::openSeeds));
};

void PlantSystem::OnStart() {
    bag = FindSingle<Inventory>();
    shop = FindSingle<ShopEvents>();
    screen = FindSingle<ScreenFlags>();
    replant = FindSingle<ResowSystem>();
    if (saving::Load(*this, keys::myJsonSeeds, loadedData)) {
        PadSlots(*loadedData);
        saving::CopyIn(*this, *loadedData);
        // The restored trees write their slots into `data` only from their
        // first frame on, so a new record here would store an empty forest
        // over the saved one. Start from the saved record, with lists of its
        // own so writes to `data` never change what was read.
        data = PlantedTrees::DeepCopy(*loadedData);
        saving::WriteBack(*this, data);
    }
    areaTagName = "PlantArea";
    seedTagName = "PlantItem";
    plantedSeedCount = 0;
}

void PlantSystem::OnFrame() {
    treeReads.Forget();
    canPlant = shop && shop->itemCount > 0;
    if (screen && !screen->proActive) CloseChoosePalette();
    saving::StoreThenCopy(*this, keys::myJsonSeeds, data, myJsonSeeds, writtenFrom);
    saving::Flush(*this);
}

void PlantSystem::OpenChoosePalette(Button& btn) {
    tempBtn = &btn.object();
    SeedButton* seed = btn.object().Get<SeedButton>();
    tempObj = seed ? seed->holder : ObjectRef{};
    if (replant && replant->menuActive) replant->CloseUpdateMenu();
    if (SceneObject* p = selectionPanel.get()) p->Show();
    paletteOpened = true;
}

void PlantSystem::CloseChoosePalette() {
    if (SceneObject* p = selectionPanel.get()) p->Hide();
    plantAreaChoosed = false;
    paletteOpened = false;
}

void PlantSystem::PlantSeed(Button& btn) {
    if (!canPlant || !paletteOpened) {
        StartRoutine(DisplayNoSeedMessage());
        return;
    }
    const Image* picture = btn.object().Get<Image>();
    const Sprite* shown = picture ? picture->sprite : nullptr;
    for (const Sprite* sprite : sprites) {
        if (!sprite || !shown || sprite->assetName != shown->assetName || !tempObj || !tempBtn) continue;
        const int k = bag ? bag->IndexOf(btn.object().name) : -1;
        if (k < 0) return;
        if (!bag->seedCounts.InRange(k) || bag->seedCounts[k] < 1) return;

        SceneObject* tree = tempObj.get();
        Image* treeImage = tree->Get<Image>();
        if (treeImage) treeImage->sprite = sprite;
        tree->Show();
        if (treeImage) treeImage->SetNativeSize();
        // Out from under the seed-area button before that is destroyed.
        tree->SetParent(plantedSeedHolder.get());
        plantedSeedCount = plantedSeedCount + 1;
        scene().Destroy(tempBtn.get());
        bag->seedCounts[k] = bag->seedCounts[k] - 1;
        if (shop && shop->itemCount > 0) shop->itemCount = shop->itemCount - 1;
        CloseChoosePalette();
        // One seed per press, even if the scene lists a picture twice.
        return;
    }
}

Routine PlantSystem::DisplayNoSeedMessage() {
    if (Text* t = seedErrorMessage.get()) {
        t->text = kNoSeedMessage;
        t->object().Show();
    }
    co_await WaitSeconds{3};
    if (Text* t = seedErrorMessage.get()) t->object().Hide();
}

Routine PlantSystem::ScaleButton(ObjectRef obj) {
    if (SceneObject* o = obj.get()) {
        seedName = UpperName(o->name);
        seedSelected = true;
        if (Animator* anim = o->Get<Animator>()) anim->Play("SeedScale");
    }
    co_await NextFrame{};
}

}  // namespace regrow
