/*
 * Keeps the player's cash and writes it to labels and to the saved record. Each frame shows the
 * cash, adds the income, clamps at zero, stores, and only then empties the ledger if the game has
 * ended. The rates are plain fields, so a change made elsewhere shows at the next frame's labels.
 */
#include "economy/cash_system.h"

#include "economy/number_format.h"
#include "records/keys.h"
#include "records/saving.h"
#include "services/end_flag.h"

namespace regrow {

namespace {
void SetText(const Ref<Text>& label, std::string text) {
    if (Text* t = label.get()) t->text = std::move(text);
}
}  // namespace

template <>
struct SaveFields<CashSystem> {
    // Pairs each ledger field with its place in the record; a value without a pair here is not
    // saved.
    static constexpr auto fields = std::make_tuple(Keep(&CashSystem::cash, &Data::cashData),
                                                   Keep(&CashSystem::cashPerSecond, &Data::cashPerSecondData),
                                                   Keep(&CashSystem::cashPerTap, &Data::cashPerTapData));
};

void CashSystem::CashExponent(double value, Text& cashT) const { cashT.text = ShortNumber(value); }

void CashSystem::CashExponent(double value, Text* cashT) const {
    if (cashT) CashExponent(value, *cashT);
}

// With no end flag found, the game counts as still running.
bool CashSystem::GameEnded() const { return endGame && endGame->end; }

void CashSystem::CashPerTapping() {
    if (!GameEnded()) cash += cashPerTap;
}

void CashSystem::RevertCash() {
    if (cash <= 0) cash = 0;
}

void CashSystem::EndChecker() {
    if (GameEnded()) cash = 0;
}

void CashSystem::OnStart() {
    endGame = FindSingle<EndFlag>();
    saving::LoadAtStart(*this, keys::MyData, loadedData, data);
}

void CashSystem::CashSytem() {
    // The cash label shows the value before this frame's accrual.
    if (cashText) CashExponent(cash, cashText);
    // The label's text is checked along with the value, so unchanged rates skip the formatting.
    if (Text* t = cashPerTapText.get(); t && !perTapShown_.Holds(cashPerTap, t->text)) {
        RateLabelInto(t->text, cashPerTap, 2, "\n <color=white>per tap</color>");
        perTapShown_.Took(cashPerTap, t->text);
    }
    if (Text* t = cashPerSecondText.get(); t && !perSecondShown_.Holds(cashPerSecond, t->text)) {
        // The green figure is the rate times 2.75: a rate of 4 shows 4.00 and then 11.00.
        RateLabelInto(t->text, cashPerSecond, 2.75, "\n <color=white>per second</color>");
        perSecondShown_.Took(cashPerSecond, t->text);
    }
    // Scaled by the frame's length: 10 per second over a 0.02 s frame adds 0.2.
    if (!GameEnded()) cash = cash + cashPerSecond * static_cast<double>(FrameTime());
}

void CashSystem::OnFrame() {
    CashSytem();
    // Clamped before the store, so a negative balance never reaches the record.
    if (cash <= 0) cash = 0;
    saving::CopyThenStore(*this, keys::MyData, data, myJsonString, writtenFrom);
    // After the store: this frame's record still holds the cash before the end.
    if (GameEnded()) cash = 0;
    if (Text* t = pSecondText.get(); t && !pSecondShown_.Holds(cashPerSecond, t->text)) {
        CashExponent(cashPerSecond, *t);
        pSecondShown_.Took(cashPerSecond, t->text);
    }
    SetText(sumText, "+");
}

}  // namespace regrow
