#pragma once
#include <functional>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/input/touch_tracker.h"
#include "platform/loop/engine.h"
#include "platform/sdl/font_style.h"
#include "platform/ui/ui.h"

namespace regrow::web {

class SaveSync;

// True in a web page; false under node, where the build runs headless.
bool InBrowser();

// What the page says when the canvas cannot be drawn on.
inline constexpr const char* kNoCanvas =
    "regrow could not start: this browser gave it no canvas to draw on (WebGL is off or missing). Try again, or "
    "open regrow in an up-to-date browser.";

// What to prepare while the quiet frames show: pictures to rasterise before
// their first draw (what the next scene's first frame shows), and the fonts
// of its labels, opened after them; then the labels themselves.
struct Ahead {
    std::vector<Sprite> pictures;
    std::vector<sdl::FontStyle> fonts;
    std::vector<std::pair<Text, float>> labels;  // with their boxes' widths, drawn once the fonts are open
};

// Runs `piece` in a task of its own once the page's queued work is done:
// not held to the display's next frame, as an animation frame is, nor
// clamped, as timers set from timers are. A long job cut into such pieces
// never blocks the page for long.
void Post(std::function<void()> piece);

struct BrowserHooks {
    // What the first frame draws: made before it, a short task at a time,
    // while the page's loading screen shows and counts them.
    Ahead first;
    // Escape or the browser's back gesture: true when it was taken (back to
    // the menu), false on the menu, where the page's own back applies.
    std::function<bool()> onBack;
    // Whether a frame may take a little longer (the menu shows): what is
    // ahead is then prepared, one piece a frame, in frames that have time to
    // spare. Unset: always.
    std::function<bool()> quietFrame;
    // Asked in quiet frames from the one after the first frame was shown,
    // a piece each (finding it out takes a while: never before the page
    // shows, nor all in one frame), until it returns true with what is ahead.
    std::function<bool(Ahead&)> ahead;
    // The scene whose first frame `ahead` is: a switch to it waits until
    // that is made. Meanwhile the scene shown runs on with the button that
    // asked for it drawn pressed, its quiet frames make what is ahead in
    // larger slices, and pointer events and Escape wait for the new scene.
    // -1: no switch waits.
    int aheadScene = -1;
    // The caller's own piece of preparation in such frames, once what is
    // ahead is made; false once it has nothing left.
    std::function<bool()> prepare;
    // A scene's first frame was drawn (its index): the page keeps its
    // history in step.
    std::function<void(int)> sceneShown;
};

// Runs the engine in the page's canvas: 60 game frames per second of real
// time, driven by the browser's animation frames (no busy loop; a hidden tab
// gets none, and a long stall is not made up). Portrait, letterboxed to the
// viewport, sharp at any device pixel ratio; fingers arrive as SDL's finger
// events. The frames begin once the first is prepared (posted tasks).
// Returns false when no canvas could be used; otherwise the loop goes on
// after the caller returns, so all it is given must live as long.
bool StartBrowserLoop(Engine& engine, TouchTracker& touches, SaveSync& sync, BrowserHooks hooks);

// How the running loop's pictures were made (for the test page): whether all
// those asked for ahead are ready, and how many were rasterised only as they
// were drawn: in all, and in the frame that first drew the scene now shown.
struct PictureCounts {
    bool aheadReady = false;
    bool held = false;  // a switch to the scene ahead waits for it
    int madeAtDraw = 0;
    int madeEntering = 0;
};
PictureCounts Pictures();

// The running loop's frames: game frames stepped, and those drawn and
// presented (a frame that would look as the last is not).
struct FrameCounts {
    long long stepped = 0;
    long long shown = 0;
};
FrameCounts Frames();

}  // namespace regrow::web
