#pragma once
#include <string>
#include <string_view>

namespace regrow {

// Hands files and text between the program and the player: a save dialog or
// a download, an open dialog or a file picker, the clipboard. Pickers answer
// on a later frame, so asking and taking the answer are apart.
class FileExchange {
public:
    enum class Outcome { Pending, Done, Declined, Failed };
    struct Answer {
        Outcome outcome = Outcome::Pending;
        std::string detail;  // where the file went or where to put one; why it failed
    };

    virtual ~FileExchange() = default;
    // Offers `bytes` as a file named `name` (the player may choose another).
    virtual Answer Offer(const std::string& name, std::string_view bytes) = 0;
    // Asks the player for a file; TakeFile gives the answer once there is one.
    virtual void AskForFile() = 0;
    virtual Answer TakeFile(std::string& bytes) = 0;

    virtual bool CopyText(std::string_view text) = 0;
    // The text the player pastes; Pending until there is one.
    virtual void AskForText() = 0;
    virtual Answer TakeText(std::string& text) = 0;
};

// Files and text kept in memory: the headless driver's, and the tests'.
class MemoryFileExchange : public FileExchange {
public:
    Answer Offer(const std::string& name, std::string_view bytes) override {
        offeredName = name;
        offered.assign(bytes);
        return {Outcome::Done, name};
    }
    void AskForFile() override { asked = true; }
    Answer TakeFile(std::string& bytes) override {
        if (!asked) return {};
        asked = false;
        bytes = nextFile;
        return {nextFile.empty() ? Outcome::Declined : Outcome::Done, {}};
    }
    bool CopyText(std::string_view text) override {
        clipboard.assign(text);
        return true;
    }
    void AskForText() override { askedText = true; }
    Answer TakeText(std::string& text) override {
        if (!askedText) return {};
        askedText = false;
        text = clipboard;
        return {clipboard.empty() ? Outcome::Declined : Outcome::Done, {}};
    }

    std::string offeredName, offered;
    std::string nextFile;  // what the next file asked for holds ("": the player declines)
    std::string clipboard;

private:
    bool asked = false, askedText = false;
};

}  // namespace regrow
