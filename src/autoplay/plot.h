#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace regrow::report {

struct Rgb {
    std::uint8_t r, g, b;
};

// A small raster with lines, boxes and a built-in pixel font: enough to draw
// the balance plots without a plotting tool.
class Raster {
public:
    Raster(int w, int h, Rgb background);
    int width() const { return w_; }
    int height() const { return h_; }
    void Pixel(int x, int y, Rgb c);
    Rgb At(int x, int y) const;
    void Line(double x0, double y0, double x1, double y1, Rgb c, int thickness = 1);
    void Box(int x0, int y0, int x1, int y1, Rgb c);  // filled, inclusive
    // Text in the pixel font (5x7 glyphs, upper case), `scale` pixels per dot.
    void Print(int x, int y, std::string_view text, Rgb c, int scale = 2);
    static int TextWidth(std::string_view text, int scale = 2) { return static_cast<int>(text.size()) * 6 * scale; }
    bool SavePng(const std::string& path) const;
    std::vector<std::uint8_t> EncodePng() const;

private:
    int w_, h_;
    std::vector<std::uint8_t> rgb_;
};

struct Series {
    std::string name;
    Rgb color;
    std::vector<double> x, y;
};

struct Marker {
    double y;
    std::string label;
};

struct PlotSpec {
    std::string title;
    std::string xLabel = "MINUTES";
    std::vector<Series> series;
    std::vector<Marker> markers;  // horizontal lines
    bool logY = false;
    double yMin = 0, yMax = 0;  // both 0: from the data
};

// Draws a line plot with axes, ticks, markers and a legend.
Raster Plot(const PlotSpec& spec, int w = 1000, int h = 560);

}  // namespace regrow::report
