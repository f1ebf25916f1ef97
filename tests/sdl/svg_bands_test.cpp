/*
 * Checks that rasterising an SVG in time slices gives the same pixels as SDL_image drawing it in
 * one go. Each picture in the asset folder is drawn both ways, then size, format, channels and
 * opacity are compared. A second test feeds in files that cannot be drawn and expects an immediate
 * end with no surface.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/sprites.h"
#include "platform/sdl/prerasteriser.h"
#include "platform/sdl/svg_bands.h"

namespace regrow {
namespace {

// The caller frees the surface. Null means the file did not open or could not be drawn. The stream
// is closed here because IMG_LoadSizedSVG_RW leaves that to its caller.
SDL_Surface* Whole(const std::string& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

// Channels that differ, and by how much at most.
struct Difference {
    long channels = 0;
    int most = 0;
};
// Both surfaces must have the same size and four bytes a pixel. Rows are found through each
// surface's own pitch, so padding bytes are never compared.
Difference Compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    for (int y = 0; y < a->h; ++y) {
        const Uint8* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const Uint8* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < 4 * a->w; ++x)
            if (pa[x] != pb[x]) {
                ++d.channels;
                d.most = std::max(d.most, std::abs(pa[x] - pb[x]));
            }
    }
    return d;
}

std::vector<std::string> EveryPicture() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content::AssetDir()))
        if (entry.path().extension() == ".svg") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Slices of every length: one step at a time, a few rows, all at once.
TEST(SvgBands, EveryPictureInSlicesIsTheWholeRasterisationBitForBit) {
    const auto files = EveryPicture();
    // Without a minimum, an empty folder would let the loops below pass having compared nothing.
    ASSERT_GT(files.size(), 50u);
    struct Size {
        int w, h;
        double sliceMs;
    };
    // Odd sizes, so that edges fall between sub-samples unlike at the art's own.
    const std::vector<Size> sizes = {{61, 61, 0}, {333, 517, 0.05}, {1080, 1920, 1000}};
    for (const std::string& file : files)
        for (const Size& size : sizes) {
            // Only the screen-sized art is drawn that large.
            const bool screen = file.find("_bg") != std::string::npos;
            if (size.w == 1080 && !screen) continue;
            SCOPED_TRACE(file + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            SDL_Surface* whole = Whole(file, size.w, size.h);
            ASSERT_NE(whole, nullptr) << IMG_GetError();
            sdl::SvgBands bands(file, size.w, size.h);
            // Counts only the calls that left work over, since the last one returns true and ends
            // the loop. At 61x61 with a budget of 0 ms there must be at least 62.
            int slices = 0;
            while (!bands.Work(size.sliceMs)) ++slices;
            SDL_Surface* sliced = bands.Take();
            ASSERT_NE(sliced, nullptr);
            ASSERT_EQ(sliced->w, whole->w);
            ASSERT_EQ(sliced->h, whole->h);
            ASSERT_EQ(sliced->format->format, whole->format->format);
            const Difference d = Compare(whole, sliced);
            EXPECT_EQ(d.channels, 0) << "differing by up to " << d.most << " after " << slices << " slices";
            EXPECT_EQ(bands.opaque(), sdl::IsOpaque(whole));
            if (size.sliceMs == 0) {
                EXPECT_GT(slices, sliced->h) << "a row a step";
            }
            SDL_FreeSurface(whole);
            SDL_FreeSurface(sliced);
        }
}

TEST(SvgBands, AFileThatIsNoPictureEndsAtOnceWithNone) {
    const std::string notSvg = std::filesystem::temp_directory_path() / "regrow-not-a-picture.svg";
    SDL_RWops* rw = SDL_RWFromFile(notSvg.c_str(), "wb");
    ASSERT_NE(rw, nullptr);
    SDL_RWwrite(rw, "not a picture", 1, 13);
    SDL_RWclose(rw);
    // One file exists with unusable content, the other is absent; both must finish on the first
    // Work call.
    for (const std::string& file : {notSvg, std::string("/no/such/picture.svg")}) {
        sdl::SvgBands bands(file, 40, 40);
        EXPECT_TRUE(bands.Work(1)) << file;
        EXPECT_EQ(bands.Take(), nullptr) << file;
    }
    std::filesystem::remove(notSvg);
}

}  // namespace
}  // namespace regrow
