#pragma once
// std::source_location, or the same two members from the compiler's
// builtins where the standard library lacks it (the web build's), or has
// the header but not the compiler support it needs (clang 14 on libstdc++).
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
namespace regrow::port {
using source_location = std::source_location;
}
#else
namespace regrow::port {
struct source_location {
    static constexpr source_location current(const char* file = __builtin_FILE(),
                                             unsigned line = __builtin_LINE()) noexcept {
        return source_location(file, line);
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr unsigned line() const noexcept { return line_; }

private:
    constexpr source_location(const char* file, unsigned line) : file_(file), line_(line) {}
    const char* file_;
    unsigned line_;
};
}  // namespace regrow::port
#endif
