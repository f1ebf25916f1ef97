#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace regrow::store_text {

// Records are stored again every frame, a kilobyte or more each. In the
// browser memcmp goes a byte at a time, and a memcpy of 512 bytes or more
// leaves the wasm for a call into the page's script: eight bytes at a time
// there, inside the wasm.

inline bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
#if defined(__EMSCRIPTEN__)
    const std::size_t n = a.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) return false;
    }
    for (; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
#else
    return a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0;
#endif
}

#if defined(__EMSCRIPTEN__)
// Not turned back into a memcpy call by the compiler.
__attribute__((no_builtin("memcpy"), no_builtin("memmove"))) inline void CopyWords(char* to, const char* from,
                                                                                   std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        __builtin_memcpy_inline(&w, from + i, 8);
        __builtin_memcpy_inline(to + i, &w, 8);
    }
    for (; i < n; ++i) to[i] = from[i];
}
#endif

// `to` = `from`, reusing `to`'s storage. `from` must not lie in `to`.
inline void Assign(std::string& to, std::string_view from) {
#if defined(__EMSCRIPTEN__)
    to.resize(from.size());
    CopyWords(to.data(), from.data(), from.size());
#else
    to.assign(from);
#endif
}

// `to` += `from`. `from` must not lie in `to`.
inline void Append(std::string& to, std::string_view from) {
#if defined(__EMSCRIPTEN__)
    const std::size_t at = to.size();
    to.resize(at + from.size());
    CopyWords(to.data() + at, from.data(), from.size());
#else
    to.append(from);
#endif
}

}  // namespace regrow::store_text
