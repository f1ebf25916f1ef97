// Records as JSON. Writing is our own small writer (to_chars into the
// string's buffer): a DOM costs more than the whole write.
//
// Parsing uses RapidJSON's SAX reader, chosen by measurement against
// nlohmann::json (bench/record_bench.cpp, parse only, Release, medians):
//                      late-game Data (1.1 KB)   tree record (2.3 KB)
//   RapidJSON SAX        3.8 us                    8.0 us
//   RapidJSON DOM        3.9 us                    8.3 us
//   nlohmann SAX        12.2 us                   22.6 us
//   nlohmann DOM        20.4 us                   34.3 us
// about 3x faster, and its SAX events need no DOM in between.
// Its events go onto a flat tape that the typed readers walk; numbers stay
// text until the field's own type converts them.
#include <algorithm>
#include "platform/core/charconv.h"
#include <cmath>
#include <limits>
#include <functional>
#include <string>
#include <system_error>

#include "platform/services/debug_log.h"
#include "platform/store/record_json_impl.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace regrow::record_json {

namespace {

// Length of the valid UTF-8 sequence at `s`, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t Utf8Length(const unsigned char* s, std::size_t n) {
    const unsigned char c = s[0];
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < n && s[i] >= lo && s[i] <= hi;
    };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

}  // namespace

void Writer::Grow(std::size_t n) {
    const std::size_t used = static_cast<std::size_t>(p_ - out_.data());
    out_.resize(std::max(used + n, out_.size() * 2 + 64));
    p_ = out_.data() + used;
    end_ = out_.data() + out_.size();
}

void Writer::String(std::string_view s) {
    // Worst case: every byte becomes \u00XX.
    Reserve(s.size() * 6 + 2);
    static constexpr char kHex[] = "0123456789abcdef";
    const auto* u = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    *p_++ = '"';
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = u[i];
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            std::size_t run = i + 1;
            while (run < n && u[run] >= 0x20 && u[run] < 0x80 && u[run] != '"' && u[run] != '\\') ++run;
            std::memcpy(p_, u + i, run - i);
            p_ += run - i;
            i = run;
        } else if (c == '"' || c == '\\') {
            *p_++ = '\\';
            *p_++ = static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            std::memcpy(p_, "\\u00", 4);
            p_[4] = kHex[c >> 4];
            p_[5] = kHex[c & 15];
            p_ += 6;
            ++i;
        } else if (std::size_t len = Utf8Length(u + i, n - i)) {
            std::memcpy(p_, u + i, len);
            p_ += len;
            i += len;
        } else {
            // Invalid UTF-8 would make the whole record unreadable; write U+FFFD.
            std::memcpy(p_, "\xEF\xBF\xBD", 3);
            p_ += 3;
            ++i;
        }
    }
    *p_++ = '"';
}

// Receives the reader's events and lays them on the tape, enforcing the
// depth and list limits as it goes.
struct TapeBuilder {
    using Ch = char;
    using Kind = Tape::Kind;

    Tape& tape;
    int depth = 0;
    std::array<std::size_t, kMaxDepth> open{};

    bool Add(Kind kind, std::uint32_t offset = 0, std::uint32_t length = 0) {
        tape.tokens_.push_back({kind, offset, length});
        return true;
    }
    bool AddText(Kind kind, const char* s, rapidjson::SizeType n) {
        const auto offset = static_cast<std::uint32_t>(tape.chars_.size());
        tape.chars_.append(s, n);
        return Add(kind, offset, n);
    }
    bool Open(Kind kind) {
        if (depth == kMaxDepth) return false;
        open[static_cast<std::size_t>(depth++)] = tape.tokens_.size();
        return Add(kind);
    }
    bool Close(Kind kind, rapidjson::SizeType count) {
        tape.tokens_[open[static_cast<std::size_t>(--depth)]].length = count;
        return Add(kind);
    }

    bool Null() { return Add(Kind::Null); }
    bool Bool(bool b) { return Add(b ? Kind::True : Kind::False); }
    // Numbers arrive as text (RawNumber) under the flags used below.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(std::int64_t) { return false; }
    bool Uint64(std::uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) { return AddText(Kind::Number, s, n); }
    bool String(const char* s, rapidjson::SizeType n, bool) { return AddText(Kind::String, s, n); }
    bool Key(const char* s, rapidjson::SizeType n, bool) { return AddText(Kind::Key, s, n); }
    bool StartObject() { return Open(Kind::ObjectBegin); }
    bool EndObject(rapidjson::SizeType members) { return Close(Kind::ObjectEnd, members); }
    bool StartArray() { return Open(Kind::ArrayBegin); }
    bool EndArray(rapidjson::SizeType entries) { return entries <= kMaxListLength && Close(Kind::ArrayEnd, entries); }
};

bool Tape::Parse(std::string_view text) {
    tokens_.clear();
    chars_.clear();
    pos_ = 0;
    if (text.size() > kMaxTextBytes) return false;
    // Decoded strings and numbers never outgrow the text, so offsets stay put.
    chars_.reserve(text.size());
    tokens_.reserve(text.size() / 6 + 8);
    rapidjson::MemoryStream in(text.data(), text.size());
    TapeBuilder builder{*this};
    rapidjson::Reader reader;
    constexpr unsigned kFlags =
        rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    if (reader.Parse<kFlags>(in, builder).IsError()) return false;
    // The reader takes a NUL byte for the end of the text; anything after it is garbage.
    return in.Tell() == text.size();
}

bool Tape::SkipValue() {
    int depth = 0;
    do {
        const Token* t = Next();
        if (!t) return false;
        switch (t->kind) {
            case Kind::ObjectBegin:
            case Kind::ArrayBegin: ++depth; break;
            case Kind::ObjectEnd:
            case Kind::ArrayEnd:
                if (--depth < 0) return false;
                break;
            case Kind::Key:
                if (depth == 0) return false;
                break;
            default: break;
        }
    } while (depth > 0);
    return true;
}

namespace {

bool NumberText(Tape& t, std::string_view& text) {
    const Tape::Token* tok = t.Next();
    if (!tok || tok->kind != Tape::Kind::Number) return false;
    text = t.Text(*tok);
    return true;
}

// Correctly rounded to F. Underflow reads as the nearest value (0 or a
// subnormal); overflow is damage.
template <class F>
bool ParseFloating(std::string_view s, F& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = port::from_chars(s.data(), end, out);
    if (ec == std::errc() && p == end) return true;
    if (ec != std::errc::result_out_of_range) return false;
    long double wide = 0;
    auto [p2, ec2] = port::from_chars(s.data(), end, wide);
    if (ec2 != std::errc() || p2 != end || !(std::fabs(wide) < 1)) return false;
    out = static_cast<F>(wide);
    return true;
}

}  // namespace

bool ReadValue(Tape& t, double& v, const RecordContext&) {
    std::string_view s;
    return NumberText(t, s) && ParseFloating(s, v);
}

bool ReadValue(Tape& t, float& v, const RecordContext&) {
    std::string_view s;
    return NumberText(t, s) && ParseFloating(s, v);
}

bool ReadValue(Tape& t, int& v, const RecordContext&) {
    std::string_view s;
    if (!NumberText(t, s)) return false;
    if (port::ReadWhole(s, v)) return true;
    // 1e3 and 5.0 are whole numbers too.
    double d = 0;
    if (!ParseFloating(s, d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return false;
    v = static_cast<int>(d);
    return true;
}

bool ReadValue(Tape& t, bool& v, const RecordContext&) {
    const Tape::Token* tok = t.Next();
    if (!tok || (tok->kind != Tape::Kind::True && tok->kind != Tape::Kind::False)) return false;
    v = tok->kind == Tape::Kind::True;
    return true;
}

bool ReadValue(Tape& t, std::string& v, const RecordContext&) {
    const Tape::Token* tok = t.Next();
    if (!tok || tok->kind != Tape::Kind::String) return false;
    v.assign(t.Text(*tok));
    return true;
}

bool ReadAssetName(Tape& t, std::string_view& name, bool& isNull) {
    const Tape::Token* tok = t.Next();
    if (!tok) return false;
    isNull = tok->kind == Tape::Kind::Null;
    if (isNull) {
        name = {};
        return true;
    }
    if (tok->kind != Tape::Kind::String) return false;
    name = t.Text(*tok);
    return true;
}

void ReportDamaged(const RecordContext& ctx, std::string_view key, std::string_view text) {
    if (!ctx.log) return;
    std::string line = "Record under \"";
    line.append(key);
    line.append("\" is damaged; using defaults");
    // Every tree reads "MyDataPlant" at start: the same damaged text is
    // reported once.
    std::string topic(key);
    topic.append(":").append(std::to_string(std::hash<std::string_view>{}(text)));
    ctx.log->WriteOnce(topic, line);
}

}  // namespace regrow::record_json
