#include "platform/sdl/window_placement.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <utility>

#include "platform/core/charconv.h"
#include "platform/services/player_settings.h"

namespace regrow::sdl {

namespace {
constexpr int kMinSide = 120;   // smaller than this is no usable window
constexpr int kMinShown = 100;  // pixels of the window that must stay on a display

// The settings' keys, and the old file's, in the order x, y, w, h.
constexpr std::array<std::string_view, 4> kKeys = {"window.x", "window.y", "window.w", "window.h"};
constexpr std::array<std::string_view, 4> kOldKeys = {"x", "y", "w", "h"};

std::optional<int> Number(std::string_view v) {
    int n = 0;
    if (!port::ReadWhole(v, n)) return std::nullopt;
    return n;
}

// All four numbers under `keys`, or nothing.
std::optional<WindowRect> Read(const PlayerSettings& s, const std::array<std::string_view, 4>& keys) {
    std::array<int, 4> v{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto n = Number(s.Get(keys[i]));
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    return WindowRect{v[0], v[1], v[2], v[3]};
}

int Overlap(int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }
}  // namespace

WindowRect FirstWindow(const WindowRect& usable, int logicalW, int logicalH) {
    int h = usable.h * 85 / 100;
    int w = static_cast<int>(static_cast<long long>(h) * logicalW / logicalH);
    if (w > usable.w) {  // a display turned on its side: the width decides
        w = usable.w * 85 / 100;
        h = static_cast<int>(static_cast<long long>(w) * logicalH / logicalW);
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    return {usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2, w, h};
}

std::optional<WindowRect> RememberedWindow(const PlayerSettings& settings, const std::vector<WindowRect>& displays) {
    const auto saved = Read(settings, kKeys);
    if (!saved || saved->w < kMinSide || saved->h < kMinSide) return std::nullopt;
    for (const WindowRect& d : displays) {
        WindowRect r{saved->x, saved->y, std::min(saved->w, d.w), std::min(saved->h, d.h)};
        int shownW = Overlap(r.x, r.x + r.w, d.x, d.x + d.w);
        int shownH = Overlap(r.y, r.y + r.h, d.y, d.y + d.h);
        // Its top edge (where it is dragged) must be on the display.
        bool topOnDisplay = r.y >= d.y && r.y < d.y + d.h;
        if (shownW >= std::min(kMinShown, r.w) && shownH >= std::min(kMinShown, r.h) && topOnDisplay) return r;
    }
    return std::nullopt;
}

void RememberWindow(PlayerSettings& settings, const WindowRect& r) {
    const int v[] = {r.x, r.y, r.w, r.h};
    std::vector<std::pair<std::string, std::string>> values;
    for (std::size_t i = 0; i < kKeys.size(); ++i) values.emplace_back(kKeys[i], std::to_string(v[i]));
    settings.SetAll(values);
}

void TakeOverPlacementFile(PlayerSettings& settings, const std::string& oldPath) {
    if (oldPath.empty()) return;
    for (std::string_view key : kKeys)
        if (settings.Has(key)) return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(oldPath, ec))) return;  // not through a link
    // Both files are "key=value" lines: the old one is read as settings,
    // and never set, so never written.
    const PlayerSettings old(oldPath);
    const auto place = Read(old, kOldKeys);
    if (!place) return;  // nothing of it can be used: left as the player made it
    RememberWindow(settings, *place);
    if (!settings.path().empty() && !settings.writeFailed()) std::filesystem::remove(oldPath, ec);
}

}  // namespace regrow::sdl
