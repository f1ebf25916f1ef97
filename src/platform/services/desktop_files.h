#pragma once
#include <string>
#include <vector>

#include "platform/services/file_exchange.h"

namespace regrow {

// Files on a desktop: zenity's dialogs where there is one (run with an
// argument vector, never through a shell), otherwise a fixed folder the
// player is told about. The clipboard is the window's (a subclass's).
class DesktopFiles : public FileExchange {
public:
    // `folder`: where files go, and are looked for, without a dialog.
    explicit DesktopFiles(std::string folder);

    Answer Offer(const std::string& name, std::string_view bytes) override;
    void AskForFile() override;
    Answer TakeFile(std::string& bytes) override;
    bool CopyText(std::string_view text) override;
    void AskForText() override { askedText_ = true; }
    Answer TakeText(std::string& text) override;

    static constexpr const char* kImportName = "import.regrow";

protected:
    virtual bool SetClipboard(const std::string& text);
    virtual std::string Clipboard();

private:
    bool HaveDialog() const;
    // The dialog's chosen path; "" when the player closed it.
    bool RunDialog(const std::vector<std::string>& args, std::string& chosen) const;

    std::string folder_;
    std::string memoryClipboard_;
    bool asked_ = false, askedText_ = false;
};

}  // namespace regrow
