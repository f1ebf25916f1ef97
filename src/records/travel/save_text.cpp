/*
 * Carries the bytes of a save file through places that accept only text, as a prefix and padded
 * base64. `SaveToText` packs three bytes into four characters, and `TextToSave` gathers six bits
 * per character and gives out a byte whenever it has eight. Whether the decoded bytes make a save
 * is left to the file parser.
 */
#include "records/travel/save_text.h"

namespace regrow::travel {
namespace {
// A character's position is its six-bit value; the ranges in `Value` follow the same order.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string SaveToText(std::string_view bytes) {
    std::string out(kTextPrefix);
    // Rounds up to whole groups: 4 bytes need 2 groups, so 8 characters.
    out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
    }
    // One or two bytes are left over, and "=" fills the group: the single byte "A" becomes "QQ==".
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> TextToSave(std::string_view text) {
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\n' || text.front() == '\r' || text.front() == '\t'))
        text.remove_prefix(1);
    if (!text.starts_with(kTextPrefix)) return std::nullopt;
    text.remove_prefix(kTextPrefix.size());
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned acc = 0;
    int bits = 0;
    bool ended = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ended = true;
            continue;
        }
        const int v = Value(c);
        // After the first "=" only blanks and more "=" may follow.
        if (v < 0 || ended) return std::nullopt;
        // Old bits run off the top of `acc` unharmed, since only the lowest `bits` are still
        // wanted.
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // For "QQ" `acc` is 1040 with 12 bits; shifting out the spare 4 gives 65, "A".
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

}  // namespace regrow::travel
