/*
 * Draws line charts into an in-memory RGB image and encodes them as PNG, with stb_image_write
 * compiled in here as static functions. Plot settles the axis ranges from the data or from fixed
 * limits, maps values to pixels through two lambdas, then paints back to front: grid and tick
 * text, axes, markers, series, title, legend. Lines, boxes and text all end in Raster::Pixel,
 * which clips at the image edge. EncodePng and SavePng turn the finished raster into bytes or a
 * file.
 */
#include "autoplay/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace regrow::report {

namespace {
// 5x7 glyphs, one string per row, '#' for a dot.
struct Glyph {
    char c;
    // Print reads columns 0 to 4 of all seven rows, so each string needs at least five characters.
    const char* rows[7];
};
const Glyph kFont[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'%', {"##   ", "##  #", "   # ", "  #  ", " #   ", "#  ##", "   ##"}},
    {'/', {"     ", "    #", "   # ", "  #  ", " #   ", "#    ", "     "}},
    {'(', {"   # ", "  #  ", " #   ", " #   ", " #   ", "  #  ", "   # "}},
    {')', {" #   ", "  #  ", "   # ", "   # ", "   # ", "  #  ", " #   "}},
    {'=', {"     ", "     ", "#####", "     ", "#####", "     ", "     "}},
    {'>', {" #   ", "  #  ", "   # ", "    #", "   # ", "  #  ", " #   "}},
    {'_', {"     ", "     ", "     ", "     ", "     ", "     ", "#####"}},
};
// Folds a-z to upper case because the table has no lower-case glyphs; this also prints the
// exponent of a tick such as 2e+06. Returns null for a character without a glyph, such as a space.
const Glyph* Find(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (auto& g : kFont)
        if (g.c == c) return &g;
    return nullptr;
}

std::string TickText(double v) {
    char buf[32];
    double a = std::abs(v);
    if (a >= 1e6 || (a > 0 && a < 1e-2))
        std::snprintf(buf, sizeof buf, "%.0e", v);
    else if (a >= 100 || a == std::floor(a))
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.2g", v);
    return buf;
}
}  // namespace

// Pixels lie row by row from the top, three bytes each: in an image 1000 wide, pixel (2, 1) starts
// at byte (1 * 1000 + 2) * 3 = 3006.
Raster::Raster(int w, int h, Rgb bg) : w_(w), h_(h), rgb_(static_cast<std::size_t>(w * h * 3)) {
    for (std::size_t i = 0; i < rgb_.size(); i += 3) {
        rgb_[i] = bg.r;
        rgb_[i + 1] = bg.g;
        rgb_[i + 2] = bg.b;
    }
}

void Raster::Pixel(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    auto i = static_cast<std::size_t>((y * w_ + x) * 3);
    rgb_[i] = c.r;
    rgb_[i + 1] = c.g;
    rgb_[i + 2] = c.b;
}

// Does no range check, unlike Pixel: x and y must lie inside the image.
Rgb Raster::At(int x, int y) const {
    auto i = static_cast<std::size_t>((y * w_ + x) * 3);
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

// Steps along the longer axis by less than a pixel, up to the step cap, so the line has no gaps.
// Both end points are drawn, as t runs from 0 to 1.
void Raster::Line(double x0, double y0, double x1, double y1, Rgb c, int thickness) {
    double dx = x1 - x0, dy = y1 - y0;
    int steps = static_cast<int>(std::max(std::abs(dx), std::abs(dy))) + 1;
    if (steps > 100000) steps = 100000;
    for (int i = 0; i <= steps; ++i) {
        double t = steps ? double(i) / steps : 0;
        int x = static_cast<int>(std::lround(x0 + dx * t)), y = static_cast<int>(std::lround(y0 + dy * t));
        // The dot is a square shifted by half its size: thickness 2 covers x - 1 and x, thickness
        // 1 only x.
        for (int ox = 0; ox < thickness; ++ox)
            for (int oy = 0; oy < thickness; ++oy) Pixel(x + ox - thickness / 2, y + oy - thickness / 2, c);
    }
}

// Clamping the loop bounds first means an oversized box costs only its visible part. Reversed
// corners draw nothing.
void Raster::Box(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = std::max(0, y0); y <= std::min(h_ - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(w_ - 1, x1); ++x) Pixel(x, y, c);
}

void Raster::Print(int x, int y, std::string_view text, Rgb c, int scale) {
    for (char ch : text) {
        if (const Glyph* g = Find(ch))
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row][col] == '#')
                        Box(x + col * scale, y + row * scale, x + col * scale + scale - 1, y + row * scale + scale - 1,
                            c);
        // Five dots and a blank column, the same cell TextWidth counts. Unknown characters advance
        // too, or aligned text would drift from its measured width.
        x += 6 * scale;
    }
}

std::vector<std::uint8_t> Raster::EncodePng() const {
    std::vector<std::uint8_t> out;
    auto append = [](void* context, void* data, int size) {
        auto& to = *static_cast<std::vector<std::uint8_t>*>(context);
        auto* bytes = static_cast<const std::uint8_t*>(data);
        to.insert(to.end(), bytes, bytes + size);
    };
    // The last argument is the row stride in bytes. A failure empties the vector, which SavePng
    // takes as the error sign.
    if (!stbi_write_png_to_func(append, &out, w_, h_, 3, rgb_.data(), w_ * 3)) out.clear();
    return out;
}

bool Raster::SavePng(const std::string& path) const {
    auto png = EncodePng();
    if (png.empty()) return false;
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(f);
}

Raster Plot(const PlotSpec& spec, int w, int h) {
    const Rgb bg{252, 251, 245}, ink{40, 44, 40}, grid{225, 225, 215};
    Raster r(w, h, bg);
    // At the default 1000x560 the plot area spans x 110 to 970 and y 50 to 490; the margins hold
    // the labels and the title.
    const int left = 110, right = w - 30, top = 50, bottom = h - 70;
    // Starts inverted so the first point sets both ends. Still inverted after the loop means that
    // no point was usable.
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    for (auto& s : spec.series)
        for (std::size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
            // A log axis has no place for zero or below; the negated test drops NaN as well.
            if (spec.logY && !(s.y[i] > 0)) continue;
            xmin = std::min(xmin, s.x[i]);
            xmax = std::max(xmax, s.x[i]);
            ymin = std::min(ymin, s.y[i]);
            ymax = std::max(ymax, s.y[i]);
        }
    if (xmin > xmax) xmin = 0, xmax = 1;
    // Data from minute 1 to 300 starts at 0, since 1 is under 5% of 300 (15); data from 100 to 300
    // keeps its own start.
    if (xmin > 0 && xmin < 0.05 * xmax) xmin = 0;  // time axes start at zero
    // One nonzero limit replaces both ends, so a fixed range of 0 to 1 works although yMin is 0.
    if (spec.yMin != 0 || spec.yMax != 0) ymin = spec.yMin, ymax = spec.yMax;
    // Covers a chart without points as well as fixed limits given in reverse.
    if (ymin > ymax) ymin = 0, ymax = 1;
    if (spec.logY) {
        // Widens the range to whole decades: 3 to 4500 becomes 1 to 10000. The 1e-9 floor keeps
        // the logarithm finite, and ymin * 10 below ensures at least one decade, so Y never
        // divides by zero.
        ymin = std::pow(10, std::floor(std::log10(std::max(ymin, 1e-9))));
        ymax = std::pow(10, std::ceil(std::log10(std::max(ymax, ymin * 10))));
    } else if (ymax == ymin) {
        // A flat series, such as a tap count still at 0, needs some height for Y to divide by.
        ymax = ymin + 1;
    }
    if (xmax == xmin) xmax = xmin + 1;
    // With x from 0 to 300 at the default width, 150 lands at 110 + 0.5 * 860 = 540.
    auto X = [&](double x) { return left + (x - xmin) / (xmax - xmin) * (right - left); };
    auto Y = [&](double y) {
        double u = spec.logY ? (std::log10(y) - std::log10(ymin)) / (std::log10(ymax) - std::log10(ymin))
                             : (y - ymin) / (ymax - ymin);
        // Pixel rows grow downwards, so larger values move up from the bottom edge.
        return bottom - u * (bottom - top);
    };
    // Grid and ticks.
    if (spec.logY) {
        // The slack keeps the top decade when repeated multiplication lands slightly above ymax.
        for (double v = ymin; v <= ymax * 1.0001; v *= 10) {
            r.Line(left, Y(v), right, Y(v), grid);
            std::string t = TickText(v);
            r.Print(left - 10 - Raster::TextWidth(t), static_cast<int>(Y(v)) - 7, t, ink);
        }
    } else {
        for (int i = 0; i <= 5; ++i) {
            double v = ymin + (ymax - ymin) * i / 5;
            r.Line(left, Y(v), right, Y(v), grid);
            std::string t = TickText(v);
            r.Print(left - 10 - Raster::TextWidth(t), static_cast<int>(Y(v)) - 7, t, ink);
        }
    }
    for (int i = 0; i <= 6; ++i) {
        double v = xmin + (xmax - xmin) * i / 6;
        r.Line(X(v), top, X(v), bottom, grid);
        std::string t = TickText(v);
        r.Print(static_cast<int>(X(v)) - Raster::TextWidth(t) / 2, bottom + 10, t, ink);
    }
    r.Line(left, bottom, right, bottom, ink, 2);
    r.Line(left, top, left, bottom, ink, 2);
    for (auto& m : spec.markers) {
        // An out-of-range marker is left out rather than clamped, which would show it at a false
        // height.
        if (m.y < ymin || m.y > ymax) continue;
        for (int x = left; x < right; x += 12) r.Line(x, Y(m.y), std::min(right, x + 6), Y(m.y), Rgb{150, 110, 40}, 2);
        r.Print(right - Raster::TextWidth(m.label) - 4, static_cast<int>(Y(m.y)) - 18, m.label, Rgb{150, 110, 40});
    }
    for (auto& s : spec.series) {
        bool have = false;
        double px = 0, py = 0;
        for (std::size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
            if (spec.logY && !(s.y[i] > 0)) {
                // Breaks the line here so that no segment bridges the dropped point.
                have = false;
                continue;
            }
            // When fixed limits are narrower than the data, clamping runs the line along the
            // plot's edge instead of across the labels.
            double x = X(s.x[i]), y = Y(std::clamp(s.y[i], ymin, ymax));
            if (have) r.Line(px, py, x, y, s.color, 2);
            px = x, py = y, have = true;
        }
    }
    r.Print(left, 16, spec.title, ink, 3);
    r.Print((left + right) / 2 - Raster::TextWidth(spec.xLabel) / 2, h - 30, spec.xLabel, ink);
    int ly = top + 8;
    for (auto& s : spec.series) {
        // Each name is right-aligned by its own width, with its colour swatch just to the left.
        int lx = right - 24 - Raster::TextWidth(s.name);
        r.Box(lx - 26, ly + 4, lx - 8, ly + 9, s.color);
        r.Print(lx, ly, s.name, ink);
        ly += 22;
    }
    return r;
}

}  // namespace regrow::report
