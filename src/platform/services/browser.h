#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace regrow {

// Opens web addresses. Only http and https addresses are handed on; the
// headless driver records them instead of opening.
class Browser {
public:
    virtual ~Browser() = default;
    // Returns false for an address that is not opened.
    bool Open(std::string_view url);
    static bool IsWebAddress(std::string_view url);
    const std::vector<std::string>& opened() const { return opened_; }

protected:
    virtual bool OpenExternally(const std::string& url) {
        (void)url;
        return true;
    }

private:
    std::vector<std::string> opened_;
};

}  // namespace regrow
