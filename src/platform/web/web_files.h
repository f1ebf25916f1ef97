#pragma once
#include "platform/services/file_exchange.h"

namespace regrow::web {

// Files in the page: a download, the browser's file picker, and the
// clipboard (pasting asks with the browser's own text prompt, which any
// browser has).
class WebFiles : public FileExchange {
public:
    Answer Offer(const std::string& name, std::string_view bytes) override;
    void AskForFile() override;
    Answer TakeFile(std::string& bytes) override;
    bool CopyText(std::string_view text) override;
    void AskForText() override { askedText_ = true; }
    Answer TakeText(std::string& text) override;

private:
    bool asked_ = false, askedText_ = false;
};

}  // namespace regrow::web
