#include "content/oxygen_legend.h"

#include "content/oxygen_words.h"
#include "economy/number_format.h"
#include "environment/oxygen_affect.h"
#include "plants/plant_grow.h"

namespace regrow::content {

namespace {
// Rewritten only when it reads differently, so a steady frame builds nothing.
void Put(const Ref<Text>& label, std::string text) {
    if (Text* t = label.get(); t && t->text != text) t->text = std::move(text);
}
}  // namespace

void OxygenLegend::OnLateFrame() {
    const OxygenAffect* o = oxygen.get();
    if (!o) return;
    double perFrame = 0;
    for (const Ref<PlantGrow>& t : trees)
        if (const PlantGrow* g = t.get(); g && g->plantGrowed && g->object().IsLive())
            perFrame += oxygen_words::PerFrame(g->plant, g->level);
    const Text* figure = o->o2.get();
    if (rate && figure && figure->text != shownFigure_) {
        shownFigure_ = figure->text;
        Put(rate, shownFigure_ + " of " + ShortNumber(oxygen_words::FullRate(o->oxygenBarValueChanger)) + " O2/sec");
    }
    if (rise) {
        const double each = oxygen_words::RiseEachSecond(perFrame);
        if (each != shownRise_) {
            shownRise_ = each;
            std::string text = "trees +";
            text += ShortNumber(each);
            text += " each sec";
            Put(rise, std::move(text));
        }
    }
}

}  // namespace regrow::content
