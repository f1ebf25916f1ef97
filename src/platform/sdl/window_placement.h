#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace regrow::sdl {

// A window's place on the desktop, in screen coordinates.
struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect&) const = default;
};

// The first window on a display: the logical screen's portrait shape at
// about 85 % of the display's usable height, centred in it.
WindowRect FirstWindow(const WindowRect& usable, int logicalW, int logicalH);

// The place a run remembered, as the next run reads it back. Only a place
// that still shows enough of itself on one of the displays is taken (a
// monitor unplugged since must not leave the window out of reach), and it
// never grows beyond that display's usable area.
std::optional<WindowRect> RememberedWindow(std::string_view text, const std::vector<WindowRect>& displays);

// The small settings file beside the save: "x=..", "y=..", "w=..", "h=.." lines.
std::string PlacementText(const WindowRect& r);
std::optional<std::string> ReadPlacementFile(const std::string& path);
// Writes through a temporary file, so a crash never leaves half a file.
bool WritePlacementFile(const std::string& path, const WindowRect& r);

}  // namespace regrow::sdl
