#pragma once
#include <vector>

namespace regrow {

// The label styles of a scene, read from one built aside on an empty save in
// memory: for a driver to prepare their fonts while another scene shows.
struct LabelStyle {
    int fontSize = 48;
    bool bold = false;
    int outlineWidth = 0;  // 0: no rim
    friend bool operator==(const LabelStyle&, const LabelStyle&) = default;
};
std::vector<LabelStyle> LabelStylesOfScene(int index);

}  // namespace regrow
