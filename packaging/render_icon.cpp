// Build-time tool: the application icon's PNG sizes drawn from its SVG.
//   regrow_render_icon ICON.svg SIZE OUT.png [SIZE OUT.png]...
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/svg_raster.h"

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s ICON.svg SIZE OUT.png [SIZE OUT.png]...\n", argv[0]);
        return 2;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        char* end = nullptr;
        long size = std::strtol(argv[i], &end, 10);
        if (!end || *end || size < 1 || size > 4096) {
            std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[i]);
            return 2;
        }
        std::string error;
        if (!regrow::sdl::RenderSvgToPng(argv[1], static_cast<int>(size), argv[i + 1], error)) {
            std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            return 1;
        }
    }
    return 0;
}
