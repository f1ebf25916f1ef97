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
 * ALTERED SOURCE: not part of nanosvg. nsvgRasterize, nsvg__rasterizeSortedEdges
 * and nsvg__unpremultiplyAlpha of nanosvgrast.h rewritten as steps: every
 * shape's edges are made first (in the whole picture's coordinates, as the
 * whole run makes them), then each row is composited through every shape in
 * turn, each shape keeping its active edges from row to row exactly as the
 * whole run steps them, and a row's alpha is fixed once the rows around it
 * are done. The pixels are those of the whole run, bit for bit.
 */

/* The C library as SDL_image's IMG_svg.c maps it for nanosvg (the same
 * functions give the same numbers). */
#include <SDL.h>

#define free SDL_free
#define malloc SDL_malloc
#undef memcpy
#define memcpy SDL_memcpy
#undef memset
#define memset SDL_memset
#define qsort SDL_qsort
#define realloc SDL_realloc
#define sscanf SDL_sscanf
#undef strchr
#define strchr SDL_strchr
#undef strcmp
#define strcmp SDL_strcmp
#undef strncmp
#define strncmp SDL_strncmp
#undef strncpy
#define strncpy SDL_strlcpy
#define strlen SDL_strlen
#define strstr SDL_strstr
#define strtol SDL_strtol
#define strtoll SDL_strtoll
#define acosf SDL_acosf
#define atan2f SDL_atan2f
#define cosf SDL_cosf
#define ceilf SDL_ceilf
#define fabs SDL_fabs
#define fabsf SDL_fabsf
#define floorf SDL_floorf
#define fmodf SDL_fmodf
#define pow SDL_pow
#define sinf SDL_sinf
#define sqrt SDL_sqrt
#define sqrtf SDL_sqrtf
#define tanf SDL_tanf
#define roundf SDL_roundf
#ifndef FLT_MAX
#define FLT_MAX 3.402823466e+38F
#endif

#undef HAVE_STDIO_H
#define NSVG_EXPORT static
#define NANOSVG_IMPLEMENTATION
#include "nanosvg.h"
#define NANOSVGRAST_IMPLEMENTATION
#include "nanosvgrast.h"

#include "nanosvg_bands.h"

/* One shape's fill or stroke: its edges sorted by their top, the next to
 * become active, and the active ones in the order of the whole run's list. */
typedef struct NSVGbandLayer {
    NSVGedge* edges;
    int nedges;
    int next;
    NSVGactiveEdge* active;
    int nactive, cactive;
    char fillRule;
    NSVGcachedPaint cache;
} NSVGbandLayer;

struct NSVGbands {
    NSVGimage* image;
    NSVGrasterizer* r;
    NSVGshape* shape; /* the next to make edges for */
    NSVGbandLayer* layers;
    int nlayers, clayers;
    int first; /* layers before it have no rows left */
    float scale;
    int w, h, stride;
    unsigned char* dst;
    unsigned char* scanline;
    int y; /* the next row to composite */
    int done;
};

NSVGbands* nsvgBandsParse(char* text, int width, int height, int* w, int* h)
{
    NSVGbands* b;
    NSVGimage* image = nsvgParse(text, "px", 96.0f);
    float scale = 1.0f;
    if (image == NULL) return NULL;
    if (image->width <= 0.0f || image->height <= 0.0f) {
        nsvgDelete(image);
        return NULL;
    }
    /* As IMG_LoadSizedSVG_RW sizes it. */
    if (width > 0 && height > 0) {
        float scale_x = (float)width / image->width;
        float scale_y = (float)height / image->height;
        scale = SDL_min(scale_x, scale_y);
    } else if (width > 0) {
        scale = (float)width / image->width;
    } else if (height > 0) {
        scale = (float)height / image->height;
    }
    b = (NSVGbands*)malloc(sizeof(NSVGbands));
    if (b == NULL) {
        nsvgDelete(image);
        return NULL;
    }
    memset(b, 0, sizeof(NSVGbands));
    b->image = image;
    b->shape = image->shapes;
    b->scale = scale;
    b->w = (int)SDL_ceilf(image->width * scale);
    b->h = (int)SDL_ceilf(image->height * scale);
    b->r = nsvgCreateRasterizer();
    if (b->r == NULL) {
        nsvgBandsDelete(b);
        return NULL;
    }
    *w = b->w;
    *h = b->h;
    return b;
}

void nsvgBandsTarget(NSVGbands* b, unsigned char* dst, int stride)
{
    b->dst = dst;
    b->stride = stride;
}

void nsvgBandsDelete(NSVGbands* b)
{
    int i;
    if (b == NULL) return;
    for (i = 0; i < b->nlayers; i++) {
        free(b->layers[i].edges);
        free(b->layers[i].active);
    }
    free(b->layers);
    free(b->scanline);
    nsvgDeleteRasterizer(b->r);
    nsvgDelete(b->image);
    free(b);
}

/* The edges the rasteriser holds become a layer, moved and sorted as
 * nsvgRasterize does them. */
static int nsvgb__addLayer(NSVGbands* b, NSVGpaint* paint, float opacity, char fillRule)
{
    NSVGrasterizer* r = b->r;
    NSVGbandLayer* L;
    int i;
    if (r->nedges == 0) return 1; /* draws nothing */
    for (i = 0; i < r->nedges; i++) {
        NSVGedge* e = &r->edges[i];
        e->x0 = 0.0f + e->x0;
        e->y0 = (0.0f + e->y0) * NSVG__SUBSAMPLES;
        e->x1 = 0.0f + e->x1;
        e->y1 = (0.0f + e->y1) * NSVG__SUBSAMPLES;
    }
    qsort(r->edges, r->nedges, sizeof(NSVGedge), nsvg__cmpEdge);
    if (b->nlayers == b->clayers) {
        int c = b->clayers > 0 ? b->clayers * 2 : 32;
        NSVGbandLayer* grown = (NSVGbandLayer*)realloc(b->layers, sizeof(NSVGbandLayer) * c);
        if (grown == NULL) return 0;
        b->layers = grown;
        b->clayers = c;
    }
    L = &b->layers[b->nlayers];
    memset(L, 0, sizeof(NSVGbandLayer));
    L->edges = (NSVGedge*)malloc(sizeof(NSVGedge) * r->nedges);
    if (L->edges == NULL) return 0;
    memcpy(L->edges, r->edges, sizeof(NSVGedge) * r->nedges);
    L->nedges = r->nedges;
    L->fillRule = fillRule;
    nsvg__initPaint(&L->cache, paint, opacity);
    b->nlayers++;
    return 1;
}

/* The next visible shape's fill and stroke, as nsvgRasterize makes them. */
static int nsvgb__flattenNext(NSVGbands* b)
{
    NSVGrasterizer* r = b->r;
    NSVGshape* shape = b->shape;
    b->shape = shape->next;
    if (!(shape->flags & NSVG_FLAGS_VISIBLE)) return 1;
    if (shape->fill.type != NSVG_PAINT_NONE) {
        nsvg__resetPool(r);
        r->freelist = NULL;
        r->nedges = 0;
        nsvg__flattenShape(r, shape, b->scale);
        if (!nsvgb__addLayer(b, &shape->fill, shape->opacity, shape->fillRule)) return 0;
    }
    if (shape->stroke.type != NSVG_PAINT_NONE && (shape->strokeWidth * b->scale) > 0.01f) {
        nsvg__resetPool(r);
        r->freelist = NULL;
        r->nedges = 0;
        nsvg__flattenShapeStroke(r, shape, b->scale);
        if (!nsvgb__addLayer(b, &shape->stroke, shape->opacity, NSVG_FILLRULE_NONZERO)) return 0;
    }
    return 1;
}

/* nsvg__fillActiveEdges over the active edges in order. */
static void nsvgb__fill(NSVGbands* b, NSVGbandLayer* L, int maxWeight, int* xmin, int* xmax)
{
    int x0 = 0, w = 0, i;
    if (L->fillRule == NSVG_FILLRULE_NONZERO) {
        for (i = 0; i < L->nactive; i++) {
            const NSVGactiveEdge* e = &L->active[i];
            if (w == 0) {
                x0 = e->x;
                w += e->dir;
            } else {
                int x1 = e->x;
                w += e->dir;
                if (w == 0) nsvg__fillScanline(b->scanline, b->w, x0, x1, maxWeight, xmin, xmax);
            }
        }
    } else if (L->fillRule == NSVG_FILLRULE_EVENODD) {
        for (i = 0; i < L->nactive; i++) {
            const NSVGactiveEdge* e = &L->active[i];
            if (w == 0) {
                x0 = e->x;
                w = 1;
            } else {
                int x1 = e->x;
                w = 0;
                nsvg__fillScanline(b->scanline, b->w, x0, x1, maxWeight, xmin, xmax);
            }
        }
    }
}

/* Row y of one layer: nsvg__rasterizeSortedEdges's loop body. */
static int nsvgb__layerRow(NSVGbands* b, NSVGbandLayer* L, int y)
{
    const int maxWeight = (255 / NSVG__SUBSAMPLES);
    int xmin = b->w, xmax = 0, s, i, n;
    for (s = 0; s < NSVG__SUBSAMPLES; ++s) {
        float scany = (float)(y * NSVG__SUBSAMPLES + s) + 0.5f;
        /* Those ending before this scanline go, the others step on. */
        n = 0;
        for (i = 0; i < L->nactive; i++) {
            NSVGactiveEdge z = L->active[i];
            if (z.ey <= scany) continue;
            z.x += z.dx;
            L->active[n++] = z;
        }
        L->nactive = n;
        /* The list's bubble sort swaps only unequal neighbours: a stable sort. */
        for (i = 1; i < n; i++) {
            NSVGactiveEdge z = L->active[i];
            int j = i;
            while (j > 0 && L->active[j - 1].x > z.x) {
                L->active[j] = L->active[j - 1];
                --j;
            }
            L->active[j] = z;
        }
        while (L->next < L->nedges && L->edges[L->next].y0 <= scany) {
            NSVGedge* e = &L->edges[L->next];
            if (e->y1 > scany) {
                NSVGactiveEdge z;
                float dxdy = (e->x1 - e->x0) / (e->y1 - e->y0);
                int at;
                if (dxdy < 0)
                    z.dx = (int)(-floorf(NSVG__FIX * -dxdy));
                else
                    z.dx = (int)floorf(NSVG__FIX * dxdy);
                z.x = (int)floorf(NSVG__FIX * (e->x0 + dxdy * (scany - e->y0)));
                z.ey = e->y1;
                z.next = NULL;
                z.dir = e->dir;
                /* Where the list insertion puts it: first, when before the
                 * head; else after the head and every one left of it. */
                if (L->nactive == 0 || z.x < L->active[0].x) {
                    at = 0;
                } else {
                    at = 1;
                    while (at < L->nactive && L->active[at].x < z.x) ++at;
                }
                if (L->nactive == L->cactive) {
                    int c = L->cactive > 0 ? L->cactive * 2 : 16;
                    NSVGactiveEdge* grown = (NSVGactiveEdge*)realloc(L->active, sizeof(NSVGactiveEdge) * c);
                    if (grown == NULL) return 0;
                    L->active = grown;
                    L->cactive = c;
                }
                SDL_memmove(&L->active[at + 1], &L->active[at], sizeof(NSVGactiveEdge) * (L->nactive - at));
                L->active[at] = z;
                L->nactive++;
            }
            L->next++;
        }
        if (L->nactive > 0) nsvgb__fill(b, L, maxWeight, &xmin, &xmax);
    }
    if (xmin < 0) xmin = 0;
    if (xmax > b->w - 1) xmax = b->w - 1;
    if (xmin <= xmax) {
        nsvg__scanlineSolid(&b->dst[y * b->stride] + xmin * 4, xmax - xmin + 1, &b->scanline[xmin], xmin, y, 0.0f, 0.0f,
                            b->scale, &L->cache);
        memset(&b->scanline[xmin], 0, xmax - xmin + 1);
    }
    return 1;
}

/* nsvg__unpremultiplyAlpha's first pass, on one row. */
static void nsvgb__unpremultiplyRow(NSVGbands* b, int y)
{
    unsigned char* row = &b->dst[y * b->stride];
    int x;
    for (x = 0; x < b->w; x++) {
        int r = row[0], g = row[1], bl = row[2], a = row[3];
        if (a != 0) {
            row[0] = (unsigned char)(r * 255 / a);
            row[1] = (unsigned char)(g * 255 / a);
            row[2] = (unsigned char)(bl * 255 / a);
        }
        row += 4;
    }
}

/* Its second pass, on one row: the rows either side are unpremultiplied. */
static void nsvgb__defringeRow(NSVGbands* b, int y)
{
    const int w = b->w, h = b->h, stride = b->stride;
    unsigned char* row = &b->dst[y * stride];
    int x;
    for (x = 0; x < w; x++) {
        int r = 0, g = 0, bl = 0, a = row[3], n = 0;
        if (a == 0) {
            if (x - 1 > 0 && row[-1] != 0) {
                r += row[-4];
                g += row[-3];
                bl += row[-2];
                n++;
            }
            if (x + 1 < w && row[7] != 0) {
                r += row[4];
                g += row[5];
                bl += row[6];
                n++;
            }
            if (y - 1 > 0 && row[-stride + 3] != 0) {
                r += row[-stride];
                g += row[-stride + 1];
                bl += row[-stride + 2];
                n++;
            }
            if (y + 1 < h && row[stride + 3] != 0) {
                r += row[stride];
                g += row[stride + 1];
                bl += row[stride + 2];
                n++;
            }
            if (n > 0) {
                row[0] = (unsigned char)(r / n);
                row[1] = (unsigned char)(g / n);
                row[2] = (unsigned char)(bl / n);
            }
        }
        row += 4;
    }
}

/* Whether a layer has nothing to do on row y (its state stays as it is). */
static int nsvgb__idle(const NSVGbandLayer* L, int y)
{
    const float last = (float)(y * NSVG__SUBSAMPLES + NSVG__SUBSAMPLES - 1) + 0.5f;
    return L->nactive == 0 && (L->next >= L->nedges || L->edges[L->next].y0 > last);
}

int nsvgBandsRowsMade(const NSVGbands* b) { return b->y; }

int nsvgBandsStep(NSVGbands* b)
{
    int i, y;
    if (b->done) return 1;
    if (b->shape != NULL) {
        if (!nsvgb__flattenNext(b)) b->done = 1;
        return b->done;
    }
    if (b->scanline == NULL && b->w > 0) {
        b->scanline = (unsigned char*)malloc(b->w);
        if (b->scanline == NULL) return b->done = 1;
        memset(b->scanline, 0, b->w);
    }
    y = b->y;
    if (y < b->h) {
        /* Cleared as nsvgRasterize clears the whole picture first. */
        memset(&b->dst[y * b->stride], 0, b->w * 4);
        for (i = b->first; i < b->nlayers; i++) {
            NSVGbandLayer* L = &b->layers[i];
            if (nsvgb__idle(L, y)) continue;
            if (!nsvgb__layerRow(b, L, y)) return b->done = 1;
        }
        /* Layers that are over are not looked at again. */
        while (b->first < b->nlayers && b->layers[b->first].next >= b->layers[b->first].nedges &&
               b->layers[b->first].nactive == 0)
            b->first++;
        nsvgb__unpremultiplyRow(b, y);
        if (y > 0) nsvgb__defringeRow(b, y - 1);
        b->y = ++y;
    }
    if (b->y >= b->h) {
        if (b->h > 0) nsvgb__defringeRow(b, b->h - 1);
        b->done = 1;
    }
    return b->done;
}
