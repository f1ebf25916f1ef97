#pragma once
#include <cstring>
#include <string>

namespace regrow {

// A label as last written from a number: the same number writes the same
// text, so a label written every step is made again only when its number
// changed or something else wrote it. Bits are compared, so -0 never passes
// for 0.
template <class T>
class ShownNumber {
public:
    bool Holds(T v, const std::string& label) const {
        return once_ && std::memcmp(&v, &value_, sizeof v) == 0 && label == text_;
    }
    void Took(T v, const std::string& label) {
        value_ = v;
        text_ = label;
        once_ = true;
    }

private:
    T value_{};
    std::string text_;
    bool once_ = false;
};

}  // namespace regrow
