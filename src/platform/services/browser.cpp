/*
 * Checks an address before recording it and passing it to the overridable OpenExternally; a
 * refused one is neither recorded nor passed on.
 */
#include "platform/services/browser.h"

#include <cctype>

namespace regrow {

bool Browser::IsWebAddress(std::string_view url) {
    auto starts = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;  // no spaces or control bytes
    return true;
}

bool Browser::Open(std::string_view url) {
    if (!IsWebAddress(url)) return false;
    std::string u(url);
    opened_.push_back(u);
    return OpenExternally(u);
}

}  // namespace regrow
