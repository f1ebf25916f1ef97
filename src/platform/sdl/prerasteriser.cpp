/*
 * Makes pictures ahead of their first use and hands each over by file and size. Items go from
 * items_ through TakeNext() to be rasterised, and Made() puts the result in ready_, where Take()
 * or TakeAny() collects it. With a worker this runs in Work(); without one, Pump() does it in
 * slices of time on the caller's thread. The lists and counts are shared under mutex_, and taken_
 * remembers what was asked for, so that it is not made or handed over again.
 */
#include "platform/sdl/prerasteriser.h"

#include <SDL_image.h>

namespace regrow::sdl {

namespace {
bool IsSvg(const std::string& file) { return file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0; }
}  // namespace

SDL_Surface* RasterisePicture(const std::string& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    // The size matters to an SVG alone. The 0 leaves the stream open, so the one close below
    // serves both loaders.
    SDL_Surface* surf = IsSvg(file) ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    return surf;
}

bool IsOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(s)) {
        // Read in place: a copy of a full-screen picture is megabytes.
        const Uint32 a = s->format->Amask;
        for (int y = 0; y < s->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if ((row[x] & a) != a) return false;
        }
        return true;
    }
    // Other pixel layouts are brought to one with alpha in the top byte. If that fails the answer
    // is false, the cautious one.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    SDL_FreeSurface(argb);
    return opaque;
}

Prerasteriser::~Prerasteriser() { Stop(); }

void Prerasteriser::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so a worker about to wait cannot miss both the flag and the wake-up.
        stop_ = true;
    }
    taken_cv_.notify_all();
    // After the join no other thread touches the lists, and stop_ can be cleared for the next
    // Start().
    if (worker_.joinable()) worker_.join();
    stop_ = false;
    slicing_.reset();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [key, picture] : ready_) SDL_FreeSurface(picture.surface);
    ready_.clear();
    taken_.clear();
    items_.clear();
    next_ = 0;
    inFlight_ = 0;
}

void Prerasteriser::Start(std::vector<Item> items) {
    // The old worker must be joined first: assigning to a std::thread that is still joinable ends
    // the program.
    Stop();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        items_ = std::move(items);
    }
    if (threaded_ && !items_.empty()) worker_ = std::thread([this] { Work(); });
}

void Prerasteriser::Work() {
    while (!stop_ && DoNext()) {}
    // SDL keeps a thread's error text until the thread says it is done.
    SDL_TLSCleanup();
}

void Prerasteriser::Pump(double ms) {
    if (threaded_) return;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 until = SDL_GetPerformanceCounter() + static_cast<Uint64>(ms * static_cast<double>(freq) / 1000.0);
    auto left = [&] {
        const Uint64 now = SDL_GetPerformanceCounter();
        return now >= until ? 0.0 : static_cast<double>(until - now) * 1000.0 / static_cast<double>(freq);
    };
    bool worked = false;
    while (waiting() < waiting_) {
        if (!slicing_) {
            // The time is checked between pictures, and the first is begun whatever the budget.
            // With 2 ms, a PNG that takes 5 ms is loaded whole and the next one waits for another
            // call.
            if (worked && left() <= 0) return;
            Item item;
            if (!TakeNext(item)) return;
            worked = true;
            if (kept_) {
                bool opaque = false;
                if (SDL_Surface* found = kept_->Find(item.file, item.w, item.h, opaque)) {
                    Made(item, found, opaque);
                    continue;
                }
            }
            if (!IsSvg(item.file)) {
                SDL_Surface* made = RasterisePicture(item.file, item.w, item.h);
                const bool opaque = made && IsOpaque(made);
                // Kept before Made(), which frees the surface if the picture is no longer wanted.
                if (made && kept_) kept_->Keep(item.file, item.w, item.h, *made, opaque);
                Made(item, made, opaque);
                continue;
            }
            slicingItem_ = item;
            slicing_ = std::make_unique<SvgBands>(item.file, item.w, item.h);
        }
        {
            // Asked for meanwhile: it was made where it was needed.
            std::lock_guard<std::mutex> lock(mutex_);
            if (taken_.count({slicingItem_.file, {slicingItem_.w, slicingItem_.h}})) {
                slicing_.reset();
                // Made() does not run for this item, so its count is given back here.
                --inFlight_;
                continue;
            }
        }
        worked = true;
        // Out of time: slicing_ stays, and the next call goes on from there.
        if (!slicing_->Work(left())) return;
        SDL_Surface* made = slicing_->Take();
        const bool opaque = made && slicing_->opaque();
        slicing_.reset();
        if (made && kept_) kept_->Keep(slicingItem_.file, slicingItem_.w, slicingItem_.h, *made, opaque);
        Made(slicingItem_, made, opaque);
    }
}

bool Prerasteriser::TakeNext(Item& item) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The worker sleeps while waiting_ pictures lie ready, until one is taken or Stop() wakes it.
    if (threaded_) taken_cv_.wait(lock, [this] { return stop_ || ready_.size() < waiting_; });
    if (stop_) return false;
    // Skip what was already asked for: it has been made where it was needed.
    while (next_ < items_.size() && taken_.count({items_[next_].file, {items_[next_].w, items_[next_].h}})) ++next_;
    if (next_ >= items_.size()) return false;
    item = items_[next_++];
    // Counted under the same lock that moved next_, so finished() cannot see the item as neither
    // listed nor in work.
    ++inFlight_;
    return true;
}

// Takes over the surface: it goes into ready_, or is freed when the picture was asked for or the
// same item is already there. A null surface is stored too, so a file that failed to load still
// counts as made.
void Prerasteriser::Made(const Item& item, SDL_Surface* surface, bool opaque) {
    std::lock_guard<std::mutex> lock(mutex_);
    --inFlight_;
    Key key{item.file, {item.w, item.h}};
    if (taken_.count(key) || ready_.count(key)) {
        SDL_FreeSurface(surface);
    } else {
        ready_[key] = Picture{surface, opaque};
    }
}

bool Prerasteriser::DoNext() {
    Item item;
    if (!TakeNext(item)) return false;
    // Rasterised without the lock, so Take() need not wait for a slow picture.
    SDL_Surface* made = RasterisePicture(item.file, item.w, item.h);
    Made(item, made, made && IsOpaque(made));
    return true;
}

Prerasteriser::Picture Prerasteriser::Take(const std::string& file, int w, int h) {
    // Wanted while it is being made a slice at a time: the rest of it now,
    // rather than all of it again.
    if (slicing_ && slicingItem_.file == file && slicingItem_.w == w && slicingItem_.h == h) {
        // A budget in milliseconds too long to run out (over eleven days), so the drawing ends in
        // this one call.
        slicing_->Work(1e9);
        Picture p{slicing_->Take(), slicing_->opaque()};
        slicing_.reset();
        if (p.surface && kept_) kept_->Keep(file, w, h, *p.surface, p.opaque);
        std::lock_guard<std::mutex> lock(mutex_);
        --inFlight_;
        taken_.insert({file, {w, h}});
        return p;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    Key key{file, {w, h}};
    // Noted even when nothing is ready: the caller gets an empty picture, and the item is then
    // skipped, or dropped in Made().
    taken_.insert(key);
    auto it = ready_.find(key);
    if (it == ready_.end()) return {};
    Picture p = it->second;
    ready_.erase(it);
    taken_cv_.notify_all();
    return p;
}

bool Prerasteriser::TakeAny(Item& item, Picture& picture) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ready_.empty()) return false;
    // The map's order, by file name and then size, not the order given to Start().
    auto it = ready_.begin();
    item = {it->first.first, it->first.second.first, it->first.second.second};
    picture = it->second;
    taken_.insert(it->first);
    ready_.erase(it);
    taken_cv_.notify_all();
    return true;
}

std::size_t Prerasteriser::waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ready_.size();
}

bool Prerasteriser::done() const {
    // finished() takes the lock itself, so it must come before the one below. Once it is true
    // nothing more is added until Start(), so ready_ can be looked at afterwards.
    if (!finished()) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return ready_.empty();
}

bool Prerasteriser::finished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (inFlight_ > 0) return false;
    // Items still listed do not count against it if they were asked for, as TakeNext() would skip
    // them.
    for (std::size_t i = next_; i < items_.size(); ++i)
        if (!taken_.count({items_[i].file, {items_[i].w, items_[i].h}})) return false;
    return true;
}

}  // namespace regrow::sdl
