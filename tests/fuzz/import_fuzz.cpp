// Fuzzes the import reader: any file is refused with a reason or accepted
// whole, never crashes; what it accepts writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/travel/import_check.h"
#include "records/travel/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto first = regrow::travel::ReadImport(bytes);
    if (!first.contents) {
        if (first.refusal.empty()) __builtin_trap();  // every refusal says why
        return 0;
    }
    const std::string again = regrow::travel::WriteSaveFile(*first.contents, "fuzz");
    auto second = regrow::travel::ReadImport(again);
    if (!second.contents) __builtin_trap();
    if (regrow::travel::WriteSaveFile(*second.contents, "fuzz") != again) __builtin_trap();
    return 0;
}
