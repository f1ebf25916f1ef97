#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace regrow::travel {

// A save file as one line of text, for the clipboard: a prefix, then the
// file's bytes in base64. Blanks and line breaks a chat or a mail put into
// it are skipped when it is read back.
inline constexpr std::string_view kTextPrefix = "regrow:";

std::string SaveToText(std::string_view fileBytes);
// The file's bytes; none when the text is no save text at all.
std::optional<std::string> TextToSave(std::string_view text);

}  // namespace regrow::travel
