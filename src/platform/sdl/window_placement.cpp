#include "platform/sdl/window_placement.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace regrow::sdl {

namespace {
constexpr int kMinSide = 120;   // smaller than this is no usable window
constexpr int kMinShown = 100;  // pixels of the window that must stay on a display

std::optional<int> Number(std::string_view v) {
    int n = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return std::nullopt;
    return n;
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

std::optional<WindowRect> RememberedWindow(std::string_view text, const std::vector<WindowRect>& displays) {
    std::optional<int> x, y, w, h;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = line.substr(0, eq);
        auto value = Number(line.substr(eq + 1));
        if (key == "x")
            x = value;
        else if (key == "y")
            y = value;
        else if (key == "w")
            w = value;
        else if (key == "h")
            h = value;
    }
    if (!x || !y || !w || !h || *w < kMinSide || *h < kMinSide) return std::nullopt;
    for (const WindowRect& d : displays) {
        WindowRect r{*x, *y, std::min(*w, d.w), std::min(*h, d.h)};
        int shownW = Overlap(r.x, r.x + r.w, d.x, d.x + d.w);
        int shownH = Overlap(r.y, r.y + r.h, d.y, d.y + d.h);
        // Its top edge (where it is dragged) must be on the display.
        bool topOnDisplay = r.y >= d.y && r.y < d.y + d.h;
        if (shownW >= std::min(kMinShown, r.w) && shownH >= std::min(kMinShown, r.h) && topOnDisplay) return r;
    }
    return std::nullopt;
}

std::string PlacementText(const WindowRect& r) {
    return "x=" + std::to_string(r.x) + "\ny=" + std::to_string(r.y) + "\nw=" + std::to_string(r.w) +
           "\nh=" + std::to_string(r.h) + "\n";
}

std::optional<std::string> ReadPlacementFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WritePlacementFile(const std::string& path, const WindowRect& r) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << PlacementText(r);
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (!ec) return true;
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    return false;
}

}  // namespace regrow::sdl
