#pragma once
#include <string>
#include <string_view>

namespace regrow {

// Reads a whole file (false when it cannot be read).
bool ReadWholeFile(const std::string& path, std::string& out);
// Writes a whole file through a temporary one beside it, so a crash never
// leaves half of it.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace regrow
