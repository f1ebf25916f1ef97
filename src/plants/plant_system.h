#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/core/list.h"
#include "platform/loop/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "records/planted_trees.h"
#include "records/tree_record_reads.h"

namespace regrow {

class Inventory;
class ShopEvents;
class ScreenFlags;
class ResowSystem;

// Planting: the seed palette, taking a seed from the bag, revealing the
// slot's tree, and the planting record under "myJsonSeeds".
class PlantSystem final : public Component {
private:
    Inventory* bag = nullptr;
    ShopEvents* shop = nullptr;
    ScreenFlags* screen = nullptr;
    ResowSystem* replant = nullptr;  // may be absent

public:
    static constexpr std::size_t kSlots = PlantedTrees::kSlots;

    PlantedTrees data;
    std::optional<PlantedTrees> loadedData;  // nothing until a stored record is read
    Ref<Text> seedErrorMessage;
    ObjectRef selectionPanel;  // the seed palette
    std::string areaTagName;
    std::string seedTagName;
    bool canPlant = false;
    bool plantAreaChoosed = false;
    bool paletteOpened = false;
    int plantedSeedCount = 0;
    bool seedSelected = false;
    std::string seedName;
    ObjectRef plantedSeedHolder;
    std::vector<const Sprite*> sprites;  // the species' seedSpriteArt, same objects
    ObjectRef tempObj;
    ObjectRef tempBtn;
    std::string myJsonSeeds;
    RecordMemo<PlantedTrees> writtenFrom;  // what the text was last written from
    List<bool> isUnlocked = List<bool>::Sized(kSlots, false);
    std::vector<ObjectRef> seedAreas;  // by slot number
    List<bool> openSeeds;              // by slot number; the scene supplies the entries
    std::vector<ObjectRef> holders;    // tree object of each slot
    TreeRecordReads treeReads;         // "MyDataPlant" as the trees read it at their start

    PlantSystem() { openSeeds.reserve(kSlots); }

    void OpenChoosePalette(Button& btn);
    void PlantSeed(Button& btn);
    void CloseChoosePalette();
    Routine DisplayNoSeedMessage();
    Routine ScaleButton(ObjectRef obj);

    static constexpr const char* kNoSeedMessage = "YOU DON'T HAVE ANY SEED!";

protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace regrow
