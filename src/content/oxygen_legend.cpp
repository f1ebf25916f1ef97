/*
 * Copies the oxygen model's own rate label and sums what the live adult trees add. Each of the two
 * labels is compared with what it last showed and rewritten separately.
 */
#include "content/oxygen_legend.h"

#include "content/oxygen_words.h"
#include "economy/number_format.h"
#include "environment/oxygen_affect.h"
#include "plants/plant_grow.h"

namespace regrow::content {

// Rewritten only when the figures change, into the labels' own strings, so a
// frame allocates nothing.
void OxygenLegend::OnLateFrame() {
    const OxygenAffect* o = oxygen.get();
    if (!o) return;
    const Text* figure = o->o2.get();
    if (Text* r = rate.get(); r && figure && figure->text != shownFigure_) {
        shownFigure_ = figure->text;
        // Worked out once, at the first rewrite, and then kept: a scale of 7.5e-8 gives 60 /
        // 7.5e-8, or 8.00e8.
        if (fullRate_.empty()) fullRate_ = ShortNumber(oxygen_words::FullRate(o->oxygenBarValueChanger));
        r->text.assign(shownFigure_).append(" of ").append(fullRate_).append(" O2/sec");
    }
    double perFrame = 0;
    for (const Ref<PlantGrow>& t : trees)
        if (const PlantGrow* g = t.get(); g && g->plantGrowed && g->object().IsLive())
            perFrame += oxygen_words::PerFrame(g->plant, g->level);
    const double each = oxygen_words::RiseEachSecond(perFrame);
    // Starting at -1 makes the first frame write the label even when no tree is adult. Trees
    // adding 5 a frame give 5 * 60 * 60, or 1.80e4.
    if (Text* r = rise.get(); r && each != shownRise_) {
        shownRise_ = each;
        r->text.assign("trees +").append(ShortNumber(each)).append(" each sec");
    }
}

}  // namespace regrow::content
