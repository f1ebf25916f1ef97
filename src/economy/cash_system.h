#pragma once
#include <optional>
#include <string>

#include "economy/shown_number.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/store/record_json.h"
#include "platform/ui/ui.h"
#include "records/data.h"
#include "records/saved_record.h"

namespace regrow {

class EndFlag;

// The one cash ledger of the game scene, on "GameManager". Others change
// cash, cashPerSecond and cashPerTap directly; the ledger only clamps,
// accrues, shows and stores them ("MyData").
class CashSystem final : public Component, public SavedRecord {
private:
    EndFlag* endGame = nullptr;

public:
    Ref<Text> cashText;  // may be missing
    Ref<Text> cashPerTapText;
    Ref<Text> cashPerSecondText;
    Ref<Text> pSecondText;
    Ref<Text> sumText;
    double cash = 0;
    double cashPerSecond = 1.0;
    double cashPerTap = 1.0;
    std::string myJsonString;

    // Writes `cash` into the label in the short number form (no ledger
    // state is used). A missing label is skipped.
    void CashExponent(double cash, Text& cashT) const;
    void CashExponent(double cash, Text* cashT) const;
    void CashExponent(double cash, const Ref<Text>& cashT) const { CashExponent(cash, cashT.get()); }

    void CashPerTapping();
    void RevertCash();
    void EndChecker();

    // Labels, accrual (the step the game calls CashSytem).
    void CashSytem();

    // The ledger's view of the end flag (TapEvents reads it through here).
    bool GameEnded() const;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    ShownNumber<double> perTapShown_, perSecondShown_, pSecondShown_;
};

}  // namespace regrow
