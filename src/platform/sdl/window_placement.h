#pragma once
#include <optional>
#include <string>
#include <vector>

namespace regrow {
class PlayerSettings;
}

namespace regrow::sdl {

// A window's place on the desktop, in screen coordinates.
struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect&) const = default;
};

// The first window on a display: the logical screen's portrait shape at
// about 85 % of the display's usable height, centred in it.
WindowRect FirstWindow(const WindowRect& usable, int logicalW, int logicalH);

// The place a run remembered among the player's settings ("window.x",
// "window.y", "window.w", "window.h"), as the next run reads it back. Only a
// place that still shows enough of itself on one of the displays is taken (a
// monitor unplugged since must not leave the window out of reach), and it
// never grows beyond that display's usable area.
std::optional<WindowRect> RememberedWindow(const PlayerSettings& settings, const std::vector<WindowRect>& displays);
// The four values in one write.
void RememberWindow(PlayerSettings& settings, const WindowRect& r);

// Older builds kept the place in a file of its own ("x=", "y=", "w=", "h="
// lines). Settings with no place yet take it over; once they hold it on disk
// the old file is removed, so that it is never read again.
void TakeOverPlacementFile(PlayerSettings& settings, const std::string& oldPath);

}  // namespace regrow::sdl
