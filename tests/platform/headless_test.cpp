/*
 * Drives the headless player from script text to printed output. ParseScript turns a text into
 * commands or a single error, and the driver runs those commands against a scene built by a
 * registered function, sending dumps to one stream and failures to another. The scene has to be
 * registered and loaded before a script or a direct Dump can find its objects.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/headless/headless_driver.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui.h"

namespace regrow {
namespace {

TEST(HeadlessScript, ReadsEveryCommandAndRejectsBadLines) {
    auto ok = ParseScript(
        "# a session\n"
        "frames 60 0.016666\n"
        "touch 540 1200   # a tap\n"
        "press Canvas/Shop/Buy Mushro\n"
        "scene Menu\n"
        "dump Canvas/CashText\n"
        "dump\n"
        "keys\n"
        "wait 1.5\n");
    ASSERT_FALSE(ok.error);
    // Eight, not nine: the line that holds just a comment makes no command, and the comment after
    // the touch is cut off.
    ASSERT_EQ(ok.commands.size(), 8u);
    EXPECT_EQ(ok.commands[0].count, 60);
    EXPECT_FLOAT_EQ(ok.commands[0].seconds, 0.016666f);
    EXPECT_FLOAT_EQ(ok.commands[1].y, 1200);
    // The argument runs to the end of the line, so a path may contain spaces.
    EXPECT_EQ(ok.commands[2].argument, "Canvas/Shop/Buy Mushro");
    EXPECT_EQ(ok.commands[5].argument, "");

    for (const char* bad : {"frames", "frames -1", "frames 10 x", "frames 1e12", "touch 1", "touch a b", "scene",
                            "jump 3", "frames 5 nan", "wait inf", "keys now"}) {
        auto r = ParseScript(std::string("frames 1\n") + bad + "\n");
        ASSERT_TRUE(r.error) << bad;
        EXPECT_EQ(r.error->line, 2) << bad;
        EXPECT_TRUE(r.commands.empty()) << "nothing runs from a bad script";
    }
}

// A scene of one button that counts touches on a label.
class TouchCounter : public Component {
public:
    int ended = 0;
    Text* label = nullptr;
    // A count can't reach -100 by itself, so seeing it proves that the press called this method.
    void Reset(Button&) { ended = -100; }

protected:
    void OnFrame() override {
        if (Touches().touchCount() > 0 && Touches().GetTouch(0).phase == TouchPhase::Ended) ++ended;
        label->text = "ended " + std::to_string(ended);
        Prefs().SetString("count", std::to_string(ended));
    }
};

void BuildCounterScene(Scene& s) {
    auto& canvas = s.Create("Canvas");
    auto& label = s.Create("Label", &canvas);
    auto& counter = label.Add<TouchCounter>();
    // OnFrame writes through this pointer without a check, so it must be set before the first
    // frame.
    counter.label = &label.Add<Text>();
    auto& button = s.Create("Reset", &canvas);
    button.Add<Button>().Bind(&counter, &TouchCounter::Reset);
    s.Create("Hidden", &canvas).Hide();
}

TEST(HeadlessDriverRun, ReplaysTouchesPressesAndReadsBack) {
    MemoryStore store;
    HeadlessDriver d(store, 7);
    d.engine().AddScene("Counter", BuildCounterScene);
    ASSERT_TRUE(d.LoadScene("Counter"));
    auto script = ParseScript(
        "touch 10 10\n"
        "touch 10 10\n"
        "frames 4\n"
        "dump Canvas/Label\n"
        "keys\n"
        "press Canvas/Reset\n"
        "frames 1\n"
        "dump Canvas/Label\n"
        "press Canvas/Hidden\n");
    ASSERT_FALSE(script.error);
    std::ostringstream out, err;
    int status = d.Run(script.commands, out, err);
    // Two touches at the same spot count as two, and the press shows in the dump one frame later.
    EXPECT_EQ(out.str(),
              "Canvas/Label shown=1 text=\"ended 2\"\n"
              "count 2\n"
              "Canvas/Label shown=1 text=\"ended -100\"\n");
    EXPECT_EQ(status, 1) << "pressing a hidden object fails the run";
    EXPECT_NE(err.str().find("line 9"), std::string::npos);
}

TEST(HeadlessDriverRun, DumpShowsTheLookOfABuyButtonOnTheFrameItChanges) {
    MemoryStore store;
    HeadlessDriver d(store, 7);
    // Static so that the lambdas can read it without a capture; it is set again below because the
    // initialiser runs once per process.
    static double cash = 0;
    cash = 0;
    d.engine().AddScene("Shop", [](Scene& s) {
        auto& buy = s.Create("Buy");
        buy.Add<Button>();
        buy.Add<AffordableLook>().affordable = [] { return cash >= 100; };
        s.Create("Plain").Add<Button>();
    });
    ASSERT_TRUE(d.LoadScene("Shop"));
    d.Frame(0.016f);
    EXPECT_EQ(d.Dump("Buy"), std::vector<std::string>{"Buy shown=1 button=on look=unaffordable"});
    EXPECT_EQ(d.Dump("Plain"), std::vector<std::string>{"Plain shown=1 button=on"});
    cash = 100;
    d.Frame(0.016f);
    EXPECT_EQ(d.Dump("Buy"), std::vector<std::string>{"Buy shown=1 button=on look=affordable"});
}

}  // namespace
}  // namespace regrow
