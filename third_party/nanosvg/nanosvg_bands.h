/*
 * Copyright (c) 2013-14 Mikko Mononen memon@inside.org
 *
 * This software is provided 'as-is', without any express or implied
 * warranty.  In no event will the authors be held liable for any damages
 * arising from the use of this software.
 *
 * Permission is granted to anyone to use this software for any purpose,
 * including commercial applications, and to alter it and redistribute it
 * freely, subject to the following restrictions:
 *
 * 1. The origin of this software must not be misrepresented; you must not
 * claim that you wrote the original software. If you use this software
 * in a product, an acknowledgment in the product documentation would be
 * appreciated but is not required.
 * 2. Altered source versions must be plainly marked as such, and must not be
 * misrepresented as being the original software.
 * 3. This notice may not be removed or altered from any source distribution.
 *
 * ALTERED SOURCE: not part of nanosvg. The rasteriser of nanosvgrast.h
 * (SDL2_image 2.6.3's copy) split into steps, so that a picture can be
 * rasterised a few rows at a time with the same pixels as SDL_image's
 * IMG_LoadSizedSVG_RW.
 */
#ifndef NANOSVG_BANDS_H
#define NANOSVG_BANDS_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NSVGbands NSVGbands;

/* Parses SVG text (changed in place, NUL-terminated) as IMG_LoadSizedSVG_RW
 * does, for a picture fitted into width x height; the picture's own size in
 * pixels is given in *w, *h. Null when it cannot be parsed. */
NSVGbands* nsvgBandsParse(char* text, int width, int height, int* w, int* h);

/* Rasterises into dst (w x h pixels of RGBA, stride bytes a row), which must
 * stay until the end. */
void nsvgBandsTarget(NSVGbands* b, unsigned char* dst, int stride);

/* One step: a shape's outline turned into edges, or a row of pixels made.
 * Returns 1 once the picture is whole (and steps do nothing more). */
int nsvgBandsStep(NSVGbands* b);

/* Rows made so far: their alpha is final (their colour may still change
 * where the alpha is 0). */
int nsvgBandsRowsMade(const NSVGbands* b);

void nsvgBandsDelete(NSVGbands* b);

#ifdef __cplusplus
}
#endif

#endif
