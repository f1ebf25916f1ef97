#pragma once
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/kept_pictures.h"
#include "platform/sdl/svg_bands.h"

namespace regrow::sdl {

// A picture file rasterised at w x h pixels: an SVG is drawn at that size,
// any other picture loaded as it is. Null when it cannot be read.
SDL_Surface* RasterisePicture(const std::string& file, int w, int h);
// Whether every pixel of a surface covers what lies below.
bool IsOpaque(SDL_Surface* surface);

// Rasterises pictures before they are first drawn, so a scene that shows many
// at once (the game after the menu) does not stall its first frame. Where
// there are threads a worker does it; elsewhere Pump() works on them a slice
// of time a frame, an SVG a few rows at a time.
class Prerasteriser {
public:
    struct Item {
        std::string file;
        int w = 0, h = 0;
    };
    struct Picture {
        SDL_Surface* surface = nullptr;  // the taker frees it
        bool opaque = false;
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kThreads = false;
#else
    static constexpr bool kThreads = true;
#endif

    // At most `waiting` made pictures wait to be taken: the worker pauses
    // rather than hold the surfaces of a whole scene at once.
    explicit Prerasteriser(bool threaded = kThreads, std::size_t waiting = 2)
        : threaded_(threaded), waiting_(waiting > 0 ? waiting : 1) {}
    ~Prerasteriser();
    Prerasteriser(const Prerasteriser&) = delete;
    Prerasteriser& operator=(const Prerasteriser&) = delete;

    // Starts on these, in order, dropping earlier work and what it made.
    void Start(std::vector<Item> items);
    // Without a worker: works on the pictures still to do for about `ms`
    // milliseconds (a screen-sized SVG takes many such slices).
    static constexpr double kSliceMs = 2;
    void Pump(double ms = kSliceMs);
    // The picture made for file at w x h, handed over; an empty one when it is
    // not ready (it is then never handed over later either). One being made
    // a slice at a time is finished first.
    Picture Take(const std::string& file, int w, int h);
    // Any one picture that is ready, handed over with the item it was made for.
    bool TakeAny(Item& item, Picture& picture);
    // Every item is rasterised (or was asked for first).
    bool finished() const;
    // Finished, and every picture made was taken.
    bool done() const;
    // Made pictures waiting to be taken.
    std::size_t waiting() const;
    // Without a worker: a picture kept from an earlier run is copied from
    // there rather than rasterised, and one rasterised here is kept there
    // (null: none).
    void KeepIn(KeptPictures* kept) { kept_ = threaded_ ? nullptr : kept; }

private:
    using Key = std::pair<std::string, std::pair<int, int>>;
    void Stop();
    void Work();
    // Takes the next item to do, skipping those asked for (false: none left).
    bool TakeNext(Item& item);
    // A made picture is ready, unless it was asked for meanwhile.
    void Made(const Item& item, SDL_Surface* surface, bool opaque);
    // Rasterises the item at next_ (false when none is left).
    bool DoNext();

    bool threaded_;
    std::size_t waiting_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable taken_cv_;  // a picture was taken, or stop
    std::vector<Item> items_;
    std::size_t next_ = 0;
    int inFlight_ = 0;  // taken from the list, not yet in ready_
    std::map<Key, Picture> ready_;
    std::set<Key> taken_;  // asked for before they were ready
    // Without a worker: the SVG being rasterised over several slices.
    std::unique_ptr<SvgBands> slicing_;
    Item slicingItem_;
    KeptPictures* kept_ = nullptr;
};

}  // namespace regrow::sdl
