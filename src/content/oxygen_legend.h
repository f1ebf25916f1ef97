#pragma once
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui.h"

namespace regrow {
class OxygenAffect;
class PlantGrow;
}  // namespace regrow

namespace regrow::content {

// Presentation only: beside the bar's percentage, the O2/sec rate against the
// rate that fills the bar, and how much the adult trees raise it every second.
class OxygenLegend : public Component {
public:
    Ref<OxygenAffect> oxygen;  // its rate label is the figure shown here
    std::vector<Ref<PlantGrow>> trees;
    Ref<Text> rate;  // "6.19e5 of 8.00e8 O2/sec"
    Ref<Text> rise;  // "trees +1.80e4 each sec"

protected:
    void OnLateFrame() override;

private:
    std::string shownFigure_;
    std::string fullRate_;  // the rate that fills the bar, in the short form
    double shownRise_ = -1;
};

}  // namespace regrow::content
