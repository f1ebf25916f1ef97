#pragma once
#include <string>

namespace regrow {
class Plant;
}

namespace regrow::content {

// One way to speak of oxygen on every screen. The rate is oxygen made per
// second, "O2/sec" (the rate panels' figure); adult trees raise it on every
// frame, so each says how much it raises the rate every second; the bar
// shows the rate against the rate that fills it.
namespace oxygen_words {

// The real-time loop's pace: the rules add per frame.
inline constexpr double kFramesPerSecond = 60;
// The bar's fill per unit of the per-frame rate, as the oxygen model sets it when it starts.
inline constexpr float kBarScale = 7.5e-8f;

// What an adult tree of species p adds to the rate on every frame, by level:
// its power, a third more at level 2, half as much again at level 3.
double PerFrame(const Plant* p, int level);
// How much trees adding `perFrame` raise the O2/sec rate every second.
double RiseEachSecond(double perFrame);
// "+1.80e4 O2/sec each sec"
std::string Rise(double perFrame);
// The O2/sec rate that fills the bar, for a bar that fills `scale` per unit
// of the per-frame rate.
double FullRate(float scale);

}  // namespace oxygen_words
}  // namespace regrow::content
