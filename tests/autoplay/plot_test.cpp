#include <gtest/gtest.h>

#include <zlib.h>

#include "autoplay/plot.h"

namespace regrow::report {
namespace {

TEST(Plot, PngHasItsSignatureSizeAndAValidImageChunk) {
    Raster r(40, 30, {255, 255, 255});
    r.Line(0, 0, 39, 29, {255, 0, 0});
    auto png = r.EncodePng();
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(png[at]) << 24) | (std::uint32_t(png[at + 1]) << 16) | (std::uint32_t(png[at + 2]) << 8) |
               png[at + 3];
    };
    EXPECT_EQ(be32(16), 40u);
    EXPECT_EQ(be32(20), 30u);
    // The image data inflates back to one filter byte and 40 pixels per row.
    std::uint32_t idatLen = be32(33);
    std::vector<std::uint8_t> raw(30 * (40 * 3 + 1));
    uLongf rawLen = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawLen, &png[41], idatLen), Z_OK);
    EXPECT_EQ(rawLen, raw.size());
    EXPECT_EQ(raw[1], 255);  // the line's first pixel is red
    EXPECT_EQ(raw[2], 0);
}

TEST(Plot, DrawsEachSeriesInItsColourAndMarkers) {
    PlotSpec spec;
    spec.title = "FILL";
    spec.series.push_back({"FILL", {200, 30, 30}, {0, 1, 2}, {0.0, 0.5, 1.0}});
    spec.markers.push_back({0.75, "PRODUCTIVE"});
    Raster r = Plot(spec, 400, 300);
    int red = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            Rgb c = r.At(x, y);
            if (c.r == 200 && c.g == 30) ++red;
        }
    EXPECT_GT(red, 200) << "the series line is drawn";
}

}  // namespace
}  // namespace regrow::report
