// Fuzzes the script reader, and runs what it accepts on a small scene with
// the long waits cut short.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "platform/headless/headless_driver.h"
#include "platform/store/memory_store.h"
#include "platform/ui/ui.h"

// Nothing is expected of the output, so only a crash, a hang or a sanitizer report counts as a
// finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = regrow::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.error) return 0;
    for (auto& c : parsed.commands) {
        // Changes the command in place, hence the reference above: a count of 1000 becomes 3.
        if (c.count > 3) c.count = 3;
        if (c.seconds > 0.1f) c.seconds = 0.1f;
    }
    // New for each input, so no stored value carries over, and declared before the driver so that
    // it outlives it.
    regrow::MemoryStore store;
    regrow::HeadlessDriver driver(store, 1);
    driver.engine().AddScene("Menu", [](regrow::Scene& s) {
        auto& canvas = s.Create("Canvas");
        s.Create("Button", &canvas).Add<regrow::Button>();
        s.Create("Label", &canvas).Add<regrow::Text>().text = "x";
    });
    driver.LoadScene("Menu");
    std::ostringstream out, err;
    driver.Run(parsed.commands, out, err);
    return 0;
}
