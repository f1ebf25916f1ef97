/*
 * Turns a game into lines of text and back, without judging what the values mean. The writer puts
 * down a header, the export date, one line per key and statistic, and an end line with the line
 * count and a hash of all before it. The parser works from the outside in: header, end line,
 * version, hash, and only then the lines between. Writer and parser must agree on the exact bytes,
 * so a change to one needs the same change in the other.
 */
#include "records/travel/save_file.h"

#include <cstdint>
#include <ctime>

#include "platform/core/charconv.h"

namespace regrow::travel {
namespace {

// 64-bit FNV-1a: each byte is mixed in by xor before the multiplication, which wraps around.
// Reading the bytes as unsigned gives the same sum whether plain `char` is signed or not; a signed
// byte of 0x80 or more would flip the upper bits as well. Other constants or another order would
// make files already exported fail their check.
std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Fills the digits from the right, so the text always has 16 of them: 255 gives fourteen zeros and
// "ff". The parser compares this text as it stands, so width and lower case matter.
std::string Hex(std::uint64_t v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = kDigits[v & 15];
    return s;
}

// Names hold no blank because the parser ends a name at the first space.
bool PlainName(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
              c == '-'))
            return false;
    return true;
}

bool OneLine(std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; }

}  // namespace

std::string WriteSaveFile(const SaveContents& contents, std::string_view exportedOn) {
    std::string out;
    out.reserve(4096);
    out.append(kMagic).append(" ").append(std::to_string(kFormatVersion)).append("\n");
    out.append("exported ").append(exportedOn).append("\n");
    // Counts the two lines just written; the end line is never counted. One key and one statistic
    // make it 4.
    long long lines = 2;
    for (const auto& [key, value] : contents.keys) {
        if (!PlainName(key) || !OneLine(value)) return {};
        out.append("key ").append(key);
        // An empty value leaves out the space too, and the parser reads the bare name back as an
        // empty value.
        if (!value.empty()) out.append(" ").append(value);
        out.append("\n");
        ++lines;
    }
    for (const auto& [name, value] : contents.stats) {
        if (!PlainName(name) || !OneLine(value) || value.find(' ') != std::string::npos) return {};
        out.append("stat ").append(name).append(" ").append(value).append("\n");
        ++lines;
    }
    // Taken before the end line is added, so the sum covers everything up to and including the
    // line break before "end".
    const std::uint64_t sum = Fnv1a(out);
    out.append("end ").append(std::to_string(lines)).append(" ").append(Hex(sum)).append("\n");
    return out;
}

ParsedSaveFile ParseSaveFile(std::string_view bytes) {
    ParsedSaveFile r;
    auto refuse = [&](std::string why) {
        r.refusal = std::move(why);
        return r;
    };
    if (bytes.empty()) return refuse("the file is empty");
    const std::string header = std::string(kMagic) + " ";
    if (!bytes.starts_with(header)) return refuse("this is not a regrow save");
    // Only the last line is the end check; a file cut before it has none.
    if (!bytes.ends_with("\n")) return refuse("the file is cut short");
    // Searched from the back for the last such line. A value cannot imitate one, since the writer
    // refuses values with line breaks.
    const auto endAt = bytes.rfind("\nend ", bytes.size() - 1);
    if (endAt == std::string_view::npos) return refuse("the file is cut short");
    // The extra 1 keeps the line break in the body, as the writer had it when it took the sum.
    const std::string_view body = bytes.substr(0, endAt + 1);
    // Skips the 5 characters of the marker and drops the final line break. With 100 bytes and the
    // marker at 80, this takes the 14 bytes from 85 to 98.
    const std::string_view endLine = bytes.substr(endAt + 5, bytes.size() - endAt - 6);

    // The version first: a newer file may differ in anything after it.
    const auto firstEnd = body.find('\n');
    long long version = 0;
    if (!port::ReadWhole(body.substr(header.size(), firstEnd - header.size()), version) || version < 1)
        return refuse("this is not a regrow save");
    if (version > kFormatVersion)
        return refuse("this save was made by a newer regrow (format " + std::to_string(version) +
                      "); update the game to read it");

    const auto space = endLine.find(' ');
    long long lines = 0;
    if (space == std::string_view::npos || !port::ReadWhole(endLine.substr(0, space), lines))
        return refuse("the file is damaged");
    if (endLine.substr(space + 1) != Hex(Fnv1a(body))) return refuse("the file is damaged");

    // Filled apart from the result, so a refusal halfway through returns no contents.
    SaveContents c;
    long long seen = 0;
    std::string_view rest = body;
    while (!rest.empty()) {
        const auto nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        // The body ends with a line break, so one is found on every round.
        rest.remove_prefix(nl + 1);
        ++seen;
        if (seen == 1) continue;
        if (line.find('\r') != std::string_view::npos) return refuse("the file is damaged");
        const auto sp = line.find(' ');
        const std::string_view kind = line.substr(0, sp);
        const std::string_view tail = sp == std::string_view::npos ? std::string_view{} : line.substr(sp + 1);
        // The date is for people and is not kept; an "exported" line anywhere but second is
        // refused below.
        if (kind == "exported" && seen == 2) continue;
        if (kind == "key") {
            const auto vs = tail.find(' ');
            const std::string_view key = tail.substr(0, vs);
            if (!PlainName(key)) return refuse("the file is damaged");
            // Only the first space after the key separates, so the value keeps its own: "key a b
            // c" gives "b c" under "a".
            c.keys.emplace_back(key, vs == std::string_view::npos ? std::string_view{} : tail.substr(vs + 1));
        } else if (kind == "stat") {
            const auto vs = tail.find(' ');
            if (vs == std::string_view::npos || !PlainName(tail.substr(0, vs))) return refuse("the file is damaged");
            c.stats.emplace_back(tail.substr(0, vs), tail.substr(vs + 1));
        } else {
            return refuse("the file is damaged");
        }
    }
    // `seen` includes the header and date lines, just as the writer's count does.
    if (seen != lines) return refuse("the file is damaged");
    r.contents = std::move(c);
    return r;
}

std::string ExportFileName(std::string_view date) { return "regrow-" + std::string(date) + std::string(kExtension); }

std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    // The date takes 10 characters and a terminator.
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

}  // namespace regrow::travel
