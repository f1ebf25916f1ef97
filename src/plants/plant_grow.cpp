/*
 * Runs one planted tree from seed picture to upgraded adult. OnStart restores the tree's slot from
 * the plant system's record; each frame then identifies the species if needed, counts the timer
 * down, derives the stage, saves the slot, and updates prices, bar, oxygen and pictures. The steps
 * pass results through members such as timer, growState and timeViewer, so their order matters.
 * The plant system's record is shared by the trees, each using its own slotIndex.
 */
#include "plants/plant_grow.h"

#include "environment/oxygen_affect.h"
#include "plants/plant_properties.h"
#include "plants/plant_system.h"
#include "plants/species_name.h"
#include "plants/tree_upgrades.h"
#include "records/keys.h"
#include "records/saving.h"

namespace regrow {

namespace {

// Stored records may hold lists of any length; a slot outside them is left alone.
template <class T>
bool Reaches(const List<T>& l, int slot) {
    return l.InRange(slot);
}

using saving::CoverSlot;
using saving::KeepSlot;
using saving::Way;

// What a tree keeps at its slot of the system's tree record. Its countdown
// flag and its grow-time bar are only read back; its unlocked flag is only
// stored.
constexpr auto kSlotFields = std::make_tuple(
    KeepSlot(&PlantGrow::timer, &PlantedTrees::currentGrowTime),
    KeepSlot(&PlantGrow::plantGrowed, &PlantedTrees::plantGrowed),
    KeepSlot(&PlantGrow::growTimerActive, &PlantedTrees::growTimerActive, Way::LoadOnly),
    KeepSlot(&PlantGrow::indexGrowSprite, &PlantedTrees::indexGrowSprite),
    KeepSlot(&PlantGrow::timerAvailable, &PlantedTrees::timerAvailable),
    KeepSlot(&PlantGrow::spriteMatched, &PlantedTrees::spriteMatched),
    KeepSlot(&PlantGrow::timeViewer, &PlantedTrees::timeViewer, Way::LoadOnly),
    KeepSlot(&PlantGrow::isUnlocked, &PlantedTrees::isUnlocked, Way::StoreOnly),
    KeepSlot(&PlantGrow::plant, &PlantedTrees::plantType), KeepSlot(&PlantGrow::level, &PlantedTrees::level));

Image* ImageOf(const ObjectRef& obj) { return obj ? obj->Get<Image>() : nullptr; }

Image* ForeGroundOf(const ObjectRef& viewer) {
    if (!viewer) return nullptr;
    SceneObject* fg = viewer->FindChild("ForeGround");
    return fg ? fg->Get<Image>() : nullptr;
}

void ShowSprite(const ObjectRef& obj, const Sprite* sprite) {
    if (Image* img = ImageOf(obj)) {
        img->sprite = sprite;
        // Stage pictures may differ in size, so the image is resized to the new one.
        img->SetNativeSize();
    }
}

PlantProperties* PropertiesAt(const TreeUpgrades* tree, std::size_t i) {
    if (!tree || i >= tree->referencePlants.size()) return nullptr;
    const ObjectRef& ref = tree->referencePlants[i];
    return ref ? ref->Get<PlantProperties>() : nullptr;
}

}  // namespace

Image* PlantGrow::TreeImage() const { return object().Get<Image>(); }

void PlantGrow::OnStart() {
    plantSystem = FindSingle<PlantSystem>();
    if (plantSystem)
        loadedData = plantSystem->treeReads.Read(Prefs().GetString(keys::MyDataPlant), saving::ContextFor(*this),
                                                 keys::MyDataPlant);
    else
        saving::Load(*this, keys::MyDataPlant, loadedData);
    // The slot copy below can't undo this, because isUnlocked is StoreOnly in kSlotFields.
    isUnlocked = true;
    oxygen = FindSingle<OxygenAffect>();
    tree = FindSingle<TreeUpgrades>();

    // PlantSystem fills loadedData in its own OnStart, so that must have run first; otherwise the
    // slot is not restored here.
    if (plantSystem && plantSystem->loadedData) {
        saving::CopyInSlot(*this, *plantSystem->loadedData, slotIndex, kSlotFields);
        // A tree identified in an earlier run is not identified again; its
        // stages follow the grow time of the species it has now.
        if (spriteMatched && plant) SetGrowTimeLimits();
    }

    if (plantSystem && CoverSlot(plantSystem->openSeeds, slotIndex)) plantSystem->openSeeds[slotIndex] = true;
}

// DetectGrowTime must come before GrowStateChecker, which replaces the stage with the level, and
// GrowEffect before PlantSelfChecker, which replaces the adult picture.
void PlantGrow::OnFrame() {
    LevelChecker();
    if (!spriteMatched) PlantChecker();
    // A tree whose species is unknown holds its stored stage rather than
    // growing into an adult without a species.
    if (plant) {
        TimerChecker();
        DetectGrowTime();
    }
    DataChecker();
    GrowStateChecker();
    AdultPlant();
    UpdateLevelPrizes();
    SetLevelPrizes();
    GrowTimeIndicate();
    OxygenChecker();
    GrowEffect(indexGrowSprite);
    PlantSelfChecker();
    // Set after DataChecker, so the store of this tree's own record first sees a new species on
    // the next frame.
    if (Reaches(data.plantType, slotIndex)) data.plantType[slotIndex] = plant;
}

void PlantGrow::LevelChecker() {
    // A level of 0, the default, or any other value outside 2 and 3 becomes 1.
    if (level != 2 && level != 3) level = 1;
}

// Identifies the species by comparing sprite pointers: the tree must still show the seed picture
// that planting gave it. With no picture or no match, spriteMatched stays false and the next frame
// tries again.
void PlantGrow::PlantChecker() {
    Image* img = TreeImage();
    const Sprite* shown = img ? img->sprite : nullptr;
    if (!shown) return;
    for (const Plant* species : plants) {
        if (!species || species->seedSpriteArt != shown) continue;
        plant = species;
        spriteMatched = true;
        for (const Sprite* s : species->growSpriteImages) {
            bool held = false;
            for (const Sprite* g : growSprites) held = held || g == s;
            // The countdown starts only when a stage picture is newly added to growSprites. Three
            // new pictures set the timer three times, to the same growTime.
            if (held) continue;
            growSprites.push_back(s);
            SetGrowTimeLimits();
            growTimerActive = true;
            timer = species->growTime;
            if (plantSystem && CoverSlot(plantSystem->data.growTimerActive, slotIndex))
                plantSystem->data.growTimerActive[slotIndex] = true;
        }
    }
}

// Limits are in remaining seconds, not elapsed ones. A growTime of 60 gives 30, 20 and 0: sapling
// above 30, leafy between 30 and 20, adult at 0.
void PlantGrow::SetGrowTimeLimits() {
    if (!plant) return;
    const float g = plant->growTime;
    saplingTime = g * 1.5f / 3.0f;
    leafyTime = g / 3.0f;
    adultTime = 0;
}

void PlantGrow::TimerChecker() {
    if (timer > 0)
        timer -= FrameTime();
    else
        timer = 0;
}

// A timer between adultTime and leafyTime matches no branch, so the tree keeps its last stage
// until the countdown ends. With a growTime of 60, a leafy tree stays leafy from 20 down to 0.
void PlantGrow::DetectGrowTime() {
    const float t = timer;
    if (t > saplingTime) {
        indexGrowSprite = 0;
        growState = GrowState::sapling;
    } else if (t < saplingTime && t > leafyTime) {
        indexGrowSprite = 1;
        growState = GrowState::leafy;
    } else if (t <= adultTime) {
        growState = GrowState::adult;
        indexGrowSprite = 2;
        // The last countdown step can pass below 0; resetting here keeps a negative time out of
        // the save that follows.
        timer = 0;
    }
}

// Saves twice: the tree's own record as text, then its fields into its slot of the plant system's
// record, which PlantSystem stores itself.
void PlantGrow::DataChecker() {
    saving::Store(*this, keys::MyDataPlant, data, myJsonString, writtenFrom);
    saving::Flush(*this);
    if (!plantSystem) return;
    PlantedTrees& r = plantSystem->data;
    const int s = slotIndex;
    saving::WriteBackSlot(*this, r, s, kSlotFields);
    // The countdown flag is LoadOnly in kSlotFields, so it is carried to the loaded record by
    // hand, and only where both lists have the slot.
    if (plantSystem->loadedData) {
        PlantedTrees& loaded = *plantSystem->loadedData;
        if (Reaches(r.growTimerActive, s) && Reaches(loaded.growTimerActive, s))
            loaded.growTimerActive[s] = r.growTimerActive[s];
    }
}

// Overrides the stage DetectGrowTime set. AdultPlant therefore skips trees of level 2 or 3, whose
// plantGrowed keeps its earlier or restored value.
void PlantGrow::GrowStateChecker() {
    if (level == 2) growState = GrowState::level2;
    if (level == 3) growState = GrowState::level3;
}

void PlantGrow::AdultPlant() {
    if (growState != GrowState::adult) return;
    plantGrowed = true;
    if (timeViewer) timeViewer->Hide();
}

// A plantValue of 100 gives about 180 for level 2 and 288 for level 3, since the second factor
// applies to the first result.
void PlantGrow::UpdateLevelPrizes() {
    for (std::size_t i = 0; i < 3; ++i) {
        PlantProperties* p = PropertiesAt(tree, i);
        if (!p) continue;
        p->level2Prize = p->plantValue * kLevel2Factor;
        p->level3Prize = p->level2Prize * kLevel3Factor;
    }
}

// Runs after UpdateLevelPrizes to pick up this frame's prices. The species index also selects the
// entry in referencePlants, so that list must follow SpeciesIndex's numbering.
void PlantGrow::SetLevelPrizes() {
    if (!plant) return;
    const int i = SpeciesIndex(UpperName(plant->assetName));
    if (i < 0) return;
    PlantProperties* p = PropertiesAt(tree, static_cast<std::size_t>(i));
    if (!p) return;
    level2p = p->level2Prize;
    level3p = p->level3Prize;
}

void PlantGrow::GrowTimeIndicate() {
    SceneObject* first = object().Child(0);
    if (first && first->name == "GrowTimeEvent") GrowTimeIndicator();
    // The bar shows the share of time left: 15 of 60 seconds fills a quarter.
    if (plant && timeViewer)
        if (Image* fg = ForeGroundOf(timeViewer)) fg->SetFillAmount(timer / plant->growTime);
}

void PlantGrow::GrowTimeIndicator() {
    SceneObject* event = object().FindChild("GrowTimeEvent");
    if (!event) return;
    SceneObject* stored = nullptr;
    // A live bar object from the loaded record takes precedence over this tree's own child.
    if (loadedData && Reaches(loadedData->timeViewer, slotIndex)) {
        SceneObject* o = loadedData->timeViewer[slotIndex].get();
        if (o && o->IsLive()) stored = o;
    }
    timeViewer = stored ? stored : event;
    if (Reaches(data.timeViewer, slotIndex)) data.timeViewer[slotIndex] = timeViewer;
    // Reads the fill before GrowTimeIndicate updates it, so visibility follows the previous
    // frame's value.
    if (Image* fg = ForeGroundOf(timeViewer)) timeViewer->SetShown(fg->fillAmount() > 0);
}

// Adds the base power on each frame once grown; PlantSelfChecker adds the level bonus on top. With
// a plantPower of 6, a tree adds 6 at level 1, 8 at level 2 and 9 at level 3.
void PlantGrow::OxygenChecker() {
    if (plantGrowed && plant && oxygen) oxygen->oxygenAffect += plant->plantPower;
}

// Exactly one stage object is shown for an index of 0, 1 or 2; any other index leaves their
// visibility alone. Fewer than three stage pictures leaves the sprites as they are.
void PlantGrow::GrowEffect(int i) {
    if (plant && plant->growSpriteImages.size() >= 3) {
        ShowSprite(saplingObj, plant->growSpriteImages[0]);
        ShowSprite(leafyObj, plant->growSpriteImages[1]);
        ShowSprite(adultObj, plant->growSpriteImages[2]);
    }
    auto set = [](const ObjectRef& o, bool shown) {
        if (o) o->SetShown(shown);
    };
    if (i == 2) {
        set(adultObj, true);
        set(leafyObj, false);
        set(saplingObj, false);
    } else if (i == 1) {
        set(leafyObj, true);
        set(saplingObj, false);
        set(adultObj, false);
    } else if (i == 0) {
        set(saplingObj, true);
        set(leafyObj, false);
        set(adultObj, false);
    }
}

void PlantGrow::PlantSelfChecker() {
    if (!plantGrowed || !plant) return;
    const auto& levels = plant->levelSprites;
    if (growState == GrowState::level3) {
        // Replaces the adult picture GrowEffect has just set. Without a level picture, the plain
        // adult one stays.
        if (levels.size() > 1) ShowSprite(adultObj, levels[1]);
        if (oxygen) oxygen->oxygenAffect += plant->plantPower * 0.5f;
    } else if (growState == GrowState::level2) {
        if (!levels.empty()) ShowSprite(adultObj, levels[0]);
        if (oxygen) oxygen->oxygenAffect += plant->plantPower / 3.0f;
    }
}

void PlantGrow::ActivateEffect() {
    if (!smoke) return;
    SceneObject* puff = scene().Spawn(*smoke, object().position(), smoke->parent());
    // A failed spawn schedules nothing, so each queued puff has one StopEffect call of its own.
    if (!puff) return;
    puff->Show();
    smokes_.push_back(ObjectRef(puff));
    CallLater(&PlantGrow::StopEffect, 5.0f);
}

void PlantGrow::StopEffect() {
    // Each call ends the oldest puff, so overlapping effects each last 5 s.
    if (smokes_.empty()) return;
    // Copied, because a reference to the front element would dangle after pop_front.
    ObjectRef puff = smokes_.front();
    smokes_.pop_front();
    if (puff) scene().Destroy(puff.get());
}

}  // namespace regrow
