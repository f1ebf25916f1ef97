#pragma once
#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "records/data.h"
#include "records/saved_record.h"

namespace regrow {

class CashSystem;

// Sells the two income upgrades of the upgrades page; prices under
// "MyUpgradeData".
class UpgradeSystem final : public Component, public SavedRecord {
private:
    CashSystem* cash = nullptr;

public:
    Ref<Text> PerSecondCashText;
    Ref<Text> PerClickCashText;
    double clickUpgradeCash = 100;
    double secondUpgradeCash = 250;
    std::string myJsonStringUpgrade;

    void UpgradePerClickCash();
    void UpgradePerSecondCash();
    // Whether a press would buy; the buttons' looks ask the same.
    bool CanUpgradePerClick() const;
    bool CanUpgradePerSecond() const;
    void ClickUpgradeLogSummery();

protected:
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace regrow
