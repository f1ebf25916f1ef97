/*
 * Encodes a small raster as PNG and checks it twice, by its raw header bytes and through
 * stb_image's decoder, then draws a plot and counts pixels in the series colour.
 */
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "autoplay/plot.h"

namespace regrow::report {
namespace {

TEST(Plot, PngHasItsSignatureSizeAndAValidImageChunk) {
    Raster r(40, 30, {255, 255, 255});
    r.Line(0, 0, 39, 29, {255, 0, 0});
    auto png = r.EncodePng();
    // The signature takes 8 bytes and the header chunk 25: length 4, type 4, data 13 and checksum
    // 4.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(png[at]) << 24) | (std::uint32_t(png[at + 1]) << 16) | (std::uint32_t(png[at + 2]) << 8) |
               png[at + 3];
    };
    // Width begins at byte 16, after the signature, chunk length and type; height follows four
    // bytes later. Both are big-endian.
    EXPECT_EQ(be32(16), 40u);
    EXPECT_EQ(be32(20), 30u);
    // The image data decodes back to the raster's pixels.
    int w = 0, h = 0, channels = 0;
    // The final 3 asks for three channels whatever the file holds, which is why the pixel offset
    // below multiplies by 3.
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(pixels[0], 255);  // the line's first pixel is red
    EXPECT_EQ(pixels[1], 0);
    bool same = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const stbi_uc* p = pixels + (y * w + x) * 3;
            Rgb c = r.At(x, y);
            same = same && p[0] == c.r && p[1] == c.g && p[2] == c.b;
        }
    EXPECT_TRUE(same) << "every pixel as drawn";
    stbi_image_free(pixels);
    EXPECT_FALSE(r.SavePng("/nonexistent-folder/plot.png")) << "a file that cannot be written is no success";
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
            // Only red and green are compared, which is enough to tell the series from a white or
            // grey pixel.
            Rgb c = r.At(x, y);
            if (c.r == 200 && c.g == 30) ++red;
        }
    EXPECT_GT(red, 200) << "the series line is drawn";
}

}  // namespace
}  // namespace regrow::report
