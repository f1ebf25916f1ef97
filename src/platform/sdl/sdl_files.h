#pragma once
#include "platform/services/desktop_files.h"

namespace regrow::sdl {

// The desktop's files, with the window's clipboard.
class SdlFiles : public DesktopFiles {
public:
    using DesktopFiles::DesktopFiles;

protected:
    bool SetClipboard(const std::string& text) override;
    std::string Clipboard() override;
};

}  // namespace regrow::sdl
