#include "content/oxygen_words.h"

#include "economy/number_format.h"
#include "plants/plant.h"

namespace regrow::content::oxygen_words {

double PerFrame(const Plant* p, int level) {
    if (!p) return 0;
    double perFrame = p->plantPower;
    if (level == 2) perFrame += p->plantPower / 3.0f;
    if (level == 3) perFrame += p->plantPower * 0.5f;
    return perFrame;
}

// The rate panels show the per-frame rate over the frame time, so a frame's
// addition counts once per frame of the second, and again in the figure.
double RiseEachSecond(double perFrame) { return perFrame * kFramesPerSecond * kFramesPerSecond; }

std::string Rise(double perFrame) {
    std::string out = "+";
    out += ShortNumber(RiseEachSecond(perFrame));
    out += " O2/sec each sec";
    return out;
}

double FullRate(float scale) { return scale > 0 ? kFramesPerSecond / static_cast<double>(scale) : 0; }

}  // namespace regrow::content::oxygen_words
